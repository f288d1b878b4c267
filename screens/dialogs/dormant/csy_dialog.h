// The fortune god, a perk that pays coins over time: the collector
// `CsyDialog` shows the god's level, the coins due (the level's rate while
// nothing is due), the time to the next payout -- written each second by the
// lobby's fortune-god timer -- and a collect button lit while coins are due;
// `CsyBuyDialog` offers the god for purchase (goods 5). Both put their layer
// under the name "csylayer" and their background under "csybg". The collector
// removes itself at once when a collection used up the day's allowance. No
// screen of the game opens either.
//
// Named nodes under the background: the collector's "level", "coinlabel",
// "timelabel", "lqbtn" (tag 100, its caption tag 10) and "closebtn"; the
// offer's "line1", "line2", "price", "buybtn" and "closebtn".
// Main thread.
#pragma once

#include <string>

#include "nodes/geometry.h"
#include "nodes/node.h"
#include "screens/dialogs/dialog.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace csy {
constexpr const char* kLayer = "csylayer";
constexpr const char* kBackground = "csybg";
}  // namespace csy

class CsyDialog : public Dialog {
public:
    static bool isOpen;
    // The collector's time label, coin label and collect button while it is on
    // screen; weak, so they read null once it has gone.
    static eng::WeakRef<eng::Label> minLb, coinLb;
    static eng::WeakRef<eng::Button> lqBtn;

    // The callback is neither kept nor called.
    static void Show(Callback callback);
    // The lobby's timer: `text` for the time label; `ready` 1 or more when
    // coins became due (the coin label and the collect button follow).
    static void changeTime(const std::string& text, int ready);
    // The collect button's action.
    static void collect();
    static eng::Vec2 middlePos(float x, float y);

protected:
    ~CsyDialog() override;
};

class CsyBuyDialog : public Dialog {
public:
    static bool isOpen;
    static constexpr int kGoods = 5;
    static void Show();
    static eng::Vec2 middlePos(float x, float y);
    // The offer's two lines (the fixed figures of the first level).
    static std::string firstLine();
    static std::string secondLine();

protected:
    ~CsyBuyDialog() override;
};
