// The computer landlord's free lead: close to the end (a hand that goes out,
// a bomb advantage that allows a finishing plan, a farmer with one or two
// plain cards), then a walk down the families from the lowest card's, each
// family's entries in table order, refusing a play that a farmer one play
// from going out beats with his whole hand; bombs and a last row after it.
#include <algorithm>

#include "ai/ai_support.h"

namespace {

using ai::Bounded;
using ai::kFamilyPairStraights;
using ai::kFamilyPairs;
using ai::kFamilyPlanes;
using ai::kFamilySingles;
using ai::kFamilyStraights;
using ai::kFamilyTriples;

// A farmer who holds one or two cards that make no play together.
bool PlainCards(const PlayingCards* h) {
    // A pair fails this test: it is two cards but a single play, so the two counts differ.
    return h->m_nCardsCount >= 1 && h->m_nCardsCount <= 2 && h->m_nCardsCount == h->m_PlayNum;
}

// Built on the stack for one request and then dropped. It owns none of the three hands it points
// to, and Usable must be true before Walk or CloseToTheEnd runs, because both use the pointers
// without a null test.
class LordLead {
public:
    // The own hand comes from seat while the farmers come from the current lord, so the three fit
    // together only when seat is the lord. Both CGame entry points check that before they build
    // the object.
    LordLead(CGame& game, int seat)
        : game_(game), wild_(game.m_current_laiziValue), hand_(game.GetUserClassForFlags(seat)),
          next_(game.GetUserClassForFlags(ai::NextFarmer(game.m_nCurrentLord))),
          pre_(game.GetUserClassForFlags(ai::PreFarmer(game.m_nCurrentLord))) {}

    bool Usable() const { return hand_ != nullptr && next_ != nullptr && pre_ != nullptr; }
    int Walk(int* count, CCard* out, int family);
    int CloseToTheEnd(int* count, CCard* out, int seat);

private:
    // A candidate in count/out is refused when it is no play, or when the pre
    // farmer, then the next farmer, is one play from going out with a whole
    // hand of its type worth more.
    bool Refused(int type, const int* count, const CCard* out) const {
        // This comes first because count and out are worth reading only when the getter named a
        // valid type.
        if (type == CT_Invalid) return true;
        const int mine = ai::PlayValue(type, *count, out, wild_);
        for (const PlayingCards* f : {pre_, next_}) {
            if (f->m_PlayNum != 1 || ai::WholeHandType(f, wild_, 0) != type) continue;
            // Only a strictly higher value refuses. Against a candidate worth 9, a farmer's last
            // play of the same type worth 9 lets it pass and one worth 10 stops it.
            if (ai::WholeHandValue(f, type, wild_) > mine) return true;
        }
        return false;
    }
    // The first entry of the getter over indexes 0 .. entries-1 not refused.
    int FirstUnrefused(ai::Getter get, int entries, int* count, CCard* out) const {
        // With no entries the loop is skipped and the answer is CT_Invalid. After refusals count
        // and out may still hold the last candidate, so callers must go by the returned type
        // alone.
        for (int i = 0; i < entries; ++i) {
            const int r = (hand_->*get)(count, out, i);
            if (!Refused(r, count, out)) return r;
        }
        return CT_Invalid;
    }
    int Block(int family, int* count, CCard* out) const;

    CGame& game_;
    const int wild_;
    PlayingCards* hand_;
    PlayingCards* next_;
    PlayingCards* pre_;
};

int LordLead::Block(int family, int* count, CCard* out) const {
    PlayingCards* h = hand_;
    switch (family) {
        case kFamilySingles: {
            // The count is tested before tts_One[0] is read below, so an empty table is never used
            // as a source.
            if (h->tts_One_num < 1 || h->Get_one_card_shenyu() < 1) return CT_Invalid;
            // Only the first single is tried. If it is refused the family gives up, and no higher
            // single is looked for, unlike the pairs and straights, which go through their whole
            // table.
            const int r = h->Get_One_Cards(count, out, h->tts_One[0]);
            return Refused(r, count, out) ? CT_Invalid : r;
        }
        case kFamilyPairs:
            if (h->tts_Two_num < 1 || h->Get_two_card_shenyu() < 1) return CT_Invalid;
            return FirstUnrefused(&PlayingCards::Get_Double_Cards, Bounded(h->tts_Two_num, PlayingCards::kMaxPairs),
                                  count, out);
        case kFamilyPairStraights:
            return FirstUnrefused(&PlayingCards::Get_DoubleS_Cards,
                                  Bounded(h->tts_DoubleShun_num, PlayingCards::kMaxPairStraights), count, out);
        case kFamilyStraights:
            return FirstUnrefused(&PlayingCards::Get_SingleS_Cards,
                                  Bounded(h->tts_SingleShun_num, PlayingCards::kMaxStraights), count, out);
        case kFamilyPlanes: {
            const int planes = Bounded(h->tts_ThreeShun_num, PlayingCards::kMaxPlanes);
            // Each getter runs over all planes before the next getter starts. With two planes the
            // order is D2 on 0 and 1, D1 on 0 and 1, then S on 0 and 1, so a D2 play from the
            // second plane goes ahead of a D1 play from the first.
            for (ai::Getter get : {&PlayingCards::Get_ThreeD2_Cards, &PlayingCards::Get_ThreeD1_Cards,
                                   &PlayingCards::Get_ThreeS_Cards}) {
                const int r = FirstUnrefused(get, planes, count, out);
                if (r != CT_Invalid) return r;
            }
            return CT_Invalid;
        }
        case kFamilyTriples: {
            const int triples = Bounded(h->tts_Three_num, PlayingCards::kMaxThrees);
            // Same nesting as for the planes: a Three2 play from any triple is preferred to a
            // Three1 play, and the bare triple comes last.
            for (ai::Getter get : {&PlayingCards::Get_Three2_Cards, &PlayingCards::Get_Three1_Cards,
                                   &PlayingCards::Get_Three_Cards}) {
                const int r = FirstUnrefused(get, triples, count, out);
                if (r != CT_Invalid) return r;
            }
            return CT_Invalid;
        }
        default:
            return CT_Invalid;
    }
}

// Starts at the given family and moves only forward through kWalk, without wrapping round.
// Starting at the straights, it tries straights, planes and triples, and pairs are not visited.
int LordLead::Walk(int* count, CCard* out, int family) {
    PlayingCards* h = hand_;
    const int plays = h->m_PlayNum;
    // Nothing but unrelated cards: the highest of one or two, else the lowest.
    if (h->m_nCardsCount == plays && ai::BombsAndRocket(h) == 0) {
        const int v = h->m_nCardsCount < 3 ? ai::HighestValue(h) : ai::LowestValue(h);
        return h->Get_One_Cards(count, out, v);
    }

    static constexpr int kWalk[] = {kFamilySingles,   kFamilyPairs,  kFamilyPairStraights,
                                    kFamilyStraights, kFamilyPlanes, kFamilyTriples};
    int f = family;
    for (std::size_t b = 0; b < sizeof(kWalk) / sizeof(kWalk[0]); ++b) {
        // Entries before the starting family are skipped here. After a family fails, f is set to
        // the next entry, so every later round matches.
        if (f != kWalk[b]) continue;
        const int r = Block(f, count, out);
        if (r != CT_Invalid) return r;
        // CT_Invalid in f marks that the walk went past the last family; the test after the bombs
        // relies on it.
        f = b + 1 < sizeof(kWalk) / sizeof(kWalk[0]) ? kWalk[b + 1] : CT_Invalid;
    }

    // Bombs are led once they make up at least half of the plays: two bombs pass with four plays
    // (4 >= 4) but not with five. Bomb 0 is asked for before the rocket.
    if (2 * ai::BombsAndRocket(h) >= plays) {
        int r = h->Get_Bomb_Cards(count, out, 0);
        if (r == CT_Invalid && h->tts_KingBomb == 1) r = h->Get_KingBomb_Cards(count, out, 0);
        if (r != CT_Invalid) return r;
    }
    // A starting family that is not in kWalk leaves f unchanged, so no family was tried and the
    // last row is not used either.
    if (f != CT_Invalid) return CT_Invalid;

    const int whole = h->Get_Current_All_Cards(count, out, 0);
    if (whole != CT_Invalid) return whole;
    // The second member is a table index for the plain getters but a card value for Get_One_Cards
    // and the _for_value ones, hence the mix of 0 and CV_Two. These plays do not pass through
    // Refused, so one that the walk turned down can still be led here.
    static constexpr ai::Take kLast[] = {
        {&PlayingCards::Get_ThreeD2_Cards, 0},
        {&PlayingCards::Get_ThreeD1_Cards, 0},
        {&PlayingCards::Get_ThreeS_Cards, 0},
        {&PlayingCards::Get_DoubleS_Cards, 0},
        {&PlayingCards::Get_SingleS_Cards, 0},
        {&PlayingCards::Get_Three2_Cards, 0},
        {&PlayingCards::Get_Three1_Cards, 0},
        {&PlayingCards::Get_Three2_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three1_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Double_Cards_for_value, CV_Two},
        {&PlayingCards::Get_One_Cards, CV_Two},
        {&PlayingCards::Get_Double_Cards, 0},
    };
    return ai::FirstTake(h, kLast, count, out);
}

// The steps run from the surest win down. CT_Invalid means that the end is not near, and
// CardsPrompt_loard then goes on to Walk.
int LordLead::CloseToTheEnd(int* count, CCard* out, int seat) {
    PlayingCards* h = hand_;
    int r = h->Get_Current_All_Cards(count, out, 15);
    if (r != CT_Invalid) return r;

    // The farmers' bombs are added together and a tie is enough: one against one passes, one
    // against two does not, and none against none passes too.
    if (ai::BombsAndRocket(h) >= ai::BombsAndRocket(next_) + ai::BombsAndRocket(pre_)) {
        r = game_.CardsPrompt_loard_Patch1(count, out, seat, 0);
        if (r != CT_Invalid) return r;
    }

    if (!PlainCards(next_) && !PlainCards(pre_)) return CT_Invalid;

    // Combinations go first because a farmer with one or two unrelated cards has none of his own
    // to answer with.
    static constexpr ai::Take kCombinations[] = {
        {&PlayingCards::Get_ThreeD2_Cards, 0},
        {&PlayingCards::Get_ThreeD1_Cards, 0},
        {&PlayingCards::Get_ThreeS_Cards, 0},
        {&PlayingCards::Get_DoubleS_Cards, 0},
        {&PlayingCards::Get_SingleS_Cards, 0},
        {&PlayingCards::Get_Three2_Cards, 0},
        {&PlayingCards::Get_Three1_Cards, 0},
        {&PlayingCards::Get_Three2_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three1_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three_Cards, 0},
        {&PlayingCards::Get_Three_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Double_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Double_Cards, 0},
        {&PlayingCards::Get_FourD_Cards, 0},
    };
    r = ai::FirstTake(h, kCombinations, count, out);
    if (r != CT_Invalid) return r;

    const int n = h->m_nCardsCount;
    if (n > 2 && n == h->m_PlayNum) {
        // The lowest card he must beat: the higher of the two farmers' lowest
        // when both are down to two cards, else the short farmer's.
        const bool nextShort = next_->m_nCardsCount <= 2;
        const bool preShort = pre_->m_nCardsCount <= 2;
        int least = 0;
        if (nextShort && preShort) {
            // If next's lowest card is 5 and pre's is 9, least becomes 9.
            least = std::max(ai::LowestValue(next_), ai::LowestValue(pre_));
        } else {
            least = ai::LowestValue(nextShort ? next_ : pre_);
        }
        CCard cards[MAX_PLAY_CARDS];
        const int held = h->CopyCards(cards);
        CCard found[MAX_PLAY_CARDS];
        // The bound passed is one under least, so 8 for a least of 9. A result of 0 is taken as a
        // find, with the card in found[0].
        if (CGame_Base::Search_Single(held, cards, 1, found, least - 1) == 0) {
            // The highest card is not spent here: with 4, 7 and K in hand and K found, the 4 is
            // led instead.
            if (found[0].value == ai::HighestValue(h)) return h->Get_One_Cards(count, out, ai::LowestValue(h));
            out[0] = found[0];
            *count = 1;
            return CT_Single;
        }
    }

    // The highest card is the rule. The one exception is a pre farmer with exactly two cards whose
    // best is above the landlord's: with K against his A the lowest is led, while K against K
    // still leads the K.
    if (pre_->m_nCardsCount != 2 || ai::HighestValue(h) >= ai::HighestValue(pre_)) {
        return h->Get_One_Cards(count, out, ai::HighestValue(h));
    }
    return h->Get_One_Cards(count, out, ai::LowestValue(h));
}

}  // namespace

int CGame::CardsPrompt_loard_onecard(int* count, CCard* out, int seat) {
    // Answers only a free lead by the landlord; with a play on the table or another seat asking,
    // count and out stay untouched.
    if (m_currentPlayCardsType != CT_Invalid || seat != m_nCurrentLord || count == nullptr || out == nullptr) {
        return CT_Invalid;
    }
    LordLead lead(*this, seat);
    if (!lead.Usable()) return CT_Invalid;
    return lead.CloseToTheEnd(count, out, seat);
}

int CGame::CardsPrompt_loard(int* count, CCard* out, int seat) {
    if (m_currentPlayCardsType != CT_Invalid || seat != m_nCurrentLord || count == nullptr || out == nullptr) {
        return CT_Invalid;
    }
    LordLead lead(*this, seat);
    if (!lead.Usable()) return CT_Invalid;
    // The endgame rules go first, since Walk would otherwise break up a hand that can go out in
    // one play. That call builds its own LordLead, and lead here serves only Walk.
    const int r = CardsPrompt_loard_onecard(count, out, seat);
    if (r != CT_Invalid) return r;
    return lead.Walk(count, out, CardsPrompt_type(seat));
}
