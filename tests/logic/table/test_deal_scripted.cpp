// The ordinary deal: the quota of machine-wins deals per play mode, the chance
// test, whole deals of every pattern, weak deals, laying out a record and
// clearing bombs.
#include <string>
#include <vector>

#include "test_deal_random_support.h"

namespace deal_test {
namespace {

struct Room {
    int mode;
    int version;
    int win;  // machine-wins deals per 10 games
};

const Room kRooms[] = {
    {1010, DDZ_VERSION_NORMAL, 3}, {1020, DDZ_VERSION_NORMAL, 5}, {1030, DDZ_VERSION_NORMAL, 5},
    {1040, DDZ_VERSION_NORMAL, 6}, {1050, DDZ_VERSION_NORMAL, 6}, {1060, DDZ_VERSION_NORMAL, 7},
    {5000, DDZ_VERSION_NORMAL, 3}, {8001, DDZ_VERSION_LAIZI, 3},  {8002, DDZ_VERSION_LAIZI, 3},
};

class ScriptedDeal : public ::testing::Test {
protected:
    void TearDown() override { UnpinClock(); }

    void Enter(const Room& room) {
        t.m_GamePlayMode = room.mode;
        t.m_ddz_version_for_ddz = room.version;
        t.m_TSDealsGiven = 0;
    }
    bool HasBomb(const PlayingCards& h) { return h.tts_Same_num[4] + h.tts_KingBomb > 0; }
    DealTable t;
};

TEST_F(ScriptedDeal, QuotaTable) {
    for (const Room& room : kRooms) {
        Enter(room);
        int win = -1;
        int count = -1;
        t.GetShuffleCards_probability(win, count);
        EXPECT_EQ(win, room.win) << room.mode;
        EXPECT_EQ(count, 10) << room.mode;
    }
    t.m_GamePlayMode = 4010;
    int win = 0, count = 0;
    t.GetShuffleCards_probability(win, count);
    EXPECT_EQ(win, 3);
}

// The chance test of a machine-wins deal on its own: the first games of a
// window (no catch-up yet) with nothing given so far.
TEST_F(ScriptedDeal, ChanceTestBoundaries) {
    struct Expect {
        Room room;
        int passing;    // how many of r = 0..99 pass
        int lastPass;   // the highest r that passes (classic rules)
    };
    const Expect expects[] = {
        {kRooms[0], 31, 30}, {kRooms[1], 50, 49}, {kRooms[2], 50, 49}, {kRooms[3], 61, 60},
        {kRooms[4], 61, 60}, {kRooms[5], 70, 69}, {kRooms[6], 31, 30}, {kRooms[7], 10, 91},
    };
    for (const Expect& e : expects) {
        int passing = 0;
        for (int r = 0; r < 100; ++r) {
            Enter(e.room);
            t.m_PlayCount = 1;
            const int64_t clock = ClockForFirstDraw(r, 100);
            PinClock(clock);
            t.ResetAllCards();
            t.ShuffleCardsTS(0);
            const bool passed = t.m_TSDealsGiven == 1;
            passing += passed ? 1 : 0;
            if (e.room.version == DDZ_VERSION_NORMAL) {
                EXPECT_EQ(passed, r <= e.lastPass) << e.room.mode << " r " << r;
            } else {
                EXPECT_EQ(passed, r % 10 == 1) << e.room.mode << " r " << r;
            }
        }
        EXPECT_EQ(passing, e.passing) << e.room.mode;
    }
}

// A window of ten games: never more than the quota, and the catch-up fills
// it by the last game. Once the quota is met the deals are random, without
// weak deals.
TEST_F(ScriptedDeal, QuotaWindowWithCatchUp) {
    for (const Room& room : kRooms) {
        for (int64_t base = 0; base < 12; ++base) {
            Enter(room);
            t.m_TSDealsGiven = 5;  // left over from an earlier window
            for (int game = 0; game < 20; ++game) {
                t.m_PlayCount = game;
                const int p = game % 10;
                const int before = p == 0 ? 0 : t.m_TSDealsGiven;
                std::memset(&t.m_TSMustWinCard, 0x5A, sizeof(t.m_TSMustWinCard));
                PinClock(900000 + base * 100 + game);
                t.ShuffleCards();
                ExpectWholeDeal(t);
                const int after = t.m_TSDealsGiven;
                EXPECT_LE(after, room.win);
                EXPECT_LE(after - before, 1);
                if (p >= 10 - room.win + before && before < room.win) {
                    EXPECT_EQ(after, before + 1) << room.mode << " game " << game;
                }
                if (before >= room.win) {
                    unsigned char untouched[sizeof(TSMustWinCard)];
                    std::memset(untouched, 0x5A, sizeof(untouched));
                    EXPECT_EQ(std::memcmp(&t.m_TSMustWinCard, untouched, sizeof(untouched)), 0)
                        << room.mode << " game " << game;
                    EXPECT_EQ(t.m_pTSOutCard, nullptr);
                    EXPECT_EQ(t.m_TSWhoLord, -1);
                }
                if (p == 9) {
                    EXPECT_EQ(after, room.win) << room.mode << " game " << game;
                }
                if (HasFailure()) return;
            }
        }
    }
}

// One machine-wins deal with its pattern forced by the games played today:
// the scripted computer holds exactly its text and its plans, every move of
// which it can play; the other two hands are cleared of bombs.
// The exchanges of the bomb clearing can bring a new four together, and after
// six passes it gives up: `bombsLeft` counts the deals where that happened.
void CheckMachineWinsDeal(DealTable& t, int lordChoice, int* bombsLeft) {
    const TSMustWinCard& rec = t.m_TSMustWinCard;
    const int seat = rec.whoLord;
    ASSERT_TRUE(seat == SEAT_LEFT || seat == SEAT_RIGHT);
    EXPECT_EQ(t.m_TSWhoLord, seat);
    ASSERT_EQ(t.m_pTSOutCard, t.m_TSMustWinCard.plordOutcard);
    ExpectWholeDeal(t);
    if (t.m_ddz_version_for_ddz == DDZ_VERSION_LAIZI) {
        EXPECT_GE(t.m_current_laiziValue, 3);
        EXPECT_LE(t.m_current_laiziValue, 14);
    } else {
        EXPECT_EQ(t.m_current_laiziValue, 0);
    }

    PlayingCards& machine = *t.GetUserClassForFlags(seat);
    PlayingCards& other = *t.GetUserClassForFlags(2 - seat);
    const char* text = seat == SEAT_LEFT ? rec.pleftCard : rec.prightCard;
    EXPECT_EQ(Values(Cards(machine)), LetterValues(text)) << text;
    EXPECT_EQ(Values({t.m_LordCards[0], t.m_LordCards[1], t.m_LordCards[2]}),
              LetterValues(rec.pLordCard));
    EXPECT_EQ(LetterValues(rec.plordOutcard), Values(Cards(machine))) << rec.plordOutcard;

    // The bomb clearing works on the hands without the wild value.
    PlayingCards user = t.center;
    PlayingCards farmer = other;
    user.m_laiziValue = farmer.m_laiziValue = 0;
    user.FlushCardsTable();
    farmer.FlushCardsTable();
    if (user.tts_Same_num[4] + user.tts_KingBomb + farmer.tts_Same_num[4] + farmer.tts_KingBomb > 0) {
        ++*bombsLeft;
    }

    char plan[sizeof(rec.plordOutcard)];
    std::memcpy(plan, rec.plordOutcard, sizeof(plan));
    EXPECT_EQ(t.TSOutCardChecked(plan, seat), 0);
    EXPECT_STREQ(plan, rec.plordOutcard);

    const int lord = lordChoice == 0 ? seat : SEAT_CENTER;
    t.m_nCurrentLord = lord;
    t.DealingLord();
    ExpectWholeDeal(t, lord);
    if (lord == seat) {
        ASSERT_EQ(t.m_pTSOutCard, t.m_TSMustWinCard.plordOutcard2);
        EXPECT_EQ(LetterValues(rec.plordOutcard2), Values(Cards(machine))) << rec.plordOutcard2;
        char plan2[sizeof(rec.plordOutcard2)];
        std::memcpy(plan2, rec.plordOutcard2, sizeof(plan2));
        EXPECT_EQ(t.TSOutCardChecked(plan2, seat), 0);
        EXPECT_STREQ(plan2, rec.plordOutcard2);
    } else {
        EXPECT_EQ(t.m_pTSOutCard, t.m_TSMustWinCard.plordOutcard);
    }
}

TEST_F(ScriptedDeal, EveryMachineWinsPatternDealsWholeHands) {
    // Games 9, 19, ..., 69: the last game of a window (the catch-up deals a
    // machine-wins deal) and every remainder modulo 7, so every pattern.
    int deals = 0;
    int bombsLeft = 0;
    for (const Room& room : {kRooms[0], kRooms[7]}) {
        for (int game = 9; game < 70; game += 10) {
            for (int64_t s = 0; s < 30; ++s, ++deals) {
                SCOPED_TRACE("mode " + std::to_string(room.mode) + " game " + std::to_string(game) +
                             " clock " + std::to_string(s));
                Enter(room);
                t.m_PlayCount = game;
                PinClock(123456 + s * 37 + game);
                t.ShuffleCards();
                ASSERT_EQ(t.m_TSDealsGiven, 1);
                CheckMachineWinsDeal(t, static_cast<int>(s % 2), &bombsLeft);
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_LE(bombsLeft * 10, deals) << bombsLeft << " of " << deals;
}

TEST_F(ScriptedDeal, WeakDealsFixTheUsersCards) {
    // Games 1, 11 and 21 select the three weak patterns; the first games of
    // a window leave room for them.
    for (const Room& room : {kRooms[0], kRooms[7]}) {
        for (int game : {1, 11, 21}) {
            int weak = 0;
            for (int64_t s = 0; s < 3000 && weak < 10; ++s) {
                Enter(room);
                t.m_PlayCount = game;
                std::memset(&t.m_TSMustWinCard, 0, sizeof(t.m_TSMustWinCard));
                PinClock(777000 + s);
                t.ShuffleCards();
                ExpectWholeDeal(t);
                const TSMustWinCard& rec = t.m_TSMustWinCard;
                if (t.m_TSDealsGiven != 0 || rec.pcenterCard[0] == '\0') continue;
                ++weak;
                SCOPED_TRACE(rec.pcenterCard);
                EXPECT_EQ(rec.whoLord, -1);
                EXPECT_EQ(t.m_TSWhoLord, -1);
                EXPECT_EQ(t.m_pTSOutCard, nullptr);
                EXPECT_EQ(t.m_current_laiziValue, 0);  // no wild card in a weak deal
                EXPECT_TRUE(Contains(Values(Cards(t.center)), LetterValues(rec.pcenterCard)));
                EXPECT_TRUE(Contains(Values(Cards(t.left)), LetterValues(rec.pleftCard)));
                EXPECT_TRUE(Contains(Values(Cards(t.right)), LetterValues(rec.prightCard)));
                if (HasFailure()) return;
            }
            EXPECT_EQ(weak, 10) << room.mode << " game " << game;
        }
    }
}

TEST_F(ScriptedDeal, OtherRulesVersionsDealAtRandom) {
    t.m_ddz_version_for_ddz = 0;
    t.m_GamePlayMode = 1010;
    for (int game = 0; game < 10; ++game) {
        t.m_PlayCount = game;
        PinClock(4242 + game);
        EXPECT_EQ(t.ShuffleCardsTS(0), -1);
        EXPECT_EQ(t.m_TSDealsGiven, 0);
    }
}

TEST_F(ScriptedDeal, SelectorsAnswerTheRecordOrNothing) {
    t.ResetAllCards();
    t.m_ddz_version_for_ddz = DDZ_VERSION_NORMAL;
    for (int game = -3; game < 9; ++game) {
        t.m_PlayCount = game;
        PinClock(2024 + game);
        EXPECT_EQ(t.GetNormalMustWinCards_ForMachine(), &t.m_TSMustWinCard) << game;
        EXPECT_EQ(t.m_TSMustWinCard.checkbomb, 1);
        EXPECT_EQ(t.GetNormalChaCards_For_User(), &t.m_TSMustWinCard) << game;
        EXPECT_EQ(t.m_TSMustWinCard.whoLord, -1);
        EXPECT_EQ(t.m_TSMustWinCard.checkbomb, -1);
        EXPECT_EQ(t.m_TSMustWinCard.plordOutcard[0], '\0');
    }
    // The wild-card patterns that draw their wild value cannot be built
    // without the wild-card rules in force; the deal is then not scripted.
    for (int game = 0; game < 5; ++game) {
        t.m_PlayCount = game;
        EXPECT_EQ(t.GetLaiziMustWinCards_ForMachine(), nullptr) << game;
    }
    t.m_ddz_version_for_ddz = DDZ_VERSION_LAIZI;
    for (int game = -7; game < 7; ++game) {
        t.m_PlayCount = game;
        PinClock(4048 + game);
        t.ResetAllCards();
        EXPECT_EQ(t.GetLaiziMustWinCards_ForMachine(), &t.m_TSMustWinCard) << game;
        EXPECT_GE(t.m_current_laiziValue, 3);
        EXPECT_LE(t.m_current_laiziValue, 14);
    }
}

// Laying out a record: fixed cards where the texts put them, the rest dealt
// at random; records that cannot be laid out are refused.
TEST_F(ScriptedDeal, LayingOutARecord) {
    struct Case {
        const char* name;
        const char* left;
        const char* center;
        const char* right;
        const char* bottom;
        int result;
    };
    const std::string seventeen = "3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,J,";
    const std::string eighteen = seventeen + "J,";
    std::string twentyOne;
    for (int i = 0; i < 21; ++i) twentyOne += "K,";
    const Case cases[] = {
        {"Empty", "", "", "", "", 0},
        {"ScriptedSeat", seventeen.c_str(), "", "2,", "M,N,2,", 0},
        {"EveryCardFixed", "3,3,3,3,4,4,4,4,5,5,5,5,6,6,6,6,7,",
         "7,7,7,8,8,8,8,9,9,9,9,10,10,10,10,J,J,", "J,J,Q,Q,Q,Q,K,K,K,K,A,A,A,A,2,2,2,",
         "2,N,M,", 0},
        {"PartialBottom", "", "Q,", "", "A,", 0},
        {"FiveOfAValue", "5,5,5,5,5,", "", "", "", -1},
        {"FiveOverTheSeats", "A,A,A,", "A,", "A,", "", -1},
        {"TwoBigJokers", "M,", "", "M,", "", -1},
        {"MoreThanASeatHolds", eighteen.c_str(), "", "", "", -1},
        {"MoreThanAHandHolds", "", twentyOne.c_str(), "", "", -1},
        {"NotACard", "", "", "1,", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinClock(31337);
        TSMustWinCard rec{};
        rec.whoLord = -1;
        rec.checkbomb = -1;
        std::strncpy(rec.pleftCard, c.left, sizeof(rec.pleftCard) - 1);
        std::strncpy(rec.pcenterCard, c.center, sizeof(rec.pcenterCard) - 1);
        std::strncpy(rec.prightCard, c.right, sizeof(rec.prightCard) - 1);
        std::strncpy(rec.pLordCard, c.bottom, sizeof(rec.pLordCard) - 1);
        ASSERT_EQ(t.ShuffleCardsTS_to_UserCheck(&rec), c.result);
        if (c.result != 0) continue;
        for (PlayingCards* h : {&t.left, &t.center, &t.right}) h->FlushCardsTable();
        ExpectWholeDeal(t);
        EXPECT_TRUE(Contains(Values(Cards(t.left)), LetterValues(c.left)));
        EXPECT_TRUE(Contains(Values(Cards(t.center)), LetterValues(c.center)));
        EXPECT_TRUE(Contains(Values(Cards(t.right)), LetterValues(c.right)));
        EXPECT_TRUE(Contains(Values({t.m_LordCards[0], t.m_LordCards[1], t.m_LordCards[2]}),
                             LetterValues(c.bottom)));
    }
}

TEST_F(ScriptedDeal, ATextFillingItsFieldIsCut) {
    TSMustWinCard rec{};
    rec.whoLord = -1;
    std::memset(rec.pleftCard, '7', sizeof(rec.pleftCard));  // no terminator
    std::memcpy(rec.pcenterCard, "3,", 2);
    std::memset(rec.pLordCard, ',', sizeof(rec.pLordCard));
    PinClock(99);
    // The loader sees a cut text; whatever it makes of it, nothing is read
    // or written past a field and a laid-out deal is whole.
    if (t.ShuffleCardsTS_to_UserCheck(&rec) == 0) {
        for (PlayingCards* h : {&t.left, &t.center, &t.right}) h->FlushCardsTable();
        ExpectWholeDeal(t);
    }
    EXPECT_EQ(t.ShuffleCardsTS_to_UserCheck(nullptr), -1);
}

TEST_F(ScriptedDeal, ClearingBombsFromTwoHands) {
    struct Case {
        const char* name;
        std::vector<CCard> a;
        std::vector<CCard> b;
    };
    auto four = [](int v) { return std::vector<CCard>{{0, v}, {1, v}, {2, v}, {3, v}}; };
    auto join = [](std::vector<std::vector<CCard>> parts) {
        std::vector<CCard> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const std::vector<CCard> weakA = {{0, 3}, {0, 5}, {0, 6}, {0, 8}, {0, 10}, {0, 12}, {0, 14},
                                      {1, 3}, {1, 5}};
    const std::vector<CCard> weakB = {{2, 3}, {2, 5}, {2, 6}, {2, 8}, {2, 10}, {2, 12}, {2, 14},
                                      {1, 6}, {1, 8}};
    const Case cases[] = {
        {"None", join({weakA, {{1, 10}, {1, 12}}}), join({weakB, {{1, 14}, {0, 15}}})},
        {"RocketInA", join({weakA, {{4, 16}, {4, 17}}}), join({weakB, {{1, 14}, {0, 15}}})},
        {"RocketInB", join({weakA, {{1, 14}, {0, 15}}}), join({weakB, {{4, 16}, {4, 17}}})},
        {"FourInA", join({weakA, four(7)}), join({weakB, {{1, 14}, {0, 15}}})},
        {"FourInB", join({weakA, {{1, 14}, {0, 15}}}), join({weakB, four(9)})},
        {"TwoFoursAndTheRocket", join({{{0, 4}}, four(7), four(11), {{4, 16}, {4, 17}}}),
         join({weakB, {{1, 14}, {0, 15}}})},
        {"FoursInBoth", join({{{0, 4}, {1, 4}}, four(7), {{0, 9}, {1, 9}, {2, 9}}}),
         join({{{2, 4}}, four(13), {{3, 9}, {1, 10}, {2, 10}, {3, 10}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetHand(t.center, c.a);
        SetHand(t.left, c.b);
        t.center.m_laiziValue = t.left.m_laiziValue = 9;
        t.m_LordCards[0] = {3, 3};
        std::vector<int> all = Values(Cards(t.center));
        for (int v : Values(Cards(t.left))) all.push_back(v);
        std::sort(all.begin(), all.end());
        const int countA = t.center.m_nCardsCount;
        const int countB = t.left.m_nCardsCount;

        EXPECT_EQ(t.ShuffleCardsTS_to_CheckNoBomb(&t.center, &t.left, 0), 0);
        const int wildA = t.center.m_laiziValue;  // packed ints: copied first
        const int wildB = t.left.m_laiziValue;
        EXPECT_EQ(wildA, 0);
        EXPECT_EQ(wildB, 0);
        EXPECT_FALSE(HasBomb(t.center));
        EXPECT_FALSE(HasBomb(t.left));
        EXPECT_EQ(t.center.m_nCardsCount, countA);
        EXPECT_EQ(t.left.m_nCardsCount, countB);
        std::vector<int> now = Values(Cards(t.center));
        for (int v : Values(Cards(t.left))) now.push_back(v);
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, all);
        if (std::string(c.name) == "None") {
            EXPECT_EQ(Values(Cards(t.center)), Values(c.a));
            EXPECT_EQ(Values(Cards(t.left)), Values(c.b));
        }
    }
}

}  // namespace
}  // namespace deal_test
