// The computer players' special cases: each patch on the hands it is made
// for and on the hands just outside them, the order in which the special
// cases are asked, the landlord's hold, and the hands unchanged by every
// decision.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cards/utils.h"
#include "test_ai_patches_support.h"

namespace {

using patch_test::Table;
using patch_test::Values;
using Patch = int (CGame::*)(int*, CCard*, int);

// Gtest builds a new fixture for each test, so the table, count and card buffer start fresh. The
// clock is pinned for the length of one test; TearDown runs even after a fatal assertion, so the
// pin does not reach the next test.
class AiPatchTest : public ::testing::Test {
protected:
    void SetUp() override { PinClock(1767225600); }
    void TearDown() override { UnpinClock(); }
    Table table;
    int count = 0;
    CCard out[MAX_PLAY_CARDS] = {};
};

// One case: three hands (left, user, right), the landlord, the play on the
// table ("" a free lead), the seat asked, and what it must answer.
struct Case {
    const char* why;
    const char* left;
    const char* center;
    const char* right;
    int lord;
    const char* onTable;
    int seat;
    int type;             // -1: the patch does not apply
    const char* play;     // the answered cards' values
    // 0 deals the row without a wild value. The two defaults let ordinary rows end at the expected
    // cards; a row that names a scripted seat has to spell out the wild value before it.
    int wild = 0;
    int scripted = -1;    // the scripted computer's seat
};

// Runs one patch over a list of rows on a single shared table. Each row sets the hands, the wild
// value, the scripted seat and the play on the table again, so a row does not depend on the one
// before. The checks are EXPECTs, so a failing row is reported under its own text and the later
// rows still run.
void RunCases(Patch patch, const std::vector<Case>& cases, Table& table) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        table.Deal(c.left, c.center, c.right, c.lord, c.wild);
        // Written for every row, also when it is -1; otherwise a scripted seat named by one row
        // would still be set for the next.
        table.m_TSWhoLord = static_cast<int8_t>(c.scripted);
        if (std::string(c.onTable).empty()) table.Lead();
        else table.Follow(c.onTable);
        // Taken after the deal and the table are set up, directly before the call, so a difference
        // can only come from the patch.
        const auto before = table.Hands();
        int count = 0;
        CCard out[MAX_PLAY_CARDS] = {};
        const int r = (table.*patch)(&count, out, c.seat);
        EXPECT_EQ(r, c.type);
        // Checked before the early continue below, so a patch that declines must also put back
        // whatever it tried out on the hand.
        EXPECT_TRUE(table.Hands() == before) << "a patch changed a hand";
        // A declined row has no cards to compare. If only one side is CT_Invalid, the type check
        // above has already recorded the failure.
        if (r == CT_Invalid || c.type == CT_Invalid) continue;
        EXPECT_EQ(Values(count, out), Values(c.play));
        // Uses the type the patch returned, so type, count and cards are checked together as one
        // move.
        EXPECT_TRUE(table.Takes(c.seat, r, count, out));
    }
}

// ---- Only bombs left, the rocket to finish -------------------------------------

TEST_F(AiPatchTest, OnlyBombsLeft) {
    // The expected bomb is the lowest one that beats the table: with 3s and 9s in hand, a lead
    // gives the 3s, but over four 5s the 3s are too low and the 9s are expected. The rocket comes
    // last, when no bomb is high enough. A bare rocket on a free lead is declined here and
    // answered in TheRocketToFinish.
    RunCases(&CGame::AI_Patch3, {
        {"leading, the first bomb", "3 4", "5 6", "9 9 9 9 3 3 3 3", 2, "", 2, CT_Bomb, "3 3 3 3"},
        {"following a bomb, the first bomb above it", "6 6 6 6", "5", "9 9 9 9 3 3 3 3", 2, "5 5 5 5", 2,
         CT_Bomb, "9 9 9 9"},
        {"following a single, the lowest bomb", "K", "Q", "3 3 3 3 M N", 2, "5", 2, CT_Bomb, "3 3 3 3"},
        {"no bomb beats the table: the rocket", "Q", "J", "3 3 3 3 M N", 2, "8 8 8 8", 2, CT_KingBomb, "N M"},
        {"no bomb beats the table and no rocket", "Q", "J", "3 3 3 3", 2, "8 8 8 8", 2, CT_Invalid, ""},
        {"a card beside the bombs", "Q", "J", "3 3 3 3 K", 2, "", 2, CT_Invalid, ""},
        {"only the rocket, leading: left to the rocket patch", "Q", "J", "M N", 2, "", 2, CT_Invalid, ""},
        {"only the rocket, following", "Q", "J", "M N", 2, "2", 2, CT_KingBomb, "N M"},
        {"a wild bomb counts as a bomb", "Q", "J", "5 5 5 9", 2, "8 8", 2, CT_Bomb, "5 5 5 9", 9},
    }, table);
}

TEST_F(AiPatchTest, TheRocketToFinish) {
    // The patch applies when the hand is the rocket plus at most one more play. M N 5 5 is two
    // plays, so the rocket goes first even over a single king; M N 5 9 is three plays and is
    // declined.
    RunCases(&CGame::AI_Patch1, {
        {"only the rocket, leading", "Q", "J", "M N", 2, "", 2, CT_KingBomb, "N M"},
        {"the rocket and a straight", "Q", "J", "M N 5 6 7 8 9", 2, "", 2, CT_KingBomb, "N M"},
        {"the rocket and a pair, following a single", "Q", "J", "M N 5 5", 2, "K", 2, CT_KingBomb, "N M"},
        {"the rocket and two singles: three plays", "Q", "J", "M N 5 9", 2, "", 2, CT_Invalid, ""},
        {"one joker is no rocket", "Q", "J", "M 5 5", 2, "", 2, CT_Invalid, ""},
    }, table);
}

// ---- Bombs plus one play ---------------------------------------------------------

TEST_F(AiPatchTest, BombsPlusOnePlay) {
    // On a free lead the play beside the bombs goes first: 3 4 5 6 7 is led and the 9s stay. When
    // following, a bomb is used, provided no opponent can top it. The landlord in seat 2 has to
    // mind both other seats, while farmer 0 ignores the kings of his partner in seat 1 and gives
    // up only when the landlord holds them.
    RunCases(&CGame::AI_Patch2, {
        {"leading, the straight first, the bomb kept", "Q K", "J 10", "3 4 5 6 7 9 9 9 9", 2, "", 2, CT_SingleS,
         "3 4 5 6 7"},
        {"following a pair, a bomb nobody can top", "Q K", "J 10", "3 4 5 6 7 9 9 9 9", 2, "8 8", 2, CT_Bomb,
         "9 9 9 9"},
        {"the landlord gives up before the next farmer's higher bomb", "K K K K", "J 10", "3 4 5 6 7 9 9 9 9", 2,
         "8 8", 2, CT_Invalid, ""},
        {"the landlord gives up before the pre farmer's rocket", "Q", "M N", "3 4 5 6 7 9 9 9 9", 2, "8 8", 2,
         CT_Invalid, ""},
        {"a farmer minds only the landlord's bombs", "3 4 5 6 7 9 9 9 9", "K K K K", "Q J", 2, "8 8", 0, CT_Bomb,
         "9 9 9 9"},
        {"a farmer gives up before the landlord's higher bomb", "3 4 5 6 7 9 9 9 9", "Q", "K K K K", 2, "8 8", 0,
         CT_Invalid, ""},
        {"no bomb beats the table: the rocket", "3 4 5 6 7 9 9 9 9 M N", "Q", "J", 2, "K K K K", 0, CT_KingBomb,
         "N M"},
        {"the rest is two plays", "Q", "J", "3 4 6 9 9 9 9", 2, "", 2, CT_Invalid, ""},
        {"no bomb", "Q", "J", "3 4 5 6 7", 2, "", 2, CT_Invalid, ""},
    }, table);
}

// ---- The landlord's last two singles ---------------------------------------------

TEST_F(AiPatchTest, TheLandlordsLastTwoSingles) {
    // Which of the two cards goes first depends on whether the high one can be beaten. With 9 K
    // against nothing above an 8 and no bomb, the king wins and the 9 follows; an ace or a bomb
    // with a farmer turns the answer to the 9. A farmer down to one card forces the king even
    // though an ace and a 2 are out. Following a 10, J and K both beat it, and the 2 in a farmer's
    // hand makes the jack the answer.
    RunCases(&CGame::AI_Patch4, {
        {"a farmer on his last card: the high card", "3", "A 2 4", "9 K", 2, "", 2, CT_Single, "K"},
        {"nobody beats the king and nobody can bomb: the high card", "3 4 5", "6 7 8", "9 K", 2, "", 2, CT_Single,
         "K"},
        {"a farmer beats the king: the low card", "3 4 5", "A 7 8", "9 K", 2, "", 2, CT_Single, "9"},
        {"a farmer holds a bomb: the low card", "5 5 5 5 3", "6 7 8", "9 K", 2, "", 2, CT_Single, "9"},
        {"following a 10 the 9 cannot, the ace can", "3 4 5", "2 7 8", "9 A", 2, "10", 2, CT_Single, "A"},
        {"following a 10 with 9 and king, a farmer beats the king", "3 4 5", "2 7 8", "J K", 2, "10", 2, CT_Single,
         "J"},
        {"following an ace, neither card beats it", "3 4 5", "6 7 8", "9 K", 2, "A", 2, CT_Invalid, ""},
        {"following a pair", "3 4 5", "6 7 8", "9 K", 2, "5 5", 2, CT_Invalid, ""},
        {"a farmer's two cards", "9 K", "3 4 5", "6 7 8", 2, "", 0, CT_Invalid, ""},
        {"a pair is no two singles", "3 4 5", "6 7 8", "9 9", 2, "", 2, CT_Invalid, ""},
        {"a wild card is no plain single", "3 4 5", "6 7 8", "9 K", 2, "", 2, CT_Invalid, "", 9},
    }, table);
}

TEST_F(AiPatchTest, TheUnusedPatchNeverApplies) {
    table.Deal("3 3 3 3", "M N", "9 K", 2);
    // Every seat must be declined, although the deal gives them a bomb, the rocket and the
    // landlord's last two singles, the kinds of hand other patches answer.
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(table.AI_Patch5(&count, out, seat), CT_Invalid);
}

// ---- Bombs that carry the rest home ------------------------------------------------

TEST_F(AiPatchTest, BombsThatCarryTheRestHome) {
    // Counts bombs against the plays left beside them. 5 5 5 5 9 9 9 9 8 8 K has two bombs for two
    // plays, the pair and the king, and is answered; without the 9s one bomb faces two plays and
    // it is declined. Unlike in BombsPlusOnePlay, the partner's higher bomb blocks the patch as
    // well. The hand in the size row holds 16 cards, one over the limit.
    RunCases(&CGame::AI_Patch6, {
        {"two bombs for two plays", "5 5 5 5 9 9 9 9 8 8 K", "Q J", "3 4 6", 2, "6", 0, CT_Bomb, "5 5 5 5"},
        {"following a bomb, the first bomb above it", "5 5 5 5 9 9 9 9 8 8 K", "Q J", "3 4 6", 2, "7 7 7 7", 0,
         CT_Bomb, "9 9 9 9"},
        {"the partner's higher bomb counts against the seat", "5 5 5 5 9 9 9 9 8 8 K", "J J J J", "3 4 6", 2, "6", 0,
         CT_Invalid, ""},
        {"another seat's rocket", "5 5 5 5 9 9 9 9 8 8 K", "Q J", "3 M N", 2, "6", 0, CT_Invalid, ""},
        {"the rest needs more plays than the bombs", "5 5 5 5 8 8 K", "Q J", "3 4 6", 2, "6", 0, CT_Invalid, ""},
        {"leading", "5 5 5 5 9 9 9 9 8 8 K", "Q J", "3 4 6", 2, "", 0, CT_Invalid, ""},
        {"more than 15 cards", "5 5 5 5 9 9 9 9 3 3 4 4 6 6 7 7", "Q J", "K A 2", 2, "8", 0, CT_Invalid, ""},
    }, table);
}

// ---- Lead with a safe bomb ------------------------------------------------------------

TEST_F(AiPatchTest, LeadWithASafeBomb) {
    // With a bomb and two singles or two pairs, the choice turns on how many cards an opponent has
    // left. The low 3 is led while the others hold two cards each, but an opponent with one card
    // could go out on it, so all six cards go at once as four with two. For pairs the same happens
    // at two cards: 3 3 is led against three-card hands, the full eight cards against a two-card
    // hand.
    RunCases(&CGame::AI_Patch7, {
        {"no bomb, the whole hand is one play", "Q J", "4 6", "3 3 3 8 8", 2, "", 2, CT_Three2, "3 3 3 8 8"},
        {"no bomb, two plays", "Q J", "4 6", "3 5", 2, "", 2, CT_Invalid, ""},
        {"a safe bomb and two cards: the lowest single", "Q J", "4 6", "7 7 7 7 3 9", 2, "", 2, CT_Single, "3"},
        {"an opponent on his last card: four with two", "Q", "4 6", "7 7 7 7 3 9", 2, "", 2, CT_FourD,
         "3 7 7 7 7 9"},
        {"a safe bomb and two pairs: the lowest pair", "Q J 10", "4 6 5", "7 7 7 7 3 3 9 9", 2, "", 2, CT_Double,
         "3 3"},
        {"an opponent with two cards: four with two pairs", "Q J", "4 6 5", "7 7 7 7 3 3 9 9", 2, "", 2, CT_FourTD,
         "3 3 7 7 7 7 9 9"},
        {"a higher bomb elsewhere", "Q J", "K K K K", "7 7 7 7 3 9", 2, "", 2, CT_Invalid, ""},
        {"the seat's own rocket", "Q J", "4 6", "7 7 7 7 M N", 2, "", 2, CT_Invalid, ""},
        {"following", "Q J", "4 6", "7 7 7 7 3 9", 2, "2", 2, CT_Invalid, ""},
        {"a bomb and three cards", "Q J", "4 6", "7 7 7 7 3 9 10", 2, "", 2, CT_Invalid, ""},
    }, table);
}

// ---- Two plays left, nobody can bomb ---------------------------------------------------

TEST_F(AiPatchTest, TwoPlaysLeftNobodyCanBomb) {
    // The play nobody can beat goes first, so that the lead comes back for the last one: 2 2, then
    // 3 4 5 6 7. With a 2 as the top single, the N in another hand beats it and the patch
    // declines. A bomb or rocket in another hand also rules it out, since either could break in on
    // any first play.
    RunCases(&CGame::AI_Patch8, {
        {"a pair of 2s nobody beats, then the straight", "Q J", "4 6", "2 2 3 4 5 6 7", 2, "", 2, CT_Double, "2 2"},
        {"a triple of 2s with a single", "Q J", "4 6", "2 2 2 9 3 4 5 6 7", 2, "", 2, CT_Three1, "2 2 2 9"},
        {"the top card nobody beats", "Q J", "4 6", "3 4 5 6 7 M", 2, "", 2, CT_Single, "M"},
        {"the top card is beaten", "Q N", "4 6", "3 4 5 6 7 2", 2, "", 2, CT_Invalid, ""},
        {"another seat holds a bomb", "Q Q Q Q", "4 6", "2 2 3 4 5 6 7", 2, "", 2, CT_Invalid, ""},
        {"another seat holds the rocket", "M N", "4 6", "2 2 3 4 5 6 7", 2, "", 2, CT_Invalid, ""},
        {"three plays", "Q J", "4 6", "2 2 3 4 5 6 7 9", 2, "", 2, CT_Invalid, ""},
        {"following", "Q J", "4 6", "2 2 3 4 5 6 7", 2, "8 8", 2, CT_Invalid, ""},
    }, table);
}

// ---- The rocket and two more; the scripted computer's two 2s ----------------------------

TEST_F(AiPatchTest, TheRocketAndTwoMore) {
    // Applies to exactly four cards on a free lead. Once the 3 is out, the hand is the rocket and
    // one more play, the shape TheRocketToFinish covers.
    RunCases(&CGame::AI_Patch9, {
        {"the lowest card first", "Q J", "4 6", "3 8 M N", 2, "", 2, CT_Single, "3"},
        {"following", "Q J", "4 6", "3 8 M N", 2, "5", 2, CT_Invalid, ""},
        {"five cards", "Q J", "4 6", "3 8 9 M N", 2, "", 2, CT_Invalid, ""},
    }, table);
}

TEST_F(AiPatchTest, TheScriptedComputersTwoTwos) {
    // The last two columns are the wild value, 0 here, and the scripted seat, which must be the
    // seat asked. A 2 is answered over a lower single, but not over another 2, which it only
    // equals. Jokers count only on the opposing side: one joker with the landlord stops the
    // farmer, while the partner's N does not.
    RunCases(&CGame::AI_Patch11, {
        {"a farmer, the landlord without a joker", "2 2", "3 4", "5 6 7", 2, "K", 0, CT_Single, "2", 0, 0},
        {"the table is an ace", "2 2", "3 4", "5 6 7", 2, "A", 0, CT_Single, "2", 0, 0},
        {"the landlord holds a joker", "2 2", "3 4", "5 6 M", 2, "K", 0, CT_Invalid, "", 0, 0},
        {"the partner's joker does not count", "2 2", "3 N", "5 6 7", 2, "K", 0, CT_Single, "2", 0, 0},
        {"the landlord, a farmer holds the rocket", "3 4", "M N", "2 2", 2, "K", 2, CT_Invalid, "", 0, 2},
        {"the landlord, no joker with the farmers", "3 4", "5 6", "2 2", 2, "K", 2, CT_Single, "2", 0, 2},
        {"the table is a 2", "2 2", "3 4", "5 6 7", 2, "2", 0, CT_Invalid, "", 0, 0},
        {"the table is a pair", "2 2", "3 4", "5 6 7", 2, "9 9", 0, CT_Invalid, "", 0, 0},
        {"not the scripted computer", "2 2", "3 4", "5 6 7", 2, "K", 0, CT_Invalid, "", 0, 2},
    }, table);
}

// ---- The landlord's hold ------------------------------------------------------------------

TEST_F(AiPatchTest, TheLandlordsHold) {
    const struct {
        const char* why;
        const char* left;
        const char* center;
        const char* right;
        const char* onTable;
        int seat;
        // 0 means hold and CT_Invalid means no hold. A 0 is not a move, so no cards are compared
        // in this table.
        int want;
    } cases[] = {
        {"a farmer's bomb at least as strong: hold", "J J J J 3", "Q", "9 9 9 9 3 4 5 6 7", "K", 2, 0},
        {"the pre farmer's bomb counts too", "Q", "J J J J 3", "9 9 9 9 3 4 5 6 7", "K", 2, 0},
        {"the farmers' bombs are lower", "5 5 5 5 3", "Q", "9 9 9 9 3 4 5 6 7", "K", 2, CT_Invalid},
        {"an opponent's rocket is not looked at", "M N", "Q", "9 9 9 9 3 4 5 6 7", "K", 2, CT_Invalid},
        {"the rest beats the table", "2 2 2 2 8", "Q", "9 9 9 9 10 J Q K A", "3 4 5 6 7", 2, CT_Invalid},
        {"the rest is of the table's type but lower", "J J J J 2", "Q", "9 9 9 9 3 4 5 6 7", "4 5 6 7 8", 2, 0},
        {"a farmer never holds", "9 9 9 9 3 4 5 6 7", "Q", "J J J J 8", "K", 0, CT_Invalid},
        {"three plays", "J J J J 3", "Q", "9 9 9 9 3 4 5 6 8", "K", 2, CT_Invalid},
        {"leading", "J J J J 3", "Q", "9 9 9 9 3 4 5 6 7", "", 2, CT_Invalid},
    };
    // The landlord's usual hand is four 9s and the straight 3 to 7, with a king on the table. A
    // farmer's four jacks top the 9s, so he holds; four 5s do not, so he may bomb. The straight 10
    // to A beats the 3 to 7 on the table without a bomb, so there is nothing to hold back, even
    // with four 2s out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        table.Deal(c.left, c.center, c.right, 2);
        if (std::string(c.onTable).empty()) table.Lead();
        else table.Follow(c.onTable);
        const auto before = table.Hands();
        EXPECT_EQ(table.AI_Patch10(&count, out, c.seat), c.want);
        EXPECT_TRUE(table.Hands() == before);
        // The move chosen when there is no hold is not checked by this test.
        if (c.want != 0) continue;
        // The hold turns the landlord's move into a pass though it could bomb.
        EXPECT_EQ(table.AutoGetCards(c.seat, table.m_currentPlayCardsType, &count, out), CT_Invalid);
        // Compared with the same snapshot as before, so the full decision must leave the hands
        // alone too, not just the patch.
        EXPECT_TRUE(table.Hands() == before);
    }
}

// ---- The order of the special cases ------------------------------------------------------

TEST_F(AiPatchTest, TheSpecialCasesAnswerInTheirOrder) {
    // The type and cards show which special case answered. The farmers' four cards hold no bomb,
    // no joker and nothing above a queen, so only the landlord's hand and the table vary between
    // rows.
    const struct {
        const char* why;
        const char* right;     // the landlord's hand; the farmers hold "Q J" and "4 6"
        const char* onTable;
        int type;
        const char* play;
    } cases[] = {
        // Both the bombs-only and the rocket patch apply; bombs-only is asked first.
        {"bombs only before the rocket", "3 3 3 3 M N", "", CT_Bomb, "3 3 3 3"},
        {"the rocket alone goes to the rocket patch", "M N", "", CT_KingBomb, "N M"},
        {"bombs only, following: the bomb before the rocket", "9 9 9 9 M N", "5", CT_Bomb, "9 9 9 9"},
        {"bombs plus one play leads the rest", "3 4 5 6 7 9 9 9 9", "", CT_SingleS, "3 4 5 6 7"},
        {"the last two singles", "9 K", "", CT_Single, "K"},
        {"the whole hand as one play", "3 3 3 8 8", "", CT_Three2, "3 3 3 8 8"},
        {"two plays left", "2 2 3 4 5 6 7", "", CT_Double, "2 2"},
        {"the rocket and two more", "3 8 M N", "", CT_Single, "3"},
        {"no special case", "3 5 8 K", "", CT_Invalid, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        table.Deal("Q J", "4 6", c.right, 2);
        if (std::string(c.onTable).empty()) table.Lead();
        else table.Follow(c.onTable);
        const auto before = table.Hands();
        // The count is a fixture member shared by all rows, so it is cleared to keep an earlier
        // row's number out of this one.
        count = 0;
        const int r = table.AI_Patch(&count, out, 2);
        EXPECT_EQ(r, c.type);
        EXPECT_TRUE(table.Hands() == before);
        if (r == CT_Invalid || c.type == CT_Invalid) continue;
        EXPECT_EQ(Values(count, out), Values(c.play));
        EXPECT_TRUE(table.Takes(2, r, count, out));
    }
}

// ---- Hands unchanged by every decision -----------------------------------------------------

// Small hands dealt at random from one deck (the endgames where the special
// cases apply), with and without a wild value, free leads and plays on the
// table taken from another seat's hand. Every decision, and every special case
// asked on its own, leaves the three hands as they were, and every move
// answered is one the table takes.
TEST_F(AiPatchTest, EveryDecisionLeavesTheHandsAsTheyWere) {
    // The comparisons below are only as good as the snapshot: a field it left out could change
    // unnoticed. The test therefore stops here instead of passing on a partial record.
    ASSERT_TRUE(patch_test::SlotsCloseTheRecord()) << "the hand snapshot no longer covers the record";
    // Indexed by card value, with 0 to 2 unused: 11 gives J, 15 gives 2, and 16 and 17 give the
    // two jokers.
    static const char* const kLetters[] = {"", "", "", "3", "4", "5", "6", "7", "8", "9",
                                           "10", "J", "Q", "K", "A", "2", "N", "M"};
    // AI_Patch10 is left out because its 0 means a hold and comes without cards; it is asked
    // separately below. AI_Patch, which asks the special cases in order, is included.
    static constexpr Patch kPatches[] = {
        &CGame::AI_Patch1, &CGame::AI_Patch2, &CGame::AI_Patch3, &CGame::AI_Patch4,  &CGame::AI_Patch5,
        &CGame::AI_Patch6, &CGame::AI_Patch7, &CGame::AI_Patch8, &CGame::AI_Patch9, &CGame::AI_Patch11,
        &CGame::AI_Patch,
    };
    // The fixed seed repeats the same deals on each run with the same standard library. All
    // choices draw from this one generator, so adding or removing a draw changes every deal after
    // it.
    std::mt19937 rng(20261226);
    int answered = 0;
    for (int deal = 0; deal < 1500; ++deal) {
        std::vector<int> deck;
        // Thirteen values of four cards and the two jokers make 54 cards.
        for (int v = 3; v <= 15; ++v) deck.insert(deck.end(), 4, v);
        deck.push_back(16);
        deck.push_back(17);
        std::shuffle(deck.begin(), deck.end(), rng);
        // Bombs, the rocket and a pair of 2s alone are rare in a random deal;
        // the special cases are about them. The cards put first go to the left.
        const int pattern = deal % 4;
        // The partition is stable, so the cards not picked keep their shuffled order and the rest
        // of the deal stays random.
        auto first = [&deck](auto pick) { std::stable_partition(deck.begin(), deck.end(), pick); };
        if (pattern == 1) {
            // Any value from 3 to 15. The four cards make a bomb only if the left seat gets at
            // least four cards; with three, the fourth goes to the next seat, which gives near
            // misses as well.
            const int v = 3 + static_cast<int>(rng() % 13);
            first([v](int c) { return c == v; });
        } else if (pattern == 2) {
            // Both jokers reach the left seat unless it is dealt a single card; then the second
            // one starts the next seat's hand.
            first([](int c) { return c >= 16; });
        } else if (pattern == 3) {
            first([](int c) { return c == 15; });
        }
        std::string text[3];
        std::size_t at = 0;
        for (int seat = 0; seat < 3; ++seat) {
            // Hands have 1 to 9 cards, so at most 27 of the 54 are dealt and the index stays
            // inside the deck. In the pattern of 2s the left seat gets exactly two cards, both 2s.
            const std::size_t n = (pattern == 3 && seat == 0) ? 2 : 1 + rng() % 9;
            for (std::size_t i = 0; i < n; ++i) text[seat] += std::string(kLetters[deck[at++]]) + " ";
        }
        // Every fifth deal has a wild value from 3 to 14, so a 2 or a joker is not wild. As 4 and
        // 5 share no factor, wild deals fall on all four patterns, 75 times each.
        const int wild = deal % 5 == 0 ? 3 + static_cast<int>(rng() % 12) : 0;
        const int lord = static_cast<int>(rng() % 3);
        table.Deal(text[0], text[1], text[2], lord, wild);
        // In the pattern of 2s the left seat, which holds the two 2s, is the scripted one;
        // AI_Patch11 is asked about just that hand. The other patterns have no scripted seat.
        table.m_TSWhoLord = static_cast<int8_t>(pattern == 3 ? 0 : -1);
        for (int seat = 0; seat < 3; ++seat) {
            // The trace gives the hands in the form Deal takes, so a failing deal can be copied
            // into a table of cases.
            SCOPED_TRACE(text[0] + "| " + text[1] + "| " + text[2] + " lord " + std::to_string(lord) + " seat " +
                         std::to_string(seat) + " wild " + std::to_string(wild));
            // A free lead, or the move another seat would lead.
            table.Lead();
            // One time in three the lead stays free. Otherwise another seat is asked for a move,
            // and if it offers none the lead is free as well.
            if (rng() % 3 != 0) {
                // Adds one or two to the seat, modulo 3, so it is one of the other two: for seat
                // 2, seat 0 or 1.
                const int from = (seat + 1 + static_cast<int>(rng() % 2)) % 3;
                CCard lead[MAX_PLAY_CARDS];
                int n = 0;
                const int type = table.CardsPrompt(&n, lead, from);
                if (type != CT_Invalid) {
                    // Type, count and value describe one play and are set together; the value is
                    // worked out with the deal's wild value. No cards are taken from the other
                    // seat here.
                    table.m_currentPlayCardsType = type;
                    table.m_currentPlayCardsCount = n;
                    table.m_currentPlayCardsValue = CGame_Base::CarculateCardsValue(type, n, lead, wild);
                }
            }
            // Taken after the prompt for the other seat's move, so it covers the patches and
            // decisions below, not that prompt.
            const auto before = table.Hands();
            for (Patch patch : kPatches) {
                count = 0;
                const int r = (table.*patch)(&count, out, seat);
                // Fatal, because the remaining patches and seats use the same hands and would be
                // judged on a changed deal.
                ASSERT_TRUE(table.Hands() == before);
                if (r != CT_Invalid) {
                    // Counts answers, not positions: a hand answered by one patch and again by
                    // AI_Patch adds two.
                    ++answered;
                    ASSERT_TRUE(table.Takes(seat, r, count, out));
                }
            }
            const int hold = table.AI_Patch10(&count, out, seat);
            // The hold has just two outcomes, and neither carries a move, so it is not counted as
            // an answer.
            ASSERT_TRUE(hold == 0 || hold == CT_Invalid);
            ASSERT_TRUE(table.Hands() == before);
            const int t = table.m_currentPlayCardsType;
            // The full decision is asked last, with the type now on the table, whether a free lead
            // or the other seat's play.
            const int r = table.AutoGetCards(seat, t, &count, out);
            ASSERT_TRUE(table.Hands() == before);
            if (r != CT_Invalid) {
                ASSERT_TRUE(table.Takes(seat, r, count, out));
            }
        }
    }
    // The deals reach the special cases often enough to mean something.
    EXPECT_GT(answered, 500);
}

}  // namespace
