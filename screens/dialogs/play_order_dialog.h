// The solution guide of an endgame level: the plays the landlord (the player)
// makes in order, as rows of cards in a horizontally scrolling strip with an
// arrow after each play but the last. The lines are fixed here, one per level
// 1..10; the cards of each line are the level's own dealt cards (its hand and
// the bottom cards), so the guide shows exactly the cards in the hand.
// Main thread.
#pragma once

#include <vector>

#include "cards/card_rules.h"
#include "screens/dialogs/dialog.h"

class PlayOrderDialog : public Dialog {
public:
    static bool isOpen;
    // The x at which the next play begins inside the strip.
    static float startX;

    using Play = std::vector<CCard>;
    // The winning line of level 1..10 with the dealt cards' colours (empty for
    // any other level).
    static std::vector<Play> line(int level);

    // Builds the guide of a level; a level outside 1..10 shows an empty strip.
    static void Show(int level);
    // (x - 115, background height + 150 - y) on "playorderlayer"/"playorderbg".
    static eng::Vec2 middlePos(float x, float y);

    // Places a card named "count<p><i>" in the strip: at 93 for play 0 card 0,
    // else at startX + 25 + 63 + 35 i; its centre at half the strip's height.
    static void cardCreate(eng::Node* strip, eng::Node* card, int play, int index, float x);
    // Places an unnamed card at 93 when first, else at x + 25 + 63.
    static void cardCreate(eng::Node* strip, eng::Node* card, float x, bool first);
    // The arrow 63 right of the play's last card (found by its name, or given).
    static eng::Node* arrowCreate(eng::Node* strip, int play, int index);
    static eng::Node* arrowCreate(eng::Node* strip, eng::Node* card);

protected:
    ~PlayOrderDialog() override;
};
