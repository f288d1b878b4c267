// The notice the table's tips button shows when the player owns no endgame
// guide: four pictures, a confirm button that opens the level's solution guide
// (nothing is spent, bought or stored) and a close button. Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

class EndingPackDialog : public Dialog {
public:
    static bool isOpen;

    // level: the level being played (1..10), handed on to the guide.
    static void Show(int level);
    // (x - 204, background height + 160 - y) on "endingpacklayer"/"endingpackbg".
    static eng::Vec2 middlePos(float x, float y);

protected:
    ~EndingPackDialog() override;
};
