// The facade: the one door between the screens and the session. Each
// operation checks that the logic is ready, checks its arguments, forwards to
// the session and, where a change must outlive the process, saves the record.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/ddz_project.h"
#include "session/single_game.h"

int g_ddzsaveonend = 0;

namespace {

// The one session lives in static storage, so it is made and destroyed as
// the concrete type it is (it has no virtual destructor).
std::optional<SingleGame> g_session;
SingleGame* g_ddzgame = nullptr;
// 0 from the start of Init until its last step, then 1.
signed char g_ddzinited = 0;

// Aligned copies of the three hands for the screens. The hands keep their
// cards in a packed layout, so a pointer into them could not be read as a
// CCard array; these copies can, and they outlive any one session.
CCard g_handView[3][MAX_PLAY_CARDS];
// How many leading slots of each view may hold a card (the count of its last
// refresh); the slots after them are empty already. A hand mostly shrinks by
// one play between refreshes, so a refresh clears only the few slots its
// cards left instead of the whole tail of the view.
int g_viewFilled[3] = {0, 0, 0};

// The session when the logic is ready, else null.
SingleGame* Ready() {
    return (g_ddzgame != nullptr && g_ddzinited != 0) ? g_ddzgame : nullptr;
}

void RefreshHandViews() {
    for (int seat = 0; seat < 3; ++seat) {
        // The seat's cards, then empty slots to the end of the view (only
        // the slots the last refresh filled past them need clearing).
        int n = 0;
        const ::PlayingCards* hand = g_ddzgame == nullptr ? nullptr : g_ddzgame->GetUserClassForFlags(seat);
        if (hand != nullptr) n = hand->CopyCards(g_handView[seat]);
        CCard* view = g_handView[seat];
        for (int i = n; i < g_viewFilled[seat]; ++i) view[i] = CCard{0, 0};
        g_viewFilled[seat] = n;
    }
}

// The next refresh clears each view to its end (once per deal and at the
// start and end of the logic), whatever its slots held.
void ForgetViewTails() {
    for (int& filled : g_viewFilled) filled = MAX_PLAY_CARDS;
}

int UserCardCount(SingleGame* game) {
    const ::PlayingCards* hand = game->GetUserClassForFlags(SEAT_CENTER);
    return hand == nullptr ? 0 : hand->m_nCardsCount;
}

// A selection of the user's cards may hold 1 .. min(20, cards in hand) cards.
bool SelectionFits(SingleGame* game, int count, const CCard* cards) {
    if (cards == nullptr) return false;
    return count >= 1 && count <= std::min<int>(MAX_PLAY_CARDS, UserCardCount(game));
}

// Any seat's play (the table also reads the computers' plays): 1 .. 20 cards.
bool PlayFits(int count, const CCard* cards) { return cards != nullptr && count >= 1 && count <= MAX_PLAY_CARDS; }

// A long argument narrowed to a range in which the 64-bit sums below cannot
// overflow; anything beyond it saturates the 32-bit result anyway.
int64_t Bounded(long v) { return std::clamp<int64_t>(static_cast<int64_t>(v), -(int64_t{1} << 40), int64_t{1} << 40); }

bool IsComputerSeat(int seat) { return seat == SEAT_LEFT || seat == SEAT_RIGHT; }

// While the stored record has not been read at the data folder (the store was
// busy or unreadable at the start), the session plays on a record in memory
// and every save is refused. A later try that gets through goes on
// from the stored record; one that fails again leaves the record in memory as
// it was. True when the stored record (or, when none was stored, the record
// in memory) is now the one saved.
bool RetryStoredRecord(SingleGame* game) {
    unsigned char inMemory[kPlayerRecordSize];
    std::memcpy(inMemory, game->RecordBytes(), kPlayerRecordSize);
    bool fromStore = false;
    // 1: there was no record table, and this session's record was saved as
    // the new one; nothing stored was replaced.
    const int created = game->CreateMySqliteDataBase();
    if (created == 0) {
        // Loaded over a new record's defaults, as a start loads it, so that a
        // stored text shorter than one record does not mix with this
        // session's values.
        Manage_PlayUserInfo fresh;
        std::memcpy(fresh.m_UserGUID, game->m_UserGUID, sizeof fresh.m_UserGUID);
        std::memcpy(fresh.m_DeviceGUID, game->m_DeviceGUID, sizeof fresh.m_DeviceGUID);
        std::memcpy(game->RecordBytes(), fresh.RecordBytes(), kPlayerRecordSize);
        fromStore = game->MyFlushSqliteDataToThis() == 0;
        // No stored record at all: this session's record replaces nothing.
        if (!fromStore) std::memcpy(game->RecordBytes(), inMemory, kPlayerRecordSize);
    }
    if (!Manage_PlayUserInfo::SavesEnabled()) {
        std::memcpy(game->RecordBytes(), inMemory, kPlayerRecordSize);
        return false;
    }
    game->CheckRecordWritable();
    // A level's entry fee was taken from the record in memory; the stored one
    // pays it now.
    const int mode = game->m_GamePlayMode;
    if (fromStore && CGame::CheckisCrarck1(mode) == 0 && game->SetGamePlayMode(mode) != 0) {
        WriteLog("the stored record may not enter level %d; it is played as selected", mode);
    }
    WriteLog("the stored record is read now%s", fromStore ? "" : " (none was stored)");
    return true;
}

}  // namespace

int ValidateCardType(int type) { return (type >= CT_Single && type <= CT_FourTD) ? type : CT_Invalid; }

// ---- Life cycle ------------------------------------------------------------

int ddzProject::Init(const char* directory) {
    WriteLog("Call Function1 : %s", "ddzProject::Init");
    SetTempFloder(directory);
    SetDeviceGuid(SingleGame::kUserGuid);
    g_ddzinited = 0;
    g_ddzgame = nullptr;
    g_session.reset();
    g_ddzgame = &g_session.emplace();

    // After 1 the store has created the table and saved this record; after
    // -1 it could not open the database, and a default record must never
    // replace a stored one, so nothing is loaded or saved.
    const int created = g_ddzgame->CreateMySqliteDataBase();
    if (created == 0) g_ddzgame->MyFlushSqliteDataToThis();

    // A record that was read but cannot be written (a database opened
    // read-only, a read-only or full folder) is told now, not after the
    // first round is lost.
    const bool readable = created != -1 && Manage_PlayUserInfo::SavesEnabled();
    const bool writable = readable && (created == 1 || g_ddzgame->CheckRecordWritable() == 0);

    g_ddzgame->Init();
    ForgetViewTails();
    RefreshHandViews();
    g_ddzinited = 1;
    if (!writable) return -1;
    return Manage_PlayUserInfo::RecordStartState();
}

int ddzProject::manager_GetSaveState() {
    if (Ready() == nullptr) return DDZ_FAIL;
    return Manage_PlayUserInfo::SavingWorks() ? 1 : 0;
}

int ddzProject::manager_GetFailedSaveCount() {
    if (Ready() == nullptr) return DDZ_FAIL;
    return Manage_PlayUserInfo::FailedSaveCount();
}

int ddzProject::UnInit() {
    g_ddzgame = nullptr;
    g_session.reset();
    CloseRecordConnection();
    ForgetViewTails();
    RefreshHandViews();
    return 0;
}

SingleGame* ddzProject::Session() { return g_ddzgame; }

// ---- The round, read side ----------------------------------------------------

int ddzProject::NewGame() {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    g_ddzsaveonend = 1;
    if (!Manage_PlayUserInfo::SavesEnabled()) RetryStoredRecord(game);
    const int r = game->NewGame();
    ForgetViewTails();
    RefreshHandViews();
    return r;
}

int ddzProject::GetCards(CCard** left, CCard** center, CCard** right) {
    if (Ready() == nullptr || left == nullptr || center == nullptr || right == nullptr) return DDZ_FAIL;
    RefreshHandViews();
    *left = g_handView[SEAT_LEFT];
    *center = g_handView[SEAT_CENTER];
    *right = g_handView[SEAT_RIGHT];
    return 0;
}

int ddzProject::GetCardsCount(int seat) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const ::PlayingCards* hand = game->GetUserClassForFlags(seat);
    return hand == nullptr ? -1 : hand->m_nCardsCount;
}

int ddzProject::GetLandlordCards(CCard** out) {
    SingleGame* game = Ready();
    if (game == nullptr || out == nullptr) return DDZ_FAIL;
    *out = game->m_LordCards;
    return 0;
}

int ddzProject::GetLaiziCardsValue() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->m_current_laiziValue;
}

int ddzProject::GetWhoCurrentPlay() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->m_nCurrentPlayer;
}

int ddzProject::GetMyCurrentMustOutCards() {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    return (game->m_nCurrentPlayer == SEAT_CENTER && game->m_currentPlayCardsType == CT_Invalid) ? 0 : -1;
}

int ddzProject::GetMyCurrentCardsTable(int out[18]) {
    SingleGame* game = Ready();
    if (game == nullptr || out == nullptr) return DDZ_FAIL;
    ::PlayingCards* left = game->GetUserClassForFlags(SEAT_LEFT);
    ::PlayingCards* right = game->GetUserClassForFlags(SEAT_RIGHT);
    left->FlushCardsTable();
    right->FlushCardsTable();
    for (int v = 0; v < 18; ++v) out[v] = left->tts_Value_num[v] + right->tts_Value_num[v];
    return 0;
}

// ---- Bidding and doubling --------------------------------------------------

int ddzProject::GetGrabLandlordFrist() {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int r = game->GetGrabLordFrist();
    RefreshHandViews();
    return r;
}

int ddzProject::GetAICallLord(int seat) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int r = game->GetAICallLord(seat);
    RefreshHandViews();  // the bid may have fixed the landlord and given the bottom cards
    return r;
}

int ddzProject::SetMyGrabLandlord(int kind) {
    SingleGame* game = Ready();
    if (game == nullptr || kind < 0 || kind > 2) return DDZ_FAIL;
    const int r = game->SetmyGrabLord(kind);
    RefreshHandViews();
    return r != -1 ? 0 : -1;
}

int ddzProject::CheckisDecideLord() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->m_nCurrentLord;
}

int ddzProject::GetIsHaveCallLord() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->m_LastCallSeat;
}

int ddzProject::DecisionCallDouble(int seat) {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->DecisionCallDouble(seat);
}

int ddzProject::GetCurrentMultiples() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->m_CurrentMultipleCount;
}

int ddzProject::GetBombMultiple() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->BombMultiple();
}

// ---- Plays -------------------------------------------------------------------

int ddzProject::CheckingCards(int count, const CCard* cards) {
    SingleGame* game = Ready();
    if (game == nullptr || !SelectionFits(game, count, cards)) return DDZ_FAIL;
    // The check sorts what it reads; the caller's selection stays as it is.
    CCard copy[MAX_PLAY_CARDS];
    std::copy(cards, cards + count, copy);
    return ValidateCardType(game->CheckCards(count, copy, CT_Invalid));
}

int ddzProject::CheckingCardsOnlyCheckType(int count, const CCard* cards) {
    SingleGame* game = Ready();
    if (game == nullptr || !PlayFits(count, cards)) return DDZ_FAIL;
    CCard copy[MAX_PLAY_CARDS];
    std::copy(cards, cards + count, copy);
    return ValidateCardType(CGame_Base::CheckCardsType(count, copy, 0, 0));
}

int ddzProject::ChangeLaiziCards(signed char count, CCard* in, signed char type, CCard* out) {
    SingleGame* game = Ready();
    if (game == nullptr || out == nullptr || !PlayFits(count, in)) return DDZ_FAIL;
    return CGame_Base::CheckCardsType2(count, in, static_cast<signed char>(game->m_current_laiziValue), type,
                                       out);
}

int ddzProject::CardsPrompt(int* count, CCard* cards) {
    SingleGame* game = Ready();
    if (game == nullptr || count == nullptr || !SelectionFits(game, *count, cards)) return DDZ_FAIL;
    const int n = *count;
    CCard selected[MAX_PLAY_CARDS];
    std::copy(cards, cards + n, selected);
    CCard scratch[MAX_PLAY_CARDS];
    std::copy(cards, cards + n, scratch);
    CCard completed[MAX_PLAY_CARDS] = {};
    const int k = game->GetUnNormalCurrentCardsPrompt(n, scratch, completed);
    if (k <= 0 || k > MAX_PLAY_CARDS) return -1;

    // Where the completion holds a value the user touched, the touched card
    // (its colour) is kept; the other cards are the proposed ones.
    bool used[MAX_PLAY_CARDS] = {};
    CCard result[MAX_PLAY_CARDS];
    for (int j = 0; j < k; ++j) {
        result[j] = completed[j];
        for (int i = 0; i < n; ++i) {
            if (!used[i] && selected[i].value == completed[j].value) {
                result[j] = selected[i];
                used[i] = true;
                break;
            }
        }
    }
    std::copy(result, result + k, cards);
    *count = k;
    return ValidateCardType(
        CGame_Base::CheckCardsType(k, cards, static_cast<signed char>(game->m_current_laiziValue), 0));
}

int ddzProject::MyCurrentCardsPrompt(CCard* out, int flag) {
    SingleGame* game = Ready();
    if (game == nullptr || (flag == 0 && out == nullptr)) return DDZ_FAIL;
    CCard hand[MAX_PLAY_CARDS] = {};
    const int n = game->GetUserClassForFlags(SEAT_CENTER)->CopyCards(hand);
    CCard hint[MAX_PLAY_CARDS] = {};
    int k = game->GetMyCurrentCardsPrompt(n, hand, hint, flag);
    if (k < 0) k = 0;
    if (k > MAX_PLAY_CARDS) k = MAX_PLAY_CARDS;
    if (flag == 0) std::copy(hint, hint + k, out);
    return k;
}

int ddzProject::PlayingCards(int* count, CCard* cards, int seat, int forcedType) {
    SingleGame* game = Ready();
    if (game == nullptr || count == nullptr || cards == nullptr) return DDZ_FAIL;

    const int toPlay = game->m_nCurrentPlayer;
    if (seat >= 0 && seat <= 3 && seat != toPlay) {
        // A screen that asks for a computer's move of the wrong computer gets
        // the move of the one to play. The user's move is never made in the
        // user's place, and a user's play never stands for a computer's move.
        if (!IsComputerSeat(toPlay) || seat == SEAT_CENTER) {
            WriteLog("system error for playing cards %d", seat);
            return -1;
        }
        WriteLog("UI error Current ui Play mFlags=%d,sdk must user %d play", seat, toPlay);
        seat = toPlay;
    }
    if (seat == SEAT_CENTER && *count != PASS_COUNT && !SelectionFits(game, *count, cards)) {
        WriteLog("system error for playing cards %d", seat);
        return -1;
    }

    const int r = game->CardsPlaying(count, cards, seat, forcedType);
    RefreshHandViews();
    if (r == -1) {
        WriteLog("system error for playing cards %d", seat);
        return -1;
    }
    if (seat != SEAT_CENTER && *count > 0) {
        // Only real cards go back to a screen; the move itself stands in full.
        const int n = std::min<int>(*count, MAX_PLAY_CARDS);
        int shown = n;
        for (int i = 0; i < n; ++i) {
            if (cards[i].color < CC_Spade || cards[i].color > CC_Joker || cards[i].value < CV_Min ||
                cards[i].value > CV_BigJoker) {
                WriteLog("Error for playing cards %d", i);
                shown = i;
                break;
            }
        }
        *count = shown;
    }
    if (*count == PASS_COUNT) return 0;
    return ValidateCardType(game->m_currentPlayCardsType);
}

// ---- End of round --------------------------------------------------------------

int ddzProject::CheckCurrentPlayEnd() {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int winner = game->CheckisCurrentPlayEnd();
    if (winner != -1) {
        if (g_ddzsaveonend == 1) game->MyFlushDatatoSqlite();
        g_ddzsaveonend = 0;
    }
    return winner;
}

int ddzProject::CurrentPlayAbort() {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int r = game->CurrentPlayAbort();
    game->MyFlushDatatoSqlite();
    return r;
}

int ddzProject::manager_GetPlayEndAccount(Manager_Account* out) {
    if (out != nullptr) std::memset(out, 0, sizeof *out);
    SingleGame* game = Ready();
    if (game == nullptr || out == nullptr) return DDZ_FAIL;
    out->m_BottomBaseScore = game->m_BottomBaseScore;
    out->m_MultipleCount = game->m_MultipleCount;
    out->m_BombMultiCount = game->m_BombMultiCount;
    out->m_springCount = game->m_springCount;
    out->m_UnspringCount = game->m_UnspringCount;
    out->m_VerbScore = game->m_VerbScore;
    out->m_WinCount = game->m_WinCount;
    out->m_AllWinCount = game->m_AllWinCount;
    out->m_PlayCount = game->m_PlayCount;
    out->m_AllPlayCount = game->m_AllPlayCount;
    out->m_HighRoomWinCount = game->m_HighRoomWinCount;
    out->m_LeftScoreCount = game->m_LeftScoreCount;
    out->m_LeftRemanderScore = game->m_LeftRemanderScore;
    out->m_CenterScoreCount = game->m_CenterScoreCount;
    out->m_CenterRemanderScore = game->m_CenterRemanderScore;
    out->m_RightScoreCount = game->m_RightScoreCount;
    out->m_RightRemanderScore = game->m_RightRemanderScore;
    return 0;
}

// ---- Player record and modes -----------------------------------------------------

int ddzProject::manager_GetPlayerInfo(UserInfo_st* info, int seat) {
    if (info == nullptr || g_ddzgame == nullptr) return -1;
    SingleGame* game = g_ddzgame;
    std::memset(info->m_DeviceGUID, 0, sizeof info->m_DeviceGUID);
    std::memcpy(info->m_DeviceGUID, game->m_DeviceGUID, sizeof info->m_DeviceGUID);
    if (seat == SEAT_CENTER) {
        info->m_Grade = game->m_Grade;
        info->m_Sex = game->m_Sex;
        info->m_NoteCard1 = game->m_NoteCard1;
        info->m_NoteCard3 = game->m_NoteCard3;
        info->m_GoldEye = game->m_GoldEye;
        info->m_Score = game->Get_Score();
        info->m_Coupon = game->Get_Coupon();
        info->m_EliteCard = game->Get_EliteCard();
        info->m_CallRMB = game->Get_CallRMB();
        info->m_AwardsTickets = game->Get_AwardsTickets();
        return 0;
    }
    info->m_Grade = 0;
    info->m_Sex = 0;
    info->m_Coupon = 0;
    info->m_EliteCard = 0;
    info->m_CallRMB = 0;
    info->m_NoteCard1 = 0;
    info->m_NoteCard3 = 0;
    info->m_GoldEye = 0;
    info->m_Score = seat == SEAT_LEFT ? game->m_LeftRemanderScore : game->m_RightRemanderScore;
    return 0;
}

int ddzProject::manager_DataEntryTryGold(long n) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int64_t coins = static_cast<int64_t>(game->Get_Score()) + Bounded(n);
    if (n < 0 && coins < 0) return DDZ_FAIL;  // cannot pay that much
    game->Set_Score(Saturate32(coins));
    return game->MyFlushDatatoSqlite();
}

int ddzProject::getPlayGameCount(int kind) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    switch (kind) {
        case 0: return game->m_AllPlayCount;
        case 1: return game->m_AllWinCount;
        case 2: return game->m_PlayCount;
        case 3: return game->m_WinCount;
        default: return -1;
    }
}

int ddzProject::getExp() {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->m_Grade;
}

int ddzProject::manager_SetMyInfo(const char* /*name*/, int sex) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    game->m_Sex = sex;
    return 0;
}

int ddzProject::manager_SetCurrentPlayMode(int mode) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    // An endgame id without a deal of its own is refused before any fee.
    if (CGame::CheckisCrarck1(mode) == 0 && CGame::HasCrarckPreset(mode) != 0) return DDZ_FAIL;
    const int coins = game->Get_Score();
    const int r = game->SetGamePlayMode(mode);
    // A level's entry fee is stored at once: a process ended during the
    // level must not give the coins back.
    if (r == 0 && game->Get_Score() != coins) game->MyFlushDatatoSqlite();
    return r;
}

int ddzProject::getGameInfo(int mode, ddzModeToDoCheckInfo* out) {
    SingleGame* game = Ready();
    if (game == nullptr || out == nullptr) return DDZ_FAIL;
    return game->ddzModeGetCheckInfo(mode, out);
}

int ddzProject::manager_OpenPlayMode(int mode) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    if (CGame::CheckisCrarck1(mode) != 0) return -1;
    // Level states only move forward: only a locked level is opened; an open
    // or passed one keeps its state. The record is saved either way, as the
    // table relies on this call to store the round that opened the level.
    int r = 0;
    if (game->GetOpenAndClosePlayMode(mode) == 0) r = game->SetOpenAndClosePlayMode(mode, 1);
    game->MyFlushDatatoSqlite();
    return r;
}

int ddzProject::manager_GetPlayMode(int mode) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    if (CGame::CheckisCrarck1(mode) != 0) return -1;
    return game->GetOpenAndClosePlayMode(mode);
}

int ddzProject::GetCrackDealCards(int mode, CCard* out, int capacity) {
    if (out == nullptr || capacity < 0 || CGame::CheckisCrarck1(mode) != 0 || CGame::HasCrarckPreset(mode) != 0)
        return -1;
    // A session of its own deals the preset, so the round being played and
    // the record stay as they are.
    SingleGame scratch;
    scratch.m_GamePlayMode = mode;
    if (scratch.CrarckShuffleCards() != 0) return -1;
    CCard cards[MAX_PLAY_CARDS + 3] = {};
    int n = std::clamp(scratch.pCenterCards->CopyCards(cards), 0, static_cast<int>(MAX_PLAY_CARDS));
    for (const CCard& c : scratch.m_LordCards) cards[n++] = c;
    n = std::min(n, capacity);
    std::copy(cards, cards + n, out);
    return n;
}

// ---- Missions and sign-in ----------------------------------------------------------

int ddzProject::GetRenWuTry(int id) {
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->GetRenWuTry(id);
}

int ddzProject::GetRenWuUsed(int id) {
    // A claim saves through the record's mission setter (level rewards save
    // in the claim itself).
    SingleGame* game = Ready();
    return game == nullptr ? DDZ_FAIL : game->GetRenWuUsed(id);
}

int ddzProject::GetRenWuPlayCount(int id) {
    SingleGame* game = Ready();
    return game == nullptr ? 0 : game->GetRenWuPlayCount(id);
}

int ddzProject::GetRenWuGold(int id) {
    SingleGame* game = Ready();
    return game == nullptr ? 0 : game->GetRenWuGold(id);
}

int ddzProject::manager_GetddzRenWuUsed(int id) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int r = game->GetRenWuUsed(id);
    if (r == 0) game->MyFlushDatatoSqlite();
    return r;
}

int ddzProject::manager_GetddzLianXuUsed(int flag) {
    SingleGame* game = Ready();
    // Only 0 (ask) and 1 (claim and save): any other flag claimed the reward
    // without saving the claim.
    if (game == nullptr || (flag != 0 && flag != 1)) return DDZ_FAIL;
    const int r = game->GetddzLianXuUsed(flag);
    if (r == 0 && flag == 1) game->MyFlushDatatoSqlite();
    return r;
}

int ddzProject::manager_GetddzLianXuTry() {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    // The sign-in grid has seven days and its claim is made from the day it
    // is given: a longer streak is offered as the seventh day, which pays
    // the same as any streak above seven, so it can be claimed.
    return std::min<int>(game->m_DenRuDays, kSignInDays);
}

// ---- Dormant operations ----------------------------------------------------------------

int ddzProject::GetTSOutCardType() {
    SingleGame* game = Ready();
    return game == nullptr ? 0 : game->m_TSOutCardType;
}

namespace {

// A dormant offer of the session, saved when it was made.
int SavedWhenDone(int (SingleGame::*offer)(int), int argument) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int r = (game->*offer)(argument);
    if (r == 0) game->MyFlushDatatoSqlite();
    return r;
}

}  // namespace

int ddzProject::manager_ExchangeNoteCard(int days) { return SavedWhenDone(&SingleGame::ExchangeNoteCard, days); }

int ddzProject::manager_CheckAwardModeUsed(int id) { return SavedWhenDone(&SingleGame::CheckAwardModeUsed, id); }

int ddzProject::manager_GetNoteCardIsUsed(int kind) {
    SingleGame* game = Ready();
    if (game == nullptr) return DDZ_FAIL;
    const int32_t day1 = game->m_NoteCard1Used;
    const int32_t day3 = game->m_NoteCard3Used;
    switch (kind) {
        case 1: return Saturate32(static_cast<int64_t>(day1) - 1);
        case 3: return day3 > 0 ? 0 : -1;
        case 0: return (day1 > 0 || day3 > 0) ? 0 : -1;
        default: return -1;
    }
}

int ddzProject::manager_DataEntryTryNoteCard(long code) {
    SingleGame* game = g_ddzgame;
    if (game == nullptr) return 0;
    if (code == 2414) {
        game->m_NoteCard1 = Saturate32(static_cast<int64_t>(game->m_NoteCard1) + 1, 0);
    } else {
        const int64_t add = Bounded(code) - 2413;
        // A code that would leave fewer than no counters is refused, not cut.
        if (int64_t{game->m_NoteCard3} + add < 0) return DDZ_FAIL;
        game->m_NoteCard3 = Saturate32(static_cast<int64_t>(game->m_NoteCard3) + add, 0);
    }
    return game->MyFlushDatatoSqlite();
}
