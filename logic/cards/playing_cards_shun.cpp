// Straights and pair straights of a hand: taking them out of the analysis'
// working list, lengthening and joining the straight rows, their order.
#include "cards/playing_cards.h"

#include <cstring>

namespace {

int RowLength(const signed char* row, int cap) {
    int k = 0;
    while (k < cap && row[k] != 0) ++k;
    return k;
}

// The finder on a working list of the decomposition. Such a list is a part
// of the hand, so it stands in the card order already; the finder's own sort
// would then only turn its block of wild cards round, which changes no value
// in the list and so nothing the decomposition keeps (it keeps values only).
int SearchInOrder(int type, int n, CCard* list, int need, CCard* out, int w) {
    if (!PlayingCards::InCardOrder(list, n, w)) return CGame_Base::Search_Cards_byType(type, n, list, need, out, 0, w);
    return CGame_Base::Search_Cards_byTypeAsHeld(type, n, list, need, out, 0, w);
}

}  // namespace

int PlayingCards::TakeRowCards(int row, CCard* out, const CCard* hand, int n) const {
    if (row < 0 || row >= kMaxStraights) return -1;
    CCard scratch[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) scratch[i] = hand[i];
    const int len = RowLength(tts_SingleShun[row], kStraightRowLen);
    for (int p = 0; p < len; ++p) {
        const int v = tts_SingleShun[row][p];
        int found = -1;
        for (int i = 0; i < n; ++i) {
            if (scratch[i].value == v) {
                found = i;
                break;
            }
        }
        if (found < 0) return -1;
        out[p] = scratch[found];
        scratch[found].value = CV_MarkScratch;
    }
    return len;
}

int PlayingCards::StraightTop(int row, const CCard* hand, int n) const {
    if (row < 0 || row >= kMaxStraights) return -1;
    const signed char* r = tts_SingleShun[row];
    const int w = Wild();
    if (w > 0) {
        bool holdsWild = false;
        for (int p = 0; p < 15 && r[p] != 0; ++p) {
            if (r[p] == w) {
                holdsWild = true;
                break;
            }
        }
        if (holdsWild) {
            CCard cards[MAX_PLAY_CARDS];
            CCard read[MAX_PLAY_CARDS];
            const int k = TakeRowCards(row, cards, hand, n);
            if (k > 0 && ChangeLaiCards_byType(CT_SingleS, k, cards, read, w) == 0) {
                int top = 0;
                for (int i = 0; i < k; ++i) {
                    if (read[i].value > top) top = read[i].value;
                }
                return top;
            }
        }
    }
    for (int p = 5; p <= 14; ++p) {
        if (r[p] == 0) return r[p - 1];
    }
    return -1;
}

bool PlayingCards::RowIsStraight(int row, const CCard* hand, int n) const {
    CCard cards[MAX_PLAY_CARDS];
    const int k = TakeRowCards(row, cards, hand, n);
    if (k < 5) return false;
    return CheckCardsType(k, cards, static_cast<signed char>(Wild()), CT_SingleS) == CT_SingleS;
}

signed char PlayingCards::GetSingles_cards_max(signed char k) {
    if (k < 0 || k >= kMaxStraights) return -1;
    CCard hand[MAX_PLAY_CARDS];
    const int n = CopyCards(hand);
    return static_cast<signed char>(StraightTop(k, hand, n));
}

int PlayingCards::GetSingles_cards_install(signed char k, signed char v) {
    if (k < 0 || k >= kMaxStraights) return -1;
    for (int p = 5; p <= 14; ++p) {
        if (tts_SingleShun[k][p] == 0) {
            tts_SingleShun[k][p] = v;
            return 0;
        }
    }
    return -1;
}

void PlayingCards::GetSinglesCards(int n, CCard* cards) {
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return;
    const int w = Wild();
    CCard hand[MAX_PLAY_CARDS];
    const int hn = CopyCards(hand);
    CCard list[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) list[i] = cards[i];

    int found = 0;
    // The table holds three rows; a fourth straight (a hand of ten values held
    // twice) stays in the list, where the lengthening below can still use it.
    while (tts_SingleShun_num < kMaxStraights && n >= 5) {
        CCard straight[MAX_PLAY_CARDS];
        if (SearchInOrder(CT_SingleS, n, list, 5, straight, w) != CT_SingleS) break;
        signed char* row = tts_SingleShun[static_cast<int>(tts_SingleShun_num)];
        std::memset(row, 0, kStraightRowLen);
        for (int p = 0; p < 5; ++p) row[p] = static_cast<signed char>(straight[p].value);
        ++tts_SingleShun_num;
        ++found;
        for (int p = 0; p < 5; ++p) MarkFirst(list, n, straight[p].value);
        n = DropMarked(list, n);
    }
    if (found == 0) return;

    // Lengthen: a card continues the first row whose top lies just below it.
    // The list is ascending, so a run of cards continues a row value by value.
    // A row's top is a function of the row (the hand stays as it is), so it
    // is read again only after the row changed.
    int tops[kMaxStraights] = {0};
    bool topKnown[kMaxStraights] = {false};
    for (int i = 0; i < n; ++i) {
        const int v = list[i].value;
        for (int r = 0; r < tts_SingleShun_num && r < kMaxStraights; ++r) {
            if (!topKnown[r]) {
                tops[r] = StraightTop(r, hand, hn);
                topKnown[r] = true;
            }
            const int top = tops[r];
            if (top <= 0 || top != v - 1) continue;
            if (GetSingles_cards_install(static_cast<signed char>(r), static_cast<signed char>(v)) != 0) {
                continue;
            }
            topKnown[r] = false;
            // A row holding a wild card can read its top in a way the new
            // card does not fit; such a row stays as it was.
            if (w > 0 && !RowIsStraight(r, hand, hn)) {
                const int len = RowLength(tts_SingleShun[r], kStraightRowLen);
                tts_SingleShun[r][len - 1] = 0;
                continue;
            }
            list[i].value = CV_MarkScratch;
            break;
        }
    }
}

bool PlayingCards::RowContinues(int a, int b, const CCard* hand, int n) const {
    const int top = StraightTop(a, hand, n);
    return top > 0 && top + 1 == tts_SingleShun[b][0];
}

bool PlayingCards::JoinRows(int a, int b, CCard* list, int n, const CCard* hand, int handCount) {
    // With wild cards a row's entries are not its read values (a wild card
    // standing first in a row may be read at its top), so a join can ask for
    // more wild cards than the rows hold. Such a join is undone.
    signed char rows[kMaxStraights][kStraightRowLen];
    std::memcpy(rows, tts_SingleShun, sizeof(rows));
    const signed char num = tts_SingleShun_num;
    int listValues[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) listValues[i] = list[i].value;

    const bool removed = JoinRowsUnchecked(a, b, list, n, hand, handCount);
    if (Wild() == 0) return removed;
    bool valid = RowIsStraight(a, hand, handCount);
    if (!removed) valid = valid && RowIsStraight(b, hand, handCount);
    if (valid) return removed;
    std::memcpy(tts_SingleShun, rows, sizeof(rows));
    tts_SingleShun_num = num;
    for (int i = 0; i < n; ++i) list[i].value = listValues[i];
    return false;
}

bool PlayingCards::JoinRowsUnchecked(int a, int b, CCard* list, int n, const CCard* hand,
                                     int handCount) {
    signed char* A = tts_SingleShun[a];
    signed char* B = tts_SingleShun[b];
    const int e = RowLength(A, kStraightRowLen);
    const int L = RowLength(B, kStraightRowLen);
    // The joined row must keep its closing 0; straights of real cards never
    // come near that, so a join that would not fit is simply not made.
    if (e + L > kStraightRowLen - 1) return false;

    int j = 0;
    while (j < kStraightRowLen && B[j] != 0) {
        if (L - j >= 5) {
            // First try to continue A with spare cards, keeping B whole from j.
            int next = StraightTop(a, hand, handCount) + 1;
            int pos = e + j;
            int appended = 0;
            for (int i = 0; i < n && pos < kStraightRowLen - 1; ++i) {
                if (next > 1 && list[i].value == next) {
                    A[pos++] = static_cast<signed char>(next);
                    list[i].value = CV_MarkScratch;
                    ++appended;
                    ++next;
                }
            }
            if (appended > 0) {
                // B keeps its entries from j on.
                signed char rest[kStraightRowLen] = {0};
                for (int k = j; k < kStraightRowLen; ++k) rest[k - j] = B[k];
                std::memcpy(B, rest, kStraightRowLen);
                return false;
            }
        }
        A[e + j] = B[j];
        ++j;
    }

    // All of B moved into A: B leaves the table.
    for (int r = b; r + 1 < tts_SingleShun_num; ++r) {
        std::memcpy(tts_SingleShun[r], tts_SingleShun[r + 1], kStraightRowLen);
    }
    --tts_SingleShun_num;
    std::memset(tts_SingleShun[static_cast<int>(tts_SingleShun_num)], 0, kStraightRowLen);
    return true;
}

void PlayingCards::GetSingles_cards_combin(int n, CCard* cards) {
    if (n < 0 || n > MAX_PLAY_CARDS || (n > 0 && cards == nullptr)) return;
    CCard hand[MAX_PLAY_CARDS];
    const int hn = CopyCards(hand);
    for (;;) {
        if (tts_SingleShun_num < 2) return;
        while (tts_SingleShun_num >= 2 && RowContinues(0, 1, hand, hn)) {
            if (!JoinRows(0, 1, cards, n, hand, hn)) break;
        }
        if (tts_SingleShun_num < 3) return;
        if (RowContinues(0, 2, hand, hn) && JoinRows(0, 2, cards, n, hand, hn)) continue;
        if (tts_SingleShun_num >= 3 && RowContinues(1, 2, hand, hn)) JoinRows(1, 2, cards, n, hand, hn);
        return;
    }
}

int PlayingCards::SortSingles() {
    const int num = tts_SingleShun_num < kMaxStraights ? tts_SingleShun_num : kMaxStraights;
    if (num < 2) return -1;
    for (int i = 0; i < num - 1; ++i) {
        for (int j = i + 1; j < num; ++j) {
            if (tts_SingleShun[j][0] < tts_SingleShun[i][0]) {
                signed char t[kStraightRowLen];
                std::memcpy(t, tts_SingleShun[i], kStraightRowLen);
                std::memcpy(tts_SingleShun[i], tts_SingleShun[j], kStraightRowLen);
                std::memcpy(tts_SingleShun[j], t, kStraightRowLen);
            }
        }
    }
    return 0;
}

void PlayingCards::GetDoubleS_cards(int n, CCard* cards) {
    if (n < 1 || n > MAX_PLAY_CARDS || cards == nullptr) return;
    const int w = Wild();
    CCard list[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) list[i] = cards[i];

    // Longest first. A row has room for 16 entries and must keep its closing
    // 0, so pair straights above 14 cards are not stored (the straights taken
    // before leave no such run in the list anyway).
    static const int kLengths[] = {20, 18, 16, 14, 12, 10, 8, 6};
    while (tts_DoubleShun_num < kMaxPairStraights) {
        CCard found[MAX_PLAY_CARDS];
        int len = 0;
        for (int want : kLengths) {
            if (want > kPairStraightRowLen - 2 || n < want) continue;
            if (SearchInOrder(CT_DoubleS, n, list, want, found, w) == CT_DoubleS) {
                len = want;
                break;
            }
        }
        if (len == 0) return;
        signed char* row = tts_DoubleShun[static_cast<int>(tts_DoubleShun_num)];
        std::memset(row, 0, kPairStraightRowLen);
        for (int p = 0; p < len; ++p) row[p] = static_cast<signed char>(found[p].value);
        ++tts_DoubleShun_num;
        for (int p = 0; p < len; ++p) MarkFirst(list, n, found[p].value);
        n = DropMarked(list, n);
    }
}
