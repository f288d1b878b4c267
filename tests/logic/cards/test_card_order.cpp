// Card order and the array helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "cards/card_rules.h"
#include "logic/test_card_notation.h"

namespace {

struct SortCase {
    const char* input;
    int wild;
    const char* expected;
};

// Expected orders worked out by hand from the exchange rule, colours
// included: later code takes "the first card of a value" from these lists.
const SortCase kSortCases[] = {
    // Not stable: 5s is exchanged with 3h and so lands behind 5c.
    {"5s 5c 3h", 0, "3h 5c 5s"},
    // Wild cards after every natural card, markers last; equal cards rotate.
    {"9s 7s 3s 7h m1001 m101 5s", 7, "3s 5s 9s 7h 7s m101 m1001"},
    // A wild 9 goes behind the 2 and both jokers.
    {"9s 2h bj sj 3c", 9, "3c 2h sj bj 9s"},
    // Wild cards among themselves are always exchanged.
    {"8s 8h 8c 3d", 8, "3d 8c 8h 8s"},
    // Equal natural cards never move relative to each other when nothing
    // smaller passes between them.
    {"5s 5h 5c", 0, "5s 5h 5c"},
    // An emptied slot is "wild" with no wild value, the lowest card otherwise.
    {"5s 0 3h", 0, "3h 5s 0"},
    {"5s 0 3h", 8, "0 3h 5s"},
    {"m1001 0 4s", 0, "4s 0 m1001"},
    // Ascending with markers last when there is no wild value.
    {"Ks m101 3h bj 2d 10c", 0, "3h 10c Ks 2d bj m101"},
};

TEST(CardOrder, SortTable) {
    for (const SortCase& c : kSortCases) {
        std::vector<CCard> cards = ParseCards(c.input);
        EXPECT_EQ(CGame_Base::SortCards(static_cast<int>(cards.size()), cards.data(), c.wild), 0);
        EXPECT_EQ(ShowCards(cards.data(), static_cast<int>(cards.size())), c.expected)
            << c.input << " with wild " << c.wild;
    }
}

// The exchange rule written out plainly, every pair compared.
void ReferenceSort(std::vector<CCard>& c, int w) {
    const int n = static_cast<int>(c.size());
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int a = c[i].value, b = c[j].value;
            if (a > CV_BigJoker || (a == w && b <= CV_BigJoker) || (b < a && b != w)) std::swap(c[i], c[j]);
        }
}

// Lists already in the card order are common and take a shorter way; every
// list, in order or not, must land exactly where the plain exchanges put it,
// colours included: random lists with and without wild values, emptied slots
// and markers, half of them sorted first (wild cards then at the end, so the
// sort rotates them), some sorted and then given one card out of place.
TEST(CardOrder, EveryListLandsWhereThePlainExchangesPutIt) {
    std::mt19937 rng(20240310);
    std::vector<CCard> deck;
    for (int v = CV_Min; v <= CV_Two; ++v)
        for (int col = CC_Spade; col <= CC_Diamond; ++col) deck.push_back({col, v});
    deck.push_back({CC_Joker, CV_SmallJoker});
    deck.push_back({CC_Joker, CV_BigJoker});
    const int wilds[] = {0, 3, 8, 14, 15, 16, 17, 40};
    for (int round = 0; round < 6000; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Up to the whole deck (long lists compare by ranks worked out once).
        const int n = 1 + static_cast<int>(rng() % (round % 3 == 0 ? 54 : 24));
        std::vector<CCard> list(deck.begin(), deck.begin() + n);
        if (round % 7 == 0) list[rng() % n].value = (round % 14 == 0) ? 0 : CV_MarkScratch;
        if (round % 5 == 0) {
            for (int k = 0; k < n / 3; ++k) list[rng() % n].value = (k % 2 == 0) ? CV_MarkUsed : 0;
        }
        const int w = wilds[rng() % 8];
        if (round % 2 == 0) ReferenceSort(list, w);
        if (round % 6 == 2 && n > 1) std::swap(list[rng() % n], list[rng() % n]);
        std::vector<CCard> expected = list;
        ReferenceSort(expected, w);
        ASSERT_EQ(CGame_Base::SortCards(n, list.data(), w), 0);
        ASSERT_EQ(ShowCards(list.data(), n), ShowCards(expected.data(), n)) << "round " << round << " wild " << w;
    }
}

TEST(CardOrder, WholeDeckWithMarkedCardsSortsMarkedLast) {
    // The deck code sorts all 54 cards after marking dealt ones with 1001.
    std::vector<CCard> deck;
    for (int v = CV_Min; v <= CV_Two; ++v)
        for (int col = CC_Spade; col <= CC_Diamond; ++col) deck.push_back({col, v});
    deck.push_back({CC_Joker, CV_SmallJoker});
    deck.push_back({CC_Joker, CV_BigJoker});
    ASSERT_EQ(deck.size(), 54u);
    for (size_t i = 0; i < deck.size(); i += 3) deck[i].value = CV_MarkUsed;
    ASSERT_EQ(CGame_Base::SortCards(54, deck.data(), 0), 0);
    int marked = 0;
    for (int i = 0; i < 54; ++i) marked += deck[i].value == CV_MarkUsed;
    for (int i = 0; i < 54 - marked; ++i) {
        EXPECT_LE(deck[i].value, CV_BigJoker);
        if (i > 0) {
            EXPECT_LE(deck[i - 1].value, deck[i].value);
        }
    }
    for (int i = 54 - marked; i < 54; ++i) EXPECT_EQ(deck[i].value, CV_MarkUsed);
}

TEST(CardOrder, RefusedCountsTouchNothing) {
    // One-card arrays: any read or write past them is caught by ASan.
    for (const int n : {0, -1, 55, 1000, INT_MIN}) {
        std::vector<CCard> one = {{CC_Heart, 9}};
        EXPECT_EQ(CGame_Base::SortCards(n, one.data(), 0), -1) << n;
        std::vector<CCard> dst = {{CC_Club, 4}};
        EXPECT_EQ(CGame_Base::Card_nCopy(n, dst.data(), one.data()), -1) << n;
        EXPECT_EQ(ShowCards(dst.data(), 1), "4c");
        EXPECT_EQ(ShowCards(one.data(), 1), "9h");
    }
    EXPECT_EQ(CGame_Base::SortCards(3, nullptr, 0), -1);
    CCard c{CC_Heart, 5};
    EXPECT_EQ(CGame_Base::Card_nCopy(1, nullptr, &c), -1);
    EXPECT_EQ(CGame_Base::Card_nCopy(1, &c, nullptr), -1);
}

TEST(CardOrder, CopyAndZero) {
    std::vector<CCard> src = ParseCards("3s 4h 5c 6d");
    std::vector<CCard> dst = ParseCards("Kd Kd Kd Kd Kd");
    EXPECT_EQ(CGame_Base::Card_nCopy(4, dst.data(), src.data()), 0);
    EXPECT_EQ(ShowCards(dst.data(), 5), "3s 4h 5c 6d Kd");

    // Overlapping ranges copy as if through a buffer.
    std::vector<CCard> a = ParseCards("3s 4h 5c 6d 7s");
    EXPECT_EQ(CGame_Base::Card_nCopy(4, a.data() + 1, a.data()), 0);
    EXPECT_EQ(ShowCards(a.data(), 5), "3s 3s 4h 5c 6d");

    EXPECT_EQ(CGame_Base::ZERO_CARDS(a.data(), 2), 0);
    EXPECT_EQ(a[0].color, 0);
    EXPECT_EQ(a[0].value, 0);
    EXPECT_EQ(a[1].value, 0);
    EXPECT_EQ(ShowCards(a.data() + 2, 3), "4h 5c 6d");
    EXPECT_EQ(CGame_Base::ZERO_CARDS(a.data(), 0), 0);
    EXPECT_EQ(CGame_Base::ZERO_CARDS(a.data(), -5), 0);
    EXPECT_EQ(CGame_Base::ZERO_CARDS(a.data(), 55), -1);
    EXPECT_EQ(CGame_Base::ZERO_CARDS(nullptr, 3), -1);
    EXPECT_EQ(ShowCards(a.data() + 2, 3), "4h 5c 6d");
}

TEST(CardOrder, CompareCards) {
    EXPECT_EQ(CGame_Base::QUICK_CMPDATA({CC_Spade, 5}, {CC_Heart, 5}), -1);
    EXPECT_EQ(CGame_Base::QUICK_CMPDATA({CC_Spade, 5}, {CC_Spade, 5}), 0);
    EXPECT_EQ(CGame_Base::QUICK_CMPDATA({CC_Spade, 5}, {CC_Spade, 6}), -1);
    EXPECT_EQ(CGame_Base::QUICK_CMPDATA({CC_Wild, 5}, {CC_Spade, 5}), -1);
}

TEST(CardOrder, IntsLargestFirst) {
    std::vector<int> v = {3, -7, 12, 12, 0, INT_MAX, INT_MIN};
    EXPECT_EQ(CGame_Base::SortBtoSIntArray(v.data(), static_cast<int>(v.size())), 0);
    EXPECT_EQ(v, (std::vector<int>{INT_MAX, 12, 12, 3, 0, -7, INT_MIN}));
    EXPECT_EQ(CGame_Base::SortBtoSIntArray(v.data(), 0), 0);
    EXPECT_EQ(CGame_Base::SortBtoSIntArray(v.data(), -3), 0);
    EXPECT_EQ(CGame_Base::SortBtoSIntArray(nullptr, 3), 0);
}

}  // namespace
