// Helpers shared by the hand tests: building a hand from card text and writing
// its combination tables as one line of text, so that a whole analysis can be
// compared against one expected string.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "test_playing_cards_support.h"

namespace {

std::string ValueName(int v) {
    switch (v) {
        case CV_J: return "J";
        case CV_Q: return "Q";
        case CV_K: return "K";
        case CV_A: return "A";
        case CV_Two: return "2";
        case CV_SmallJoker: return "sj";
        case CV_BigJoker: return "bj";
        default: return std::to_string(v);
    }
}

void Add(std::string& s, const std::string& part) {
    if (!s.empty()) s += ", ";
    s += part;
}

std::string Group(int value, int wild) {
    std::string s = ValueName(value);
    if (wild > 0) s += "+" + std::to_string(wild);
    return s;
}

std::string Row(const signed char* row, int cap) {
    std::string s;
    for (int p = 0; p < cap && row[p] != 0; ++p) {
        if (!s.empty()) s += "-";
        s += ValueName(row[p]);
    }
    return s;
}

}  // namespace

// A hand of the given cards with the given wild value, analysed.
PlayingCards MakeHand(const std::string& text, int wild) {
    PlayingCards hand;
    hand.NewGame();
    hand.m_laiziValue = wild;
    const std::vector<CCard> cards = ParseCards(text);
    hand.SetCards(static_cast<int>(cards.size()), cards.data());
    return hand;
}

// The tables of an analysed hand, for example
// "rocket, 2x1, bomb 7+1, plane 5-6, straight 3-4-5-6-7, pairs 3-3-4-4-5-5,
// triple 9, pair 6+9, single 3" (entries with wild cards show "+count"; a pair
// {a, b} of two values shows "a+b").
std::string DescribeTables(const PlayingCards& h) {
    std::string s;
    if (h.tts_KingBomb) Add(s, "rocket");
    if (h.tts_BigKing) Add(s, "bigjoker");
    if (h.tts_SmallKing) Add(s, "smalljoker");
    if (h.tts_Card2_num) Add(s, "2x" + std::to_string(h.tts_Card2_num));
    for (int i = 0; i < h.tts_Bomb_num; ++i) Add(s, "bomb " + Group(h.tts_Bomb[i][0], h.tts_Bomb[i][1]));
    for (int i = 0; i < h.tts_ThreeShun_num; ++i)
        Add(s, "plane " + ValueName(h.tts_ThreeShun[i][0]) + "-" + ValueName(h.tts_ThreeShun[i][1]));
    for (int i = 0; i < h.tts_SingleShun_num; ++i)
        Add(s, "straight " + Row(h.tts_SingleShun[i], PlayingCards::kStraightRowLen));
    for (int i = 0; i < h.tts_DoubleShun_num; ++i)
        Add(s, "pairs " + Row(h.tts_DoubleShun[i], PlayingCards::kPairStraightRowLen));
    for (int i = 0; i < h.tts_Three_num; ++i) Add(s, "triple " + Group(h.tts_Three[i][0], h.tts_Three[i][1]));
    for (int i = 0; i < h.tts_Two_num; ++i) {
        const int a = h.tts_Two[i][0], b = h.tts_Two[i][1];
        Add(s, "pair " + (a == b ? ValueName(a) : ValueName(a) + "+" + ValueName(b)));
    }
    for (int i = 0; i < h.tts_One_num; ++i) Add(s, "single " + ValueName(h.tts_One[i]));
    return s;
}

// The hand's cards as text (ShowCards of a copy: the hand's own array is not
// aligned for CCard).
std::string ShowHand(const PlayingCards& h) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);
    return ShowCards(cards, n);
}

// Shuffles the deck and deals its first cards into h, fresh from NewGame:
// 17 cards on even rounds, 20 (a landlord's hand) on odd ones; every third
// round without a wild value, the others with a random one. The result of
// SetCards.
int DealRandomHand(PlayingCards& h, std::mt19937& rng, std::vector<CCard>& deck, int round) {
    std::shuffle(deck.begin(), deck.end(), rng);
    const int size = round % 2 == 0 ? 17 : 20;
    const int wild = round % 3 == 0 ? 0 : static_cast<int>(rng() % 12) + 3;
    h.NewGame();
    h.m_laiziValue = wild;
    return h.SetCards(size, deck.data());
}
