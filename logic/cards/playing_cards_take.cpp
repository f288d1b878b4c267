// Taking ready-made plays out of a hand's tables, committing a play, and the
// computer players' tentative plays with their undo.
#include "cards/playing_cards.h"

#include <cstdint>
#include <cstring>

#include "cards/utils.h"

namespace {

// Collects cards from a scratch copy of the hand, never the same card twice:
// "a card of value v" is always the first card of v in hand order that this
// take has not used yet.
class Taker {
public:
    Taker(const PlayingCards& hand, CCard* out) : out_(out) { n_ = hand.CopyCards(cards_); }

    bool Take(int value) {
        if (taken_ >= MAX_PLAY_CARDS || !IsCardValue(value)) return false;
        // Every card of the value before the one taken last was taken
        // already, so the search goes on from there.
        for (int i = from_[value]; i < n_; ++i) {
            if (cards_[i].value == value) {
                out_[taken_++] = cards_[i];
                cards_[i].value = CV_MarkScratch;
                from_[value] = static_cast<signed char>(i + 1);
                return true;
            }
        }
        from_[value] = static_cast<signed char>(n_);
        return false;
    }
    // Takes `k` cards of `value`; false when fewer were there.
    bool TakeSome(int value, int k) {
        for (int i = 0; i < k; ++i) {
            if (!Take(value)) return false;
        }
        return true;
    }
    int HandCount() const { return n_; }
    int Taken() const { return taken_; }

private:
    CCard cards_[MAX_PLAY_CARDS];
    int n_ = 0;
    CCard* out_;
    int taken_ = 0;
    signed char from_[CV_BigJoker + 1] = {};  // per value: where its next card may stand
};

// The number of usable entries of a table: its count, kept within the table's
// capacity so that a count written from outside never sends a take past it.
int Entries(signed char num, int cap) { return num < 0 ? 0 : (num > cap ? cap : num); }

int Finish(int* count, int n, int type) {
    *count = n;
    return type;
}

int HandWild(const PlayingCards& h) {
    return EffectiveWild(h.m_laiziValue);
}

// A table entry {value, wild count} of `size` cards: its natural cards first,
// then the wild cards completing it.
bool TakeGroup(Taker& t, const PlayingCards& h, int value, int wild, int size) {
    if (wild < 0 || wild > size) return false;
    const int w = HandWild(h);
    if (wild > 0 && w == 0) return false;
    return t.TakeSome(value, size - wild) && t.TakeSome(w, wild);
}

// The body of plane `index` (three cards of each of its values); the number of
// triples, or -1.
int TakePlane(Taker& t, const PlayingCards& h, int index) {
    if (index < 0 || index >= h.tts_ThreeShun_num || index >= PlayingCards::kMaxPlanes) return -1;
    const int from = h.tts_ThreeShun[index][0];
    const int to = h.tts_ThreeShun[index][1];
    if (to < from || 3 * (to - from + 1) > MAX_PLAY_CARDS) return -1;
    for (int v = from; v <= to; ++v) {
        if (!t.TakeSome(v, 3)) return -1;
    }
    return to - from + 1;
}

void WriteLogCards(const char* what, int count, const CCard* cards) {
    if (!LogWrites()) return;
    WriteLog("%s (%d cards)", what, count);
    for (int i = 0; i < count; ++i) WriteLog("  %d/%d", cards[i].color, cards[i].value);
}

// What a rebuild left lately in a few hands: the cards as they stood after
// it, the wild value, and every byte it wrote. A rebuild's tables are a
// function of the cards and the wild value alone, so a hand that comes back
// to exactly these cards with this wild value (a trial undone) would be
// rebuilt into exactly these bytes: they are copied back instead. The hand
// object only picks the record; what decides is that the cards and the wild
// value are equal, so a hand changed in between (or another object at the
// same address) never gets another hand's tables.
constexpr int kRecordTableBytes = 200;
constexpr int kRecords = 4;

struct RebuildRecord {
    const PlayingCards* owner = nullptr;
    int wild = 0;
    int count = -1;
    CCard cards[MAX_PLAY_CARDS];
    unsigned char tables[kRecordTableBytes];
    signed char wildCount = 0;
    int plays = 0;
    int power = 0;
};

thread_local RebuildRecord g_records[kRecords];
thread_local int g_nextRecord = 0;
thread_local bool g_undoSnapshotsOn = true;

// The bytes the rebuild writes besides the wild count and the two numbers:
// the counts and tables from tts_Value_num up to the exchange list (which is
// not the rebuild's).
size_t TableBytes(const PlayingCards& h) {
    return static_cast<size_t>(reinterpret_cast<const unsigned char*>(&h.tts_Exchange_num) -
                               reinterpret_cast<const unsigned char*>(h.tts_Value_num));
}

RebuildRecord* RecordOf(const PlayingCards* h) {
    for (RebuildRecord& r : g_records) {
        if (r.owner == h) return &r;
    }
    return nullptr;
}

}  // namespace

void PlayingCards::UseUndoSnapshots(bool on) {
    g_undoSnapshotsOn = on;
    for (RebuildRecord& r : g_records) r = RebuildRecord{};
}

// Called right after a rebuild that answered 0 (the hand was usable, so it
// now stands in the card order).
void PlayingCards::RememberRebuild() const {
    if (!g_undoSnapshotsOn || TableBytes(*this) > sizeof(RebuildRecord::tables)) return;
    RebuildRecord* r = RecordOf(this);
    if (r == nullptr) {
        r = &g_records[g_nextRecord];
        g_nextRecord = (g_nextRecord + 1) % kRecords;
        r->owner = this;
    }
    r->wild = m_laiziValue;
    r->count = CopyCards(r->cards);
    std::memcpy(r->tables, tts_Value_num, TableBytes(*this));
    r->wildCount = tts_Laizi_num;
    r->plays = m_PlayNum;
    r->power = m_CardsPower;
}

// When the n cards and the wild value are those of the hand's last
// remembered rebuild, stores them with that rebuild's bytes (what rebuilding
// them would write) and answers true.
bool PlayingCards::RestoreRebuild(int n, const CCard* cards) {
    if (!g_undoSnapshotsOn) return false;
    const RebuildRecord* r = RecordOf(this);
    if (r == nullptr || r->count != n || r->wild != m_laiziValue ||
        std::memcmp(r->cards, cards, sizeof(CCard) * static_cast<size_t>(n)) != 0) {
        return false;
    }
    StoreCards(n, cards);
    std::memcpy(tts_Value_num, r->tables, TableBytes(*this));
    tts_Laizi_num = r->wildCount;
    m_PlayNum = r->plays;
    m_CardsPower = r->power;
    return true;
}

bool PlayingCards::AsLastRebuilt() const {
    if (!g_undoSnapshotsOn) return false;
    const RebuildRecord* r = RecordOf(this);
    if (r == nullptr || r->count != m_nCardsCount || r->wild != m_laiziValue || r->count < 0 ||
        r->wildCount != tts_Laizi_num || r->plays != m_PlayNum || r->power != m_CardsPower) {
        return false;
    }
    CCard cards[MAX_PLAY_CARDS];
    const int n = CopyCards(cards);
    return n == r->count && std::memcmp(r->cards, cards, sizeof(CCard) * static_cast<size_t>(n)) == 0 &&
           std::memcmp(r->tables, tts_Value_num, TableBytes(*this)) == 0;
}

void PlayingCards::ClearTentative() {
    m_WillCount = 0;
    // The cards follow the count byte for byte in the packed layout.
    std::memset(reinterpret_cast<unsigned char*>(&m_WillCount) + sizeof(m_WillCount), 0,
                sizeof(CCard) * MAX_PLAY_CARDS);
    std::memset(m_WillSlots, 0, sizeof(m_WillSlots));
}

int PlayingCards::Get_Single_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_One_num, kMaxSingles)) {
        return CT_Invalid;
    }
    Taker t(*this, out);
    if (!t.Take(tts_One[index])) return CT_Invalid;
    return Finish(count, 1, CT_Single);
}

int PlayingCards::Get_One_Cards(int* count, CCard* out, int value) {
    if (count == nullptr || out == nullptr || !IsCardValue(value)) return CT_Invalid;
    Taker t(*this, out);
    if (!t.Take(value)) return CT_Invalid;
    return Finish(count, 1, CT_Single);
}

int PlayingCards::Get_Double_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Two_num, kMaxPairs)) {
        return CT_Invalid;
    }
    Taker t(*this, out);
    if (!t.Take(tts_Two[index][0]) || !t.Take(tts_Two[index][1])) return CT_Invalid;
    return Finish(count, 2, CT_Double);
}

int PlayingCards::Get_Double_Cards_for_value(int* count, CCard* out, int value) {
    if (count == nullptr || out == nullptr) return CT_Invalid;
    Taker t(*this, out);
    if (!t.TakeSome(value, 2)) return CT_Invalid;
    return Finish(count, 2, CT_Double);
}

int PlayingCards::Get_Three_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Three_num, kMaxThrees)) {
        return CT_Invalid;
    }
    Taker t(*this, out);
    if (!TakeGroup(t, *this, tts_Three[index][0], tts_Three[index][1], 3)) return CT_Invalid;
    return Finish(count, 3, CT_Three);
}

int PlayingCards::Get_Three_Cards_for_value(int* count, CCard* out, int value) {
    if (count == nullptr || out == nullptr) return CT_Invalid;
    Taker t(*this, out);
    if (!t.TakeSome(value, 3)) return CT_Invalid;
    return Finish(count, 3, CT_Three);
}

int PlayingCards::Get_Three1_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Three_num, kMaxThrees)) {
        return CT_Invalid;
    }
    if (tts_One_num < 1) return CT_Invalid;
    Taker t(*this, out);
    if (!TakeGroup(t, *this, tts_Three[index][0], tts_Three[index][1], 3)) return CT_Invalid;
    if (!t.Take(tts_One[0])) return CT_Invalid;
    return Finish(count, 4, CT_Three1);
}

int PlayingCards::Get_Three1_Cards_for_value(int* count, CCard* out, int value) {
    if (count == nullptr || out == nullptr || tts_One_num < 1) return CT_Invalid;
    Taker t(*this, out);
    if (!t.TakeSome(value, 3) || !t.Take(tts_One[0])) return CT_Invalid;
    return Finish(count, 4, CT_Three1);
}

int PlayingCards::Get_Three2_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Three_num, kMaxThrees)) {
        return CT_Invalid;
    }
    if (tts_Two_num < 1) return CT_Invalid;
    Taker t(*this, out);
    if (!TakeGroup(t, *this, tts_Three[index][0], tts_Three[index][1], 3)) return CT_Invalid;
    if (!t.Take(tts_Two[0][0]) || !t.Take(tts_Two[0][1])) return CT_Invalid;
    return Finish(count, 5, CT_Three2);
}

int PlayingCards::Get_Three2_Cards_for_value(int* count, CCard* out, int value) {
    if (count == nullptr || out == nullptr || tts_Two_num < 1) return CT_Invalid;
    Taker t(*this, out);
    if (!t.TakeSome(value, 3) || !t.Take(tts_Two[0][0]) || !t.Take(tts_Two[0][1])) return CT_Invalid;
    return Finish(count, 5, CT_Three2);
}

int PlayingCards::Get_SingleS_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 || index >= tts_SingleShun_num ||
        index >= kMaxStraights) {
        return CT_Invalid;
    }
    CCard hand[MAX_PLAY_CARDS];
    const int n = CopyCards(hand);
    const int k = TakeRowCards(index, out, hand, n);
    if (k < 5) return CT_Invalid;
    return Finish(count, k, CT_SingleS);
}

int PlayingCards::Get_DoubleS_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 || index >= tts_DoubleShun_num ||
        index >= kMaxPairStraights) {
        return CT_Invalid;
    }
    Taker t(*this, out);
    const signed char* row = tts_DoubleShun[index];
    int k = 0;
    while (k < kPairStraightRowLen && row[k] != 0) {
        if (!t.Take(row[k])) return CT_Invalid;
        ++k;
    }
    if (k < 6) return CT_Invalid;
    return Finish(count, k, CT_DoubleS);
}

int PlayingCards::Get_ThreeS_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr) return CT_Invalid;
    Taker t(*this, out);
    const int d = TakePlane(t, *this, index);
    if (d < 0) return CT_Invalid;
    return Finish(count, 3 * d, CT_ThreeS);
}

int PlayingCards::Get_ThreeD1_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr) return CT_Invalid;
    Taker t(*this, out);
    const int d = TakePlane(t, *this, index);
    if (d < 0 || Entries(tts_One_num, kMaxSingles) < d) return CT_Invalid;
    int wings = 0;
    for (int i = 0; i < Entries(tts_One_num, kMaxSingles) && wings < d; ++i) {
        if (t.Take(tts_One[i])) ++wings;
    }
    if (wings < d) return CT_Invalid;
    return Finish(count, 4 * d, CT_ThreeD);
}

int PlayingCards::Get_ThreeD2_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr) return CT_Invalid;
    Taker t(*this, out);
    const int d = TakePlane(t, *this, index);
    if (d < 0 || Entries(tts_Two_num, kMaxPairs) < d) return CT_Invalid;
    int wings = 0;
    for (int i = 0; i < Entries(tts_Two_num, kMaxPairs) && wings < 2 * d; ++i) {
        if (!t.Take(tts_Two[i][0]) || !t.Take(tts_Two[i][1])) return CT_Invalid;
        wings += 2;
    }
    if (wings < 2 * d) return CT_Invalid;
    return Finish(count, 5 * d, CT_ThreeTD);
}

int PlayingCards::Get_Bomb_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Bomb_num, kMaxBombs)) {
        return CT_Invalid;
    }
    Taker t(*this, out);
    if (!TakeGroup(t, *this, tts_Bomb[index][0], tts_Bomb[index][1], 4)) return CT_Invalid;
    return Finish(count, 4, CT_Bomb);
}

int PlayingCards::Get_KingBomb_Cards(int* count, CCard* out, int /*unused*/) {
    if (count == nullptr || out == nullptr || tts_KingBomb != 1) return CT_Invalid;
    int k = 0;
    for (int i = 0; i < m_nCardsCount && i < MAX_PLAY_CARDS && k < 2; ++i) {
        const CCard c = CardAt(i);
        if (c.value == CV_SmallJoker || c.value == CV_BigJoker) out[k++] = c;
    }
    if (k < 2) return CT_Invalid;
    return Finish(count, 2, CT_KingBomb);
}

int PlayingCards::Get_FourD_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Bomb_num, kMaxBombs)) {
        return CT_Invalid;
    }
    if (m_nCardsCount < 6) return CT_Invalid;
    Taker t(*this, out);
    const int bombValue = tts_Bomb[index][0];
    if (!TakeGroup(t, *this, bombValue, tts_Bomb[index][1], 4)) return CT_Invalid;
    for (int i = 0; i < Entries(tts_One_num, kMaxSingles) && t.Taken() < 6; ++i) t.Take(tts_One[i]);
    if (bombValue != CV_Two) {
        while (t.Taken() < 6 && t.Take(CV_Two)) {
        }
    }
    if (t.Taken() < 6 && tts_SmallKing == 1) t.Take(CV_SmallJoker);
    if (t.Taken() < 6 && tts_BigKing == 1) t.Take(CV_BigJoker);
    if (t.Taken() < 6) return CT_Invalid;
    return Finish(count, 6, CT_FourD);
}

int PlayingCards::Get_FourTD_Cards(int* count, CCard* out, int index) {
    if (count == nullptr || out == nullptr || index < 0 ||
        index >= Entries(tts_Bomb_num, kMaxBombs)) {
        return CT_Invalid;
    }
    if (m_nCardsCount < 8) return CT_Invalid;
    Taker t(*this, out);
    const int bombValue = tts_Bomb[index][0];
    if (!TakeGroup(t, *this, bombValue, tts_Bomb[index][1], 4)) return CT_Invalid;
    for (int i = 0; i < Entries(tts_Two_num, kMaxPairs) && t.Taken() <= 7; ++i) {
        if (!t.Take(tts_Two[i][0]) || !t.Take(tts_Two[i][1])) return CT_Invalid;
    }
    if (t.Taken() <= 7 && bombValue != CV_Two && tts_Card2_num >= 2) {
        while (t.Taken() <= 7 && t.Take(CV_Two)) {
        }
    }
    if (t.Taken() < 8) return CT_Invalid;
    return Finish(count, 8, CT_FourTD);
}

// Get_Current_All_Cards is in playing_cards.cpp, beside the rebuild whose
// whole-hand reading it shares.

int PlayingCards::Get_TSArray_Cards(int* count, CCard* out, int k, int* values) {
    if (count == nullptr || out == nullptr || values == nullptr || k < 1 || k > MAX_PLAY_CARDS) {
        return CT_Invalid;
    }
    ZERO_CARDS(out, k);
    CCard hand[MAX_PLAY_CARDS];
    const int n = CopyCards(hand);
    for (int p = 0; p < k; ++p) {
        for (int i = 0; i < n; ++i) {
            if (hand[i].value == values[p] && IsCardValue(values[p])) {
                out[p] = hand[i];
                hand[i].value = CV_MarkScratch;
                break;
            }
        }
    }
    *count = k;
    // Recognised on a copy: a list that names a card the hand lacks keeps its
    // empty slot where the list put it; a play comes out in the card order.
    CCard check[MAX_PLAY_CARDS];
    for (int p = 0; p < k; ++p) check[p] = out[p];
    const int type = CheckCardsType(k, check, static_cast<signed char>(Wild()), 0);
    if (type != CT_Invalid) {
        for (int p = 0; p < k; ++p) out[p] = check[p];
    }
    return type;
}

// ---- Committing and tentative plays -----------------------------------------

// Finds every card of the play in the hand (same colour and value, each hand
// card once) and takes them out, keeping the order of the rest. slots, when
// given, receives the position each card had at the moment it was taken. The
// hand copy is changed only when every card was found.
namespace {

uint64_t CardWord(const CCard& c) {
    uint64_t w;
    std::memcpy(&w, &c, sizeof w);
    return w;
}

// Set bits of a mask of 20 hand positions.
int TakenBelow(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
}

}  // namespace

bool PlayingCards::RemoveFromHand(CCard* hand, int* n, int count, const CCard* cards,
                                  signed char* slots) {
    const int hn = *n;
    if (hn < 0 || hn > MAX_PLAY_CARDS) return false;
    // The cards as words (colour and value together), compared whole. Each
    // card of the play takes the first hand card of its word not taken yet;
    // its slot is where that card stands once the cards taken before it are
    // gone. The hand is closed up once, after every card was found.
    uint32_t taken = 0;
    for (int c = 0; c < count; ++c) {
        const uint64_t want = CardWord(cards[c]);
        int at = 0;
        for (;; ++at) {
            while (at < hn && CardWord(hand[at]) != want) ++at;
            if (at == hn) return false;
            if (((taken >> at) & 1u) == 0) break;
        }
        if (slots != nullptr) {
            slots[c] = static_cast<signed char>(at - TakenBelow(taken & ((1u << at) - 1u)));
        }
        taken |= 1u << at;
    }
    if (taken == 0) return true;
    int k = __builtin_ctz(taken);
    for (int i = k + 1; i < hn; ++i) {
        if (((taken >> i) & 1u) == 0) hand[k++] = hand[i];
    }
    *n = k;
    return true;
}

bool PlayingCards::Holds(int count, const CCard* cards) const {
    if (count < 1 || count > MAX_PLAY_CARDS || cards == nullptr) return false;
    CCard hand[MAX_PLAY_CARDS];
    int n = CopyCards(hand);
    if (m_nCardsCount != n) return false;
    CCard wanted[MAX_PLAY_CARDS];
    for (int i = 0; i < count; ++i) wanted[i] = cards[i];
    return RemoveFromHand(hand, &n, count, wanted, nullptr);
}

int PlayingCards::play(int count, CCard* cards) {
    if (count < 1 || count > MAX_PLAY_CARDS || cards == nullptr) return -1;
    CCard hand[MAX_PLAY_CARDS];
    int n = CopyCards(hand);
    if (m_nCardsCount != n) return -1;
    CCard playCards[MAX_PLAY_CARDS];
    for (int i = 0; i < count; ++i) playCards[i] = cards[i];
    if (!RemoveFromHand(hand, &n, count, playCards, nullptr)) {
        WriteLogCards("play refused: a card is not in the hand", count, playCards);
        return -1;
    }

    m_WillCount = 0;
    const int w = Wild();
    SortCards(count, playCards, w);
    for (int i = 0; i < count; ++i) {
        m_LastCards[i].color = playCards[i].color;
        m_LastCards[i].value = playCards[i].value;
    }
    m_LastCount = static_cast<signed char>(count);
    if (m_ThreePlayed == 0 && IsCheckType_Three(count, playCards, 0) == 0) m_ThreePlayed = 1;
    if (m_SingleShunPlayed == 0 && IsCheckType_SingeS(count, playCards, 0) == 0) m_SingleShunPlayed = 1;
    ++m_PlayTimes;
    bool bomb = false;
    if (count == 2) {
        const int a = playCards[0].value, b = playCards[1].value;
        bomb = (a == CV_SmallJoker && b == CV_BigJoker) || (a == CV_BigJoker && b == CV_SmallJoker);
    } else if (count == 4) {
        bomb = playCards[0].value == playCards[1].value && playCards[1].value == playCards[2].value &&
               playCards[2].value == playCards[3].value;
    }
    if (bomb) ++m_BombPlayed;

    StoreCards(n, hand);
    if (FlushCardsTable() == 0) RememberRebuild();
    return 0;
}

int PlayingCards::Will_play(int count, CCard* cards) {
    if (count < 0 || count > MAX_PLAY_CARDS || (count > 0 && cards == nullptr)) return -1;
    int will = m_WillCount;
    if (will < 0 || will > MAX_PLAY_CARDS) will = 0;
    if (will + count > MAX_PLAY_CARDS) return -1;
    CCard hand[MAX_PLAY_CARDS];
    int n = CopyCards(hand);
    if (m_nCardsCount != n) return -1;
    CCard taken[MAX_PLAY_CARDS];
    for (int i = 0; i < count; ++i) taken[i] = cards[i];
    signed char slots[MAX_PLAY_CARDS];
    if (!RemoveFromHand(hand, &n, count, taken, slots)) {
        WriteLogCards("tentative play refused: a card is not in the hand", count, taken);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        m_WillCards[will + i].color = taken[i].color;
        m_WillCards[will + i].value = taken[i].value;
        m_WillSlots[will + i] = slots[i];
    }
    m_WillCount = static_cast<signed char>(will + count);
    StoreCards(n, hand);
    FlushCardsTable();
    return 0;
}

int PlayingCards::Will_Un_play() {
    const int will = m_WillCount;
    if (will < 1) return -1;
    CCard hand[MAX_PLAY_CARDS];
    int n = CopyCards(hand);
    if (m_nCardsCount != n || will > MAX_PLAY_CARDS || n + will > MAX_PLAY_CARDS) return -1;

    // Put the cards back where they were taken, last taken first, so that the
    // hand comes back in exactly its former order.
    for (int c = will - 1; c >= 0; --c) {
        int at = m_WillSlots[c];
        if (at < 0 || at > n) at = n;
        for (int i = n; i > at; --i) hand[i] = hand[i - 1];
        hand[at].color = m_WillCards[c].color;
        hand[at].value = m_WillCards[c].value;
        ++n;
    }
    // Nothing of the trial stays behind in the hand.
    ClearTentative();
    // Usually the hand is back to the cards of its last rebuild, which stood
    // in the card order: its bytes are restored.
    if (RestoreRebuild(n, hand)) return 0;
    // If something else reordered the hand in between, the slots no longer
    // fit: the card order is restored by sorting.
    SortIfNeeded(hand, n, Wild());
    StoreCards(n, hand);
    if (FlushCardsTable() == 0) RememberRebuild();
    return 0;
}
