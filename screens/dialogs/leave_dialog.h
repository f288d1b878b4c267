// The confirmation asked before the user leaves a table in the middle of a
// round. Confirming runs the table's callback (which settles the abandoned
// round, when there is one to abandon) and goes to the lobby; cancel and close
// return to the round, which has gone on running underneath. Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

class ExitDialog : public Dialog {
public:
    static bool isOpen;

    static void Show(int mode, Callback callback);
    static eng::Vec2 middlePos(float x, float y);
    // The text key for a table mode: "exittip1" for 4010..4210, else "exittip".
    static const char* textKey(int mode);
    // Takes the confirmation away at once, without its callback, when it is
    // open (the table's round it was asked about has gone: a new round is
    // dealt). Does nothing otherwise.
    static void Close();

protected:
    ~ExitDialog() override;
};
