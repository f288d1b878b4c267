/*
 * Builds the endgame notice under the layer and background names held in notices.h, which the
 * position helper uses to find the background again. A Show that gets no layer returns at once and
 * its callback is lost. Both buttons remove the notice first; one then replaces the whole scene
 * with a new lobby, the other goes on through the callback.
 */
#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/lobby/main_scene.h"
#include "screens/services/words.h"
#include "text/label.h"

bool EndTipDialog::isOpen = false;

using notices::kExitBackground;
using notices::kExitLayer;
using notices::kTextColour;

// For example (320, 371) gives x = 320 - 176 = 144 and y = background height + 151 - 371, which is
// 220 below the top edge.
eng::Vec2 notices::exitMiddlePos(float x, float y) {
    return dialog_frame::middlePos(kExitLayer, kExitBackground, 176, 151, x, y);
}

eng::Vec2 EndTipDialog::middlePos(float x, float y) { return notices::exitMiddlePos(x, y); }

void EndTipDialog::Show(Callback callback) {
    dialog_frame::DialogLayer* layer = dialog_frame::openDialog(nullptr, kExitLayer, isOpen);
    if (!layer) return;
    // Screen height against the 640 design height. The sideways offset is divided by it: 40 at a
    // height of 640, 20 at 1280.
    const float s = eng::Director::instance().visibleSize().height / 640;
    eng::Sprite* bg = dialog_frame::addBackground(layer, kExitBackground, "img_ddz_fhtk_bg.png", eng::PictureSource::Frame,
                                                  {40 / s, 0}, dialog_frame::BackgroundScale::Frame);
    const float w = bg->contentSize().width;
    const char* keys[] = {"cjts1", "cjts2"};
    const float ys[] = {200, 170};
    for (int i = 0; i < 2; ++i) {
        eng::Label* line = eng::Label::createWithSystemFont(YInternationWords::chineseWord(keys[i]), "", 22);
        line->setTextColor(kTextColour);
        line->setPosition(w / 2, ys[i]);
        bg->addChild(line);
    }

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* leave = dialog_frame::makeButton(
        "btn_normal_blun_little.png", "btn_pressed_blun_little.png", "", eng::PictureSource::Frame,
        {"img_zi_bxy.png", eng::PictureSource::Frame, ""}, [weakLayer] {
            dialog_frame::removeNow(weakLayer.get(), isOpen);
            eng::Director::instance().replaceScene(MainScene::createScene());
        });
    leave->setAnchorPoint({0, 1});
    // The helper looks the background up by name, so these positions can be asked for only after
    // addBackground.
    leave->setPosition(middlePos(320, 371));
    bg->addChild(leave);

    eng::Button* goOn = dialog_frame::makeButton(
        "btn_normal_huang_little.png", "btn_pressed_huang_little.png", "", eng::PictureSource::Frame,
        {"img_zi_tzx.png", eng::PictureSource::Frame, ""}, [weakLayer, callback = std::move(callback)] {
            dialog_frame::removeNow(weakLayer.get(), isOpen);
            if (callback) callback(nullptr);
        });
    goOn->setAnchorPoint({0, 1});
    goOn->setPosition(middlePos(500, 371));
    bg->addChild(goOn);

    eng::Sprite* medal = eng::Sprite::createWithFrameName("btn_normal_lzc_dzp.png");
    medal->setScale(1.2f);
    medal->setAnchorPoint({0, 1});
    // Works out as x = 56 - 176 = -120 and 13 below the top edge, so with its top left corner
    // anchored the picture starts left of the background.
    medal->setPosition(middlePos(56, 164));
    bg->addChild(medal);
}
