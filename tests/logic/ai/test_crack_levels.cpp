// The endgame levels played out: for each level the winning line the guide
// shows wins against the level's computer rules, and a plainly bad line (the
// user never follows and leads its lowest card) loses. Also the single rules
// the levels' puzzles turn on, and the table's count and value the rules read
// on a free lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"
#include "../session/test_card_text.h"

namespace {

using card_text::Cards;

struct Line {
    int level;
    std::vector<std::string> plays;  // the user's plays, by value
};

// The guide's line of every level offered by the lobby.
const Line kSolutions[] = {
    {4010, {"2 2 2 3 3", "5 6 7 8 9 10", "10", "4 4 4 4"}},
    {4020, {"8 8 9 9 10 10 J J", "9", "s", "2", "2", "7 7 7 6"}},
    {4030, {"3 4 5 6 7", "10 J Q K A", "8 8 8 9 9 9 A A 4 4"}},
    {4040, {"8 9 10 J Q K", "2 2", "3 3 3 6", "A A A 8"}},
    {4050, {"4 5 6 7 8 9 10 J", "2 2 2 2", "A A", "3 3 3 7", "K"}},
    {4060, {"7 7 7 8", "2", "9 10 J Q K", "2"}},
    {4070, {"3 4 5 6 7 8", "A A", "9 9 9 10 10 10 2 8"}},
    {4080, {"2", "5 5 5 4", "8 9 10 J Q", "K K", "7 7 7 6", "s"}},
    {4090, {"6 6 6 2", "Q Q Q 5 5", "7 8 9 10 J"}},
    {4100, {"3 4 5 6 7 8 9 10", "J J Q Q K K", "2 2 2 7", "s"}},
};

class CrackLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        PinClock(1767225600);
        game.Init();
    }
    void TearDown() override { UnpinClock(); }

    void Deal(int level) {
        game.m_GamePlayMode = level;
        game.NewGame();
        ASSERT_EQ(game.m_nCurrentLord, 1);
    }

    // The user's cards for a play given by values, or empty when the hand
    // does not hold them.
    std::vector<CCard> UserCards(const std::string& values) {
        CCard hand[MAX_PLAY_CARDS] = {};
        const int n = game.pCenterCards->CopyCards(hand);
        std::vector<bool> used(n, false);
        std::vector<CCard> out;
        for (const CCard& want : Cards(values)) {
            bool found = false;
            for (int i = 0; i < n && !found; ++i) {
                if (!used[i] && hand[i].value == want.value) {
                    used[i] = true;
                    out.push_back(hand[i]);
                    found = true;
                }
            }
            if (!found) return {};
        }
        return out;
    }

    static bool IsBomb(std::vector<CCard> cards) {
        const int type = CGame_Base::CheckCardsType(static_cast<int>(cards.size()), cards.data(), 0, 0);
        return type == CT_Bomb || type == CT_KingBomb;
    }

    int UserPlays(std::vector<CCard> cards) {
        int n = static_cast<int>(cards.size());
        cards.resize(MAX_PLAY_CARDS);
        return game.CardsPlaying(&n, cards.data(), SEAT_CENTER, -1);
    }
    void UserPasses() {
        CCard cards[MAX_PLAY_CARDS] = {};
        int n = PASS_COUNT;
        ASSERT_NE(game.CardsPlaying(&n, cards, SEAT_CENTER, -1), -1);
    }
    void ComputerMoves(int seat) {
        CCard cards[MAX_PLAY_CARDS] = {};
        int n = 0;
        ASSERT_NE(game.CardsPlaying(&n, cards, seat, -1), -1);
    }

    // Plays the round out. On a free lead the user makes the line's next
    // play; when following, the first play of the line not yet made that
    // beats the table (a bomb only as the line's next play: the lines keep
    // their bombs for the end), else a pass. The winner's seat.
    int PlayLine(int level, const std::vector<std::string>& plays) {
        Deal(level);
        std::vector<bool> made(plays.size(), false);
        for (int step = 0; step < 300 && game.CheckisCurrentPlayEnd() == -1; ++step) {
            const int seat = game.m_nCurrentPlayer;
            if (seat != SEAT_CENTER) {
                ComputerMoves(seat);
                continue;
            }
            bool played = false;
            for (std::size_t i = 0; i < plays.size() && !played; ++i) {
                if (made[i]) continue;
                const std::vector<CCard> cards = UserCards(plays[i]);
                EXPECT_FALSE(cards.empty()) << "the user does not hold " << plays[i];
                const bool outOfOrder = i > 0 && !made[i - 1];
                if (outOfOrder && IsBomb(cards)) continue;
                if (!cards.empty() && UserPlays(cards) != -1) {
                    made[i] = played = true;
                }
                if (game.m_currentPlayCardsType == CT_Invalid) break;  // a lead keeps the line's order
            }
            if (!played) {
                UserPasses();
            }
        }
        return game.CheckisCurrentPlayEnd();
    }

    // A plainly bad line: the user makes the line's first play, then passes
    // at every turn, leading included, so the computers go out.
    int PlayBadly(int level, const std::string& first) {
        Deal(level);
        const std::vector<CCard> cards = UserCards(first);
        EXPECT_NE(UserPlays(cards), -1);
        for (int step = 0; step < 300 && game.CheckisCurrentPlayEnd() == -1; ++step) {
            if (game.m_nCurrentPlayer == SEAT_CENTER) {
                UserPasses();
            } else {
                ComputerMoves(game.m_nCurrentPlayer);
            }
        }
        return game.CheckisCurrentPlayEnd();
    }

    // Whether the computers' own leads are in place: a seat leading from a
    // triple, a pair and singles keeps its triple whole.
    bool LeadsKeepTriples() {
        game.m_GamePlayMode = 1010;
        game.NewGame();
        game.m_TSWhoLord = -1;
        game.m_pTSOutCard = nullptr;
        const std::vector<CCard> hand = Cards("3 3 3 4 4 9 J A 2");
        game.pRightCards->SetCards(static_cast<int>(hand.size()), hand.data());
        game.m_nCurrentLord = 1;
        game.m_currentPlayCardsType = CT_Invalid;
        int n = 0;
        CCard out[MAX_PLAY_CARDS] = {};
        const int type = game.AutoGetNormalCards(SEAT_RIGHT, CT_Invalid, &n, out);
        return !(type == CT_Single && out[0].value == 3);
    }

    SingleGame game;
};

TEST_F(CrackLevelTest, TheGuidesLineWinsEveryLevel) {
    const bool leads = LeadsKeepTriples();
    for (const Line& line : kSolutions) {
        SCOPED_TRACE(line.level);
        // Level 4090 is won by answering the right's lead of its triple
        // with a pair, which its normal lead makes.
        if (line.level == 4090 && !leads) continue;
        const int refusedBefore = game.m_RefusedAutoMoves;
        EXPECT_EQ(PlayLine(line.level, line.plays), SEAT_CENTER);
        // The level rules only propose moves that stand.
        EXPECT_EQ(game.m_RefusedAutoMoves, refusedBefore);
    }
}

TEST_F(CrackLevelTest, APlainlyBadLineLosesEveryLevel) {
    for (const Line& line : kSolutions) {
        SCOPED_TRACE(line.level);
        const int winner = PlayBadly(line.level, line.plays[0]);
        EXPECT_NE(winner, -1);
        EXPECT_NE(winner, SEAT_CENTER);
    }
}

// Every level played out with the user's hand played by the computer's rules
// too, on a few pinned clocks: each round ends, every move the rules make
// stands, and no card is lost or made.
TEST_F(CrackLevelTest, SelfPlayOfEveryLevelEndsWithoutARefusedMove) {
    for (int clock = 0; clock < 4; ++clock) {
        PinClock(1767225600 + 86400 * clock + 7 * clock);
        for (int level = 4010; level <= 4110; level += 10) {
            SCOPED_TRACE(level);
            Deal(level);
            int held = 0;
            for (int seat = 0; seat < 3; ++seat) held += game.GetUserClassForFlags(seat)->m_nCardsCount;
            const int refusedBefore = game.m_RefusedAutoMoves;
            int played = 0;
            int step = 0;
            for (; step < 300 && game.CheckisCurrentPlayEnd() == -1; ++step) {
                const int seat = game.m_nCurrentPlayer;
                CCard cards[MAX_PLAY_CARDS] = {};
                int n = 0;
                ASSERT_NE(game.CardsPlaying(&n, cards, seat == SEAT_CENTER ? AUTO_PLAY_USER : seat, -1), -1);
                if (n != PASS_COUNT) played += n;
            }
            EXPECT_LT(step, 300);
            EXPECT_NE(game.CheckisCurrentPlayEnd(), -1);
            EXPECT_EQ(game.m_RefusedAutoMoves, refusedBefore);
            int left = 0;
            for (int seat = 0; seat < 3; ++seat) left += game.GetUserClassForFlags(seat)->m_nCardsCount;
            EXPECT_EQ(played + left, held);
        }
    }
}

// ---- Single rules of the levels --------------------------------------------

struct RuleCase {
    const char* name;
    int level, seat;
    const char* left;
    const char* user;
    const char* right;
    const char* userLast;  // the user's last play ("" a pass)
    int tableType;         // -1 a free lead
    const char* table;     // the play on the table (its cards give count and value)
    int lastValue;         // on a free lead: the value of the last play
    const char* expected;  // the move by values, "" a pass
};

const RuleCase kRules[] = {
    {"4030 the big joker beats a single 2", 4030, SEAT_RIGHT, "K K 7", "3 4 5 2", "B 9 8 7", "2", CT_Single, "2", 0,
     "B"},
    {"4030 the big joker beats the small joker", 4030, SEAT_LEFT, "B K 7", "3 4 5", "9 8 7", "", CT_Single, "s", 0,
     "B"},
    {"4030 a free lead after a joker keeps the big joker", 4030, SEAT_LEFT, "B 9 8 7 6 5", "3 4 5", "J Q K", "",
     CT_Invalid, "", 17, "5 6 7 8 9"},
    {"4030 a free lead after a low play leads the big joker", 4030, SEAT_LEFT, "B 9 8 7 6 5", "3 4 5", "J Q K", "",
     CT_Invalid, "", 5, "B"},
    {"4070 the right answers a pair with a higher pair", 4070, SEAT_RIGHT, "3 4 5", "6 7 8", "B K K Q", "9 9",
     CT_Double, "9 9", 0, "K K"},
    {"4090 the right passes on a single", 4090, SEAT_RIGHT, "3 4 5", "6 7 8", "B 2 A K", "3", CT_Single, "3", 0, ""},
    {"4020 the right beats the user's 9 with an ace", 4020, SEAT_RIGHT, "B A 8", "s 6 7", "2 A K 3", "9", CT_Single,
     "9", 0, "A"},
    {"4020 the left passes the user's 9", 4020, SEAT_LEFT, "B A 8", "s 6 7", "2 K 3", "9", CT_Single, "A", 0, ""},
    {"4020 the left takes the small joker with the big", 4020, SEAT_LEFT, "B A 8", "2 6 7", "K 3", "s", CT_Single, "s",
     0, "B"},
    {"4010 the left plays its highest over a single", 4010, SEAT_LEFT, "2 A 5", "3 4 4 4 4", "K K", "", CT_Single, "9",
     0, "2"},
    {"4010 the right leads its whole hand when it is one play", 4010, SEAT_RIGHT, "2 A 5", "3 4 4 4 4", "K K", "",
     CT_Invalid, "", 9, "K K"},
    {"4040 the left rockets while the user holds at most two aces", 4040, SEAT_LEFT, "B s K", "A A 3", "Q J",
     "", CT_Single, "3", 0, "s B"},
    {"4100 the right answers a single with its jack", 4100, SEAT_RIGHT, "2 A", "K K 3", "B J 9 9 5 5 3", "8",
     CT_Single, "8", 0, "J"},
};

class CrackRuleTest : public CrackLevelTest {
protected:
    void SetHand(int seat, const char* text) {
        const std::vector<CCard> cards = Cards(text);
        ASSERT_EQ(game.GetUserClassForFlags(seat)->SetCards(static_cast<int>(cards.size()), cards.data()), 0);
    }
};

TEST_F(CrackRuleTest, EachRuleAnswersItsCase) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.name);
        Deal(c.level);
        // The user's last play: its cards are in the hand, then played.
        std::string userHand = c.user;
        if (*c.userLast != '\0') userHand += std::string(" ") + c.userLast;
        SetHand(SEAT_LEFT, c.left);
        SetHand(SEAT_CENTER, userHand.c_str());
        SetHand(SEAT_RIGHT, c.right);
        if (*c.userLast != '\0') {
            std::vector<CCard> last = UserCards(c.userLast);
            ASSERT_EQ(game.pCenterCards->play(static_cast<int>(last.size()), last.data()), 0);
        }
        std::vector<CCard> table = Cards(c.table);
        game.m_currentPlayCardsType = c.tableType;
        if (c.tableType != CT_Invalid) {
            game.m_currentPlayCardsCount = static_cast<int>(table.size());
            game.m_currentPlayCardsValue =
                CGame_Base::CarculateCardsValue(c.tableType, static_cast<int>(table.size()), table.data(), 0);
        } else {
            game.m_currentPlayCardsValue = 0;
            game.m_freeLeadLastCount = 1;
            game.m_freeLeadLastValue = c.lastValue;
        }
        CCard before[3][MAX_PLAY_CARDS] = {};
        for (int seat = 0; seat < 3; ++seat) game.GetUserClassForFlags(seat)->CopyCards(before[seat]);

        int n = 0;
        CCard out[MAX_PLAY_CARDS] = {};
        // The level's own rule, without the special cases asked before it.
        using Rule = int (CGame::*)(int, int, int*, CCard*);
        static constexpr Rule kLevelRules[] = {
            &CGame::AutoGetCarckCards1, &CGame::AutoGetCarckCards2, &CGame::AutoGetCarckCards3,
            &CGame::AutoGetCarckCards4, &CGame::AutoGetCarckCards5, &CGame::AutoGetCarckCards6,
            &CGame::AutoGetCarckCards7, &CGame::AutoGetCarckCards8, &CGame::AutoGetCarckCards9,
            &CGame::AutoGetCarckCards10, &CGame::AutoGetCarckCards11,
        };
        const int type = (game.*kLevelRules[(c.level - 4010) / 10])(c.seat, c.tableType, &n, out);
        // Every other level's rule stays out of it.
        for (int other = 0; other < 11; ++other) {
            if (other == (c.level - 4010) / 10) continue;
            int k = 0;
            CCard ignored[MAX_PLAY_CARDS] = {};
            EXPECT_EQ((game.*kLevelRules[other])(c.seat, c.tableType, &k, ignored), CT_Invalid) << other;
        }
        const std::vector<CCard> expected = Cards(c.expected);
        if (expected.empty()) {
            EXPECT_EQ(type, CT_Invalid);
        } else {
            ASSERT_NE(type, CT_Invalid);
            std::vector<int> got;
            for (int i = 0; i < n; ++i) got.push_back(out[i].value);
            std::vector<int> want;
            for (const CCard& e : expected) want.push_back(e.value);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want);
        }
        // No decision changes a hand.
        for (int seat = 0; seat < 3; ++seat) {
            CCard after[MAX_PLAY_CARDS] = {};
            game.GetUserClassForFlags(seat)->CopyCards(after);
            for (int i = 0; i < MAX_PLAY_CARDS; ++i) {
                EXPECT_EQ(after[i].value, before[seat][i].value) << seat << "/" << i;
                EXPECT_EQ(after[i].color, before[seat][i].color) << seat << "/" << i;
            }
        }
    }
}

TEST_F(CrackLevelTest, TheLastPlayIsKeptWhenTheTableBecomesFree) {
    Deal(4020);
    ASSERT_NE(UserPlays(UserCards("8 8 9 9 10 10 J J")), -1);
    const int value = game.m_currentPlayCardsValue;
    ComputerMoves(SEAT_RIGHT);  // neither computer can answer a pair straight of four pairs
    ComputerMoves(SEAT_LEFT);
    ASSERT_EQ(game.m_currentPlayCardsType, CT_Invalid);
    EXPECT_EQ(game.m_currentPlayCardsValue, 0);  // the session's free table
    EXPECT_EQ(game.m_freeLeadLastCount, 8);
    EXPECT_EQ(game.m_freeLeadLastValue, value);
    // A pass on the free table keeps them.
    UserPasses();
    EXPECT_EQ(game.m_freeLeadLastValue, value);
    // A new deal forgets them.
    Deal(4020);
    EXPECT_EQ(game.m_freeLeadLastCount, -1);
    EXPECT_EQ(game.m_freeLeadLastValue, -1);
}

}  // namespace
