// Hints for the user: the hint cycles when following and on a free lead, the
// test mode, and the completion of a touch selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "table/game.h"
#include "logic/test_deck.h"

namespace {

std::vector<CCard> Cards(const std::string& text) {
    std::vector<CCard> out;
    size_t i = 0;
    int colour = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j == i) break;
        const std::string t = text.substr(i, j - i);
        int v = 0;
        if (t == "J") v = CV_J;
        else if (t == "Q") v = CV_Q;
        else if (t == "K") v = CV_K;
        else if (t == "A") v = CV_A;
        else if (t == "2") v = CV_Two;
        else if (t == "sj") v = CV_SmallJoker;
        else if (t == "bj") v = CV_BigJoker;
        else v = std::stoi(t);
        // Colours spread so that equal cards differ, as in a real deck.
        out.push_back(CCard{v >= CV_SmallJoker ? CC_Joker : colour++ % 4, v});
        i = j;
    }
    return out;
}

std::string Values(const CCard* cards, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (!s.empty()) s += ' ';
        switch (cards[i].value) {
            case CV_J: s += "J"; break;
            case CV_Q: s += "Q"; break;
            case CV_K: s += "K"; break;
            case CV_A: s += "A"; break;
            case CV_Two: s += "2"; break;
            case CV_SmallJoker: s += "sj"; break;
            case CV_BigJoker: s += "bj"; break;
            default: s += std::to_string(cards[i].value);
        }
    }
    return s;
}

class PromptTable : public CGame {
public:
    PromptTable() {
        pLeftCards = &left;
        pCenterCards = &center;
        pRightCards = &right;
    }
    int CheckisDecideLord() override { return 0; }

    // The user's hand; the table play: type -1 for a free lead.
    void Deal(const std::string& hand, int wild, int type, int count, int value) {
        m_current_laiziValue = wild;
        center.NewGame();
        center.m_laiziValue = wild;
        const std::vector<CCard> cards = Cards(hand);
        center.SetCards(static_cast<int>(cards.size()), cards.data());
        m_currentPlayCardsType = type;
        m_currentPlayCardsCount = count;
        m_currentPlayCardsValue = value;
        // As after a computer's move.
        m_PromptValue = 0;
        m_PromptType = CT_Single;
    }
    // One press of the hint button: the suggested cards, "-" for none.
    std::string Press(int test = 0) {
        CCard hand[MAX_PLAY_CARDS];
        const int n = center.CopyCards(hand);
        CCard out[MAX_PLAY_CARDS];
        const int k = GetMyCurrentCardsPrompt(n, hand, out, test);
        if (test != 0) return std::to_string(k);
        return k > 0 ? Values(out, k) : "-";
    }

    PlayingCards left;
    PlayingCards center;
    PlayingCards right;
};

struct CycleCase {
    const char* name;
    const char* hand;
    int wild;
    int type, count, value;  // the table
    std::vector<std::string> presses;
};

TEST(GamePromptTest, HintCycles) {
    const CycleCase cases[] = {
        // Pairs upward, the bomb, then round again from the lowest pair.
        {"follow a pair", "6 6 8 8 10 10 10 10", 0, CT_Double, 2, 1010,
         {"6 6", "8 8", "10 10", "10 10 10 10", "6 6", "8 8"}},
        // After the bombs the rocket, and the rocket stays.
        {"follow with the rocket", "6 6 9 9 9 9 sj bj", 0, CT_Double, 2, 1010,
         {"6 6", "9 9", "9 9 9 9", "sj bj", "sj bj", "sj bj"}},
        {"nothing beats", "3 4 6", 0, CT_Double, 2, 1026, {"-", "-"}},
        // A single with the wild card makes a pair.
        {"follow a pair with a wild card", "4 8 7", 7, CT_Double, 2, 1006, {"4 7", "8 7", "4 7"}},
        // Free lead: true singles, then pairs, then singles again.
        {"lead singles and a pair", "3 4 4 9", 0, CT_Invalid, 0, 0, {"3", "9", "4 4", "3"}},
        {"lead the whole hand", "7 8 9 10 J", 0, CT_Invalid, 0, 0, {"7 8 9 10 J", "7 8 9 10 J"}},
        {"lead up to the rocket", "3 5 sj bj", 0, CT_Invalid, 0, 0, {"3", "5", "sj", "bj", "sj bj", "3"}},
        // Triples come after the pairs; the longest straight first.
        {"lead through the types", "3 3 3 4 5 6 7 8 9 K", 0, CT_Invalid, 0, 0,
         {"4", "5", "6", "7", "8", "9", "K", "3 3", "3 3 3", "3 3 3 4", "3 4 5 6 7 8 9"}},
    };
    for (const CycleCase& c : cases) {
        PromptTable t;
        t.Deal(c.hand, c.wild, c.type, c.count, c.value);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            EXPECT_EQ(t.Press(), c.presses[i]) << c.name << ", press " << i + 1;
        }
    }
}

TEST(GamePromptTest, TestModeAnswersTheCountAndKeepsTheCycle) {
    PromptTable t;
    t.Deal("6 6 8 8 10 10 10 10", 0, CT_Double, 2, 1010);
    EXPECT_EQ(t.Press(1), "2");
    EXPECT_EQ(t.m_PromptValue, 0);
    EXPECT_EQ(t.Press(), "6 6");
    EXPECT_EQ(t.Press(), "8 8");
    // A test in the middle of a cycle starts the next press from the beginning.
    EXPECT_EQ(t.Press(1), "2");
    EXPECT_EQ(t.Press(), "6 6");

    t.Deal("3 4 6", 0, CT_Double, 2, 1026);
    EXPECT_EQ(t.Press(1), "0");

    // On a free lead the test answers the size of the suggestion a press
    // would make, and sets the value cursor back.
    t.Deal("3 4 4 9", 0, CT_Invalid, 0, 0);
    EXPECT_EQ(t.Press(), "3");
    EXPECT_EQ(t.Press(1), "1");
    EXPECT_EQ(t.m_PromptValue, 0);
    EXPECT_EQ(t.Press(), "3");
}

TEST(GamePromptTest, HintRefusesCallsThatAreNotTheUsersHand) {
    PromptTable t;
    t.Deal("6 6 8 8", 0, CT_Double, 2, 1010);
    CCard hand[MAX_PLAY_CARDS];
    const int n = t.center.CopyCards(hand);
    CCard out[MAX_PLAY_CARDS];
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(0, hand, out, 0), 0);
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(n - 1, hand, out, 0), 0);
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(21, hand, out, 0), 0);
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(n, nullptr, out, 0), 0);
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(n, hand, nullptr, 0), 0);
    EXPECT_EQ(t.m_PromptValue, 0);
    EXPECT_EQ(t.m_PromptType, CT_Single);
    t.pCenterCards = nullptr;
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(n, hand, out, 0), 0);
    EXPECT_EQ(t.GetUnNormalCurrentCardsPrompt(2, hand, out), -1);
}

TEST(GamePromptTest, TheUsersOwnUnalignedHandArrayMayBePassed) {
    PromptTable t;
    t.Deal("3 5 7 9 9 9", 0, CT_Invalid, 0, 0);
    // A hand array one byte off alignment, as inside the packed hand record,
    // holding the cards out of order.
    alignas(8) unsigned char buffer[1 + sizeof(CCard) * MAX_PLAY_CARDS];
    CCard* hand = reinterpret_cast<CCard*>(buffer + 1);
    const std::vector<CCard> cards = Cards("9 7 3 9 5 9");
    std::memcpy(static_cast<void*>(buffer + 1), cards.data(), sizeof(CCard) * cards.size());
    CCard out[MAX_PLAY_CARDS];
    EXPECT_EQ(t.GetMyCurrentCardsPrompt(6, hand, out, 0), 1);
    EXPECT_EQ(Values(out, 1), "3");
    // Put in the card order in place.
    CCard back[MAX_PLAY_CARDS];
    std::memcpy(back, buffer + 1, sizeof(CCard) * 6);
    EXPECT_EQ(Values(back, 6), "3 5 7 9 9 9");
}

struct CompleteCase {
    const char* name;
    const char* hand;
    const char* touched;
    int type, count, value;  // the table
    int answer;
    const char* completion;
};

TEST(GamePromptTest, CompletingATouchSelection) {
    const CompleteCase cases[] = {
        {"pair straight of 8", "5 5 6 6 7 7 8 8", "5 6", CT_Invalid, 0, 0, 8, "5 5 6 6 7 7 8 8"},
        {"gap in the touched pairs", "5 5 6 6 7 7 8 8", "5 5 7 7", CT_Invalid, 0, 0, -1, ""},
        {"four touched, consecutive middle", "3 4 5 5 6 6 7 7 K", "5 5 6 6", CT_Invalid, 0, 0, 6, "5 5 6 6 7 7"},
        {"three touched", "3 4 5 6 7 9 K", "3 4 5", CT_Invalid, 0, 0, -1, ""},
        {"five touched", "3 4 5 6 7 8 9 K", "3 4 5 7 8", CT_Invalid, 0, 0, -1, ""},
        {"touched a play", "3 4 5 5 6 7 K", "5 5", CT_Invalid, 0, 0, -1, ""},
        {"touched the whole hand", "3 4", "3 4", CT_Invalid, 0, 0, -1, ""},
        {"touched one card", "3 4 5 6 7", "3", CT_Invalid, 0, 0, -1, ""},
        {"straight of 6", "3 4 5 6 7 8 K", "3 4", CT_Invalid, 0, 0, 6, "3 4 5 6 7 8"},
        {"straight of 5", "3 4 5 6 7 9 K", "4 6", CT_Invalid, 0, 0, -1, ""},
        {"straight of 5 from the lowest", "3 4 5 6 7 9 K", "3 6", CT_Invalid, 0, 0, 5, "3 4 5 6 7"},
        // The completion has to start at the lowest touched card.
        {"no run from the touched card", "3 4 6 7 8 9 10 Q", "4 Q", CT_Invalid, 0, 0, -1, ""},
        // Six or more touched: the search runs on the selection alone.
        {"six touched", "3 4 5 6 7 9 10 K", "3 4 5 6 7 9", CT_Invalid, 0, 0, 5, "3 4 5 6 7"},
        // Following a straight 3-7: the completion must beat it.
        {"follow a straight", "3 4 5 6 7 8 9 K", "4 5", CT_SingleS, 5, 4025, 5, "4 5 6 7 8"},
        {"follow, touched run does not beat", "3 4 5 6 7 8 9 K", "3 4", CT_SingleS, 5, 4025, -1, ""},
        {"follow a pair straight", "3 4 4 5 5 6 6 K", "4 5", CT_DoubleS, 6, 5024, 6, "4 4 5 5 6 6"},
        {"follow a pair", "3 4 4 5 5 6 6 K", "4 5", CT_Double, 2, 1006, -1, ""},
    };
    for (const CompleteCase& c : cases) {
        PromptTable t;
        t.Deal(c.hand, 0, c.type, c.count, c.value);
        // The touched cards are the hand's own cards of those values.
        CCard hand[MAX_PLAY_CARDS];
        const int hn = t.center.CopyCards(hand);
        std::vector<CCard> touched;
        std::vector<bool> used(hn, false);
        for (const CCard& want : Cards(c.touched)) {
            for (int i = 0; i < hn; ++i) {
                if (!used[i] && hand[i].value == want.value) {
                    used[i] = true;
                    touched.push_back(hand[i]);
                    break;
                }
            }
        }
        ASSERT_EQ(touched.size(), Cards(c.touched).size()) << c.name;
        CCard out[MAX_PLAY_CARDS];
        const int r = t.GetUnNormalCurrentCardsPrompt(static_cast<int>(touched.size()), touched.data(), out);
        EXPECT_EQ(r, c.answer) << c.name;
        if (r > 0) {
            EXPECT_EQ(Values(out, r), c.completion) << c.name;
        }
    }
}

TEST(GamePromptTest, DispatcherUsesTheRoundsWildValue) {
    PromptTable t;
    t.m_current_laiziValue = 7;
    std::vector<CCard> hand = Cards("4 8 7");
    CGame_Base::SortCards(3, hand.data(), 7);
    CCard out[MAX_PLAY_CARDS];
    EXPECT_EQ(t.SearchCardByTypeforPrompt(CT_Double, 3, hand.data(), 2, out, 1000), CT_Double);
    EXPECT_EQ(Values(out, 2), "4 7");
    EXPECT_EQ(t.SearchCardByTypeforPrompt(0, 3, hand.data(), 2, out, 0), -1);
    EXPECT_EQ(t.SearchCardByTypeforPrompt(15, 3, hand.data(), 2, out, 0), -1);
    t.m_current_laiziValue = 0;
    EXPECT_EQ(t.SearchCardByTypeforPrompt(CT_Double, 3, hand.data(), 2, out, 1000), -1);
}

// ---- Random hands -----------------------------------------------------------

// True when every card of the play is a distinct card of the hand.
bool FromHand(const CCard* play, int n, const CCard* hand, int hn) {
    std::vector<bool> used(static_cast<size_t>(hn), false);
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (int j = 0; j < hn && !found; ++j) {
            if (!used[j] && hand[j].color == play[i].color && hand[j].value == play[i].value) {
                used[j] = true;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

TEST(GamePromptTest, RandomHandsOnlyEverSuggestPlaysTheTableAccepts) {
    // Whatever the hand and the play on the table, a suggestion is made of
    // the user's own cards and is a move the table accepts; the test call
    // answers the size of the first suggestion; a free lead always has one.
    std::mt19937 rng(9001);
    std::vector<CCard> deck = Deck();
    const int leadTypes[] = {CT_Single, CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS,
                             CT_DoubleS, CT_ThreeS, CT_ThreeD, CT_FourD, CT_Bomb};
    const int leadSizes[] = {1, 2, 3, 4, 5, 5, 6, 6, 8, 6, 4};
    int followed = 0;
    for (int round = 0; round < 1500; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const int size = round % 2 == 0 ? 17 : 20;
        const int wild = round % 3 == 0 ? 0 : static_cast<int>(rng() % 12) + 3;
        PromptTable t;
        t.m_current_laiziValue = wild;
        t.center.NewGame();
        t.center.m_laiziValue = wild;
        ASSERT_EQ(t.center.SetCards(size, deck.data()), 0);

        // The table: a play of another seat's cards, or a free lead.
        int type = CT_Invalid, count = 0, value = 0;
        if (round % 4 != 0) {
            std::vector<CCard> other(deck.begin() + 20, deck.begin() + 37);
            CGame_Base::SortCards(17, other.data(), wild);
            const int k = static_cast<int>(rng() % 11);
            CCard play[MAX_PLAY_CARDS];
            if (CGame_Base::Search_Cards_byType(leadTypes[k], 17, other.data(), leadSizes[k], play,
                                                static_cast<int>(rng() % 3) * 1000, wild) != CT_Invalid) {
                const int t2 = CGame_Base::CheckCardsType(leadSizes[k], play, static_cast<signed char>(wild),
                                                          static_cast<signed char>(leadTypes[k]));
                if (t2 != CT_Invalid) {
                    type = t2;
                    count = leadSizes[k];
                    value = CGame_Base::CarculateCardsValue(type, count, play, wild);
                }
            }
        }
        if (type != CT_Invalid) ++followed;
        t.m_currentPlayCardsType = type;
        t.m_currentPlayCardsCount = count;
        t.m_currentPlayCardsValue = value;
        t.m_PromptValue = 0;
        t.m_PromptType = CT_Single;

        CCard hand[MAX_PLAY_CARDS];
        const int hn = t.center.CopyCards(hand);
        const std::string where = Values(hand, hn) + " wild " + std::to_string(wild) + " table " +
                                  std::to_string(type) + "/" + std::to_string(count) + "/" +
                                  std::to_string(value);
        CCard scratch[MAX_PLAY_CARDS];
        const int tested = t.GetMyCurrentCardsPrompt(hn, hand, scratch, 1);
        for (int press = 0; press < 12; ++press) {
            CCard out[MAX_PLAY_CARDS];
            const int n = t.GetMyCurrentCardsPrompt(hn, hand, out, 0);
            if (press == 0) {
                ASSERT_EQ(n, tested) << where;
            }
            if (type == CT_Invalid) {
                ASSERT_GT(n, 0) << where;
            }
            if (n == 0) break;
            ASSERT_LE(n, hn) << where;
            ASSERT_TRUE(FromHand(out, n, hand, hn)) << where << ": " << Values(out, n);
            CCard check[MAX_PLAY_CARDS];
            std::copy(out, out + n, check);
            ASSERT_NE(t.CheckCards(n, check, -1), CT_Invalid)
                << where << ", press " << press + 1 << ": " << Values(out, n);
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(followed, 500);  // both kinds of table were tried
}

}  // namespace
