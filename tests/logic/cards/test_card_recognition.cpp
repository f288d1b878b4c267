// Play recognition.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "cards/card_rules.h"
#include "logic/test_card_notation.h"

namespace {

int Recognise(const std::string& text, int wild, int forced) {
    std::vector<CCard> cards = ParseCards(text);
    return CGame_Base::CheckCardsType(static_cast<int>(cards.size()), cards.data(),
                                      static_cast<signed char>(wild), static_cast<signed char>(forced));
}

struct TypeCase {
    const char* cards;
    int wild;
    int forced;
    int expected;
};

const TypeCase kTypeCases[] = {
    // Natural plays of every type.
    {"sj", 0, 0, CT_Single},
    {"bj sj", 0, 0, CT_KingBomb},
    {"2 2", 0, 0, CT_Double},
    {"sj 2", 0, 0, CT_Invalid},
    {"7 7 7", 0, 0, CT_Three},
    {"5 5 5 sj", 0, 0, CT_Three1},
    {"5 5 5 2 2", 0, 0, CT_Three2},
    {"5 5 5 sj bj", 0, 0, CT_Invalid},
    {"3 4 5 6 7 8 9 10 J Q K A", 0, 0, CT_SingleS},
    {"10 J Q K A", 0, 0, CT_SingleS},
    {"J Q K A 2", 0, 0, CT_Invalid},
    {"3 4 5 6", 0, 0, CT_Invalid},
    {"3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q", 0, 0, CT_DoubleS},
    {"3 3 4 4", 0, 0, CT_Invalid},
    {"Q Q K K A A", 0, 0, CT_DoubleS},
    {"K K A A 2 2", 0, 0, CT_Invalid},
    {"3 3 3 4 4 4", 0, 0, CT_ThreeS},
    {"K K K A A A 2 2 2", 0, 0, CT_Invalid},
    {"3 3 3 4 4 4 4 5 5 5", 0, 0, CT_Invalid},
    {"3 3 3 4 4 4 5 sj", 0, 0, CT_ThreeD},
    {"3 3 3 4 4 4 5 bj", 0, 0, CT_ThreeD},
    {"3 3 3 4 4 4 5 5 5 9 9 9", 0, 0, CT_Invalid},  // a triple among the wings
    {"3 3 3 3 4 4 4 4", 0, 0, CT_ThreeD},            // not four with two pairs
    {"3 3 3 4 4 4 4 5", 0, 0, CT_ThreeD},
    {"3 3 3 4 4 4 5 5 6 6", 0, 0, CT_ThreeTD},
    {"3 3 3 4 4 4 2 2 5 5", 0, 0, CT_ThreeTD},
    {"3 3 3 4 4 4 5 5 5 5", 0, 0, CT_ThreeTD},  // a four counts as two pairs
    {"3 3 3 4 4 4 2 2 2 5", 0, 0, CT_Invalid},
    {"3 3 3 4 4 4 5 6 6 6", 0, 0, CT_Invalid},
    {"3 3 3 3 5 5", 0, 0, CT_FourD},
    {"3 3 3 3 sj bj", 0, 0, CT_Invalid},
    {"3 3 3 3 5 5 6 6", 0, 0, CT_FourTD},
    {"3 3 3 3 5 5 sj sj", 0, 0, CT_Invalid},
    {"3 3 3 3", 0, 0, CT_Bomb},
    {"2 2 2 2", 0, 0, CT_Bomb},

    // Without a wild value the forced type is ignored.
    {"3 3 4 4 5 5", 0, 5, CT_DoubleS},
    // With a wild value only the forced type is tried (after bomb and rocket).
    {"3 3 4 4 5 5", 9, 5, CT_Invalid},
    {"3 3 4 4 5 5", 9, 6, CT_DoubleS},
    {"sj bj", 9, 2, CT_KingBomb},

    // Bombs win over everything, forced or not.
    {"5 5 9 9", 9, 0, CT_Bomb},
    {"5 5 9 9", 9, 4, CT_Bomb},
    {"5 5 5 9", 9, 4, CT_Bomb},
    {"9 9 9 bj", 9, 0, CT_Bomb},
    {"9 9 sj bj", 9, 0, CT_Invalid},
    {"4 9 9 sj bj", 9, 0, CT_Invalid},

    // Wild pairs never take a joker.
    {"sj 3", 3, 0, CT_Invalid},
    {"2 3", 3, 0, CT_Double},
    {"8 8", 8, 0, CT_Double},

    // Straights with wild cards: at most three, at most twelve cards.
    {"10 J Q K 8", 8, 0, CT_SingleS},
    {"3 4 6 6 6", 6, 0, CT_Three2},
    {"3 4 6 6 6", 6, 5, CT_SingleS},
    {"3 4 6 6 6", 6, 10, CT_Invalid},
    {"3 6 6 6 6", 6, 0, CT_Three2},
    {"3 6 6 6 6", 6, 5, CT_Invalid},
    {"3 4 5 6 7 9 10 J Q K A 8 8", 8, 5, CT_Invalid},
    {"3 5 7 9 J 8 8 8", 8, 5, CT_Invalid},  // gaps need four

    {"7 9 9 10 10 J J 5 5 5", 5, 0, CT_DoubleS},
    {"7 9 9 10 10 J J 5 5 5", 5, 6, CT_DoubleS},
    {"4 4 9 K 8 8", 8, 0, CT_FourD},
    {"4 4 9 K 8 8", 8, 7, CT_Invalid},
    {"7 7 7 8 8 8 8 9 9", 8, 0, CT_ThreeS},
    {"3 3 3 4 4 4 5 5 5 9 9 7", 7, 0, CT_ThreeD},
    {"6 6 8 J J J Q Q Q bj", 11, 13, CT_Invalid},
    {"4 5 K A A 3 3 3", 3, 14, CT_Invalid},
    {"5 5 6 6 7 7 8 8", 8, 14, CT_FourTD},
    {"5 5 6 6 6 7 7 7 8 8", 8, 0, CT_ThreeTD},

    // Triple with a single: a natural pair with two wild cards or four wild
    // cards are bombs only; three wild cards and any card are fine.
    {"5 5 8 8", 8, 4, CT_Bomb},
    {"5 6 8 8", 8, 0, CT_Three1},
    {"sj 8 8 8", 8, 4, CT_Bomb},
    {"5 sj 8 8", 8, 0, CT_Three1},

    // No play: empty, markers, emptied slots, values out of range.
    {"", 0, 0, CT_Invalid},
    {"5 5 m101", 0, 0, CT_Invalid},
    {"m1001", 0, 0, CT_Invalid},
    {"0", 0, 0, CT_Invalid},
    {"0 0", 0, 0, CT_Invalid},
    {"#18 #18", 0, 0, CT_Invalid},
    {"#-3", 0, 0, CT_Invalid},
    // Five cards of one value come from no deck.
    {"5 5 5 5 5", 0, 0, CT_Invalid},
    {"5 8 8 8 8 8", 8, 0, CT_Invalid},
    // A wild value outside 3..14 means no wild value.
    {"2 2", 15, 5, CT_Double},
    {"3 3 sj", 16, 0, CT_Invalid},
};

TEST(CardRecognition, TypeTable) {
    for (const TypeCase& c : kTypeCases) {
        EXPECT_EQ(Recognise(c.cards, c.wild, c.forced), c.expected)
            << "\"" << c.cards << "\" wild " << c.wild << " forced " << c.forced;
    }
}

TEST(CardRecognition, SortsTheCallersCards) {
    std::vector<CCard> cards = ParseCards("8s 5h 9c 7d 6s");
    EXPECT_EQ(CGame_Base::CheckCardsType(5, cards.data(), 8, 0), CT_SingleS);
    EXPECT_EQ(ShowCards(cards.data(), 5), "5h 6s 7d 9c 8s");
}

TEST(CardRecognition, LowestTripleValue) {
    const std::vector<CCard> a = ParseCards("3 7 7 7 9 9 9");
    EXPECT_EQ(CGame_Base::GetThreeCardsValue(7, a.data()), 7);
    const std::vector<CCard> b = ParseCards("7 7 7 7 9 9");
    EXPECT_EQ(CGame_Base::GetThreeCardsValue(6, b.data()), -1);
    const std::vector<CCard> c = ParseCards("m1001 m1001 m1001 0 0 0");
    EXPECT_EQ(CGame_Base::GetThreeCardsValue(6, c.data()), -1);
    EXPECT_EQ(CGame_Base::GetThreeCardsValue(0, a.data()), -1);
    EXPECT_EQ(CGame_Base::GetThreeCardsValue(21, a.data()), -1);
}

// ---- Natural sets of up to five cards against a brute-force reference -----

// The types of at most five natural cards, from their plain definitions.
int ReferenceType(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    auto allEqual = [](const std::vector<int>& s, size_t from, size_t to) {
        for (size_t i = from + 1; i < to; ++i)
            if (s[i] != s[from]) return false;
        return true;
    };
    if (n == 1) return CT_Single;
    if (n == 2) {
        if (v[0] == CV_SmallJoker && v[1] == CV_BigJoker) return CT_KingBomb;
        if (v[0] == v[1] && v[0] <= CV_Two) return CT_Double;
    }
    if (n == 3 && allEqual(v, 0, 3) && v[0] <= CV_Two) return CT_Three;
    if (n == 4) {
        if (allEqual(v, 0, 4) && v[0] <= CV_Two) return CT_Bomb;
        // three alike and one other
        for (int split = 0; split < 2; ++split) {
            const size_t t = split == 0 ? 0 : 1;
            const size_t o = split == 0 ? 3 : 0;
            if (allEqual(v, t, t + 3) && v[t] <= CV_Two && v[o] != v[t]) return CT_Three1;
        }
    }
    if (n == 5) {
        const bool lowTriple = allEqual(v, 0, 3) && allEqual(v, 3, 5) && v[0] != v[3];
        const bool highTriple = allEqual(v, 0, 2) && allEqual(v, 2, 5) && v[0] != v[2];
        if ((lowTriple || highTriple) && v[4] <= CV_Two) return CT_Three2;
        bool run = v[4] <= CV_A;
        for (size_t i = 1; i < n; ++i) run = run && v[i] == v[i - 1] + 1;
        if (run) return CT_SingleS;
    }
    return CT_Invalid;
}

// Calls f with every multiset of values (at most four of 3..2, one of each
// joker) of 1 to maxCards cards.
template <typename F>
void ForEachNaturalSet(int maxCards, const std::vector<int>& values, F f) {
    std::vector<int> set;
    auto rec = [&](auto&& self, size_t idx) -> void {
        if (!set.empty()) f(set);
        if (static_cast<int>(set.size()) == maxCards) return;
        for (size_t i = idx; i < values.size(); ++i) {
            const int v = values[i];
            const int limit = v >= CV_SmallJoker ? 1 : 4;
            if (std::count(set.begin(), set.end(), v) >= limit) continue;
            set.push_back(v);
            self(self, i);
            set.pop_back();
        }
    };
    rec(rec, 0);
}

std::vector<CCard> AsCards(const std::vector<int>& values) {
    std::vector<CCard> cards;
    int colour[18] = {};
    for (const int v : values) {
        cards.push_back({v >= CV_SmallJoker ? CC_Joker : colour[v]++, v});
    }
    return cards;
}

TEST(CardRecognition, NaturalSetsAgreeWithReference) {
    std::vector<int> values;
    for (int v = CV_Min; v <= CV_BigJoker; ++v) values.push_back(v);
    int sets = 0;
    ForEachNaturalSet(5, values, [&](const std::vector<int>& set) {
        ++sets;
        // Presented highest first, so the sort has work to do.
        std::vector<int> shuffled(set.rbegin(), set.rend());
        std::vector<CCard> cards = AsCards(shuffled);
        const int got = CGame_Base::CheckCardsType(static_cast<int>(cards.size()), cards.data(), 0, 0);
        ASSERT_EQ(got, ReferenceType(set)) << ShowCards(cards.data(), static_cast<int>(cards.size()));
    });
    EXPECT_GT(sets, 10000);
}

// ---- Sets with wild cards of up to five cards against a brute force -------

// The natural types (as a bit set) that some choice of values 3..2 for the
// wild cards makes of the naturals plus the wild cards. Wild cards are
// interchangeable, so only non-decreasing choices are tried.
unsigned ReachableTypes(const std::vector<int>& naturals, int wilds) {
    std::vector<int> set = naturals;
    set.resize(naturals.size() + wilds);
    unsigned types = 0;
    auto rec = [&](auto&& self, int k, int from) -> void {
        if (k == wilds) {
            const int t = ReferenceType(set);
            if (t > 0) types |= 1u << t;
            return;
        }
        for (int v = from; v <= CV_Two; ++v) {
            set[naturals.size() + k] = v;
            self(self, k + 1, v);
        }
    };
    rec(rec, 0, CV_Min);
    return types;
}

TEST(CardRecognition, WildSetsAgreeWithSomeChoiceOfValues) {
    struct Recogniser {
        int type;
        int (*test)(int, const CCard*, int);
    };
    const Recogniser recognisers[] = {
        {CT_Double, CGame_Base::IsCheckType_Double}, {CT_Three, CGame_Base::IsCheckType_Three},
        {CT_Three1, CGame_Base::IsCheckType_Three1}, {CT_Three2, CGame_Base::IsCheckType_Three2},
        {CT_SingleS, CGame_Base::IsCheckType_SingeS}, {CT_Bomb, CGame_Base::IsCheckType_Bomb},
    };
    int checked = 0;
    for (const int w : {3, 8, 14}) {
        std::vector<int> values;
        for (int v = CV_Min; v <= CV_BigJoker; ++v)
            if (v != w) values.push_back(v);
        ForEachNaturalSet(4, values, [&](const std::vector<int>& naturals) {
            for (int wilds = 1; wilds <= 4 && naturals.size() + wilds <= 5; ++wilds) {
                std::vector<int> all = naturals;
                for (int k = 0; k < wilds; ++k) all.push_back(w);
                std::vector<CCard> cards = AsCards(all);
                const int n = static_cast<int>(cards.size());
                CGame_Base::SortCards(n, cards.data(), w);
                const int jokers = static_cast<int>(std::count_if(
                    naturals.begin(), naturals.end(), [](int v) { return v >= CV_SmallJoker; }));
                std::vector<int> distinct = naturals;
                distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
                const unsigned reachable = ReachableTypes(naturals, wilds);
                for (const Recogniser& r : recognisers) {
                    bool expected = (reachable >> r.type) & 1u;
                    // The rules' own limits on wild cards:
                    if (r.type == CT_Three1 && (wilds == 4 || (wilds == 2 && naturals.size() == 2 &&
                                                                distinct.size() == 1)))
                        expected = false;  // these are bombs only
                    if (r.type == CT_SingleS && wilds >= 4) expected = false;
                    if (r.type == CT_Bomb && wilds == 3 && jokers == 1 && naturals.size() == 1) expected = true;
                    ++checked;
                    ASSERT_EQ(r.test(n, cards.data(), w) == 0, expected)
                        << "type " << r.type << " on " << ShowCards(cards.data(), n) << " wild " << w;
                }
            }
        });
    }
    EXPECT_GT(checked, 10000);
}

// ---- Bounds ------------------------------------------------------------------

TEST(CardRecognition, BadCountsAndValuesAreRefusedWithoutReading) {
    using Test = int (*)(int, const CCard*, int);
    const Test tests[] = {
        CGame_Base::IsCheckType_Double, CGame_Base::IsCheckType_Three, CGame_Base::IsCheckType_Three1,
        CGame_Base::IsCheckType_Three2, CGame_Base::IsCheckType_SingeS, CGame_Base::IsCheckType_DoubleS,
        CGame_Base::IsCheckType_ThreeS, CGame_Base::IsCheckType_ThreeD, CGame_Base::IsCheckType_ThreeTD,
        CGame_Base::IsCheckType_FourD, CGame_Base::IsCheckType_FourTD, CGame_Base::IsCheckType_Bomb,
    };
    for (const int n : {-1, 0, 21, 1000, INT_MAX, INT_MIN}) {
        // A single card: reading beyond it would be caught by ASan.
        std::vector<CCard> one = {{CC_Heart, 5}};
        EXPECT_EQ(CGame_Base::CheckCardsType(n, one.data(), 8, 0), CT_Invalid) << n;
        EXPECT_EQ(CGame_Base::CheckCardsType(n, one.data(), 0, 5), CT_Invalid) << n;
        EXPECT_EQ(ShowCards(one.data(), 1), "5h");
        EXPECT_EQ(CGame_Base::IsCheckType_Single(n, one.data()), -1);
        EXPECT_EQ(CGame_Base::IsCheckType_KingBomb(n, one.data()), -1);
        for (const Test t : tests) EXPECT_EQ(t(n, one.data(), 8), -1) << n;
    }
    EXPECT_EQ(CGame_Base::CheckCardsType(3, nullptr, 0, 0), CT_Invalid);
    EXPECT_EQ(CGame_Base::IsCheckType_Single(1, nullptr), -1);
    for (const Test t : tests) EXPECT_EQ(t(4, nullptr, 0), -1);

    // Marker and out-of-range values anywhere in a full-size set.
    for (const int junk : {0, -1, 18, 101, 1001, INT_MAX, INT_MIN}) {
        for (int pos = 0; pos < 20; pos += 7) {
            std::vector<CCard> cards = ParseCards("3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 J J Q Q");
            cards[pos].value = junk;
            EXPECT_EQ(CGame_Base::CheckCardsType(20, cards.data(), 9, 0), CT_Invalid) << junk;
            for (const Test t : tests) EXPECT_EQ(t(20, cards.data(), 9), -1) << junk;
        }
    }
}

}  // namespace

// One card: a single for every card value, wild or not and under any forced
// type; an empty slot or a marker is no play. The card itself stays as given.
TEST(CardRecognition, OneCardIsASingleOfAnyCardValue) {
    const int values[] = {0, 1, 2, CV_Min, 9, CV_A, CV_Two, CV_SmallJoker, CV_BigJoker, 18, CV_MarkScratch,
                          CV_MarkUsed, -1};
    const int wilds[] = {0, CV_Min, 9, CV_A, CV_Two, 40};
    const int forcedTypes[] = {0, CT_Single, CT_Double, CT_SingleS, CT_Bomb, CT_KingBomb, -3};
    for (const int v : values) {
        for (const int w : wilds) {
            for (const int forced : forcedTypes) {
                CCard card{CC_Heart, v};
                const int want = (v >= CV_Min && v <= CV_BigJoker) ? CT_Single : CT_Invalid;
                EXPECT_EQ(CGame_Base::CheckCardsType(1, &card, static_cast<signed char>(w),
                                                     static_cast<signed char>(forced)),
                          want)
                    << "value " << v << " wild " << w << " forced " << forced;
                EXPECT_EQ(card.color, CC_Heart);
                EXPECT_EQ(card.value, v);
            }
        }
    }
}
