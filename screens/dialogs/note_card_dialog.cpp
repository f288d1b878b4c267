/*
 * Builds the purchase offer on the layer that openDialog hands back: a background, two centred
 * text lines, two buttons and a title picture, all placed in the background's own coordinates.
 * Without a layer nothing is built, though the shared callback has been replaced by then. Both
 * buttons hold the layer weakly and take it away with removeNow. Buy carries its own copy of the
 * callback, so a later change of the shared slot does not alter what it runs.
 */
#include "screens/dialogs/note_card_dialog.h"

#include <string>

#include "screens/dialogs/dialog_frame.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool NoteCardDialog::isOpen = false;

NoteCardDialog::~NoteCardDialog() = default;

namespace {
constexpr const char* kLayer = "notecardlayer";
constexpr const char* kBackground = "notecardbg";
constexpr float kTextSize = 30;
const eng::Color4 kTextColour{128, 78, 53, 255};
}  // namespace

// The background is looked up by these two names, so Show has to pass the same constants when it
// opens the layer and adds the background.
eng::Vec2 NoteCardDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 176, 151, x, y); }

// The parts are joined without a separator: with kPrice at 500 the line is the "notecard2" text,
// "500" and the coin word, so a space has to come from the texts themselves.
std::string NoteCardDialog::priceLine() {
    return YInternationWords::chineseWord("notecard2") + std::to_string(kPrice) + YInternationWords::chineseWord("coin");
}

void NoteCardDialog::Show(Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "NoteCardDialog");
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "GameRoom/imgDialongBg.png", eng::PictureSource::File,
                                        {0, 0}, df::BackgroundScale::File08);
    const eng::Size size = bg->contentSize();
    const float w = size.width, h = size.height;

    // Captures by reference, which holds because the lambda is called only while Show is still
    // running; the button handlers below outlive Show and capture by value.
    auto line = [&](const std::string& text, float y, const char* name) {
        eng::Label* label = eng::Label::createWithSystemFont(text, "", kTextSize);
        label->setTextColor(kTextColour);
        label->setPosition(w / 2, y);
        label->setName(name);
        bg->addChild(label);
    };
    line(YInternationWords::chineseWord("notecard1"), h / 2 + 50, "notecardtext1");
    line(priceLine(), h / 2, "notecardtext2");

    eng::WeakRef<eng::Node> weakLayer = layer;
    eng::Button* buy = df::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png", "",
                                      eng::PictureSource::Frame, {"img_zi_buy.png", eng::PictureSource::Frame, ""},
                                      [weakLayer, callback] {
                                          // Copied first: the removal ends this button and its handler.
                                          const Callback cb = callback;
                                          // The offer goes before the callback runs, so the
                                          // purchase step starts with this layer already removed.
                                          df::removeNow(weakLayer.get(), isOpen);
                                          if (cb) cb(nullptr);
                                      });
    buy->setName("buybtn");
    buy->setAnchorPoint({0.5f, 0});
    buy->setPosition(w / 2 + 200, 60);
    bg->addChild(buy);

    eng::Button* cancel = df::makeButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                         eng::PictureSource::Frame, {"img_ddz_zi_qx.png", eng::PictureSource::Frame, ""},
                                         [weakLayer] { df::removeNow(weakLayer.get(), isOpen); });
    cancel->setName("cancelbtn");
    cancel->setAnchorPoint({0.5f, 0});
    cancel->setPosition(w / 2 - 200, 60);
    bg->addChild(cancel);

    eng::Sprite* title = eng::Sprite::create("GameRoom/tis.png");
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(w / 2, h - 20);
    bg->addChild(title);
}
