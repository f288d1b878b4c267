// The result page of an endgame level: won or lost, the one-time bonus of
// 5,000 coins for the first clear of a level above the best recorded, and four
// ways on: the lobby, the same level again, the next level (lit only when it
// is open and there is one), or close (the lobby). Replaying and advancing are
// the table's callbacks; the page only decides which runs, and when the next
// level may be entered at all. Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

class EndingOver : public Dialog {
public:
    static bool isOpen;
    static constexpr int kFirstClearBonus = 5000;
    static constexpr int kLastLevelId = 4100;

    // success 1 for a won level, 0 for a lost or timed-out one; crackId the
    // level's id (4010..4100). The callbacks are called with null. A Show
    // while the page is on screen does nothing and drops its callbacks.
    static void Show(int success, int crackId, Callback retry, Callback next);
    // (x - 199, background height + 184 - y) on "endingoverlayer"/"endingoverbg".
    static eng::Vec2 middlePos(float x, float y);
    // Puts the page into the table's endgame-result slot.
    static void registerAtTable();

protected:
    ~EndingOver() override;
};
