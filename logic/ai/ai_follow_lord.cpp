// The landlord's follow: going out, the closing rules (bombs when the farmers
// hold none and its finishing plan works out), letting the pre farmer's small
// play pass, the search by table type measured against the farmers' finishing
// plays, and the closing rules in their second form.
#include <algorithm>

#include "ai/ai_follow.h"

using ai_follow::Search;

namespace {

// The landlord's rows by table type.
int LordByType(CGame& g, PlayingCards& hand, int tableType, int t, int* count, CCard* out) {
    Search s(g, hand, t, count, out);
    int r = CT_Invalid;
    // Stores the answer in r and reports whether it is a play, so the || chains below stop at the
    // first row that answers and r already holds that row's result. The order in a chain is
    // therefore the order of preference.
    auto found = [&r](int answer) { return (r = answer) != CT_Invalid; };
    switch (tableType) {
        case CT_Single:
            // Singles are tried first, but only when Get_one_card_shenyu reports at least one.
            // Otherwise the search goes straight to the rows below, several of which break up
            // larger groups.
            if (hand.tts_One_num > 0 && hand.Get_one_card_shenyu() >= 1 && found(s.Singles(Search::kAboveT))) return r;
            if (found(s.TwosAndJokers()) || found(s.OneOfEachPair(Search::kAboveTable)) ||
                found(s.TopsOfLongStraights(Search::kAboveTable)) || found(s.OneOfEachTriple(Search::kAboveTable))) {
                return r;
            }
            return CT_Invalid;
        case CT_Double:
            if (hand.tts_Two_num > 0 && hand.Get_two_card_shenyu() >= 1 && found(s.Pairs(Search::kAboveT))) return r;
            // PairStraightLows is asked twice on purpose: first against t, and again against the
            // table only after the rows between have failed. Since t is never below the table's
            // value, the second call can accept a play the first refused.
            if (found(s.PairOfTwos()) || found(s.PairStraightLows(Search::kAboveT, 8)) ||
                found(s.PairsFromLongStraights(Search::kAboveT)) || found(s.PairsFromTriples(Search::kAboveT)) ||
                found(s.PairStraightLows(Search::kAboveTable, 0)) || found(s.PairsOfPlaneTops(Search::kAboveTable))) {
                return r;
            }
            return CT_Invalid;
        case CT_Three:
        case CT_Three1:
        case CT_Three2:
            // Triples that stand alone go first, measured against t. Planes are broken up only
            // when none of those answers.
            if (found(s.Triples(tableType, Search::kAboveT))) return r;
            return s.TriplesFromPlanes(tableType, Search::kAboveTable);
        case CT_SingleS:
        case CT_DoubleS:
        case CT_ThreeS:
        case CT_ThreeD:
        case CT_ThreeTD:
            return s.Runs(tableType, Search::kAboveT);
        case CT_FourD:
        case CT_FourTD:
            return s.Fours(tableType, Search::kAboveT);
        default:
            return CT_Invalid;  // a bomb or the rocket: only the closing rules answer it
    }
}

// How many of the `b` highest of `theirs` lie below `v`, at most 2.
int CountBelow(int v, const signed char* theirs, int n, int b) {
    // Walks down from the top of an ascending table, and j >= 0 keeps it inside when b exceeds n.
    // For theirs 5, 9, 12 with b = 2 and v = 10, it looks at 12 and 9 and returns 1; the 5 is
    // never reached.
    int k = 0;
    for (int j = n - 1; j >= 0 && j >= n - b && k < 2; --j) {
        if (theirs[j] < v) ++k;
    }
    return k;
}

// Adds the count of one of the landlord's groups to k1 (one below it) or k2
// (two); true once the landlord's leftovers are the stronger.
bool Tally(int below, int* k1, int* k2) {
    // The counters belong to the caller and build up over successive calls. A count of 0 changes
    // nothing. Two groups with 2 below, or one with 1 and one with 2, give true; any number of
    // groups with only 1 below stays false.
    if (below == 1) ++*k1;
    if (below == 2) ++*k2;
    return *k2 > 1 || (*k1 > 0 && *k2 > 0);
}

}  // namespace

// The closing rules run twice. Mode 1 comes before the pass check, so a bomb that starts a
// finishing plan is not given up for a pass. Mode 0 comes last, when the ordinary search found
// nothing.
int CGame::AutoGetNormalCards_Gen_lord(int seat, int tableType, int* count, CCard* out) {
    if (m_currentPlayCardsType == CT_Invalid || seat != m_nCurrentLord || count == nullptr || out == nullptr) {
        return CT_Invalid;
    }
    const ai_follow::Roles roles = ai_follow::RolesOf(*this);
    if (!roles.Known()) return CT_Invalid;
    PlayingCards& hand = *roles.lord;

    // Going out with the whole hand.
    int r = ai_follow::GoingOut(*this, hand, 15, tableType, count, out);
    if (r != CT_Invalid) return r;

    r = AutoGetNormalCards_Gen_lord_onecard(seat, tableType, count, out, 1);
    if (r != CT_Invalid) return r;
    // Only 0 means pass; -1 means carry on with the search.
    if (AutoGetNormalCards_Gen_lord_follow_Pre(seat, tableType, count, out) == 0) return CT_Invalid;

    // The search aims above what either farmer could finish with, not just above the table. With 7
    // on the table and finishing values of 11 and 9, t is 11.
    const int t = std::max({m_currentPlayCardsValue, ai_follow::FinishingValue(*this, *roles.pre),
                            ai_follow::FinishingValue(*this, *roles.next)});
    r = LordByType(*this, hand, tableType, t, count, out);
    if (r != CT_Invalid) return r;
    return AutoGetNormalCards_Gen_lord_onecard(seat, tableType, count, out, 0);
}

int CGame::AutoGetNormalCards_Gen_lord_onecard(int seat, int tableType, int* count, CCard* out, int mode) {
    if (m_currentPlayCardsType == CT_Invalid || seat != m_nCurrentLord || count == nullptr || out == nullptr) {
        return CT_Invalid;
    }
    const ai_follow::Roles roles = ai_follow::RolesOf(*this);
    if (!roles.Known()) return CT_Invalid;
    PlayingCards& hand = *roles.lord;
    const int T = m_currentPlayCardsValue;
    const int wild = EffectiveWild(m_current_laiziValue);

    int whole = 0;
    const int wholeType = ai_follow::WholeHand(hand, 0, &whole);
    // A hand that forms one whole play gets no answer here in either mode, apart from the two
    // types excepted. The caller has already offered such a hand to GoingOut.
    if (wholeType != CT_Invalid && wholeType != CT_FourD && wholeType != CT_FourTD) return CT_Invalid;
    const bool farmersArmed = ai_follow::HoldsBombOrRocket(*roles.pre) || ai_follow::HoldsBombOrRocket(*roles.next);
    int r = CT_Invalid;

    if (mode == 1) {
        // With no bomb or rocket among the farmers, the landlord's bomb cannot be beaten, so it is
        // sure to keep the lead and can start its plan.
        if (farmersArmed || !ai_follow::HoldsBombOrRocket(hand)) return CT_Invalid;
        int planCount = 0;
        CCard plan[MAX_PLAY_CARDS];
        // The plan is only a test here. It goes into scratch storage because what gets played now
        // is the bomb, and the plan is led afterwards.
        if (CardsPrompt_loard_Patch1(&planCount, plan, seat, 0) == CT_Invalid) return CT_Invalid;
        // Against a bomb the answer must be a stronger bomb; against anything else the first bomb
        // will do. The rocket is kept for when no bomb fits.
        if (m_currentPlayCardsType == CT_Bomb) {
            r = ai_follow::FirstBombAbove(*this, hand, T, count, out);
        } else if (hand.Get_Bomb_Cards(count, out, 0) == CT_Bomb) {
            r = ai_follow::IfFits(*this, CT_Bomb, count, out);
        }
        if (r != CT_Invalid) return r;
        return ai_follow::Rocket(*this, hand, count, out);
    }

    if (!farmersArmed) {
        // The plan's first play must stop what a farmer could go out with.
        int d = T;
        int value = 0;
        if (ai_follow::WholeHand(*roles.pre, tableType, &value) == tableType) {
            d = value > T ? value - 1 : T;
            if (ai_follow::WholeHand(*roles.next, tableType, &value) == tableType) d = value > T ? value - 1 : T;
        }
        if (tableType == CT_Single) {
            // Raises d to one below the highest value a farmer holds, and never lowers it. With d
            // at 8 and tops of 13 and 11, the first farmer sets d to 12 and the second leaves it
            // there.
            for (const PlayingCards* farmer : {roles.pre, roles.next}) {
                const int top = ai_follow::HighestNaturalValue(*farmer, wild);
                if (top > d) d = top - 1;
            }
        }
        r = CardsPrompt_loard_Patch1(count, out, seat, d);
        // The plan answers a lead of its own; it stands only as an answer
        // to the table.
        if (r != CT_Invalid && ai_follow::FitsTable(*this, r, *count, out)) return r;
    }

    const bool farmerOut = roles.pre->m_PlayNum == 1 || roles.next->m_PlayNum == 1;
    // Bombing is ruled out, so the only answer left is a play of the table's own type, and it is
    // sought only when a farmer is one play from going out.
    if (AutoGetNormalCards_Gen_lord_Patch(seat) == -1) {
        if (!farmerOut || m_currentPlayCardsType == CT_Bomb) return CT_Invalid;
        const int l = std::max({T, ai_follow::FinishingValue(*this, *roles.pre),
                                ai_follow::FinishingValue(*this, *roles.next)});
        CCard cards[MAX_PLAY_CARDS];
        // Searches all the cards of the hand rather than its grouped tables, so groups may be
        // broken up to stop the farmer.
        const int n = hand.CopyCards(cards);
        const int need = m_currentPlayCardsCount;
        if (n < 1 || need < 1 || need > MAX_PLAY_CARDS) return CT_Invalid;
        r = Search_Cards_byType(tableType, n, cards, need, out, l, wild);
        if (r == CT_Invalid) return CT_Invalid;
        *count = need;
        return ai_follow::IfFits(*this, r, count, out);
    }
    // Unless a farmer is one play from going out, bombs are spent only when they make up at least
    // half of the remaining plays. With one bomb, a hand of two plays bombs and a hand of three
    // holds back.
    if (!farmerOut && hand.m_PlayNum > 2 * (hand.tts_Bomb_num + hand.tts_KingBomb)) return CT_Invalid;
    r = ai_follow::FirstBombAbove(*this, hand, T, count, out);
    if (r != CT_Invalid) return r;
    return ai_follow::Rocket(*this, hand, count, out);
}

// Answers whether the landlord may bomb: 0 allows it, -1 forbids it. It chooses no cards; the
// caller picks the bomb. Each rule below can only forbid, and the first that applies decides.
int CGame::AutoGetNormalCards_Gen_lord_Patch(int seat) {
    const ai_follow::Roles roles = ai_follow::RolesOf(*this);
    if (!roles.Known() || seat != roles.lordSeat) return -1;
    const PlayingCards& lord = *roles.lord;
    const int T = m_currentPlayCardsValue;
    const int wild = EffectiveWild(m_current_laiziValue);
    const int lordArms = lord.tts_Bomb_num + lord.tts_KingBomb;

    // The rocket beats any bomb, so a farmer holding it with at most two plays left could take the
    // lead back and be nearly or fully out.
    for (const PlayingCards* farmer : {roles.pre, roles.next}) {
        if (farmer->m_PlayNum <= 2 && farmer->tts_KingBomb == 1) return -1;
    }
    for (const PlayingCards* farmer : {roles.pre, roles.next}) {
        // The card count is tested first, so CardAt(0) is read only when a card exists, and that
        // card is then the farmer's whole hand.
        if (farmer->m_nCardsCount == 1 && farmer->CardAt(0).value >= CV_Two) return -1;
    }
    for (const PlayingCards* farmer : {roles.pre, roles.next}) {
        // Spending its only bomb or rocket would leave the landlord at least two more plays and
        // nothing to win the lead back with, while the farmer needs just one.
        if (farmer->m_PlayNum == 1 && lordArms == 1 && lord.m_PlayNum >= 3) return -1;
    }
    // The whole hand goes out as one play that contains the bomb. Playing the bomb alone would
    // leave at least two cards behind.
    if (lord.m_PlayNum == 1 && lord.m_nCardsCount > 5 && lord.tts_Bomb_num == 1) return -1;
    for (const PlayingCards* farmer : {roles.pre, roles.next}) {
        // The farmer's last four cards are a bomb, so a bomb from the landlord could be answered
        // by going out. The rule does not compare strengths.
        if (farmer->tts_Bomb_num == 1 && farmer->m_nCardsCount == 4) return -1;
    }
    // A farmer two plays from going out with one bomb: the landlord bombs only
    // when one of its bombs is stronger.
    auto outbombed = [&](const PlayingCards& farmer) {
        // Reads the farmer's first bomb, so callers must check that it has one. The comparison is
        // strict: a landlord's bomb of equal value does not count as stronger.
        const int theirs = ai_follow::BombValue(farmer, 0, wild);
        return ai::StrongestBombValue(&lord, wild) > theirs;
    };
    const PlayingCards& pre = *roles.pre;
    if (pre.m_PlayNum == 2 && pre.tts_Bomb_num == 1 && lord.tts_Bomb_num >= 1 &&
        ai_follow::BombValue(pre, 0, wild) > T && !outbombed(pre)) {
        return -1;
    }
    const PlayingCards& next = *roles.next;
    if (next.m_PlayNum == 2 && next.tts_Bomb_num == 1 && lord.tts_Bomb_num >= 1) {
        if (ai_follow::BombValue(next, 0, wild) <= T) return 0;
        if (!outbombed(next)) return -1;
    }
    return 0;
}

// Answers whether the landlord should leave the pre farmer's play standing: 0 lets it pass, -1
// makes the landlord go on looking for an answer.
int CGame::AutoGetNormalCards_Gen_lord_follow_Pre(int seat, int tableType, int* /*count*/, CCard* /*out*/) {
    if (m_currentPlayCardsType == CT_Invalid || seat != m_nCurrentLord) return -1;
    const ai_follow::Roles roles = ai_follow::RolesOf(*this);
    if (!roles.Known()) return -1;
    PlayingCards& lord = *roles.lord;
    PlayingCards& pre = *roles.pre;
    const int T = m_currentPlayCardsValue;
    // Passing is considered only when the pre farmer's last play has the table's value and that
    // farmer is still far from done, with at least four cards and three plays left.
    if (pre.m_LastPlayValue != T || pre.m_nCardsCount <= 3 || pre.m_PlayNum <= 2) return -1;

    // A low group of the landlord's that beats the play: it follows normally.
    const int singles = ai_follow::Entries(lord.tts_One_num, PlayingCards::kMaxSingles);
    const int pairs = ai_follow::Entries(lord.tts_Two_num, PlayingCards::kMaxPairs);
    const int triples = ai_follow::Entries(lord.tts_Three_num, PlayingCards::kMaxThrees);
    auto lowTriple = [&](int type) {
        for (int i = 0; i < triples; ++i) {
            const int v = lord.tts_Three[i][0];
            if (CarculateCardsValue2(type, 3, v) > T && v <= CV_K) return true;
        }
        return false;
    };
    bool low = false;
    switch (tableType) {
        case CT_Single:
            for (int i = 0; i < singles && T <= CV_Q; ++i) {
                if (lord.tts_One[i] > T && lord.tts_One[i] <= CV_K) low = true;
            }
            break;
        case CT_Double:
            // Pairs are valued at twice the card plus 1000, as in FollowPartner, so 2 * 13 + 1000
            // = 1026 ends the search for table pairs of 13 and up. The 2039 for triples follows
            // the same way from 3 * 13 + 2000.
            for (int i = 0; i < pairs && T < 1026; ++i) {
                const int v = lord.tts_Two[i][0];
                if (CarculateCardsValue2(CT_Double, 2, v) > T && v <= CV_K) low = true;
            }
            break;
        case CT_Three: low = T < 2039 && lowTriple(CT_Three); break;
        case CT_Three1: low = T < 3039 && lowTriple(CT_Three1); break;
        case CT_Three2: low = lowTriple(CT_Three2); break;
        default: return -1;
    }
    if (low) return -1;

    // Leftovers: the landlord lets the play pass when its top leftover groups
    // are the stronger. The pre farmer's tables are read only within their
    // counts: a leftover count above a table's count would index below it.
    const int preSingles = ai_follow::Entries(pre.tts_One_num, PlayingCards::kMaxSingles);
    const int a = lord.Get_one_card_shenyu();
    const int b = pre.Get_one_card_shenyu();
    int k1 = 0, k2 = 0;
    // Compares the a-th highest single of both hands, so both indexes use the landlord's count a.
    // The tests before it keep either index from going negative.
    if (singles > 1 && preSingles > 1 && a > 1 && b > 1 && preSingles - a >= 0 && singles - a >= 0 &&
        pre.tts_One[preSingles - a] < lord.tts_One[singles - a]) {
        for (int i = singles - 1; i >= 0 && i >= singles - a; --i) {
            const int v = lord.tts_One[i];
            // Cards above CV_Q count as 0 and add nothing to the tally. Leftovers of 11 and 9
            // against 8 and 10 give 2 and then 1, which makes Tally true and the play passes.
            const int below = v <= CV_Q ? CountBelow(v, pre.tts_One, preSingles, b) : 0;
            if (Tally(below, &k1, &k2)) return 0;
        }
    }
    const int prePairs = ai_follow::Entries(pre.tts_Two_num, PlayingCards::kMaxPairs);
    const int pa = lord.Get_two_card_shenyu();
    const int pb = pre.Get_two_card_shenyu();
    if (pairs > 1 && prePairs > 1 && pa > 1 && pb > 1) {
        signed char prePairValues[PlayingCards::kMaxPairs];
        for (int j = 0; j < prePairs; ++j) prePairValues[j] = pre.tts_Two[j][0];
        for (int i = pairs - 1; i >= 0 && i >= pairs - pa; --i) {
            // k1 and k2 are not reset after the singles, so both kinds are judged together: one
            // single with 1 below and one pair with 2 below are enough to pass.
            if (Tally(CountBelow(lord.tts_Two[i][0], prePairValues, prePairs, pb), &k1, &k2)) return 0;
        }
    }
    const int preTriples = ai_follow::Entries(pre.tts_Three_num, PlayingCards::kMaxThrees);
    if (triples > 1 && preTriples > 1) {
        signed char preTripleValues[PlayingCards::kMaxThrees];
        for (int j = 0; j < preTriples; ++j) preTripleValues[j] = pre.tts_Three[j][0];
        // Triples are judged on their own, so what singles and pairs added is dropped first.
        k1 = 0;
        k2 = 0;
        bool stronger = false;
        for (int i = 0; i < triples; ++i) {
            // Keeping only the last result is enough: the counters never shrink, so once Tally is
            // true it stays true. All of the pre farmer's triples are compared, as no leftover
            // count limits them.
            stronger = Tally(CountBelow(lord.tts_Three[i][0], preTripleValues, preTriples, preTriples), &k1, &k2);
        }
        if (stronger) return 0;
    }
    return -1;
}
