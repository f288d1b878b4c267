/*
 * Asks whether to leave a running round and carries out the answer. `Show` builds the panel with
 * three buttons: confirm runs the callback and goes to the lobby, while cancel and close just take
 * the panel away. `isOpen` and `g_layer` together describe the copy on screen, and `Close` needs
 * both to remove it from outside.
 */
#include "screens/dialogs/leave_dialog.h"

#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool ExitDialog::isOpen = false;

ExitDialog::~ExitDialog() = default;

namespace {
constexpr const char* kLayer = "exitlayer";
constexpr const char* kBackground = "exitbg";
// The copy on screen, for Close.
eng::WeakRef<eng::Node> g_layer;
}  // namespace

void ExitDialog::Close() {
    if (!isOpen) return;
    // The handle is weak, so a confirmation that went away with its scene is not touched here.
    if (eng::Node* layer = g_layer.get()) df::removeNow(layer, isOpen);
    g_layer.reset();
}

eng::Vec2 ExitDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 176, 151, x, y); }

const char* ExitDialog::textKey(int mode) { return mode > 4009 && mode <= 4210 ? "exittip1" : "exittip"; }

void ExitDialog::Show(int mode, Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "ExitDialog");
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    // Set only once a new layer has been opened, so a refused `Show` leaves the handle on the copy
    // already showing.
    g_layer = layer;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "GameRoom/imgRuleBg.png", eng::PictureSource::File,
                                        {0, 0}, df::BackgroundScale::File064);
    const eng::Size size = bg->contentSize();
    const float W = size.width, H = size.height;

    eng::Sprite* title = eng::Sprite::create("GameRoom/tis.png");
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(W / 2, H - 20);
    bg->addChild(title);

    eng::Label* text = eng::Label::createWithSystemFont(YInternationWords::chineseWord(textKey(mode)), "", 36);
    text->setTextColor({177, 119, 58, 255});
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(W / 2, H / 2);
    text->setName("exittext");
    bg->addChild(text);

    eng::WeakRef<eng::Node> weakLayer = layer;
    eng::Button* confirm = df::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png", "",
                                          eng::PictureSource::Frame, {"img_ddz_zi_qd.png", eng::PictureSource::Frame, ""}, [callback] {
                                              // The flag is cleared here because the panel is not
                                              // removed by hand: it goes with the scene. The
                                              // callback comes before `goToLobby` so that it can
                                              // settle the round while the table is still there.
                                              isOpen = false;
                                              if (callback) callback(nullptr);
                                              GameScene::goToLobby(true);
                                          });
    confirm->setName("confirmbtn");
    confirm->setAnchorPoint({0.5f, 0});
    // Confirm and cancel mirror each other, their inner edges 60 from the middle. A button 200
    // wide would be centred at W / 2 + 160 and reach from W / 2 + 60 to W / 2 + 260.
    confirm->setPosition(W / 2 + confirm->contentSize().width / 2 + 60, 60);
    bg->addChild(confirm);

    eng::Button* cancel = df::makeButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                         eng::PictureSource::Frame, {"img_ddz_zi_qx.png", eng::PictureSource::Frame, ""}, [weakLayer] {
                                             df::removeNow(weakLayer.get(), isOpen);
                                         });
    cancel->setName("cancelbtn");
    cancel->setAnchorPoint({0.5f, 0});
    cancel->setPosition(W / 2 - cancel->contentSize().width / 2 - 60, 60);
    bg->addChild(cancel);

    eng::Button* close = df::makeCloseButton("GameRoom/btnClose.png", "", eng::PictureSource::File, [weakLayer] {
        df::closeAnimated(weakLayer.get(), isOpen, false);
    });
    close->setName("closebtn");
    close->setPosition(W - 12, H - 8);
    bg->addChild(close);
}
