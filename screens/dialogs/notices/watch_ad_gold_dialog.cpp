/*
 * Offers coins for a video on a background with three pictures, a close button and a video button.
 * Nothing is paid or stored here: makeVideoButton ties the button to the RT_Coins reward and to
 * the amount, and the dialog itself takes no callback. The close button reaches the layer through
 * a weak reference, since its handler outlives Show.
 */
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/services/host_bridge.h"
#include "services/log.h"

bool WatchADGoldDialog::isOpen = false;

void WatchADGoldDialog::Show() {
    dialog_frame::DialogLayer* layer = dialog_frame::openDialog("WatchADGoldDialog", "watchadgoldlayer", isOpen);
    if (!layer) return;
    eng::Sprite* bg = dialog_frame::addBackground(layer, "WatchADimgBg", "WatchADGold/imgBg.png",
                                                  eng::PictureSource::File, {0, 0},
                                                  dialog_frame::BackgroundScale::Frame);
    const eng::Size size = bg->contentSize();
    const float bw = size.width, bh = size.height;

    // Adds a picture to the background at a point in the background's coordinates; later pictures
    // are added after earlier ones.
    auto picture = [bg](const char* file, eng::Vec2 at) {
        eng::Sprite* p = eng::Sprite::create(file);
        p->setPosition(at);
        bg->addChild(p);
    };
    picture("WatchADGold/imgTips_1.png", {bw / 2, bh - 80});

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* close = dialog_frame::makeCloseButton("WatchADGold/btnClose.png", "WatchADGold/btnClose.png",
                                                       eng::PictureSource::File, [weakLayer] {
                                                           dialog_frame::closeAnimated(weakLayer.get(), isOpen, true);
                                                       });
    close->setAnchorPoint({1, 0.5f});
    // The anchor is the middle of the right edge, so the button reaches 13 past the background's
    // right side.
    close->setPosition(bw + 13, bh - 23);
    close->setName("closebtn");
    bg->addChild(close);

    picture("WatchADGold/imgGoldNum.png", {bw / 2, bh / 2 - 20});
    picture("WatchADGold/imgTips_2.png", {bw / 2, 100});

    // A press asks for one more video once the last one asked has its answer;
    // the coins come with the host's answer.
    eng::Button* video = dialog_frame::makeButton("WatchADGold/btnWatchAdNor.png", "WatchADGold/btnWatchAdPressed.png",
                                                  "", eng::PictureSource::File, {}, nullptr);
    // The button was made without a press handler; this call supplies its behaviour. The amount is
    // passed as a function, here one with the fixed answer of 100000.
    makeVideoButton(video, RT_Coins, [] { return kVideoCoins; });
    video->setPosition(bw / 2, 5);
    video->setName("WatchADBtn");
    bg->addChild(video);
}
