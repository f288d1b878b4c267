// The moves of a round: checking and applying the user's and the computers'
// plays, the end of a trick and the end of the round.
#include <cstdint>
#include <cstring>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"

void SingleGame::CommitPlay(int seat, int type, int value, int count, CCard* cards) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    m_currentPlayCardsValue = value;
    m_currentPlayCardsType = type;
    m_currentPlayCardsCount = count;
    hand->play(count, cards);
    hand->m_LastPlayValue = value;
}

void SingleGame::RecordPass(int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    hand->m_LastPlayValue = 0;
    hand->m_LastCount = 0;
}

int SingleGame::CardsPlaying(int* count, CCard* cards, int seat, int forcedType) {
    if (count == nullptr || cards == nullptr) {
        WriteLog("playing cards without a count or a card buffer");
        return -1;
    }
    if (m_nCurrentLord < 0 || m_nCurrentLord > 2 || m_WinnerSeat != -1) {
        WriteLog("no move while no landlord is fixed or once the round is won");
        return -1;
    }
    // The user's hand played by the computer's rules stands in for the user's
    // own turn only.
    const int expected = seat == AUTO_PLAY_USER ? 1 : seat;
    if (expected != m_nCurrentPlayer) {
        WriteLog("current %d say,but %d say,wrong.", m_nCurrentPlayer, seat);
        return -1;
    }

    const int wild = m_current_laiziValue;

    if (seat == 1) {
        PlayingCards* hand = pCenterCards;
        if (*count == PASS_COUNT) {
            WriteLog("I pass .....");
            RecordPass(1);
            return AfterMove();
        }
        const int n = *count;
        if (hand == nullptr || !hand->Holds(n, cards)) {
            WriteLog("center user play card number wrong...");
            return -1;
        }
        // The checks sort and read a copy; the caller's cards stay as given.
        CCard play[MAX_PLAY_CARDS];
        std::memcpy(play, cards, sizeof(CCard) * n);
        const int forced = (m_currentPlayCardsType == -1 && forcedType != -1) ? forcedType : -1;
        const int type = CheckCards(n, play, forced);
        if (type == -1) {
            WriteLog("center user play card type wrong...");
            return -1;
        }
        if (m_currentPlayCardsType != -1 && type != m_currentPlayCardsType && type != CT_Bomb && type != CT_KingBomb) {
            WriteLog("enter user play card type wrong,please play %d type card...", m_currentPlayCardsType);
            return -1;
        }
        const int value = CarculateCardsValue(type, n, play, wild);
        if (value <= m_currentPlayCardsValue) {
            WriteLog("enter user play card value wrong < %d...", m_currentPlayCardsValue);
            return -1;
        }
        CommitPlay(1, type, value, n, play);
        return AfterMove();
    }

    if (seat == 0 || seat == 2 || seat == AUTO_PLAY_USER) {
        const int mover = seat == AUTO_PLAY_USER ? 1 : seat;
        PlayingCards* hand = GetUserClassForFlags(mover);
        if (seat != AUTO_PLAY_USER) *count = m_currentPlayCardsCount;
        const int t = AutoGetCards(mover, m_currentPlayCardsType, count, cards);
        bool stands = false;
        int value = 0;
        if (t != -1) {
            const int n = *count;
            // A move must be cards of the seat's own hand; anything else would
            // corrupt the hands, so it becomes a pass like any failed check.
            if (hand == nullptr || !hand->Holds(n, cards)) {
                WriteLog("system error .... %s  Line:%d", "move not in hand", __LINE__);
            } else {
                // The check sorts a copy, so a refused move leaves the
                // caller's cards alone; an accepted one goes back in the order
                // the check put it in, which the table shows it by. On a
                // free lead cards holding a wild card may read as several
                // plays: they are read as the play the rule chose, the way
                // the user's chosen reading is.
                CCard sorted[MAX_PLAY_CARDS];
                std::memcpy(sorted, cards, sizeof(CCard) * n);
                const int checked = CheckCards(n, sorted, t);
                if (checked != t) {
                    WriteLog("system error .... %s  Line:%d", "type", __LINE__);
                } else {
                    CCard play[MAX_PLAY_CARDS];
                    std::memcpy(play, sorted, sizeof(CCard) * n);
                    value = CarculateCardsValue(t, n, play, wild);
                    if (value > m_currentPlayCardsValue) {
                        stands = true;
                        std::memcpy(cards, sorted, sizeof(CCard) * n);
                    } else if (mover == 0) {
                        WriteLog("left pass,auto get card value %d < %d.....", value, m_currentPlayCardsValue);
                    } else {
                        WriteLog("right pass,auto get card value %d < %d.....", value, m_currentPlayCardsValue);
                    }
                }
            }
        }
        if (stands) {
            CommitPlay(mover, t, value, *count, cards);
        } else {
            if (t != -1 && m_RefusedAutoMoves < INT32_MAX) ++m_RefusedAutoMoves;
            RecordPass(mover);
            *count = PASS_COUNT;
        }
        return AfterMove();
    }

    return -1;
}

int SingleGame::AfterMove() {
    m_nCurrentPlayer = (m_nCurrentPlayer + 1) % 3;
    m_PlayStepCount += 1;
    if (m_PlayStepCount > 2) {
        // A trick ends when the two seats other than the one now to play have
        // both passed after the last play.
        const PlayingCards* a = GetUserClassForFlags((m_nCurrentPlayer + 1) % 3);
        const PlayingCards* b = GetUserClassForFlags((m_nCurrentPlayer + 2) % 3);
        if (a->m_LastPlayValue == 0 && b->m_LastPlayValue == 0) m_currentPlayCardsType = -1;
    }
    if (m_currentPlayCardsType == CT_Bomb || m_currentPlayCardsType == CT_KingBomb) SetAccountManagerNormalData();
    const int winner = CheckisCurrentPlayEnd();
    TestDebugPrintCards();
    if (winner != -1) {
        WriteLog("current game is over,the winner is %d", winner);
    } else {
        WriteLog("next is %d user play,playing type is :%d,current all type is %d,%d,%d", m_nCurrentPlayer,
                 m_currentPlayCardsType, m_currentPlayCardsCount, m_currentPlayCardsValue, m_PlayStepCount);
    }
    if (m_currentPlayCardsType == -1) {
        // The last play stays readable for the endgame levels' rules; a pass
        // on a free lead keeps the one already kept.
        if (m_currentPlayCardsValue != 0) {
            m_freeLeadLastCount = m_currentPlayCardsCount;
            m_freeLeadLastValue = m_currentPlayCardsValue;
        }
        m_currentPlayCardsValue = 0;
        return 0;
    }
    return m_currentPlayCardsType;
}

int SingleGame::CheckisCurrentPlayEnd() {
    if (m_WinnerSeat != -1) return m_WinnerSeat;
    // Before the landlord is fixed every hand may be empty (no deal yet).
    if (m_nCurrentLord < 0 || m_nCurrentLord > 2) return -1;
    int winner = -1;
    for (int seat = 0; seat < 3; ++seat) {
        if (GetUserClassForFlags(seat)->m_nCardsCount <= 0) winner = seat;
    }
    if (winner == -1) return -1;
    m_WinnerSeat = winner;
    AccountManagerData();
    return winner;
}
