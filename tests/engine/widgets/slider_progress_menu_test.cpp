/*
 * Checks the slider, the progress bar and the menu, and how widgets choose between a file and an
 * atlas frame of the same name. The slider and menu tests send touches through the director and
 * compare the values, events or callbacks that were recorded, while the drawing tests capture a
 * frame's commands in a recording backend. Pictures are registered with fixed sizes during set-up,
 * and the expected rectangles and percentages follow from those sizes. A recording backend is set
 * before the frame and taken off after it, since it lives only as long as its test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/render.h"
#include "widget_test_support.h"
#include "widgets/menu.h"
#include "widgets/progress_bar.h"
#include "widgets/slider.h"

namespace {

using namespace eng;
using widget_test::Phases;

// ---- slider ----

class SliderTest : public widget_test::WidgetFixture {
protected:
    // The bar is 200 wide with its left end at x 300, so one per cent is 2 units and a touch at x
    // means (x - 300) / 2 per cent.
    void SetUp() override {
        WidgetFixture::SetUp();
        TextureCache& t = TextureCache::instance();
        t.add("GameRoom/imgProgress2.png", 200, 20);   // bar
        t.add("GameRoom/imgProgress3.png", 30, 50);    // thumb, taller than the bar
        t.add("GameRoom/imgProgress1.png", 200, 20);   // progress
        slider = Slider::create(PictureSource::File, "GameRoom/imgProgress2.png", "GameRoom/imgProgress3.png", "GameRoom/imgProgress1.png");
        slider->setPosition(400, 300);   // bar: 300..500 x 290..310
        slider->setEventHandler([this](Slider* s, Slider::Event e) {
            // Flattens each event to text, with the percent read at the moment it is reported. A
            // whole gesture can then be compared as one list, order included.
            events.push_back(e == Slider::Event::PercentChanged ? "p" + std::to_string(s->percent())
                             : e == Slider::Event::Ended        ? "ended"
                                                                : "cancelled");
        });
        scene->addChild(slider);
    }
    Slider* slider = nullptr;
    std::vector<std::string> events;
};

TEST_F(SliderTest, PercentIsClampedAndPlacesTheThumb) {
    EXPECT_EQ(slider->contentSize(), (Size{200, 20}));
    // Pairs of the value set and the value expected. -5 and 101 lie just outside the range and
    // must come back as 0 and 100.
    const std::pair<int, int> cases[] = {{83, 83}, {17, 17}, {-5, 0}, {101, 100}, {0, 0}, {100, 100}};
    for (auto [set, got] : cases) {
        slider->setPercent(set);
        EXPECT_EQ(slider->percent(), got);
        // The thumb's centre is in the slider's own space: 83 per cent of 200 is x 166.
        EXPECT_FLOAT_EQ(slider->thumbCentre().x, 2.0f * got);
    }
    EXPECT_TRUE(events.empty()) << "setting from code sends nothing";
}

TEST_F(SliderTest, TheThumbJumpsToTheFingerAndFollowsIt) {
    slider->setPercent(83);
    // The press itself moves the thumb, with no drag needed, and already sends the first event.
    down({334, 300});   // 34 of 200: 17 per cent
    EXPECT_EQ(slider->percent(), 17);
    // 66 of 200 is 33 per cent. The same move sent again leaves the percent alone, so it adds
    // nothing to the list.
    move({366, 305});
    move({366, 305});   // no change, no event
    move({600, 305});   // past the end: 100
    // Once the slider holds the touch only x matters: 150 of 200 is 75 per cent, even at y 200.
    move({450, 200});   // far below the bar: the x still counts
    up({450, 200});
    EXPECT_EQ(slider->percent(), 75);
    // The release at (450, 200) is on neither the bar nor the thumb, which reaches down only to y
    // 275, so the gesture ends as "cancelled" although 75 is kept.
    EXPECT_EQ(events, (std::vector<std::string>{"p17", "p33", "p100", "p75", "cancelled"}))
        << "released away from the slider";

    events.clear();
    // 165 of 200 is 82.5, which is reported as 83: percentages are rounded, not cut off.
    down({465, 300});
    up({465, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"p83", "ended"}));
}

TEST_F(SliderTest, TouchesOnTheThumbOutsideTheBarCountOthersDoNot) {
    slider->setPercent(50);   // thumb 385..415 x 275..325
    // y 320 is above the bar's top at 310 but on the taller thumb. x 400 stands for the 50 per
    // cent already set, so no change is reported, only the end.
    down({400, 320});
    up({400, 320});
    EXPECT_EQ(events, (std::vector<std::string>{"ended"})) << "on the thumb, at its own percent";
    events.clear();
    // The same height as before, but far from the thumb, so neither part is hit.
    tap({300, 320});   // above the bar, away from the thumb
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(slider->percent(), 50);

    slider->setEnabled(false);
    // On the bar at 25 per cent, so a slider that still listened would send an event.
    tap({350, 300});
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, ATakenTouchIsCancelledAndLeavesTheThumbWhereItWas) {
    Phases phases;
    // The general widget phases arrive alongside the slider's own events; neither handler replaces
    // the other.
    slider->addTouchEventListener(phases.handler());
    down({320, 300});
    move({380, 300});
    // 1 is the touch number that down() and move() use by default. The thumb stays at (380 - 300)
    // / 2 = 40 and does not go back to the 10 of the press.
    director().touchCancelled(1);
    EXPECT_EQ(slider->percent(), 40);
    EXPECT_EQ(events.back(), "cancelled");
    EXPECT_EQ(phases.text(), "began moved cancelled");
}

TEST_F(SliderTest, ItDrawsTheProgressUpToThePercentUnderTheThumb) {
    RecordingBackend backend;
    director().setRenderBackend(&backend);
    slider->setPercent(25);
    frames();
    director().setRenderBackend(nullptr);
    ASSERT_EQ(backend.last.commands.size(), 3u);
    // Commands come in drawing order: bar, progress, thumb. At 25 per cent the progress is 50
    // wide, and the 30 wide thumb is centred on x 350, so it starts at 335.
    EXPECT_EQ(backend.last.commands[0].world, (Rect{300, 290, 200, 20}));
    EXPECT_EQ(backend.last.commands[1].world, (Rect{300, 290, 50, 20}));
    EXPECT_EQ(backend.last.commands[2].world, (Rect{335, 275, 30, 50}));
}

// ---- progress bar ----

class ProgressBarTest : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        TextureCache::instance().add("img_loading_jdt_ls.png", 400, 20);
    }
};

TEST_F(ProgressBarTest, MidpointAndRateDecideTheShownPart) {
    ProgressBar* bar = ProgressBar::create(Sprite::create("img_loading_jdt_ls.png"));
    EXPECT_EQ(bar->contentSize(), (Size{400, 20}));
    struct Case {
        const char* what;
        Vec2 mid, rate;
        float percent;
        Rect fraction;
    };
    // On each axis the shown size is the percentage where the rate is 1 and the whole where it is
    // 0, and the part starts at midpoint x (1 - size). From the right at 25 per cent: width 0.25,
    // start 1 x 0.75 = 0.75. From the middle at 50: start 0.5 x 0.5 = 0.25.
    const Case cases[] = {
        {"from the left", {0, 1}, {1, 0}, 30, {0, 0, 0.3f, 1}},
        {"from the left, empty", {0, 1}, {1, 0}, 0, {0, 0, 0, 1}},
        {"from the bottom", {0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},
        {"from the right", {1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
        {"from the middle", {0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},
        {"both ways", {0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}},
        {"clamped above", {0, 1}, {1, 0}, 150, {0, 0, 1, 1}},
        {"clamped below", {0, 1}, {1, 0}, -20, {0, 0, 0, 1}},
        {"not a number", {0, 1}, {1, 0}, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // One bar serves all cases, so each case sets all three values and nothing is carried over
        // from the one before.
        bar->setMidpoint(c.mid);
        bar->setChangeRate(c.rate);
        bar->setPercentage(c.percent);
        // These two checks also catch a stored NaN, because every ordered comparison with it is
        // false.
        EXPECT_GE(bar->percentage(), 0) << c.what;
        EXPECT_LE(bar->percentage(), 100) << c.what;
        Rect f = bar->shownFraction();
        EXPECT_NEAR(f.minX(), c.fraction.minX(), 1e-6) << c.what;
        EXPECT_NEAR(f.minY(), c.fraction.minY(), 1e-6) << c.what;
        EXPECT_NEAR(f.size.width, c.fraction.size.width, 1e-6) << c.what;
        EXPECT_NEAR(f.size.height, c.fraction.size.height, 1e-6) << c.what;
    }
    scene->addChild(bar);
}

TEST_F(ProgressBarTest, ItDrawsThePartOfItsPictureAndCarriesChildren) {
    RecordingBackend backend;
    director().setRenderBackend(&backend);
    ProgressBar* bar = ProgressBar::create(Sprite::create("img_loading_jdt_ls.png"));
    bar->setMidpoint({0, 1});
    bar->setChangeRate({1, 0});
    // Anchored at its top left corner, the 400 x 20 picture covers y 280 to 300 and starts at x
    // 254. 95 per cent of 400 gives the width of 380.
    bar->setAnchorPoint({0, 1});
    bar->setPosition(254, 300);
    bar->setPercentage(95);
    Sprite* glow = Sprite::create("img_loading_jdt_ls.png");
    glow->setScale(0.1f);
    glow->setTag(10);
    bar->addChild(glow);
    scene->addChild(bar);
    frames();
    director().setRenderBackend(nullptr);
    // One command for the bar's picture and one for its child.
    ASSERT_EQ(backend.last.commands.size(), 2u);
    EXPECT_EQ(backend.last.commands[0].world, (Rect{254, 280, 380, 20}));
    EXPECT_EQ(bar->childByTag(10), glow);

    bar->setPercentage(0);
    // Empties the previous frame's commands, so the count below can come only from the new frame.
    backend.last.commands.clear();
    director().setRenderBackend(&backend);
    frames();
    director().setRenderBackend(nullptr);
    EXPECT_EQ(backend.last.commands.size(), 1u) << "only the child at 0 per cent";
}

TEST_F(ProgressBarTest, WithoutASpriteItIsEmpty) {
    // Set up before the bar is created, so that the message is caught whenever it is logged.
    pic_test::LogCapture log;
    ProgressBar* bar = ProgressBar::create(nullptr);
    // A missing sprite still gives a bar of size zero, which takes a percentage and goes through a
    // frame like any other.
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->contentSize(), Size());
    bar->setPercentage(50);
    scene->addChild(bar);
    frames();
    EXPECT_TRUE(log.contains("without a sprite"));
}

// ---- menu ----

class MenuTest : public widget_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        TextureCache& t = TextureCache::instance();
        t.add("tab.png", 120, 50);
        t.add("tab_sel.png", 120, 50);
        // Every item shares this callback, and the tag set below equals the index, so `activated`
        // lists which items ran and in what order.
        auto record = [this](MenuItem* item) { activated.push_back(item->tag()); };
        for (int i = 0; i < 3; ++i) {
            MenuItem* item = MenuItem::create(PictureSource::File, "tab.png", "tab_sel.png", record);
            item->setTag(i);
            // Centres 150 apart with pictures 120 wide leave gaps of 30, so no touch can fall on
            // two items.
            item->setPosition(100 + 150.0f * i, 600);
            items.push_back(item);
        }
        menu = Menu::create(items);
        scene->addChild(menu);
    }
    Menu* menu = nullptr;
    std::vector<MenuItem*> items;
    std::vector<int> activated;
};

TEST_F(MenuTest, AReleaseOnAnItemRunsItsCallback) {
    // With the menu at the origin, item positions are also world positions, which the touches
    // below depend on.
    EXPECT_EQ(menu->position(), (Vec2{0, 0}));
    EXPECT_EQ(items[1]->contentSize(), (Size{120, 50}));
    down({250, 600});
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_EQ(items[1]->shownPicture().name, "tab_sel.png");
    // Leaving the item unselects it but does not give up the touch: coming back selects it again,
    // and the release then counts.
    move({250, 700});
    EXPECT_FALSE(items[1]->isSelected()) << "off the item";
    move({260, 610});
    EXPECT_TRUE(items[1]->isSelected());
    up({260, 610});
    EXPECT_FALSE(items[1]->isSelected());
    EXPECT_EQ(activated, (std::vector<int>{1}));

    // No move is sent before the release, so the place of the release itself has to be checked,
    // not just the last known selection.
    down({400, 600});
    up({400, 400});
    EXPECT_EQ(activated, (std::vector<int>{1})) << "released elsewhere";
}

TEST_F(MenuTest, SelectionFromCodeAndCallbacksThatSelect) {
    items[0]->select();
    EXPECT_EQ(items[0]->shownPicture().name, "tab_sel.png");
    items[0]->unselect();
    EXPECT_EQ(items[0]->shownPicture().name, "tab.png");

    // A tab callback marks its tab: the selection it makes stays.
    items[2]->setCallback([](MenuItem* item) { item->select(); });
    tap({400, 600});
    EXPECT_TRUE(items[2]->isSelected());
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndEmptyPlacesLetTouchesThrough) {
    int below = 0;
    auto under = TouchListener::make();
    // Claims every touch that gets this far without looking at its position, so `below` counts
    // exactly the touches the menu let through.
    under->onBegan = [&](const Touch&) { ++below; return true; };
    Node* floor = create<Node>();
    scene->addChild(floor, -1);
    director().events().addTouchListener(under, floor);

    items[0]->setEnabled(false);
    items[1]->setVisible(false);
    // In turn a disabled item, a hidden one and an empty place. Each tap must reach the floor,
    // which makes three.
    tap({100, 600});
    tap({250, 600});
    tap({700, 100});
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(below, 3);
    tap({400, 600});
    EXPECT_EQ(activated, (std::vector<int>{2}));
    EXPECT_EQ(below, 3) << "a taken touch is swallowed";
}

TEST_F(MenuTest, AnItemRemovedByItsCallbackIsSafe) {
    items[1]->setCallback([this](MenuItem* item) {
        activated.push_back(item->tag());
        // The item leaves the menu while its own touch is still being handled, so the menu has to
        // cope with losing it in the middle of the release.
        menu->removeChild(item);
    });
    tap({250, 600});
    // The same place again: with the item gone nothing runs, so `activated` keeps its single
    // entry.
    tap({250, 600});
    frames();
    EXPECT_EQ(activated, (std::vector<int>{1}));
    EXPECT_EQ(menu->childCount(), 2u);
}

}  // namespace

namespace {

using namespace eng;

class FrameSourceTest : public widget_test::WidgetFixture {};

// The same names as atlas frames and as files mean different pictures; the
// widget shows the one its stated source names.
TEST_F(FrameSourceTest, MenuItemsAndSlidersTakeTheSourceTheyAreGiven) {
    // File and frame have different sizes, 10 x 10 and 90 x 40, so the content size alone shows
    // which of the two was used.
    TextureCache::instance().add("item.png", 10, 10);   // a file of that name, to tell them apart
    TexturePtr sheet = TextureCache::instance().add("sheet.png", 256, 256);
    pic_test::addFrame("item.png", sheet, {0, 0, 90, 40});
    pic_test::addFrame("bar.png", sheet, {0, 50, 200, 16});
    pic_test::addFrame("thumb.png", sheet, {0, 70, 24, 24});

    MenuItem* fromFrame = MenuItem::create(PictureSource::Frame, "item.png", "", [](MenuItem*) {});
    EXPECT_EQ(fromFrame->contentSize(), (Size{90, 40}));
    EXPECT_EQ(fromFrame->shownPicture().source, PictureSource::Frame);
    MenuItem* fromFile = MenuItem::create(PictureSource::File, "item.png", "", [](MenuItem*) {});
    EXPECT_EQ(fromFile->contentSize(), (Size{10, 10}));
    // Loading again with another source changes the size as well, from the file's to the frame's.
    fromFile->loadPictures(PictureSource::Frame, "item.png", "item.png");
    EXPECT_EQ(fromFile->contentSize(), (Size{90, 40}));

    Slider* s = Slider::create(PictureSource::Frame, "bar.png", "thumb.png", "bar.png");
    EXPECT_EQ(s->contentSize(), (Size{200, 16}));
    EXPECT_EQ(s->thumbPicture().size, (Size{24, 24}));
    EXPECT_EQ(s->progressPicture().source, PictureSource::Frame);
    // One slider may mix sources: the thumb now comes from a file while the bar and progress were
    // loaded from frames.
    s->loadThumbPictures(PictureSource::File, "item.png");
    EXPECT_EQ(s->thumbPicture().size, (Size{10, 10}));
    // The element type is written out because the three pointers have different types and a plain
    // braced list could not deduce a common one.
    for (Node* n : std::initializer_list<Node*>{fromFrame, fromFile, s}) scene->addChild(n);
}

}  // namespace
