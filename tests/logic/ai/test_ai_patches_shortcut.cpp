// The bombs patches without their trials: the "only bombs left" patch
// decides without it when the hand holds more than bombs and the rocket could
// ever take out, and the "bombs plus one play" patch remembers what its trial
// left of a hand it saw with the same cards, which the "bombs and one play"
// patch asked after it reads too. On random hands of bombs,
// rockets, wild cards and a few other cards, with and without a wild value,
// leading and following, asked twice in a row, the answers, the cards
// answered and every byte of the hand are those of the trials (the shortcuts
// off with the undo snapshots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "ai_test_table.h"
#include "cards/playing_cards.h"
#include "cards/utils.h"

namespace {

struct Position {
    std::vector<CCard> hand;
    int wild = 0;
    std::vector<CCard> onTable;  // empty: a free lead
};

CCard Card(int color, int value) { return CCard{color, value}; }

Position RandomPosition(std::mt19937& rng) {
    Position p;
    p.wild = (rng() % 3 == 0) ? 0 : CV_Min + static_cast<int>(rng() % 12);
    std::vector<int> values;
    for (int v = CV_Min; v <= CV_Two; ++v) values.push_back(v);
    std::shuffle(values.begin(), values.end(), rng);
    size_t next = 0;
    const int bombs = static_cast<int>(rng() % 4);
    for (int b = 0; b < bombs; ++b) {
        const int v = values[next++];
        // A bomb of four, or of fewer natural cards the wild cards complete.
        const int natural = (p.wild != 0 && v != p.wild && rng() % 3 == 0) ? 1 + static_cast<int>(rng() % 3) : 4;
        for (int c = 0; c < natural; ++c) p.hand.push_back(Card(CC_Spade + c, v));
    }
    if (rng() % 3 == 0) {
        p.hand.push_back(Card(CC_Joker, CV_SmallJoker));
        if (rng() % 4 != 0) p.hand.push_back(Card(CC_Joker, CV_BigJoker));
    }
    const int others = static_cast<int>(rng() % 4) - 1;
    for (int k = 0; k < others && next < values.size(); ++k) {
        const int v = values[next++];
        const int copies = 1 + static_cast<int>(rng() % 3);
        for (int c = 0; c < copies; ++c) p.hand.push_back(Card(CC_Spade + c, v));
    }
    if (p.wild != 0 && std::find(values.begin(), values.begin() + static_cast<long>(next), p.wild) ==
                           values.begin() + static_cast<long>(next)) {
        const int wilds = static_cast<int>(rng() % 5);
        for (int c = 0; c < wilds; ++c) p.hand.push_back(Card(CC_Spade + c, p.wild));
    }
    if (p.hand.size() > MAX_PLAY_CARDS) p.hand.resize(MAX_PLAY_CARDS);
    if (p.hand.empty()) p.hand.push_back(Card(CC_Heart, CV_A));
    std::shuffle(p.hand.begin(), p.hand.end(), rng);
    switch (rng() % 3) {
        case 0: break;
        case 1: p.onTable = {Card(CC_Diamond, CV_Min + static_cast<int>(rng() % 12))}; break;
        default: {
            const int v = CV_Min + static_cast<int>(rng() % 12);
            for (int c = 0; c < 4; ++c) p.onTable.push_back(Card(CC_Spade + c, v));
        }
    }
    return p;
}

struct Answer {
    int type = 0;
    int count = 0;
    std::vector<unsigned char> out;
    std::vector<unsigned char> hand;
    bool operator==(const Answer& o) const {
        return type == o.type && count == o.count && out == o.out && hand == o.hand;
    }
};

using Patch = int (CGame::*)(int*, CCard*, int);

// The answers of the patches, asked in turn, to the position; twice.
std::vector<Answer> Ask(const Position& p, const std::vector<Patch>& patches) {
    ai_test::Table table;
    table.m_current_laiziValue = p.wild;
    table.Set(0, "3");
    table.Set(1, "4");
    PlayingCards* hand = table.GetUserClassForFlags(2);
    hand->m_laiziValue = p.wild;
    hand->SetCards(static_cast<int>(p.hand.size()), p.hand.data());
    // As in a round, the hand was last rebuilt by a trial's undo.
    CCard one = hand->CardAt(0);
    hand->Will_play(1, &one);
    hand->Will_Un_play();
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
        for (Patch patch : patches) {
            Answer a;
            CCard out[MAX_PLAY_CARDS] = {};
            a.type = (table.*patch)(&a.count, out, 2);
            const auto* o = reinterpret_cast<const unsigned char*>(out);
            a.out.assign(o, o + sizeof(out));
            const auto* h = reinterpret_cast<const unsigned char*>(hand);
            a.hand.assign(h, h + sizeof(PlayingCards));
            answers.push_back(a);
        }
    }
    return answers;
}

}  // namespace

TEST(BombsShortcutTest, AnswersAndHandsAreThoseOfTheTrials) {
    PinClock(1767225600);
    struct Case {
        std::vector<Patch> patches;
        const char* name;
    };
    // The "bombs and one play" patch reads what the "bombs plus one" patch's
    // trial left of the same cards, so it is asked after it.
    for (const Case& c : {Case{{&CGame::AI_Patch3}, "only bombs"}, Case{{&CGame::AI_Patch2}, "bombs plus one"},
                          Case{{&CGame::AI_Patch2, &CGame::AI_Patch6}, "bombs plus one, then bombs and one"}}) {
        std::mt19937 rng(2026u);
        long rebuildsWith = 0, rebuildsWithout = 0;
        int answered = 0, declined = 0;
        for (int k = 0; k < 4000; ++k) {
            const Position p = RandomPosition(rng);
            long compared = 0, differed = 0;
            PlayingCards::UseRebuildMemo(false);
            PlayingCards::CrossCheckDecomposition(true);
            const std::vector<Answer> with = Ask(p, c.patches);
            PlayingCards::CrossCheckTotals(&compared, &differed);
            rebuildsWith += compared;
            PlayingCards::CrossCheckDecomposition(true);
            PlayingCards::UseUndoSnapshots(false);
            const std::vector<Answer> without = Ask(p, c.patches);
            PlayingCards::UseUndoSnapshots(true);
            PlayingCards::CrossCheckTotals(&compared, &differed);
            rebuildsWithout += compared;
            PlayingCards::CrossCheckDecomposition(false);
            PlayingCards::UseRebuildMemo(true);
            ASSERT_TRUE(with == without) << c.name << ", position " << k;
            (with[0].type == CT_Invalid ? declined : answered) += 1;
        }
        // Both answers were common, and the shortcuts saved trials.
        EXPECT_GT(answered, 200) << c.name;
        EXPECT_GT(declined, 1000) << c.name;
        EXPECT_LT(rebuildsWith, rebuildsWithout - 1000) << c.name;
    }
    UnpinClock();
}
