/*
 * Builds a crowded screen, touches it and replaces it a thousand times, then checks that no nodes,
 * touch listeners, actions or schedules are left. Each screen mixes nested scroll views, buttons,
 * a slider, a progress bar, labels, a menu and an endless animation, so the ways a widget can
 * register itself with the director are exercised together. The starting counts are taken before
 * the first screen, and an empty scene replaces the last one before they are compared.
 */
#include <gtest/gtest.h>

#include "actions/actions.h"
#include "nodes/scene.h"
#include "sprites/frame_animation.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widget_test_support.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/progress_bar.h"
#include "widgets/scroll_view.h"
#include "widgets/slider.h"

namespace {

using namespace eng;

class ScreenCycleTest : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        TextureCache& t = TextureCache::instance();
        t.add("pic.png", 100, 40);
        t.add("digits.png", 110, 20);
        SpriteFrame f;
        // The picture has to be added before this lookup. Both frame names share one rectangle,
        // since the animation needs two names, not two images.
        f.texture = t.get("pic.png");
        f.rect = {0, 0, 50, 20};
        f.originalSize = f.rect.size;
        FrameCache::instance().addFrame("f0.png", f);
        FrameCache::instance().addFrame("f1.png", f);
    }

    // A dialog-like screen of every kind of widget, with running actions,
    // schedules and listeners.
    Scene* buildScreen() {
        Scene* s = create<Scene>();
        ColourLayer* layer = create<ColourLayer>(Color4{0, 0, 0, 125});
        s->addChild(layer, 0, "dialoglayer");
        auto swallow = TouchListener::make();
        swallow->setSwallowTouches(true);
        swallow->onBegan = [](const Touch&) { return true; };
        // The listener is tied to the layer, so it has to disappear with it; a leftover would show
        // in the final listener count.
        director().events().addTouchListener(swallow, layer);

        ScrollView* list = ScrollView::create();
        list->setContentSize({440, 227});
        list->setInnerContainerSize({440, 800});
        list->setBounceEnabled(true);
        layer->addChild(list);
        for (int i = 0; i < 5; ++i) {
            // Each row is a sideways list inside the outer list, so one drag passes through two
            // scroll views that both watch for touches.
            ScrollView* row = ScrollView::create();
            row->setDirection(ScrollView::Direction::Horizontal);
            row->setContentSize({348, 66});
            row->setInnerContainerSize({600, 66});
            row->setPosition(8, 75.0f * i);
            list->addChild(row, i);
            Button* b = Button::create(PictureSource::File, "pic.png", "pic.png");
            b->addChild(Sprite::createWithFrameName("f0.png"));
            // A tap that ends on this button removes it during its own touch, shortly before the
            // whole screen is replaced.
            b->addTouchEventListener([](Widget* w, TouchPhase p) {
                if (p == TouchPhase::Ended) w->removeFromParent();
            });
            row->addChild(b);
        }
        Slider* slider = Slider::create(PictureSource::File, "pic.png", "pic.png", "pic.png");
        slider->addChild(Label::createWithSystemFont("音乐", "", 36));
        layer->addChild(slider);
        ProgressBar* bar = ProgressBar::create(Sprite::create("pic.png"));
        bar->addChild(Sprite::create("pic.png"), 0, 10);
        layer->addChild(bar);
        // The 110 x 20 picture holds eleven cells of 10 x 20 counted from the character 0, which
        // covers the digits used here.
        Label* digits = Label::createWithCharMap("20", "digits.png", 10, 20, '0');
        layer->addChild(digits);
        // The function holds a plain pointer to the label, so the schedule must stop when the
        // label goes.
        digits->schedule([digits](float) { digits->setText("19"); }, 1.0f, "tick");
        Menu* menu = Menu::create({MenuItem::create(PictureSource::File, "pic.png", "pic.png", [](MenuItem*) {})});
        layer->addChild(menu);
        Sprite* ani = Sprite::create();
        layer->addChild(ani, 100);
        // This action does not finish by itself; it can leave the action count only by being
        // stopped with its node.
        ani->runAction(repeatForever(frameAnimation({"f0.png", "f1.png"}, 0.07)));
        return s;
    }
};

TEST_F(ScreenCycleTest, AThousandBuildsAndTearDownsLeaveNothingBehind) {
    // Lets work left from the set-up finish, so that it does not count towards the starting
    // figures.
    frames();
    const std::size_t nodes = NodeCount();
    const std::size_t listeners = director().events().touchListenerCount();
    for (int i = 0; i < 1000; ++i) {
        director().replaceScene(buildScreen());
        frames();
        // A touch and a drag on the new screen, then the next one replaces it.
        drag({200, 100}, {200, 160}, 2);
        tap({30, 30});
    }
    director().replaceScene(create<Scene>());
    // Gives the last screen time to be swapped out and deleted before counting.
    frames(2);
    EXPECT_EQ(NodeCount(), nodes);
    EXPECT_EQ(director().events().touchListenerCount(), listeners);
    // Actions and schedules must fall to zero rather than to a starting value, because the empty
    // scene runs none.
    EXPECT_EQ(director().actions().count(), 0u);
    EXPECT_EQ(director().scheduler().count(), 0u);
}

}  // namespace
