/*
 * Shows a small notice over the table and, when it is confirmed, replaces it with the solution
 * guide for the same level. The panel is moved so that its top-left corner lies at the design
 * point which `middlePos` subtracts; pictures and buttons can then be given in plain 960 x 640
 * screen coordinates. Both buttons hold the layer weakly and pass `isOpen` on when they take the
 * notice away.
 */
#include "screens/dialogs/ending_pack_dialog.h"

#include <algorithm>

#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/play_order_dialog.h"

namespace df = dialog_frame;

bool EndingPackDialog::isOpen = false;

EndingPackDialog::~EndingPackDialog() = default;

namespace {
constexpr const char* kLayer = "endingpacklayer";
constexpr const char* kBackground = "endingpackbg";
constexpr float kDx = 204, kDy = 160;
}  // namespace

eng::Vec2 EndingPackDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, kDx, kDy, x, y); }

void EndingPackDialog::Show(int level) {
    df::DialogLayer* layer = df::openDialog("EndingPackDialog", kLayer, isOpen);
    if (!layer) return;
    // The panel's top-left corner stands where its elements' positions start
    // from (204, 160 on the 960 x 640 design), so the ribbon, the pictures and
    // both buttons lie on it and inside the screen.
    eng::Sprite* bg = df::addBackground(layer, kBackground, "img_jbdh_bg01.png", eng::PictureSource::Frame, {0, 0},
                                        df::BackgroundScale::Frame);
    // The height-made scale, held to what the width allows on a tall screen.
    const eng::Size v = eng::Director::instance().visibleSize();
    const float s = std::min(v.height / 640, v.width / 960);
    bg->setScale(s);
    const eng::Size size = bg->contentSize();
    // Moves the panel from the middle of the screen (480, 320) until its top-left corner is at
    // (204, 160). A panel of 600 x 400 would go 204 + 300 - 480 = 24 to the right and 320 - 160 -
    // 200 = -40, that is 40 down, both times s.
    bg->setPosition(bg->position() + eng::Vec2{(kDx + size.width / 2 - 480) * s, (320 - kDy - size.height / 2) * s});
    struct Picture {
        const char* name;
        float x, y;
    } pictures[] = {{"img_jbdh_up.png", 156, 99},
                    {"img_ddz_cj_title.png", 436, 143},
                    {"img_ddz_cj_bg01.png", 326, 29},
                    {"img_ddz_cj_zi02.png", 217, 234}};
    for (const Picture& p : pictures) {
        eng::Sprite* sprite = eng::Sprite::createWithFrameName(p.name);
        sprite->setAnchorPoint({0, 1});
        // The point is the picture's top-left corner and may lie off the panel: (156, 99) becomes
        // x = -48 and y = height + 61, so that picture starts left of and above the panel's
        // corner.
        sprite->setPosition(middlePos(p.x, p.y));
        bg->addChild(sprite);
    }

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* confirm = df::makeButton("btn_normal_huang_big.png", "btn_pressed_huang_big.png", "",
                                          eng::PictureSource::Frame, {"img_ddz_zi_qd.png", eng::PictureSource::Frame, ""},
                                          [weakLayer, level] {
                                              // The notice is taken away before the guide opens,
                                              // so the two are not stacked. `level` was copied
                                              // into the action when the button was made.
                                              df::removeNow(weakLayer.get(), isOpen);
                                              PlayOrderDialog::Show(level);
                                          });
    confirm->setName("confirmbtn");
    confirm->setAnchorPoint({0, 1});
    confirm->setPosition(middlePos(392, 444));
    bg->addChild(confirm);

    eng::Button* close = df::makeButton("btn_normal_x.png", "btn_pressed_x.png", "", eng::PictureSource::Frame, {},
                                        [weakLayer] { df::closeAnimated(weakLayer.get(), isOpen, false); });
    close->setName("closebtn");
    close->setAnchorPoint({0, 1});
    close->setPosition(middlePos(771, 182));
    bg->addChild(close);
}
