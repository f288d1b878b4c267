// Play values: one int per play by which two plays of one type and size are
// compared; bombs and the rocket sit in bands above every other play.
#include "cards/card_rules.h"
#include "cards/utils.h"

#include <cstdint>

namespace {

constexpr int kRocketValue = 10001;

// The band below which a play's defining group is added; -1 for the types
// that are not valued from a group.
int GroupBand(int type) {
    switch (type) {
        case CT_Single: return 0;
        case CT_Double: return 1000;
        case CT_Three: return 2000;
        case CT_Three1: return 3000;
        case CT_Three2: return 3500;
        case CT_ThreeD: return 7000;
        case CT_ThreeTD: return 7500;
        case CT_FourD: return 8000;
        case CT_FourTD: return 8500;
        default: return -1;
    }
}

int SumOfValues(int n, const CCard* cards) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += cards[i].value;
    return sum;
}

}  // namespace

int CGame_Base::caltulateTheSameValue(int n, const CCard* cards, int k, int /*w*/) {
    if (n < 2 || n > MAX_PLAY_CARDS || cards == nullptr) return 0;
    int run = 0;
    for (int l = 0; l <= n - 2; ++l) {
        ++run;
        if (run == k) return Saturate32(static_cast<int64_t>(k) * cards[l].value);
        // The loop stops before the last card, so a group ending on it is
        // completed here -- but only when the last card really belongs to it.
        if (run == k - 1 && l == n - 2 && cards[l + 1].value == cards[l].value) {
            return Saturate32(static_cast<int64_t>(k) * cards[l].value);
        }
        if (cards[l].value != cards[l + 1].value) run = 0;
    }
    return 0;
}

int CGame_Base::CarculateBombCardsValue(int value, int wildFlag, int w) {
    const int64_t four = 4 * static_cast<int64_t>(value);
    if (w <= 0) return Saturate32(four + 9200);
    if (wildFlag != 0) return Saturate32(four + 9000);
    if (value == w) return Saturate32(four + 9500);
    return Saturate32(four + 9200);
}

int CGame_Base::CarculateCardsValue2(int type, int count, int value) {
    if (type == CT_KingBomb) return kRocketValue;
    if (type == CT_Bomb) return Saturate32(4 * static_cast<int64_t>(value) + 9200);
    const int band = GroupBand(type);
    if (band < 0) return 0;
    if (count < 0 || count > MAX_PLAY_CARDS) return 0;
    return Saturate32(static_cast<int64_t>(count) * value + band);
}

int CGame_Base::CarculateCardsValue(int type, int n, CCard* cards, int wild) {
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return 0;
    const int w = EffectiveWild(wild);
    // A single and the rocket are valued without a reading or an ordered
    // copy (which holds the same cards, so it is real exactly when they are).
    if (type == CT_Single) return RealCards(n, cards) ? cards[0].value : 0;
    if (type == CT_KingBomb) return RealCards(n, cards) ? kRocketValue : 0;

    // The play as valued: its reading when it holds wild cards, else the
    // cards themselves in the card order. The caller's cards are sorted only
    // where a reading is asked for; otherwise a local copy is put in order.
    CCard valued[MAX_PLAY_CARDS];
    if (w > 0 && type != CT_Single && type != CT_KingBomb) {
        if (ChangeLaiCards_byType(type, n, cards, valued, w) != 0) {
            Card_nCopy(n, valued, cards);
        }
    } else {
        Card_nCopy(n, valued, cards);
        SortCards(n, valued, w);
    }
    if (!RealCards(n, cards) || !RealCards(n, valued)) return 0;

    switch (type) {
        case CT_Single:
            return cards[0].value;
        case CT_Double:
            return 1000 + 2 * (w > 0 ? cards[0].value : valued[0].value);
        case CT_Three:
        case CT_Three1:
        case CT_Three2:
        case CT_ThreeD:
        case CT_ThreeTD:
            return GroupBand(type) + caltulateTheSameValue(n, valued, 3, 0);
        case CT_FourD:
        case CT_FourTD:
            return GroupBand(type) + caltulateTheSameValue(n, valued, 4, 0);
        case CT_SingleS:
            return 4000 + SumOfValues(n, valued);
        case CT_DoubleS:
            return 5000 + SumOfValues(n, valued);
        case CT_ThreeS:
            return 6000 + SumOfValues(n, valued);
        case CT_Bomb: {
            // Valued on the cards, not the reading: the first card is the
            // lowest natural card (or a wild card when all four are wild).
            const CCard* bomb = w > 0 ? cards : valued;
            int wilds = 0;
            for (int i = 0; i < n; ++i) {
                if (w > 0 && bomb[i].value == w) ++wilds;
            }
            if (wilds == 0) return 9200 + 4 * bomb[0].value;
            if (wilds >= n) return 9500 + 4 * w;
            return 9000 + 4 * bomb[0].value;
        }
        case CT_KingBomb:
            return kRocketValue;
        default:
            return 0;
    }
}
