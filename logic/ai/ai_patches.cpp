// The computer players' special cases: short endgame situations that the
// general lead and follow rules would misplay (a hand of bombs, the rocket to
// finish, a safe bomb before the last play, the landlord's last two singles,
// two plays left against hands that cannot bomb) and the landlord's hold of
// its only bomb. Every patch reads the three hands, tries plays only
// tentatively and puts every card back before it answers.
#include <cstring>

#include "ai/ai_support.h"
#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

namespace {

using ai::Bounded;
using ai::PlayValue;

int Bombs(const PlayingCards& h) { return Bounded(h.tts_Bomb_num, PlayingCards::kMaxBombs); }

bool HoldsRocket(const PlayingCards* h) { return h != nullptr && h->tts_KingBomb == 1; }

// The strength of bomb i of the hand, as the card rules value a bomb.
int BombValue(const PlayingCards& h, int i, int wild) {
    return CGame_Base::CarculateBombCardsValue(h.tts_Bomb[i][0], h.tts_Bomb[i][1], wild);
}

// The strongest bomb of the hand; 0 for a hand without bombs (or no hand).
int BestBombValue(const PlayingCards* h, int wild) { return h == nullptr ? 0 : ai::StrongestBombValue(h, wild); }

// Whether the hand (if any) holds a play of `type` and `need` cards above `value`.
bool CanBeat(const PlayingCards* h, int type, int need, int value, int wild) {
    return h != nullptr && ai::HoldsPlayAbove(h, type, need, value, wild);
}

bool BeatsWithBomb(const PlayingCards* h, int value, int wild) { return CanBeat(h, CT_Bomb, 4, value, wild); }

// Puts back whatever a patch took out tentatively, on every way out of it.
class TrialGuard {
public:
    explicit TrialGuard(PlayingCards& h) : h_(h) {}
    ~TrialGuard() { Restore(); }
    TrialGuard(const TrialGuard&) = delete;
    TrialGuard& operator=(const TrialGuard&) = delete;
    // Takes the cards out; false (nothing taken) when they are not all held.
    bool Take(int count, CCard* cards) {
        if (h_.Will_play(count, cards) != 0) return false;
        taken_ = true;
        return true;
    }
    void Restore() {
        if (taken_) h_.Will_Un_play();
        taken_ = false;
    }
    bool Took() const { return taken_; }

private:
    PlayingCards& h_;
    bool taken_ = false;
};

// Takes the rocket (when held) and then bomb 0 over and over out of the hand,
// stopping at the first bomb that cannot be taken. Bounded by the bomb
// table's capacity: every round takes four cards.
void TakeAllBombsOut(PlayingCards& h, TrialGuard& trial) {
    int n = 0;
    CCard cards[MAX_PLAY_CARDS];
    if (h.tts_KingBomb == 1 && h.Get_KingBomb_Cards(&n, cards, 0) == CT_KingBomb) trial.Take(n, cards);
    for (int round = 0; round < PlayingCards::kMaxBombs && h.tts_Bomb_num > 0; ++round) {
        if (h.Get_Bomb_Cards(&n, cards, 0) != CT_Bomb || !trial.Take(n, cards)) break;
    }
}

// Whether taking the rocket and then bombs out of the hand could leave
// nothing. A bomb taken out is four cards: natural cards of one value and wild
// cards for the rest (four wild cards, or three with a joker); the rocket is
// the two jokers. So every value other than the wild value held one to three
// times needs wild cards to fill its bombs up to four, and a lone joker three:
// with fewer wild cards than that, something always stays. True for anything
// else (and for cards no deck holds, which the trial itself must judge).
bool BombsCouldEmpty(const PlayingCards& h) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);
    const int w = EffectiveWild(h.m_laiziValue);
    int cnt[CV_BigJoker + 1] = {};
    int wild = 0;
    for (int i = 0; i < n; ++i) {
        const int v = cards[i].value;
        if (!IsCardValue(v)) return true;
        if (w > 0 && v == w) {
            ++wild;
        } else {
            ++cnt[v];
        }
    }
    int need = 0;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        if (cnt[v] > 4) return true;
        if (cnt[v] >= 1) need += 4 - cnt[v];
    }
    const int jokers = cnt[CV_SmallJoker] + cnt[CV_BigJoker];
    if (cnt[CV_SmallJoker] > 1 || cnt[CV_BigJoker] > 1) return true;
    if (jokers == 1) need += 3;
    return need <= wild;
}

// What the bombs patch's trial found lately, per hand: taking the rocket and
// the bombs out of a hand with nothing else out, as its last rebuild left it,
// runs the same way every time the hand holds the same cards with the same
// wild value (its tables are then the same bytes), so its outcome is
// remembered by those cards: whether it took anything out, the plays the
// rest needs (its rebuild's count), and the reading and cards of what was left.
struct BombTrial {
    const PlayingCards* owner = nullptr;
    int wild = 0;
    int count = -1;
    CCard cards[MAX_PLAY_CARDS];
    bool took = false;
    int restPlays = 0;
    int rest = CT_Invalid;
    int restCount = 0;
    CCard restCards[MAX_PLAY_CARDS];
};

constexpr int kBombTrials = 4;
thread_local BombTrial g_bombTrials[kBombTrials];
thread_local int g_nextBombTrial = 0;

// The remembered trial of a hand that may use one (nothing out, as its last
// rebuild left it) and holds the same cards with the same wild value, or null.
BombTrial* RememberedTrial(const PlayingCards& h) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);
    for (BombTrial& t : g_bombTrials) {
        if (t.owner == &h && t.count == n && t.wild == h.m_laiziValue &&
            std::memcmp(t.cards, cards, sizeof(CCard) * static_cast<size_t>(n)) == 0) {
            return &t;
        }
    }
    return nullptr;
}

void RememberTrial(const PlayingCards& h, bool took, int restPlays, int rest, int restCount, const CCard* restCards) {
    BombTrial* t = nullptr;
    for (BombTrial& e : g_bombTrials) {
        if (e.owner == &h) t = &e;
    }
    if (t == nullptr) {
        t = &g_bombTrials[g_nextBombTrial];
        g_nextBombTrial = (g_nextBombTrial + 1) % kBombTrials;
    }
    t->owner = &h;
    t->wild = h.m_laiziValue;
    t->count = h.CopyCards(t->cards);
    t->took = took;
    t->restPlays = restPlays;
    t->rest = rest;
    t->restCount = rest == CT_Invalid ? 0 : restCount;
    for (int i = 0; i < t->restCount; ++i) t->restCards[i] = restCards[i];
}

// The answer stands only when the move would be taken at the table: cards of
// the seat's own hand that the legality check reads as the answered type and
// whose value beats the play on the table. Anything else is -1, so that the
// next rule decides instead of the seat losing its turn to a refused move.
int Playable(CGame& g, PlayingCards& hand, int type, const int* count, const CCard* out) {
    if (type == CT_Invalid || count == nullptr || out == nullptr) return CT_Invalid;
    const int n = *count;
    if (n < 1 || n > MAX_PLAY_CARDS || !hand.Holds(n, out)) return CT_Invalid;
    CCard play[MAX_PLAY_CARDS];
    for (int i = 0; i < n; ++i) play[i] = out[i];
    if (g.CheckCards(n, play, CT_Invalid) != type) return CT_Invalid;
    if (PlayValue(type, n, out, g.m_current_laiziValue) <= g.m_currentPlayCardsValue) return CT_Invalid;
    return type;
}

// The seat's hand when the seat and the result buffers are usable, else null.
PlayingCards* AskedHand(CGame& g, int seat, const int* count, const CCard* out) {
    if (count == nullptr || out == nullptr) return nullptr;
    return g.GetUserClassForFlags(seat);
}

}  // namespace

// ---- Only bombs left ----------------------------------------------------------

int CGame::AI_Patch3(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || hand->m_nCardsCount < 1) return CT_Invalid;
    const bool anyBomb = hand->tts_KingBomb == 1 || hand->tts_Bomb_num > 0;
    if (anyBomb && hand->m_WillCount == 0 && !BombsCouldEmpty(*hand) && hand->AsLastRebuilt()) {
        // The trial below would leave cards and answer no; taken from a hand
        // as its last rebuild left it, with nothing else out, its undo gives
        // back every card and table byte, and its only trace is the emptied
        // tentative list, which it leaves whenever it took something. (Without
        // the rocket or a bomb in the tables it takes nothing.)
        int n = 0;
        CCard cards[MAX_PLAY_CARDS];
        const bool takes = (hand->tts_KingBomb == 1 && hand->Get_KingBomb_Cards(&n, cards, 0) == CT_KingBomb) ||
                           (hand->tts_Bomb_num > 0 && hand->Get_Bomb_Cards(&n, cards, 0) == CT_Bomb);
        if (takes) hand->ClearTentative();
        return CT_Invalid;
    }
    {
        TrialGuard trial(*hand);
        TakeAllBombsOut(*hand, trial);
        if (hand->m_nCardsCount != 0) return CT_Invalid;
    }
    const int w = m_current_laiziValue;
    // A hand of only the rocket has no bomb 0 here; the rocket patch plays it.
    if (m_currentPlayCardsType == CT_Invalid) {
        return Playable(*this, *hand, hand->Get_Bomb_Cards(count, out, 0), count, out);
    }
    for (int i = 0; i < Bombs(*hand); ++i) {
        if (m_currentPlayCardsValue < BombValue(*hand, i, w)) {
            return Playable(*this, *hand, hand->Get_Bomb_Cards(count, out, i), count, out);
        }
    }
    if (hand->tts_KingBomb != 1) return CT_Invalid;
    return Playable(*this, *hand, hand->Get_KingBomb_Cards(count, out, 0), count, out);
}

// ---- The rocket to finish -------------------------------------------------------

int CGame::AI_Patch1(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr) return CT_Invalid;
    if (hand->tts_KingBomb != 1 || hand->m_PlayNum > 2) return CT_Invalid;
    if (hand->Get_KingBomb_Cards(count, out, 0) != CT_KingBomb) return CT_Invalid;
    if (hand->m_nCardsCount == 2) return Playable(*this, *hand, CT_KingBomb, count, out);
    int restType = CT_Invalid;
    {
        TrialGuard trial(*hand);
        if (!trial.Take(*count, out)) return CT_Invalid;
        restType = ai::WholeHandType(hand, m_current_laiziValue);
    }
    // The rest is one play: the rocket first, then the seat leads the rest.
    if (restType == CT_Invalid) return CT_Invalid;
    return Playable(*this, *hand, CT_KingBomb, count, out);
}

// ---- Bombs plus one play --------------------------------------------------------

int CGame::AI_Patch2(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || hand->tts_Bomb_num < 1) return CT_Invalid;
    int rest = CT_Invalid;
    const bool repeatable = hand->m_WillCount == 0 && hand->AsLastRebuilt();
    if (const BombTrial* seen = repeatable ? RememberedTrial(*hand) : nullptr) {
        // The trial's undo would give back every card and table byte; what it
        // leaves is the emptied tentative list (when it took something) and,
        // for a rest that is one play, that play.
        if (seen->took) hand->ClearTentative();
        rest = seen->rest;
        if (rest != CT_Invalid) {
            *count = seen->restCount;
            for (int i = 0; i < seen->restCount; ++i) out[i] = seen->restCards[i];
        }
    } else {
        TrialGuard trial(*hand);
        TakeAllBombsOut(*hand, trial);
        const int restPlays = hand->m_PlayNum;
        rest = hand->Get_Current_All_Cards(count, out, 0);
        const bool took = trial.Took();
        trial.Restore();
        if (repeatable) RememberTrial(*hand, took, restPlays, rest, rest == CT_Invalid ? 0 : *count, out);
    }
    if (rest == CT_Invalid) return CT_Invalid;
    // Leading: the rest goes first and the bombs are kept.
    if (m_currentPlayCardsType == CT_Invalid) return Playable(*this, *hand, rest, count, out);

    const int restCount = *count;
    CCard restCards[MAX_PLAY_CARDS];
    for (int i = 0; i < restCount; ++i) restCards[i] = out[i];

    const int w = m_current_laiziValue;
    const int lord = m_nCurrentLord;
    PlayingCards* nextFarmer = GetUserClassForFlags(ai::NextFarmer(lord));
    PlayingCards* preFarmer = GetUserClassForFlags(ai::PreFarmer(lord));
    PlayingCards* lordHand = GetUserClassForFlags(lord);
    if (lordHand == nullptr) return CT_Invalid;
    auto tops = [w](const PlayingCards* h, int v) { return HoldsRocket(h) || BeatsWithBomb(h, v, w); };
    bool gaveUp = false;
    for (int i = 0; i < Bombs(*hand) && !gaveUp; ++i) {
        const int v = BombValue(*hand, i, w);
        if (v <= m_currentPlayCardsValue) continue;
        if (seat == lord) {
            gaveUp = tops(nextFarmer, v) || tops(preFarmer, v);
        } else {
            gaveUp = tops(lordHand, v);
        }
        if (gaveUp) break;
        if (hand->Get_Bomb_Cards(count, out, i) == CT_Bomb) return Playable(*this, *hand, CT_Bomb, count, out);
    }
    if (!gaveUp && hand->tts_KingBomb == 1) {
        return Playable(*this, *hand, hand->Get_KingBomb_Cards(count, out, 0), count, out);
    }
    *count = restCount;
    for (int i = 0; i < restCount; ++i) out[i] = restCards[i];
    WriteLog("AI_Patch2 m_currentPlayCardsType %d", m_currentPlayCardsType);
    return CT_Invalid;
}

// ---- The landlord's last two singles --------------------------------------------

int CGame::AI_Patch4(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || hand->m_nCardsCount != 2) return CT_Invalid;
    const int w = EffectiveWild(m_current_laiziValue);
    const int a = hand->m_Cards[0].value;
    const int b = hand->m_Cards[1].value;
    if (a == b || (w > 0 && (a == w || b == w))) return CT_Invalid;
    const bool single = m_currentPlayCardsType == CT_Single;
    if (!single && m_currentPlayCardsType != CT_Invalid) return CT_Invalid;
    if (seat != m_nCurrentLord) return CT_Invalid;
    PlayingCards* preFarmer = GetUserClassForFlags(ai::PreFarmer(seat));
    PlayingCards* nextFarmer = GetUserClassForFlags(ai::NextFarmer(seat));
    if (preFarmer == nullptr || nextFarmer == nullptr) return CT_Invalid;

    const int low = a;
    const int high = a > b ? a : b;
    const int T = m_currentPlayCardsValue;
    const bool highBeaten = CanBeat(preFarmer, CT_Single, 1, high, w) || CanBeat(nextFarmer, CT_Single, 1, high, w);
    const bool farmerOnLastCard = preFarmer->m_nCardsCount == 1 || nextFarmer->m_nCardsCount == 1;
    const bool noBombs = preFarmer->tts_Bomb_num == 0 && nextFarmer->tts_Bomb_num == 0;
    const bool lowTooSmall = single && low <= T;
    const int chosen = (farmerOnLastCard || (!highBeaten && noBombs) || lowTooSmall) ? high : low;
    if (hand->Get_One_Cards(count, out, chosen) != CT_Single) return CT_Invalid;
    if (single && PlayValue(CT_Single, *count, out, w) <= T) return CT_Invalid;
    return Playable(*this, *hand, CT_Single, count, out);
}

// Asked by nobody.
int CGame::AI_Patch5(int*, CCard*, int) { return CT_Invalid; }

// ---- Bombs that carry the rest home ---------------------------------------------

int CGame::AI_Patch6(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr) return CT_Invalid;
    if (m_currentPlayCardsType == CT_Invalid || hand->m_nCardsCount > 15 || hand->tts_Bomb_num < 1) return CT_Invalid;
    // Both other seats count, the partner included.
    PlayingCards* first = GetUserClassForFlags((seat + 1) % 3);
    PlayingCards* second = GetUserClassForFlags((seat + 2) % 3);
    if (HoldsRocket(first) || HoldsRocket(second)) return CT_Invalid;
    const int w = m_current_laiziValue;
    int lowest = 0;
    for (int i = 0; i < Bombs(*hand); ++i) {
        const int v = BombValue(*hand, i, w);
        if (i == 0 || v < lowest) lowest = v;
    }
    if (BeatsWithBomb(first, lowest, w) || BeatsWithBomb(second, lowest, w)) return CT_Invalid;
    const int needed = hand->tts_Bomb_num + hand->tts_KingBomb;
    const BombTrial* seen =
        hand->m_WillCount == 0 && hand->AsLastRebuilt() ? RememberedTrial(*hand) : nullptr;
    if (seen != nullptr) {
        // The same trial as the bombs patch's on the same cards: its undo
        // would leave only the emptied tentative list (when it took something).
        if (seen->took) hand->ClearTentative();
        if (seen->restPlays != needed) return CT_Invalid;
    } else {
        TrialGuard trial(*hand);
        TakeAllBombsOut(*hand, trial);
        if (hand->m_PlayNum != needed) return CT_Invalid;
    }
    for (int i = 0; i < Bombs(*hand); ++i) {
        if (BombValue(*hand, i, w) > m_currentPlayCardsValue) {
            return Playable(*this, *hand, hand->Get_Bomb_Cards(count, out, i), count, out);
        }
    }
    if (hand->tts_KingBomb != 1) return CT_Invalid;
    return Playable(*this, *hand, hand->Get_KingBomb_Cards(count, out, 0), count, out);
}

// ---- Lead with a safe bomb ------------------------------------------------------

int CGame::AI_Patch7(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || m_currentPlayCardsType != CT_Invalid) return CT_Invalid;
    if (hand->tts_Bomb_num == 0 && hand->tts_KingBomb == 0) {
        return Playable(*this, *hand, hand->Get_Current_All_Cards(count, out, 0), count, out);
    }
    if (hand->tts_KingBomb != 0 || hand->tts_Bomb_num != 1) return CT_Invalid;
    PlayingCards* first = GetUserClassForFlags((seat + 1) % 3);
    PlayingCards* second = GetUserClassForFlags((seat + 2) % 3);
    if (first == nullptr || second == nullptr || HoldsRocket(first) || HoldsRocket(second)) return CT_Invalid;
    const int w = m_current_laiziValue;
    const int mine = BombValue(*hand, 0, w);
    if (BestBombValue(first, w) > mine || BestBombValue(second, w) > mine) return CT_Invalid;

    // The whole hand (four with two singles, or with two pairs) wins at once
    // when an opponent is about to go out; otherwise the lowest single or
    // pair beside the bomb goes first.
    using Take = int (PlayingCards::*)(int*, CCard*, int);
    Take lowest = nullptr;
    bool wholeHand = false;
    if (hand->m_nCardsCount == 6) {
        lowest = &PlayingCards::Get_One_Cards;
        wholeHand = first->m_nCardsCount <= 1 || second->m_nCardsCount <= 1;
    } else if (hand->m_nCardsCount == 8 && hand->tts_Two_num == 2) {
        lowest = &PlayingCards::Get_Double_Cards_for_value;
        wholeHand = first->m_nCardsCount == 2 || second->m_nCardsCount == 2;
    } else {
        return CT_Invalid;
    }
    if (wholeHand) return Playable(*this, *hand, hand->Get_Current_All_Cards(count, out, 0), count, out);
    int bombCount = 0;
    CCard bomb[MAX_PLAY_CARDS];
    TrialGuard trial(*hand);
    if (hand->Get_Bomb_Cards(&bombCount, bomb, 0) != CT_Bomb || !trial.Take(bombCount, bomb)) return CT_Invalid;
    const int type = (hand->*lowest)(count, out, hand->m_Cards[0].value);
    trial.Restore();
    return Playable(*this, *hand, type, count, out);
}

// ---- Two plays left, nobody can bomb --------------------------------------------

int CGame::AI_Patch8(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || m_currentPlayCardsType != CT_Invalid) return CT_Invalid;
    for (int s = 0; s < 3; ++s) {
        const PlayingCards* h = GetUserClassForFlags(s);
        if (h != nullptr && (h->tts_Bomb_num > 0 || h->tts_KingBomb != 0)) return CT_Invalid;
    }
    if (hand->m_PlayNum != 2 || hand->m_nCardsCount < 1) return CT_Invalid;
    PlayingCards* first = GetUserClassForFlags((seat + 1) % 3);
    PlayingCards* second = GetUserClassForFlags((seat + 2) % 3);
    const int w = m_current_laiziValue;
    const int lastValue = hand->m_Cards[Bounded(hand->m_nCardsCount, MAX_PLAY_CARDS) - 1].value;

    using Take = int (PlayingCards::*)(int*, CCard*, int);
    static constexpr struct {
        Take take;
        bool lastCard;  // the hand's last card instead of the 2s
    } kCandidates[] = {
        {&PlayingCards::Get_Three2_Cards_for_value, false}, {&PlayingCards::Get_Three1_Cards_for_value, false},
        {&PlayingCards::Get_Three_Cards_for_value, false},  {&PlayingCards::Get_Double_Cards_for_value, false},
        {&PlayingCards::Get_One_Cards, true},
    };
    for (const auto& c : kCandidates) {
        const int type = (hand->*c.take)(count, out, c.lastCard ? lastValue : CV_Two);
        if (type == CT_Invalid) continue;
        int restType = CT_Invalid;
        {
            TrialGuard trial(*hand);
            if (!trial.Take(*count, out)) continue;
            restType = ai::WholeHandType(hand, w);
        }
        if (restType == CT_Invalid) continue;
        const int v = PlayValue(type, *count, out, w);
        if (CanBeat(first, type, *count, v, w) || CanBeat(second, type, *count, v, w)) continue;
        const int r = Playable(*this, *hand, type, count, out);
        if (r != CT_Invalid) return r;
    }
    return CT_Invalid;
}

// ---- The rocket and two more ----------------------------------------------------

int CGame::AI_Patch9(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || m_currentPlayCardsType != CT_Invalid) return CT_Invalid;
    if (hand->tts_KingBomb != 1 || hand->m_nCardsCount != 4) return CT_Invalid;
    return Playable(*this, *hand, hand->Get_One_Cards(count, out, hand->m_Cards[0].value), count, out);
}

// ---- The landlord's hold ----------------------------------------------------------

int CGame::AI_Patch10(int* /*count*/, CCard* /*out*/, int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr || m_currentPlayCardsType == CT_Invalid || seat != m_nCurrentLord) return CT_Invalid;
    if (hand->m_PlayNum != 2 || hand->tts_Bomb_num != 1) return CT_Invalid;
    const int w = m_current_laiziValue;
    const int mine = BombValue(*hand, 0, w);
    int restValue = 0;
    {
        TrialGuard trial(*hand);
        TakeAllBombsOut(*hand, trial);
        if (ai::WholeHandType(hand, w) == m_currentPlayCardsType) {
            restValue = ai::WholeHandValue(hand, m_currentPlayCardsType, w);
        }
    }
    // The rest would beat the table: no reason to hold.
    if (m_currentPlayCardsValue < restValue) return CT_Invalid;
    // An opponent's rocket is not looked at.
    const int next = BestBombValue(GetUserClassForFlags(ai::NextFarmer(seat)), w);
    const int pre = BestBombValue(GetUserClassForFlags(ai::PreFarmer(seat)), w);
    return (next >= mine || pre >= mine) ? 0 : CT_Invalid;
}

// ---- The scripted computer's two 2s -----------------------------------------------

int CGame::AI_Patch11(int* count, CCard* out, int seat) {
    PlayingCards* hand = AskedHand(*this, seat, count, out);
    if (hand == nullptr || seat != m_TSWhoLord) return CT_Invalid;
    if (hand->m_nCardsCount != 2 || hand->tts_Card2_num != 2) return CT_Invalid;
    if (m_currentPlayCardsType != CT_Single || m_currentPlayCardsValue > CV_A) return CT_Invalid;
    const int lord = m_nCurrentLord;
    if (lord < 0 || lord > 2) return CT_Invalid;
    // A joker in any form: alone or both of them as the rocket.
    auto holdsJoker = [](const PlayingCards* h) {
        return h == nullptr || h->tts_BigKing != 0 || h->tts_SmallKing != 0 || h->tts_KingBomb != 0;
    };
    if (seat == lord) {
        if (holdsJoker(GetUserClassForFlags(ai::NextFarmer(lord))) ||
            holdsJoker(GetUserClassForFlags(ai::PreFarmer(lord)))) {
            return CT_Invalid;
        }
    } else if (holdsJoker(GetUserClassForFlags(lord))) {
        return CT_Invalid;
    }
    return Playable(*this, *hand, hand->Get_One_Cards(count, out, CV_Two), count, out);
}
