// The tentative list read back with a start far past it (found by the fuzz
// target fuzz_playing_cards): the bounds test added start and count in int,
// which overflowed for a start near the top of the range. It is refused.
#include <gtest/gtest.h>

#include <climits>

#include "cards/playing_cards.h"

namespace {

TEST(TentativeCardsBounds, StartOrCountNearTheTopOfTheIntRangeIsRefusedWithoutOverflow) {
    PlayingCards hand;
    hand.NewGame();
    const CCard cards[3] = {{0, 3}, {1, 3}, {0, 9}};
    ASSERT_EQ(hand.SetCards(3, cards), 0);
    CCard take[2] = {{0, 3}, {1, 3}};
    ASSERT_EQ(hand.Will_play(2, take), 0);
    CCard out[MAX_PLAY_CARDS] = {};
    const struct { int start, count; } cases[] = {{INT_MAX, 3}, {INT_MAX - 1, 2}, {1, INT_MAX}, {INT_MAX, INT_MAX}, {2, 1}};
    for (const auto& c : cases) EXPECT_EQ(hand.GetWillPlayingCards(c.start, c.count, out), -1) << c.start << "," << c.count;
    ASSERT_EQ(hand.GetWillPlayingCards(0, 2, out), 0);
    EXPECT_EQ(out[1].value, 3);
}

}  // namespace
