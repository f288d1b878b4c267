// The wild-card reading chooser: when a free lead holding a wild card can be
// played as two or more play types, the table lists the readings, one row of
// small card pictures each, and the user taps the row to play. A row that is
// scrolled sideways (or a list scrolled up and down) chooses nothing; the
// first tap chooses, and 0.1 s later the chooser closes and calls back with
// `selectType` set. There is no way out but a choice or the turn clock, which
// removes the layer "cardtypesellayer" (the open flag goes with it). Main
// thread.
#pragma once

#include "cards/card_rules.h"
#include "screens/dialogs/dialog.h"

class CardTypeSel : public Dialog {
public:
    static bool isOpen;
    // The chosen play type; -1 from `Show` until a row is chosen.
    static int selectType;
    // The most rows the table hands over.
    static constexpr int kMaxRows = 6;
    static constexpr float kChoiceDelay = 0.1f;

    // n readings: types[i] and rows[i] (20 cards, ended by a card of value 0).
    // Reads at most kMaxRows rows; n below 1 or missing arrays show nothing.
    // The callback runs once, with null, 0.1 s after the first tap on a row.
    static void Show(int n, const int* types, const CCard (*rows)[20], Callback callback);
    // A trial form with n rows of ten sample cards (3 to 12 of diamonds), a
    // row's index as its type; it keeps an open flag of its own (`trialOpen`).
    // A tap closes it at once, sets `selectType` to the row's index and calls
    // back. No screen of the game opens it.
    static void Show(int n, Callback callback);
    static bool trialOpen;
    static eng::Vec2 middlePos(float x, float y);

    // Fills the table's reading-chooser slot with this dialog.
    static void registerWithTable();

protected:
    ~CardTypeSel() override;
};
