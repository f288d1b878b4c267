// The computer farmers' free leads. The next farmer plays right after the
// landlord, the pre farmer right before him; their leads are twins: rules
// for the end of the round first (a hand that goes out, a partner one card or
// one play from going out, a landlord without bombs, a remembered play, a
// landlord with one or two plain cards), then a walk down the families from
// the lowest card's. At each family a landlord whose last play is of that
// family is answered with a play he cannot beat, where the hand has one; the
// next farmer also asks what its partner would lead. Bombs and 2s come last.
#include "ai/ai_support.h"

namespace {

using ai::Bounded;
using ai::kFamilyPairStraights;
using ai::kFamilyPairs;
using ai::kFamilyPlanes;
using ai::kFamilySingles;
using ai::kFamilyStraights;
using ai::kFamilyTriples;

// Whole hand read with forced type 15: no play type, so in a round with a
// wild value only a single, a bomb or the rocket is recognised.
constexpr int kForcedNoType = 15;

bool PlainCards(const PlayingCards* h) {
    return h->m_nCardsCount >= 1 && h->m_nCardsCount <= 2 && h->m_nCardsCount == h->m_PlayNum;
}

void ClearMemo(PlayingCards* h) {
    h->m_MemoType = -1;
    h->m_MemoCount = 0;
    h->m_MemoValue = 0;
}

class FarmerLead {
public:
    FarmerLead(CGame& game, int seat, bool next)
        : game_(game), seat_(seat), next_(next), wild_(game.m_current_laiziValue),
          hand_(game.GetUserClassForFlags(seat)), lord_(game.GetUserClassForFlags(game.m_nCurrentLord)),
          partner_(game.GetOtherUserClassForFlags(seat)) {}

    bool Usable() const { return hand_ != nullptr && lord_ != nullptr && partner_ != nullptr; }
    int CloseToTheEnd(int* count, CCard* out);
    int Walk(int* count, CCard* out);

private:
    struct Play {
        int type = CT_Invalid;
        int count = 0;
        int value = 0;
    };

    int PartnerWithOneCard(int* count, CCard* out) const;
    int NextPartnerWithOnePlay(int* count, CCard* out) const;
    int PrePartnerWithOnePlay(int* count, CCard* out) const;
    int Memo(int* count, CCard* out) const;
    int LastCards(int* count, CCard* out) const;

    // The landlord's last play: his whole hand when it is one play.
    Play LordsLast() const {
        Play p;
        if (lord_->m_PlayNum != 1) return p;
        p.type = ai::WholeHandType(lord_, wild_, 0);
        if (p.type != CT_Invalid) {
            p.count = lord_->m_nCardsCount;
            p.value = ai::WholeHandValue(lord_, p.type, wild_);
        }
        return p;
    }
    // What the partner (the pre farmer) would lead now; asked once.
    const Play& PartnersLead() {
        if (!partnerAsked_) {
            partnerAsked_ = true;
            CCard cards[MAX_PLAY_CARDS];
            int n = 0;
            const int t = game_.CardsPrompt_normal_pre(&n, cards, ai::PreFarmer(game_.m_nCurrentLord));
            if (t != CT_Invalid) {
                partnerLead_.type = t;
                partnerLead_.count = n;
                partnerLead_.value = ai::PlayValue(t, n, cards, wild_);
            }
        }
        return partnerLead_;
    }
    // One row of a combination block: type X, its getter and table, the card
    // count n(i) and value w(i) of entry i.
    struct Row {
        int type;
        ai::Getter get;
        int entries;
        int start;
        bool counts;         // the partner check and the beat loop compare card counts
        bool lengthLoop;
        bool fallbackAlways;
    };
    template <class N, class W>
    int RunRow(const Row& row, const Play& last, N n, W w, int* count, CCard* out);
    int Block(int family, const Play& last, int* count, CCard* out);
    int Entry(ai::Getter get, int i, int* count, CCard* out) const { return (hand_->*get)(count, out, i); }

    CGame& game_;
    const int seat_;
    const bool next_;
    const int wild_;
    PlayingCards* hand_;
    PlayingCards* lord_;
    PlayingCards* partner_;
    bool partnerAsked_ = false;
    Play partnerLead_;
};

template <class N, class W>
int FarmerLead::RunRow(const Row& row, const Play& last, N n, W w, int* count, CCard* out) {
    const bool guard = last.type == row.type;
    if (guard) {
        const int lordCards = lord_->m_nCardsCount;
        if (next_) {
            const Play& p = PartnersLead();
            if (p.type == row.type && (!row.counts || p.count == n(0)) && p.value >= last.value) {
                const int r = Entry(row.get, 0, count, out);
                if (r != CT_Invalid) return r;
            }
        }
        for (int i = row.start; i < row.entries; ++i) {
            if ((row.counts && lordCards < n(i)) || w(i) >= last.value) {
                const int r = Entry(row.get, i, count, out);
                if (r != CT_Invalid) return r;
            }
        }
        if (row.lengthLoop) {
            for (int i = row.start; i < row.entries; ++i) {
                if (lordCards != n(i)) {
                    const int r = Entry(row.get, i, count, out);
                    if (r != CT_Invalid) return r;
                }
            }
        }
    }
    if (row.fallbackAlways || !guard) return Entry(row.get, 0, count, out);
    return CT_Invalid;
}

int FarmerLead::Block(int family, const Play& last, int* count, CCard* out) {
    PlayingCards* h = hand_;
    switch (family) {
        case kFamilySingles:
            if (h->tts_One_num >= 1 && h->Get_one_card_shenyu() >= 1) return h->Get_One_Cards(count, out, h->tts_One[0]);
            return CT_Invalid;
        case kFamilyPairs: {
            if (h->tts_Two_num < 1 || h->Get_two_card_shenyu() < 1) return CT_Invalid;
            // The landlord's last play is one pair: a pair at least as high.
            if (lord_->m_PlayNum == 1 && lord_->tts_Two_num == 1 && lord_->m_nCardsCount == 2) {
                const int lv = ai::WholeHandValue(lord_, CT_Double, wild_);
                if (next_) {
                    const Play& p = PartnersLead();
                    if (p.type == CT_Double && p.value >= lv) {
                        const int r = h->Get_Double_Cards(count, out, 0);
                        if (r != CT_Invalid) return r;
                    }
                }
                const int pairs = Bounded(h->tts_Two_num, PlayingCards::kMaxPairs);
                for (int k = 0; k < pairs; ++k) {
                    if (CGame_Base::CarculateCardsValue2(CT_Double, 2, h->tts_Two[k][0]) < lv) continue;
                    const int r = h->Get_Double_Cards(count, out, k);
                    if (r != CT_Invalid) return r;
                }
                return CT_Invalid;
            }
            return h->Get_Double_Cards(count, out, 0);
        }
        case kFamilyPairStraights: {
            const Row row{CT_DoubleS, &PlayingCards::Get_DoubleS_Cards,
                          Bounded(h->tts_DoubleShun_num, PlayingCards::kMaxPairStraights), 0, true, true, false};
            return RunRow(
                row, last, [h](int i) { return h->GetCountsDoubleS_Count(i); },
                [h](int i) { return h->GetCountsDoubleS_Value(i); }, count, out);
        }
        case kFamilyStraights: {
            const Row row{CT_SingleS, &PlayingCards::Get_SingleS_Cards,
                          Bounded(h->tts_SingleShun_num, PlayingCards::kMaxStraights), 1, true, true, false};
            return RunRow(
                row, last, [h](int i) { return static_cast<int>(h->GetCountsingles_Count(i)); },
                [h](int i) { return h->GetCountsingles_Value(i); }, count, out);
        }
        case kFamilyPlanes: {
            const int planes = Bounded(h->tts_ThreeShun_num, PlayingCards::kMaxPlanes);
            const struct {
                int type;
                ai::Getter get;
                int cardsPerValue;  // body and wings per plane value
            } rows[] = {{CT_ThreeTD, &PlayingCards::Get_ThreeD2_Cards, 5},
                        {CT_ThreeD, &PlayingCards::Get_ThreeD1_Cards, 4},
                        {CT_ThreeS, &PlayingCards::Get_ThreeS_Cards, 3}};
            for (const auto& r : rows) {
                const Row row{r.type, r.get, planes, 1, true, true, true};
                const int per = r.cardsPerValue;
                const int type = r.type;
                const int answer = RunRow(
                    row, last,
                    [h, per](int i) {
                        const int c = h->GetCountsThreeS_num_Count(i);
                        return c < 0 ? c : c / 3 * per;
                    },
                    [h, type](int i) { return h->GetCountsThreeS_num_Value(i, type); }, count, out);
                if (answer != CT_Invalid) return answer;
            }
            return CT_Invalid;
        }
        case kFamilyTriples: {
            const int triples = Bounded(h->tts_Three_num, PlayingCards::kMaxThrees);
            const struct {
                int type;
                ai::Getter get;
            } rows[] = {{CT_Three2, &PlayingCards::Get_Three2_Cards},
                        {CT_Three1, &PlayingCards::Get_Three1_Cards},
                        {CT_Three, &PlayingCards::Get_Three_Cards}};
            for (const auto& r : rows) {
                const Row row{r.type, r.get, triples, 1, false, false, true};
                const int type = r.type;
                const int answer = RunRow(
                    row, last, [](int) { return 0; },
                    [h, type](int i) {
                        return i < PlayingCards::kMaxThrees ? CGame_Base::CarculateCardsValue2(type, 3, h->tts_Three[i][0])
                                                            : 0;
                    },
                    count, out);
                if (answer != CT_Invalid) return answer;
            }
            return CT_Invalid;
        }
        default:
            return CT_Invalid;
    }
}

int FarmerLead::Walk(int* count, CCard* out) {
    PlayingCards* h = hand_;
    if (h->m_PartnerShowHand == 1) return CT_Invalid;  // the partner is finishing: no lead of our own
    int f = game_.CardsPrompt_type(seat_);
    const int plays = h->m_PlayNum;
    const Play last = LordsLast();

    static constexpr int kWalk[] = {kFamilySingles,   kFamilyPairs,  kFamilyPairStraights,
                                    kFamilyStraights, kFamilyPlanes, kFamilyTriples};
    constexpr int kBlocks = sizeof(kWalk) / sizeof(kWalk[0]);
    for (int b = 0; b < kBlocks; ++b) {
        if (f != kWalk[b]) continue;
        const int r = Block(f, last, count, out);
        if (r != CT_Invalid) return r;
        f = b + 1 < kBlocks ? kWalk[b + 1] : CT_Invalid;
    }

    if (2 * ai::BombsAndRocket(h) >= plays) {
        if (last.type == CT_Bomb) {
            const int bombs = Bounded(h->tts_Bomb_num, PlayingCards::kMaxBombs);
            for (int i = 1; i < bombs; ++i) {
                if (CGame_Base::CarculateBombCardsValue(h->tts_Bomb[i][0], h->tts_Bomb[i][1], wild_) < last.value) continue;
                const int r = h->Get_Bomb_Cards(count, out, i);
                if (r != CT_Invalid) return r;
            }
        }
        int r = h->Get_Bomb_Cards(count, out, 0);
        if (r == CT_Invalid && h->tts_KingBomb == 1) r = h->Get_KingBomb_Cards(count, out, 0);
        if (r != CT_Invalid) return r;
    }

    if (f != CT_Invalid) return CT_Invalid;
    static constexpr ai::Take kTwos[] = {
        {&PlayingCards::Get_Three2_Cards_for_value, CV_Two}, {&PlayingCards::Get_Three1_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three_Cards_for_value, CV_Two},  {&PlayingCards::Get_Double_Cards_for_value, CV_Two},
        {&PlayingCards::Get_One_Cards, CV_Two},
    };
    return ai::FirstTake(h, kTwos, count, out);
}

// The next farmer's partner holds one card: lead below it, keeping our bombs
// for winning the lead back first when the landlord cannot top them.
int FarmerLead::PartnerWithOneCard(int* count, CCard* out) const {
    PlayingCards* h = hand_;
    const int partnerCard = ai::LowestValue(partner_);
    if (partner_->m_nCardsCount != 1 || ai::LowestValue(h) >= partnerCard) return CT_Invalid;

    // The lowest card once the rocket and the bombs are set aside.
    CCard taken[MAX_PLAY_CARDS];
    int n = 0;
    if (h->tts_KingBomb == 1 && h->Get_KingBomb_Cards(&n, taken, 0) != CT_Invalid) h->Will_play(n, taken);
    for (int guard = 0; guard < PlayingCards::kMaxBombs && h->tts_Bomb_num > 0; ++guard) {
        if (h->Get_Bomb_Cards(&n, taken, 0) == CT_Invalid || h->Will_play(n, taken) != 0) break;
    }
    const int lowestLeft = h->m_nCardsCount > 0 ? ai::LowestValue(h) : 0;
    h->Will_Un_play();

    const bool lordHasBomb = lord_->tts_Bomb_num > 0;
    const bool lordHasRocket = lord_->tts_KingBomb == 1;
    const int lordBest = ai::StrongestBombValue(lord_, wild_);
    const bool lowLeft = lowestLeft != 0 && lowestLeft < partnerCard;
    const int bombs = Bounded(h->tts_Bomb_num, PlayingCards::kMaxBombs);
    for (int i = 0; i < bombs; ++i) {
        if (!lowLeft && h->tts_Bomb[i][0] == ai::LowestValue(h)) continue;
        const bool safe =
            (!lordHasBomb && !lordHasRocket) ||
            (lordHasBomb && !lordHasRocket &&
             CGame_Base::CarculateBombCardsValue(h->tts_Bomb[i][0], h->tts_Bomb[i][1], wild_) >= lordBest);
        if (!safe) continue;
        const int r = h->Get_Bomb_Cards(count, out, i);
        if (r != CT_Invalid) return r;
    }
    if (h->tts_KingBomb == 1) {
        const int r = h->Get_KingBomb_Cards(count, out, 0);
        if (r != CT_Invalid) return r;
    }
    return h->Get_One_Cards(count, out, ai::LowestValue(h));
}

// The partner is one play from going out: lead a play of its type below it
// (after a bomb that wins the lead back, or the rocket).
int FarmerLead::NextPartnerWithOnePlay(int* count, CCard* out) const {
    PlayingCards* h = hand_;
    if (partner_->m_PlayNum != 1) return CT_Invalid;
    const int t = ai::WholeHandType(partner_, wild_, 0);
    if (t == CT_Invalid) return CT_Invalid;
    const int v = ai::WholeHandValue(partner_, t, wild_);
    const int need = partner_->m_nCardsCount;
    CCard found[MAX_PLAY_CARDS];
    if (!ai::HoldsPlayAbove(h, t, need, 0, wild_, found) || ai::PlayValue(t, need, found, wild_) >= v) {
        return CT_Invalid;
    }
    if (lord_->tts_KingBomb != 1) {
        for (int i = 0; i < need; ++i) out[i] = found[i];
        *count = need;
        if (game_.CheckCardsInBomb(count, out, seat_, ai::StrongestBombValue(lord_, wild_)) == CT_Bomb) return CT_Bomb;
    }
    if (h->tts_KingBomb == 1) {
        const int r = h->Get_KingBomb_Cards(count, out, 0);
        if (r != CT_Invalid) return r;
    }
    for (int i = 0; i < need; ++i) out[i] = found[i];
    *count = need;
    return t;
}

int FarmerLead::PrePartnerWithOnePlay(int* count, CCard* out) const {
    PlayingCards* h = hand_;
    if (partner_->m_PlayNum != 1) return CT_Invalid;
    const int t = ai::WholeHandType(partner_, wild_, 0);
    if (t == CT_Invalid) return CT_Invalid;
    const int v = ai::WholeHandValue(partner_, t, wild_);
    const int need = partner_->m_nCardsCount;
    if (ai::BombsAndRocket(lord_) > 0 || ai::HoldsPlayAbove(lord_, t, need, v, wild_)) return CT_Invalid;
    // Above the landlord's whole hand when it is a play of that type.
    const int lordBest = ai::WholeHandType(lord_, wild_, 0) == t ? ai::WholeHandValue(lord_, t, wild_) : 0;
    CCard found[MAX_PLAY_CARDS];
    if (!ai::HoldsPlayAbove(h, t, need, lordBest, wild_, found) || ai::PlayValue(t, need, found, wild_) >= v) {
        return CT_Invalid;
    }
    for (int i = 0; i < need; ++i) out[i] = found[i];
    *count = need;
    if (game_.CheckCardsInBomb(count, out, seat_, 0) == CT_Bomb) return CT_Bomb;
    if (h->tts_KingBomb == 1) {
        const int r = h->Get_KingBomb_Cards(count, out, 0);
        if (r != CT_Invalid) return r;
    }
    for (int i = 0; i < need; ++i) out[i] = found[i];
    *count = need;
    return t;
}

// A play the seat meant to make when it bombed instead: led now if the hand
// still has one; the memo is dropped either way.
int FarmerLead::Memo(int* count, CCard* out) const {
    PlayingCards* h = hand_;
    if (h->m_MemoType == -1) return CT_Invalid;
    const int type = h->m_MemoType;
    const int need = h->m_MemoCount;
    const int above = next_ ? 0 : h->m_MemoValue;
    ClearMemo(h);
    if (need < 1 || need > MAX_PLAY_CARDS || !ai::HoldsPlayAbove(h, type, need, above, wild_, out)) return CT_Invalid;
    *count = need;
    return type;
}

// Against a landlord with one or two plain cards (or when the partner is
// finishing): a combination first, then the single he cannot beat.
int FarmerLead::LastCards(int* count, CCard* out) const {
    PlayingCards* h = hand_;
    if (!PlainCards(lord_) && h->m_PartnerShowHand != 1) return CT_Invalid;
    static constexpr ai::Take kCombinations[] = {
        {&PlayingCards::Get_ThreeD2_Cards, 0},
        {&PlayingCards::Get_ThreeD1_Cards, 0},
        {&PlayingCards::Get_ThreeS_Cards, 0},
        {&PlayingCards::Get_DoubleS_Cards, 0},
        {&PlayingCards::Get_SingleS_Cards, 0},
        {&PlayingCards::Get_Three2_Cards, 0},
        {&PlayingCards::Get_Three1_Cards, 0},
        {&PlayingCards::Get_Three_Cards, 0},
        {&PlayingCards::Get_Double_Cards, 0},
        {&PlayingCards::Get_Three2_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three1_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Three_Cards_for_value, CV_Two},
        {&PlayingCards::Get_Double_Cards_for_value, CV_Two},
        {&PlayingCards::Get_FourD_Cards, 0},
    };
    int r = ai::FirstTake(h, kCombinations, count, out);
    if (r != CT_Invalid) return r;

    const int n = h->m_nCardsCount;
    if (n > 2 && n == h->m_PlayNum) {
        if (lord_->m_nCardsCount == 2) {
            CCard cards[MAX_PLAY_CARDS];
            const int held = h->CopyCards(cards);
            CCard found[MAX_PLAY_CARDS];
            if (CGame_Base::Search_Single(held, cards, 1, found, ai::LowestValue(lord_) - 1) == 0) {
                out[0] = found[0];
                *count = 1;
                return CT_Single;
            }
        } else if (h->tts_KingBomb == 1) {
            // The highest card below the two jokers.
            r = h->Get_One_Cards(count, out, ai::CardValue(h, n - 3));
            if (r != CT_Invalid) return r;
        }
    }

    const int lordSecond = ai::CardValue(lord_, lord_->m_nCardsCount >= 2 ? 1 : 0);
    if (n == 2 && ai::HighestValue(h) < lordSecond) return h->Get_One_Cards(count, out, ai::LowestValue(h));
    r = h->Get_One_Cards(count, out, ai::HighestValue(h));
    if (r != CT_Invalid) return r;
    return h->Get_One_Cards(count, out, ai::LowestValue(h));
}

int FarmerLead::CloseToTheEnd(int* count, CCard* out) {
    PlayingCards* h = hand_;
    int r = h->Get_Current_All_Cards(count, out, next_ ? 0 : kForcedNoType);
    if (r != CT_Invalid) return r;

    if (next_) {
        r = PartnerWithOneCard(count, out);
        if (r != CT_Invalid) return r;
        r = NextPartnerWithOnePlay(count, out);
    } else {
        r = PrePartnerWithOnePlay(count, out);
    }
    if (r != CT_Invalid) return r;

    if (ai::BombsAndRocket(lord_) == 0) {
        r = game_.CardsPrompt_preand_next_Patch1(count, out, seat_, 0);
        if (r != CT_Invalid) return r;
    }
    r = Memo(count, out);
    if (r != CT_Invalid) return r;
    return LastCards(count, out);
}

// The table is free and the seat holds the asked farmer's role.
bool Leads(CGame& game, int seat, bool next, const int* count, const CCard* out) {
    if (game.m_currentPlayCardsType != CT_Invalid || count == nullptr || out == nullptr) return false;
    const int lord = game.m_nCurrentLord;
    return lord >= 0 && lord <= 2 && seat == (next ? ai::NextFarmer(lord) : ai::PreFarmer(lord));
}

int FarmersLead(CGame& game, int seat, bool next, int* count, CCard* out, bool closeToTheEndOnly) {
    if (!Leads(game, seat, next, count, out)) return CT_Invalid;
    FarmerLead lead(game, seat, next);
    if (!lead.Usable()) return CT_Invalid;
    const int r = lead.CloseToTheEnd(count, out);
    if (r != CT_Invalid || closeToTheEndOnly) return r;
    return lead.Walk(count, out);
}

}  // namespace

int CGame::CardsPrompt_normal_next_onecard(int* count, CCard* out, int seat) {
    return FarmersLead(*this, seat, true, count, out, true);
}

int CGame::CardsPrompt_normal_next(int* count, CCard* out, int seat) {
    return FarmersLead(*this, seat, true, count, out, false);
}

int CGame::CardsPrompt_normal_pre_onecard(int* count, CCard* out, int seat) {
    return FarmersLead(*this, seat, false, count, out, true);
}

int CGame::CardsPrompt_normal_pre(int* count, CCard* out, int seat) {
    return FarmersLead(*this, seat, false, count, out, false);
}
