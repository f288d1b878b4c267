// The random deal, the wild value, the exchange of the user's strong cards and
// the bottom cards going to the landlord.
#include <algorithm>
#include <ostream>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "test_deal_random_support.h"

namespace deal_test {
namespace {

// Deals cards on a table whose clock is pinned to a chosen second, so that the random draws repeat
// and a failing deal can be run again. The tests call the table's dealing methods directly and
// then compare the hands with positions in m_AllCards, or check the whole deal for lost, doubled
// or misplaced cards. A hand dealt by ShuffleCards1 needs FlushCardsTable before the whole-deal
// check, while ShuffleCards leaves the hands ready for it. Later suites build the user's hand card
// by card for the exchange, and set up the landlord's seat and plan by hand.
class RandomDeal : public ::testing::Test {
protected:
    // The pinned clock outlives the fixture, so it is released here, which also covers tests that
    // return early on a failure.
    void TearDown() override { UnpinClock(); }
    DealTable t;
};

TEST_F(RandomDeal, DealsTheShuffledDeckInTurns) {
    for (int64_t s = 1000; s < 1040; ++s) {
        PinClock(s);
        t.ShuffleCards1(0);
        // Deck position 3k goes to the left, 3k + 1 to the centre and 3k + 2 to the right, so k =
        // 16 ends at positions 48, 49 and 50. This has to be compared before the flush, because
        // afterwards the hands are expected in card order, not deal order.
        for (int k = 0; k < 17; ++k) {
            EXPECT_TRUE(SameCard(CardAt(t.left, k), t.m_AllCards[3 * k]));
            EXPECT_TRUE(SameCard(CardAt(t.center, k), t.m_AllCards[3 * k + 1]));
            EXPECT_TRUE(SameCard(CardAt(t.right, k), t.m_AllCards[3 * k + 2]));
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(SameCard(t.m_LordCards[i], t.m_AllCards[51 + i]));
        }
        for (PlayingCards* h : {&t.left, &t.center, &t.right}) {
            h->FlushCardsTable();
        }
        ExpectWholeDeal(t);
    }
}

TEST_F(RandomDeal, TheShuffleDependsOnTheDraws) {
    PinClock(77);
    t.ShuffleCards1(0);
    const std::vector<CCard> first = Cards(t.center);
    // Pinning the same second again restarts the draws, so the second shuffle must repeat the
    // first card for card.
    PinClock(77);
    t.ShuffleCards1(0);
    const std::vector<CCard> again = Cards(t.center);
    PinClock(78);
    t.ShuffleCards1(0);
    const std::vector<CCard> other = Cards(t.center);
    auto same = [](const std::vector<CCard>& a, const std::vector<CCard>& b) {
        // The form with both end iterators also compares the lengths, so hands of different size
        // count as different.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](CCard x, CCard y) { return x.color == y.color && x.value == y.value; });
    };
    EXPECT_TRUE(same(first, again));
    EXPECT_FALSE(same(first, other));
}

TEST_F(RandomDeal, WithTheExchangeEveryCardIsStillDealtOnce) {
    for (int version : {DDZ_VERSION_NORMAL, DDZ_VERSION_LAIZI}) {
        t.m_ddz_version_for_ddz = version;
        for (int64_t s = 5000; s < 5150; ++s) {
            PinClock(s);
            t.ShuffleCards1(1);
            for (PlayingCards* h : {&t.left, &t.center, &t.right}) {
                // The hand must know the wild value before the flush, which sorts wild cards
                // behind the natural ones. The whole-deal check also expects each hand's value to
                // match the table's, which is 0 under the normal rules.
                h->m_laiziValue = t.m_current_laiziValue;
                h->FlushCardsTable();
            }
            ExpectWholeDeal(t);
            if (HasFailure()) return;
        }
    }
}

TEST_F(RandomDeal, WildValueOnlyUnderTheWildCardRules) {
    t.m_ddz_version_for_ddz = DDZ_VERSION_NORMAL;
    for (int64_t s = 0; s < 50; ++s) {
        PinClock(s);
        // The argument alternates between 0 and 1, so the rule is checked both with and without
        // the exchange.
        t.ShuffleCards1(s % 2);
        EXPECT_EQ(t.m_current_laiziValue, 0);
    }
    t.m_ddz_version_for_ddz = DDZ_VERSION_LAIZI;
    std::set<int> seen;
    for (int64_t s = 0; s < 400; ++s) {
        PinClock(s);
        t.ShuffleCards1(s % 2);
        EXPECT_GE(t.m_current_laiziValue, 3);
        EXPECT_LE(t.m_current_laiziValue, 14);
        seen.insert(t.m_current_laiziValue);
    }
    // With the range checks above, twelve different values mean that each one from 3 to 14 came up
    // at least once.
    EXPECT_EQ(seen.size(), 12u);  // 3 up to the ace; never a two or a joker
}

using CardSet = std::vector<std::pair<int, int>>;  // {colour, value}, sorted

// Sorting makes the comparison independent of card order, and a vector rather than a set keeps
// repeats, so a card dealt twice still shows as a difference.
CardSet SetOf(const std::vector<CCard>& cards) {
    CardSet out;
    for (const CCard& c : cards) out.emplace_back(c.color, c.value);
    std::sort(out.begin(), out.end());
    return out;
}

// The deck cards at positions from, from + step, ... below `end`.
CardSet DeckPositions(const DealTable& t, int from, int step, int end) {
    std::vector<CCard> cards;
    // From 1 in steps of 3 below 51 this reads positions 1, 4, ..., 49, the seventeen cards first
    // dealt to the centre.
    for (int i = from; i < end; i += step) cards.push_back(t.m_AllCards[i]);
    return SetOf(cards);
}

// When no scripted deal is due (here the window's quota is already met) the
// ordinary deal is the random one, and 10 in 100 of them run the exchange:
// without it each seat holds every third card of the shuffled deck, with it
// the three hands still hold the first 51 cards between them.
TEST_F(RandomDeal, OrdinaryDealFallsBackToTheRandomDeal) {
    for (int version : {DDZ_VERSION_NORMAL, DDZ_VERSION_LAIZI}) {
        SCOPED_TRACE(version);
        int plain = 0;
        int swapped = 0;
        int userChanged = 0;
        for (int64_t s = 0; s < 400; ++s) {
            t.m_ddz_version_for_ddz = version;
            t.m_GamePlayMode = version == DDZ_VERSION_LAIZI ? 8001 : 1010;
            // Game 5 lies inside a window of ten; at a multiple of ten the count of given deals
            // would start again from 0. Three deals given is the full quota for both modes used
            // here.
            t.m_PlayCount = 5;
            t.m_TSDealsGiven = 3;
            // The quota test draws first; the next draw chooses the exchange.
            PinClock(60000 + s);
            GetMyRand();
            // Remainders 0 to 9 choose the exchange, ten of the hundred. This predicts what
            // ShuffleCards will do, so the clock is pinned again below to replay the same two
            // draws from the start.
            const bool exchange = GetMyRand() % 100 <= 9;
            PinClock(60000 + s);
            t.ShuffleCards();

            ExpectWholeDeal(t);
            EXPECT_EQ(t.m_pTSOutCard, nullptr);
            EXPECT_EQ(t.m_TSWhoLord, -1);
            if (version == DDZ_VERSION_NORMAL) {
                EXPECT_EQ(t.m_current_laiziValue, 0);
            } else {
                EXPECT_TRUE(t.m_current_laiziValue >= 3 && t.m_current_laiziValue <= 14);
            }
            EXPECT_TRUE(t.m_LordCards[0].value <= t.m_LordCards[1].value &&
                        t.m_LordCards[1].value <= t.m_LordCards[2].value);
            // The bottom cards have been sorted by value, so they are compared with deck positions
            // 51 to 53 as a set and not one by one.
            EXPECT_EQ(SetOf({t.m_LordCards[0], t.m_LordCards[1], t.m_LordCards[2]}),
                      DeckPositions(t, 51, 1, 54));
            const CardSet dealtToUser = DeckPositions(t, 1, 3, 51);
            if (!exchange) {
                ++plain;
                EXPECT_EQ(SetOf(Cards(t.left)), DeckPositions(t, 0, 3, 51));
                EXPECT_EQ(SetOf(Cards(t.center)), dealtToUser);
                EXPECT_EQ(SetOf(Cards(t.right)), DeckPositions(t, 2, 3, 51));
            } else {
                ++swapped;
                std::vector<CCard> all = Cards(t.left);
                for (const CCard& c : Cards(t.center)) all.push_back(c);
                for (const CCard& c : Cards(t.right)) all.push_back(c);
                EXPECT_EQ(SetOf(all), DeckPositions(t, 0, 1, 51));
                // An exchange may leave the user's hand as it was when there is nothing to trade,
                // so a change is counted here and required only once over the whole run.
                if (SetOf(Cards(t.center)) != dealtToUser) ++userChanged;
            }
            if (HasFailure()) return;
        }
        EXPECT_GT(swapped, 10);
        // Bounds the exchange rate from above: of 400 deals, 44 exchanges pass (356 > 352) and 45
        // fail (355 < 360). The check before it keeps the exchange branch from going untested.
        EXPECT_GT(plain, 8 * swapped);
        EXPECT_GT(userChanged, 0);
    }
}

TEST_F(RandomDeal, ADeckWithoutAWildCandidateGivesNoWildValue) {
    t.m_ddz_version_for_ddz = DDZ_VERSION_LAIZI;
    for (CCard& c : t.m_AllCards) c = CCard{0, CV_Two};
    // A stale value is planted so that the 0 expected below must have been written by the call.
    t.m_current_laiziValue = 9;
    t.GetRandLaiziCardValue();
    EXPECT_EQ(t.m_current_laiziValue, 0);
}

// The exchange of the user's strong cards, from a hand set up by hand: the
// user's 17 cards, three bottom cards, and the other 34 cards as the
// computers' interleaved list.
struct ExchangeCase {
    const char* name;
    // Lets the test library print a case by its name instead of dumping its bytes.
    friend void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }
    std::vector<CCard> user;
    std::vector<CCard> bottom;
    // Expected counts of values in the user's hand afterwards.
    std::vector<std::pair<int, int>> userCounts;
    bool unchanged;  // the user's hand keeps exactly its cards
};

// Uses colours 0 and 1 for each value, so a case that adds more cards of the same value must take
// colours 2 and 3.
std::vector<CCard> Pairs(std::initializer_list<int> values) {
    std::vector<CCard> out;
    for (int v : values) {
        out.push_back({0, v});
        out.push_back({1, v});
    }
    return out;
}

std::vector<CCard> Join(std::vector<CCard> a, const std::vector<CCard>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Exchange : public ::testing::TestWithParam<ExchangeCase> {
protected:
    void TearDown() override { UnpinClock(); }
};

TEST_P(Exchange, TradesTheUsersStrongCards) {
    const ExchangeCase& c = GetParam();
    // These sizes guard the indexing of the bottom cards below and the sum 17 + 3 + 34 = 54.
    ASSERT_EQ(c.user.size(), 17u);
    ASSERT_EQ(c.bottom.size(), 3u);
    for (int64_t s = 300; s < 320; ++s) {
        PinClock(s);
        DealTable t;
        t.ResetAllCards();
        std::vector<CCard> list;
        for (const CCard& d : t.m_AllCards) {
            auto is = [&](const CCard& x) { return x.color == d.color && x.value == d.value; };
            if (std::none_of(c.user.begin(), c.user.end(), is) &&
                std::none_of(c.bottom.begin(), c.bottom.end(), is)) {
                list.push_back(d);
            }
        }
        // Also checks the case itself: a card listed twice, or one not in the deck, would leave
        // more than 34 cards here.
        ASSERT_EQ(list.size(), 34u);
        // The exchange writes the cards it takes from the user into the list, so a copy is kept
        // for the cases where nothing may move.
        const std::vector<CCard> dealt = list;
        SetHand(t.center, c.user);
        for (int i = 0; i < 3; ++i) t.m_LordCards[i] = c.bottom[i];
        SetHand(t.left, {});
        SetHand(t.right, {});

        EXPECT_EQ(t.CheckAndExChangePlayerCard(34, list.data()), 0);
        // SetHand left both counts at 0, and the whole-deal check reads only as many cards as the
        // count says.
        t.left.m_nCardsCount = t.right.m_nCardsCount = 17;
        for (int k = 0; k < 17; ++k) {
            // The computers' list is interleaved: even entries go to the left and odd ones to the
            // right, up to entries 32 and 33 for k = 16.
            EXPECT_TRUE(SameCard(CardAt(t.left, k), list[2 * k]));
            EXPECT_TRUE(SameCard(CardAt(t.right, k), list[2 * k + 1]));
        }
        for (PlayingCards* h : {&t.left, &t.center, &t.right}) h->FlushCardsTable();
        ExpectWholeDeal(t);

        if (c.unchanged) {
            EXPECT_EQ(Values(Cards(t.center)), Values(c.user));
            for (int i = 0; i < 34; ++i) EXPECT_TRUE(SameCard(list[i], dealt[i]));
        }
        for (const auto& [value, n] : c.userCounts) {
            EXPECT_EQ(CountValue(t.center, value), n) << "value " << value << ", clock " << s;
        }
        if (HasFailure()) return;
    }
}

// A lone 3 keeps the user's exchange list from being empty.
const std::vector<CCard> kWeakRest = Join({{0, 3}}, Pairs({5, 6, 8, 9, 11, 12}));

// The weak rest holds 13 cards, so most cases add four to reach 17. A trade needs its counterpart
// in the computers' list: the big joker goes when the small one is there, but stays when the small
// one is a bottom card. With three twos the user keeps one, and the fourth lies at the bottom. The
// case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Deals, Exchange,
    ::testing::Values(
        ExchangeCase{"NothingStrong",
                     Join(Join(kWeakRest, Pairs({14})), {{2, 13}, {3, 13}}),
                     {{4, 16}, {4, 17}, {0, 15}}, {}, true},
        ExchangeCase{"BigJokerForTheSmallOne",
                     Join(Join(kWeakRest, {{4, 17}, {0, 14}}), {{0, 13}, {0, 4}}),
                     {{0, 15}, {1, 15}, {2, 15}},
                     {{CV_BigJoker, 0}, {CV_SmallJoker, 1}}, false},
        ExchangeCase{"BigJokerKeptWhenTheSmallOneIsABottomCard",
                     Join(Join(kWeakRest, {{4, 17}, {0, 14}}), {{0, 13}, {0, 4}}),
                     {{4, 16}, {1, 15}, {2, 15}}, {{CV_BigJoker, 1}, {CV_SmallJoker, 0}}, true},
        ExchangeCase{"ThreeTwosGiveTwoAway",
                     Join(Join(kWeakRest, {{0, 15}, {1, 15}, {2, 15}}), {{0, 14}}),
                     {{4, 16}, {4, 17}, {3, 15}}, {{CV_Two, 1}}, false},
        ExchangeCase{"OneTwoIsKeptButTheJokerGoes",
                     Join(Join(kWeakRest, {{0, 15}, {4, 16}}), {{0, 14}, {0, 4}}),
                     {{4, 17}, {1, 15}, {2, 15}}, {{CV_Two, 1}, {CV_SmallJoker, 0}}, false},
        // The rocket alone (no two, no bomb) does not start the exchange.
        ExchangeCase{"TheRocketAloneIsKept",
                     Join(Join(kWeakRest, {{4, 16}, {4, 17}}), {{0, 14}, {0, 4}}),
                     {{0, 15}, {1, 15}, {2, 15}}, {{CV_BigJoker, 1}, {CV_SmallJoker, 1}}, true},
        ExchangeCase{"TheRocketWithATwoLosesTheBigJoker",
                     Join(Join(kWeakRest, {{4, 16}, {4, 17}}), {{0, 14}, {0, 15}}),
                     {{3, 15}, {1, 15}, {2, 15}},
                     {{CV_BigJoker, 0}, {CV_SmallJoker, 1}, {CV_Two, 1}}, false},
        // With two bombs the first exchange shortens the bomb table and the
        // second bomb stays.
        ExchangeCase{"OneOfTwoBombsIsBroken",
                     Join({{0, 3}, {0, 7}, {1, 7}, {2, 7}, {3, 7}, {0, 9}, {1, 9}, {2, 9}, {3, 9}},
                          Pairs({5, 11, 12, 14})),
                     {{4, 16}, {4, 17}, {0, 15}}, {{7, 3}, {9, 4}}, false}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

TEST(DealingLord, TheLandlordTakesTheBottomCards) {
    // With -1 nobody is landlord: the hands stay at 17 and the bottom cards are counted apart. For
    // seats 0 to 2 the chosen hand must grow to 17 + 3 = 20.
    for (int lord = -1; lord < 3; ++lord) {
        for (int64_t s = 40; s < 60; ++s) {
            PinClock(s);
            DealTable t;
            t.ShuffleCards();
            t.m_nCurrentLord = lord;
            t.DealingLord();
            ExpectWholeDeal(t, lord);
            // A second call in the same round changes nothing.
            t.DealingLord();
            ExpectWholeDeal(t, lord);
            if (::testing::Test::HasFailure()) {
                // There is no fixture to release the clock here, so both ways out of the test do
                // it.
                UnpinClock();
                return;
            }
        }
    }
    UnpinClock();
}

TEST(DealingLord, TheScriptedLandlordSwitchesToItsLandlordPlan) {
    struct Case {
        int whoLord;
        int lord;
        bool planSet;
        const char* landlordPlan;
        bool switched;
    };
    // The switch needs all three conditions at once: the landlord is the scripted seat, a plan is
    // still set, and the landlord plan is not empty. Each false row breaks one of them, and the
    // pointer must then stay as it was.
    const Case cases[] = {
        {2, 2, true, "M,;", true},
        {0, 0, true, "3,;", true},
        {2, 0, true, "M,;", false},   // another seat became landlord
        {2, 2, true, "", false},      // no landlord plan
        {2, 2, false, "M,;", false},  // the plan was dropped
        {0, -1, true, "M,;", false},  // nobody called
    };
    for (const Case& c : cases) {
        DealTable t;
        // How this deal turns out does not matter, so the clock is not pinned: the record, the
        // scripted seat, the plan pointer and the landlord are all overwritten below.
        t.ShuffleCards();
        std::memset(&t.m_TSMustWinCard, 0, sizeof(t.m_TSMustWinCard));
        t.m_TSMustWinCard.whoLord = static_cast<int8_t>(c.whoLord);
        std::strcpy(t.m_TSMustWinCard.plordOutcard, "K,;");
        std::strcpy(t.m_TSMustWinCard.plordOutcard2, c.landlordPlan);
        t.m_TSWhoLord = static_cast<int8_t>(c.whoLord);
        // The plan is a pointer into the table's own record, and null stands for a dropped plan.
        t.m_pTSOutCard = c.planSet ? t.m_TSMustWinCard.plordOutcard : nullptr;
        t.m_nCurrentLord = c.lord;
        t.DealingLord();
        char* expected = c.switched ? t.m_TSMustWinCard.plordOutcard2
                                    : (c.planSet ? t.m_TSMustWinCard.plordOutcard : nullptr);
        // Compares addresses, not texts: the table must point at the right field of its record,
        // and a copy with equal text would fail.
        EXPECT_EQ(t.m_pTSOutCard, expected) << c.whoLord << " " << c.lord << " " << c.landlordPlan;
    }
}

}  // namespace
}  // namespace deal_test
