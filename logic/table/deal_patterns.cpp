// Deal patterns: the scripted-deal records that give one computer seat a
// prepared hand and play plan (classic and wild-card rules), and the records
// that give the user a weak hand.
//
// Every pattern starts from a free count of 4 per card value and builds a
// list of card values; drawn groups follow one draw rule (see DrawGroup). The
// texts are written into the record's own arrays, so each deal gets a fresh,
// writable copy of its plans.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "cards/utils.h"
#include "table/deal_texts.h"
#include "table/game.h"

namespace {

constexpr int kDrawLow = CV_Min;   // lowest value a drawn group may take
constexpr int kDrawHigh = CV_A;    // highest value a drawn group or its fallback may take
// A draw that has not found its value after this many attempts gives up. With
// the counts of these patterns the fallback settles every draw by its fifth
// attempt; the cap only guards against looping forever.
constexpr int kDrawAttemptCap = 1000;
// Likewise for redrawing the wild value until it avoids a few values.
constexpr int kWildRedrawCap = 1000;

// Room of a list: a hand, a move and a side text hold at most 20 values, the
// weak deal's pool for the computers up to 22.
constexpr int kListMax = 24;

// A list of card values: a hand, the bottom cards, one move, a side text or
// the weak deal's pool.
struct Cards {
    int8_t v[kListMax] = {};
    int n = 0;

    Cards() = default;
    Cards(std::initializer_list<int> values) {
        for (int x : values) Add(x);
    }
    Cards& Add(int value, int times = 1) {
        for (int i = 0; i < times && n < kListMax; ++i) v[n++] = static_cast<int8_t>(value);
        return *this;
    }
    Cards& Add(const Cards& other) {
        for (int i = 0; i < other.n; ++i) Add(other.v[i]);
        return *this;
    }
    Cards& Run(int from, int to) {
        for (int x = from; x <= to; ++x) Add(x);
        return *this;
    }
};

// The free counts of one pattern run and its draws.
class Deck {
public:
    Deck() {
        for (int& c : free_) c = 4;
    }

    int Free(int value) const { return InRange(value) ? free_[value] : 0; }
    // Lowers the free count of a 3..15 card; the jokers are not counted.
    void Take(int value, int n = 1) {
        if (value >= CV_Min && value <= CV_Two) free_[value] -= n;
    }

    // A value the draws must not give (the round's wild value); 0 for none.
    void Exclude(int value) { excluded_ = value; }
    // Starts the attempt count of a new kind of group.
    void NewKind() { attempts_ = 0; }

    // The draw rule. Each attempt draws r and takes r % m + b as candidate;
    // from the fifth attempt of the kind on, the candidate is the lowest value
    // 3..14 (not excluded) with at least `fallbackNeed` free cards, if any.
    // A candidate that is not excluded and has at least `need` free cards is
    // taken: its free count drops by `take` and it is the answer. The attempt
    // count runs on across groups of one kind. 0 when the draw gives up.
    int DrawGroup(int m, int b, int need, int take, int fallbackNeed = 0) {
        if (fallbackNeed <= 0) fallbackNeed = need;
        for (int i = 0; i < kDrawAttemptCap; ++i) {
            int candidate = GetMyRand() % m + b;
            ++attempts_;
            if (attempts_ > 4) {
                const int low = Lowest(fallbackNeed);
                if (low != 0) candidate = low;
            }
            if (excluded_ != 0 && candidate == excluded_) continue;
            if (Free(candidate) >= need) {
                Take(candidate, take);
                return candidate;
            }
        }
        failed_ = true;
        return 0;
    }

    // The highest value from `from` down to 3 with at least `need` free cards
    // that is not excluded; its free count drops by `take`. 0 when none.
    int Highest(int from, int need, int take) {
        for (int x = from; x >= kDrawLow; --x) {
            if (x != excluded_ && Free(x) >= need) {
                Take(x, take);
                return x;
            }
        }
        failed_ = true;
        return 0;
    }

    // Side texts: one card of the value when one is free.
    void GiveIfFree(Cards& side, int value) {
        if (Free(value) > 0) {
            side.Add(value);
            Take(value);
        }
    }
    // Every free card of the value (up to four).
    void GiveAllFree(Cards& side, int value) {
        for (int i = 0; i < 4; ++i) GiveIfFree(side, value);
    }
    // A card the pattern always hands out, counted when it is 3..15.
    void Give(Cards& side, int value) {
        side.Add(value);
        Take(value);
    }

    // A side text: the cards always handed out, then one card of each of
    // the other values while one is free, in the order given.
    Cards HandOut(std::initializer_list<int> always, std::initializer_list<int> ifFree = {}) {
        Cards side;
        for (int value : always) Give(side, value);
        for (int value : ifFree) GiveIfFree(side, value);
        return side;
    }

    bool failed() const { return failed_; }
    void Fail() { failed_ = true; }

private:
    static bool InRange(int value) { return value >= 0 && value <= CV_BigJoker; }
    int Lowest(int need) const {
        for (int x = kDrawLow; x <= kDrawHigh; ++x) {
            if (x != excluded_ && free_[x] >= need) return x;
        }
        return 0;
    }

    int free_[CV_BigJoker + 1];
    int attempts_ = 0;
    int excluded_ = 0;
    bool failed_ = false;
};

// Writes texts into the record's fields; remembers whether everything fit.
class Writer {
public:
    void Text(char* text, std::size_t size, const Cards& cards) {
        if (CardNumtoString(cards.v, cards.n, text, size) != 0) ok_ = false;
    }
    template <std::size_t N>
    void Text(char (&text)[N], const Cards& cards) {
        Text(text, N, cards);
    }
    // A plan: each move's tokens followed by a semicolon.
    template <std::size_t N>
    void Plan(char (&text)[N], std::initializer_list<Cards> moves) {
        for (const Cards& move : moves) {
            Text(text, N, move);
            const std::size_t used = strnlen(text, N);
            if (used + 1 >= N) {
                ok_ = false;
                return;
            }
            text[used] = ';';
            text[used + 1] = '\0';
        }
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
};

void ClearRecord(TSMustWinCard* tse) {
    std::memset(tse, 0, sizeof(*tse));
    tse->whoLord = -1;
    tse->checkbomb = -1;
}

// A pattern that could not be completed leaves an empty record: no seat is
// scripted and the loader deals every card at random.
int Refuse(TSMustWinCard* tse, const char* name) {
    WriteLog("%s: pattern not completed\n", name);
    ClearRecord(tse);
    return -1;
}

int Finish(TSMustWinCard* tse, const Deck& deck, const Writer& writer, const char* name) {
    if (deck.failed() || !writer.ok()) return Refuse(tse, name);
    return 0;
}

// Starts a pattern: an empty record and the log line. False for no record.
bool Begin(TSMustWinCard* tse, const char* name) {
    if (tse == nullptr) return false;
    ClearRecord(tse);
    WriteLog("Call Function1 : %s\n", name);
    return true;
}

// Frame step: draws the scripted computer's seat (odd: left, even: right),
// writes its 17 cards and the bottom cards, and answers the text of the other
// computer's seat.
char* PlaceMachine(TSMustWinCard* tse, const Cards& hand, const Cards& bottom, Writer& w) {
    char* other;
    if (GetMyRand() & 1) {
        tse->whoLord = SEAT_LEFT;
        w.Text(tse->pleftCard, hand);
        other = tse->prightCard;
    } else {
        tse->whoLord = SEAT_RIGHT;
        w.Text(tse->prightCard, hand);
        other = tse->pleftCard;
    }
    w.Text(tse->pLordCard, bottom);
    return other;
}

// A plane of two triples: v, v+1 three times.
Cards Plane(int v, Deck& d) {
    Cards c;
    for (int i = 0; i < 3; ++i) c.Add(v).Add(v + 1);
    d.Take(v, 3);
    d.Take(v + 1, 3);
    return c;
}

Cards Straight(int from, int to, Deck& d) {
    Cards c;
    c.Run(from, to);
    for (int x = from; x <= to; ++x) d.Take(x);
    return c;
}

Cards Same(int value, int n) { return Cards().Add(value, n); }

// Up to two free cards of each of from, from + 2, ... up to the ace.
void ScanPairs(Deck& d, Cards& side, int from) {
    for (int x = from; x <= CV_A; x += 2) {
        d.GiveIfFree(side, x);
        d.GiveIfFree(side, x);
    }
}

// Hands out the weak deal's pool: per card a coin; even goes right while the
// right text holds fewer than 17 cards, otherwise left while it does; a card
// neither may take is left to the random deal.
void SharePool(const Cards& pool, Cards& left, Cards& right) {
    for (int i = 0; i < pool.n; ++i) {
        const int r = GetMyRand();
        if (r % 2 == 0 && right.n < 17) {
            right.Add(pool.v[i]);
        } else if (left.n < 17) {
            left.Add(pool.v[i]);
        }
    }
}

int FinishWeak(TSMustWinCard* tse, const Cards& user, const Cards& pool, const char* name) {
    Cards left, right;
    SharePool(pool, left, right);
    Writer w;
    w.Text(tse->pcenterCard, user);
    w.Text(tse->prightCard, right);
    w.Text(tse->pleftCard, left);
    tse->whoLord = -1;
    if (!w.ok()) return Refuse(tse, name);
    return 0;
}

constexpr int M = CV_BigJoker;
constexpr int N = CV_SmallJoker;
constexpr int TWO = CV_Two;

// Hands the rest of the deck out above a plane of v, v+1: the other computer
// gets a 2 and the pairs from v+2 on in steps of two, the user the small
// joker, a 2 and the pairs left in the same steps.
void ShareAbovePlane(TSMustWinCard* tse, Deck& d, Writer& w, char* other, int v) {
    Cards side;
    d.Give(side, TWO);
    ScanPairs(d, side, v + 2);
    w.Text(other, kDealHandTextSize, side);
    Cards user;
    d.Give(user, N);
    d.Give(user, TWO);
    ScanPairs(d, user, v + 2);
    w.Text(tse->pcenterCard, user);
}

}  // namespace

// ---- Classic rules ----------------------------------------------------------

// A plane, two 2s, the big joker, a bomb and two pairs; three singles below.
int CGame::GetMustWinCard_for_type1(TSMustWinCard* tse) {
    static const char kName[] = "GetMustWinCard_for_type1";
    if (!Begin(tse, kName)) return -1;
    Deck d;
    const int v = GetMyRand() % 10 + 3;
    const Cards plane = Plane(v, d);
    d.Take(TWO, 2);
    d.NewKind();
    const int B = d.DrawGroup(12, 3, 4, 4);
    d.NewKind();
    const int P1 = d.DrawGroup(11, 3, 3, 2);
    const int P2 = d.DrawGroup(11, 3, 3, 2);
    d.NewKind();
    const int S1 = d.DrawGroup(12, 3, 2, 1);
    const int S2 = d.DrawGroup(12, 3, 2, 1);
    const int S3 = d.DrawGroup(12, 3, 2, 1);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = plane;
    hand.Add(TWO, 2).Add(M).Add(B, 4).Add(P1, 2).Add(P2, 2);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{S1, S2, S3}, w);

    ShareAbovePlane(tse, d, w, other, v);

    const int f = GetMyRand() % 3;
    const int L = P1 < P2 ? P1 : P2;
    const int H = P1 < P2 ? P2 : P1;
    const Cards planeL = Cards(plane).Add(L, 2);
    if (f != 0) {
        w.Plan(tse->plordOutcard, {{M}, planeL, Same(H, 2), Same(TWO, 2), Same(B, 4)});
        w.Plan(tse->plordOutcard2, {Cards(plane).Add(S1).Add(S2), Same(L, 2), Same(H, 2),
                                    Same(TWO, 2), {S3}, {M}, Same(B, 4)});
    } else {
        w.Plan(tse->plordOutcard, {{M}, Same(H, 2), Same(TWO, 2), planeL, Same(B, 4)});
        w.Plan(tse->plordOutcard2, {Cards(plane).Add(S1).Add(S2), {S3}, {M}, Same(L, 2),
                                    Same(H, 2), Same(TWO, 2), Same(B, 4)});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// A pair straight, a bomb, three 2s, the big joker and two triples split
// between the hand and the bottom (the landlord gets a second bomb).
int CGame::GetMustWinCard_for_type2(TSMustWinCard* tse) {
    static const char kName[] = "GetMustWinCard_for_type2";
    if (!Begin(tse, kName)) return -1;
    Deck d;
    const int v = GetMyRand() % 9 + 3;
    Cards ps;
    for (int x = v; x <= v + 2; ++x) {
        ps.Add(x, 2);
        d.Take(x, 2);
    }
    d.NewKind();
    const int B = d.DrawGroup(12, 3, 4, 4);
    d.Take(TWO, 3);
    d.NewKind();
    const int T1 = d.DrawGroup(12, 3, 4, 3);
    const int T2 = d.DrawGroup(12, 3, 4, 3);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = ps;
    hand.Add(B, 4).Add(TWO, 3).Add(M).Add(T1).Add(T2, 2);
    Writer w;
    PlaceMachine(tse, hand, Cards{T1, T2, T2}, w);

    const int t = GetMyRand() % 3;
    if (t != 0) {
        w.Plan(tse->plordOutcard, {ps, {T1}, {TWO}, {M}, Same(T2, 2), Same(TWO, 2), Same(B, 4)});
    } else {
        w.Plan(tse->plordOutcard, {ps, Cards{TWO, TWO, TWO, T1}, {M}, Same(B, 4), Same(T2, 2)});
    }
    if (t == 0) {
        w.Plan(tse->plordOutcard2,
               {ps, Cards{TWO, TWO, TWO, T1, T1}, {M}, Same(B, 4), Same(T2, 4)});
    } else if (t == 1) {
        w.Plan(tse->plordOutcard2, {ps, Same(T1, 2), Same(TWO, 2), {TWO}, {M}, Same(B, 4),
                                    Same(T2, 4)});
    } else {
        w.Plan(tse->plordOutcard2, {Same(T1, 2), Same(TWO, 2), {TWO}, {M}, ps, Same(B, 4),
                                    Same(T2, 4)});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

namespace {

// Two straights, the big joker, a bomb in the hand and a second bomb split
// between the hand and the bottom. Shared by the classic pattern 3 and the
// wild-card pattern 6, which makes the first bomb's value the wild value.
int StraightsAndBombs(TSMustWinCard* tse, const char* name, int* wildOut) {
    Begin(tse, name);
    Deck d;
    const int v = GetMyRand() % 5 + 5;
    const Cards s1 = Straight(v, v + 4, d);
    const Cards s2 = Straight(10, CV_A, d);
    d.NewKind();
    const int B1 = d.DrawGroup(12, 3, 4, 4);
    const int B2 = d.DrawGroup(12, 3, 4, 4);
    if (wildOut != nullptr) *wildOut = B1;
    d.NewKind();
    const int X = d.DrawGroup(12, 3, 1, 1);
    if (d.failed()) return Refuse(tse, name);

    Cards hand = s1;
    hand.Add(s2).Add(M).Add(B1, 4).Add(B2, 2);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{B2, B2, X}, w);

    const int y = (GetMyRand() & 3) + 10;
    Cards side;
    d.GiveAllFree(side, y);
    w.Text(other, kDealHandTextSize, side);
    Cards user;
    d.Give(user, N);
    d.GiveAllFree(user, y + 1);
    w.Text(tse->pcenterCard, user);

    const int f = GetMyRand() % 3;
    if (f != 0) {
        w.Plan(tse->plordOutcard, {Same(B2, 2), s1, s2, {M}, Same(B1, 4)});
        w.Plan(tse->plordOutcard2, {{X}, {M}, s1, s2, Same(B1, 4), Same(B2, 4)});
    } else {
        w.Plan(tse->plordOutcard, {s1, s2, {M}, Same(B1, 4), Same(B2, 2)});
        w.Plan(tse->plordOutcard2, {s1, s2, {M}, Same(B1, 4), Same(B2, 4), {X}});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, name);
}

}  // namespace

int CGame::GetMustWinCard_for_type3(TSMustWinCard* tse) {
    if (tse == nullptr) return -1;
    return StraightsAndBombs(tse, "GetMustWinCard_for_type3", nullptr);
}

// Two straights, two 2s, two aces, the big joker, a triple split between the
// hand and the bottom, two singles below.
int CGame::GetMustWinCard_for_type4(TSMustWinCard* tse) {
    static const char kName[] = "GetMustWinCard_for_type4";
    if (!Begin(tse, kName)) return -1;
    Deck d;
    const int v = GetMyRand() % 5 + 5;
    const Cards s1 = Straight(v, v + 4, d);
    const Cards s2 = Straight(10, CV_A, d);
    d.Take(TWO, 2);
    d.Take(CV_A, 2);
    const int T = (GetMyRand() & 1) + 3;
    d.Take(T, 3);
    d.NewKind();
    const int U1 = d.DrawGroup(12, 3, 2, 1, 4);
    const int U2 = d.DrawGroup(12, 3, 2, 1, 4);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = s1;
    hand.Add(s2).Add(TWO, 2).Add(CV_A, 2).Add(M).Add(T, 2);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{T, U1, U2}, w);

    Cards side;
    d.GiveAllFree(side, CV_K);
    d.GiveIfFree(side, TWO);
    w.Text(other, kDealHandTextSize, side);
    Cards user;
    d.GiveAllFree(user, CV_Q);
    d.GiveIfFree(user, TWO);
    w.Text(tse->pcenterCard, user);

    w.Plan(tse->plordOutcard, {s1, s2, Same(T, 2), {M}, Same(CV_A, 2), Same(TWO, 2)});
    const int g = GetMyRand() % 3;
    if (g != 0) {
        w.Plan(tse->plordOutcard2, {s1, s2, {U2}, {M}, Same(CV_A, 2), Same(TWO, 2),
                                    Cards{T, T, T, U1}});
    } else {
        w.Plan(tse->plordOutcard2, {s1, s2, Cards{T, T, T, U1}, {U2}, Same(CV_A, 2),
                                    Same(TWO, 2), {M}});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// A plane with two pairs, three 2s, the big joker, a bomb split between the
// hand and the bottom, two singles.
int CGame::GetMustWinCard_for_type6(TSMustWinCard* tse) {
    static const char kName[] = "GetMustWinCard_for_type6";
    if (!Begin(tse, kName)) return -1;
    Deck d;
    const int v = GetMyRand() % 11 + 3;
    const Cards plane = Plane(v, d);
    d.NewKind();
    const int P1 = d.DrawGroup(12, 3, 2, 2);
    const int P2 = d.DrawGroup(12, 3, 2, 2);
    d.NewKind();
    const int B = d.DrawGroup(12, 3, 4, 4);
    d.NewKind();
    const int X1 = d.DrawGroup(12, 3, 1, 1);
    const int X2 = d.DrawGroup(12, 3, 1, 1);
    d.Take(TWO, 3);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = plane;
    hand.Add(P1, 2).Add(P2, 2).Add(TWO, 3).Add(X1).Add(M).Add(B, 2);
    Writer w;
    PlaceMachine(tse, hand, Cards{X2, B, B}, w);

    const Cards wings = Cards(plane).Add(P1, 2).Add(P2, 2);
    const int f = GetMyRand() % 3;
    if (f == 0) {
        w.Plan(tse->plordOutcard, {{X1}, {TWO}, {M}, Same(TWO, 2), wings, Same(B, 2)});
    } else if (f == 1) {
        w.Plan(tse->plordOutcard, {Cards{X1, TWO, TWO, TWO}, wings, {M}, Same(B, 2)});
    } else {
        w.Plan(tse->plordOutcard, {Cards{B, B, TWO, TWO, TWO}, wings, {X1}, {M}});
    }
    const int g = GetMyRand() % 3;
    if (g != 0) {
        w.Plan(tse->plordOutcard2, {{X2}, {M}, wings, Cards{TWO, TWO, TWO, X1}, Same(B, 4)});
    } else {
        w.Plan(tse->plordOutcard2, {wings, Cards{TWO, TWO, TWO, X1}, {X2}, Same(B, 4), {M}});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// A plane, two 2s, three pairs, the big joker, a bomb split between the hand
// and the bottom, a single below.
int CGame::GetMustWinCard_for_type7(TSMustWinCard* tse) {
    static const char kName[] = "GetMustWinCard_for_type7";
    if (!Begin(tse, kName)) return -1;
    Deck d;
    const int v = GetMyRand() % 10 + 3;
    const Cards plane = Plane(v, d);
    d.Take(TWO, 2);
    d.NewKind();
    const int B = d.DrawGroup(12, 3, 4, 4);
    d.NewKind();
    const int G1 = d.DrawGroup(11, 3, 2, 2);
    d.NewKind();
    const int G2 = d.DrawGroup(11, 3, 2, 2);
    const int G3 = d.DrawGroup(11, 3, 2, 2);
    d.NewKind();
    const int X = d.DrawGroup(12, 3, 1, 1);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = plane;
    hand.Add(TWO, 2).Add(G1, 2).Add(M).Add(G2, 2).Add(G3, 2).Add(B, 2);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{B, B, X}, w);

    ShareAbovePlane(tse, d, w, other, v);

    // For the plans the highest pair moves to the front of the three.
    int H = G1, E = G2, F = G3;
    if (H < F) std::swap(H, F);
    if (H < E) std::swap(H, E);
    const Cards wings = Cards(plane).Add(F, 2).Add(E, 2);
    const Cards low = Same(B < H ? B : H, 2);
    const Cards high = Same(B < H ? H : B, 2);
    const int f = GetMyRand() % 3;
    if (f != 0) {
        w.Plan(tse->plordOutcard, {low, high, Same(TWO, 2), wings, {M}});
    } else {
        w.Plan(tse->plordOutcard, {wings, low, high, Same(TWO, 2), {M}});
    }
    const int g = GetMyRand() % 3;
    if (g != 0) {
        w.Plan(tse->plordOutcard2, {{X}, {M}, Same(H, 2), Same(TWO, 2), Same(B, 4), wings});
    } else {
        w.Plan(tse->plordOutcard2, {Same(H, 2), Same(TWO, 2), wings, Same(B, 4), {M}, {X}});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// ---- Weak hands for the user ------------------------------------------------

// The user gets J, Q, K, A; the jokers, the other high cards and the 2s go to
// the computers.
int CGame::GetNormalChaCards_for_type1(TSMustWinCard* tse) {
    if (tse == nullptr) return -1;
    ClearRecord(tse);
    Deck d;
    Cards user;
    for (int x = CV_J; x <= CV_A; ++x) d.Give(user, x);
    Cards pool;
    d.Give(pool, N);
    d.Give(pool, M);
    for (int x = 10; x <= TWO; ++x) d.GiveAllFree(pool, x);
    return FinishWeak(tse, user, pool, "GetNormalChaCards_for_type1");
}

// The user gets four single cards in a row; the cards around them go to the
// computers.
int CGame::GetNormalChaCards_for_type2(TSMustWinCard* tse) {
    if (tse == nullptr) return -1;
    ClearRecord(tse);
    Deck d;
    const int v = GetMyRand() % 7 + 3;
    Cards pool;
    d.GiveAllFree(pool, v);
    Cards user;
    for (int x = v + 1; x <= v + 4; ++x) d.Give(user, x);
    d.GiveAllFree(pool, v + 3);
    d.GiveAllFree(pool, v + 5);
    d.Give(pool, TWO);
    d.Give(pool, TWO);
    d.Give(pool, N);
    d.Give(pool, M);
    return FinishWeak(tse, user, pool, "GetNormalChaCards_for_type2");
}

// The user gets two runs of four single cards; the cards between and around
// them go to the computers.
int CGame::GetNormalChaCards_for_type3(TSMustWinCard* tse) {
    if (tse == nullptr) return -1;
    ClearRecord(tse);
    Deck d;
    const int v = GetMyRand() % 3 + 3;
    Cards user;
    for (int x = v; x <= v + 3; ++x) d.Give(user, x);
    Cards pool;
    d.GiveAllFree(pool, v + 1);
    d.GiveAllFree(pool, v + 4);
    for (int x = v + 5; x <= v + 8; ++x) d.Give(user, x);
    d.GiveAllFree(pool, v + 7);
    d.GiveAllFree(pool, v + 9);
    d.Give(pool, M);
    for (int i = 0; i < 3; ++i) d.Give(pool, TWO);
    return FinishWeak(tse, user, pool, "GetNormalChaCards_for_type3");
}

// ---- Wild-card rules --------------------------------------------------------

namespace {

// Draws the round's wild value into m_current_laiziValue, again while it is
// one of `avoid` (at most kWildRedrawCap times). The value, or 0 when no wild
// value 3..14 comes out (the wild-card rules not in force, say).
int DrawWild(CGame& game, std::initializer_list<int> avoid = {}) {
    game.GetRandLaiziCardValue();
    for (int i = 0; i < kWildRedrawCap; ++i) {
        const int w = game.m_current_laiziValue;
        if (w < CV_Min || w > CV_A) return 0;
        bool clash = false;
        for (int a : avoid) clash = clash || (a == w);
        if (!clash) return w;
        game.GetRandLaiziCardValue();
    }
    return 0;
}

// (T, T, T, W): three cards of t and one wild card.
Cards TripleWild(int t, int w) { return Cards().Add(t, 3).Add(w); }

}  // namespace

// A straight of seven, the big joker, two triples each with a wild card, two
// 2s and a pair; the straight's two lowest cards and one of the pair below.
int CGame::GetLaiziMustWinCard_for_type1(TSMustWinCard* tse) {
    static const char kName[] = "GetLaiziMustWinCard_for_type1";
    if (!Begin(tse, kName)) return -1;
    const int W = DrawWild(*this);
    if (W == 0) return Refuse(tse, kName);
    Deck d;
    d.Exclude(W);
    const int v = GetMyRand() % 5 + 3;
    Straight(v, v + 6, d);
    d.NewKind();
    const int T1 = d.DrawGroup(12, 3, 4, 3);
    d.Take(W);
    const int T2 = d.DrawGroup(12, 3, 4, 3);
    d.Take(W);
    d.Take(TWO, 2);
    const int P = d.DrawGroup(12, 3, 2, 2);  // the attempt count runs on from the triples
    if (d.failed()) return Refuse(tse, kName);

    const Cards top = Cards().Run(v + 2, v + 6);
    Cards hand = top;
    hand.Add(M).Add(TripleWild(T1, W)).Add(TripleWild(T2, W)).Add(TWO, 2).Add(P);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{v, v + 1, P}, w);

    w.Text(other, kDealHandTextSize, d.HandOut({N, TWO}, {W}));
    w.Text(tse->pcenterCard, d.HandOut({TWO}, {W}));

    const Cards low = TripleWild(T1 < T2 ? T1 : T2, W);
    const Cards high = TripleWild(T1 < T2 ? T2 : T1, W);
    const Cards all = Cards().Run(v, v + 6);
    const int h = GetMyRand() % 3;
    if (h != 0) {
        w.Plan(tse->plordOutcard, {Same(TWO, 2), top, {P}, {M}, low, high});
    } else {
        w.Plan(tse->plordOutcard, {{P}, {M}, top, Same(TWO, 2), low, high});
    }
    const int o = GetMyRand() % 3;
    if (o != 0) {
        w.Plan(tse->plordOutcard2, {Same(P, 2), Same(TWO, 2), all, {M}, high, low});
    } else {
        w.Plan(tse->plordOutcard2, {all, Same(P, 2), Same(TWO, 2), {M}, high, low});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// Two straights, the rocket, two 2s, two wild cards and two pairs.
int CGame::GetLaiziMustWinCard_for_type2(TSMustWinCard* tse) {
    static const char kName[] = "GetLaiziMustWinCard_for_type2";
    if (!Begin(tse, kName)) return -1;
    const int W = DrawWild(*this);
    if (W == 0) return Refuse(tse, kName);
    Deck d;
    d.Exclude(W);
    const int v = GetMyRand() % 5 + 5;
    const Cards s1 = Straight(v, v + 4, d);
    const Cards s2 = Straight(10, CV_A, d);
    d.Take(TWO, 2);
    d.Take(W, 2);
    d.NewKind();
    const int P1 = d.DrawGroup(12, 3, 2, 2);
    const int P2 = d.DrawGroup(12, 3, 2, 2);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = s1;
    hand.Add(s2).Add(M).Add(N).Add(TWO, 2).Add(W, 2).Add(P1);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{P1, P2, P2}, w);

    w.Text(other, kDealHandTextSize, d.HandOut({TWO}, {W}));
    w.Text(tse->pcenterCard, d.HandOut({TWO}, {W}));

    const int lowPair = P1 < P2 ? P1 : P2;
    const int highPair = P1 < P2 ? P2 : P1;
    const Cards twosWild = Cards{TWO, TWO, W, W};
    const Cards rocket = Cards{M, N};
    const int g = GetMyRand() % 3;
    if (g != 0) {
        w.Plan(tse->plordOutcard, {s1, s2, twosWild, rocket, {P1}});
    } else {
        w.Plan(tse->plordOutcard, {{P1}, s1, s2, twosWild, rocket});
    }
    const Cards wildPair = Cards{W, W}.Add(highPair, 2);
    const int u = GetMyRand() % 3;
    if (u != 0) {
        w.Plan(tse->plordOutcard2,
               {s1, s2, Same(lowPair, 2), Same(TWO, 2), wildPair, rocket});
    } else {
        w.Plan(tse->plordOutcard2,
               {Same(lowPair, 2), Same(TWO, 2), s1, s2, wildPair, rocket});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// A pair straight with one card replaced by a wild card, the rocket, a triple
// with a wild card, two 2s and a triple; a single and a pair below.
int CGame::GetLaiziMustWinCard_for_type3(TSMustWinCard* tse) {
    static const char kName[] = "GetLaiziMustWinCard_for_type3";
    if (!Begin(tse, kName)) return -1;
    GetRandLaiziCardValue();
    const int v = GetMyRand() % 9 + 3;
    const int k = GetMyRand() % 3;
    int W = m_current_laiziValue;
    if (W >= v && W <= v + 2) W = DrawWild(*this, {v, v + 1, v + 2});
    if (W < CV_Min || W > CV_A) return Refuse(tse, kName);
    Deck d;
    d.Exclude(W);
    Cards psw;
    for (int j = 0; j < 3; ++j) {
        psw.Add(v + j, j == k ? 1 : 2);
        d.Take(v + j, j == k ? 1 : 2);
    }
    psw.Add(W);
    d.Take(W);
    const int D = d.Highest(CV_K, 4, 3);
    d.Take(W);
    d.Take(TWO, 2);
    d.NewKind();
    const int T = d.DrawGroup(5, 3, 4, 3);
    d.NewKind();
    const int X = d.DrawGroup(8, 3, 3, 1);  // (r & 7) + 3
    d.NewKind();
    const int G = d.DrawGroup(6, 3, 3, 2);
    if (d.failed()) return Refuse(tse, kName);

    Cards hand = psw;
    hand.Add(N).Add(M).Add(TripleWild(D, W)).Add(TWO, 2).Add(T, 3);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{X, G, G}, w);

    Cards side;
    if (W != CV_A && d.Free(CV_A) >= 3) {
        d.Give(side, CV_A);
        d.Give(side, CV_A);
    }
    d.GiveIfFree(side, W);
    w.Text(other, kDealHandTextSize, side);
    Cards user;
    if (W != CV_A) {
        d.GiveIfFree(user, CV_A);
        d.GiveIfFree(user, CV_A);
    }
    d.GiveIfFree(user, W);
    w.Text(tse->pcenterCard, user);

    const Cards ddw = TripleWild(D, W);
    const Cards jokers = Cards{N, M};
    const int g = GetMyRand() % 3;
    if (g != 0) {
        w.Plan(tse->plordOutcard, {psw, {TWO}, Cards{TWO, T, T, T}, ddw, jokers});
    } else {
        w.Plan(tse->plordOutcard, {psw, Cards{TWO, TWO, T, T, T}, ddw, jokers});
    }
    const int o = GetMyRand() & 1;
    if (o == 1) {
        w.Plan(tse->plordOutcard2,
               {psw, Cards{T, T, T, X}, Same(G, 2), Same(TWO, 2), ddw, jokers});
    } else {
        w.Plan(tse->plordOutcard2,
               {Same(G, 2), psw, Cards{T, T, T, X}, Same(TWO, 2), ddw, jokers});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// A plane with two singles, the big joker, a triple with a wild card and a
// bomb; the bottom completes the plane's pairs.
int CGame::GetLaiziMustWinCard_for_type4(TSMustWinCard* tse) {
    static const char kName[] = "GetLaiziMustWinCard_for_type4";
    if (!Begin(tse, kName)) return -1;
    const int v = GetMyRand() % 11 + 3;
    const int W = DrawWild(*this, {v, v + 1});
    if (W == 0) return Refuse(tse, kName);
    Deck d;
    d.Exclude(W);
    const Cards plane = Plane(v, d);
    d.NewKind();
    const int P1 = d.DrawGroup(12, 3, 3, 2);
    const int P2 = d.DrawGroup(12, 3, 3, 2);
    d.NewKind();
    const int B = d.DrawGroup(12, 3, 4, 4);
    const int D = d.Highest(CV_A, 3, 3);
    d.Take(W);
    const int X = d.DrawGroup(12, 3, 3, 1);  // the attempt count runs on from the bomb
    if (d.failed()) return Refuse(tse, kName);

    const Cards ddw = TripleWild(D, W);
    Cards hand = Same(B, 4);
    hand.Add(M).Add(ddw).Add(plane).Add(P1).Add(P2);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{P1, P2, X}, w);

    w.Text(other, kDealHandTextSize, d.HandOut({TWO, TWO}, {W, X}));
    w.Text(tse->pcenterCard, d.HandOut({TWO, TWO}, {W, X}));

    w.Plan(tse->plordOutcard, {Cards(plane).Add(P1).Add(P2), {M}, ddw, Same(B, 4)});
    const Cards full = Cards(plane).Add(P1).Add(P2).Add(P1).Add(P2);
    const int o = GetMyRand() & 1;
    if (o == 1) {
        w.Plan(tse->plordOutcard2, {full, {X}, {M}, ddw, Same(B, 4)});
    } else {
        w.Plan(tse->plordOutcard2, {{X}, {M}, full, ddw, Same(B, 4)});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// A straight, a triple with a wild card, a pair with two wild cards, a fourth
// wild card and three pairs: all four wild cards and no joker.
int CGame::GetLaiziMustWinCard_for_type5(TSMustWinCard* tse) {
    static const char kName[] = "GetLaiziMustWinCard_for_type5";
    if (!Begin(tse, kName)) return -1;
    const int v = GetMyRand() % 6 + 5;
    const int W = DrawWild(*this, {v, v + 1, v + 2, v + 3, v + 4});
    if (W == 0) return Refuse(tse, kName);
    Deck d;
    d.Exclude(W);
    const Cards straight = Straight(v, v + 4, d);
    d.NewKind();
    const int T = d.DrawGroup(5, 3, 4, 3);
    d.Take(W);
    d.NewKind();
    const int G = d.DrawGroup(12, 3, 3, 2);
    d.Take(W, 2);
    d.Take(W);
    d.NewKind();
    const int P1 = d.DrawGroup(12, 3, 3, 2);
    const int P2 = d.DrawGroup(12, 3, 3, 2);
    const int P3 = d.DrawGroup(12, 3, 3, 2);
    if (d.failed()) return Refuse(tse, kName);

    const Cards tw = TripleWild(T, W);
    const Cards gw = Cards().Add(G, 2).Add(W, 2);
    Cards hand = straight;
    hand.Add(tw).Add(gw).Add(W).Add(P1, 2).Add(P2);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{P2, P3, P3}, w);

    w.Text(other, kDealHandTextSize, d.HandOut({TWO, N}, {P3}));
    w.Text(tse->pcenterCard, d.HandOut({TWO, M}, {P3}));

    const Cards& low = T < G ? tw : gw;
    const Cards& high = T < G ? gw : tw;
    const int g = GetMyRand() & 1;
    const Cards lead = Cards{W, P1, P1, P2};
    if (g == 1) {
        w.Plan(tse->plordOutcard, {lead, straight, low, high});
    } else {
        w.Plan(tse->plordOutcard, {straight, lead, low, high});
    }
    const Cards lead2 = Cards{W, P1, P1, P2, P2};
    const int u = GetMyRand() & 1;
    if (u == 1) {
        w.Plan(tse->plordOutcard2, {lead2, straight, Same(P3, 2), low, high});
    } else {
        w.Plan(tse->plordOutcard2, {straight, lead2, Same(P3, 2), low, high});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}

// The classic pattern 3 with the first bomb's value as the wild value: the
// scripted computer holds all four wild cards as a bomb.
int CGame::GetLaiziMustWinCard_for_type6(TSMustWinCard* tse) {
    if (tse == nullptr) return -1;
    int wild = 0;
    const int r = StraightsAndBombs(tse, "GetLaiziMustWinCard_for_type6", &wild);
    if (r == 0) m_current_laiziValue = wild;
    return r;
}

// Two natural bombs, a pair, two triples and two more pairs; the wild value
// is chosen last among the values with at least three free cards, so the
// scripted computer holds none, and the jokers and one wild card each go to
// the other seats.
int CGame::GetLaiziMustWinCard_for_type7(TSMustWinCard* tse) {
    static const char kName[] = "GetLaiziMustWinCard_for_type7";
    if (!Begin(tse, kName)) return -1;
    Deck d;
    d.NewKind();
    const int B1 = d.DrawGroup(12, 3, 4, 4);
    const int B2 = d.DrawGroup(12, 3, 4, 4);
    d.NewKind();
    const int P = d.DrawGroup(12, 3, 3, 2);
    d.NewKind();
    const int T1 = d.DrawGroup(12, 3, 3, 3);
    const int T2 = d.DrawGroup(12, 3, 3, 3);
    d.NewKind();
    const int G = d.DrawGroup(12, 3, 3, 2);
    const int R = d.DrawGroup(12, 3, 3, 2);
    const int W = d.DrawGroup(12, 3, 3, 0);  // the attempt count runs on from the pairs
    if (d.failed()) return Refuse(tse, kName);
    m_current_laiziValue = W;

    Cards hand = Same(B1, 4);
    hand.Add(B2, 4).Add(P, 2).Add(T1, 3).Add(T2, 3).Add(G);
    Writer w;
    char* other = PlaceMachine(tse, hand, Cards{G, R, R}, w);

    w.Text(other, kDealHandTextSize, d.HandOut({TWO, N}, {W, R}));
    w.Text(tse->pcenterCard, d.HandOut({TWO, M}, {W, R}));

    const Cards lowBomb = Same(B1 < B2 ? B1 : B2, 4);
    const Cards highBomb = Same(B1 < B2 ? B2 : B1, 4);
    const Cards pairTriple = Same(P, 2).Add(T1, 3);
    const Cards tripleG = Same(T2, 3).Add(G, 2);
    const Cards& first = P < T2 ? pairTriple : tripleG;
    const Cards& second = P < T2 ? tripleG : pairTriple;
    const int f = GetMyRand() & 1;
    if (f == 1) {
        w.Plan(tse->plordOutcard, {Same(T2, 3).Add(G), pairTriple, lowBomb, highBomb});
    } else {
        w.Plan(tse->plordOutcard, {pairTriple, Same(T2, 3).Add(G), lowBomb, highBomb});
    }
    const int m = GetMyRand() % 3;
    if (m != 0) {
        w.Plan(tse->plordOutcard2, {Same(R, 2), first, second, lowBomb, highBomb});
    } else {
        w.Plan(tse->plordOutcard2, {first, second, Same(R, 2), lowBomb, highBomb});
    }
    tse->checkbomb = 1;
    return Finish(tse, d, w, kName);
}
