// The small notices of the lobby and of the endgame entry, each a dialog class
// of static functions over the dialog frame (see dialog_frame.h):
//   - EndTipDialog: before an endgame level whose next level is still locked;
//     "go on" runs the callback, "no thanks" goes back to a new lobby;
//   - WatchADGoldDialog: 100000 coins for a rewarded video;
//   - RoomLimitDialog: the player's coins are above a room's ceiling;
//   - RuleDialog, ForbitNoticeDialog, GreenStateDialog: one long text each.
// Main thread.
#pragma once

#include "nodes/geometry.h"
#include "screens/dialogs/dialog.h"

class EndTipDialog : public Dialog {
public:
    // The callback lives only in the go-on button; a Show while open drops it.
    static void Show(Callback callback);
    // (x - 176, background height + 151 - y) on "exitlayer"/"exitbg".
    static eng::Vec2 middlePos(float x, float y);
    static bool isOpen;

protected:
    ~EndTipDialog() override = default;
};

class WatchADGoldDialog : public Dialog {
public:
    static void Show();
    static bool isOpen;
    static constexpr int kVideoCoins = 100000;

protected:
    ~WatchADGoldDialog() override = default;
};

class RoomLimitDialog : public Dialog {
public:
    static void Show();
    static eng::Vec2 middlePos(float x, float y);
    static bool isOpen;

protected:
    ~RoomLimitDialog() override = default;
};

class RuleDialog : public Dialog {
public:
    static void Show();
    static bool isOpen;

protected:
    ~RuleDialog() override = default;
};

class ForbitNoticeDialog : public Dialog {
public:
    static void Show();
    static bool isOpen;

protected:
    ~ForbitNoticeDialog() override = default;
};

class GreenStateDialog : public Dialog {
public:
    static void Show();
    static bool isOpen;

protected:
    ~GreenStateDialog() override = default;
};

namespace notices {
// The endgame notice and the room-limit notice share the leave-table
// confirmation's layer and background names, and with them one layout.
constexpr const char* kExitLayer = "exitlayer";
constexpr const char* kExitBackground = "exitbg";
// (x - 176, background height + 151 - y) on "exitlayer"/"exitbg".
eng::Vec2 exitMiddlePos(float x, float y);
// The brown of the notices' texts.
constexpr eng::Color4 kTextColour{177, 119, 58, 255};
}  // namespace notices
