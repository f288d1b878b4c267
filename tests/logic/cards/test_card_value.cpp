// Play values.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cards/card_rules.h"
#include "logic/test_card_notation.h"

namespace {

// Parses a fresh list for each call, so the sorting that a wild value brings about touches only
// this local copy. Tests that check the card order afterwards call CarculateCardsValue directly
// instead.
int Value(int type, const std::string& text, int wild) {
    std::vector<CCard> cards = ParseCards(text);
    return CGame_Base::CarculateCardsValue(type, static_cast<int>(cards.size()), cards.data(), wild);
}

struct ValueCase {
    int type;
    const char* cards;
    // Card value that acts as wild in this row; 0 means there is no wild card.
    int wild;
    int expected;
};

// An expected value is the base of the type's band plus card points. Same-value groups add size
// times value: 7 7 7 is 2000 + 3 * 7 = 2021. Straights, pair straights and triple runs add up all
// their cards: 3 4 5 6 7 is 4000 + 25. With wings only the lowest triple counts: 3 3 3 4 4 4 5 6
// is 7000 + 9. Wild cards add the value they stand for: in 10 J Q K 9 with 9 wild, the 9 is an
// ace, so 4000 + 60. The rocket is a fixed 10001.
const ValueCase kValueCases[] = {
    {CT_Single, "sj", 0, 16},
    {CT_Double, "9 9", 0, 1018},
    {CT_Three, "7 7 7", 0, 2021},
    {CT_Three1, "3 7 7 7", 0, 3021},
    {CT_Three1, "7 7 7 3", 0, 3021},  // valued in card order whatever the input order
    {CT_Three2, "5 5 6 6 6", 0, 3518},
    {CT_SingleS, "3 4 5 6 7", 0, 4025},
    {CT_DoubleS, "3 3 4 4 5 5", 0, 5024},
    {CT_ThreeS, "3 3 3 4 4 4", 0, 6021},
    {CT_ThreeD, "3 3 3 4 4 4 5 6", 0, 7009},
    {CT_ThreeTD, "3 3 3 4 4 4 5 5 6 6", 0, 7509},
    {CT_FourD, "3 3 3 3 5 6", 0, 8012},
    {CT_FourD, "5 6 9 9 9 9", 0, 8036},
    {CT_FourTD, "3 3 3 3 4 4 5 5", 0, 8512},
    {CT_Bomb, "5 5 5 5", 0, 9220},
    {CT_Bomb, "2 2 2 2", 0, 9260},
    {CT_KingBomb, "sj bj", 0, 10001},

    // With wild cards the play is valued on its reading.
    {CT_Double, "5 9", 9, 1010},
    {CT_Double, "9 9", 9, 1018},
    {CT_Three, "7 7 9", 9, 2021},
    {CT_Three, "9 9 9", 9, 2027},
    {CT_Three1, "5 6 9 9", 9, 3018},
    {CT_Three2, "5 9 8 8 8", 8, 3527},
    {CT_SingleS, "10 J Q K 9", 9, 4060},
    {CT_DoubleS, "7 7 9 9 8 8 8 8", 8, 5068},
    {CT_ThreeS, "A A A 8 8 8", 8, 6081},
    {CT_Bomb, "5 5 5 9", 9, 9020},
    {CT_Bomb, "5 9 9 9", 9, 9020},
    {CT_Bomb, "9 9 9 9", 9, 9536},
    {CT_Bomb, "sj 9 9 9", 9, 9064},
    {CT_Bomb, "bj 9 9 9", 9, 9068},
    {CT_Bomb, "5 5 5 5", 9, 9220},
    {CT_FourD, "5 6 6 6 8 8", 8, 8024},
    {CT_FourTD, "5 5 6 6 7 7 8 8", 8, 8520},
    // The Q stands for a 9; the wings' triple below the run sets the value.
    {CT_ThreeD, "3 3 3 7 7 7 8 8 8 9 9 Q", 12, 7009},

    // Unknown types.
    {0, "5 5", 0, 0},
    {15, "5 5", 0, 0},
    {15, "5 5", 8, 0},
    {-1, "5 5", 0, 0},
};

TEST(CardValue, ValueTable) {
    for (const ValueCase& c : kValueCases) {
        // Arguments are the bomb's value, a flag for wild cards mixed in, and the wild value.
        EXPECT_EQ(Value(c.type, c.cards, c.wild), c.expected)
            << "type " << c.type << " \"" << c.cards << "\" wild " << c.wild;
    }
}

TEST(CardValue, BombBands) {
    // Four wild cards above natural bombs above bombs made with wild cards,
    // the rocket above all.
    int lastNatural = 0;
    // Natural bombs run from 9212 for 3s to 9260 for 2s. Starting lastNatural at 0 lets the first
    // pass through the growth check, which then demands a strict rise at each step.
    for (int v = CV_Min; v <= CV_Two; ++v) {
        const int natural = CGame_Base::CarculateBombCardsValue(v, 0, 0);
        EXPECT_EQ(natural, 9200 + 4 * v);
        EXPECT_GT(natural, lastNatural);
        lastNatural = natural;
        // The flag outranks equality with the wild value: at v = 7 the call is (7, 1, 7) and must
        // still land in the lowest band, not in the one for four wild cards.
        EXPECT_LT(CGame_Base::CarculateBombCardsValue(v, 1, 7), 9200 + 4 * CV_Min);
        // The weakest bomb of four wild cards, 9500 + 4 * 3 = 9512, has to beat even the strongest
        // natural one, 9260.
        EXPECT_GT(CGame_Base::CarculateBombCardsValue(CV_Min, 0, CV_Min), natural);
    }
    // The highest mixed bomb is a big joker with three wild cards, 9000 + 4 * 17 = 9068, still
    // below 9212 for natural 3s.
    EXPECT_LT(CGame_Base::CarculateBombCardsValue(CV_BigJoker, 1, 9), 9200 + 4 * CV_Min);
    EXPECT_LT(CGame_Base::CarculateBombCardsValue(CV_A, 0, CV_A), 10001);
    EXPECT_EQ(CGame_Base::CarculateBombCardsValue(5, 1, 0), 9220);  // no wild value: natural
    EXPECT_EQ(CGame_Base::CarculateBombCardsValue(9, 0, 9), 9536);
    // Without the flag, a bomb counts as four wild cards only if its value equals the wild value.
    // Here 5 differs from 9, so it is natural: 9200 + 4 * 5.
    EXPECT_EQ(CGame_Base::CarculateBombCardsValue(5, 0, 9), 9220);
}

TEST(CardValue, BombTableValueMatchesPlayValue) {
    // A hand's bomb table entry must value exactly as the bomb played.
    for (const int w : {0, 4, 9, 14}) {
        for (int v = CV_Min; v <= CV_Two; ++v) {
            // Without a wild value only the natural bomb is built; otherwise zero to four of the
            // cards are wild.
            for (int wilds = 0; wilds <= (w ? 4 : 0); ++wilds) {
                // Cards of the wild value are all wild themselves, so their only bomb has wilds ==
                // 4. In turn, four wild cards keep their own value, so that count is skipped for
                // every other v.
                if (v == w && wilds < 4) continue;
                if (wilds == 4 && v != w) continue;
                std::vector<CCard> bomb;
                for (int k = 0; k < 4 - wilds; ++k) bomb.push_back({k, v});
                for (int k = 0; k < wilds; ++k) bomb.push_back({k, w});
                const int played = CGame_Base::CarculateCardsValue(CT_Bomb, 4, bomb.data(), w);
                // Set for one to three wild cards only. Four wild cards go in with flag 0 and are
                // told apart by v == w. For w = 9, 5 5 5 9 gives (5, 1, 9) and 9020, while 9 9 9 9
                // gives (9, 0, 9) and 9536.
                const int flag = wilds > 0 && wilds < 4 ? 1 : 0;
                EXPECT_EQ(CGame_Base::CarculateBombCardsValue(v, flag, w), played)
                    << "value " << v << " wilds " << wilds << " wild " << w;
            }
        }
    }
}

TEST(CardValue, GroupValuesMatchPlayValues) {
    struct GroupCase {
        int type;
        const char* cards;
        // Size of the group that sets the value, without wings: 3 for 3 7 7 7, and 3 for a plane,
        // where value is its lowest triple.
        int group;
        int value;
    };
    const GroupCase cases[] = {
        {CT_Single, "9", 1, 9},
        {CT_Double, "9 9", 2, 9},
        {CT_Three, "7 7 7", 3, 7},
        {CT_Three1, "3 7 7 7", 3, 7},
        {CT_Three2, "5 5 6 6 6", 3, 6},
        {CT_ThreeD, "3 3 3 4 4 4 5 6", 3, 3},
        {CT_ThreeTD, "3 3 3 4 4 4 5 5 6 6", 3, 3},
        {CT_FourD, "3 3 3 3 5 6", 4, 3},
        {CT_FourTD, "3 3 3 3 4 4 5 5", 4, 3},
        {CT_Bomb, "5 5 5 5", 4, 5},
        {CT_KingBomb, "sj bj", 2, 16},
    };
    for (const GroupCase& c : cases) {
        // Both routes must agree, as 3 7 7 7 shows: 3000 + 3 * 7 from group and value, 3021 from
        // the cards. For the rocket the product 2 * 16 plays no part; the result stays 10001.
        EXPECT_EQ(CGame_Base::CarculateCardsValue2(c.type, c.group, c.value), Value(c.type, c.cards, 0))
            << c.type;
    }
    // A run is worth the sum of its cards, which one group size and value cannot express, so runs
    // give 0 here just like unknown types.
    for (const int type : std::vector<int>{CT_SingleS, CT_DoubleS, CT_ThreeS, 0, 15, -1}) {
        EXPECT_EQ(CGame_Base::CarculateCardsValue2(type, 3, 7), 0) << type;
    }
}

TEST(CardValue, RunScan) {
    struct ScanCase {
        const char* cards;
        // Number of equal neighbours to look for; the result is k times their value, or 0 if no
        // such group exists. In 5 6 6 6 with k = 3 that is 18.
        int k;
        int expected;
    };
    const ScanCase cases[] = {
        {"5 5 5", 3, 15},
        {"5 6 6 6", 3, 18},
        {"3 3 3 3 4 4", 4, 12},
        {"5 6 9 9 9 9", 4, 36},
        {"3 3 3 4 4 4", 3, 9},  // the first group wins
        // The last card completes a group only when it belongs to it.
        {"5 5 6", 3, 0},
        {"5 6 7 7 7 8", 4, 0},
        {"5 6", 3, 0},
        {"5", 1, 0},
    };
    for (const ScanCase& c : cases) {
        const std::vector<CCard> cards = ParseCards(c.cards);
        EXPECT_EQ(CGame_Base::caltulateTheSameValue(static_cast<int>(cards.size()), cards.data(), c.k, 0),
                  c.expected)
            << c.cards << " k " << c.k;
    }
}

TEST(CardValue, ValuingLeavesCardsAloneWithoutWildValue) {
    // Both calls share this list on purpose: the second starts from the unsorted order only
    // because the first left it alone. No card is a 9, so the wild value by itself is enough to
    // cause the sort.
    std::vector<CCard> cards = ParseCards("7h 3s 7s 7c");
    EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_Three1, 4, cards.data(), 0), 3021);
    EXPECT_EQ(ShowCards(cards.data(), 4), "7h 3s 7s 7c");
    // With a wild value the reading sorts the caller's cards.
    EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_Three1, 4, cards.data(), 9), 3021);
    EXPECT_EQ(ShowCards(cards.data(), 4), "3s 7h 7s 7c");
}

TEST(CardValue, BadInputValuesZeroWithoutOverflow) {
    // Only one card exists behind the pointer, so a bad count must be refused before any card is
    // read by it.
    std::vector<CCard> one = {{CC_Heart, 5}};
    for (const int n : {-1, 0, 21, 1000, INT_MIN, INT_MAX}) {
        for (const int type : {CT_Single, CT_Double, CT_SingleS, CT_Bomb, CT_ThreeTD}) {
            EXPECT_EQ(CGame_Base::CarculateCardsValue(type, n, one.data(), 0), 0);
            EXPECT_EQ(CGame_Base::CarculateCardsValue(type, n, one.data(), 8), 0);
        }
        EXPECT_EQ(CGame_Base::caltulateTheSameValue(n, one.data(), 3, 0), 0);
    }
    EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_Single, 1, nullptr, 0), 0);
    for (const int junk : {0, 101, 1001, INT_MAX, INT_MIN}) {
        std::vector<CCard> cards = ParseCards("3 4 5 6 7 8 9 10 J Q K A");
        // The other eleven cards are in order and the bad one is last, so even a single, which is
        // valued on its first card, depends on the whole list being checked.
        cards[11].value = junk;
        for (const int type : {CT_Single, CT_SingleS, CT_DoubleS, CT_ThreeS, CT_Bomb})
            EXPECT_EQ(CGame_Base::CarculateCardsValue(type, 12, cards.data(), 0), 0) << junk;
        cards[0].value = 8;  // a wild card, so a reading is asked for
        EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_SingleS, 12, cards.data(), 8), 0) << junk;
    }
    // The group arithmetic saturates instead of overflowing.
    EXPECT_EQ(CGame_Base::CarculateCardsValue2(CT_Double, 20, INT_MAX), INT_MAX);
    EXPECT_EQ(CGame_Base::CarculateCardsValue2(CT_Double, 20, INT_MIN), INT_MIN);
    // A group size out of range yields 0, whereas a size of 20 is accepted above and only the
    // result is clamped.
    EXPECT_EQ(CGame_Base::CarculateCardsValue2(CT_Double, 1000, 5), 0);
    EXPECT_EQ(CGame_Base::CarculateCardsValue2(CT_Bomb, 4, INT_MAX), INT_MAX);
    EXPECT_EQ(CGame_Base::CarculateBombCardsValue(INT_MAX, 0, 0), INT_MAX);
    EXPECT_EQ(CGame_Base::CarculateBombCardsValue(INT_MIN, 1, 5), INT_MIN);
    // The scan does not turn away the huge value as CarculateCardsValue does; it finds the group
    // of three and clamps 3 * INT_MAX.
    const std::vector<CCard> big = {{0, INT_MAX}, {1, INT_MAX}, {2, INT_MAX}};
    EXPECT_EQ(CGame_Base::caltulateTheSameValue(3, big.data(), 3, 0), INT_MAX);
}

// A single is its first card's value and the rocket its band, with or without
// a wild value and whatever else the list holds; the caller's cards stay as
// given, and a list with an empty slot or a marker anywhere is worth 0.
TEST(CardValue, SingleAndRocketAreValuedOnTheCardsAsGiven) {
    for (const int wild : {0, 9, 14}) {
        // The 9 comes before the 3 so that sorting would show: a sorted list would start with the
        // 3 and be worth 3. With wild 9 the valued card is itself wild and still counts as 9.
        std::vector<CCard> single = ParseCards("9h 3s");
        EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_Single, 2, single.data(), wild), 9) << wild;
        EXPECT_EQ(ShowCards(single.data(), 2), "9h 3s");
        std::vector<CCard> rocket = ParseCards("bj sj");
        EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_KingBomb, 2, rocket.data(), wild), 10001) << wild;
        EXPECT_EQ(ShowCards(rocket.data(), 2), "bj sj");
        for (const int junk : {0, 101, 1001}) {
            // The junk goes into the second slot, leaving the card that gives the single its value
            // intact.
            single[1].value = junk;
            rocket[1].value = junk;
            EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_Single, 2, single.data(), wild), 0) << junk;
            EXPECT_EQ(CGame_Base::CarculateCardsValue(CT_KingBomb, 2, rocket.data(), wild), 0) << junk;
        }
    }
}

}  // namespace
