// One seat's hand: reset, the rebuild of counts and tables, the decomposition
// of the hand into combinations and the two numbers derived from it.
#include "cards/playing_cards.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cards/utils.h"

PlayingCards::PlayingCards(const char* /*name*/) {
    // The object is plain data; an empty hand is all zeros.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

int PlayingCards::Wild() const {
    return EffectiveWild(m_laiziValue);
}

// The hand's cards as bytes: in the packed layout they follow the count
// directly (a copy by bytes never forms a misaligned card pointer).
namespace {
static_assert(sizeof(CCard) * MAX_PLAY_CARDS == 160, "the hand is 20 cards of 8 bytes");
}  // namespace

const unsigned char* PlayingCards::HandBytes() const {
    return reinterpret_cast<const unsigned char*>(&m_nCardsCount) + sizeof(m_nCardsCount);
}

unsigned char* PlayingCards::HandBytes() {
    return reinterpret_cast<unsigned char*>(&m_nCardsCount) + sizeof(m_nCardsCount);
}

int PlayingCards::CopyCards(CCard* out) const {
    if (out == nullptr) return 0;
    int n = m_nCardsCount;
    if (n < 0) n = 0;
    if (n > MAX_PLAY_CARDS) n = MAX_PLAY_CARDS;
    std::memcpy(out, HandBytes(), sizeof(CCard) * static_cast<size_t>(n));
    return n;
}

int PlayingCards::CopyLastCards(CCard* out) const {
    if (out == nullptr) return 0;
    int n = m_LastCount;
    if (n < 0) n = 0;
    if (n > MAX_PLAY_CARDS) n = MAX_PLAY_CARDS;
    for (int i = 0; i < n; ++i) {
        out[i].color = m_LastCards[i].color;
        out[i].value = m_LastCards[i].value;
    }
    return n;
}

CCard PlayingCards::CardAt(int i) const {
    if (i < 0 || i >= MAX_PLAY_CARDS) return CCard{0, 0};
    return CCard{m_Cards[i].color, m_Cards[i].value};
}

void PlayingCards::SetCardAt(int i, CCard c) {
    if (i < 0 || i >= MAX_PLAY_CARDS) return;
    m_Cards[i].color = c.color;
    m_Cards[i].value = c.value;
}

void PlayingCards::StoreCards(int n, const CCard* cards) {
    if (n > 0) std::memcpy(HandBytes(), cards, sizeof(CCard) * static_cast<size_t>(n));
    m_nCardsCount = static_cast<signed char>(n);
}

int PlayingCards::SetCards(int n, const CCard* cards) {
    if (n < 0 || n > MAX_PLAY_CARDS || (n > 0 && cards == nullptr)) return -1;
    CCard copy[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) copy[i] = cards[i];
    StoreCards(n, copy);
    return FlushCardsTable();
}

int PlayingCards::DropMarked(CCard* list, int n) {
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i].value > CV_BigJoker) continue;
        list[k++] = list[i];
    }
    return k;
}

bool PlayingCards::MarkFirst(CCard* list, int n, int value) {
    for (int i = 0; i < n; ++i) {
        if (list[i].value == value) {
            list[i].value = CV_MarkScratch;
            return true;
        }
    }
    return false;
}

bool PlayingCards::InCardOrder(const CCard* cards, int n, int w) {
    bool wildSeen = false;
    int last = 0;
    for (int i = 0; i < n; ++i) {
        const int v = cards[i].value;
        if (v > CV_BigJoker) return false;
        if (w > 0 && v == w) {
            wildSeen = true;
            continue;
        }
        if (wildSeen || v < last) return false;
        last = v;
    }
    return true;
}

bool PlayingCards::SortIfNeeded(CCard* cards, int n, int w) {
    if (n < 1 || InCardOrder(cards, n, w)) return false;
    SortCards(n, cards, w);
    return true;
}

void PlayingCards::NewGame() {
    for (int i = 0; i < MAX_PLAY_CARDS; ++i) SetCardAt(i, CCard{0, 0});
    m_LastCount = 0;
    m_WillCount = 0;
    m_GrabScore = 0;
    tts_KingBomb = 0;
    tts_Card2_num = 0;
    tts_Three_num = 0;
    tts_ThreeShun_num = 0;
    tts_SingleShun_num = 0;
    tts_DoubleShun_num = 0;
    tts_Two_num = 0;
    tts_One_num = 0;
    tts_Exchange_num = 0;
    m_ThreePlayed = 0;
    m_SingleShunPlayed = 0;
    m_PlayNum = 0;
    m_BombPlayed = 0;
    m_PlayTimes = 0;
    m_laiziValue = 0;
    m_LastPlayValue = 1;
    m_PartnerShowHand = 0;
    m_MemoType = -1;
    m_MemoCount = 0;
    m_MemoValue = 0;
}

void PlayingCards::ClearTables() {
    std::memset(tts_Value_num, 0, sizeof(tts_Value_num));
    std::memset(tts_Same_num, 0, sizeof(tts_Same_num));
    tts_KingBomb = 0;
    tts_BigKing = 0;
    tts_SmallKing = 0;
    tts_Card2_num = 0;
    tts_Laizi_num = 0;
    // The entries go with their counts, so that a hand is a function of its
    // cards alone and a trial that takes cards out and puts them back leaves
    // no trace in it.
    tts_Bomb_num = 0;
    std::memset(tts_Bomb, 0, sizeof(tts_Bomb));
    tts_Three_num = 0;
    std::memset(tts_Three, 0, sizeof(tts_Three));
    tts_ThreeShun_num = 0;
    std::memset(tts_ThreeShun, 0, sizeof(tts_ThreeShun));
    tts_SingleShun_num = 0;
    std::memset(tts_SingleShun, 0, sizeof(tts_SingleShun));
    tts_DoubleShun_num = 0;
    std::memset(tts_DoubleShun, 0, sizeof(tts_DoubleShun));
    tts_Two_num = 0;
    std::memset(tts_Two, 0, sizeof(tts_Two));
    tts_One_num = 0;
    std::memset(tts_One, 0, sizeof(tts_One));
    m_PlayNum = 0;
    m_CardsPower = 0;
}

void PlayingCards::SortCards2() {
    CCard hand[MAX_PLAY_CARDS];
    const int n = CopyCards(hand);
    // The hand's order must not change just because its tables were rebuilt.
    if (SortIfNeeded(hand, n, Wild())) StoreCards(n, hand);
}

namespace {

// What FlushCardsTable builds (its counts and tables, the plays and the
// strength) is a function of how many cards of each value the hand holds and
// of the wild value alone: the decomposition and the whole-hand recognition
// never look at colours or at the order of equal cards. Only the hand's own
// order (the colours of equal cards) depends on the cards as given, and the
// card order's exchanges settle that before the tables are looked at.
//
// A computer's move rebuilds the same few hands again and again (a trial takes
// cards out and puts them back, the next seat's rules look at the same hands),
// so the tables of recent rebuilds are kept per thread, keyed by the value
// counts and the wild value, and a rebuild of a known hand copies them.
constexpr int kFlushMemoSlots = 1024;  // a power of two
constexpr int kMaxTableBytes = 200;

struct FlushMemo {
    uint64_t key;  // 0: empty slot
    unsigned char tables[kMaxTableBytes];
    signed char wildCount;
    int plays;
    int power;
};

thread_local FlushMemo g_flushMemo[kFlushMemoSlots];
thread_local bool g_flushMemoOn = true;
thread_local bool g_countDecompositionOn = true;
thread_local bool g_crossCheck = false;
thread_local long g_crossCompared = 0;
thread_local long g_crossDiffered = 0;
thread_local long g_crossKeptWild = 0;

bool CountDecompositionOn() { return g_countDecompositionOn; }

// The value counts of a hand in one pass: cnt[v - 3] for the values 3..17
// (a byte each, in two words), whether every card is a card value held no
// more often than a deck holds it, and whether the cards stand in the card
// order (natural cards ascending, then the wild cards). The loop has no
// branch on the cards: it runs for every rebuild, memo answers included.
struct HandTally {
    alignas(8) unsigned char cnt[32];
    bool usable;
    bool ordered;
};

// The cards are read as the bytes of the packed hand (see the layout note in
// the header), so that a rebuild the memo answers copies nothing.
int ValueAt(const unsigned char* cards, int i) {
    int v;
    std::memcpy(&v, cards + sizeof(CCard) * static_cast<size_t>(i) + offsetof(CCard, value), sizeof(v));
    return v;
}

// Without kOrder the order is not looked at (t->ordered is left alone), for
// the readers that only want the counts.
template <bool kOrder>
void TallyCards(const unsigned char* cards, int n, int w, HandTally* t) {
    std::memset(t->cnt, 0, sizeof(t->cnt));
    // Each card's place in the card order: its value, a wild card after
    // every natural one. The order holds when no place is below the one
    // before it, that is when no difference of neighbours is negative.
    alignas(16) static constexpr unsigned char kPlaces[32] = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    alignas(16) unsigned char place[32];
    if (kOrder) {
        std::memcpy(place, kPlaces, sizeof(place));
        if (w > 0) place[w - CV_Min] = static_cast<unsigned char>(place[w - CV_Min] + 32);
    }
    unsigned highest = 0;  // the largest offset from the lowest value
    int steps = 0, prev = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned off = static_cast<unsigned>(ValueAt(cards, i) - CV_Min);
        highest = off > highest ? off : highest;
        const unsigned idx = off & 31u;
        ++t->cnt[idx];
        if (kOrder) {
            const int p = place[idx];
            steps |= p - prev;
            prev = p;
        }
    }
    unsigned bad = highest > static_cast<unsigned>(CV_BigJoker - CV_Min);
    uint64_t lo, hi;
    std::memcpy(&lo, t->cnt, 8);
    std::memcpy(&hi, t->cnt + 8, 8);
    // A byte above 4 gets its top bit from the added 0x7B (the counts stay
    // below 0x80, so nothing carries into the next byte).
    const uint64_t tops = 0x8080808080808080ull;
    bad |= ((lo + 0x7B7B7B7B7B7B7B7Bull) & tops) != 0;
    bad |= ((hi + 0x7B7B7B7B7B7B7B7Bull) & tops) != 0;
    bad |= t->cnt[CV_SmallJoker - CV_Min] > 1;
    bad |= t->cnt[CV_BigJoker - CV_Min] > 1;
    t->usable = bad == 0;
    if (kOrder) t->ordered = steps >= 0;
}

// Eight counts of 0..7, one a byte, as 24 bits.
uint64_t Pack8(uint64_t x) {
    x = (x | (x >> 5)) & 0x003F003F003F003Full;
    x = (x | (x >> 10)) & 0x00000FFF00000FFFull;
    return (x | (x >> 20)) & 0xFFFFFFull;
}

// Three bits per value 3..17 (a count is 0..4), four for the wild value, and
// a top bit so that no key is 0.
uint64_t CountsKey(const HandTally& t, int w) {
    uint64_t lo, hi;
    std::memcpy(&lo, t.cnt, 8);
    std::memcpy(&hi, t.cnt + 8, 8);
    return Pack8(lo) | (Pack8(hi) << 24) | (static_cast<uint64_t>(w) << 48) | (uint64_t{1} << 63);
}

// Recent whole-hand readings: the type CheckCardsType gives the whole hand of
// these value counts and wild value with this forced type (0 when the forced
// type makes no difference). The rebuild puts its own reading here.
struct WholeReading {
    uint64_t key;  // 0: empty slot
    int forced;
    int type;
};
constexpr int kWholeReadingSlots = 256;  // a power of two
thread_local WholeReading g_wholeReadings[kWholeReadingSlots];
thread_local int g_rebuildWholeType = CT_Invalid;

WholeReading& ReadingSlot(uint64_t key, int forced) {
    uint64_t h = (key ^ static_cast<uint64_t>(forced)) * 0x9E3779B97F4A7C15ull;
    return g_wholeReadings[(h >> 48) & (kWholeReadingSlots - 1)];
}

// Whether n cards holding `twos` 2s and `jokers` jokers are surely no play,
// by the sizes of the plays: a straight has 5 to 12 cards, a pair straight
// an even number from 6, a plane without wings a multiple of three from 6, a
// plane with single wings 8, 12, 16 or 20, one with pair wings 10, 15 or 20,
// four with two 6 or 8. So 13, 17 and 19 cards are no play; 7, 9, 11, 14 and
// 18 cards can only be a straight, a pair straight or a plane without wings,
// none of which holds a 2 or a joker; 10 and 15 cards holding a joker could
// only be a plane with pair wings, which holds none either.
bool SurelyNoPlay(int n, int twos, int jokers) {
    switch (n) {
        case 13:
        case 17:
        case 19:
            return true;
        case 7:
        case 9:
        case 11:
        case 14:
        case 18:
            return twos + jokers > 0;
        case 10:
        case 15:
            return jokers > 0;
        default:
            return false;
    }
}

// The same for a set without wild cards that holds a 2 or a joker, knowing
// how many values it holds three and four times: of the plays that may hold
// a 2 or a joker, a plane needs two values held three times or more (with
// pair wings exactly three), four with two a value held four times.
bool SurelyNoPlayOfNaturals(int n, int twos, int jokers, int threes, int fours) {
    if (SurelyNoPlay(n, twos, jokers)) return true;
    if (twos + jokers == 0) return false;
    switch (n) {
        case 6:
            return fours == 0;
        case 8:
            return fours == 0 && threes < 2;
        case 10:
        case 15:
            return threes < 2;
        case 12:
        case 16:
        case 20:
            return threes + fours < 2;
        default:
            return false;
    }
}

// Of 9 cards or more, the only plays are straights and pair straights (no
// 2, no joker, no value held three times) and planes, bare or with wings. A
// plane of k triples needs k values of 3..A each held three times or more
// but for at most as many values as there are wild cards (each value short of
// three needs one wild card at least; a triple of wild cards alone needs
// three). The fewest triples a plane of n cards has: n/3 bare, n/4 with single
// wings, n/5 with pair wings, for the sizes each has; 0 for none. `triples`:
// the values of 3..A other than the wild value held three or four times;
// `high`: the 2s and jokers; `wild`: the wild cards.
int FewestPlaneTriples(int n) {
    switch (n) {
        case 9: return 3;
        case 10: return 2;
        case 12: return 3;
        case 15: return 3;
        case 16: return 4;
        case 18: return 6;
        case 20: return 4;
        default: return 0;
    }
}

bool SurelyNoLongPlay(int n, int high, int wild, int triples) {
    if (n < 9 || n > MAX_PLAY_CARDS) return false;
    if (high == 0 && triples == 0) return false;  // could be a straight or a pair straight
    const int k = FewestPlaneTriples(n);
    return k == 0 || triples + wild < k;
}

FlushMemo& MemoSlot(uint64_t key) {
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return g_flushMemo[(h >> 40) & (kFlushMemoSlots - 1)];
}

}  // namespace

// The tables from tts_Value_num up to tts_Exchange_num (the exchange list is
// not the rebuild's) lie one after the other in the packed layout.
#define DDZ_TABLE_BYTES \
    static_cast<size_t>(reinterpret_cast<const unsigned char*>(&tts_Exchange_num) - \
                        reinterpret_cast<const unsigned char*>(tts_Value_num))

void PlayingCards::UseRebuildMemo(bool on) {
    g_flushMemoOn = on;
}

void PlayingCards::UseCountDecomposition(bool on) {
    g_countDecompositionOn = on;
}

void PlayingCards::CrossCheckDecomposition(bool on) {
    g_crossCheck = on;
    g_crossCompared = 0;
    g_crossDiffered = 0;
    g_crossKeptWild = 0;
}

void PlayingCards::CrossCheckTotals(long* compared, long* differed, long* keptWild) {
    if (compared != nullptr) *compared = g_crossCompared;
    if (differed != nullptr) *differed = g_crossDiffered;
    if (keptWild != nullptr) *keptWild = g_crossKeptWild;
}

bool PlayingCards::RecallTables(uint64_t key) {
    if (!g_flushMemoOn) return false;
    const FlushMemo& m = MemoSlot(key);
    if (m.key != key) return false;
    std::memcpy(tts_Value_num, m.tables, DDZ_TABLE_BYTES);
    tts_Laizi_num = m.wildCount;
    m_PlayNum = m.plays;
    m_CardsPower = m.power;
    return true;
}

void PlayingCards::RememberTables(uint64_t key) const {
    static_assert(sizeof(PlayingCards::tts_Value_num) == 18, "the tables start with the counts per value");
    if (!g_flushMemoOn || DDZ_TABLE_BYTES > static_cast<size_t>(kMaxTableBytes)) return;
    FlushMemo& m = MemoSlot(key);
    m.key = key;
    std::memcpy(m.tables, tts_Value_num, DDZ_TABLE_BYTES);
    m.wildCount = tts_Laizi_num;
    m.plays = m_PlayNum;
    m.power = m_CardsPower;
}

#undef DDZ_TABLE_BYTES

int PlayingCards::FlushCardsTable() {
    const int n = m_nCardsCount;
    const int w = Wild();
    HandTally tally;
    tally.usable = n >= 0 && n <= MAX_PLAY_CARDS;
    tally.ordered = true;
    if (tally.usable) TallyCards<true>(HandBytes(), n, w, &tally);
    if (!tally.usable) {
        ClearTables();
        WriteLog("FlushCardsTable: unusable hand, count %d", n);
        return -1;
    }
    // The hand's order must not change just because its tables were rebuilt.
    if (!tally.ordered && n > 0) {
        CCard given[MAX_PLAY_CARDS];
        std::memcpy(given, HandBytes(), sizeof(CCard) * static_cast<size_t>(n));
        SortCards(n, given, w);
        StoreCards(n, given);
    }
    const uint64_t key = CountsKey(tally, w);
    if (RecallTables(key)) return 0;

    int held[18] = {0};
    for (int v = CV_Min; v <= CV_BigJoker; ++v) held[v] = tally.cnt[v - CV_Min];
    ClearTables();
    for (int v = CV_Min; v <= CV_BigJoker; ++v) {
        const int c = held[v];
        tts_Value_num[v] = static_cast<signed char>(c);
        if (c >= 1 && c <= 4) ++tts_Same_num[c];
    }
    tts_Card2_num = static_cast<signed char>(held[CV_Two]);
    if (w > 0) tts_Laizi_num = static_cast<signed char>(held[w]);
    tts_KingBomb = (held[CV_SmallJoker] == 1 && held[CV_BigJoker] == 1) ? 1 : 0;

    CarculatemyCards();
    g_rebuildWholeType = CT_Invalid;
    CarculateCardNum();
    RememberTables(key);
    if (g_flushMemoOn && n > 0) {
        WholeReading& r = ReadingSlot(key, 0);
        r.key = key;
        r.forced = 0;
        r.type = g_rebuildWholeType;
    }
    if (g_crossCheck) {
        PlayingCards lists;
        std::memcpy(static_cast<void*>(&lists), static_cast<const void*>(this), sizeof(lists));
        const bool memo = g_flushMemoOn, counts = g_countDecompositionOn;
        g_crossCheck = g_flushMemoOn = g_countDecompositionOn = false;
        lists.FlushCardsTable();
        g_crossCheck = true;
        g_flushMemoOn = memo;
        g_countDecompositionOn = counts;
        ++g_crossCompared;
        // The working list kept wild cards when the bombs left some free.
        int wildInBombs = 0;
        for (int b = 0; b < tts_Bomb_num && b < kMaxBombs; ++b) wildInBombs += tts_Bomb[b][1];
        if (w > 0 && held[w] > wildInBombs && held[w] < 4) ++g_crossKeptWild;
        if (std::memcmp(static_cast<const void*>(&lists), static_cast<const void*>(this), sizeof(lists)) != 0) {
            ++g_crossDiffered;
        }
    }
    return 0;
}

namespace {

// Appends {a, b} to a two-column table when there is room.
bool AddEntry(signed char (*table)[2], signed char* num, int cap, int a, int b) {
    if (*num < 0 || *num >= cap) return false;
    table[*num][0] = static_cast<signed char>(a);
    table[*num][1] = static_cast<signed char>(b);
    ++*num;
    return true;
}

}  // namespace

int PlayingCards::RemoveRowCards(CCard* list, int n) const {
    for (int r = 0; r < tts_SingleShun_num && r < kMaxStraights; ++r) {
        for (int p = 0; p < kStraightRowLen && tts_SingleShun[r][p] != 0; ++p) {
            MarkFirst(list, n, tts_SingleShun[r][p]);
        }
    }
    return DropMarked(list, n);
}

void PlayingCards::CarculatemyCards() {
    const int w = Wild();
    CCard hand[MAX_PLAY_CARDS];
    const int n = CopyCards(hand);

    // 1. Counts of every table and the lone-joker flags.
    // The entries go with their counts, so that a hand is a function of its
    // cards alone and a trial that takes cards out and puts them back leaves
    // no trace in it.
    tts_Bomb_num = 0;
    std::memset(tts_Bomb, 0, sizeof(tts_Bomb));
    tts_Three_num = 0;
    std::memset(tts_Three, 0, sizeof(tts_Three));
    tts_ThreeShun_num = 0;
    std::memset(tts_ThreeShun, 0, sizeof(tts_ThreeShun));
    tts_SingleShun_num = 0;
    tts_DoubleShun_num = 0;
    tts_Two_num = 0;
    tts_One_num = 0;
    tts_BigKing = 0;
    tts_SmallKing = 0;
    int W = tts_Laizi_num;  // wild cards still free

    // 2. Natural bombs, 2s included. Four wild cards are an ordinary bomb.
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (tts_Value_num[v] != 4) continue;
        AddEntry(tts_Bomb, &tts_Bomb_num, kMaxBombs, v, 0);
        if (v == w) W = 0;
    }

    // 3. Values held exactly three times, other than the wild value.
    int T[kMaxThrees + 1];
    int tn = 0;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (tts_Value_num[v] == 3 && v != w && tn < kMaxThrees + 1) T[tn++] = v;
    }

    // 4. A free wild card turns the highest triples into bombs.
    while (W > 0 && tn > 0) {
        AddEntry(tts_Bomb, &tts_Bomb_num, kMaxBombs, T[tn - 1], 1);
        --tn;
        --W;
    }

    // 5. Planes: runs of two or more consecutive triples below the 2.
    for (int i = 0; i < tn;) {
        int j = i;
        if (T[i] != CV_Two) {
            while (j + 1 < tn && T[j + 1] == T[j] + 1 && T[j + 1] != CV_Two) ++j;
        }
        if (j > i) AddEntry(tts_ThreeShun, &tts_ThreeShun_num, kMaxPlanes, T[i], T[j]);
        i = j + 1;
    }

    // 6. Two wild cards on the highest pair.
    if (W >= 2 && tts_Same_num[2] > 0) {
        for (int v = CV_Two; v >= CV_Min; --v) {
            if (tts_Value_num[v] == 2 && v != w) {
                if (AddEntry(tts_Bomb, &tts_Bomb_num, kMaxBombs, v, 2)) W -= 2;
                break;
            }
        }
    }
    // 7. Three wild cards on the highest single.
    if (W >= 3 && tts_Same_num[1] > 0) {
        for (int v = CV_Two; v >= CV_Min; --v) {
            if (tts_Value_num[v] == 1 && v != w) {
                if (AddEntry(tts_Bomb, &tts_Bomb_num, kMaxBombs, v, 3)) W -= 3;
                break;
            }
        }
    }

    // 8. Weakest bomb first.
    SortLaiziBomb();

    // The rest depends on the counts alone (the lists below keep values only,
    // and every list they ask the finders and reading rules about stands in
    // the card order) and is worked out on them; the lists stay as the
    // reference the count decomposition is checked against.
    if (CountDecompositionOn() && DecomposeByCounts()) return;

    // 9. The working list: the hand without 2s and jokers.
    CCard L[MAX_PLAY_CARDS];
    int ln = 0;
    for (int i = 0; i < n; ++i) {
        const int v = hand[i].value;
        if (v == CV_BigJoker || v == CV_SmallJoker) {
            if (tts_KingBomb == 0) {
                if (v == CV_BigJoker) tts_BigKing = 1;
                else tts_SmallKing = 1;
            }
            continue;
        }
        if (v == CV_Two) continue;
        L[ln++] = hand[i];
    }

    // 10. Without the bombs' cards: their wild cards first, then their values.
    if (tts_Bomb_num > 0) {
        int wildUsed = 0;
        for (int b = 0; b < tts_Bomb_num; ++b) wildUsed += tts_Bomb[b][1];
        for (int i = 0; i < ln && wildUsed > 0; ++i) {
            if (w > 0 && L[i].value == w) {
                L[i].value = CV_MarkScratch;
                --wildUsed;
            }
        }
        for (int i = 0; i < ln; ++i) {
            for (int b = 0; b < tts_Bomb_num; ++b) {
                if (L[i].value == tts_Bomb[b][0]) {
                    L[i].value = CV_MarkScratch;
                    break;
                }
            }
        }
        ln = DropMarked(L, ln);
    }

    // 11. Without the planes' cards.
    if (tts_ThreeShun_num > 0) {
        for (int i = 0; i < ln; ++i) {
            for (int p = 0; p < tts_ThreeShun_num; ++p) {
                if (L[i].value >= tts_ThreeShun[p][0] && L[i].value <= tts_ThreeShun[p][1]) {
                    L[i].value = CV_MarkScratch;
                    break;
                }
            }
        }
        ln = DropMarked(L, ln);
    }

    // 12. Empty straight table.
    tts_SingleShun_num = 0;
    std::memset(tts_SingleShun, 0, sizeof(tts_SingleShun));

    CCard work[MAX_PLAY_CARDS];
    int wn;

    // 13. First straight pass, without the triples: a triple kept whole is
    // usually worth more than a card for a straight.
    wn = 0;
    for (int i = 0; i < ln; ++i) {
        const int v = L[i].value;
        if (tts_Value_num[v] == 3 && v != w) continue;
        work[wn++] = L[i];
    }
    GetSinglesCards(wn, work);

    // 14. Second pass over what the first left, triples included.
    std::memcpy(work, L, sizeof(CCard) * static_cast<size_t>(ln));
    wn = RemoveRowCards(work, ln);
    GetSinglesCards(wn, work);

    // 15. Join rows that continue one another, with the cards no row uses.
    std::memcpy(work, L, sizeof(CCard) * static_cast<size_t>(ln));
    wn = RemoveRowCards(work, ln);
    GetSingles_cards_combin(wn, work);

    // 16. The list for the rest: without the rows as they now stand.
    std::memcpy(work, L, sizeof(CCard) * static_cast<size_t>(ln));
    wn = RemoveRowCards(work, ln);
    SortSingles();

    // 17. Pair straights.
    tts_DoubleShun_num = 0;
    std::memset(tts_DoubleShun, 0, sizeof(tts_DoubleShun));
    GetDoubleS_cards(wn, work);
    for (int r = 0; r < tts_DoubleShun_num && r < kMaxPairStraights; ++r) {
        for (int p = 0; p < kPairStraightRowLen && tts_DoubleShun[r][p] != 0; ++p) {
            MarkFirst(work, wn, tts_DoubleShun[r][p]);
        }
    }
    wn = DropMarked(work, wn);

    // 18, 19, 20. Triples, pairs and singles from what is left, then the free
    // wild cards.
    ShareLeftovers(work, wn);
}

void PlayingCards::ShareLeftovers(const CCard* rest, int n) {
    int left[18] = {0};
    for (int i = 0; i < n; ++i) {
        const int v = rest[i].value;
        if (v >= 0 && v <= CV_BigJoker) ++left[v];
    }
    ShareLeftoverCounts(left);
}

void PlayingCards::ShareLeftoverCounts(const int left[18]) {
    const int w = Wild();
    tts_Three_num = 0;
    tts_Two_num = 0;
    tts_One_num = 0;
    int W = w > 0 ? left[w] : 0;

    for (int v = CV_Min; v <= CV_A; ++v) {
        if (left[v] == 3) {
            // Three wild cards left alone are a triple of their own value; they
            // are then no longer free for the placement below.
            if (AddEntry(tts_Three, &tts_Three_num, kMaxThrees, v, 0) && v == w) W = 0;
        } else if (left[v] == 2 && v != w) {
            AddEntry(tts_Two, &tts_Two_num, kMaxPairs, v, v);
        } else if (left[v] == 1 && v != w) {
            if (tts_One_num < kMaxSingles) tts_One[tts_One_num++] = static_cast<signed char>(v);
        }
    }

    if (W <= 0) return;
    if (tts_Two_num > 0 && tts_Three_num < kMaxThrees) {
        const int v = tts_Two[tts_Two_num - 1][0];
        --tts_Two_num;
        AddEntry(tts_Three, &tts_Three_num, kMaxThrees, v, 1);
        W -= 1;
    } else if (tts_One_num > 0 && W >= 2 && tts_Three_num < kMaxThrees) {
        const int v = tts_One[--tts_One_num];
        AddEntry(tts_Three, &tts_Three_num, kMaxThrees, v, 2);
        W -= 2;
    } else if (tts_One_num > 0 && W == 1 && tts_Two_num < kMaxPairs) {
        const int v = tts_One[--tts_One_num];
        AddEntry(tts_Two, &tts_Two_num, kMaxPairs, v, w);
        W -= 1;
    } else if (W >= 2 && tts_Two_num < kMaxPairs) {
        AddEntry(tts_Two, &tts_Two_num, kMaxPairs, w, w);
        W -= 2;
    }
    // A wild card the placement had no use for still has to be played: it
    // stands as a single of its own value rather than vanishing from the
    // tables (and from the count of plays).
    while (W > 0 && tts_One_num < kMaxSingles) {
        tts_One[tts_One_num++] = static_cast<signed char>(w);
        --W;
    }
}

int PlayingCards::SortLaiziBomb() {
    const int w = Wild();
    if (w == 0 || tts_Laizi_num < 1 || tts_Bomb_num < 2) return -1;
    const int num = tts_Bomb_num < kMaxBombs ? tts_Bomb_num : kMaxBombs;
    for (int i = 0; i < num - 1; ++i) {
        for (int j = i + 1; j < num; ++j) {
            const int vi = CarculateBombCardsValue(tts_Bomb[i][0], tts_Bomb[i][1], w);
            const int vj = CarculateBombCardsValue(tts_Bomb[j][0], tts_Bomb[j][1], w);
            if (vj < vi) {
                for (int k = 0; k < 2; ++k) {
                    const signed char t = tts_Bomb[i][k];
                    tts_Bomb[i][k] = tts_Bomb[j][k];
                    tts_Bomb[j][k] = t;
                }
            }
        }
    }
    return 0;
}

int PlayingCards::CarculateCardNum() {
    m_CardsPower = 0;
    const int n = m_nCardsCount < 0 ? 0 : (m_nCardsCount > MAX_PLAY_CARDS ? static_cast<int>(MAX_PLAY_CARDS) : m_nCardsCount);
    // The tables' counts (the rebuild's, so those of the hand) rule out most
    // hands without the recogniser.
    const int jokers = tts_Value_num[CV_SmallJoker] + tts_Value_num[CV_BigJoker];
    const int w = Wild();
    const int twos = tts_Value_num[CV_Two];
    // Values of 3..A other than the wild value held three or four times.
    const int triples = tts_Same_num[3] + tts_Same_num[4] - (twos >= 3 ? 1 : 0) -
                        ((w > 0 && tts_Value_num[w] >= 3) ? 1 : 0);
    const bool noPlay = (tts_Laizi_num == 0 ? SurelyNoPlayOfNaturals(n, twos, jokers, tts_Same_num[3],
                                                                      tts_Same_num[4])
                                            : SurelyNoPlay(n, twos, jokers)) ||
                        SurelyNoLongPlay(n, twos + jokers, tts_Laizi_num, triples);
    int whole = CT_Invalid;
    if (n > 0 && !noPlay) {
        CCard hand[MAX_PLAY_CARDS];
        CopyCards(hand);
        whole = CheckCardsType(n, hand, static_cast<signed char>(w), 0);
    }
    g_rebuildWholeType = whole;
    if (whole != CT_Invalid) {
        m_PlayNum = 1;
        m_CardsPower = 200;
        return m_PlayNum;
    }

    int plays = 0, power = 0;
    int singles = tts_One_num, pairs = tts_Two_num;
    int barePlaneTriples = 0, bareTriples = 0;

    if (tts_KingBomb == 1) {
        plays += 1;
        power += 8;
    }
    for (int p = 0; p < tts_ThreeShun_num && p < kMaxPlanes; ++p) {
        const int d = tts_ThreeShun[p][1] - tts_ThreeShun[p][0] + 1;
        if (singles >= d) singles -= d;
        else if (pairs >= d) pairs -= d;
        else barePlaneTriples += d;
        plays += 1;
    }
    plays += tts_SingleShun_num + tts_DoubleShun_num;
    plays += tts_Bomb_num;
    power += 6 * tts_Bomb_num;
    for (int t = 0; t < tts_Three_num; ++t) {
        if (singles > 0) --singles;
        else if (pairs > 0) --pairs;
        else ++bareTriples;
        plays += 1;
    }
    // Two 2s ride along with a bare triple or plane as its pair.
    if (tts_Card2_num == 1) plays += 1;
    else if (tts_Card2_num == 2 && barePlaneTriples == 0 && bareTriples == 0) plays += 1;
    if (tts_BigKing == 1) {
        plays += 1;
        power += 4;
    }
    if (tts_SmallKing == 1) {
        plays += 1;
        power += 3;
    }
    power += 2 * tts_Card2_num;
    plays += pairs + singles;

    m_PlayNum = plays;
    m_CardsPower = power;
    return m_PlayNum;
}

void PlayingCards::PrintDebugCountdata() {
    if (!LogWrites()) return;
    WriteLog("rocket %d big joker %d small joker %d twos %d", tts_KingBomb, tts_BigKing,
             tts_SmallKing, tts_Card2_num);
    for (int i = 0; i < tts_Bomb_num; ++i) WriteLog("bomb %d/%d", tts_Bomb[i][0], tts_Bomb[i][1]);
    for (int i = 0; i < tts_ThreeShun_num; ++i)
        WriteLog("plane %d-%d", tts_ThreeShun[i][0], tts_ThreeShun[i][1]);
    for (int i = 0; i < tts_SingleShun_num; ++i) {
        for (int p = 0; p < kStraightRowLen && tts_SingleShun[i][p] != 0; ++p)
            WriteLog("straight %d: %d", i, tts_SingleShun[i][p]);
    }
    for (int i = 0; i < tts_DoubleShun_num; ++i) {
        for (int p = 0; p < kPairStraightRowLen && tts_DoubleShun[i][p] != 0; ++p)
            WriteLog("pair straight %d: %d", i, tts_DoubleShun[i][p]);
    }
    for (int i = 0; i < tts_Three_num; ++i) WriteLog("triple %d/%d", tts_Three[i][0], tts_Three[i][1]);
    for (int i = 0; i < tts_Two_num; ++i) WriteLog("pair %d/%d", tts_Two[i][0], tts_Two[i][1]);
    for (int i = 0; i < tts_One_num; ++i) WriteLog("single %d", tts_One[i]);
    WriteLog("plays %d power %d", m_PlayNum, m_CardsPower);
}

int PlayingCards::Get_Current_All_Cards(int* count, CCard* out, int forcedType) {
    if (count == nullptr || out == nullptr) return CT_Invalid;
    const int n = m_nCardsCount > MAX_PLAY_CARDS ? static_cast<int>(MAX_PLAY_CARDS) : m_nCardsCount;
    if (n < 1 || SurelyNoPlay(n, 0, 0)) return CT_Invalid;
    const int w = Wild();
    // The reading depends on the counts of a hand of real cards, the wild
    // value and, only with a wild value, on a forced type above 0; anything
    // else (a marker, five of a value) is left to the recogniser.
    const int forced = (w != 0 && static_cast<signed char>(forcedType) > 0) ? static_cast<signed char>(forcedType) : 0;
    HandTally tally;
    tally.usable = false;
    if (g_flushMemoOn) {
        TallyCards<false>(HandBytes(), n, w, &tally);
        if (tally.usable && SurelyNoPlay(n, tally.cnt[CV_Two - CV_Min],
                                         tally.cnt[CV_SmallJoker - CV_Min] + tally.cnt[CV_BigJoker - CV_Min])) {
            return CT_Invalid;
        }
    }
    int type = CT_Invalid;
    WholeReading* slot = nullptr;
    uint64_t key = 0;
    if (tally.usable) {
        key = CountsKey(tally, w);
        slot = &ReadingSlot(key, forced);
    }
    if (slot != nullptr && slot->key == key && slot->forced == forced) {
        type = slot->type;
    } else {
        CCard cards[MAX_PLAY_CARDS];
        CopyCards(cards);
        type = CheckCardsType(n, cards, static_cast<signed char>(w), static_cast<signed char>(forcedType));
        if (slot != nullptr) {
            slot->key = key;
            slot->forced = forced;
            slot->type = type;
        }
    }
    if (type == CT_Invalid) return CT_Invalid;
    CopyCards(out);
    *count = n;
    return type;
}
