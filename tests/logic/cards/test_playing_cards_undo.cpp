// Undoing a trial restores the bytes of the hand's last rebuild when the hand
// comes back to exactly its cards: the same script of trials, plays and
// changes behind the tables' back, run with the snapshots on and off, must
// leave every hand byte for byte alike after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "cards/playing_cards.h"
#include "logic/test_deck.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes* trace, const PlayingCards& h, int result) {
    const auto* p = reinterpret_cast<const unsigned char*>(&h);
    trace->insert(trace->end(), p, p + sizeof(PlayingCards));
    trace->push_back(static_cast<unsigned char>(result));
}

// k cards of the hand picked at random (in random order), or k cards of which
// one is not in the hand when `stranger` is set.
std::vector<CCard> Pick(const PlayingCards& h, std::mt19937& rng, int k, bool stranger,
                        const std::vector<CCard>& deck) {
    CCard held[MAX_PLAY_CARDS];
    const int n = h.CopyCards(held);
    std::vector<CCard> out(held, held + n);
    std::shuffle(out.begin(), out.end(), rng);
    out.resize(static_cast<size_t>(std::min(k, n)));
    if (stranger && !out.empty()) {
        for (const CCard& c : deck) {
            if (std::none_of(held, held + n, [&](const CCard& x) { return x.color == c.color && x.value == c.value; })) {
                out.back() = c;
                break;
            }
        }
    }
    return out;
}

// One script of `steps` operations on a few hands from `seed`; the bytes of
// the hand touched after every step.
Bytes RunScript(unsigned seed, int hands, int steps) {
    std::mt19937 rng(seed);
    std::vector<CCard> deck = Deck();
    Bytes trace;
    for (int k = 0; k < hands; ++k) {
        std::shuffle(deck.begin(), deck.end(), rng);
        PlayingCards h;
        h.m_laiziValue = (k % 3 == 0) ? 0 : CV_Min + static_cast<int>(rng() % 12);
        const int n = 17 + static_cast<int>(rng() % 4);
        Append(&trace, h, h.SetCards(n, deck.data()));
        for (int s = 0; s < steps; ++s) {
            const int op = static_cast<int>(rng() % 100);
            int r = 0;
            if (op < 40) {
                const std::vector<CCard> cards = Pick(h, rng, 1 + static_cast<int>(rng() % 5), rng() % 20 == 0, deck);
                r = h.Will_play(static_cast<int>(cards.size()), const_cast<CCard*>(cards.data()));
            } else if (op < 80) {
                r = h.Will_Un_play();
            } else if (op < 84) {
                const std::vector<CCard> cards = Pick(h, rng, 1 + static_cast<int>(rng() % 4), false, deck);
                if (!cards.empty()) r = h.play(static_cast<int>(cards.size()), const_cast<CCard*>(cards.data()));
            } else if (op < 88) {
                // Two cards change places behind the tables' back.
                const int cn = h.m_nCardsCount;
                if (cn >= 2) {
                    const int a = static_cast<int>(rng() % cn), b = static_cast<int>(rng() % cn);
                    const CCard ca = h.CardAt(a), cb = h.CardAt(b);
                    h.SetCardAt(a, cb);
                    h.SetCardAt(b, ca);
                }
            } else if (op < 91) {
                // A card of the hand becomes another card of the deck.
                const int cn = h.m_nCardsCount;
                if (cn >= 1) h.SetCardAt(static_cast<int>(rng() % cn), deck[40 + rng() % 14]);
            } else if (op < 94) {
                h.m_laiziValue = (rng() % 3 == 0) ? 0 : CV_Min + static_cast<int>(rng() % 12);
            } else if (op < 96) {
                // A table written from outside.
                h.tts_One[rng() % PlayingCards::kMaxSingles] = static_cast<signed char>(rng() % 18);
                h.m_PlayNum = static_cast<int>(rng() % 9);
            } else if (op < 98) {
                r = h.FlushCardsTable();
            } else {
                std::shuffle(deck.begin(), deck.end(), rng);
                r = h.SetCards(17 + static_cast<int>(rng() % 4), deck.data());
            }
            Append(&trace, h, r);
        }
    }
    return trace;
}

struct Seams {
    explicit Seams(bool snapshots) {
        PlayingCards::UseUndoSnapshots(snapshots);
        PlayingCards::UseRebuildMemo(false);
        PlayingCards::CrossCheckDecomposition(true);
    }
    ~Seams() {
        PlayingCards::CrossCheckDecomposition(false);
        PlayingCards::UseRebuildMemo(true);
        PlayingCards::UseUndoSnapshots(true);
    }
    long Rebuilds() const {
        long compared = 0, differed = 0;
        PlayingCards::CrossCheckTotals(&compared, &differed);
        return compared;
    }
};

}  // namespace

// With the memo off every rebuild is worked out afresh (and counted by the
// cross-check), so the rebuilds the snapshots saved show in the count.
TEST(UndoSnapshotTest, ScriptsOfTrialsLeaveTheSameBytesWithAndWithoutTheSnapshots) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        Bytes with, without;
        long rebuildsWith = 0, rebuildsWithout = 0;
        {
            Seams on(true);
            with = RunScript(seed, 300, 60);
            rebuildsWith = on.Rebuilds();
        }
        {
            Seams off(false);
            without = RunScript(seed, 300, 60);
            rebuildsWithout = off.Rebuilds();
        }
        ASSERT_EQ(with.size(), without.size());
        const auto diff = std::mismatch(with.begin(), with.end(), without.begin());
        EXPECT_TRUE(diff.first == with.end())
            << "seed " << seed << ": step " << (diff.first - with.begin()) / (sizeof(PlayingCards) + 1);
        // Many undos found the hand as its last rebuild left it.
        EXPECT_LT(rebuildsWith, rebuildsWithout - 300 * 60 / 20) << seed;
    }
}

// The snapshot belongs to the cards, not to the object: a hand copied over
// another one at the same address, or a hand whose cards were replaced while
// a trial was out, is rebuilt, not restored.
TEST(UndoSnapshotTest, AHandReplacedDuringATrialIsRebuilt) {
    std::mt19937 rng(7u);
    std::vector<CCard> deck = Deck();
    for (int k = 0; k < 200; ++k) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int wild = (k % 2 == 0) ? 0 : CV_Min + k % 12;
        PlayingCards h, fresh;
        h.m_laiziValue = wild;
        h.SetCards(17, deck.data());
        CCard one = h.CardAt(0);
        ASSERT_EQ(h.Will_play(1, &one), 0);
        ASSERT_EQ(h.Will_Un_play(), 0);  // the hand's rebuild is remembered here
        ASSERT_EQ(h.Will_play(1, &one), 0);
        // Another hand under the same object while the trial is out: the
        // undo puts the card back into that hand.
        CCard other[MAX_PLAY_CARDS];
        for (int i = 0; i < 16; ++i) other[i] = deck[20 + i];
        h.SetCards(16, other);
        h.Will_Un_play();
        fresh.m_laiziValue = wild;
        CCard expect[MAX_PLAY_CARDS];
        const int n = h.CopyCards(expect);
        fresh.SetCards(n, expect);
        EXPECT_EQ(std::memcmp(h.tts_Value_num, fresh.tts_Value_num,
                              static_cast<size_t>(reinterpret_cast<const unsigned char*>(&h.tts_Exchange_num) -
                                                  reinterpret_cast<const unsigned char*>(h.tts_Value_num))),
                  0)
            << k;
        const int plays = h.m_PlayNum, freshPlays = fresh.m_PlayNum;
        const int power = h.m_CardsPower, freshPower = fresh.m_CardsPower;
        EXPECT_EQ(plays, freshPlays) << k;
        EXPECT_EQ(power, freshPower) << k;
    }
}
