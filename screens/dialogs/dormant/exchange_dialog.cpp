/*
 * Shows a page of fixed pictures with a close button and an OK button that has no action. Show
 * opens the layer, adds the named background, then sets each piece on it with addAt, which
 * converts design coordinates through middlePos. Closing goes through a weak reference to the
 * layer and the static isOpen flag.
 */
#include "screens/dialogs/dormant/exchange_dialog.h"

#include "screens/dialogs/dialog_frame.h"
#include "services/log.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool ExchageDialog::isOpen = false;

ExchageDialog::~ExchageDialog() = default;

namespace {
constexpr const char* kLayer = "exchangelayer";
constexpr const char* kBackground = "exchangebg";

// x, y is the child's upper left corner in design coordinates. The conversion goes by the layer's
// and background's names, not by `bg`, so both must be in place under those names first.
void addAt(eng::Node* bg, eng::Node* child, float x, float y) {
    child->setAnchorPoint({0, 1});
    child->setPosition(ExchageDialog::middlePos(x, y));
    bg->addChild(child);
}
}  // namespace

eng::Vec2 ExchageDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 191, 152, x, y); }

void ExchageDialog::Show(Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "ExchangeDialog");
    // Stored before the open check, so a call that opens nothing still replaces the shared
    // callback.
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "img_jbdh_bg01.png", eng::PictureSource::Frame, {0, -20},
                                        df::BackgroundScale::Frame);
    const struct {
        const char* picture;
        float x, y;
    } pictures[] = {{"img_jbdh_up.png", 143, 92},
                    {"img_text_jbdh.png", 423, 137},
                    {"img_text_crdhm.png", 292, 238},
                    {"img_jbdh_bg02.png", 275, 281},
                    {"img_text_cwts.png", 375, 345}};
    for (const auto& p : pictures) addAt(bg, eng::Sprite::createWithFrameName(p.picture), p.x, p.y);

    // Weak, so the button's handler does not keep alive the layer that holds the button.
    eng::WeakRef<eng::Node> weakLayer = layer;
    eng::Button* close = df::makeCloseButton("btn_normal_x.png", "btn_pressed_x.png", eng::PictureSource::Frame,
                                             [weakLayer] { df::closeAnimated(weakLayer.get(), isOpen, false); });
    close->setName("closebtn");
    addAt(bg, close, 758, 175);
    // OK has nothing to send: the page stays as it is.
    eng::Button* ok = df::makeButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                     eng::PictureSource::Frame, {"img_zi_blue_qd.png", eng::PictureSource::Frame, ""}, nullptr);
    ok->setName("okbtn");
    addAt(bg, ok, 404, 383);
    addAt(bg, eng::Sprite::createWithFrameName("img_text_tips.png"), 318, 479);
}
