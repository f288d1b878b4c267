// The farmers' follows: the partnership checks that make a farmer pass, the
// next farmer's bomb for a partner down to one card, the search by table type
// with its stops, and on random positions the contract of every follow (a
// play that the session takes, no hand changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ai_follow_position.h"

namespace {

using ai_test::Answer;
using ai_test::HandBytes;
using ai_test::LayOut;
using ai_test::Position;
using ai_test::Rule;
using ai_test::Table;

// The landlord at seat 2: next farmer 0, pre farmer 1.
using FarmerFollowTest = ai_test::LeadTest;

constexpr int kNext = 0;
constexpr int kPre = 1;

// Rows are aggregate-initialised in this order and may stop after `played`; a row that sets
// `marked` or `wild` has to spell out the fields before it, as in "", "", 0, 14.
struct FarmerCase {
    Position p;
    int seat;
    // Compared with the text from Answer: card values in ascending order, so the rocket reads "16
    // 17" and four with two singles "3 4 8 8 8 8", whatever order the rule wrote them in.
    const char* played;            // "" a pass
    const char* partnerLast = "";  // the partner's earlier play in this trick, when not on the table
    int marked = 0;                // the seat's m_PartnerShowHand before
    int wild = 0;                  // the round's wild value
};

// The one table serves all the rows, so whatever a row changes has to be set again for the next
// one; the wild value and the mark are therefore written even when they are 0.
template <std::size_t N>
void Check(Table& table, Rule rule, const FarmerCase (&cases)[N]) {
    for (const FarmerCase& c : cases) {
        // Has to come before LayOut: Deal copies the wild value into the hands before analysing
        // them, and OnTable types and values the play with it.
        table.m_current_laiziValue = c.wild;
        LayOut(table, c.p);
        PlayingCards* partner = table.GetUserClassForFlags(c.seat == kNext ? kPre : kNext);
        const std::vector<CCard> last = card_text::Cards(c.partnerLast);
        // An empty text keeps what LayOut wrote, which matters when the partner made the play on
        // the table: its last play is then that play, not an empty one.
        if (!last.empty()) {
            for (std::size_t i = 0; i < last.size(); ++i) {
                partner->m_LastCards[i].color = last[i].color;
                partner->m_LastCards[i].value = last[i].value;
            }
            partner->m_LastCount = static_cast<signed char>(last.size());
            std::vector<CCard> copy = last;
            // Typed and valued with wild value 0, whatever the round has; the rows that give a
            // `partnerLast` are all classic ones. The check takes a mutable pointer, hence the
            // copy.
            const int type = CGame_Base::CheckCardsType(static_cast<int>(copy.size()), copy.data(), 0, 0);
            partner->m_LastPlayValue = CGame_Base::CarculateCardsValue(type, static_cast<int>(copy.size()), copy.data(), 0);
        }
        // Set after LayOut, because the deal starts the farmers' notes afresh. The snapshot below
        // has to follow this last write to a hand.
        table.GetUserClassForFlags(c.seat)->m_PartnerShowHand = static_cast<signed char>(c.marked);
        const HandBytes before(table);
        EXPECT_EQ(Answer(table, rule, c.seat), c.played) << c.p.why;
        // With `true` the partner mark and the memo fields are masked out, so a rule may write its
        // notes but no other byte of the three hands.
        EXPECT_EQ(HandBytes::Changed(before, table, true), "") << c.p.why;
    }
}

TEST_F(FarmerFollowTest, PartnershipChecksAndThePartnersLastCard) {
    // Neighbouring rows often differ in one fact that turns the answer. In the first two, the same
    // hands meet the same ace: made by seat 0 it is the partner's and the answer is a pass, made
    // by seat 2 it is the landlord's and the answer is 15.
    static const FarmerCase cases[] = {
        {{"pre: the partner's ace stands, it passes", "5 5 7 7", "3 4 6 8 9 2", "5 7 10 J K", "A", kNext}, kPre, ""},
        {{"pre: the landlord's ace, it plays its odd 2", "5 5 7 7", "3 4 6 8 9 2", "5 7 10 J K", "A", 2}, kPre,
         "15"},
        {{"next: a 2 in the partner's last play, it passes", "3 4 6 8 9 B", "5 5 7 7", "5 7 10 J K", "s", 2}, kNext,
         "", "2"},
        {{"next: an ace in the partner's last play, it beats the landlord", "3 4 6 8 9 B", "5 5 7 7", "5 7 10 J K",
          "s", 2},
         kNext, "17", "A"},
        {{"next: the partner's last card above its lowest, the landlord unarmed: a bomb", "3 7 7 7 7 9 K", "Q",
          "6 8 10 J A", "5", 2},
         kNext, "7 7 7 7"},
        {{"the same, the landlord's bomb is stronger: no bomb, its single", "3 7 7 7 7 9 K", "Q",
          "8 8 8 8 6 10 J A", "5", 2},
         kNext, "9"},
        {{"the same holding the rocket: the rocket", "3 9 K s B", "Q", "8 8 8 8 6 10 J A", "5", 2}, kNext,
         "16 17"},
        {{"a pair straight found by the search: it passes", "6 6 7 7 8 8 3 J K", "4 4", "10 Q A 2 2",
          "3 3 4 4 5 5", 2},
         kNext, ""},
        // Aces wild: the plan beats the 5 first with the Q, which the
        // landlord's wild ace beats, and so leads its safe triple. That is no
        // answer to a single: it is not played (the session would turn it
        // into a pass and count a refused move).
        {{"the show hand's plan leads a triple on a single: not played", "Q 3 3 3", "4 4 7 7", "A 9 8", "5", 2},
         kNext, "", "", 0, 14},
        {{"not marked: its single", "3 9 K", "4 4 6 6", "6 8 10 J A", "5", 2}, kNext, "9"},
        {{"marked by the partner: it passes", "3 9 K", "4 4 6 6", "6 8 10 J A", "5", 2}, kNext, "", "", 1},
        {{"pre: the partner one play from out, the landlord cannot beat it: pass", "J J", "9 9 10 10 3 4",
          "3 5 7 9 K", "8 8", kNext},
         kPre, ""},
        {{"pre: the landlord can beat the partner: a low pair over the partner's", "J J", "9 9 10 10 3 4",
          "Q Q 3 5 7", "8 8", kNext},
         kPre, "9 9"},
    };
    Check(table, &CGame::AutoGetNormalCards_Gen, cases);
}

TEST_F(FarmerFollowTest, SearchByTableTypeStopsForThePartner) {
    // These rows call the search itself. Against a landlord holding only a queen (12), the jack
    // (11) would beat the 9 but is too low, so "3 5 J Q K" gives 12, "3 5 J K" gives 13 and "3 5
    // J" gives nothing.
    static const FarmerCase next[] = {
        {{"the landlord down to a queen: a single at least as high, the equal one", "3 5 J Q K", "3 4", "Q", "9",
          2},
         kNext, "12"},
        {{"the same without the queen: the king", "3 5 J K", "3 4", "Q", "9", 2}, kNext, "13"},
        {{"the same with nothing as high: no answer", "3 5 J", "3 4", "Q", "9", 2}, kNext, ""},
        {{"the partner after it holds a spare single above: it stops", "4 4 6 6 2", "3 9 10 10", "6 8 J A K", "5",
          2},
         kNext, ""},
        {{"the partner's singles are low: the odd 2", "4 4 6 6 2", "3 4 10 10", "6 8 J A K", "5", 2}, kNext, "15"},
    };
    Check(table, &CGame::AutoGetNormalCards_Gen_next_Patch, next);
    // The last two rows share the farmer's hand and the table; only the landlord's hand changes,
    // from "K" (one play from out) to "K A", and the answer goes from none to the four with two
    // singles.
    static const FarmerCase pre[] = {
        {{"the partner's play stands: it stops before its 2", "9 9 J", "3 5 2 s", "6 7 10 K A", "8", kNext}, kPre,
         ""},
        {{"the landlord's play: the odd 2", "9 9 J", "3 5 2 s", "6 7 10 K A", "8", 2}, kPre, "15"},
        {{"four with two singles, the landlord one play from out, the show hand finishes", "9 9 J",
          "8 8 8 8 3 4", "K", "5 5 5 5 6 7", 2},
         kPre, "3 4 8 8 8 8"},
        {{"the same when the rest cannot be finished: no candidate", "9 9 J", "8 8 8 8 3 4 5 6", "K",
          "5 5 5 5 6 7", 2},
         kPre, ""},
        {{"the landlord further from out: followed", "9 9 J", "8 8 8 8 3 4 5 6", "K A", "5 5 5 5 6 7", 2}, kPre,
         "3 4 8 8 8 8"},
    };
    Check(table, &CGame::AutoGetNormalCards_Gen_pre_Patch, pre);
}

// Random positions in classic and wild rounds: whatever a follow answers is
// cards of the seat's hand that the session's check accepts against the
// table, and no decision changes a hand beyond the farmers' notes.
TEST_F(FarmerFollowTest, EveryFollowAnswersAPlayThatBeatsTheTableAndKeepsTheHands) {
    // A fixed seed repeats the same rounds on the same standard library, so the round number in a
    // failure message is enough to find the position again.
    std::mt19937 rng(20261226);
    static constexpr int kTypes[] = {CT_Single, CT_Double, CT_Three, CT_Three1, CT_SingleS, CT_DoubleS, CT_ThreeS,
                                     CT_ThreeD, CT_FourD, CT_Bomb, CT_Three2, CT_ThreeTD, CT_FourTD};
    // Card counts parallel to kTypes: one index picks both, so the two lists must grow together.
    // Index 9, for instance, is CT_Bomb with 4 cards.
    static constexpr int kNeed[] = {1, 2, 3, 4, 5, 6, 6, 8, 6, 4, 5, 10, 8};
    int answered = 0, positions = 0;
    for (int round = 0; round < 1500; ++round) {
        // Even rounds are classic; odd ones draw a wild value from 3 to 14, so the 2 (15) and the
        // two jokers (16, 17) are never wild.
        const int wild = round % 2 == 0 ? 0 : 3 + static_cast<int>(rng() % 12);
        table.m_current_laiziValue = wild;
        table.m_nCurrentLord = static_cast<int>(rng() % 3);
        std::vector<CCard> deck;
        for (int v = 3; v <= 15; ++v) {
            for (int c = 0; c < 4; ++c) deck.push_back(CCard{c, v});
        }
        deck.push_back(CCard{4, 16});
        deck.push_back(CCard{4, 17});
        std::shuffle(deck.begin(), deck.end(), rng);
        // Runs on through the deck across the seats, so no card is dealt twice. The largest hands,
        // 20 + 17 + 17, use exactly the 54 cards and leave nothing for the table play.
        std::size_t at = 0;
        for (int seat = 0; seat < 3; ++seat) {
            const int n = 1 + static_cast<int>(rng() % (seat == table.m_nCurrentLord ? 20 : 17));
            CCard hand[MAX_PLAY_CARDS];
            for (int i = 0; i < n; ++i) hand[i] = deck[at++];
            PlayingCards* h = table.GetUserClassForFlags(seat);
            h->NewGame();
            h->m_laiziValue = wild;
            CGame_Base::SortCards(n, hand, wild);
            ASSERT_EQ(h->SetCards(n, hand), 0);
        }
        // The play on the table: the first of a few random types that the
        // seat before the decider can make from the rest of the deck.
        const int seat = static_cast<int>(rng() % 3);
        // The seat just before the decider in turn order: for seat 0 it is (0 + 2) % 3 = 2.
        const int by = (seat + 2) % 3;
        std::vector<CCard> rest(deck.begin() + static_cast<long>(at), deck.end());
        CGame_Base::SortCards(static_cast<int>(rest.size()), rest.data(), wild);
        CCard play[MAX_PLAY_CARDS];
        int type = CT_Invalid, need = 0;
        for (int tries = 0; tries < 6 && type == CT_Invalid; ++tries) {
            const int k = static_cast<int>(rng() % std::size(kTypes));
            // A new copy for each try, since the search gets a mutable pointer and `rest` must
            // stay sorted and whole for the next type.
            std::vector<CCard> pool = rest;
            if (CGame_Base::Search_Cards_byType(kTypes[k], static_cast<int>(std::min<std::size_t>(pool.size(), 20)),
                                                pool.data(), kNeed[k], play, 0, wild) != CT_Invalid) {
                type = kTypes[k];
                need = kNeed[k];
            }
        }
        // Six tries may find nothing, above all when few cards are left; the round is then dropped
        // and not counted as a position.
        if (type == CT_Invalid) continue;
        std::vector<CCard> copy(play, play + need);
        // The table takes the type the check returns, with the searched type passed along, and not
        // the searched type itself. The check works on `copy`, so `play` can still be recorded as
        // the last play below.
        table.m_currentPlayCardsType = CGame_Base::CheckCardsType(need, copy.data(), static_cast<signed char>(wild),
                                                                  static_cast<signed char>(type));
        if (table.m_currentPlayCardsType == CT_Invalid) continue;
        table.m_currentPlayCardsCount = need;
        table.m_currentPlayCardsValue = CGame_Base::CarculateCardsValue(table.m_currentPlayCardsType, need, copy.data(), wild);
        PlayingCards* h = table.GetUserClassForFlags(by);
        for (int i = 0; i < need; ++i) {
            h->m_LastCards[i].color = play[i].color;
            h->m_LastCards[i].value = play[i].value;
        }
        h->m_LastCount = static_cast<signed char>(need);
        h->m_LastPlayValue = table.m_currentPlayCardsValue;
        // Marks the deciding seat in about one round of four, so that both marked and unmarked
        // decisions are met.
        table.GetUserClassForFlags(seat)->m_PartnerShowHand = static_cast<signed char>(rng() % 4 == 0);

        ++positions;
        const HandBytes before(table);
        const int r = table.AutoGetCards(seat, table.m_currentPlayCardsType, &count, out);
        // Tested before the pass is skipped, so a decision to pass must leave the hands alone too.
        ASSERT_EQ(HandBytes::Changed(before, table, true), "") << "round " << round;
        if (r == CT_Invalid) continue;
        ++answered;
        ASSERT_TRUE(table.GetUserClassForFlags(seat)->Holds(count, out)) << "round " << round;
        std::vector<CCard> check(out, out + count);
        // The check must return the very type the rule claimed; an answer that is legal but named
        // as another type fails here.
        ASSERT_EQ(table.CheckCards(count, check.data(), -1), r) << "round " << round;
        // Filled again from `out`, so the value does not depend on what the check may have done to
        // its buffer.
        check.assign(out, out + count);
        EXPECT_GT(CGame_Base::CarculateCardsValue(r, count, check.data(), wild), table.m_currentPlayCardsValue)
            << "round " << round;
        // The memo type is masked out of the byte comparison above, so its range is checked here,
        // for all three seats.
        for (int s = 0; s < 3; ++s) {
            const int memo = table.GetUserClassForFlags(s)->m_MemoType;
            EXPECT_TRUE(memo == CT_Invalid || (memo >= CT_Single && memo <= CT_FourTD)) << "round " << round;
        }
    }
    // Guards against a test that passes because it skipped nearly everything: more than 1000 of
    // the 1500 rounds must reach a decision.
    EXPECT_GT(positions, 1000);
    EXPECT_GT(answered, positions / 10);  // the follows do answer
}

}  // namespace
