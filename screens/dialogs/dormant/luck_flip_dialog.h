// The consolation draw after a lost round: the coins lost and five face-down
// cards. The user taps one; it turns over and shows a coin prize, then the
// other four turn over and show what they held. Then the page offers to go on
// (the next round) and a buy-all purchase request; details (the settlement
// page) and close (back to the lobby) work from the start. One flip per
// opening; only the old result page opens it.
//
// The prize is credited the moment the card is tapped, and the card shows what
// the record really received: closing the page while the cards turn neither
// loses the flip nor pays it twice. Main thread.
#pragma once

#include <vector>

#include "screens/dialogs/dialog.h"

class LuckFlipDialog : public Dialog {
public:
    static bool isOpen;

    // The prizes in coins, in their order; 0 is the empty card.
    static const std::vector<int>& FlipPrizeTable();
    static constexpr int kJackpotIndex = 3;
    static constexpr int kBuyAllGoods = 10;
    static constexpr int kTitleTag = 101, kFlippedTitleTag = 100, kBuyAllTag = 102, kFlipHintTag = 103,
                         kBuyHintTag = 104, kContinueTag = 105, kPriceTag = 106, kPrizeLabelTag = 100;
    static constexpr float kTurnSeconds = 0.2f, kOthersWait = 0.5f;

    // The sixteen ints the old result page received: a lead that is not read,
    // then the settlement's fifteen values; `centerChange` is the lost amount.
    static void Show(int lead, int baseScore, int springMultiple, int bombMultiple, int doubleMultiple,
                     int grabMultiple, int leftSex, int rightSex, int centerSex, int lordSeat, int leftChange,
                     int rightChange, int centerChange, int leftCoins, int centerCoins, int rightCoins,
                     Callback callback);
    static eng::Vec2 middlePos(float x, float y);
    // The name of card i (1 to 5).
    static std::string cardName(int i);

protected:
    ~LuckFlipDialog() override;
};
