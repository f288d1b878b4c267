// Play finders: the order of preference on hands worked by hand, and refusals
// of unusable input.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cards/card_rules.h"
#include "logic/test_card_notation.h"

namespace {

// Finder ids for the table below: the type codes, plus the two building
// blocks that serve several sizes.
enum Finder {
    F_Single = 100,
    F_Double,
    F_MaxBomb,
};

int RunFinder(int finder, std::vector<CCard>& hand, int need, CCard* out, int value, int wild) {
    const int n = static_cast<int>(hand.size());
    CCard* h = hand.empty() ? nullptr : hand.data();
    switch (finder) {
        case F_Single: return CGame_Base::Search_Single(n, h, need, out, value);
        case F_Double: return CGame_Base::Search_Double(n, h, need, out, value, wild);
        case F_MaxBomb: return CGame_Base::Search_MaxBomb(n, h, need, out, value, wild);
        default: {
            const int r = CGame_Base::Search_Cards_byType(finder, n, h, need, out, value, wild);
            return r == finder ? 0 : (r == CT_Invalid ? -1 : -2);
        }
    }
}

struct FinderCase {
    const char* name;
    int finder;
    const char* hand;  // in the card order with the wild value
    int need;
    int value;
    int wild;
    const char* expected;  // the cards in the order written, or nullptr for "not found"
};

const FinderCase kCases[] = {
    // Singles: true singles before cards of pairs.
    {"true singles first", F_Single, "3s 3h 5s 9s", 2, 0, 0, "5s 9s"},
    {"only one single beats", F_Single, "3s 3h 5s 9s", 2, 8, 0, nullptr},
    {"pair cards one by one", F_Single, "3s 3h 5s", 2, 0, 0, "5s 3s"},
    {"a single type play", CT_Single, "3s 4s sj", 1, 4, 0, "sj"},

    // Pairs.
    {"natural pair before splitting a triple", CT_Double, "4s 4h 6s 6h 6c 9s 9h", 2, 1010, 0, "9s 9h"},
    {"triple split when no pair beats", CT_Double, "4s 4h 6s 6h 6c", 2, 1008, 0, "6s 6h"},
    {"lone card and a wild card", CT_Double, "4s 8s 7s", 2, 1000, 7, "4s 7s"},
    {"two wild cards are two cards", CT_Double, "4s 7s 7h", 2, 1010, 7, "7s 7h"},
    {"the 2 beside four wild cards", CT_Double, "2s 5s 5h 5c 5d", 2, 1008, 5, "2s 5s"},
    // The pair of 2s (1030) would beat 1010, but a wild card leaves the bomb
    // only where two wild 5s (1010) would beat as well.
    {"four wild cards stay a bomb against 1010", CT_Double, "2s 5s 5h 5c 5d", 2, 1010, 5, nullptr},
    {"four wild cards pair up when they beat", CT_Double, "3s 5s 5h 5c 5d", 2, 1008, 5, "5s 5h"},
    {"jokers never pair", CT_Double, "sj bj", 2, 0, 0, nullptr},
    {"two pairs for wings", F_Double, "3s 3h 4s 5s 5h 5c", 4, 0, 0, "3s 3h 5s 5h"},

    // Triples.
    {"pair and a wild card", CT_Three, "6s 6h 8s 9s", 3, 0, 9, "6s 6h 9s"},
    {"card and two wild cards", CT_Three, "6s 8s 9s 9h", 3, 0, 9, "6s 9s 9h"},
    {"natural triple first", CT_Three, "5s 6s 6h 6c 9s", 3, 0, 9, "6s 6h 6c"},
    {"three of a four last", CT_Three, "4s 4h 4c 4d", 3, 2000, 0, "4s 4h 4c"},
    {"no triple beats", CT_Three, "4s 4h 4c", 3, 2012, 0, nullptr},
    {"triple with the lowest true single", CT_Three1, "3s 7s 7h 7c 9s", 4, 0, 0, "7s 7h 7c 3s"},
    {"triple with a pair", CT_Three2, "5s 5h 6s 6h 6c", 5, 0, 0, "6s 6h 6c 5s 5h"},
    {"need 4 is no triple with a pair", CT_Three2, "5s 5h 6s 6h 6c", 4, 0, 0, nullptr},
    // No pair is left beside the triple: the finder does not break up
    // another group for it.
    {"no pair left for the triple", CT_Three2, "3s 6s 6h 6c 9s", 5, 0, 0, nullptr},
    // Three of a four with the fourth card as its single would be a bomb:
    // another single is taken.
    {"the single is not the triple's fourth card", CT_Three1, "3s 3h 3c 3d Ks Kh", 4, 0, 0, "3s 3h 3c Ks"},
    // A wild single turns any triple into a bomb.
    {"no wild single", CT_Three1, "6s 6h 6c 8s 8h 9s", 4, 0, 9, "6s 6h 6c 8s"},
    {"only a wild card left as single", CT_Three1, "6s 6h 6c 9s 9h", 4, 0, 9, nullptr},

    // Straights.
    {"lowest straight", CT_SingleS, "3s 4s 5s 6s 7s 8s", 5, 0, 0, "3s 4s 5s 6s 7s"},
    {"next straight beats the first", CT_SingleS, "3s 4s 5s 6s 7s 8s", 5, 4025, 0, "4s 5s 6s 7s 8s"},
    {"no straight through the 2", CT_SingleS, "Js Qs Ks As 2s", 5, 0, 0, nullptr},
    {"ace stops the run, wild card below", CT_SingleS, "Js Qs Ks As 9s", 5, 0, 9, "Js Qs Ks As 9s"},
    {"hole filled by a wild card", CT_SingleS, "3s 4s 6s 7s 9s", 5, 0, 9, "3s 4s 6s 7s 9s"},
    {"length out of range", CT_SingleS, "3s 4s 5s 6s", 4, 0, 0, nullptr},
    {"pair straight", CT_DoubleS, "3s 3h 4s 4h 5s 5h 6s 6h", 6, 5024, 0, "4s 4h 5s 5h 6s 6h"},
    {"pair straight with a wild card", CT_DoubleS, "5s 5h 6s 6h 7s 9s", 6, 0, 9, "5s 5h 6s 6h 7s 9s"},
    {"odd pair straight size", CT_DoubleS, "3s 3h 4s 4h 5s 5h 6s", 7, 0, 0, nullptr},
    // Pairs and triples held in the wild value stay spare: a natural run
    // higher up comes first, and they join a natural run only as its top.
    {"natural pair straight keeps the wild pair", CT_DoubleS, "3s 3h 4s 4h 9s 9h 10s 10h Js Jh 5s 5h", 6, 0, 5,
     "9s 9h 10s 10h Js Jh"},
    {"wild pair at its own value tops a run", CT_DoubleS, "5s 5h 6s 6h 7s 7h 8s 8h", 6, 5036, 8,
     "6s 6h 7s 7h 8s 8h"},
    {"no natural run: wild cards fill the lowest", CT_DoubleS, "3s 4s 4h 5s 9s 9h 10s 10h 8s 8h", 6, 0, 8,
     "3s 4s 4h 5s 8s 8h"},
    {"plane", CT_ThreeS, "3s 3h 3c 4s 4h 4c 4d", 6, 0, 0, "3s 3h 3c 4s 4h 4c"},
    {"natural plane keeps the wild triple", CT_ThreeS, "10s 10h 10c Qs Qh Qc Ks Kh Kc Js Jh Jc", 6, 0, 11,
     "Qs Qh Qc Ks Kh Kc"},
    {"plane completed by a wild card", CT_ThreeS, "3s 3h 3c 4s 4h 9s", 6, 0, 9, "3s 3h 3c 4s 4h 9s"},

    // Planes with wings.
    {"spare card of the body is a wing", CT_ThreeD, "3s 3h 3c 4s 4h 4c 4d 9s 10s", 8, 0, 0,
     "3s 3h 3c 4s 4h 4c 4d 9s"},
    {"need 9 is no plane with wings", CT_ThreeD, "3s 3h 3c 4s 4h 4c 4d 9s 10s", 9, 0, 0, nullptr},
    {"pair wings", CT_ThreeTD, "3s 3h 3c 4s 4h 4c 7s 7h 9s 9h", 10, 0, 0,
     "3s 3h 3c 4s 4h 4c 7s 7h 9s 9h"},
    // The body 12 12 12 13 13 13 would leave no two pairs; the list in hand
    // order gives K K K A A A with 13 and three wild Qs as wings.
    {"wild triple is no body of its own", CT_ThreeTD, "Ks Kh Kc Kd As Ah Ac Qs Qh Qc", 10, 0, 12,
     "Ks Kh Kc As Ah Ac Kd Qs Qh Qc"},
    {"plane body completed by a wild card", CT_ThreeD, "3s 3h 3c 4s 4h 7s 8s 9s", 8, 0, 9,
     "3s 3h 3c 4s 4h 9s 7s 8s"},

    // Fours with attachments.
    {"four with two singles", CT_FourD, "3s 5s 5h 5c 5d 8s", 6, 0, 0, "5s 5h 5c 5d 3s 8s"},
    {"four with two pairs", CT_FourTD, "3s 3h 5s 5h 5c 5d 8s 8h", 8, 0, 0, "5s 5h 5c 5d 3s 3h 8s 8h"},
    {"four completed by a wild card", CT_FourD, "3s 5s 5h 5c 8s 9s", 6, 0, 9, "5s 5h 5c 9s 3s 8s"},
    // Both jokers are no pair of wings.
    {"not both jokers as wings", CT_FourD, "5s 5h 5c 5d sj bj", 6, 0, 0, nullptr},

    // Bombs.
    {"natural bomb", CT_Bomb, "4s 4h 4c 4d 6s 6h 6c 6d", 4, 9216, 0, "6s 6h 6c 6d"},
    {"bomb completed by a wild card", CT_Bomb, "6s 6h 6c 9s", 4, 0, 9, "6s 6h 6c 9s"},
    // Four wild 9s (9536) come after every other bomb, whatever their values.
    {"four wild cards kept for last", CT_Bomb, "3s 3h 3c 3d 9s 9h 9c 9d", 4, 0, 9, "3s 3h 3c 3d"},
    {"four wild cards when nothing else beats", CT_Bomb, "3s 3h 3c 3d 9s 9h 9c 9d", 4, 9300, 9,
     "9s 9h 9c 9d"},
    {"nothing beats the rocket", CT_Bomb, "9s 9h 9c 9d", 4, 10001, 9, nullptr},
    {"highest bomb", F_MaxBomb, "3s 3h 3c 3d 4s 4h 4c 4d 8s", 4, 0, 8, "4s 4h 4c 4d"},
    {"rocket", CT_KingBomb, "3s sj bj", 2, 10001, 0, "sj bj"},
    {"only the big joker", CT_KingBomb, "3s bj", 2, 0, 0, nullptr},
};

TEST(FinderCases, PreferenceOrder) {
    for (const FinderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<CCard> hand = ParseCards(c.hand);
        // Callers hand in their hands in the card order with the wild value.
        CGame_Base::SortCards(static_cast<int>(hand.size()), hand.data(), c.wild);
        CCard out[MAX_PLAY_CARDS] = {};
        const int r = RunFinder(c.finder, hand, c.need, out, c.value, c.wild);
        if (c.expected == nullptr) {
            EXPECT_EQ(r, -1) << ShowCards(out, c.need);
        } else {
            ASSERT_EQ(r, 0);
            EXPECT_EQ(ShowCards(out, c.need), c.expected);
        }
    }
}

TEST(FinderCases, DispatcherSortsTheHandWithTheWildValue) {
    // The caller's hand ends up in the card order (wild cards last); the
    // pair found is the natural card with the wild card.
    std::vector<CCard> hand = ParseCards("7s 4s 8s");
    CCard out[MAX_PLAY_CARDS];
    EXPECT_EQ(CGame_Base::Search_Cards_byType(CT_Double, 3, hand.data(), 2, out, 1000, 7), CT_Double);
    EXPECT_EQ(ShowCards(hand.data(), 3), "4s 8s 7s");
    EXPECT_EQ(ShowCards(out, 2), "4s 7s");

    // Singles and the rocket leave the caller's order alone.
    std::vector<CCard> again = ParseCards("7s 4s 8s");
    EXPECT_EQ(CGame_Base::Search_Cards_byType(CT_Single, 3, again.data(), 1, out, 0, 7), CT_Single);
    EXPECT_EQ(ShowCards(again.data(), 3), "7s 4s 8s");
}

TEST(FinderCases, FinderLeavesTheHandUntouched) {
    std::vector<CCard> hand = ParseCards("3s 3h 3c 4s 4h 4c 4d 9s 10s");
    const std::string before = ShowCards(hand.data(), static_cast<int>(hand.size()));
    CCard out[MAX_PLAY_CARDS];
    for (int type = CT_Single; type <= CT_FourTD; ++type) {
        for (int need = 1; need <= 9; ++need) {
            CGame_Base::Search_Cards_byType(type, static_cast<int>(hand.size()), hand.data(), need, out, 0, 0);
        }
    }
    EXPECT_EQ(ShowCards(hand.data(), static_cast<int>(hand.size())), before);
}

// ---- Refusals ---------------------------------------------------------------

struct BadCase {
    const char* name;
    int type;
    int count;        // as passed (may disagree with the cards)
    const char* hand;
    int need;
};

const BadCase kBad[] = {
    {"negative count", CT_Single, -1, "3s", 1},
    {"count above a hand", CT_Single, 21, "3s", 1},
    {"count above a hand, bombs", CT_Bomb, 25, "3s", 4},
    {"marked card", CT_Single, 2, "3s m101", 1},
    {"used-card marker", CT_Double, 3, "3s 3h m1001", 2},
    {"emptied slot", CT_Single, 2, "0 3s", 1},
    {"value below 3", CT_Double, 2, "#2 #2", 2},
    {"value far out", CT_Bomb, 4, "#-7 #-7 #-7 #-7", 4},
    {"unknown type 0", 0, 2, "3s 3h", 2},
    {"unknown type 15", 15, 2, "3s 3h", 2},
    {"unknown type -1", -1, 2, "3s 3h", 2},
    {"hand smaller than the need", CT_SingleS, 4, "3s 4s 5s 6s", 5},
    {"need 0", CT_Single, 1, "3s", 0},
    {"need negative", CT_Single, 1, "3s", -3},
    {"need above a hand", CT_Double, 2, "3s 3h", 22},
    {"straight of 13", CT_SingleS, 13, "3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2s", 13},
    {"plane of 21", CT_ThreeS, 20, "3s 3h 3c 4s 4h 4c 5s 5h 5c 6s 6h 6c 7s 7h 7c 8s 8h 8c 9s 9h", 21},
};

TEST(FinderRefusals, UnusableInputAnswersNotFoundAndWritesNothing) {
    for (const BadCase& c : kBad) {
        SCOPED_TRACE(c.name);
        std::vector<CCard> cards = ParseCards(c.hand);
        // Room for exactly what the count claims, so that reading or writing
        // beyond it trips the address checker.
        std::vector<CCard> hand(static_cast<size_t>(c.count > 0 ? c.count : 1), CCard{0, 3});
        for (size_t i = 0; i < hand.size() && i < cards.size(); ++i) hand[i] = cards[i];
        std::vector<CCard> out(MAX_PLAY_CARDS, CCard{7, 77});
        for (int wild : {0, 9}) {
            if (c.count > 0 && c.count <= MAX_PLAY_CARDS) CGame_Base::SortCards(c.count, hand.data(), wild);
            const std::string before = ShowCards(hand.data(), static_cast<int>(hand.size()));
            EXPECT_EQ(CGame_Base::Search_Cards_byType(c.type, c.count, hand.data(), c.need, out.data(), 0, wild),
                      CT_Invalid);
            EXPECT_EQ(ShowCards(hand.data(), static_cast<int>(hand.size())), before);
        }
        for (const CCard& o : out) EXPECT_TRUE(o.color == 7 && o.value == 77);
    }
}

TEST(FinderRefusals, EveryFinderRefusesMissingArraysAndBadCounts) {
    CCard hand[MAX_PLAY_CARDS];
    for (int i = 0; i < MAX_PLAY_CARDS; ++i) hand[i] = CCard{i % 4, 3 + i / 4};
    CCard out[MAX_PLAY_CARDS];
    for (int type = CT_Single; type <= CT_FourTD; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(type, 5, nullptr, 2, out, 0, 0), CT_Invalid);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(type, 5, hand, 2, nullptr, 0, 0), CT_Invalid);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(type, INT_MIN, hand, 2, out, 0, 0), CT_Invalid);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(type, INT_MAX, hand, 2, out, 0, 0), CT_Invalid);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(type, 0, hand, 2, out, 0, 0), CT_Invalid);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(type, 20, hand, INT_MAX, out, 0, 0), CT_Invalid);
    }
    EXPECT_EQ(CGame_Base::Search_MaxBomb(4, nullptr, 4, out, 0, 0), -1);
    EXPECT_EQ(CGame_Base::Search_Single(1, hand, 1, out, INT_MAX), -1);
}

// The finders are called directly too (the hand analysis, the hints, the
// pair finder for wings): each refuses a hand it cannot read by itself, and
// writes nothing.
TEST(FinderRefusals, EachFinderRefusesUnreadableHandsByItself) {
    using Finder = int (*)(int, const CCard*, int, CCard*, int, int);
    struct Named {
        const char* name;
        Finder f;
        int need;
    };
    const Named finders[] = {
        {"single", [](int n, const CCard* h, int need, CCard* o, int v, int) { return CGame_Base::Search_Single(n, h, need, o, v); }, 1},
        {"pair", &CGame_Base::Search_Double, 2},
        {"triple", &CGame_Base::Search_Three, 3},
        {"triple with a single", &CGame_Base::Search_Three1, 4},
        {"triple with a pair", &CGame_Base::Search_Three2, 5},
        {"straight", &CGame_Base::Search_SingleS, 5},
        {"pair straight", &CGame_Base::Search_DoubleS, 6},
        {"plane", &CGame_Base::Search_ThreeS, 6},
        {"plane with singles", &CGame_Base::Search_ThreeD, 8},
        {"plane with pairs", &CGame_Base::Search_ThreeTD, 10},
        {"four with singles", &CGame_Base::Search_FourD, 6},
        {"four with pairs", &CGame_Base::Search_FourTD, 8},
        {"bomb", &CGame_Base::Search_Bomb, 4},
        {"highest bomb", &CGame_Base::Search_MaxBomb, 4},
        {"rocket", [](int n, const CCard* h, int need, CCard* o, int v, int) { return CGame_Base::Search_KingBomb(n, h, need, o, v); }, 2},
    };
    // Hands every finder would answer from, but for one unreadable card or
    // a count the arrays cannot hold.
    const char* const good = "3s 3h 3c 3d 4s 4h 4c 5s 5h 5c 6s 6h 7s 7h 8s 9s sj bj";
    struct Spoil {
        const char* name;
        int index;  // card replaced, -1 none
        int value;
        int count;  // 0: the hand's own count
    };
    const Spoil spoils[] = {
        {"scratch marker", 5, CV_MarkScratch, 0},   {"used-card marker", 0, 1001, 0},
        {"emptied slot", 17, 0, 0},                 {"value below 3", 9, 2, 0},
        {"value above the big joker", 3, 18, 0},    {"negative value", 12, -5, 0},
        {"negative count", -1, 0, -1},              {"count above a hand", -1, 0, MAX_PLAY_CARDS + 1},
    };
    for (const Spoil& sp : spoils) {
        SCOPED_TRACE(sp.name);
        std::vector<CCard> hand = ParseCards(good);
        if (sp.index >= 0) hand[static_cast<size_t>(sp.index)].value = sp.value;
        const int count = sp.count != 0 ? sp.count : static_cast<int>(hand.size());
        // A count above the cards must not be read: give the array that much
        // room so the refusal, not the address checker, is what is tested.
        if (count > static_cast<int>(hand.size())) hand.resize(static_cast<size_t>(count), CCard{0, 10});
        for (const Named& f : finders) {
            for (int wild : {0, 9}) {
                std::vector<CCard> out(static_cast<size_t>(f.need), CCard{7, 77});
                EXPECT_EQ(f.f(count, hand.data(), f.need, out.data(), 0, wild), -1) << f.name << " wild " << wild;
                for (const CCard& o : out) EXPECT_TRUE(o.color == 7 && o.value == 77) << f.name;
            }
        }
    }
    // The same hand unspoilt is found by every finder, so the refusals above
    // come from the spoilt card or count.
    std::vector<CCard> hand = ParseCards(good);
    for (const Named& f : finders) {
        CCard out[MAX_PLAY_CARDS];
        EXPECT_EQ(f.f(static_cast<int>(hand.size()), hand.data(), f.need, out, 0, 0), 0) << f.name;
    }
}

TEST(FinderRefusals, AWildValueOutsideTheRanksCountsAsNone) {
    // With 15 or -3 as wild value nothing is a wild card: 6 6 6 2 has no bomb.
    std::vector<CCard> hand = ParseCards("6s 6h 6c 2s");
    CCard out[MAX_PLAY_CARDS];
    for (int wild : {15, -3, 200}) {
        EXPECT_EQ(CGame_Base::Search_Cards_byType(CT_Bomb, 4, hand.data(), 4, out, 0, wild), CT_Invalid);
        EXPECT_EQ(CGame_Base::Search_Cards_byType(CT_Three, 4, hand.data(), 3, out, 0, wild), CT_Three);
    }
}

}  // namespace
