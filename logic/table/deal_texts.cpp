// Loaders of prepared deal texts: card pair texts and card letter texts into
// the three hands and the bottom cards, the colour spreading of equal cards,
// the letter-token conversions and the letter-text writer.
#include "table/deal_texts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cards/playing_cards.h"
#include "table/game.h"

namespace {

// Numbers far outside any card are kept inside this range, so that raising a
// colour by one can never overflow.
constexpr long kNumberLimit = 1L << 30;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtol(text, nullptr, 10), with the plain numbers of one to three digits
// (every card value of a deal text) read directly.
long Decimal(const char* text) {
    long v = 0;
    int i = 0;
    while (i < 3 && IsDigit(text[i])) v = v * 10 + (text[i++] - '0');
    if (i > 0 && text[i] == '\0') return v;
    return std::strtol(text, nullptr, 10);
}

// The decimal number at the start of [begin, end) as the standard conversion
// reads it (leading blanks, a sign, digits; 0 when there is none), kept within
// +-kNumberLimit. The field is at most kDealTokenMax characters.
int ReadNumber(const char* begin, const char* end) {
    char field[kDealTokenMax + 1];
    const std::size_t n = static_cast<std::size_t>(end - begin);
    std::memcpy(field, begin, n);
    field[n] = '\0';
    long v = Decimal(field);
    if (v > kNumberLimit) v = kNumberLimit;
    if (v < -kNumberLimit) v = -kNumberLimit;
    return static_cast<int>(v);
}

// Reads a card pair text into at most maxCards cards. The number of cards, or
// -1 when the text names more cards, has a field longer than kDealTokenMax
// characters, or ends inside a group (an opening parenthesis without its comma
// or its closing parenthesis). Text outside the groups is skipped.
int ParsePairText(const char* text, int maxCards, CCard* out) {
    int n = 0;
    const char* p = text;
    while ((p = std::strchr(p, '(')) != nullptr) {
        const char* comma = std::strchr(p + 1, ',');
        if (comma == nullptr) return -1;
        const char* close = std::strchr(comma + 1, ')');
        if (close == nullptr) return -1;
        if (comma - (p + 1) > kDealTokenMax || close - (comma + 1) > kDealTokenMax) return -1;
        if (n == maxCards) return -1;
        out[n].color = ReadNumber(p + 1, comma);
        out[n].value = ReadNumber(comma + 1, close);
        ++n;
        p = close + 1;
    }
    return n;
}

bool SameCard(const CCard& a, const CCard& b) {
    return a.color == b.color && a.value == b.value;
}

// Raises (colour + 1) every card of the list that equals an earlier one,
// comparing each pair once, front to back.
void RaiseWithin(CCard* cards, int n) {
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            if (SameCard(cards[b], cards[a])) ++cards[b].color;
        }
    }
}

// Raises each card of `cards` that equals a card of `others`, comparing it
// with the others in order with its colour as it stands (so one card may be
// raised several times).
void RaiseAgainst(CCard* cards, int n, const CCard* others, int m) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            if (SameCard(cards[i], others[j])) ++cards[i].color;
        }
    }
}

void JokerColours(CCard* cards, int n) {
    for (int i = 0; i < n; ++i) {
        if (cards[i].value == CV_SmallJoker || cards[i].value == CV_BigJoker) {
            cards[i].color = CC_Joker;
        }
    }
}

// Spreads equal cards over the colours. The passes run in this order, each
// over the cards as the earlier passes left them; with every card at colour 0
// and no value named more than four times they end with distinct real cards,
// four cards of one value taking colours 0..3 in the order left, user, right,
// bottom.
void SpreadColours(CCard* left, int nl, CCard* user, int nu, CCard* right, int nr,
                   CCard* bottom, int nb) {
    RaiseWithin(left, nl);
    RaiseAgainst(user, nu, left, nl);
    RaiseWithin(user, nu);
    RaiseAgainst(right, nr, left, nl);
    RaiseAgainst(right, nr, user, nu);
    RaiseWithin(right, nr);
    RaiseAgainst(bottom, nb, left, nl);
    RaiseAgainst(bottom, nb, user, nu);
    RaiseAgainst(bottom, nb, right, nr);
    RaiseWithin(bottom, nb);
    JokerColours(left, nl);
    JokerColours(user, nu);
    JokerColours(right, nr);
    JokerColours(bottom, nb);
}

// Converts a card letter text into a card pair text of colour-0 groups in
// `out` (room for outSize bytes). Only tokens whose comma is reached count.
// 0, or -1 (out then empty) for a token over kDealTokenMax characters or a
// result that does not fit.
int LetterToPairText(const char* letters, char* out, std::size_t outSize) {
    out[0] = '\0';
    char token[kDealTokenMax + 1];
    int len = 0;
    token[0] = '\0';
    for (const char* p = letters; *p != '\0'; ++p) {
        if (*p == ',') {
            if (CGame::TestPreserShuffleCards3(out, token, outSize) != 0) {
                out[0] = '\0';
                return -1;
            }
            len = 0;
            token[0] = '\0';
        } else {
            if (len == kDealTokenMax) {
                out[0] = '\0';
                return -1;
            }
            token[len++] = *p;
            token[len] = '\0';
        }
    }
    return 0;
}

}  // namespace

int CardNumtoString(const int8_t* values, int count, char* text, std::size_t capacity) {
    if (values == nullptr || text == nullptr || capacity == 0) return -1;
    std::size_t used = strnlen(text, capacity);
    if (used == capacity) return -1;  // not terminated within its room
    for (int i = 0; i < count; ++i) {
        char token[8];
        switch (values[i]) {
            case CV_BigJoker: std::strcpy(token, "M,"); break;
            case CV_SmallJoker: std::strcpy(token, "N,"); break;
            case CV_Two: std::strcpy(token, "2,"); break;
            case CV_A: std::strcpy(token, "A,"); break;
            case CV_K: std::strcpy(token, "K,"); break;
            case CV_Q: std::strcpy(token, "Q,"); break;
            case CV_J: std::strcpy(token, "J,"); break;
            default: {
                // "%d," by hand: a value is -128 .. 127.
                int v = values[i];
                char* t = token;
                if (v < 0) {
                    *t++ = '-';
                    v = -v;
                }
                if (v >= 100) *t++ = static_cast<char>('0' + v / 100);
                if (v >= 10) *t++ = static_cast<char>('0' + v / 10 % 10);
                *t++ = static_cast<char>('0' + v % 10);
                *t++ = ',';
                *t = '\0';
                break;
            }
        }
        const std::size_t n = std::strlen(token);
        if (used + n >= capacity) return -1;
        std::memcpy(text + used, token, n + 1);
        used += n;
    }
    return 0;
}

int CGame::TestPreserShuffleCards(const char* left, const char* center, const char* right,
                                  const char* bottom) {
    PlayingCards* hands[3] = {pLeftCards, pCenterCards, pRightCards};
    const char* texts[3] = {left, center, right};
    CCard cards[3][MAX_PLAY_CARDS] = {};
    int counts[3] = {0, 0, 0};
    int result = 0;

    for (int s = 0; s < 3; ++s) {
        if (texts[s] == nullptr) continue;
        const int n = ParsePairText(texts[s], MAX_PLAY_CARDS, cards[s]);
        if (n < 0 || hands[s] == nullptr) {
            result = -1;  // refused: the hand keeps no card
            continue;
        }
        counts[s] = n;
    }

    CCard low[kDealBottomCardsMax] = {};
    int lowCount = 0;
    bool haveBottom = false;
    if (bottom != nullptr) {
        lowCount = ParsePairText(bottom, kDealBottomCardsMax, low);
        if (lowCount < 0) {
            result = -1;
            lowCount = 0;
        } else {
            haveBottom = true;
        }
    }

    SpreadColours(cards[0], counts[0], cards[1], counts[1], cards[2], counts[2], low, lowCount);

    for (int s = 0; s < 3; ++s) {
        PlayingCards* hand = hands[s];
        if (hand == nullptr) continue;
        for (int k = 0; k < MAX_PLAY_CARDS; ++k) {
            hand->SetCardAt(k, k < counts[s] ? cards[s][k] : CCard{0, 0});
        }
        hand->m_nCardsCount = static_cast<signed char>(counts[s]);
    }
    if (haveBottom) {
        for (int k = 0; k < lowCount; ++k) m_LordCards[k] = low[k];
    }
    return result;
}

int CGame::TestPreserShuffleCards2(const char* left, const char* center, const char* right,
                                   const char* bottom) {
    const char* texts[4] = {left, center, right, bottom};
    char pairs[4][kDealPairTextSize];
    const char* converted[4] = {nullptr, nullptr, nullptr, nullptr};
    // A text that cannot be converted is handed on as one malformed group,
    // which the pair loader refuses like any other bad text; the other texts
    // still load.
    static const char kRefused[] = "(";
    for (int i = 0; i < 4; ++i) {
        if (texts[i] == nullptr) continue;
        converted[i] = LetterToPairText(texts[i], pairs[i], sizeof(pairs[i])) == 0 ? pairs[i]
                                                                                   : kRefused;
    }
    return TestPreserShuffleCards(converted[0], converted[1], converted[2], converted[3]);
}

int CGame::TestPreserShuffleCards3(char* out, const char* token, std::size_t outSize) {
    if (out == nullptr || token == nullptr || outSize == 0) return -1;
    const std::size_t used = strnlen(out, outSize);
    if (used == outSize) return -1;
    const std::size_t len = strnlen(token, kDealTokenMax + 1);
    if (len > static_cast<std::size_t>(kDealTokenMax)) return -1;

    // A named token is written as its value, any other token as it stands.
    const char* number = token;
    std::size_t numberLen = len;
    char named[4];
    if (len == 1 && std::strchr("MN2AKQJ", token[0]) != nullptr) {
        // A named card's value has two digits (11 .. 17).
        const int v = CardStringtoNum(token);
        named[0] = static_cast<char>('0' + v / 10);
        named[1] = static_cast<char>('0' + v % 10);
        named[2] = '\0';
        number = named;
        numberLen = 2;
    }
    // "(0,<number>)"; the group always has room for it.
    char group[kDealTokenMax + 8];
    std::memcpy(group, "(0,", 3);
    std::memcpy(group + 3, number, numberLen);
    group[3 + numberLen] = ')';
    group[4 + numberLen] = '\0';
    const std::size_t n = numberLen + 4;
    if (used + n >= outSize) return -1;
    std::memcpy(out + used, group, n + 1);
    return 0;
}

int CGame::CardStringtoNum(const char* token) {
    if (token == nullptr) return 0;
    if (token[0] != '\0' && token[1] == '\0') {
        switch (token[0]) {
            case 'M': return CV_BigJoker;
            case 'N': return CV_SmallJoker;
            case '2': return CV_Two;
            case 'A': return CV_A;
            case 'K': return CV_K;
            case 'Q': return CV_Q;
            case 'J': return CV_J;
            default: break;
        }
    }
    long v = Decimal(token);
    if (v > kNumberLimit) v = kNumberLimit;
    if (v < -kNumberLimit) v = -kNumberLimit;
    return static_cast<int>(v);
}

int CGame::TestDebugShuffleCards() {
    return TestPreserShuffleCards2("3,4,5,5,7,", "4,4,5,7,7,", "A,A,", "M,N,3,");
}
