// Play finders against the card rules on many random hands: every answer is a
// play of the asked type and size made of the hand's own cards that beats the
// value asked, and where an exhaustive search over the hand finds such a play,
// the finder finds one too (or fails for a reason of its own order of
// preference, checked case by case below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cards/card_rules.h"
#include "logic/test_card_notation.h"

namespace {

struct Shape {
    int type;
    int need;
};

const Shape kShapes[] = {
    {CT_Single, 1},  {CT_Double, 2},  {CT_Three, 3},   {CT_Three1, 4},  {CT_Three2, 5},
    {CT_SingleS, 5}, {CT_SingleS, 6}, {CT_SingleS, 8}, {CT_DoubleS, 6}, {CT_DoubleS, 8},
    {CT_DoubleS, 10}, {CT_ThreeS, 6}, {CT_ThreeS, 9},  {CT_ThreeD, 8},  {CT_ThreeD, 12},
    {CT_ThreeTD, 10}, {CT_FourD, 6},  {CT_FourTD, 8},  {CT_Bomb, 4},    {CT_KingBomb, 2},
    {CT_ThreeD, 16}, {CT_ThreeTD, 15}, {CT_ThreeTD, 20}, {CT_ThreeS, 12}, {CT_DoubleS, 12},
};

constexpr int kValuesInReading = 18;  // value tables are indexed 0..17
constexpr int kRounds = 1500;
constexpr int kSmallHand = 12;

bool IsWild(const CCard& c, int w) { return w > 0 && c.value == w; }

// The rules' own verdict on a set of cards: its value as a play of `type`, or
// nothing when the rules do not recognise it as that type.
bool PlayValue(int type, int n, const CCard* cards, int w, int* value) {
    CCard probe[MAX_PLAY_CARDS];
    std::copy(cards, cards + n, probe);
    if (CGame_Base::CheckCardsType(n, probe, static_cast<signed char>(w), static_cast<signed char>(type)) != type) {
        return false;
    }
    std::copy(cards, cards + n, probe);
    *value = CGame_Base::CarculateCardsValue(type, n, probe, w);
    return true;
}

// A play of the hand as a bit mask over the hand's cards, with its value.
struct Play {
    uint32_t mask;
    int value;
};

// The runs of equal values of a hand in the card order (wild cards form one
// run at the end).
struct Run {
    int first;
    int count;
};

std::vector<Run> Runs(const std::vector<CCard>& hand) {
    std::vector<Run> runs;
    for (int i = 0; i < static_cast<int>(hand.size()); ++i) {
        if (!runs.empty() && hand[runs.back().first].value == hand[i].value) {
            ++runs.back().count;
        } else {
            runs.push_back({i, 1});
        }
    }
    return runs;
}

// Calls `visit(mask)` for every choice of `need` cards of the hand, up to
// `maxPer` natural cards of each value (wild cards: all of them). Cards of
// one value are alike to the rules, so a choice is a count per value (the
// first cards of each value are taken): this keeps the search small enough
// for hands of 20 cards.
template <class Visit>
void ForEachChoice(const std::vector<CCard>& hand, int need, int maxPer, int w, Visit&& visit) {
    const std::vector<Run> runs = Runs(hand);
    const int nRuns = static_cast<int>(runs.size());
    int cap[MAX_PLAY_CARDS];
    int room[MAX_PLAY_CARDS + 1] = {};  // cards available from run d on
    for (int d = nRuns - 1; d >= 0; --d) {
        const Run& r = runs[d];
        cap[d] = IsWild(hand[r.first], w) ? r.count : std::min(r.count, maxPer);
        room[d] = room[d + 1] + cap[d];
    }
    auto step = [&](auto&& self, int d, int left, uint32_t mask) -> void {
        if (left == 0) {
            visit(mask);
            return;
        }
        if (d == nRuns || room[d] < left) return;
        const Run& r = runs[d];
        for (int c = std::min(cap[d], left); c >= 0; --c) {
            uint32_t m = mask;
            for (int k = 0; k < c; ++k) m |= 1u << (r.first + k);
            self(self, d + 1, left - c, m);
        }
    };
    step(step, 0, need, 0u);
}

// The most natural cards of one value a play of the type can hold: a
// straight holds each value once, a pair straight twice, a plane three times.
int MostOfAValue(int type) {
    switch (type) {
        case CT_SingleS: return 1;
        case CT_DoubleS: return 2;
        case CT_ThreeS: return 3;
        default: return 4;
    }
}

int CardsOf(const std::vector<CCard>& hand, uint32_t mask, CCard* out) {
    int k = 0;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (mask & (1u << i)) out[k++] = hand[i];
    }
    return k;
}

std::vector<Play> AllPlays(const std::vector<CCard>& hand, int type, int need, int w) {
    std::vector<Play> plays;
    ForEachChoice(hand, need, MostOfAValue(type), w, [&](uint32_t m) {
        CCard set[MAX_PLAY_CARDS];
        CardsOf(hand, m, set);
        int v = 0;
        if (PlayValue(type, need, set, w, &v)) plays.push_back({m, v});
    });
    return plays;
}

std::vector<CCard> Without(const std::vector<CCard>& hand, uint32_t mask) {
    std::vector<CCard> rest;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (!(mask & (1u << i))) rest.push_back(hand[i]);
    }
    return rest;
}

// Does a subset of `mask` (the play) consist of exactly `k` cards of one value
// and wild cards, making a group of `k` cards? (a triple or a four held the
// way the finders take them)
int GroupValueOf(const std::vector<CCard>& hand, uint32_t mask, int w) {
    int value = 0;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (!(mask & (1u << i)) || IsWild(hand[i], w)) continue;
        if (value != 0 && hand[i].value != value) return -1;
        value = hand[i].value;
    }
    return value == 0 ? w : value;
}

// Does the pair finder fail to find `pairCards` cards of pairs in the hand
// without the cards of `mask`?
bool NoPairsBeside(const std::vector<CCard>& hand, uint32_t mask, int pairCards, int w) {
    std::vector<CCard> rest = Without(hand, mask);
    const int restN = static_cast<int>(rest.size());
    if (restN < pairCards) return true;
    CGame_Base::SortCards(restN, rest.data(), w);
    CCard pairs[MAX_PLAY_CARDS];
    return CGame_Base::Search_Double(restN, rest.data(), pairCards, pairs, 0, w) != 0;
}

// A plane with pair wings of `triples` triples keeps the first natural body
// that beats: the triples listed in hand order (values up to the ace held at
// least three times), the lowest window of `triples` consecutive values
// first. When the pair finder finds no wings beside that body the finder
// fails; it takes one pair from each four, so four cards of a value left
// beside the body give one pair, not two. Wings that would not make the play
// stand rule out that body only, and the next window is tried. Answers 1
// when the body the finder keeps has no wings beside it, 0 when its wings
// stand (the finder must find a play), -1 when no natural body is kept (the
// finder goes on to bodies completed with wild cards).
int CommittedBodyWithoutWings(const std::vector<CCard>& hand, int triples, int value, int w) {
    std::vector<int> listed;
    for (const Run& r : Runs(hand)) {
        const int v = hand[r.first].value;
        if (v <= CV_A && r.count >= 3) listed.push_back(v);
    }
    int runStart = 0;
    for (int j = 0; j < static_cast<int>(listed.size()); ++j) {
        if (j > 0 && listed[j] != listed[j - 1] + 1) runStart = j;
        if (j - runStart + 1 < triples) continue;
        const int low = listed[j - triples + 1];
        if (3 * low + 7500 <= value) continue;
        uint32_t body = 0;
        for (int v = low; v < low + triples; ++v) {
            int k = 0;
            for (size_t i = 0; i < hand.size() && k < 3; ++i) {
                if (hand[i].value == v) {
                    body |= 1u << i;
                    ++k;
                }
            }
        }
        if (NoPairsBeside(hand, body, 2 * triples, w)) return 1;
        CCard play[MAX_PLAY_CARDS];
        const int n = CardsOf(hand, body, play);
        std::vector<CCard> rest = Without(hand, body);
        CGame_Base::SortCards(static_cast<int>(rest.size()), rest.data(), w);
        CGame_Base::Search_Double(static_cast<int>(rest.size()), rest.data(), 2 * triples, play + n, 0, w);
        int v = 0;
        if (PlayValue(CT_ThreeTD, 5 * triples, play, w, &v) && v > value) return 0;
        // These wings would not stand: the finder goes on to the next body.
    }
    return -1;
}

// The finders of a play with pair attachments (a triple with a pair, a four
// with two pairs, a plane with pair wings) commit to the first main group
// that beats and give up when the pair finder finds no attachment for it in
// the rest of the hand (it takes one pair from a four, and beside four wild
// cards pairs no lone card but a 2): they do not break up another group.
// Such a failure is sound when some beating main group leaves a rest in
// which the pair finder finds nothing.
bool CommittedGroupWithoutAttachment(const std::vector<CCard>& hand, int type, int need, int value, int w) {
    int groupSize = 0, band = 0, pairCards = 0;
    switch (type) {
        case CT_Three2: groupSize = 3; band = 3500; pairCards = 2; break;
        case CT_FourTD: groupSize = 4; band = 8500; pairCards = 4; break;
        case CT_ThreeTD: groupSize = 3 * (need / 5); band = 7500; pairCards = 2 * (need / 5); break;
        default: return false;
    }
    if (type == CT_ThreeTD) {
        const int natural = CommittedBodyWithoutWings(hand, groupSize / 3, value, w);
        if (natural >= 0) return natural == 1;
    }
    bool without = false;
    ForEachChoice(hand, groupSize, groupSize == 4 ? 4 : 3, w, [&](uint32_t m) {
        if (without) return;
        CCard group[MAX_PLAY_CARDS];
        CardsOf(hand, m, group);
        if (type == CT_ThreeTD) {
            // No natural body beats: a body completed with wild cards (the
            // whole play's value decides, so any such body counts).
            int bodyValue = 0;
            if (!PlayValue(CT_ThreeS, groupSize, group, w, &bodyValue)) return;
            if (std::none_of(group, group + groupSize, [&](const CCard& c) { return IsWild(c, w); })) return;
        } else {
            const int groupValue = GroupValueOf(hand, m, w);
            if (groupValue <= 0 || groupValue > CV_Two) return;
            if ((groupSize == 4 ? 4 : 3) * groupValue + band <= value) return;
        }
        without = NoPairsBeside(hand, m, pairCards, w);
    });
    return without;
}

struct Deal {
    std::vector<CCard> hand;
    int wild;
};

// Random hands: drawn from the whole deck, or from a narrow band of values so
// that pairs, triples, fours and runs turn up often.
Deal RandomDeal(std::mt19937& rng, int minCards, int maxCards) {
    std::vector<CCard> deck;
    const bool narrow = (rng() % 2) == 0;
    const int lo = 3 + static_cast<int>(rng() % 10);
    const int hi = narrow ? std::min(15, lo + 2 + static_cast<int>(rng() % 5)) : 15;
    for (int v = narrow ? lo : 3; v <= hi; ++v) {
        for (int c = 0; c < 4; ++c) deck.push_back(CCard{c, v});
    }
    if (!narrow || rng() % 3 == 0) {
        deck.push_back(CCard{CC_Joker, CV_SmallJoker});
        deck.push_back(CCard{CC_Joker, CV_BigJoker});
    }
    std::shuffle(deck.begin(), deck.end(), rng);
    const int most = std::min<int>(maxCards, static_cast<int>(deck.size()));
    const int least = std::min(minCards, most);
    const int n = least + static_cast<int>(rng() % static_cast<unsigned>(most - least + 1));
    Deal d;
    d.hand.assign(deck.begin(), deck.begin() + n);
    d.wild = (rng() % 2 == 0) ? 0 : 3 + static_cast<int>(rng() % 12);
    CGame_Base::SortCards(n, d.hand.data(), d.wild);
    return d;
}

// Checks one answer against the hand and the rules; an empty text when sound.
std::string Unsound(const std::vector<CCard>& hand, const CCard* out, int type, int need, int value, int w) {
    std::vector<bool> used(hand.size(), false);
    for (int k = 0; k < need; ++k) {
        bool found = false;
        for (size_t i = 0; i < hand.size() && !found; ++i) {
            if (!used[i] && hand[i].color == out[k].color && hand[i].value == out[k].value) {
                used[i] = true;
                found = true;
            }
        }
        if (!found) return "card " + std::to_string(k) + " is not a card of the hand left";
    }
    int v = 0;
    if (!PlayValue(type, need, out, w, &v)) return "not recognised as the type";
    if (v <= value) return "value " + std::to_string(v) + " does not beat";
    return "";
}

// Is the plane body of this play, as the rules read it, held naturally only
// in aces (the rest of the body being wild cards)?
bool AceOnlyBody(const std::vector<CCard>& hand, uint32_t mask, int type, int w) {
    CCard play[MAX_PLAY_CARDS], reading[MAX_PLAY_CARDS];
    int n = 0;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (mask & (1u << i)) play[n++] = hand[i];
    }
    if (w == 0 || CGame_Base::ChangeLaiCards_byType(type, n, play, reading, w) != 0) return false;
    int perValue[kValuesInReading] = {};
    for (int i = 0; i < n; ++i) ++perValue[reading[i].value];
    for (int i = 0; i < n; ++i) {
        const CCard& c = reading[i];
        if (c.color != CC_Wild && c.value != w && c.value != CV_A && perValue[c.value] >= 3 && c.value <= CV_A) {
            return false;
        }
    }
    return true;
}

// The reasons, written in the finders' own order of preference, for which a
// finder may miss a play that the exhaustive search finds.
bool KnownMiss(const std::vector<CCard>& hand, const std::vector<Play>& beating, int type, int need, int value,
               int w) {
    int wilds = 0;
    for (const CCard& c : hand) wilds += IsWild(c, w) ? 1 : 0;
    auto all = [&](auto pred) {
        return std::all_of(beating.begin(), beating.end(), [&](const Play& p) { return pred(p.mask); });
    };
    auto natural = [&](uint32_t mask, auto pred) {
        for (size_t i = 0; i < hand.size(); ++i) {
            if ((mask & (1u << i)) && !IsWild(hand[i], w) && pred(hand[i])) return true;
        }
        return false;
    };
    switch (type) {
        case CT_Bomb:
            // Jokers are not counted for bombs: a joker with three wild cards
            // is a bomb the finder does not make.
            return all([&](uint32_t m) { return natural(m, [](const CCard& c) { return c.value >= CV_SmallJoker; }); });
        case CT_Double:
            // Beside four wild cards only a 2 is paired with a wild card (and
            // two wild cards pair up only when they beat themselves): the
            // hand keeps its strongest bomb.
            return wilds == 4 && all([&](uint32_t m) { return natural(m, [](const CCard&) { return true; }); });
        case CT_SingleS:
        case CT_DoubleS:
        case CT_ThreeS:
            // Runs completed with wild cards start at a natural value below
            // the ace: a run whose only natural cards are aces is not built.
            return all([&](uint32_t m) { return !natural(m, [](const CCard& c) { return c.value != CV_A; }); });
        case CT_Three2:
        case CT_FourTD:
            return CommittedGroupWithoutAttachment(hand, type, need, value, w);
        case CT_ThreeD:
        case CT_ThreeTD:
            // Bodies completed with wild cards start at a natural value below
            // the ace, as runs do.
            return all([&](uint32_t m) { return AceOnlyBody(hand, m, type, w); }) ||
                   (type == CT_ThreeTD && CommittedGroupWithoutAttachment(hand, type, need, value, w));
        default:
            return false;
    }
}

TEST(FinderProperty, AnswersAreSoundAndCompleteOnRandomHands) {
    std::mt19937 rng(20240611u);
    int checked = 0, found = 0, missed = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Mostly small hands; every eighth round a large hand, where the
        // larger plays (planes with pair wings of 15 and 20) live. Large
        // hands cost the exhaustive search far more, hence fewer of them.
        const bool small = round % 8 != 0;
        const Deal d = small ? RandomDeal(rng, 1, kSmallHand) : RandomDeal(rng, kSmallHand + 1, MAX_PLAY_CARDS);
        const int n = static_cast<int>(d.hand.size());
        for (const Shape& s : kShapes) {
            if (s.need > n) continue;
            const std::vector<Play> plays = AllPlays(d.hand, s.type, s.need, d.wild);
            std::vector<int> values = {0};
            for (int k = 0; k < 3 && !plays.empty(); ++k) {
                values.push_back(plays[rng() % plays.size()].value - 1);
            }
            if (!plays.empty()) {
                values.push_back(std::max_element(plays.begin(), plays.end(), [](const Play& a, const Play& b) {
                                     return a.value < b.value;
                                 })->value);
            }
            for (const int value : values) {
                std::vector<CCard> hand = d.hand;
                // Room for exactly the need: a finder writing more trips the
                // address checker.
                std::vector<CCard> room(static_cast<size_t>(s.need));
                CCard* const out = room.data();
                const int r = CGame_Base::Search_Cards_byType(s.type, n, hand.data(), s.need, out, value, d.wild);
                ++checked;
                const std::string where = "hand " + ShowCards(d.hand.data(), n) + " wild " + std::to_string(d.wild) +
                                          " type " + std::to_string(s.type) + " need " + std::to_string(s.need) +
                                          " value " + std::to_string(value);
                if (r == s.type) {
                    ++found;
                    // The rocket beats every play: its finder does not look at the value.
                    const int toBeat = s.type == CT_KingBomb ? -1 : value;
                    const std::string bad = Unsound(d.hand, out, s.type, s.need, toBeat, d.wild);
                    ASSERT_EQ(bad, "") << where << " answer " << ShowCards(out, s.need);
                    continue;
                }
                ASSERT_EQ(r, CT_Invalid) << where;
                std::vector<Play> beating;
                for (const Play& p : plays) {
                    if (p.value > value) beating.push_back(p);
                }
                if (beating.empty()) continue;
                ++missed;
                CCard shown[MAX_PLAY_CARDS];
                const int k = CardsOf(d.hand, beating.front().mask, shown);
                EXPECT_TRUE(KnownMiss(d.hand, beating, s.type, s.need, value, d.wild))
                    << where << " missed " << ShowCards(shown, k) << " (" << beating.front().value << ")";
            }
        }
    }
    // The run must have exercised answers, not just refusals, and the misses
    // explained above must stay the exception.
    EXPECT_GT(found, checked / 10);
    EXPECT_LT(missed, found / 20);
}

// Hands that no deal produces -- any order, five or more cards of a value --
// are still read safely: a finder answers found or not found and never takes a
// card the hand does not hold. (The address checker watches the buffers.)
TEST(FinderProperty, UnsortedAndImpossibleHandsAreSafe) {
    std::mt19937 rng(77u);
    using Finder = int (*)(int, const CCard*, int, CCard*, int, int);
    const Finder finders[] = {
        &CGame_Base::Search_Double, &CGame_Base::Search_Three,  &CGame_Base::Search_Three1,
        &CGame_Base::Search_Three2, &CGame_Base::Search_SingleS, &CGame_Base::Search_DoubleS,
        &CGame_Base::Search_ThreeS, &CGame_Base::Search_ThreeD, &CGame_Base::Search_ThreeTD,
        &CGame_Base::Search_FourD, &CGame_Base::Search_FourTD, &CGame_Base::Search_Bomb,
        &CGame_Base::Search_MaxBomb,
    };
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + static_cast<int>(rng() % MAX_PLAY_CARDS);
        std::vector<CCard> hand(static_cast<size_t>(n));
        const int lo = 3 + static_cast<int>(rng() % 12);
        for (CCard& c : hand) c = CCard{static_cast<int>(rng() % 6), lo + static_cast<int>(rng() % (18 - lo))};
        const int wild = (rng() % 2 == 0) ? 0 : lo;
        for (const Finder f : finders) {
            for (int need = 1; need <= n; ++need) {
                CCard room[MAX_PLAY_CARDS];
                const int r = f(n, hand.data(), need, room, 0, wild);
                ASSERT_TRUE(r == 0 || r == -1);
                if (r != 0) continue;
                std::vector<bool> used(hand.size(), false);
                for (int k = 0; k < need; ++k) {
                    bool held = false;
                    for (int i = 0; i < n && !held; ++i) {
                        if (!used[i] && hand[i].color == room[k].color && hand[i].value == room[k].value) {
                            used[i] = held = true;
                        }
                    }
                    ASSERT_TRUE(held) << ShowCards(hand.data(), n) << " need " << need;
                }
            }
        }
        CCard out[MAX_PLAY_CARDS];
        for (int need = 1; need <= n; ++need) {
            ASSERT_TRUE(CGame_Base::Search_Single(n, hand.data(), need, out, 0) >= -1);
            ASSERT_TRUE(CGame_Base::Search_KingBomb(n, hand.data(), need, out, 0) >= -1);
        }
    }
}

}  // namespace
