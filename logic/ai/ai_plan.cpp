// The finishing plans: a seat's hand split into a sequence of plays, each
// marked safe when no opponent holds a play of its type and size above it.
// When at most three plays can be beaten the plan picks the play to lead so
// that the seat can win the lead back with a safe play of the same type.
//
// The farmers' plan watches the landlord and tells the partner to hold back
// (m_PartnerShowHand); the landlord's plan watches both farmers and writes no
// flag. The planned plays are set aside in the hand's tentative list in plan
// order, and every card is put back before the plan answers.
#include "ai/ai_support.h"

namespace {

constexpr int kMaxPlannedPlays = 20;  // a hand of 20 cards makes at most 20 plays
constexpr int kMaxUnsafePlays = 3;

thread_local bool g_planShortcut = true;  // a test seam, per thread like the others

struct PlannedPlay {
    int type;
    int count;
    int value;
    int offset;  // where its cards start in the tentative list
    bool safe;
};

class FinishingPlan {
public:
    FinishingPlan(CGame& game, int seat, bool forLandlord)
        : game_(game), seat_(seat), forLandlord_(forLandlord), wild_(game.m_current_laiziValue),
          hand_(game.GetUserClassForFlags(seat)) {
        const int lord = game.m_nCurrentLord;
        if (forLandlord) {
            opponents_[0] = game.GetUserClassForFlags(ai::NextFarmer(lord));
            opponents_[1] = game.GetUserClassForFlags(ai::PreFarmer(lord));
            opponentCount_ = 2;
        } else {
            opponents_[0] = game.GetUserClassForFlags(lord);
            opponentCount_ = 1;
        }
    }

    int Run(int* count, CCard* out, int value);

private:
    enum class Recorded { kOk, kStuck, kTooManyUnsafe };

    bool Usable() const {
        if (hand_ == nullptr) return false;
        for (int i = 0; i < opponentCount_; ++i) {
            if (opponents_[i] == nullptr) return false;
        }
        return true;
    }
    bool AnyOpponentBeats(int type, int need, int value) const {
        for (int i = 0; i < opponentCount_; ++i) {
            if (ai::HoldsPlayAbove(opponents_[i], type, need, value, wild_)) return true;
        }
        return false;
    }
    int NextPlay(int* count, CCard* cards) const;
    Recorded Record(int type, int count, CCard* cards);
    int Choose(int value, bool* clearPartner) const;
    int ChooseTwoUnsafe(int value, bool* clearPartner) const;
    int ChooseThreeUnsafe(int value) const;
    bool FailsAgainstWholeHand(const PlannedPlay& k, bool anyType) const;
    int Lead(int index, int* count, CCard* out);
    void SetPartnerFlag(int flag) const;
    // True when planning on cannot change the answer: with a first play to
    // answer (value above 0) a plan of three unsafe plays is never led, nor
    // is a farmer's plan of two whose first play is unsafe when it answers a
    // value of 2 or more, and a plan of four is given up, so the plan
    // answers no either way; the one difference, that the plan that ends
    // clears the partner's flag, is none when there is no partner's flag
    // (the landlord's plan) or it is clear already.
    bool CannotBeLed(int value) const {
        if (!g_planShortcut || value == 0) return false;
        const int unsafe = n_ - safe_;
        const bool farmerStuck = !forLandlord_ && value >= 2 && n_ > 0 && !plays_[0].safe && unsafe >= 2;
        if (unsafe < kMaxUnsafePlays && !farmerStuck) return false;
        if (forLandlord_) return true;
        const PlayingCards* partner = game_.GetOtherUserClassForFlags(seat_);
        return partner == nullptr || partner->m_PartnerShowHand == 0;
    }
    int FirstUnsafeOfType(int type, int skip) const {
        for (int i = 0; i < n_; ++i) {
            if (!plays_[i].safe && plays_[i].type == type && i != skip) return i;
        }
        return -1;
    }

    CGame& game_;
    const int seat_;
    const bool forLandlord_;
    const int wild_;
    PlayingCards* hand_;
    PlayingCards* opponents_[2] = {nullptr, nullptr};
    int opponentCount_ = 0;
    PlannedPlay plays_[kMaxPlannedPlays] = {};
    int n_ = 0;
    int safe_ = 0;
};

int FinishingPlan::NextPlay(int* count, CCard* cards) const {
    PlayingCards* h = hand_;
    // The rest as one play, unless it is a four with kickers, or a bomb would
    // go out inside another play.
    int t = h->Get_Current_All_Cards(count, cards, 0);
    if (t != CT_Invalid && t != CT_FourD && t != CT_FourTD && !(h->tts_Bomb_num > 0 && t != CT_Bomb)) return t;

    static constexpr ai::Take kLong[] = {
        {&PlayingCards::Get_ThreeD2_Cards, 0}, {&PlayingCards::Get_ThreeD1_Cards, 0},
        {&PlayingCards::Get_ThreeS_Cards, 0},  {&PlayingCards::Get_DoubleS_Cards, 0},
        {&PlayingCards::Get_SingleS_Cards, 0},
    };
    t = ai::FirstTake(h, kLong, count, cards);
    if (t != CT_Invalid) return t;

    if (h->tts_Three_num >= 1 && h->tts_Two_num == 1) {
        // The one pair goes alone unless an opponent can beat it; then it
        // rides with a triple.
        t = h->Get_Double_Cards(count, cards, 0);
        if (t != CT_Invalid) {
            if (!AnyOpponentBeats(CT_Double, *count, ai::PlayValue(CT_Double, *count, cards, wild_))) return t;
            t = h->Get_Three2_Cards(count, cards, 0);
            if (t != CT_Invalid) return t;
        }
    } else {
        t = h->Get_Three2_Cards(count, cards, 0);
        if (t != CT_Invalid) return t;
    }

    static constexpr ai::Take kMiddle[] = {
        {&PlayingCards::Get_Three1_Cards, 0},         {&PlayingCards::Get_Three2_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three1_Cards_for_value, CV_Two}, {&PlayingCards::Get_Three_Cards, 0},
        {&PlayingCards::Get_Three_Cards_for_value, CV_Two},  {&PlayingCards::Get_Double_Cards, 0},
        {&PlayingCards::Get_Double_Cards_for_value, CV_Two},
    };
    t = ai::FirstTake(h, kMiddle, count, cards);
    if (t != CT_Invalid) return t;

    const int singles = ai::Bounded(h->tts_One_num, PlayingCards::kMaxSingles);
    for (int i = 0; i < singles; ++i) {
        t = h->Get_One_Cards(count, cards, h->tts_One[i]);
        if (t != CT_Invalid) return t;
    }

    t = h->Get_One_Cards(count, cards, CV_Two);
    if (t != CT_Invalid) return t;
    // A lone joker; both jokers stay together as the rocket.
    if (h->tts_SmallKing == 1 && (t = h->Get_One_Cards(count, cards, CV_SmallJoker)) != CT_Invalid) return t;
    if (h->tts_BigKing == 1 && (t = h->Get_One_Cards(count, cards, CV_BigJoker)) != CT_Invalid) return t;
    t = h->Get_Bomb_Cards(count, cards, 0);
    if (t != CT_Invalid) return t;
    return h->Get_KingBomb_Cards(count, cards, 0);
}

FinishingPlan::Recorded FinishingPlan::Record(int type, int count, CCard* cards) {
    if (n_ >= kMaxPlannedPlays || count < 1 || count > MAX_PLAY_CARDS) return Recorded::kStuck;
    PlannedPlay& p = plays_[n_];
    p.type = type;
    p.count = count;
    p.value = ai::PlayValue(type, count, cards, wild_);
    p.safe = !AnyOpponentBeats(type, count, p.value);
    p.offset = hand_->m_WillCount;
    const int before = hand_->m_nCardsCount;
    // A take that fails or removes nothing would plan the same cards forever.
    if (hand_->Will_play(count, cards) != 0 || hand_->m_nCardsCount >= before) return Recorded::kStuck;
    ++n_;
    if (p.safe) ++safe_;
    if (n_ - safe_ > kMaxUnsafePlays) return Recorded::kTooManyUnsafe;
    return Recorded::kOk;
}

// True when a farmer's whole hand stands against leading the unsafe play k:
// the farmers' plan fails when the landlord's hand is one play of k's type;
// the landlord's plan when a farmer's whole hand (read with k's type forced,
// as exactly that type, or as any play when anyType) is worth more than k.
bool FinishingPlan::FailsAgainstWholeHand(const PlannedPlay& k, bool anyType) const {
    if (!forLandlord_) return ai::WholeHandType(opponents_[0], wild_, k.type) == k.type;
    int values[2] = {0, 0};
    for (int i = 0; i < opponentCount_; ++i) {
        const int t = ai::WholeHandType(opponents_[i], wild_, k.type);
        if (t == CT_Invalid || (!anyType && t != k.type)) continue;
        values[i] = ai::WholeHandValue(opponents_[i], t, wild_);
    }
    if (values[0] == 0 && values[1] == 0) return false;
    CCard check[MAX_PLAY_CARDS];
    if (hand_->GetWillPlayingCards(k.offset, k.count, check) != 0) return true;
    return k.value < values[0] || k.value < values[1];
}

int FinishingPlan::ChooseTwoUnsafe(int value, bool* clearPartner) const {
    if (!forLandlord_ && !(value < 2 || plays_[0].safe)) return -1;
    for (int mi = 0; mi < n_; ++mi) {
        const PlannedPlay& m = plays_[mi];
        if (!m.safe) continue;
        if (!forLandlord_ && value >= 1 && mi == 0) continue;
        const int ki = FirstUnsafeOfType(m.type, -1);
        if (ki < 0) continue;
        const PlannedPlay& k = plays_[ki];
        if (FailsAgainstWholeHand(k, false)) return -1;
        if (safe_ == 1 && (forLandlord_ || value == 0)) {
            if (!forLandlord_) {
                PlayingCards* lord = opponents_[0];
                const bool lordAnswers = ai::HoldsPlayAbove(lord, m.type, m.count, m.value - 1, wild_);
                const bool fewSpare =
                    (m.type == CT_Single && lord->Get_one_card_shenyu() < 2) ||
                    (m.type == CT_Double && lord->Get_two_card_shenyu() < 2);
                *clearPartner = lordAnswers && fewSpare;
            }
            return ki;
        }
        // Keep back the strongest safe play of m's type to win the lead back
        // (m itself when it already answers the table), lead another safe one.
        int kept = mi;
        if (value == 0 || game_.m_currentPlayCardsType != m.type) {
            for (int i = 0; i < n_; ++i) {
                if (plays_[i].safe && plays_[i].type == m.type && plays_[i].value > plays_[kept].value) kept = i;
            }
            // The earliest of equal values.
            for (int i = 0; i < kept; ++i) {
                if (plays_[i].safe && plays_[i].type == m.type && plays_[i].value == plays_[kept].value) {
                    kept = i;
                    break;
                }
            }
        }
        for (int i = 0; i < n_; ++i) {
            if (i != kept && plays_[i].safe && plays_[i].type != CT_Bomb && plays_[i].type != CT_KingBomb) return i;
        }
        return ki;
    }
    return -1;
}

int FinishingPlan::ChooseThreeUnsafe(int value) const {
    if (safe_ < 2 || value != 0) return -1;
    int taken[2] = {-1, -1};
    int found = 0;
    for (int mi = 0; mi < n_ && found < 2; ++mi) {
        if (!plays_[mi].safe) continue;
        const int ki = FirstUnsafeOfType(plays_[mi].type, -1);
        if (ki < 0 || ki == taken[0]) continue;
        if (FailsAgainstWholeHand(plays_[ki], true)) return -1;
        taken[found++] = ki;
    }
    return found == 2 ? taken[0] : -1;
}

int FinishingPlan::Choose(int value, bool* clearPartner) const {
    const int unsafe = n_ - safe_;
    if (n_ < 1) return -1;
    if (unsafe == 0) return 0;
    if (unsafe == 1) {
        for (int i = 0; i < n_; ++i) {
            if (plays_[i].safe) return i;
        }
        return -1;
    }
    if (unsafe == 2 && safe_ >= 1) return ChooseTwoUnsafe(value, clearPartner);
    if (unsafe == 3) return ChooseThreeUnsafe(value);
    return -1;
}

void FinishingPlan::SetPartnerFlag(int flag) const {
    if (forLandlord_) return;
    PlayingCards* partner = game_.GetOtherUserClassForFlags(seat_);
    if (partner != nullptr) partner->m_PartnerShowHand = static_cast<signed char>(flag);
}

int FinishingPlan::Lead(int index, int* count, CCard* out) {
    const PlannedPlay& p = plays_[index];
    const int copied = hand_->GetWillPlayingCards(p.offset, p.count, out);
    hand_->Will_Un_play();
    if (copied != 0) return CT_Invalid;
    *count = p.count;
    return p.type;
}

int FinishingPlan::Run(int* count, CCard* out, int value) {
    if (!Usable() || count == nullptr || out == nullptr) return CT_Invalid;
    const bool tableFree = game_.m_currentPlayCardsType == CT_Invalid;
    int n = 0;
    CCard cards[MAX_PLAY_CARDS];

    // The first play answers the table when asked to.
    const int threshold = forLandlord_ ? 1 : 2;
    if (value >= threshold && !tableFree) {
        const int type = game_.m_currentPlayCardsType;
        const int need = game_.m_currentPlayCardsCount;
        if (ai::HoldsPlayAbove(hand_, type, need, value, wild_, cards)) {
            if (Record(type, need, cards) == Recorded::kTooManyUnsafe) {
                hand_->Will_Un_play();
                return CT_Invalid;
            }
        } else if (!forLandlord_) {
            return CT_Invalid;
        }
    }

    while (hand_->m_nCardsCount > 0 && n_ < kMaxPlannedPlays) {
        if (CannotBeLed(value)) break;
        const int type = NextPlay(&n, cards);
        if (type == CT_Invalid) break;
        const Recorded r = Record(type, n, cards);
        if (r == Recorded::kStuck) break;
        if (r == Recorded::kTooManyUnsafe) {
            hand_->Will_Un_play();
            return CT_Invalid;
        }
    }

    bool clearPartner = false;
    const int chosen = Choose(value, &clearPartner);
    if (chosen < 0) {
        hand_->Will_Un_play();
        SetPartnerFlag(0);
        return CT_Invalid;
    }
    const int r = Lead(chosen, count, out);
    if (r != CT_Invalid) SetPartnerFlag(clearPartner ? 0 : 1);
    return r;
}

}  // namespace

void ai::UseFinishingPlanShortcut(bool on) { g_planShortcut = on; }

int CGame::CardsPrompt_preand_next_Patch1(int* count, CCard* out, int seat, int value) {
    const bool tableFree = m_currentPlayCardsType == CT_Invalid;
    if ((value == 0 && !tableFree) || (value > 0 && tableFree)) return CT_Invalid;
    if (seat == m_nCurrentLord || GetUserClassForFlags(seat) == nullptr) return CT_Invalid;
    return FinishingPlan(*this, seat, false).Run(count, out, value);
}

int CGame::CardsPrompt_loard_Patch1(int* count, CCard* out, int seat, int value) {
    if (seat != m_nCurrentLord || GetUserClassForFlags(seat) == nullptr) return CT_Invalid;
    return FinishingPlan(*this, seat, true).Run(count, out, value);
}
