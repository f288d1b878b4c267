// The exchange-code page, made of pictures only: a background, title and text
// pictures, a close button and an OK button. It has no input field, sends
// nothing and grants nothing: OK only shows its pressed caption while held.
// No screen of the game opens it. Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

class ExchageDialog : public Dialog {
public:
    static bool isOpen;

    // The callback is kept in the shared slot and never called.
    static void Show(Callback callback);
    static eng::Vec2 middlePos(float x, float y);

protected:
    ~ExchageDialog() override;
};
