// Card order and the small array helpers of the card rules.
#include "cards/card_rules.h"

#include <cstring>

int CGame_Base::QUICK_CMPDATA(CCard a, CCard b) {
    return (a.color == b.color && a.value == b.value) ? 0 : -1;
}

int CGame_Base::ZERO_CARDS(CCard* cards, int n) {
    if (n <= 0) return 0;
    if (cards == nullptr || n > MAX_DECK_CARDS) return -1;
    for (int i = 0; i < n; ++i) {
        cards[i].color = 0;
        cards[i].value = 0;
    }
    return 0;
}

int CGame_Base::Card_nCopy(int n, CCard* dest, const CCard* src) {
    if (n < 1 || n > MAX_DECK_CARDS || dest == nullptr || src == nullptr) return -1;
    std::memmove(dest, src, sizeof(CCard) * static_cast<size_t>(n));
    return 0;
}

int CGame_Base::SortBtoSIntArray(int* values, int n) {
    if (values == nullptr) return 0;
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (values[i] < values[j]) {
                const int t = values[i];
                values[i] = values[j];
                values[j] = t;
            }
        }
    }
    return 0;
}

namespace {

// Long lists (a whole hand or the deck) go through the same exchanges with
// the comparison worked out once per card: card a gives way to a later card b
// when a is a marker or an empty slot (above a joker), when a is of value w
// and b is no marker, or when b is a natural card below a. With the rank of a
// value (its own for a natural card, 18 for w, 19 above a joker) that is: b's
// rank below a's, or both equal and 18 or more.
constexpr int kRankedSortFrom = 12;

void SortByRanks(CCard* cards, int from, int n, int w) {
    int rank[MAX_DECK_CARDS];
    for (int k = from; k < n; ++k) {
        const int v = cards[k].value;
        rank[k] = v > CV_BigJoker ? 19 : (v == w ? 18 : v);
    }
    for (int i = from; i < n - 1; ++i) {
        int ri = rank[i];
        int below = ri + (ri >= 18 ? 1 : 0);  // card j goes before i when its rank is below this
        for (int j = i + 1; j < n; ++j) {
            const int rj = rank[j];
            if (rj < below) {
                const CCard t = cards[i];
                cards[i] = cards[j];
                cards[j] = t;
                rank[j] = ri;
                ri = rj;
                below = ri + (ri >= 18 ? 1 : 0);
            }
        }
        rank[i] = ri;
    }
}

}  // namespace

// Every list handed between the parts of the game is kept in this order, and
// code that takes "the first card of a value" depends on the colours of equal
// cards landing exactly where these exchanges put them. Do not replace it
// with a library sort.
int CGame_Base::SortCards(int n, CCard* cards, int w) {
    if (n < 1 || n > MAX_DECK_CARDS || cards == nullptr) return -1;
    // Most lists arrive already in this order (a hand, a play taken from it).
    // Then the exchanges below compare every natural card and leave it, and
    // only the trailing cards of value w (which they exchange pairwise) move:
    // run them on that tail alone, with the same exchanges.
    int from = 0;
    int wilds = 0;
    int last = 0;
    for (int i = 0; i < n; ++i) {
        const int v = cards[i].value;
        if (v < CV_Min || v > CV_BigJoker) {
            wilds = -1;  // an emptied slot or a marker: the whole list is sorted
            break;
        }
        if (v == w) {
            ++wilds;
        } else if (wilds > 0 || v < last) {
            wilds = -1;
            break;
        } else {
            last = v;
        }
    }
    if (wilds >= 0) from = n - wilds;
    if (n - from >= kRankedSortFrom) {
        SortByRanks(cards, from, n, w);
        return 0;
    }
    for (int i = from; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const int a = cards[i].value;
            const int b = cards[j].value;
            if (a > CV_BigJoker || (a == w && b <= CV_BigJoker) || (b < a && b != w)) {
                const CCard t = cards[i];
                cards[i] = cards[j];
                cards[j] = t;
            }
        }
    }
    return 0;
}
