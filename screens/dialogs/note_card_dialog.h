// The card counter's offer: two lines with the price (500 coins) and two
// buttons. Buy closes the offer and runs the table's purchase step (which
// charges the coins and grants the counter); cancel only closes it. Main
// thread.
#pragma once

#include "screens/dialogs/dialog.h"

class NoteCardDialog : public Dialog {
public:
    static bool isOpen;
    static constexpr int kPrice = 500;

    // The callback runs (with null) when buy is pressed, never on cancel.
    static void Show(Callback callback);
    static eng::Vec2 middlePos(float x, float y);
    // The price line: the text before the price, the price and the coin word.
    static std::string priceLine();

protected:
    ~NoteCardDialog() override;
};
