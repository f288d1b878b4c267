// Play plan texts: counting, reading and removing moves, and dropping the
// moves a hand cannot play.
#include <string>
#include <vector>

#include "test_deal_random_support.h"

namespace deal_test {
namespace {

// Reads move i of a copy of the plan.
std::vector<int> ReadMove(const std::string& plan, int i, std::string* rest = nullptr) {
    std::vector<char> text(plan.begin(), plan.end());
    text.push_back('\0');
    int values[MAX_PLAY_CARDS] = {};
    int count = -1;
    char* start = nullptr;
    char* next = nullptr;
    EXPECT_EQ(CGame::GetTSOutCardOutcardByshuIndex(text.data(), i, values, &count, &start, &next), 0);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, MAX_PLAY_CARDS);
    EXPECT_TRUE(start >= text.data() && start <= text.data() + plan.size());
    EXPECT_TRUE(next >= start && next <= text.data() + plan.size());
    if (rest != nullptr) *rest = next;
    return std::vector<int>(values, values + count);
}

std::string Remove(const std::string& plan, int i) {
    char text[128] = {};
    plan.copy(text, sizeof(text) - 1);
    EXPECT_EQ(CGame::TSOutCardRemovedIndex(text, i), 0);
    return text;
}

const char* const kPlan = "3,4,5,6,7,;K,K,;";

TEST(DealPlans, CountsReadsAndRemovesMoves) {
    char plan[64] = "3,4,5,6,7,;K,K,;";
    EXPECT_EQ(CGame::GetTSOutCardOutshuCount(plan), 2);
    EXPECT_EQ(CGame::GetTSOutCardOutshuCount(const_cast<char*>("")), 0);
    EXPECT_EQ(CGame::GetTSOutCardOutshuCount(nullptr), 0);

    std::string rest;
    EXPECT_EQ(ReadMove(kPlan, 0, &rest), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(rest, "K,K,;");
    EXPECT_EQ(ReadMove(kPlan, 1, &rest), (std::vector<int>{13, 13}));
    EXPECT_EQ(rest, "");

    EXPECT_EQ(Remove(kPlan, 0), "K,K,;");
    EXPECT_EQ(Remove(kPlan, 1), "3,4,5,6,7,;");
    EXPECT_EQ(Remove(kPlan, 2), kPlan);
    EXPECT_EQ(Remove("M,;", 0), "");
}

TEST(DealPlans, ReadingTable) {
    struct Case {
        const char* plan;
        int index;
        std::vector<int> values;
    };
    const std::vector<Case> cases = {
        {"M,N,;2,2,;", 0, {17, 16}},
        {"M,N,;2,2,;", 1, {15, 15}},
        {"10,J,Q,K,A,;", 0, {10, 11, 12, 13, 14}},
        // Past the last move the read starts after the last semicolon.
        {"3,;4,;", 5, {}},
        {"3,;4,", 7, {4}},
        // A token without its comma is dropped.
        {"3,4;", 0, {3}},
        {"5", 0, {}},
        {";;9,;", 2, {9}},
        {";;9,;", 1, {}},
        // A token too long to be a card is cut, not written past its buffer.
        {"3,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,4,;", 0, {3, 0, 4}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plan) + " move " + std::to_string(c.index));
        EXPECT_EQ(ReadMove(c.plan, c.index), c.values);
    }
}

TEST(DealPlans, AMoveKeepsAtMostTwentyValues) {
    std::string move;
    for (int i = 0; i < 30; ++i) move += "3,";
    const std::vector<int> values = ReadMove(move + ";", 0);
    EXPECT_EQ(values, std::vector<int>(20, 3));
}

TEST(DealPlans, RefusesMissingArguments) {
    char plan[16] = "3,;";
    int values[MAX_PLAY_CARDS];
    int count = 7;
    EXPECT_EQ(CGame::GetTSOutCardOutcardByshuIndex(nullptr, 0, values, &count, nullptr, nullptr), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CGame::GetTSOutCardOutcardByshuIndex(plan, 0, nullptr, &count, nullptr, nullptr), -1);
    EXPECT_EQ(CGame::GetTSOutCardOutcardByshuIndex(plan, -1, values, &count, nullptr, nullptr), -1);
    EXPECT_EQ(CGame::GetTSOutCardOutcardByshuIndex(plan, 0, values, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(CGame::TSOutCardRemovedIndex(nullptr, 0), -1);
    EXPECT_EQ(CGame::TSOutCardRemovedIndex(plan, -1), -1);
    EXPECT_STREQ(plan, "3,;");

    DealTable t;
    EXPECT_EQ(t.TSOutCardChecked(plan, 3), -1);
    EXPECT_EQ(t.TSOutCardChecked(nullptr, 0), -1);
    EXPECT_STREQ(plan, "3,;");
}

// The left seat holds 3 4 5 6 7, a pair of kings, three 9s, a 2 and the big
// joker.
class PlanCheck : public ::testing::Test {
protected:
    void SetUp() override {
        SetHand(t.left, {{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 9}, {1, 9}, {2, 9},
                         {0, 13}, {1, 13}, {0, 15}, {4, 17}});
        t.left.FlushCardsTable();
    }
    std::string Checked(const std::string& plan) {
        char text[96] = {};
        plan.copy(text, sizeof(text) - 1);
        EXPECT_EQ(t.TSOutCardChecked(text, SEAT_LEFT), 0);
        EXPECT_EQ(t.left.m_nCardsCount, 12);  // the check takes no card
        return text;
    }
    DealTable t;
};

TEST_F(PlanCheck, DropsTheMovesTheHandCannotPlay) {
    struct Case {
        const char* plan;
        const char* kept;
    };
    const Case cases[] = {
        {"3,4,5,6,7,;K,K,;", "3,4,5,6,7,;K,K,;"},
        {"9,9,9,K,K,;M,;2,;", "9,9,9,K,K,;M,;2,;"},
        // Cards the hand lacks: a third king, the small joker, a 10.
        {"K,K,K,;3,4,5,6,7,;", "3,4,5,6,7,;"},
        {"3,4,5,6,7,;N,;K,K,;", "3,4,5,6,7,;K,K,;"},
        {"6,7,8,9,10,;M,;", "M,;"},
        // Cards held that make no single play.
        {"3,5,;M,;", "M,;"},
        {"3,4,5,6,7,;9,9,9,K,;", "3,4,5,6,7,;9,9,9,K,;"},
        {"M,;3,4,;K,K,;", "M,;K,K,;"},
        // Empty moves.
        {";M,;;", "M,;"},
        {"N,;N,;N,;", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        EXPECT_EQ(Checked(c.plan), c.kept);
    }
}

TEST_F(PlanCheck, TextAfterTheLastMoveThatCannotBePlayedIsDropped) {
    // Text after the last semicolon cannot be removed as a move; the check
    // must still end, dropping it.
    EXPECT_EQ(Checked("M,;K,K,;N,"), "M,;K,K,;");
    EXPECT_EQ(Checked("M,;Z"), "M,;");
    EXPECT_EQ(Checked("N,;3,5,"), "");
    EXPECT_EQ(Checked("M,;2,"), "M,;2,");
}

}  // namespace
}  // namespace deal_test
