// The farmers' follows: closing rules (go out, bomb out, or bomb to take the
// lead for the partner), the partnership checks that make a farmer pass
// rather than beat its partner, the search by table type, the check whether
// the play found should stand against the partner's play, and the bombing
// rule against the landlord's last play.
//
// The farmers keep their understanding on the hands between moves: a farmer
// whose show-hand rule answers marks its partner (m_PartnerShowHand) so that
// the partner passes, and a farmer that bombs for the lead remembers the play
// it means to lead next (m_MemoType, m_MemoCount, m_MemoValue).
#include "ai/ai_follow.h"

namespace {

// The farmer's own hand, its partner and the landlord, when `seat` is the
// farmer of the asked side (`pre`: right before the landlord) and the table
// holds a play.
struct Farmer {
    ai_follow::Roles roles;
    PlayingCards* hand = nullptr;
    PlayingCards* partner = nullptr;
    int partnerSeat = -1;
};

bool FarmerOf(CGame& g, int seat, bool pre, Farmer* f) {
    if (g.m_currentPlayCardsType == CT_Invalid) return false;
    f->roles = ai_follow::RolesOf(g);
    if (!f->roles.Known() || seat != (pre ? f->roles.preSeat : f->roles.nextSeat)) return false;
    f->hand = pre ? f->roles.pre : f->roles.next;
    f->partner = pre ? f->roles.next : f->roles.pre;
    f->partnerSeat = pre ? f->roles.nextSeat : f->roles.preSeat;
    return true;
}

// The partner's last play in this trick holds a card above `limit` or is a
// bomb of four.
bool PartnerPlayedHigh(const PlayingCards& partner, int limit, int wild) {
    CCard last[MAX_PLAY_CARDS];
    const int n = partner.CopyLastCards(last);
    for (int i = 0; i < n; ++i) {
        if (last[i].value > limit) return true;
    }
    if (n != 4) return false;
    CGame_Base::SortCards(n, last, wild);
    return CGame_Base::IsCheckType_Bomb(n, last, wild) == 0;
}

// The seat's lowest card once its rocket and bombs are set aside (tried on
// the hand and put back), 0 when nothing else is left.
int LowestOutsideBombs(PlayingCards& h) {
    int n = 0;
    CCard cards[MAX_PLAY_CARDS];
    bool took = false;
    if (h.Get_KingBomb_Cards(&n, cards, 0) == CT_KingBomb && h.Will_play(n, cards) == 0) took = true;
    for (int k = 0; k < PlayingCards::kMaxBombs && h.tts_Bomb_num > 0; ++k) {
        if (h.Get_Bomb_Cards(&n, cards, 0) != CT_Bomb || h.Will_play(n, cards) != 0) break;
        took = true;
    }
    const int lowest = h.m_nCardsCount > 0 ? h.CardAt(0).value : 0;
    if (took) h.Will_Un_play();
    return lowest;
}

// A play of the table's type and card count above `value` from the hand,
// into count/out; its type, with the count set to the table's count.
int SearchHand(CGame& g, const PlayingCards& h, int value, int* count, CCard* out) {
    CCard cards[MAX_PLAY_CARDS];
    const int n = h.CopyCards(cards);
    const int need = g.m_currentPlayCardsCount;
    if (n < 1 || need < 1 || need > MAX_PLAY_CARDS) return CT_Invalid;
    const int r = CGame_Base::Search_Cards_byType(g.m_currentPlayCardsType, n, cards, need, out, value,
                                                  EffectiveWild(g.m_current_laiziValue));
    if (r != CT_Invalid) *count = need;
    return r;
}

void Remember(PlayingCards& h, int type, int count, int value) {
    h.m_MemoType = static_cast<signed char>(type);
    h.m_MemoCount = static_cast<signed char>(count);
    h.m_MemoValue = value;
}

void Forget(PlayingCards& h) { Remember(h, CT_Invalid, 0, 0); }

// Singles of the hand below `value`.
int SinglesBelow(const PlayingCards& h, int value) {
    int k = 0;
    for (int i = 0; i < ai_follow::Entries(h.tts_One_num, PlayingCards::kMaxSingles); ++i) {
        if (h.tts_One[i] < value) ++k;
    }
    return k;
}

// The closing steps 5 to 7 both farmers share: the show-hand play, else a
// play above the table when the landlord can go out with his whole hand.
// `partnerStops` tells whether the partner takes care of that play itself.
int ShowHandOrStop(CGame& g, const Farmer& f, int seat, int tableType, bool partnerStops, int* count, CCard* out) {
    int r = g.AutoGetNormalCards_Gen_preand_next_showhandle(seat, tableType, count, out, 0);
    if (r != CT_Invalid && ai_follow::FitsTable(g, r, *count, out)) {
        f.partner->m_PartnerShowHand = 1;
        return r;
    }
    f.partner->m_PartnerShowHand = 0;
    int lordValue = 0;
    if (ai_follow::WholeHand(*f.roles.lord, 0, &lordValue) == CT_Invalid || partnerStops) return CT_Invalid;
    r = SearchHand(g, *f.hand, g.m_currentPlayCardsValue, count, out);
    if (r == CT_Bomb || r == CT_KingBomb || r == CT_Invalid) return CT_Invalid;
    return ai_follow::IfFits(g, r, count, out);
}

// Should the play found in out stand against the partner's play?
int FollowPartner(CGame& g, int seat, bool pre, int tableType, const int* count, const CCard* out) {
    Farmer f;
    if (!FarmerOf(g, seat, pre, &f) || *count < 1) return -1;
    const int T = g.m_currentPlayCardsValue;
    const int partnerValue = f.partner->m_LastPlayValue;
    const bool stands = partnerValue == T;
    const int first = out[0].value;
    const PlayingCards& lord = *f.roles.lord;
    // -1 when the landlord has no group of the kind above the partner's play.
    auto lordBelow = [&](int entries, auto valueOf) {
        for (int i = 0; i < entries; ++i) {
            if (valueOf(i) > partnerValue) return 0;
        }
        return -1;
    };
    const int singles = ai_follow::Entries(lord.tts_One_num, PlayingCards::kMaxSingles);
    const int pairs = ai_follow::Entries(lord.tts_Two_num, PlayingCards::kMaxPairs);
    const int triples = ai_follow::Entries(lord.tts_Three_num, PlayingCards::kMaxThrees);
    const int nextAnswer = stands && first > 10 ? -1 : 0;
    switch (tableType) {
        case CT_Single:
            if (!pre) return nextAnswer;
            if (!stands || first <= 10) return 0;
            return lordBelow(singles, [&](int i) { return static_cast<int>(lord.tts_One[i]); });
        case CT_Double:
            if (!pre) return nextAnswer;
            if (!stands || first <= 10) return 0;
            return lordBelow(pairs, [&](int i) { return 2 * lord.tts_Two[i][0] + 1000; });
        case CT_Three:
            if (!pre) return stands ? -1 : 0;
            if (!stands) return 0;
            if (first <= 10) return f.hand->tts_One_num == 0 && f.hand->tts_Two_num == 0 ? 0 : -1;
            return lordBelow(triples, [&](int i) { return 3 * lord.tts_Three[i][0] + 2000; });
        case CT_Three1:
            if (!pre) return nextAnswer;
            if (!stands || first <= 10) return 0;
            return lordBelow(triples, [&](int i) { return 4 * lord.tts_Three[i][0] + 3000; });
        case CT_DoubleS:
        case CT_ThreeS:
            return -1;
        case CT_Three2:
            if (!stands) return -1;
            return first <= 10 ? 0 : -1;
        default:
            return 0;
    }
}

}  // namespace

int CGame::AutoGetNormalCards_Gen_next(int seat, int tableType, int* count, CCard* out) {
    Farmer f;
    if (count == nullptr || out == nullptr || !FarmerOf(*this, seat, false, &f)) return CT_Invalid;
    PlayingCards& hand = *f.hand;
    PlayingCards& partner = *f.partner;
    const PlayingCards& lord = *f.roles.lord;
    const int T = m_currentPlayCardsValue;
    const int wild = EffectiveWild(m_current_laiziValue);

    int r = AutoGetNormalCards_Gen_next_onecard(seat, tableType, count, out);
    if (r != CT_Invalid) return r;
    if (hand.m_PartnerShowHand == 1) return CT_Invalid;

    // The partner has one card left, above this seat's lowest: take the lead
    // with a bomb and hand it over.
    if (partner.m_nCardsCount == 1 && hand.m_nCardsCount > 0 && partner.CardAt(0).value > hand.CardAt(0).value) {
        const int partnerCard = partner.CardAt(0).value;
        const int lowest = hand.CardAt(0).value;
        const int left = LowestOutsideBombs(hand);
        const bool skipLowest = !(left > 0 && left < partnerCard);
        const bool lordArmed = ai_follow::HoldsBombOrRocket(lord);
        const int lordBest = ai::StrongestBombValue(&lord, wild);
        for (int i = 0; i < ai_follow::Entries(hand.tts_Bomb_num, PlayingCards::kMaxBombs); ++i) {
            if (skipLowest && hand.tts_Bomb[i][0] == lowest) continue;
            const bool safe = !lordArmed || (lord.tts_KingBomb == 0 && lordBest <= ai_follow::BombValue(hand, i, wild));
            if (safe && hand.Get_Bomb_Cards(count, out, i) == CT_Bomb && ai_follow::FitsTable(*this, CT_Bomb, *count, out)) {
                return CT_Bomb;
            }
        }
        if (hand.tts_KingBomb == 1) {
            r = ai_follow::Rocket(*this, hand, count, out);
        } else if (lowest > T && hand.Get_One_Cards(count, out, lowest) == CT_Single) {
            r = ai_follow::IfFits(*this, CT_Single, count, out);  // only on a single
        }
        if (r != CT_Invalid) return r;
    }

    if (partner.m_LastCount > 0 && partner.m_PlayNum == 1 && lord.m_LastCount == 0) return CT_Invalid;
    if (PartnerPlayedHigh(partner, CV_A, wild)) return CT_Invalid;

    r = AutoGetNormalCards_Gen_next_Patch(seat, tableType, count, out);
    if (r == CT_Invalid) return AutoGetNormalCards_Gen_preand_next_patch(seat, tableType, count, out);
    if (AutoGetNormalCards_Gen_next_follow_partner(seat, tableType, count, out) != 0) return CT_Invalid;
    return r;
}

int CGame::AutoGetNormalCards_Gen_pre(int seat, int tableType, int* count, CCard* out) {
    Farmer f;
    if (count == nullptr || out == nullptr || !FarmerOf(*this, seat, true, &f)) return CT_Invalid;
    const PlayingCards& partner = *f.partner;
    const int T = m_currentPlayCardsValue;

    int r = AutoGetNormalCards_Gen_pre_onecard(seat, tableType, count, out);
    if (r != CT_Invalid) return r;
    if (f.hand->m_PartnerShowHand == 1) return CT_Invalid;
    // The partner goes out with its play unless the landlord beats it.
    if (partner.m_PlayNum == 1 && partner.m_LastCount > 0 && !ai_follow::CanBeat(*this, *f.roles.lord, T)) {
        return CT_Invalid;
    }
    if (PartnerPlayedHigh(partner, CV_K, EffectiveWild(m_current_laiziValue))) return CT_Invalid;

    r = AutoGetNormalCards_Gen_pre_Patch(seat, tableType, count, out);
    if (r == CT_Invalid) {
        if (partner.m_LastPlayValue < T || T < ai::HighestValue(f.roles.lord)) {
            return AutoGetNormalCards_Gen_preand_next_patch(seat, tableType, count, out);
        }
        return CT_Invalid;
    }
    if (AutoGetNormalCards_Gen_pre_follow_partner(seat, tableType, count, out) != 0) return CT_Invalid;
    return r;
}

int CGame::AutoGetNormalCards_Gen_pre_onecard(int seat, int tableType, int* count, CCard* out) {
    Farmer f;
    if (count == nullptr || out == nullptr || !FarmerOf(*this, seat, true, &f)) return CT_Invalid;
    PlayingCards& hand = *f.hand;
    const int T = m_currentPlayCardsValue;
    const int need = m_currentPlayCardsCount;

    int r = ai_follow::GoingOut(*this, hand, tableType, tableType, count, out);
    if (r != CT_Invalid) return r;

    // Bomb for the partner: when the partner could finish once it leads, take
    // the lead with a bomb and remember the play this seat could not beat with.
    int scratchCount = 0;
    CCard scratch[MAX_PLAY_CARDS];
    if (ai_follow::HoldsBombOrRocket(hand) &&
        AutoGetNormalCards_Gen_preand_next_showhandle(f.partnerSeat, tableType, &scratchCount, scratch, 1) !=
            CT_Invalid) {
        int v = 0;
        int lordValue = 0;
        if (ai_follow::WholeHand(*f.roles.lord, tableType, &lordValue) == tableType) v = lordValue - 1;
        if (SearchHand(*this, hand, v, count, out) != CT_Invalid) {
            const int w = ai::PlayValue(tableType, *count, out, m_current_laiziValue);
            if (w <= T) {
                Remember(hand, tableType, need, w == 0 ? 0 : w - 1);
                *count = need;
                r = CheckCardsInBomb(count, out, seat, m_currentPlayCardsType == CT_Bomb ? T : 0);
                if (r != CT_Invalid && ai_follow::FitsTable(*this, r, *count, out)) return r;
                r = ai_follow::Rocket(*this, hand, count, out);
                if (r != CT_Invalid) return r;
                Forget(hand);
            }
        }
    }
    if (hand.m_PartnerShowHand == 1) return CT_Invalid;
    const bool partnerStands = T <= f.partner->m_LastPlayValue;
    return ShowHandOrStop(*this, f, seat, tableType, partnerStands, count, out);
}

int CGame::AutoGetNormalCards_Gen_next_onecard(int seat, int tableType, int* count, CCard* out) {
    Farmer f;
    if (count == nullptr || out == nullptr || !FarmerOf(*this, seat, false, &f)) return CT_Invalid;
    PlayingCards& hand = *f.hand;
    const int T = m_currentPlayCardsValue;
    const int need = m_currentPlayCardsCount;

    int r = ai_follow::GoingOut(*this, hand, 15, tableType, count, out);
    if (r != CT_Invalid) return r;

    int scratchCount = 0;
    CCard scratch[MAX_PLAY_CARDS];
    if (ai_follow::HoldsBombOrRocket(hand) &&
        AutoGetNormalCards_Gen_preand_next_showhandle(f.partnerSeat, tableType, &scratchCount, scratch, 0) !=
            CT_Invalid &&
        SearchHand(*this, hand, 0, count, out) != CT_Invalid && ai::PlayValue(tableType, *count, out, m_current_laiziValue) < T) {
        Remember(hand, tableType, need, 0);
        r = CT_Invalid;
        if (m_currentPlayCardsType == CT_Bomb) {
            r = ai_follow::FirstBombAbove(*this, hand, T, count, out);
            if (r == CT_Invalid) Forget(hand);
        } else if (hand.Get_Bomb_Cards(count, out, 0) == CT_Bomb) {
            r = ai_follow::IfFits(*this, CT_Bomb, count, out);
        }
        if (r != CT_Invalid) return r;
        r = ai_follow::Rocket(*this, hand, count, out);
        if (r != CT_Invalid) return r;
    }
    if (hand.m_PartnerShowHand == 1) return CT_Invalid;
    const bool partnerStops = ai_follow::CanBeat(*this, *f.partner, T);
    return ShowHandOrStop(*this, f, seat, tableType, partnerStops, count, out);
}

int CGame::AutoGetNormalCards_Gen_preand_next_showhandle(int seat, int tableType, int* count, CCard* out, int mode) {
    const ai_follow::Roles roles = ai_follow::RolesOf(*this);
    if (m_currentPlayCardsType == CT_Invalid || count == nullptr || out == nullptr || !roles.Known() ||
        seat == roles.lordSeat || (seat != roles.preSeat && seat != roles.nextSeat)) {
        return CT_Invalid;
    }
    PlayingCards& hand = *GetUserClassForFlags(seat);
    const PlayingCards& lord = *roles.lord;
    const int T = m_currentPlayCardsValue;
    if (ai_follow::HoldsBombOrRocket(lord)) return CT_Invalid;

    // Bomb out: the rest of the hand can be finished after a bomb.
    int scratchCount = 0;
    CCard scratch[MAX_PLAY_CARDS];
    if (ai_follow::HoldsBombOrRocket(hand) && CardsPrompt_preand_next_Patch1(&scratchCount, scratch, seat, 1) != CT_Invalid) {
        int r = ai_follow::FirstBombAbove(*this, hand, T, count, out);
        if (r == CT_Invalid) r = ai_follow::Rocket(*this, hand, count, out);
        if (r != CT_Invalid) return r;
    }

    // The finishing plan with a first play high enough to stop the landlord.
    int d = T;
    int lordValue = 0;
    const bool lordOut = ai_follow::WholeHand(lord, tableType, &lordValue) == tableType;
    int found = 0;
    if (lordOut) {
        d = lordValue > T ? lordValue - 1 : T;
        if (mode == 1) {
            if (!ai_follow::CanBeat(*this, *roles.pre, d - 1, &found)) return CT_Invalid;
            d = found;
        }
    }
    if (tableType == CT_Single) {
        const int top = ai_follow::HighestNaturalValue(lord, EffectiveWild(m_current_laiziValue));
        if (top > d) d = mode == 0 ? top - 1 : top;
    } else if (!lordOut && mode == 1) {
        if (!ai_follow::CanBeat(*this, *roles.pre, 0, &found)) return CT_Invalid;
        d = found;
        if (ai_follow::CanBeat(*this, hand, d, &found)) d = found;
    }
    return CardsPrompt_preand_next_Patch1(count, out, seat, d);
}

int CGame::AutoGetNormalCards_Gen_preand_next_patch(int seat, int tableType, int* count, CCard* out) {
    const ai_follow::Roles roles = ai_follow::RolesOf(*this);
    if (m_currentPlayCardsType == CT_Invalid || count == nullptr || out == nullptr || !roles.Known() ||
        seat == roles.lordSeat || (seat != roles.preSeat && seat != roles.nextSeat)) {
        return CT_Invalid;
    }
    PlayingCards& hand = *GetUserClassForFlags(seat);
    PlayingCards& partner = *(seat == roles.preSeat ? roles.next : roles.pre);
    PlayingCards& lord = *roles.lord;
    const int T = m_currentPlayCardsValue;
    if (lord.m_PlayNum != 1 || lord.tts_KingBomb == 1 || lord.m_nCardsCount < 1 || lord.CardAt(0).value >= CV_A ||
        lord.tts_Bomb_num == 1 || (hand.m_PlayNum == 1 && hand.m_nCardsCount >= 6 && hand.tts_Bomb_num == 1)) {
        return CT_Invalid;
    }
    int value = 0;
    if (partner.m_LastPlayValue == T &&
        !(ai_follow::WholeHand(lord, tableType, &value) == tableType && value >= T)) {
        return CT_Invalid;
    }

    // The landlord's key card: what both farmers' low cards would have to pass.
    const int lordType = ai_follow::WholeHand(lord, 0, &value);
    int c = lord.CardAt(0).value;
    if ((lordType == CT_Three1 || lordType == CT_Three2) && lord.tts_Three_num > 0) c = lord.tts_Three[0][0];
    auto spareSingles = [](PlayingCards& h) { return h.Get_one_card_shenyu(); };
    auto boundSingles = [](PlayingCards& h) { return h.tts_One_num - h.Get_one_card_shenyu(); };
    auto bothLow = [&](auto measure) {
        return SinglesBelow(partner, c) >= 2 && measure(partner) > 1 && SinglesBelow(hand, c) >= 2 && measure(hand) > 1;
    };
    if (lordType == CT_Single) {
        const int arms = hand.tts_Bomb_num + hand.tts_KingBomb;
        const bool onlySingles =
            hand.m_nCardsCount - 4 * hand.tts_Bomb_num - 2 * hand.tts_KingBomb == hand.m_PlayNum - arms;
        if (onlySingles && SinglesBelow(hand, c) == ai_follow::Entries(hand.tts_One_num, PlayingCards::kMaxSingles)) {
            return CT_Invalid;
        }
        if (bothLow(spareSingles)) return CT_Invalid;
    } else if (lordType == CT_Double || lordType == CT_Three || lordType == CT_Three1 || lordType == CT_Three2) {
        if (bothLow(boundSingles)) return CT_Invalid;
    }
    const int r = ai_follow::FirstBombAbove(*this, hand, T, count, out);
    if (r != CT_Invalid) return r;
    return ai_follow::Rocket(*this, hand, count, out);
}

int CGame::AutoGetNormalCards_Gen_next_follow_partner(int seat, int tableType, int* count, CCard* out) {
    if (count == nullptr || out == nullptr) return -1;
    return FollowPartner(*this, seat, false, tableType, count, out);
}

int CGame::AutoGetNormalCards_Gen_pre_follow_partner(int seat, int tableType, int* count, CCard* out) {
    if (count == nullptr || out == nullptr) return -1;
    return FollowPartner(*this, seat, true, tableType, count, out);
}
