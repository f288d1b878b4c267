// Play finders against the card rules on many random hands: every answer is a
// play of the asked type and size made of the hand's own cards that beats the
// value asked, and where an exhaustive search over a small hand finds such a
// play, the finder finds one too (or fails for a reason of its own order of
// preference, checked case by case below).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cards/card_rules.h"

std::string ShowCards(const CCard* cards, int n);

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
};

constexpr int kBruteMax = 12;
constexpr int kValuesInReading = 18;  // hands up to this size are searched exhaustively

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

// Every play of the shape in the hand, as bit masks over the hand, with values.
struct Play {
    uint32_t mask;
    int value;
};

std::vector<Play> AllPlays(const std::vector<CCard>& hand, int type, int need, int w) {
    std::vector<Play> plays;
    const int n = static_cast<int>(hand.size());
    for (uint32_t m = 0; m < (1u << n); ++m) {
        if (std::popcount(m) != need) continue;
        CCard set[MAX_PLAY_CARDS];
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (m & (1u << i)) set[k++] = hand[i];
        }
        int v = 0;
        if (PlayValue(type, need, set, w, &v)) plays.push_back({m, v});
    }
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

// The finders of a play with pair attachments (a triple with a pair, a four
// with two pairs, a plane with pair wings) commit to the first main group
// that beats and give up when the pair finder finds no attachment for it in
// the rest of the hand (it takes one pair from a four, and beside four wild
// cards pairs no lone card but a 2): they do not break up another group.
// Such a failure is sound when some beating main group leaves a rest in
// which the pair finder finds nothing.
bool CommittedGroupWithoutAttachment(const std::vector<CCard>& hand, int type, int value, int w) {
    int groupSize = 0, band = 0, pairCards = 0;
    switch (type) {
        case CT_Three2: groupSize = 3; band = 3500; pairCards = 2; break;
        case CT_FourTD: groupSize = 4; band = 8500; pairCards = 4; break;
        case CT_ThreeTD: groupSize = 6; band = 7500; pairCards = 4; break;
        default: return false;
    }
    const int n = static_cast<int>(hand.size());
    for (uint32_t m = 0; m < (1u << n); ++m) {
        if (std::popcount(m) != groupSize) continue;
        std::vector<CCard> group;
        for (int i = 0; i < n; ++i) {
            if (m & (1u << i)) group.push_back(hand[i]);
        }
        int groupValue = 0;
        if (groupSize == 6) {
            // A plane body of two triples, natural or completed with wild
            // cards (then the whole play's value decides, so any body counts).
            if (!PlayValue(CT_ThreeS, 6, group.data(), w, &groupValue)) continue;
            const bool completed =
                std::any_of(group.begin(), group.end(), [&](const CCard& c) { return IsWild(c, w); });
            groupValue = std::min_element(group.begin(), group.end(), [](const CCard& a, const CCard& b) {
                             return a.value < b.value;
                         })->value;
            if (!completed && 3 * groupValue + band <= value) continue;
        } else {
            groupValue = GroupValueOf(hand, m, w);
            if (groupValue <= 0 || groupValue > CV_Two) continue;
            if ((groupSize == 4 ? 4 : 3) * groupValue + band <= value) continue;
        }
        std::vector<CCard> rest = Without(hand, m);
        const int restN = static_cast<int>(rest.size());
        if (restN < pairCards) return true;
        CGame_Base::SortCards(restN, rest.data(), w);
        CCard pairs[MAX_PLAY_CARDS];
        if (CGame_Base::Search_Double(restN, rest.data(), pairCards, pairs, 0, w) != 0) return true;
    }
    return false;
}

struct Deal {
    std::vector<CCard> hand;
    int wild;
};

// Random hands: drawn from the whole deck, or from a narrow band of values so
// that pairs, triples, fours and runs turn up often.
Deal RandomDeal(std::mt19937& rng, int maxCards) {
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
    const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::min<int>(maxCards, deck.size())));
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
bool KnownMiss(const std::vector<CCard>& hand, const std::vector<Play>& beating, int type, int value, int w) {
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
            return CommittedGroupWithoutAttachment(hand, type, value, w);
        case CT_ThreeD:
        case CT_ThreeTD:
            // Bodies completed with wild cards start at a natural value below
            // the ace, as runs do.
            return all([&](uint32_t m) { return AceOnlyBody(hand, m, type, w); }) ||
                   (type == CT_ThreeTD && CommittedGroupWithoutAttachment(hand, type, value, w));
        default:
            return false;
    }
}

TEST(FinderProperty, AnswersAreSoundAndCompleteOnRandomHands) {
    std::mt19937 rng(20240611u);
    int checked = 0, found = 0, brute = 0;
    for (int round = 0; round < 1500; ++round) {
        const bool small = round % 3 != 0;
        const Deal d = RandomDeal(rng, small ? kBruteMax : MAX_PLAY_CARDS);
        const int n = static_cast<int>(d.hand.size());
        for (const Shape& s : kShapes) {
            if (s.need > n) continue;
            std::vector<Play> plays;
            std::vector<int> values = {0};
            if (n <= kBruteMax) {
                plays = AllPlays(d.hand, s.type, s.need, d.wild);
                for (int k = 0; k < 3 && !plays.empty(); ++k) {
                    values.push_back(plays[rng() % plays.size()].value - 1);
                }
                if (!plays.empty()) {
                    values.push_back(std::max_element(plays.begin(), plays.end(), [](const Play& a, const Play& b) {
                                         return a.value < b.value;
                                     })->value);
                }
            } else {
                values.push_back(static_cast<int>(rng() % 10100));
            }
            for (const int value : values) {
                std::vector<CCard> hand = d.hand;
                CCard out[MAX_PLAY_CARDS];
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
                } else {
                    ASSERT_EQ(r, CT_Invalid) << where;
                }
                if (n > kBruteMax) continue;
                ++brute;
                std::vector<Play> beating;
                for (const Play& p : plays) {
                    if (p.value > value) beating.push_back(p);
                }
                if (r != s.type && !beating.empty()) {
                    Play example = beating.front();
                    CCard shown[MAX_PLAY_CARDS];
                    int k = 0;
                    for (int i = 0; i < n; ++i) {
                        if (example.mask & (1u << i)) shown[k++] = d.hand[i];
                    }
                    EXPECT_TRUE(KnownMiss(d.hand, beating, s.type, value, d.wild))
                        << where << " missed " << ShowCards(shown, k) << " (" << example.value << ")";
                }
            }
        }
    }
    // The run must have exercised both answers, not just refusals.
    EXPECT_GT(found, checked / 10);
    EXPECT_GT(brute, checked / 2);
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
