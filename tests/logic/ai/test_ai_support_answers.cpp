// The finders' yes/no answers that HoldsPlayAbove remembers against the
// finders asked afresh: random hands, each asked a run of questions (every
// type, sizes, values to beat, with and without a wild value) over and over,
// mixed with hands that differ only in the colours or the order of their
// cards and with questions that differ in one part only.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ai/ai_support.h"
#include "cards/playing_cards.h"
#include "logic/test_deck.h"

namespace {

struct Question {
    int type;
    int need;
    int value;
    int wild;
};

bool Fresh(const PlayingCards& h, const Question& q) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);
    if (n < 1) return false;
    CCard out[MAX_PLAY_CARDS];
    return CGame_Base::Search_Cards_byType(q.type, n, cards, q.need, out, q.value, EffectiveWild(q.wild)) !=
           CT_Invalid;
}

}  // namespace

TEST(HeldAnswersTest, RememberedAnswersAreTheFindersAnswers) {
    std::mt19937 rng(35u);
    std::vector<CCard> deck = Deck();
    int yes = 0, asked = 0;
    for (int k = 0; k < 1500; ++k) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int wild = (k % 3 == 0) ? 0 : CV_Min + static_cast<int>(rng() % 12);
        const int n = 1 + static_cast<int>(rng() % MAX_PLAY_CARDS);
        PlayingCards a, b;
        a.m_laiziValue = wild;
        a.SetCards(n, deck.data());
        // The same values in other colours where the deck has them.
        std::vector<CCard> recoloured(deck.begin(), deck.begin() + n);
        for (CCard& c : recoloured) {
            if (c.color < CC_Joker) c.color = (c.color + 1 + static_cast<int>(rng() % 3)) % 4;
        }
        b.m_laiziValue = wild;
        b.SetCards(n, recoloured.data());
        std::vector<Question> questions;
        for (int q = 0; q < 12; ++q) {
            const int type = CT_Single + static_cast<int>(rng() % (CT_FourTD - CT_Single + 1));
            const int need = 1 + static_cast<int>(rng() % 12);
            const int value = static_cast<int>(rng() % 1200);
            questions.push_back({type, need, value, rng() % 4 == 0 ? 0 : wild});
            // One part changed.
            Question near = questions.back();
            switch (rng() % 3) {
                case 0: near.value += 1; break;
                case 1: near.need += 1; break;
                default: near.wild = near.wild == 0 ? wild : 0; break;
            }
            questions.push_back(near);
        }
        for (int round = 0; round < 3; ++round) {
            for (const Question& q : questions) {
                for (const PlayingCards* h : {&a, &b}) {
                    const bool remembered = ai::HoldsPlayAbove(h, q.type, q.need, q.value, q.wild);
                    ASSERT_EQ(remembered, Fresh(*h, q))
                        << "hand " << k << " type " << q.type << " need " << q.need << " value " << q.value;
                    yes += remembered ? 1 : 0;
                    ++asked;
                }
            }
        }
    }
    // Both answers were common.
    EXPECT_GT(yes, asked / 100);
    EXPECT_LT(yes, asked - asked / 20);
}
