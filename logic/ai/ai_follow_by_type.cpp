// The farmers' search by table type: the landlord's plan of rows with three
// differences. Only the landlord's finishing play raises the threshold, the
// first rows of each type may meet a raised threshold, and each farmer checks
// its partner before it breaks up its groups (a stop answers a pass).
#include "ai/ai_follow.h"

using ai_follow::Search;

namespace {

// The search of one farmer; `pre` for the farmer right before the landlord.
int FarmerByType(CGame& g, int seat, bool pre, int tableType, int* count, CCard* out) {
    // The search only answers a play, so an empty table ends it here and leading has to be handled
    // elsewhere.
    if (g.m_currentPlayCardsType == CT_Invalid || count == nullptr || out == nullptr) return CT_Invalid;
    const ai_follow::Roles roles = ai_follow::RolesOf(g);
    // This test must come before the references below, because the role pointers are all null when
    // the landlord's seat is out of range. It also turns away a seat that does not hold the role
    // asked for.
    if (!roles.Known() || seat != (pre ? roles.preSeat : roles.nextSeat)) return CT_Invalid;
    PlayingCards& hand = *(pre ? roles.pre : roles.next);
    PlayingCards& partner = *(pre ? roles.next : roles.pre);
    PlayingCards& lord = *roles.lord;

    const int T = g.m_currentPlayCardsValue;
    int t = T;
    // The threshold rises only when the landlord could go out with one play of the table's type
    // and count. With T = 8 and a finishing value of 12, t becomes 12 and kReach accepts 12, since
    // the landlord must go strictly higher. Without that threat t stays 8 and kReach needs at
    // least 9.
    const int lordFinish = ai_follow::FinishingValue(g, lord);
    if (lordFinish > t) t = lordFinish;
    Search s(g, hand, t, count, out);
    const int partnerLast = partner.m_LastPlayValue;
    const int lordTop = ai::HighestValue(&lord);
    const bool lordFar = lord.m_PlayNum >= 4;  // the pre farmer keeps its groups then
    int r = CT_Invalid;
    // Stores each answer in r as it tests it, so a chain of || stops at the first row that
    // succeeds and r still holds that row's type.
    auto found = [&r](int answer) { return (r = answer) != CT_Invalid; };

    switch (tableType) {
        case CT_Single: {
            // This row runs before the partner tests below, so a fitting single may go over the
            // partner's play as well.
            if (hand.tts_One_num > 0 && hand.Get_one_card_shenyu() >= 1 && found(s.Singles(Search::kReach))) return r;
            // With two cards left, a single the landlord can neither top nor bomb leaves this
            // farmer one card from going out. Both bounds are tested here, hence kAny in the call.
            if (hand.m_nCardsCount == 2 && !ai_follow::HoldsBombOrRocket(lord)) {
                const int second = hand.CardAt(1).value;
                if (lordTop < second && T < second &&
                    found(s.Try(second, Search::kAny, &PlayingCards::Get_One_Cards, second))) {
                    return r;
                }
            }
            if (pre && t > T && partnerLast > CV_A) return CT_Invalid;
            // The partner's last value already reaches the threshold and no landlord card is above
            // it, so a higher card would be wasted.
            if (pre && t > T && t <= partnerLast && lordTop <= t) return CT_Invalid;
            if (!pre && partner.tts_One_num > 0 && partner.Get_one_card_shenyu() >= 1) {
                // The count was tested above 0, which keeps this index from becoming -1.
                const int top = partner.tts_One[ai_follow::Entries(partner.tts_One_num, PlayingCards::kMaxSingles) - 1];
                if (top > t) return CT_Invalid;  // the partner, after this seat, beats it itself
            }
            if (partnerLast == T) return CT_Invalid;  // the partner's play stands
            if (found(s.TwosAndJokers())) return r;
            // Under a raised threshold the singles are tried again without the leftover-count
            // condition of the first row, and a value equal to t is enough.
            if (pre && t > T && found(s.Singles(Search::kAtLeastT))) return r;
            if (ai_follow::HoldsBombOrRocket(hand) && ai_follow::HoldsBombOrRocket(lord)) return CT_Invalid;
            if (pre) {
                if (found(s.TopsOfLongStraights(Search::kAboveT))) return r;
                // Long straights come before this stop and pairs and triples after it, so those
                // groups stay whole while the landlord still needs four or more plays.
                if (lordFar) return CT_Invalid;
                if (found(s.OneOfEachPair(Search::kAboveT)) || found(s.OneOfEachTriple(Search::kAboveT))) return r;
                // The landlord's last card: the seat's highest card stops it.
                if (!ai_follow::HoldsBombOrRocket(hand) && lord.m_nCardsCount == 1) {
                    const int lordCard = lord.CardAt(0).value;
                    const int top = ai::HighestValue(&hand);
                    if (partnerLast < lordCard && top >= lordCard && top > t &&
                        found(s.Try(top, Search::kAny, &PlayingCards::Get_One_Cards, top))) {
                        return r;
                    }
                }
                return CT_Invalid;
            }
            if (found(s.OneOfEachPair(Search::kAboveT)) || found(s.TopsOfLongStraights(Search::kAboveT)) ||
                found(s.OneOfEachTriple(Search::kAboveT))) {
                return r;
            }
            return CT_Invalid;
        }
        case CT_Double: {
            if (hand.tts_Two_num > 0 && hand.Get_two_card_shenyu() >= 1 && found(s.Pairs(Search::kReach))) return r;
            if (pre && t <= partnerLast && lordTop <= t) return CT_Invalid;
            if (!pre && partner.tts_Two_num > 0 && partner.Get_two_card_shenyu() >= 1) {
                for (int i = 0; i < ai_follow::Entries(partner.tts_Two_num, PlayingCards::kMaxPairs); ++i) {
                    // The pair's entry is turned into a play value first, because T is on that
                    // scale.
                    if (CGame_Base::CarculateCardsValue2(CT_Double, 2, partner.tts_Two[i][0]) > T) return CT_Invalid;
                }
            }
            if (partnerLast == T) return CT_Invalid;
            // The minimum of 8 cards means a pair straight that gives up its low pair keeps at
            // least 6.
            if (found(s.PairOfTwos()) || found(s.PairStraightLows(Search::kAboveT, 8)) ||
                found(s.PairsFromLongStraights(Search::kAboveT))) {
                return r;
            }
            if (pre && lordFar) return CT_Invalid;
            // The same row returns with a minimum of 0, so shorter pair straights may now be
            // broken too.
            if (found(s.PairsFromTriples(Search::kAboveT)) || found(s.PairStraightLows(Search::kAboveT, 0)) ||
                found(s.PairsOfPlaneTops(Search::kAboveT))) {
                return r;
            }
            return CT_Invalid;
        }
        case CT_Three:
        case CT_Three1:
        case CT_Three2:
            if (found(s.Triples(tableType, Search::kReach))) return r;
            if (pre && t <= partnerLast && lordTop <= t) return CT_Invalid;
            // Planes are broken only after the triples table has failed, and then only for a value
            // strictly above t.
            return s.TriplesFromPlanes(tableType, Search::kAboveT);
        case CT_SingleS:
        case CT_DoubleS:
        case CT_ThreeS:
        case CT_ThreeD:
        case CT_ThreeTD:
            // Runs must match the table's card count exactly, and no partner test applies to these
            // types.
            return s.Runs(tableType, Search::kReach);
        case CT_FourD:
            if (lord.m_PlayNum == 1) {
                // Only a farmer that can finish after it breaks a bomb for this.
                int scratchCount = 0;
                // The trial writes to scratch storage, so the caller's count and cards are not
                // touched by a play that is only being tested.
                CCard scratch[MAX_PLAY_CARDS];
                if (g.AutoGetNormalCards_Gen_preand_next_showhandle(seat, tableType, &scratchCount, scratch, 0) ==
                    CT_Invalid) {
                    return CT_Invalid;
                }
            }
            return s.Fours(tableType, Search::kReach);
        case CT_FourTD:
            return s.Fours(tableType, Search::kReach);
        default:
            return CT_Invalid;  // a bomb or the rocket: no candidate
    }
}

}  // namespace

int CGame::AutoGetNormalCards_Gen_pre_Patch(int seat, int tableType, int* count, CCard* out) {
    // The flag picks both the hand and the partner, so a seat other than the one right before the
    // landlord gets CT_Invalid.
    return FarmerByType(*this, seat, true, tableType, count, out);
}

int CGame::AutoGetNormalCards_Gen_next_Patch(int seat, int tableType, int* count, CCard* out) {
    return FarmerByType(*this, seat, false, tableType, count, out);
}
