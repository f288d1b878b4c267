// The card table: construction, the deck order, the seat lookups, the
// play-mode predicates and the legality of a play against the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cards/playing_cards.h"
#include "table/game.h"
#include "logic/test_card_notation.h"

namespace {

// The session implements the one virtual operation; the table's tests need
// only an object.
class TestTable : public CGame {
public:
    int CheckisDecideLord() override { return 0; }
};

// These starting values carry meaning for the other tests: -1 stands for no lord, no player and no
// play on the table, and a wild value of 0 for no wild card.
TEST(CardTable, StartsWithEveryFieldDefined) {
    TestTable g;
    EXPECT_EQ(g.pLeftCards, nullptr);
    EXPECT_EQ(g.pCenterCards, nullptr);
    EXPECT_EQ(g.pRightCards, nullptr);
    EXPECT_EQ(g.m_nCurrentLord, -1);
    EXPECT_EQ(g.m_nCurrentPlayer, -1);
    EXPECT_EQ(g.m_currentPlayCardsType, -1);
    EXPECT_EQ(g.m_currentPlayCardsCount, -1);
    EXPECT_EQ(g.m_currentPlayCardsValue, -1);
    EXPECT_EQ(g.m_GamePlayMode, 5000);
    EXPECT_EQ(g.m_TSDealsGiven, 0);
    EXPECT_EQ(g.m_TSWhoLord, -1);
    EXPECT_EQ(g.m_pTSOutCard, nullptr);
    EXPECT_EQ(g.m_PromptValue, 0);
    EXPECT_EQ(g.m_PromptType, 1);
    EXPECT_EQ(g.m_current_laiziValue, 0);
    EXPECT_EQ(g.m_ddz_version_for_ddz, DDZ_VERSION_NORMAL);
    EXPECT_EQ(g.m_TSMustWinCard.whoLord, -1);
    // An empty string is recognised by its first character, so the bytes behind it are not
    // checked.
    EXPECT_EQ(g.m_TSMustWinCard.pleftCard[0], '\0');
    EXPECT_EQ(g.m_TSMustWinCard.plordOutcard2[0], '\0');
    for (const CCard& c : g.m_LordCards) EXPECT_TRUE(c.color == 0 && c.value == 0);
    for (const int v : g.m_ContestState) EXPECT_EQ(v, 0);
    // The record base got the defaults of a new record.
    EXPECT_EQ(g.m_version, kPlayerRecordVersion);
}

TEST(CardTable, FieldsLieInTheirOrderAfterThePlayerRecord) {
    // Guards the memory order of the record and the table fields. Moving a field breaks the test;
    // when a field is added, put it into this list at its declared place so that it is covered
    // too.
    TestTable g;
    // Addresses in declaration order: the record first, then every table
    // field after the one before it.
    const void* const fields[] = {
        static_cast<Manage_PlayUserInfo*>(&g), &g.m_AllCards, &g.m_LordCards, &g.pLeftCards,
        &g.pCenterCards, &g.pRightCards, &g.m_nCurrentLord, &g.m_nCurrentPlayer,
        &g.m_currentPlayCardsType, &g.m_currentPlayCardsCount, &g.m_currentPlayCardsValue,
        &g.m_GamePlayMode, &g.m_TSDealsGiven, &g.m_TSMustWinCard, &g.m_TSWhoLord, &g.m_pTSOutCard,
        &g.m_PromptValue, &g.m_PromptType, &g.m_ContestState, &g.m_current_laiziValue,
        &g.m_ddz_version_for_ddz,
    };
    for (size_t i = 1; i < std::size(fields); ++i) {
        // The addresses are compared as integers because ordering pointers to unrelated objects
        // with < is unspecified. The printed i is the index of the field that lies too early.
        EXPECT_LT(reinterpret_cast<uintptr_t>(fields[i - 1]), reinterpret_cast<uintptr_t>(fields[i])) << i;
    }
    // These are checked at compile time: 54 deck cards, 3 bottom cards and 32 contest states, and
    // below them the exact one-byte signed type of two fields.
    static_assert(sizeof(g.m_AllCards) == 54 * sizeof(CCard));
    static_assert(sizeof(g.m_LordCards) == 3 * sizeof(CCard));
    static_assert(sizeof(g.m_ContestState) == 32 * sizeof(int32_t));
    static_assert(std::is_same_v<decltype(g.m_TSDealsGiven), int8_t>);
    static_assert(std::is_same_v<decltype(g.m_TSWhoLord), int8_t>);
}

TEST(CardTable, DeckInItsFixedOrder) {
    TestTable g;
    g.ResetAllCards();
    // Samples the start, a change of value, and the end of the deck. Index 51 gives colour 51 % 4
    // = 3 and value 3 + 51 / 4 = 15.
    const std::pair<int, CCard> expected[] = {
        {0, {0, 3}}, {1, {1, 3}}, {3, {3, 3}}, {4, {0, 4}}, {51, {3, 15}}, {52, {4, 16}}, {53, {4, 17}},
    };
    for (const auto& [i, c] : expected) {
        EXPECT_EQ(g.m_AllCards[i].color, c.color) << i;
        EXPECT_EQ(g.m_AllCards[i].value, c.value) << i;
    }
    std::set<std::pair<int, int>> distinct;
    // Stops at 52 because the jokers do not follow the formula: index 52 would give colour 0 where
    // the small joker has colour 4.
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(g.m_AllCards[i].color, i % 4);
        EXPECT_EQ(g.m_AllCards[i].value, 3 + i / 4);
    }
    for (const CCard& c : g.m_AllCards) distinct.insert({c.color, c.value});
    EXPECT_EQ(distinct.size(), 54u);
    // A second reset after the deck was disturbed gives the same order.
    g.m_AllCards[10] = CCard{0, 0};
    g.ResetAllCards();
    EXPECT_EQ(g.m_AllCards[10].value, 5);
}

TEST(CardTable, SeatLookups) {
    TestTable g;
    // The hands are the session's; the table only hands the pointers out.
    char seats[3];
    PlayingCards* hand[3];
    for (int i = 0; i < 3; ++i) hand[i] = reinterpret_cast<PlayingCards*>(&seats[i]);
    g.pLeftCards = hand[0];
    g.pCenterCards = hand[1];
    g.pRightCards = hand[2];

    for (int s = 0; s < 3; ++s) EXPECT_EQ(g.GetUserClassForFlags(s), hand[s]);
    for (int s : {-1, 3, 1002, -1001}) EXPECT_EQ(g.GetUserClassForFlags(s), nullptr) << s;

    struct OtherCase {
        int lord;
        int seat;
        int other;  // -1: null
    };
    // The expected seat is the one that is neither the lord nor the asker. Seats 0, 1 and 2 add up
    // to 3, so lord 2 and seat 0 give 3 - 2 - 0 = 1. The lord has no partner and gets null, as
    // does a lord or seat outside 0 to 2.
    const OtherCase cases[] = {
        {2, 0, 1}, {2, 1, 0}, {2, 2, -1}, {0, 1, 2}, {0, 2, 1}, {0, 0, -1}, {1, 0, 2}, {1, 2, 0},
        {-1, 0, -1}, {3, 0, -1}, {1, 3, -1}, {1, -1, -1},
    };
    for (const OtherCase& c : cases) {
        g.m_nCurrentLord = c.lord;
        EXPECT_EQ(g.GetOtherUserClassForFlags(c.seat), c.other < 0 ? nullptr : hand[c.other])
            << "lord " << c.lord << " seat " << c.seat;
    }
}

TEST(CardTable, ModePredicates) {
    struct Range {
        const char* name;
        // The predicates answer 0 for yes and -1 for no, so using the result directly as a
        // condition would turn the meaning round.
        int (*test)(int);
        int count;  // how many ids in 0..10000 answer yes
        std::vector<int> yes;
        std::vector<int> no;
    };
    // The counts pin down the ranges between the samples. Endgame ids run from 4010 to 4210 in
    // steps of 10, which is 21; break-to-end ids run from 2011 to 2069 without the multiples of
    // ten, which is 6 * 9 = 54.
    const Range ranges[] = {
        {"endgame levels", &CGame::CheckisCrarck1, 21, {4010, 4110, 4210}, {4000, 4015, 4220, 4011}},
        {"league contests", &CGame::CheckisGeague1, 9, {3010, 3090}, {3000, 3100, 3015}},
        {"break-to-end", &CGame::CheckisBreaktoEnd, 54, {2011, 2031, 2069, 2019}, {2010, 2020, 2030, 2060, 2070}},
        {"break-to-end process", &CGame::CheckisTSProccess, 54, {2031}, {2030}},
        {"unlimited doubling", &CGame::CheckisWuXianFangBeiGame, 3, {6001, 6003}, {6000, 6004}},
        {"prize contests", &CGame::CheckisZhiYingDaJiangGame, 8, {7001, 7008}, {7000, 7009}},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        int count = 0;
        // Scans every id, so an id wrongly accepted outside the sampled lists still changes the
        // count.
        for (int id = 0; id <= 10000; ++id) count += r.test(id) == 0 ? 1 : 0;
        EXPECT_EQ(count, r.count);
        for (int id : r.yes) EXPECT_EQ(r.test(id), 0) << id;
        for (int id : r.no) EXPECT_EQ(r.test(id), -1) << id;
    }

    TestTable g;
    // The forms without an argument judge the table's own m_GamePlayMode, so the test changes that
    // field between calls.
    EXPECT_EQ(g.CheckisCrarck(), -1);  // 5000: no choice yet
    g.m_GamePlayMode = 4050;
    EXPECT_EQ(g.CheckisCrarck(), 0);
    EXPECT_EQ(g.CheckisGeague(), -1);
    g.m_GamePlayMode = 3020;
    EXPECT_EQ(g.CheckisGeague(), 0);
}

TEST(CardTable, NewGameClearsOnlyTheHintValueAndTheWildValue) {
    TestTable g;
    // Every field gets a value other than its starting one, so a field that NewGame resets can be
    // told from one it keeps.
    g.m_PromptValue = 17;
    g.m_PromptType = 6;
    g.m_current_laiziValue = 9;
    g.m_nCurrentLord = 2;
    EXPECT_EQ(g.NewGame(), 0);
    EXPECT_EQ(g.m_PromptValue, 0);
    EXPECT_EQ(g.m_current_laiziValue, 0);
    EXPECT_EQ(g.m_PromptType, 6);
    EXPECT_EQ(g.m_nCurrentLord, 2);
}

TEST(CardTable, DebugPrintLeavesHandsAndBottomAlone) {
    TestTable g;
    // All three hand pointers are still null here, and the print must cope with that.
    g.TestDebugPrintCards();  // no hands yet
    PlayingCards left, center, right;
    const std::vector<CCard> cards = ParseCards("3s 4s 5h");
    ASSERT_EQ(left.SetCards(3, cards.data()), 0);
    center.m_nCardsCount = 25;  // a broken count is skipped, not read past the hand
    g.pLeftCards = &left;
    g.pCenterCards = &center;
    g.pRightCards = &right;
    g.m_LordCards[0] = CCard{4, 17};
    g.TestDebugPrintCards();
    EXPECT_EQ(left.m_nCardsCount, 3);
    EXPECT_EQ(left.CardAt(2).value, 5);
    EXPECT_EQ(center.m_nCardsCount, 25);
    EXPECT_EQ(g.m_LordCards[0].value, 17);
}

// ---- Legality ------------------------------------------------------------------

struct CheckCase {
    const char* name;
    int tableType;  // -1: a free lead
    int tableCount;
    int tableValue;
    int wild;
    const char* cards;
    int forced;
    int expected;
};

// The cards 3 4 6 6 6 with 6 as the wild value have more than one reading, for example 3 4 5 6 7
// with two sixes standing for 5 and 7. On a free lead the forced type picks the reading, and -1
// takes the recognised one; when following, the table's type decides and the forced one is
// ignored.
const CheckCase kChecks[] = {
    {"rocket on the table refuses a bomb", CT_KingBomb, 2, 10001, 0, "3s 3h 3c 3d", -1, -1},
    {"rocket on the table refuses a rocket", CT_KingBomb, 2, 10001, 0, "sj bj", -1, -1},
    {"free lead: single", -1, -1, -1, 0, "7s", -1, CT_Single},
    {"free lead: plane with wings", -1, -1, -1, 0, "3s 3h 3c 4s 4h 4c 5s 6s", -1, CT_ThreeD},
    {"free lead: no play", -1, -1, -1, 0, "3s 5s", -1, -1},
    {"higher pair", CT_Double, 2, 1018, 0, "10s 10h", -1, CT_Double},
    {"lower pair", CT_Double, 2, 1018, 0, "8s 8h", -1, -1},
    {"equal pair", CT_Double, 2, 1018, 0, "9c 9d", -1, -1},
    {"triple on a pair", CT_Double, 2, 1018, 0, "10s 10h 10c", -1, -1},
    {"bomb on a pair", CT_Double, 2, 1018, 0, "3s 3h 3c 3d", -1, CT_Bomb},
    {"rocket on a pair", CT_Double, 2, 1018, 0, "sj bj", -1, CT_KingBomb},
    {"higher bomb", CT_Bomb, 4, 9220, 0, "6s 6h 6c 6d", -1, CT_Bomb},
    {"lower bomb", CT_Bomb, 4, 9220, 0, "4s 4h 4c 4d", -1, -1},
    {"bomb with a wild card is below a natural one", CT_Bomb, 4, 9220, 9, "6s 6h 6c 9s", -1, -1},
    {"four wild cards above a natural bomb", CT_Bomb, 4, 9220, 9, "9s 9h 9c 9d", -1, CT_Bomb},
    {"rocket on a bomb", CT_Bomb, 4, 9260, 0, "sj bj", -1, CT_KingBomb},
    {"higher straight", CT_SingleS, 5, 4025, 0, "4s 5s 6s 7s 8s", -1, CT_SingleS},
    {"longer straight", CT_SingleS, 5, 4025, 0, "4s 5s 6s 7s 8s 9s", -1, -1},
    {"lead as the chosen reading", -1, -1, -1, 6, "3s 4s 6s 6h 6c", CT_SingleS, CT_SingleS},
    {"lead as recognised", -1, -1, -1, 6, "3s 4s 6s 6h 6c", -1, CT_Three2},
    {"a bomb reading is not chosen", -1, -1, -1, 6, "3s 4s 6s 6h 6c", CT_Bomb, -1},
    {"a follower is read as the table's type", CT_SingleS, 5, 4020, 6, "3s 4s 6s 6h 6c", CT_Three2, CT_SingleS},
    {"forced type that is no type", -1, -1, -1, 0, "3s 3h", 99, -1},
    {"forced type 0", -1, -1, -1, 0, "3s 3h", 0, -1},
    {"table type that is no type", 42, 2, 1000, 0, "3s 3h", -1, -1},
    {"marked card", -1, -1, -1, 0, "3s #101", -1, -1},
    {"emptied slot", -1, -1, -1, 0, "#0", -1, -1},
};

TEST(CardTableLegality, PlaysAgainstTheTable) {
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(c.name);
        // A new table for each case keeps the wild value and the play on the table from reaching
        // the next one.
        TestTable g;
        g.m_currentPlayCardsType = c.tableType;
        g.m_currentPlayCardsCount = c.tableCount;
        g.m_currentPlayCardsValue = c.tableValue;
        g.m_current_laiziValue = c.wild;
        std::vector<CCard> cards = ParseCards(c.cards);
        EXPECT_EQ(g.CheckCards(static_cast<int>(cards.size()), cards.data(), c.forced), c.expected);
        // The check only reads the table.
        EXPECT_EQ(g.m_currentPlayCardsType, c.tableType);
        EXPECT_EQ(g.m_currentPlayCardsCount, c.tableCount);
        EXPECT_EQ(g.m_currentPlayCardsValue, c.tableValue);
    }
}

TEST(CardTableLegality, RefusesUnusableCounts) {
    TestTable g;
    std::vector<CCard> hand = ParseCards("3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 3h 4h 5h 6h 7h 8h 9h 10h");
    ASSERT_EQ(hand.size(), 20u);
    // With 21 or 1000 the check has to refuse before it looks at the cards, because the array ends
    // after 20.
    for (int n : {0, -1, 21, 1000}) {
        // Room for exactly 20 cards: a count above it must not be read.
        EXPECT_EQ(g.CheckCards(n, hand.data(), -1), -1) << n;
    }
    EXPECT_EQ(g.CheckCards(3, nullptr, -1), -1);
    // A garbage wild value counts as none.
    g.m_current_laiziValue = 300;
    std::vector<CCard> pair = ParseCards("5s 5h");
    EXPECT_EQ(g.CheckCards(2, pair.data(), -1), CT_Double);
    // 265 is 9 once cut to a byte: it must not turn the 9 into a wild card
    // (which would make a bomb of 6 6 6 9).
    g.m_current_laiziValue = 265;
    std::vector<CCard> triple = ParseCards("6s 6h 6c 9s");
    EXPECT_EQ(g.CheckCards(4, triple.data(), -1), CT_Three1);
    g.m_current_laiziValue = 9;
    // The cards are parsed again because an unchanged array is tested for refusals, not for
    // accepted plays such as the one above. With 9 now truly wild, 6 6 6 9 becomes a bomb.
    triple = ParseCards("6s 6h 6c 9s");
    EXPECT_EQ(g.CheckCards(4, triple.data(), -1), CT_Bomb);
}

TEST(CardTableLegality, RefusalOfNoCardsLeavesTheCallersArrayAsGiven) {
    TestTable g;
    // Each text has an unusable slot between a higher and a lower card, so sorting the array or
    // closing the gap before refusing would show up as a changed slot.
    for (const char* text : {"9s #101 3s", "Ks #1001 3s", "5s #0 4s", "7s #-4 3s", "Qs #18 3s"}) {
        SCOPED_TRACE(text);
        std::vector<CCard> cards = ParseCards(text);
        // A full copy taken before the call, so that both value and colour of each slot can be
        // compared afterwards.
        const std::vector<CCard> before = cards;
        EXPECT_EQ(g.CheckCards(3, cards.data(), -1), -1);
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i].value, before[i].value) << i;
            EXPECT_EQ(cards[i].color, before[i].color) << i;
        }
    }
}

}  // namespace
