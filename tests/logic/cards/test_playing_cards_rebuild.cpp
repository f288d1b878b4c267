// The rebuild's memo against the decomposition worked out afresh: the memo
// answers by the value counts and the wild value alone, so a hand rebuilt from
// it must be byte for byte the hand the decomposition gives, whatever the
// colours and the order of its cards, with and without a wild value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "logic/test_deck.h"

namespace {

struct MemoOff {
    MemoOff() { PlayingCards::UseRebuildMemo(false); }
    ~MemoOff() { PlayingCards::UseRebuildMemo(true); }
};

// A hand of the cards with the wild value, rebuilt by SetCards; the memo as
// the caller left it.
PlayingCards Rebuilt(const std::vector<CCard>& cards, int wild, int* result) {
    PlayingCards h;
    h.m_laiziValue = wild;
    *result = h.SetCards(static_cast<int>(cards.size()), cards.data());
    return h;
}

bool SameBytes(const PlayingCards& a, const PlayingCards& b) {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(PlayingCards)) == 0;
}

long long HandsToTry() {
    if (const char* env = std::getenv("DDZ_REBUILD_HANDS")) return std::max(1LL, std::atoll(env));
    return 150000;
}

}  // namespace

// Random hands of 0 to 20 cards from one deck, in the card order (as every
// seat holds them) and in any order, with no wild value, a wild value 3..A and
// values the rules read as none. Each is rebuilt afresh, then from the memo
// (twice: the first may work it out, the second answers from the memo), and a
// hand of the same values in other colours and another order is rebuilt from
// the memo: every byte of each must be that of the fresh rebuild of its cards.
TEST(RebuildMemoTest, TheMemoGivesEveryByteOfTheFreshDecompositionOnRandomHands) {
    std::mt19937 rng(20260101u);
    std::vector<CCard> deck = Deck();
    const int wilds[] = {0, 3, 5, 8, 10, 13, 14, 15, 2};
    const long long hands = HandsToTry();
    long long withWild = 0;
    for (long long k = 0; k < hands; ++k) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int n = static_cast<int>(rng() % 21);
        std::vector<CCard> cards(deck.begin(), deck.begin() + n);
        const int wild = wilds[rng() % (sizeof wilds / sizeof wilds[0])];
        if (wild >= CV_Min && wild <= CV_A) ++withWild;
        if (k % 2 == 0 && n > 0) PlayingCards::SortIfNeeded(cards.data(), n, EffectiveWild(wild));
        // The same values in other colours and another order.
        std::vector<CCard> other = cards;
        std::shuffle(other.begin(), other.end(), rng);
        for (CCard& c : other) {
            if (c.value < CV_SmallJoker) c.color = static_cast<int>(rng() % 4);
        }

        int fresh = 0, freshOther = 0, first = 0, second = 0, fromOther = 0;
        PlayingCards expected, expectedOther;
        {
            MemoOff off;
            expected = Rebuilt(cards, wild, &fresh);
            expectedOther = Rebuilt(other, wild, &freshOther);
        }
        const PlayingCards a = Rebuilt(cards, wild, &first);
        const PlayingCards b = Rebuilt(cards, wild, &second);
        const PlayingCards c = Rebuilt(other, wild, &fromOther);
        ASSERT_EQ(fresh, 0) << "hand " << k;
        ASSERT_TRUE(first == fresh && second == fresh && fromOther == freshOther) << "hand " << k;
        ASSERT_TRUE(SameBytes(a, expected)) << "hand " << k << " of " << n << " cards, wild " << wild;
        ASSERT_TRUE(SameBytes(b, expected)) << "hand " << k << " of " << n << " cards, wild " << wild;
        ASSERT_TRUE(SameBytes(c, expectedOther)) << "hand " << k << " of " << n << " cards, wild " << wild;
    }
    EXPECT_GT(withWild, hands / 3);
}

// Trials as the computer players make them: cards taken out tentatively one
// play after another and put back. With the memo each step must leave the hand
// byte for byte as the fresh decomposition leaves it.
TEST(RebuildMemoTest, TrialsAndTheirUndoMatchTheFreshDecomposition) {
    std::mt19937 rng(7u);
    std::vector<CCard> deck = Deck();
    for (int k = 0; k < 20000; ++k) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int n = 17 + static_cast<int>(rng() % 4);
        std::vector<CCard> cards(deck.begin(), deck.begin() + n);
        const int wild = (k % 2 == 0) ? 0 : CV_Min + static_cast<int>(rng() % 12);
        int r = 0;
        PlayingCards withMemo = Rebuilt(cards, wild, &r);
        PlayingCards fresh;
        {
            MemoOff off;
            fresh = Rebuilt(cards, wild, &r);
        }
        for (int step = 0; step < 6; ++step) {
            CCard held[MAX_PLAY_CARDS];
            const int hn = withMemo.CopyCards(held);
            if (hn == 0) break;
            const int take = 1 + static_cast<int>(rng() % std::min(hn, 4));
            const int from = static_cast<int>(rng() % (hn - take + 1));
            const bool undo = step % 3 == 2;
            if (undo) {
                withMemo.Will_Un_play();
            } else {
                withMemo.Will_play(take, held + from);
            }
            {
                MemoOff off;
                if (undo) {
                    fresh.Will_Un_play();
                } else {
                    fresh.Will_play(take, held + from);
                }
            }
            ASSERT_TRUE(SameBytes(withMemo, fresh)) << "hand " << k << " step " << step;
        }
    }
}
