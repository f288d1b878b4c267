// The computers' rules in the endgame levels. Each level's puzzle is built
// around a few answers of the two computers (seat 0 left, seat 2 right; the
// user at seat 1 is always the landlord); whatever a level does not fix is
// the computers' normal play.
//
// On a free lead the rules read the table's count and value as those of the
// last play, which the session keeps when the table becomes free.
#include <cstring>
#include <initializer_list>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

namespace {

// One computer's view for one move: its hand, the other hands, the table.
class LevelMove {
public:
    // Gathers what the rules read, once per move. `count` and `out` are the caller's and receive
    // the chosen cards. A missing hand is tolerated here, and Ready() reports it before a rule
    // runs.
    LevelMove(CGame& game, int seat, int tableType, int* count, CCard* out)
        : g_(game), seat_(seat), tableType_(tableType), count_(count), out_(out) {
        me = game.GetUserClassForFlags(seat);
        user = game.pCenterCards;
        left = game.pLeftCards;
        right = game.pRightCards;
        type = game.m_currentPlayCardsType;
        const bool free = type == CT_Invalid;
        // On a free lead these are the last play's figures, not zero, so a rule that compares
        // tvalue has to mean it for both cases.
        tcount = free ? game.m_freeLeadLastCount : game.m_currentPlayCardsCount;
        tvalue = free ? game.m_freeLeadLastValue : game.m_currentPlayCardsValue;
        n = me != nullptr ? me->CopyCards(cards) : 0;
        // The rules rely on this order: cards[0] is the lowest card and cards[n - 1] the highest.
        // The sort works on the copy, not on the hand itself.
        CGame_Base::SortCards(n, cards, 0);
        userLastCount = user != nullptr ? user->m_LastCount : 0;
        if (user != nullptr) user->CopyLastCards(userLast);
    }

    // ForLevel tests this before it calls a rule, which is why the rules use the four hands
    // without null tests.
    bool Ready() const { return me != nullptr && user != nullptr && left != nullptr && right != nullptr; }
    bool Free() const { return type == CT_Invalid; }
    // The first card of the user's last play (its lowest), 0 after a pass.
    int UserLastFirst() const { return userLastCount > 0 ? userLast[0].value : 0; }
    // True for the user's last play even when the other computer has played since; the table's own
    // type is in `type`.
    bool UserLastSingle() const { return userLastCount == 1; }

    static int Held(const PlayingCards* h, int value) { return h->tts_Value_num[value]; }
    // The highest card value of a hand, 0 for an empty one.
    static int Highest(const PlayingCards* h) {
        for (int v = CV_BigJoker; v >= CV_Min; --v) {
            if (h->tts_Value_num[v] > 0) return v;
        }
        return 0;
    }

    // ---- Moves; each answers the move's CardsType or -1 ----------------------

    // A move of the level's own: it stands only when it beats the table, as
    // the session would require; anything else is a pass.
    int Own(int type) {
        // Lets the answer of a Get_ call be passed in unchecked: no move stays no move. The cards
        // must already be in out_ and their number in *count_. After a refusal both may still hold
        // the rejected cards, so callers go by the returned type.
        if (type == CT_Invalid) return CT_Invalid;
        const int k = *count_;
        // The limit protects the fixed array the cards are copied into.
        if (k < 1 || k > MAX_PLAY_CARDS) return CT_Invalid;
        CCard play[MAX_PLAY_CARDS];
        std::memcpy(play, out_, sizeof(CCard) * k);
        // The cards must be read as the very type the rule claims.
        if (g_.CheckCards(k, play, CT_Invalid) != type) return CT_Invalid;
        // Copied afresh, so that the value is worked out from the cards in out_, whatever
        // CheckCards did with its array.
        std::memcpy(play, out_, sizeof(CCard) * k);
        // Equal is not enough: a single 9 on a table value of 9 becomes a pass.
        if (CGame_Base::CarculateCardsValue(type, k, play, g_.m_current_laiziValue) <= g_.m_currentPlayCardsValue) {
            return CT_Invalid;
        }
        return type;
    }
    // The hand's first card of value v as a single; -1 when not held.
    int Value(int v) { return Held(me, v) > 0 ? Own(me->Get_One_Cards(count_, out_, v)) : CT_Invalid; }
    // A finder's answer: the found cards when it found them.
    int Found(int r, int need, int type) {
        // The finders answer 0 for success and do not get the count pointer, so the count is
        // filled in here before Own() reads it.
        if (r != 0) return CT_Invalid;
        *count_ = need;
        return Own(type);
    }
    // In these three `need` is the number of cards and `value` the value handed to the finder: the
    // table's when answering, 0 on a lead.
    int Single(int need, int value) { return Found(CGame_Base::Search_Single(n, cards, need, out_, value), need, CT_Single); }
    int Pair(int need, int value) { return Found(CGame_Base::Search_Double(n, cards, need, out_, value, 0), need, CT_Double); }
    int Straight(int need, int value) {
        return Found(CGame_Base::Search_SingleS(n, cards, need, out_, value, 0), need, CT_SingleS);
    }
    // For hand methods that fill count_ and out_ themselves and answer the type; the argument has
    // been worked out before Own() looks at the cards.
    int Take(int r) { return Own(r); }

    // Normal play: the lead on a free table, else the answer to the table.
    int Normal() {
        // Neither answer goes through Own(); normal play is taken as it comes.
        if (Free()) return g_.AutoGetNormalCards(seat_, tableType_, count_, out_);
        return g_.AutoGetNormalCards_Gen(seat_, tableType_, count_, out_);
    }

    CGame& g_;
    int seat_, tableType_;
    int* count_;
    CCard* out_;
    PlayingCards* me;
    PlayingCards* user;
    PlayingCards* left;
    PlayingCards* right;
    int type, tcount, tvalue;
    CCard cards[MAX_PLAY_CARDS] = {};
    int n;
    CCard userLast[MAX_PLAY_CARDS] = {};
    int userLastCount;
};

// Passing and finding no move are the same value. Hence the pattern below: a rule returns r when
// it differs from kPass and otherwise goes on to the next idea, while `return kPass` is a
// deliberate pass.
constexpr int kPass = CT_Invalid;

// Runs `rule` when the mode is the level's own and the hands are there.
template <typename Rule>
int ForLevel(CGame& g, int level, int seat, int tableType, int* count, CCard* out, Rule rule) {
    // The mode is tested here as well, so a level's method called directly in another mode answers
    // a pass. The pointers are tested before LevelMove keeps them.
    if (g.m_GamePlayMode != level || count == nullptr || out == nullptr) return CT_Invalid;
    LevelMove m(g, seat, tableType, count, out);
    if (!m.Ready()) return CT_Invalid;
    return rule(m);
}

}  // namespace

// AI_Patch has the first word: a move from it is played without asking the level's rule.
int CGame::AutoGetCarckCards(int seat, int tableType, int* count, CCard* out) {
    const int patched = AI_Patch(count, out, seat);
    if (patched != CT_Invalid) return patched;
    using Rule = int (CGame::*)(int, int, int*, CCard*);
    // The position is the level: the order must follow the modes, and a new level needs both an
    // entry here and a wider range below.
    static constexpr Rule kRules[] = {
        &CGame::AutoGetCarckCards1, &CGame::AutoGetCarckCards2, &CGame::AutoGetCarckCards3,
        &CGame::AutoGetCarckCards4, &CGame::AutoGetCarckCards5, &CGame::AutoGetCarckCards6,
        &CGame::AutoGetCarckCards7, &CGame::AutoGetCarckCards8, &CGame::AutoGetCarckCards9,
        &CGame::AutoGetCarckCards10, &CGame::AutoGetCarckCards11,
    };
    const int mode = m_GamePlayMode;
    // Keeps the index within the eleven entries. 4050 gives (4050 - 4010) / 10 = 4, the fifth
    // method; 4015 is refused because it is no multiple of ten.
    if (mode < 4010 || mode > 4110 || mode % 10 != 0) return CT_Invalid;
    return (this->*kRules[(mode - 4010) / 10])(seat, tableType, count, out);
}

// Mode 4010. The left seat answers singles with its highest card; the right seat tries to go out
// in one play, then leads low.
int CGame::AutoGetCarckCards1(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4010, seat, tableType, count, out, [seat](LevelMove& m) {
        if (seat == SEAT_LEFT) {
            if (m.type == CT_Single) {
                // An empty hand gives 0. The highest card is played only if it beats the table;
                // otherwise normal play decides.
                const int top = m.n > 0 ? m.cards[m.n - 1].value : 0;
                if (top > m.tvalue) return m.Value(top);
            }
            if (m.type == CT_SingleS) {
                const int r = m.Straight(m.tcount, m.tvalue);
                if (r != kPass) return r;
            }
            return m.Normal();
        }
        // Both computers' seats have been dealt with by rules of their own; another seat gets
        // normal play. The later levels do the same.
        if (seat != SEAT_RIGHT) return m.Normal();
        int r = kPass;
        if (m.Free()) {
            CCard whole[MAX_PLAY_CARDS];
            // The type check gets its own array, so the sorted hand stays as it is for the finders
            // below.
            std::memcpy(whole, m.cards, sizeof(CCard) * m.n);
            const int all = CGame_Base::CheckCardsType(m.n, whole, 0, 0);
            // If the whole hand forms one valid play, it is led at once and the round is won.
            if (all != CT_Invalid) {
                std::memcpy(m.out_, m.cards, sizeof(CCard) * m.n);
                *m.count_ = m.n;
                r = m.Own(all);
            }
            // A single goes before a pair only when the user has no four of a kind, this hand no
            // joker pair and the left seat exactly one two. Otherwise the pair is tried first and
            // the single is what remains.
            if (r == kPass && m.user->tts_Same_num[4] == 0 && m.me->tts_KingBomb == 0 && m.left->tts_Card2_num == 1) {
                r = m.Single(1, 0);
            }
            if (r == kPass) r = m.Pair(2, 0);
            if (r == kPass) r = m.Single(1, 0);
            if (r != kPass) return r;
        }
        // The joker pair is held back while the user has all four 4s. On a free lead this is
        // reached only if the leads above found nothing.
        if (LevelMove::Held(m.user, 4) <= 3 &&
            CGame_Base::Search_KingBomb(m.n, m.cards, 2, m.out_, m.tvalue) == 0) {
            *m.count_ = 2;
            r = m.Own(CT_KingBomb);
            if (r != kPass) return r;
        }
        if (m.UserLastSingle()) {
            // While a 10 is held, the lowest card is offered, and Own() turns it into a pass if it
            // is too low: on a table value of 5 a lowest card of 6 is played, a 4 is not.
            if (LevelMove::Held(m.me, 10) > 0 && m.n > 0) return m.Value(m.cards[0].value);
            return kPass;
        }
        return m.Normal();
    });
}

// Mode 4020. Both seats answer the user's singles with fixed cards; Value() makes a pass of a card
// that is not held or does not beat the table.
int CGame::AutoGetCarckCards2(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4020, seat, tableType, count, out, [seat](LevelMove& m) {
        if (seat == SEAT_LEFT) {
            // Two aces are led together only while more than two plays remain by m_PlayNum and the
            // user has at most one two.
            if (m.Free() && m.me->m_PlayNum > 2 && m.user->tts_Card2_num <= 1 && LevelMove::Held(m.me, CV_A) >= 2) {
                const int r = m.Take(m.me->Get_Double_Cards_for_value(m.count_, m.out_, CV_A));
                if (r != kPass) return r;
            }
            if (m.tcount == 3) return kPass;
            if (!m.UserLastSingle()) return m.Normal();
            const int v = m.UserLastFirst();
            // The user's card picks the answer: a 5 gets the 8, a 9 gets a pass, and a card above
            // the ace gets the big joker. Normal play is not asked, so a missing card means a
            // pass.
            if (v <= 7) return m.Value(8);
            if (v > CV_A) return m.Value(CV_BigJoker);
            return kPass;
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        if (m.type == CT_Single) {
            // A single on the table that is not the user's last play is left to stand.
            if (!m.UserLastSingle()) return kPass;
            // With the small joker still in the user's hand the two is saved: up to 7 passes,
            // above that the ace is tried. Once that joker is gone the two is played.
            if (LevelMove::Held(m.user, CV_SmallJoker) > 0) {
                if (m.UserLastFirst() <= 7) return kPass;
                return m.Value(CV_A);
            }
            return m.Value(CV_Two);
        }
        return m.Normal();
    });
}

// Mode 4030. Both seats follow one rule: take control with high cards, then lead the longest
// combinations first.
int CGame::AutoGetCarckCards3(int seat, int tableType, int* count, CCard* out) {
    CGame& game = *this;
    return ForLevel(*this, 4030, seat, tableType, count, out, [&game, seat](LevelMove& m) {
        // Comes before the Held() tests, which read the hand's tables.
        m.me->FlushCardsTable();
        PlayingCards* other = game.GetOtherUserClassForFlags(seat);
        int r = kPass;
        if (m.Free() || m.type == CT_Single) {
            // On a free lead tvalue belongs to the last play. After a pair of 3s it is 1006 by the
            // pair formula used in mode 4090, so the joker and the two are kept and the search
            // goes on to the combinations below. A hand with the big joker does not try its two.
            if (LevelMove::Held(m.me, CV_BigJoker) > 0) {
                if (m.tvalue <= CV_SmallJoker) r = m.Value(CV_BigJoker);
            } else if (other != nullptr && m.tvalue <= CV_A && LevelMove::Held(m.me, CV_Two) > 0 &&
                       LevelMove::Held(other, CV_BigJoker) == 0) {
                // The two is spent only when the other hand does not hold the big joker.
                r = m.Value(CV_Two);
            } else if (m.type == CT_Single) {
                // For answering only: on a free lead the highest card is not thrown away here.
                const int top = LevelMove::Highest(m.me);
                if (top > m.tvalue) r = m.Value(top);
            }
            if (r != kPass) return r;
        }
        // A pair on the table is met with two twos if they beat it; otherwise normal play looks
        // for a smaller pair.
        if (m.type == CT_Double && LevelMove::Held(m.me, CV_Two) >= 2) {
            r = m.Take(m.me->Get_Double_Cards_for_value(m.count_, m.out_, CV_Two));
            if (r != kPass) return r;
        }
        if (m.Free()) {
            // The order is the preference: runs of triples of nine cards, then six, then a triple
            // with two, a triple with one, and last straights of six and five. The value 0 sets no
            // lower limit, as this is a lead.
            for (const int need : {9, 6}) {
                r = m.Found(CGame_Base::Search_ThreeS(m.n, m.cards, need, m.out_, 0, 0), need, CT_ThreeS);
                if (r != kPass) return r;
            }
            r = m.Found(CGame_Base::Search_Three2(m.n, m.cards, 5, m.out_, 0, 0), 5, CT_Three2);
            if (r != kPass) return r;
            r = m.Found(CGame_Base::Search_Three1(m.n, m.cards, 4, m.out_, 0, 0), 4, CT_Three1);
            if (r != kPass) return r;
            for (const int need : {6, 5}) {
                r = m.Straight(need, 0);
                if (r != kPass) return r;
            }
        }
        // Called directly, so this level uses the lead routine for answers too, where Normal()
        // would take AutoGetNormalCards_Gen.
        return game.AutoGetNormalCards(seat, m.tableType_, m.count_, m.out_);
    });
}

// Mode 4040. Each seat has types it answers and types it leaves alone, and the passes stand after
// the rules that may still beat them.
int CGame::AutoGetCarckCards4(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4040, seat, tableType, count, out, [seat](LevelMove& m) {
        int r = kPass;
        if (seat == SEAT_LEFT) {
            // Tested before everything else, so the joker pair also goes on types that are passed
            // below. It waits until the user has at most two aces.
            if (m.me->tts_KingBomb == 1 && LevelMove::Held(m.user, CV_A) <= 2) {
                return m.Take(m.me->Get_KingBomb_Cards(m.count_, m.out_, 0));
            }
            if (m.type == CT_Single && m.tvalue > 9) {
                // The small joker goes first and the big one only without it. With neither,
                // Value() finds nothing and normal play follows.
                r = m.Value(LevelMove::Held(m.me, CV_SmallJoker) > 0 ? CV_SmallJoker : CV_BigJoker);
                if (r != kPass) return r;
            }
            if (m.type == CT_Three1) {
                r = m.Take(m.me->Get_Three1_Cards(m.count_, m.out_, 0));
                if (r != kPass) return r;
            }
            if (m.type == CT_Three || m.type == CT_Double || m.type == CT_SingleS) return kPass;
            return m.Normal();
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        // Leads the 7 unless the hand is down to its last play by m_PlayNum, which normal play
        // then makes.
        if (m.Free() && m.me->m_PlayNum > 1) {
            r = m.Value(7);
            if (r != kPass) return r;
        }
        if (m.type == CT_Three) {
            // The hand method is given 0 and not the table's value; Own() is what refuses a triple
            // that is too low.
            r = m.Take(m.me->Get_Three_Cards(m.count_, m.out_, 0));
            if (r != kPass) return r;
        }
        if (m.type == CT_Three2) {
            r = m.Take(m.me->Get_Three2_Cards(m.count_, m.out_, 0));
            if (r != kPass) return r;
        }
        // Pairs and singles are left to the other players, even when a card here would beat them.
        if (m.type == CT_Double || m.type == CT_Single) return kPass;
        return m.Normal();
    });
}

// Mode 4050. The left seat leaves triples with two alone and leads its straight early; the right
// seat guards its straights.
int CGame::AutoGetCarckCards5(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4050, seat, tableType, count, out, [seat](LevelMove& m) {
        int r = kPass;
        if (seat == SEAT_LEFT) {
            if (m.type == CT_Three2) return kPass;
            // With two plays left by m_PlayNum the straight goes first, and the other play is kept
            // for the end.
            if (m.Free() && m.me->m_PlayNum == 2) {
                r = m.Take(m.me->Get_SingleS_Cards(m.count_, m.out_, 0));
                if (r != kPass) return r;
            }
            return m.Normal();
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        if (m.type == CT_SingleS) {
            // Up to five cards the straight is held back while the user has all four twos.
            if (m.tcount <= 5 && LevelMove::Held(m.user, CV_Two) == 4) return kPass;
            // Returned as it is: without a higher straight of the same length the seat passes, and
            // normal play gets no chance to break the hand up.
            return m.Straight(m.tcount, m.tvalue);
        }
        if (m.type == CT_Double) {
            // The lowest-cost route is a plain pair from the finder; normal play comes in only
            // when there is none.
            r = m.Pair(m.tcount, m.tvalue);
            if (r != kPass) return r;
        }
        return m.Normal();
    });
}

// Mode 4060, the most detailed level. Both seats branch on the table's type, and the user's number
// of twos decides whether high pairs are spent.
int CGame::AutoGetCarckCards6(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4060, seat, tableType, count, out, [seat](LevelMove& m) {
        int r = kPass;
        const int user2s = m.user->tts_Card2_num;
        if (seat == SEAT_LEFT) {
            // A case that finds nothing leaves r at kPass and falls to normal play after the
            // switch; a case that returns decides for good.
            switch (m.type) {
                case CT_Three: r = m.Take(m.me->Get_Three_Cards(m.count_, m.out_, 0)); break;
                case CT_Three1:
                    r = m.Found(CGame_Base::Search_Three1(m.n, m.cards, m.tcount, m.out_, m.tvalue, 0), m.tcount,
                                CT_Three1);
                    break;
                case CT_Three2: r = m.Take(m.me->Get_Three2_Cards(m.count_, m.out_, 0)); break;
                case CT_Double:
                    // Two aces are spent on a pair only while the user has more than one two.
                    if (user2s > 1 && LevelMove::Held(m.me, CV_A) >= 2) {
                        r = m.Take(m.me->Get_Double_Cards_for_value(m.count_, m.out_, CV_A));
                    }
                    break;
                case CT_Invalid:
                    if (user2s > 1 && m.me->m_PlayNum > 1) r = m.Value(5);
                    break;
                case CT_Single:
                    // Singles are passed, save one: when the user's last card is a 7, the ace is
                    // played against it.
                    if (m.user->m_nCardsCount == 1 && m.user->CardAt(0).value == 7) return m.Value(CV_A);
                    return kPass;
                default: break;
            }
            return r != kPass ? r : m.Normal();
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        switch (m.type) {
            case CT_SingleS:
                r = m.Straight(m.tcount, m.tvalue);
                return r != kPass ? r : m.Normal();
            case CT_Double:
                // The answer to a pair is two twos or nothing; smaller pairs are not tried.
                if (user2s > 1 && LevelMove::Held(m.me, CV_Two) >= 2) {
                    return m.Take(m.me->Get_Double_Cards_for_value(m.count_, m.out_, CV_Two));
                }
                return kPass;
            case CT_Single: {
                const int v = m.UserLastFirst();
                // Exactly two, so the rule works once: after one 9 is played, later singles go to
                // normal play.
                const bool two9s = LevelMove::Held(m.me, 9) == 2;
                // With both 9s held, a user's 6 draws a 9 and a 10 draws the ace. Above 13 the
                // seat passes if the user has at most three cards with one two among them. After a
                // user's pass v is 0 and no branch applies.
                if (v > 0 && v <= 8) {
                    if (two9s) r = m.Value(9);
                } else if (v >= 9 && v <= 13) {
                    if (two9s) r = m.Value(CV_A);
                } else if (v > 13) {
                    if (m.user->m_nCardsCount <= 3 && m.user->tts_Card2_num == 1) return kPass;
                }
                return r != kPass ? r : m.Normal();
            }
            case CT_Invalid: {
                CCard last[MAX_PLAY_CARDS] = {};
                const int k = m.me->CopyLastCards(last);
                // Asks whether this seat's own last play was a straight. If so, and the user has
                // no straight left, it leads another.
                const bool lastStraight = k > 0 && CGame_Base::CheckCardsType(k, last, 0, 0) == CT_SingleS;
                if (m.user->tts_SingleShun_num == 0 && lastStraight) {
                    r = m.Take(m.me->Get_SingleS_Cards(m.count_, m.out_, 0));
                } else if (m.n == 5 && LevelMove::Held(m.me, CV_BigJoker) > 0 && LevelMove::Held(m.me, CV_Two) == 2 &&
                           m.cards[0].value == 4 && m.cards[1].value == 6) {
                    // The tests fix the whole hand: 4, 6, two twos and the big joker. The 6 is led
                    // and the 4 kept, where leading the lowest card would do the opposite.
                    r = m.Value(6);
                }
                return r != kPass ? r : m.Normal();
            }
            default: return m.Normal();
        }
    });
}

// Mode 4070. Only the right seat has rules; the left one plays normally.
int CGame::AutoGetCarckCards7(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4070, seat, tableType, count, out, [seat](LevelMove& m) {
        if (seat != SEAT_RIGHT) return m.Normal();
        if (m.type == CT_Single && m.n == 3) {
            // With three cards left, a single above the king is let go while the user still holds
            // something above the king too.
            if (m.tvalue > CV_K && LevelMove::Highest(m.user) > CV_K) return kPass;
            return m.Normal();
        }
        if (m.type == CT_Double) {
            const int r = m.Pair(m.tcount, m.tvalue);
            if (r != kPass) return r;
        }
        return m.Normal();
    });
}

// Mode 4080. Both seats watch for the user's ending of two kings and the small joker.
int CGame::AutoGetCarckCards8(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4080, seat, tableType, count, out, [seat](LevelMove& m) {
        int r = kPass;
        if (seat == SEAT_LEFT) {
            if (m.type == CT_SingleS) {
                r = m.Straight(m.tcount, m.tvalue);
                if (r != kPass) return r;
            }
            // Three cards, a small joker and one pair of kings: that is the user's whole hand. A
            // single is led because a pair would let the two kings go together.
            if (m.Free() && LevelMove::Held(m.user, CV_SmallJoker) > 0 && m.user->m_nCardsCount == 3 &&
                m.user->tts_Two_num == 1 && m.user->tts_Two[0][0] == CV_K) {
                r = m.Take(m.me->Get_Single_Cards(m.count_, m.out_, 0));
                if (r != kPass) return r;
            }
            return m.Normal();
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        // The user has just played a two and keeps the small joker and two kings, the holding the
        // left seat's lead looks for. The two is allowed to stand.
        if (m.type == CT_Single && m.UserLastSingle() && m.UserLastFirst() == CV_Two &&
            LevelMove::Held(m.user, CV_SmallJoker) > 0 && LevelMove::Held(m.user, CV_K) == 2) {
            return kPass;
        }
        return m.Normal();
    });
}

// Mode 4090. The left seat only limits its pairs; the right seat has an answer for nearly every
// type.
int CGame::AutoGetCarckCards9(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4090, seat, tableType, count, out, [seat](LevelMove& m) {
        int r = kPass;
        if (seat == SEAT_LEFT) {
            if (m.type == CT_Double && m.me->tts_Two_num == 1) {
                // A pair's table value is twice the card plus 1000: a pair of 9s is 1018 and loses
                // to a pair of 10s at 1020. The seat passes if its only pair is too low, and also
                // if it holds exactly one triple.
                const int pairValue = 2 * m.me->tts_Two[0][0] + 1000;
                if (pairValue <= m.tvalue || m.me->tts_Three_num == 1) return kPass;
            }
            return m.Normal();
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        const int k = m.userLastCount;
        switch (m.type) {
            case CT_Double:
                // A low pair, up to 5, is let through while the user still has a straight in hand.
                if (k == 2 && m.UserLastFirst() <= 5 && m.user->tts_SingleShun_num > 0) return kPass;
                return m.Normal();
            case CT_SingleS:
                if (k == 5) {
                    // A five-card straight is contested only if it contains the queen: 8 to Q goes
                    // to normal play, 4 to 8 is passed. Other lengths always go to normal play.
                    for (int i = 0; i < k; ++i) {
                        if (m.userLast[i].value == CV_Q) return m.Normal();
                    }
                    return kPass;
                }
                return m.Normal();
            case CT_Invalid: {
                const PlayingCards* h = m.me;
                // Two pairs and one triple: the 4s are led first. Own() makes a pass of it when
                // they are not held, and the next tests follow.
                if (h->tts_Two_num == 2 && h->tts_Three_num == 1) {
                    r = m.Take(m.me->Get_Double_Cards_for_value(m.count_, m.out_, 4));
                }
                if (r == kPass && h->m_PlayNum == 1 && h->tts_Card2_num == 1) r = m.Value(CV_Two);
                // With a pair of kings and a two left, the kings go first, which leaves the two
                // for the rule above.
                if (r == kPass && h->m_PlayNum == 2 && h->tts_Card2_num == 1 && h->tts_Two_num == 1 &&
                    h->tts_Two[0][0] == CV_K) {
                    r = m.Take(m.me->Get_Double_Cards_for_value(m.count_, m.out_, CV_K));
                }
                return r != kPass ? r : m.Normal();
            }
            case CT_Three:
                // The kings are used against three queens, or against another triple once the user
                // has no pair left.
                if (k == 3 && (m.UserLastFirst() == CV_Q || m.user->tts_Two_num == 0)) {
                    r = m.Take(m.me->Get_Three_Cards_for_value(m.count_, m.out_, CV_K));
                }
                return r != kPass ? r : m.Normal();
            case CT_Three1:
                if (k == 4) r = m.Take(m.me->Get_Three1_Cards_for_value(m.count_, m.out_, CV_K));
                return r != kPass ? r : m.Normal();
            case CT_Three2:
                // The third of five cards belongs to the triple whether the two extra cards come
                // before or after it: 3 3 Q Q Q and Q Q Q K K both show a queen there.
                if (k == 5 && m.userLast[2].value == CV_Q) {
                    r = m.Take(m.me->Get_Three2_Cards_for_value(m.count_, m.out_, CV_K));
                }
                return r != kPass ? r : m.Normal();
            case CT_Single: return kPass;
            default: return m.Normal();
        }
    });
}

// Mode 4100. The left seat gives way to the right one, which picks its singles from a fixed scale
// and leads its large combinations.
int CGame::AutoGetCarckCards10(int seat, int tableType, int* count, CCard* out) {
    return ForLevel(*this, 4100, seat, tableType, count, out, [seat](LevelMove& m) {
        int r = kPass;
        if (seat == SEAT_LEFT) {
            // The user has just two kings left, so a single 8 is led rather than a pair they could
            // answer in one play.
            if (m.Free() && m.user->m_nCardsCount == 2 && LevelMove::Held(m.user, CV_K) == 2) {
                r = m.Value(8);
                if (r != kPass) return r;
            }
            // Passes when the right seat's last play was one card too, so as not to play over it;
            // pairs are treated alike below.
            if (m.type == CT_Single) return m.right->m_LastCount == 1 ? kPass : m.Normal();
            if (m.type == CT_Double) {
                if (m.right->m_LastCount == 2) return kPass;
                r = m.Pair(2, m.tvalue);
                if (r != kPass) return r;
            }
            return m.Normal();
        }
        if (seat != SEAT_RIGHT) return m.Normal();
        const PlayingCards* h = m.me;
        if (m.type == CT_Single) {
            if (m.userLastCount == 0) return kPass;
            // The scale holds only while the hand has exactly two pairs.
            if (h->tts_Two_num != 2) return m.Normal();
            int pick = 0;
            // The first match wins: the small joker, or a hand with one lone card, calls for the
            // big joker. Otherwise a 5 gets the 7 and a 9 the jack. Higher singles are passed
            // unless the user played one and has one play left.
            if (m.tvalue == CV_SmallJoker || h->tts_One_num == 1) {
                pick = CV_BigJoker;
            } else if (m.tvalue <= 6) {
                pick = 7;
            } else if (m.tvalue <= 10) {
                pick = CV_J;
            } else {
                return (m.UserLastSingle() && m.user->m_PlayNum == 1) ? m.Normal() : kPass;
            }
            // A card that is not held leads to normal play here, where Value() alone would have
            // meant a pass.
            if (LevelMove::Held(h, pick) > 0) return m.Value(pick);
            return m.Normal();
        }
        if (m.type == CT_Double) return h->tts_Two_num <= 1 ? kPass : m.Normal();
        if (m.Free()) {
            const int triples = h->tts_Same_num[3];
            // Two triples and two pairs are 6 + 4 = 10 cards, led as one play.
            if (h->tts_Two_num == 2 && triples == 2) {
                r = m.Found(CGame_Base::Search_ThreeTD(m.n, m.cards, 10, m.out_, 0, 0), 10, CT_ThreeTD);
            } else if (h->tts_Two_num == 2 && triples == 3) {
                if (h->tts_One_num == 1) {
                    // With the big joker as a possible lone card the ten-card play is chosen;
                    // without it the twelve-card one, which takes more cards off the hand.
                    if (LevelMove::Held(h, CV_BigJoker) > 0) {
                        r = m.Found(CGame_Base::Search_ThreeTD(m.n, m.cards, 10, m.out_, 0, 0), 10, CT_ThreeTD);
                    } else {
                        r = m.Found(CGame_Base::Search_ThreeD(m.n, m.cards, 12, m.out_, 0, 0), 12, CT_ThreeD);
                    }
                } else if (h->tts_One_num == 2) {
                    r = m.Take(m.me->Get_Three1_Cards_for_value(m.count_, m.out_, 3));
                }
            }
            // If the combination was not found or did not stand, normal play leads.
            if (r != kPass) return r;
        }
        return m.Normal();
    });
}

// Mode 4110 has no rule of its own; ForLevel serves for its tests of mode, pointers and hands. As
// in mode 4030, the lead routine is used for answers too.
int CGame::AutoGetCarckCards11(int seat, int tableType, int* count, CCard* out) {
    CGame& game = *this;
    return ForLevel(*this, 4110, seat, tableType, count, out,
                    [&game, seat, tableType](LevelMove& m) { return game.AutoGetNormalCards(seat, tableType, m.count_, m.out_); });
}
