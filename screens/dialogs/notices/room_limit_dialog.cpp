/*
 * Shows a two-line notice with a title picture and one button that removes it; no callback is
 * taken and no player data is read or changed. The layer and background names are those of the
 * endgame notice, while the open flag is this class's own. Children are placed from the
 * background's size, so another picture moves them along with it.
 */
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/services/words.h"
#include "text/label.h"

bool RoomLimitDialog::isOpen = false;

eng::Vec2 RoomLimitDialog::middlePos(float x, float y) { return notices::exitMiddlePos(x, y); }

void RoomLimitDialog::Show() {
    dialog_frame::DialogLayer* layer = dialog_frame::openDialog(nullptr, notices::kExitLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = dialog_frame::addBackground(layer, notices::kExitBackground, "GameRoom/imgRuleBg.png",
                                                  eng::PictureSource::File, {0, 0},
                                                  dialog_frame::BackgroundScale::File064);
    const eng::Size size = bg->contentSize();

    eng::Sprite* title = eng::Sprite::create("GameRoom/tis.png");
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(size.width / 2, size.height - 20);
    bg->addChild(title);

    const char* keys[] = {"jsgg1", "jsgg2"};
    // Offsets from the middle of the background: the first line sits 30 above it and the second 30
    // below, 60 apart for a text size of 36.
    const float dy[] = {30, -30};
    for (int i = 0; i < 2; ++i) {
        eng::Label* line = eng::Label::createWithSystemFont(YInternationWords::chineseWord(keys[i]), "", 36);
        line->setTextColor(notices::kTextColour);
        line->setPosition(size.width / 2, size.height / 2 + dy[i]);
        bg->addChild(line);
    }

    // The handler outlives Show, so it holds the layer weakly and does not keep it alive.
    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* ok = dialog_frame::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png", "",
                                               eng::PictureSource::Frame, {"img_ddz_zi_qd.png", eng::PictureSource::Frame, ""},
                                               [weakLayer] { dialog_frame::removeNow(weakLayer.get(), isOpen); });
    ok->setScale(1.2f);
    ok->setPosition(size.width / 2, size.height / 5);
    ok->setName("okbtn");
    bg->addChild(ok);
}
