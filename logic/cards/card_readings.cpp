// Wild-card readings: a play holding wild cards written out with each wild
// card that stands for another value replaced by a CC_Wild card of that
// value. Plays are valued on their readings and the table shows them.
//
// Every reading is written through one writer that consumes the input cards
// one by one: a natural card is copied, a wild card is copied unchanged or
// written as the value it stands for. Whatever the input, the output is
// therefore exactly n cards, every natural card appears in it unchanged, and
// nothing is read or written beyond the n cards. The order in which the
// writer is driven matters: the final exchange sort keeps equal values in an
// order that follows from it.
#include "cards/card_rules.h"

namespace {

class Writer {
public:
    Writer(int n, const CCard* cards, CCard* out, int w) : n_(n), w_(EffectiveWild(w)), out_(out) {
        for (int i = 0; i < n_; ++i) {
            in_[i] = cards[i];  // a private copy: the output may be the input
            used_[i] = false;
            const int v = cards[i].value;
            if (v == w_ && w_ != 0) ++wild_;
            else if (IsCardValue(v)) ++cnt_[v];
        }
    }

    int Count(int v) const { return (v >= 0 && v < 18) ? cnt_[v] : 0; }
    const int* Counts() const { return cnt_; }
    int Wild() const { return wild_; }
    int WildLeft() const {
        int left = 0;
        for (int i = 0; i < n_; ++i) {
            if (!used_[i] && IsWild(i)) ++left;
        }
        return left;
    }
    int W() const { return w_; }
    int Written() const { return written_; }
    const CCard& In(int i) const { return in_[i]; }
    bool IsWild(int i) const { return w_ != 0 && in_[i].value == w_; }

    void CopyIndex(int i) {
        if (i < 0 || i >= n_ || used_[i]) return;
        Put(i, in_[i]);
    }
    // Copies up to `max` unused natural cards of value v, in card order.
    void CopyNaturals(int v, int max = MAX_PLAY_CARDS) {
        for (int i = 0; i < n_ && max > 0; ++i) {
            if (!used_[i] && !IsWild(i) && in_[i].value == v) {
                Put(i, in_[i]);
                --max;
            }
        }
    }
    // The next unused wild card, written as a CC_Wild card of value v.
    bool WriteAs(int v) {
        const int i = NextWild();
        if (i < 0) return false;
        Put(i, CCard{CC_Wild, v});
        return true;
    }
    // The next unused wild card, copied unchanged (it stands for its own value).
    bool KeepWild() {
        const int i = NextWild();
        if (i < 0) return false;
        Put(i, in_[i]);
        return true;
    }
    // Every card not yet written, unchanged, in card order.
    void Flush() {
        for (int i = 0; i < n_; ++i) {
            if (!used_[i]) Put(i, in_[i]);
        }
    }
    void SortOut() { CGame_Base::SortCards(n_, out_, 0); }

private:
    int NextWild() const {
        for (int i = 0; i < n_; ++i) {
            if (!used_[i] && IsWild(i)) return i;
        }
        return -1;
    }
    void Put(int i, CCard c) {
        used_[i] = true;
        out_[written_++] = c;
    }

    int n_;
    int w_;
    CCard* out_;
    CCard in_[MAX_PLAY_CARDS];
    bool used_[MAX_PLAY_CARDS];
    int cnt_[18] = {};
    int wild_ = 0;
    int written_ = 0;
};

bool BadArgs(int n, const CCard* cards, const CCard* out) {
    return n < 1 || n > MAX_PLAY_CARDS || cards == nullptr || out == nullptr;
}

// The readings that keep every card where it is and only rewrite wild cards.
void CopyAll(int n, const CCard* cards, CCard* out) {
    CCard tmp[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) tmp[i] = cards[i];
    for (int i = 0; i < n; ++i) out[i] = tmp[i];
}

// Writes the run of a plane from its lowest value up: natural cards and
// CC_Wild cards up to three; at the wild value's own place three wild cards
// unchanged. Then the spare triple, above the top or below the run under an A.
void WriteRun(Writer& wr, int low, int top, int spare) {
    for (int v = low; v <= top; ++v) {
        if (v == wr.W()) {
            for (int k = 0; k < 3; ++k) wr.KeepWild();
            continue;
        }
        wr.CopyNaturals(v);
        for (int c = wr.Count(v); c < 3; ++c) wr.WriteAs(v);
    }
    if (spare) {
        const int s = top < CV_A ? top + 1 : low - 1;
        for (int k = 0; k < 3; ++k) wr.WriteAs(s);
    }
}

}  // namespace

int CGame_Base::ChangeLaizhiCards_Double(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    // The first card as it is, the second as its partner.
    const int first = wr.In(0).value;
    wr.CopyIndex(0);
    wr.WriteAs(first);
    wr.Flush();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_Three(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    const int ew = EffectiveWild(w);
    CopyAll(n, cards, output);
    const int first = output[0].value;
    for (int i = 0; i < n; ++i) {
        if (ew != 0 && output[i].value == ew) output[i] = CCard{CC_Wild, first};
    }
    SortCards(n, output, 0);
    return 0;
}

int CGame_Base::ChangeLaizhiCards_Bomb(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    const int ew = EffectiveWild(w);
    CopyAll(n, cards, output);
    const int first = output[0].value;
    if (ew == 0 || first == ew) return 0;  // four wild cards stand as they are
    for (int i = 1; i < n; ++i) {
        if (output[i].value == ew) output[i] = CCard{CC_Wild, first};
    }
    return 0;
}

int CGame_Base::ChangeLaizhiCards_Three1(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    if (wr.Wild() == 3) {  // the wild cards are a triple of their own value
        wr.Flush();
        return 0;
    }
    // The highest value the wild cards complete to exactly three is the triple.
    bool made = false;
    for (int v = CV_BigJoker; v >= CV_Min; --v) {
        if (v == wr.W()) continue;
        if (!made && v <= CV_Two && wr.Count(v) > 0 && wr.Count(v) + wr.Wild() == 3) {
            made = true;
            wr.CopyNaturals(v);
            while (wr.WriteAs(v)) {
            }
        } else {
            wr.CopyNaturals(v);
        }
    }
    wr.Flush();  // a natural triple keeps its wild card unchanged
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_Three2(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    int unused = wr.Wild();
    bool made = false;
    for (int v = CV_Two; v >= CV_Min; --v) {
        if (v == wr.W()) continue;
        const int held = wr.Count(v);
        if (held == 0) continue;
        wr.CopyNaturals(v);
        if (held + unused == 5) {
            // This value and the wild cards are the whole play.
            int as = 0;
            if (unused == 3 && v > wr.W()) as = 1;
            else if (unused == 4) as = 2;
            for (int k = 0; k < as; ++k) wr.WriteAs(v);
            while (wr.KeepWild()) {
            }
            unused = 0;
        } else if (!made && held + unused >= 3) {
            made = true;
            for (int k = held; k < 3; ++k) {
                if (wr.WriteAs(v)) --unused;
            }
        } else {
            for (int k = held; k < 2; ++k) {
                if (wr.WriteAs(v)) --unused;
            }
        }
    }
    wr.Flush();
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_Singles(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    int low = 0, prev = 0;
    for (int i = 0; i < n; ++i) {
        const int v = wr.In(i).value;
        if (wr.IsWild(i) || !IsCardValue(v)) continue;
        if (prev == 0) {
            low = v;
        } else {
            for (int m = prev + 1; m < v; ++m) wr.WriteAs(m);
        }
        wr.CopyIndex(i);
        prev = v;
    }
    if (prev != 0) {
        for (int u = prev + 1; u <= CV_A && wr.WildLeft() > 0; ++u) wr.WriteAs(u);
        for (int d = low - 1; d >= CV_Min && wr.WildLeft() > 0; --d) wr.WriteAs(d);
    }
    wr.Flush();
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_DoubleS(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    int low = 0, prev = 0;
    for (int v = CV_Min; v <= CV_A; ++v) {
        if (v == wr.W() || wr.Count(v) == 0) continue;
        if (prev == 0) {
            low = v;
        } else {
            for (int m = prev + 1; m < v; ++m) {
                wr.WriteAs(m);
                wr.WriteAs(m);
            }
        }
        wr.CopyNaturals(v);
        if (wr.Count(v) == 1) wr.WriteAs(v);
        prev = v;
    }
    if (prev != 0) {
        for (int u = prev + 1; u <= CV_A && wr.WildLeft() > 0; ++u) {
            wr.WriteAs(u);
            wr.WriteAs(u);
        }
        for (int d = low - 1; d >= CV_Min && wr.WildLeft() > 0; --d) {
            wr.WriteAs(d);
            wr.WriteAs(d);
        }
    }
    wr.Flush();
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_ThreeS(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    int low = 0;
    for (int v = CV_Min; v <= CV_A && low == 0; ++v) {
        if (v != wr.W() && wr.Count(v) > 0) low = v;
    }
    if (low != 0) {
        for (int v = low; v <= CV_A && wr.Written() < n; ++v) {
            if (v == wr.W()) {
                for (int k = 0; k < 3; ++k) wr.KeepWild();
                continue;
            }
            wr.CopyNaturals(v);
            for (int c = wr.Count(v); c < 3; ++c) wr.WriteAs(v);
        }
        // The run reached A with cards still to write: it grows downward.
        for (int d = low - 1; d >= CV_Min && wr.Written() < n && wr.WildLeft() > 0; --d) {
            for (int k = 0; k < 3; ++k) wr.WriteAs(d);
        }
    }
    wr.Flush();
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_ThreeD(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    int low, top, spare;
    if (FindWingRun(wr.Counts(), wr.Wild(), wr.W(), n, &low, &top, &spare) == 0) {
        WriteRun(wr, low, top, spare);
    }
    // The wings: every other natural card, then the remaining wild cards as
    // wings of their own value.
    wr.Flush();
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_ThreeTD(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    Writer wr(n, cards, output, w);
    int low, top, spare;
    if (FindPairWingRun(wr.Counts(), wr.Wild(), wr.W(), n, &low, &top, &spare) == 0) {
        WriteRun(wr, low, top, spare);
        // The pairs: a single or a triple outside the run takes one wild card.
        for (int v = CV_Min; v <= CV_BigJoker; ++v) {
            if (v == wr.W() || (v >= low && v <= top)) continue;
            const int held = wr.Count(v);
            if (held == 0) continue;
            wr.CopyNaturals(v);
            if (held == 1 || held == 3) wr.WriteAs(v);
        }
        // The wild cards left over pair among themselves.
        while (wr.WriteAs(wr.W())) {
        }
    }
    wr.Flush();
    wr.SortOut();
    return 0;
}

int CGame_Base::ChangeLaizhiCards_FourD(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    const int ew = EffectiveWild(w);
    Writer wr(n, cards, output, w);  // for the tally only
    CopyAll(n, cards, output);
    int four = 0;
    for (int v = CV_Two; v >= CV_Min && four == 0; --v) {
        if (v != ew && wr.Count(v) > 0 && wr.Count(v) + wr.Wild() >= 4) four = v;
    }
    if (four != 0 && ew != 0) {
        int rewrite = 4 - wr.Count(four);
        for (int i = 0; i < n && rewrite > 0; ++i) {
            if (output[i].value == ew) {
                output[i] = CCard{CC_Wild, four};
                --rewrite;
            }
        }
    }
    SortCards(n, output, 0);
    return 0;
}

int CGame_Base::ChangeLaizhiCards_FourTD(int n, const CCard* cards, CCard* output, int w) {
    if (BadArgs(n, cards, output)) return -1;
    const int ew = EffectiveWild(w);
    Writer wr(n, cards, output, w);  // for the tally only
    CopyAll(n, cards, output);
    if (ew == 0) {
        SortCards(n, output, 0);
        return 0;
    }
    int pairs = 0, singles = 0, triples = 0;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (v == ew) continue;
        if (wr.Count(v) == 2) ++pairs;
        else if (wr.Count(v) == 1) ++singles;
        else if (wr.Count(v) == 3) ++triples;
    }
    // Four wild cards with two natural pairs: the wild four as it stands.
    if (wr.Wild() == 4 && pairs == 2) return 0;

    // The lowest value that can be the four with everything else paired.
    int four = 0;
    for (int v = CV_Two; v >= CV_Min; --v) {
        if (v == ew) continue;
        const int held = wr.Count(v);
        if (held + wr.Wild() <= 3) continue;
        const int rest = held + wr.Wild() - 4 - (singles - (held == 1)) - (triples - (held == 3));
        if (rest >= 0 && rest % 2 == 0) four = v;
    }
    if (four != 0) {
        int next = 0;
        auto rewriteNext = [&](int value) {
            for (; next < n; ++next) {
                if (output[next].value == ew) {
                    output[next++] = CCard{CC_Wild, value};
                    return;
                }
            }
        };
        for (int k = wr.Count(four); k < 4; ++k) rewriteNext(four);
        for (int v = CV_Two; v >= CV_Min; --v) {
            if (v == four || v == ew) continue;
            if (wr.Count(v) == 1 || wr.Count(v) == 3) rewriteNext(v);
        }
    }
    SortCards(n, output, 0);
    return 0;
}

int CGame_Base::ChangeLaiCards_byType(int type, int n, CCard* cards, CCard* output, int wild) {
    const int w = EffectiveWild(wild);
    if (w <= 0) return -1;
    if (BadArgs(n, cards, output)) return -1;
    SortCards(n, cards, w);
    if (cards[n - 1].value != w) return -1;  // the play holds no wild card
    switch (type) {
        case CT_Double: return ChangeLaizhiCards_Double(n, cards, output, w);
        case CT_Three: return ChangeLaizhiCards_Three(n, cards, output, w);
        case CT_Three1: return ChangeLaizhiCards_Three1(n, cards, output, w);
        case CT_Three2: return ChangeLaizhiCards_Three2(n, cards, output, w);
        case CT_SingleS: return ChangeLaizhiCards_Singles(n, cards, output, w);
        case CT_DoubleS: return ChangeLaizhiCards_DoubleS(n, cards, output, w);
        case CT_ThreeS: return ChangeLaizhiCards_ThreeS(n, cards, output, w);
        case CT_ThreeD: return ChangeLaizhiCards_ThreeD(n, cards, output, w);
        case CT_ThreeTD: return ChangeLaizhiCards_ThreeTD(n, cards, output, w);
        case CT_FourD: return ChangeLaizhiCards_FourD(n, cards, output, w);
        case CT_FourTD: return ChangeLaizhiCards_FourTD(n, cards, output, w);
        case CT_Bomb: return ChangeLaizhiCards_Bomb(n, cards, output, w);
        default: return -1;
    }
}

int CGame_Base::CheckCardsType2(int n, CCard* cards, signed char wild, signed char type, CCard* out) {
    if (BadArgs(n, cards, out)) return -1;
    const int w = EffectiveWild(wild);
    SortCards(n, cards, w);
    if (w == 0 || cards[n - 1].value != w) return -1;
    int ok = -1;
    switch (type) {
        case CT_Double: ok = IsCheckType_Double(n, cards, w); break;
        case CT_Three: ok = IsCheckType_Three(n, cards, w); break;
        case CT_Three1: ok = IsCheckType_Three1(n, cards, w); break;
        case CT_Three2: ok = IsCheckType_Three2(n, cards, w); break;
        case CT_SingleS: ok = IsCheckType_SingeS(n, cards, w); break;
        case CT_DoubleS: ok = IsCheckType_DoubleS(n, cards, w); break;
        case CT_ThreeS: ok = IsCheckType_ThreeS(n, cards, w); break;
        case CT_ThreeD: ok = IsCheckType_ThreeD(n, cards, w); break;
        case CT_ThreeTD: ok = IsCheckType_ThreeTD(n, cards, w); break;
        case CT_FourD: ok = IsCheckType_FourD(n, cards, w); break;
        case CT_FourTD: ok = IsCheckType_FourTD(n, cards, w); break;
        case CT_Bomb: ok = IsCheckType_Bomb(n, cards, w); break;
        default: return -1;
    }
    if (ok != 0) return -1;
    return ChangeLaiCards_byType(type, n, cards, out, w);
}
