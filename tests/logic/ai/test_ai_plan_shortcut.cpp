// The finishing plans stop planning once the plan can no longer be led. On
// random hands for the three seats, with and without a wild value, on a free
// table and following a play, with the values the callers pass and either
// state of the partner's flag, the answers, the cards answered and every
// byte of the three hands are those of the full plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/ai_support.h"
#include "ai_test_table.h"
#include "cards/playing_cards.h"
#include "cards/utils.h"

namespace {

struct Position {
    std::vector<CCard> hands[3];
    int wild = 0;
    std::vector<CCard> onTable;  // empty: a free lead
    int value = 0;               // what the caller passes
    int partnerFlag = 0;
};

std::vector<CCard> Deck() {
    std::vector<CCard> deck;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        for (int c = CC_Spade; c <= CC_Diamond; ++c) deck.push_back(CCard{c, v});
    }
    deck.push_back(CCard{CC_Joker, CV_SmallJoker});
    deck.push_back(CCard{CC_Joker, CV_BigJoker});
    return deck;
}

Position RandomPosition(std::mt19937& rng) {
    Position p;
    p.wild = (rng() % 3 == 0) ? CV_Min + static_cast<int>(rng() % 12) : 0;
    std::vector<CCard> deck = Deck();
    std::shuffle(deck.begin(), deck.end(), rng);
    size_t next = 0;
    for (auto& hand : p.hands) {
        const size_t n = 1 + rng() % 14;
        hand.assign(deck.begin() + static_cast<long>(next), deck.begin() + static_cast<long>(next + n));
        next += n;
    }
    // A play on the table from the cards left: a single, a pair or a triple
    // of one value, or nothing.
    const int kind = static_cast<int>(rng() % 4);
    if (kind > 0) {
        const int v = CV_Min + static_cast<int>(rng() % 13);
        for (int c = 0; c < kind; ++c) p.onTable.push_back(CCard{c, v});
    }
    switch (rng() % 4) {
        case 0: p.value = 0; break;
        case 1: p.value = 1; break;
        case 2: p.value = 2 + static_cast<int>(rng() % 3); break;
        default: p.value = CV_Min + static_cast<int>(rng() % 13);
    }
    p.partnerFlag = static_cast<int>(rng() % 2);
    return p;
}

struct Answer {
    int type = 0;
    int count = 0;
    std::vector<unsigned char> out;
    std::vector<unsigned char> hands;
    bool operator==(const Answer& o) const {
        return type == o.type && count == o.count && out == o.out && hands == o.hands;
    }
};

// The plan of `seat` (the landlord sits at 2), asked twice.
std::vector<Answer> Ask(const Position& p, int seat) {
    ai_test::Table table;
    table.m_current_laiziValue = p.wild;
    for (int s = 0; s < 3; ++s) {
        PlayingCards* hand = table.GetUserClassForFlags(s);
        hand->m_laiziValue = p.wild;
        std::vector<CCard> cards = p.hands[s];
        hand->SetCards(static_cast<int>(cards.size()), cards.data());
        hand->m_PartnerShowHand = static_cast<signed char>(p.partnerFlag);
    }
    if (p.onTable.empty()) {
        table.FreeTable();
    } else {
        std::vector<CCard> cards = p.onTable;
        const int n = static_cast<int>(cards.size());
        table.m_currentPlayCardsType =
            CGame_Base::CheckCardsType(n, cards.data(), static_cast<signed char>(p.wild), 0);
        table.m_currentPlayCardsCount = n;
        table.m_currentPlayCardsValue =
            CGame_Base::CarculateCardsValue(table.m_currentPlayCardsType, n, cards.data(), p.wild);
    }
    std::vector<Answer> answers;
    for (int ask = 0; ask < 2; ++ask) {
        Answer a;
        CCard out[MAX_PLAY_CARDS] = {};
        a.type = seat == 2 ? table.CardsPrompt_loard_Patch1(&a.count, out, seat, p.value)
                           : table.CardsPrompt_preand_next_Patch1(&a.count, out, seat, p.value);
        const auto* o = reinterpret_cast<const unsigned char*>(out);
        a.out.assign(o, o + sizeof(out));
        for (int s = 0; s < 3; ++s) {
            const auto* h = reinterpret_cast<const unsigned char*>(table.GetUserClassForFlags(s));
            a.hands.insert(a.hands.end(), h, h + sizeof(PlayingCards));
        }
        answers.push_back(a);
    }
    return answers;
}

}  // namespace

TEST(PlanShortcutTest, AnswersAndHandsAreThoseOfTheFullPlans) {
    PinClock(1767225600);
    for (int seat : {0, 1, 2}) {
        std::mt19937 rng(2027u + static_cast<unsigned>(seat));
        long rebuildsWith = 0, rebuildsWithout = 0;
        int answered = 0, declined = 0;
        for (int k = 0; k < 3000; ++k) {
            const Position p = RandomPosition(rng);
            long compared = 0, differed = 0;
            PlayingCards::UseRebuildMemo(false);
            PlayingCards::CrossCheckDecomposition(true);
            const std::vector<Answer> with = Ask(p, seat);
            PlayingCards::CrossCheckTotals(&compared, &differed);
            rebuildsWith += compared;
            PlayingCards::CrossCheckDecomposition(true);
            ai::UseFinishingPlanShortcut(false);
            const std::vector<Answer> without = Ask(p, seat);
            ai::UseFinishingPlanShortcut(true);
            PlayingCards::CrossCheckTotals(&compared, &differed);
            rebuildsWithout += compared;
            PlayingCards::CrossCheckDecomposition(false);
            PlayingCards::UseRebuildMemo(true);
            ASSERT_TRUE(with == without) << "seat " << seat << ", position " << k;
            (with[0].type == CT_Invalid ? declined : answered) += 1;
        }
        // Both answers were common, and stopping early saved trials.
        EXPECT_GT(answered, 200) << seat;
        EXPECT_GT(declined, 200) << seat;
        EXPECT_LT(rebuildsWith, rebuildsWithout - 500) << seat;
    }
    UnpinClock();
}
