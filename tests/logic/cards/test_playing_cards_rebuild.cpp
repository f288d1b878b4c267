// The rebuild's memo against the decomposition worked out afresh: the memo
// answers by the value counts and the wild value alone, so a hand rebuilt from
// it must be byte for byte the hand the decomposition gives, whatever the
// colours and the order of its cards, with and without a wild value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "logic/test_card_notation.h"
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

// ---- The decomposition on the value counts ----------------------------------
//
// Every hand is decomposed on its counts per value; the decomposition through
// the card lists stays as the reference. Both must give every byte alike,
// above all for hands whose working list keeps wild cards, where the finders
// and the reading rules decide on the lists.

namespace {

struct Decomposition {
    explicit Decomposition(bool counts) {
        PlayingCards::UseRebuildMemo(false);
        PlayingCards::UseCountDecomposition(counts);
    }
    ~Decomposition() {
        PlayingCards::UseRebuildMemo(true);
        PlayingCards::UseCountDecomposition(true);
    }
};

long long DecompositionHandsToTry() {
    if (const char* env = std::getenv("DDZ_DECOMPOSE_HANDS")) return std::max(1LL, std::atoll(env));
    return 200000;
}

}  // namespace

// The premise of the count decomposition: a run of natural cards is the
// straight or pair straight it looks like whatever the wild value, as long as
// the hand holds no card of that value.
TEST(CountDecompositionTest, NaturalRunsAreStraightsWhateverTheWildValue) {
    const int wilds[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (const int w : wilds) {
        for (int width = 1; width <= 2; ++width) {
            const int minRun = width == 1 ? 5 : 3;
            for (int len = minRun; len <= 12; ++len) {
                for (int start = CV_Min; start + len - 1 <= CV_A; ++start) {
                    if (w >= start && w < start + len) continue;
                    CCard cards[MAX_PLAY_CARDS];
                    int n = 0;
                    for (int v = start; v < start + len && n < MAX_PLAY_CARDS; ++v) {
                        for (int k = 0; k < width && n < MAX_PLAY_CARDS; ++k) cards[n++] = CCard{k, v};
                    }
                    if (n != width * len) continue;
                    const int type = width == 1 ? CT_SingleS : CT_DoubleS;
                    CCard probe[MAX_PLAY_CARDS];
                    std::memcpy(probe, cards, sizeof(CCard) * n);
                    EXPECT_EQ(CGame_Base::CheckCardsType(n, probe, static_cast<signed char>(w),
                                                         static_cast<signed char>(type)),
                              type)
                        << "wild " << w << " width " << width << " from " << start << " length " << len;
                    std::memcpy(probe, cards, sizeof(CCard) * n);
                    EXPECT_GT(CGame_Base::CarculateCardsValue(type, n, probe, w), 0);
                }
            }
        }
    }
}

// Random hands of 0 to 20 cards, from the whole deck and from a narrow band
// of values (pairs, triples, planes and pair straights are common there),
// with no wild value, a wild value the hand does not hold, one it holds (all
// of its wild cards taken by bombs, or some left) and values the rules read as
// none: decomposed on the counts and through the lists, every byte alike. DDZ_DECOMPOSE_HANDS sets the number of hands.
TEST(CountDecompositionTest, TheCountsGiveEveryByteOfTheListDecompositionOnRandomHands) {
    std::mt19937 rng(20261227u);
    const std::vector<CCard> full = Deck();
    const int wilds[] = {0, 0, 3, 5, 7, 8, 10, 12, 13, 14, 15, 2};
    const long long hands = DecompositionHandsToTry();
    long long byCounts = 0, wildValueNotHeld = 0, bombsTookTheWild = 0;
    for (long long k = 0; k < hands; ++k) {
        const int wild = wilds[rng() % (sizeof wilds / sizeof wilds[0])];
        const int w = EffectiveWild(wild);
        std::vector<CCard> deck;
        const bool narrow = k % 3 == 0;
        const int lo = CV_Min + static_cast<int>(rng() % 8);
        const bool dropWild = w > 0 && rng() % 4 != 0;
        for (const CCard& c : full) {
            if (narrow && (c.value < lo || c.value > lo + 6)) continue;
            if (dropWild && c.value == w) continue;
            deck.push_back(c);
        }
        std::shuffle(deck.begin(), deck.end(), rng);
        const int n = std::min(static_cast<int>(deck.size()), static_cast<int>(rng() % 21));
        std::vector<CCard> cards(deck.begin(), deck.begin() + n);
        bool holdsWild = false;
        for (const CCard& c : cards) holdsWild = holdsWild || (w > 0 && c.value == w);
        if (!holdsWild) ++byCounts;
        if (w > 0 && !holdsWild) ++wildValueNotHeld;

        int r1 = 0, r2 = 0;
        PlayingCards counts, lists;
        {
            Decomposition d(true);
            counts = Rebuilt(cards, wild, &r1);
        }
        {
            Decomposition d(false);
            lists = Rebuilt(cards, wild, &r2);
        }
        ASSERT_EQ(r1, 0);
        ASSERT_EQ(r2, 0);
        // Wild cards all taken by bombs: the counts decide although the hand
        // holds wild cards.
        int wildInBombs = 0;
        for (int b = 0; b < lists.tts_Bomb_num; ++b) wildInBombs += lists.tts_Bomb[b][1];
        if (holdsWild && wildInBombs > 0 && wildInBombs == lists.tts_Laizi_num) ++bombsTookTheWild;
        if (!SameBytes(counts, lists)) {
            std::string text;
            for (const CCard& c : cards) text += " " + std::to_string(c.value);
            FAIL() << "hand " << k << " wild " << wild << ":" << text;
        }
    }
    EXPECT_GT(byCounts, hands / 2);
    EXPECT_GT(wildValueNotHeld, hands / 4);
    EXPECT_GT(bombsTookTheWild, hands / 100);
}

namespace {

long long WildHandsToTry() {
    if (const char* env = std::getenv("DDZ_DECOMPOSE_WILD_HANDS")) return std::max(1LL, std::atoll(env));
    return 200000;
}

// Whether the hand's working list kept wild cards: some of its wild cards
// are left over by the bombs (four of them are a bomb of their own).
bool KeptWild(const PlayingCards& h) {
    const int w = EffectiveWild(h.m_laiziValue);
    if (w == 0) return false;
    const int held = h.tts_Value_num[w];
    int inBombs = 0;
    for (int b = 0; b < h.tts_Bomb_num; ++b) inBombs += h.tts_Bomb[b][1];
    return held < 4 && held > inBombs;
}

}  // namespace

// Hands holding the wild value 1 to 4 times (and, for comparison, not at
// all, or with a wild value the rules read as none), the other cards from the
// whole deck or from a narrow band of values around the wild value (straights
// and pair straights that the wild cards complete, lengthen, join or spoil
// are common there), 5 to 20 cards, in the card order or not: decomposed on
// the counts and through the lists, every byte alike.
// DDZ_DECOMPOSE_WILD_HANDS sets the number of hands.
TEST(CountDecompositionTest, TheCountsGiveEveryByteOfTheListDecompositionOnHandsKeepingWildCards) {
    std::mt19937 rng(31415926u);
    const std::vector<CCard> full = Deck();
    const long long hands = WildHandsToTry();
    long long kept = 0, keptNarrow = 0, withStraight = 0, withPairStraight = 0, wildInRow = 0;
    long long heldTimes[5] = {0, 0, 0, 0, 0};
    for (long long k = 0; k < hands; ++k) {
        // Mostly a wild value 3..A held 1..4 times; now and then none held,
        // no wild value or one outside 3..A.
        const int pick = static_cast<int>(rng() % 20);
        int wild = CV_Min + static_cast<int>(rng() % 12);
        if (pick == 0) wild = 0;
        if (pick == 1) wild = (rng() % 2 == 0) ? CV_Two : 1;
        if (pick == 2) wild = 17;
        const int w = EffectiveWild(wild);
        const int wildCards = (w > 0 && pick != 3) ? 1 + static_cast<int>(rng() % 4) : 0;
        const bool narrow = k % 2 == 0;
        const int lo = narrow ? std::max<int>(CV_Min, std::min<int>(CV_A - 7, (w > 0 ? w : 8) - static_cast<int>(rng() % 6)))
                              : CV_Min;
        const int hi = narrow ? lo + 4 + static_cast<int>(rng() % 4) : static_cast<int>(CV_BigJoker);
        std::vector<CCard> wilds, others;
        for (const CCard& c : full) {
            if (w > 0 && c.value == w) {
                wilds.push_back(c);
            } else if (c.value >= lo && c.value <= hi) {
                others.push_back(c);
            }
        }
        std::shuffle(wilds.begin(), wilds.end(), rng);
        std::shuffle(others.begin(), others.end(), rng);
        const int n = std::min(static_cast<int>(others.size()) + wildCards, 5 + static_cast<int>(rng() % 16));
        std::vector<CCard> cards(wilds.begin(), wilds.begin() + std::min(wildCards, n));
        for (int i = 0; static_cast<int>(cards.size()) < n; ++i) cards.push_back(others[i]);
        std::shuffle(cards.begin(), cards.end(), rng);
        if (k % 3 != 0) PlayingCards::SortIfNeeded(cards.data(), n, w);

        int r1 = 0, r2 = 0;
        PlayingCards counts, lists;
        {
            Decomposition d(true);
            counts = Rebuilt(cards, wild, &r1);
        }
        {
            Decomposition d(false);
            lists = Rebuilt(cards, wild, &r2);
        }
        ASSERT_EQ(r1, 0);
        ASSERT_EQ(r2, 0);
        if (KeptWild(lists)) {
            ++kept;
            if (narrow) ++keptNarrow;
            ++heldTimes[lists.tts_Value_num[w]];
            if (lists.tts_SingleShun_num > 0) ++withStraight;
            if (lists.tts_DoubleShun_num > 0) ++withPairStraight;
            bool inRow = false;
            for (int r = 0; r < lists.tts_SingleShun_num; ++r) {
                for (int p = 0; p < PlayingCards::kStraightRowLen && lists.tts_SingleShun[r][p] != 0; ++p) {
                    inRow = inRow || lists.tts_SingleShun[r][p] == w;
                }
            }
            if (inRow) ++wildInRow;
        }
        if (!SameBytes(counts, lists)) {
            std::string text;
            for (const CCard& c : cards) text += " " + std::to_string(c.value);
            FAIL() << "hand " << k << " wild " << wild << ":" << text;
        }
    }
    // Many hands keep wild cards in the working list (the bombs take them
    // from many others), with every number of them, and rows that hold them.
    EXPECT_GT(kept, hands / 5);
    EXPECT_GT(keptNarrow, hands / 12);
    for (int c = 1; c <= 3; ++c) EXPECT_GT(heldTimes[c], hands / 40) << c;
    EXPECT_GT(withStraight, hands / 10);
    EXPECT_GT(withPairStraight, hands / 200);
    EXPECT_GT(wildInRow, hands / 20);
    std::printf("hands %lld, kept wild cards %lld (narrow band %lld; held once %lld, twice %lld, three times %lld), "
                "with a straight %lld, a pair straight %lld, a wild card in a straight %lld\n",
                hands, kept, keptNarrow, heldTimes[1], heldTimes[2], heldTimes[3], withStraight, withPairStraight,
                wildInRow);
}

// The cross-check seam itself: on, it compares every hand worked out afresh
// (and finds them alike); off, it compares none.
TEST(CountDecompositionTest, TheCrossCheckComparesEveryFreshRebuild) {
    std::mt19937 rng(99u);
    std::vector<CCard> deck = Deck();
    PlayingCards::UseRebuildMemo(false);
    PlayingCards::CrossCheckDecomposition(true);
    for (int k = 0; k < 500; ++k) {
        std::shuffle(deck.begin(), deck.end(), rng);
        int r = 0;
        Rebuilt(std::vector<CCard>(deck.begin(), deck.begin() + 17), k % 2 == 0 ? 0 : 9, &r);
    }
    long compared = 0, differed = 0;
    PlayingCards::CrossCheckTotals(&compared, &differed);
    PlayingCards::CrossCheckDecomposition(false);
    PlayingCards::UseRebuildMemo(true);
    EXPECT_EQ(compared, 500);
    EXPECT_EQ(differed, 0);
    PlayingCards::CrossCheckTotals(&compared, &differed);
    EXPECT_EQ(compared, 0);
}

// The premise that lets the rebuild and the whole-hand reading skip the
// recogniser: no set of 13, 17 or 19 cards is a play; none of 7, 9, 11, 14
// or 18 cards holding a 2 or a joker; none of 10 or 15 holding a joker. With
// any wild value and any forced type, on random sets and on sets built as
// runs of singles, pairs, triples or fours (the plays of those sizes but
// for the card that spoils them).
TEST(WholeHandReadingTest, SetsOfTheSizesNoPlayHasAreNoPlay) {
    struct Size {
        int n;
        int twos;    // 2s to put in (jokers take their place when 0 and `jokers`)
        int jokers;  // jokers to put in
    };
    const Size sizes[] = {{13, 0, 0}, {17, 0, 0}, {19, 0, 0}, {13, 1, 1}, {17, 2, 0}, {19, 0, 2},
                          {7, 1, 0},  {7, 0, 1},  {9, 1, 0},  {9, 0, 1},  {11, 1, 0}, {11, 0, 2},
                          {14, 1, 0}, {14, 0, 1}, {14, 2, 1}, {18, 1, 0}, {18, 0, 1}, {10, 0, 1},
                          {10, 2, 1}, {15, 0, 1}, {15, 2, 2}};
    const int forcedTypes[] = {0, CT_Single, CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS,
                               CT_ThreeS, CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD, CT_Bomb, CT_KingBomb};
    std::mt19937 rng(1317u);
    const std::vector<CCard> full = Deck();
    long long sets = 0;
    for (int k = 0; k < 40000; ++k) {
        const Size& size = sizes[k % (sizeof sizes / sizeof sizes[0])];
        std::vector<CCard> cards;
        int used[18] = {0};
        auto add = [&](int v) {
            if (v < CV_Min || v > CV_BigJoker || used[v] >= (v >= CV_SmallJoker ? 1 : 4)) return false;
            cards.push_back(CCard{v >= CV_SmallJoker ? 0 : used[v], v});
            ++used[v];
            return true;
        };
        for (int t = 0; t < size.twos; ++t) add(CV_Two);
        for (int j = 0; j < size.jokers; ++j) add(CV_SmallJoker + j);
        if (k % 2 == 0) {
            // A run of groups of one width from a random start, wrapping
            // below it at the ace.
            const int width = 1 + static_cast<int>(rng() % 4);
            int v = CV_Min + static_cast<int>(rng() % 12);
            for (int guard = 0; static_cast<int>(cards.size()) < size.n && guard < 200; ++guard) {
                for (int c = 0; c < width && static_cast<int>(cards.size()) < size.n; ++c) add(v);
                v = v == CV_A ? CV_Min : v + 1;
            }
        } else {
            std::vector<CCard> deck;
            for (const CCard& c : full) {
                if (c.value <= CV_A) deck.push_back(c);
            }
            std::shuffle(deck.begin(), deck.end(), rng);
            for (size_t i = 0; i < deck.size() && static_cast<int>(cards.size()) < size.n; ++i) add(deck[i].value);
        }
        if (static_cast<int>(cards.size()) != size.n) continue;
        ++sets;
        std::shuffle(cards.begin(), cards.end(), rng);
        // No wild value, a random one, and the value of a card of the set.
        const int wilds[] = {0, CV_Min + static_cast<int>(rng() % 12),
                             cards[rng() % cards.size()].value};
        for (const int wild : wilds) {
            for (const int forced : forcedTypes) {
                CCard probe[MAX_PLAY_CARDS];
                std::copy(cards.begin(), cards.end(), probe);
                ASSERT_EQ(CGame_Base::CheckCardsType(size.n, probe, static_cast<signed char>(wild),
                                                     static_cast<signed char>(forced)),
                          CT_Invalid)
                    << size.n << " cards, " << size.twos << " 2s, " << size.jokers << " jokers, wild " << wild
                    << ", forced " << forced;
            }
        }
    }
    EXPECT_GT(sets, 30000);
}

// The second premise, for sets without wild cards that hold a 2 or a joker:
// of 6 cards without a value held four times, of 8 without a four and with
// fewer than two values held three times, of 10 or 15 with fewer than two
// values held three times, of 12, 16 or 20 with fewer than two values held
// three or four times, none is a play. On sets built as runs of pairs,
// triples and fours and on random sets, with the 2s and jokers in them.
TEST(WholeHandReadingTest, SetsOfNaturalCardsWithTwosOrJokersAndFewTriplesAreNoPlay) {
    const int sizes[] = {6, 8, 10, 12, 15, 16, 20};
    const int forcedTypes[] = {0, CT_Single, CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS,
                               CT_ThreeS, CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD, CT_Bomb, CT_KingBomb};
    std::mt19937 rng(2015u);
    const std::vector<CCard> full = Deck();
    long long claimed = 0;
    for (int k = 0; k < 60000; ++k) {
        const int n = sizes[k % (sizeof sizes / sizeof sizes[0])];
        std::vector<CCard> cards;
        int used[18] = {0};
        auto add = [&](int v) {
            if (v < CV_Min || v > CV_BigJoker || used[v] >= (v >= CV_SmallJoker ? 1 : 4)) return false;
            cards.push_back(CCard{v >= CV_SmallJoker ? 0 : used[v], v});
            ++used[v];
            return true;
        };
        const int highs = 1 + static_cast<int>(rng() % 3);
        for (int h = 0; h < highs; ++h) add(CV_Two + static_cast<int>(rng() % 3));
        if (k % 2 == 0) {
            const int width = 2 + static_cast<int>(rng() % 3);
            int v = CV_Min + static_cast<int>(rng() % 12);
            for (int guard = 0; static_cast<int>(cards.size()) < n && guard < 200; ++guard) {
                for (int c = 0; c < width && static_cast<int>(cards.size()) < n; ++c) add(v);
                v = v == CV_A ? CV_Min : v + 1;
            }
        } else {
            std::vector<CCard> deck = full;
            std::shuffle(deck.begin(), deck.end(), rng);
            for (size_t i = 0; i < deck.size() && static_cast<int>(cards.size()) < n; ++i) add(deck[i].value);
        }
        if (static_cast<int>(cards.size()) != n) continue;
        int threes = 0, fours = 0;
        for (int v = CV_Min; v <= CV_BigJoker; ++v) {
            threes += used[v] == 3;
            fours += used[v] == 4;
        }
        bool claim = false;
        if (n == 6) claim = fours == 0;
        if (n == 8) claim = fours == 0 && threes < 2;
        if (n == 10 || n == 15) claim = threes < 2;
        if (n == 12 || n == 16 || n == 20) claim = threes + fours < 2;
        if (!claim) continue;
        ++claimed;
        std::shuffle(cards.begin(), cards.end(), rng);
        // No wild value, or one the set does not hold.
        int unheld = 0;
        for (int v = CV_Min; v <= CV_A && unheld == 0; ++v) {
            if (used[v] == 0) unheld = v;
        }
        for (const int wild : {0, unheld}) {
            for (const int forced : forcedTypes) {
                CCard probe[MAX_PLAY_CARDS];
                std::copy(cards.begin(), cards.end(), probe);
                ASSERT_EQ(CGame_Base::CheckCardsType(n, probe, static_cast<signed char>(wild),
                                                     static_cast<signed char>(forced)),
                          CT_Invalid)
                    << n << " cards, " << threes << " triples, " << fours << " fours, wild " << wild
                    << ", forced " << forced;
            }
        }
    }
    EXPECT_GT(claimed, 20000);
}

// The third premise, for sets of 9 cards or more: a set that holds a 2, a
// joker or a value of 3..A held three times (other than the wild value) is
// no straight and no pair straight, and it is no plane when its values of
// 3..A held three or four times and its wild cards together fall short of
// the fewest triples a plane of its size has (3 for 9 cards, 2 for 10, 3 for
// 12 and 15, 4 for 16 and 20, 6 for 18; no plane has 11, 13, 14, 17 or 19).
// On random sets, runs of groups of one width and sets built around a plane
// one triple short, with several wild values, under every forced type.
TEST(WholeHandReadingTest, LongSetsWithTooFewTriplesForAPlaneAreNoPlay) {
    const int forcedTypes[] = {0, CT_Single, CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS,
                               CT_ThreeS, CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD, CT_Bomb, CT_KingBomb};
    auto fewest = [](int n) {
        switch (n) {
            case 9: case 12: case 15: return 3;
            case 10: return 2;
            case 16: case 20: return 4;
            case 18: return 6;
            default: return 0;
        }
    };
    std::mt19937 rng(9020u);
    const std::vector<CCard> full = Deck();
    long long claimed = 0, claimedWithWild = 0;
    for (int k = 0; k < 60000; ++k) {
        const int n = 9 + static_cast<int>(rng() % 12);
        std::vector<CCard> cards;
        int used[18] = {0};
        auto add = [&](int v) {
            if (v < CV_Min || v > CV_BigJoker || used[v] >= (v >= CV_SmallJoker ? 1 : 4)) return false;
            cards.push_back(CCard{v >= CV_SmallJoker ? 0 : used[v], v});
            ++used[v];
            return true;
        };
        const int highs = static_cast<int>(rng() % 3);
        for (int h = 0; h < highs; ++h) add(CV_Two + static_cast<int>(rng() % 3));
        const int mode = k % 3;
        if (mode == 0) {
            const int width = 1 + static_cast<int>(rng() % 4);
            int v = CV_Min + static_cast<int>(rng() % 12);
            for (int guard = 0; static_cast<int>(cards.size()) < n && guard < 200; ++guard) {
                for (int c = 0; c < width && static_cast<int>(cards.size()) < n; ++c) add(v);
                v = v == CV_A ? CV_Min : v + 1;
            }
        } else if (mode == 1 && fewest(n) > 1) {
            // A run of triples one short of the fewest, then random cards.
            int v = CV_Min + static_cast<int>(rng() % 10);
            for (int t = 0; t + 1 < fewest(n) && v <= CV_A; ++t, ++v) {
                for (int c = 0; c < 3; ++c) add(v);
            }
        }
        std::vector<CCard> deck = full;
        std::shuffle(deck.begin(), deck.end(), rng);
        for (size_t i = 0; i < deck.size() && static_cast<int>(cards.size()) < n; ++i) add(deck[i].value);
        if (static_cast<int>(cards.size()) != n) continue;
        std::shuffle(cards.begin(), cards.end(), rng);
        // No wild value, a random one, and the value of a card of the set.
        const int wilds[] = {0, CV_Min + static_cast<int>(rng() % 12), cards[rng() % cards.size()].value};
        for (const int wild : wilds) {
            const int w = (wild >= CV_Min && wild <= CV_A) ? wild : 0;
            const int wildCards = w > 0 ? used[w] : 0;
            const int high = used[CV_Two] + used[CV_SmallJoker] + used[CV_BigJoker];
            int triples = 0;
            for (int v = CV_Min; v <= CV_A; ++v) triples += (v != w && used[v] >= 3) ? 1 : 0;
            const bool claim = (high > 0 || triples > 0) && triples + wildCards < fewest(n);
            if (!claim) continue;
            ++claimed;
            if (wildCards > 0) ++claimedWithWild;
            for (const int forced : forcedTypes) {
                CCard probe[MAX_PLAY_CARDS];
                std::copy(cards.begin(), cards.end(), probe);
                ASSERT_EQ(CGame_Base::CheckCardsType(n, probe, static_cast<signed char>(wild),
                                                     static_cast<signed char>(forced)),
                          CT_Invalid)
                    << ShowCards(cards.data(), n) << ": " << triples << " triples, " << wildCards
                    << " wild cards, wild " << wild << ", forced " << forced;
            }
        }
    }
    EXPECT_GT(claimed, 30000);
    EXPECT_GT(claimedWithWild, 5000);
}

// The whole hand's reading is remembered by its value counts, the wild value
// and the forced type: on random hands (after their rebuild, after a trial
// that changed the cards behind the tables' back, with every forced type),
// the remembered reading and the cards handed out are those of the recogniser.
TEST(WholeHandReadingTest, TheRememberedReadingIsTheRecognisersOnRandomHands) {
    std::mt19937 rng(4242u);
    const std::vector<CCard> full = Deck();
    const int forcedTypes[] = {0, CT_Single, CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS,
                               CT_ThreeS, CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD, CT_Bomb, CT_KingBomb, 15, -3};
    long long wholePlays = 0;
    for (int k = 0; k < 60000; ++k) {
        std::vector<CCard> deck = full;
        std::shuffle(deck.begin(), deck.end(), rng);
        // Mostly short hands, so that many are one play.
        const int n = 1 + static_cast<int>(rng() % (k % 2 == 0 ? 8 : 20));
        std::vector<CCard> cards(deck.begin(), deck.begin() + n);
        const int wild = (k % 3 == 0) ? 0 : CV_Min + static_cast<int>(rng() % 12);
        int r = 0;
        PlayingCards h = Rebuilt(cards, wild, &r);
        if (k % 5 == 0) h.SetCardAt(static_cast<int>(rng() % n), deck[n]);  // tables now stale
        const int forced = forcedTypes[rng() % (sizeof forcedTypes / sizeof forcedTypes[0])];
        CCard got[MAX_PLAY_CARDS] = {}, want[MAX_PLAY_CARDS] = {};
        int gotN = -7, wantN = -7;
        const int t1 = h.Get_Current_All_Cards(&gotN, got, forced);
        const int t1again = h.Get_Current_All_Cards(&gotN, got, forced);
        int t2 = 0;
        {
            MemoOff off;
            t2 = h.Get_Current_All_Cards(&wantN, want, forced);
        }
        ASSERT_EQ(t1, t2) << "hand " << k << " forced " << forced;
        ASSERT_EQ(t1again, t2) << "hand " << k << " forced " << forced;
        ASSERT_EQ(gotN, wantN) << "hand " << k;
        ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << "hand " << k;
        if (t2 != CT_Invalid) ++wholePlays;
    }
    EXPECT_GT(wholePlays, 5000);
}
