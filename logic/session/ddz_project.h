// The facade through which the screens drive the game logic: static
// operations only, never instantiated, over the one SingleGame session that
// ddzProject::Init makes. Also the start-up globals that say where the record
// store lives and which device this is.
//
// Every operation answers a plain int. DDZ_FAIL (-1) means the logic is not
// initialised, or the call was refused (a bad argument, a move out of turn, a
// card array that is no selection from the user's hand) and nothing changed.
// Unless an operation says otherwise it is guarded: it answers DDZ_FAIL until
// Init has run to its end and after UnInit. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cards/card_rules.h"
#include "record/db_connection.h"  // g_ddzmanager_dbflename, the database path
#include "session/single_game.h"   // ddzModeToDoCheckInfo, PASS_COUNT, AUTO_PLAY_USER

constexpr int DDZ_FAIL = -1;

constexpr std::size_t kDeviceGuidSize = 40;

// The device identifier text: 32 upper-case hex characters and NULs once
// ddzProject::SetDeviceGuid has run, empty before.
extern char g_deviceguid[kDeviceGuidSize];

// 1 from ddzProject::NewGame until the first ddzProject::CheckCurrentPlayEnd
// that sees a winner (which saves the record), then 0: a round's end is saved
// once however often it is polled.
extern int g_ddzsaveonend;

// Sets the database path to `directory` (one trailing '/' dropped) followed by
// "/divivada". 0 done; -1 for a null, empty or too long directory, and then
// the path is empty, so the record store stays unavailable rather than open a
// private temporary database. The caller's text is never changed.
int SetTempFloder(const char* directory);

// A play type handed back to a screen: `type` itself when it is a CardsType
// (1..14), -1 for anything else (0 included).
int ValidateCardType(int type);

// One seat's player information (ddzProject::manager_GetPlayerInfo).
struct UserInfo_st {
    char m_Reserved[256];              // never written; callers clear it
    char m_DeviceGUID[kDeviceGuidSize];  // the record's device identifier (every seat)
    int32_t m_Grade;                   // experience; 0 for a computer seat
    int32_t m_Sex;                     // 0 for a computer seat
    int32_t m_Score;                   // coins: the record's, or a computer's from the round account
    int32_t m_Coupon;                  // 0 for a computer seat
    int32_t m_EliteCard;               // 0 for a computer seat
    int32_t m_CallRMB;                 // 0 for a computer seat
    int32_t m_NoteCard1;               // owned 1-day card counters; 0 for a computer seat
    int32_t m_NoteCard3;               // owned 3-day card counters; 0 for a computer seat
    int32_t m_GoldEye;                 // 0 for a computer seat
    int32_t m_AwardsTickets;           // left as the caller had it for a computer seat
};
static_assert(sizeof(UserInfo_st) == 256 + kDeviceGuidSize + 10 * 4);

// The end-of-round account (ddzProject::manager_GetPlayEndAccount): the round
// account's values and the record's counters, in this order.
struct Manager_Account {
    int32_t m_BottomBaseScore;      // base stake of the round
    int32_t m_MultipleCount;        // call, grab and double multiple (x3 or x6 after leaving)
    int32_t m_BombMultiCount;       // 2 to the power of the bombs and rockets played
    int32_t m_springCount;          // 2 after a spring or anti-spring, else 1
    int32_t m_UnspringCount;        // a further factor, 1
    int32_t m_VerbScore;            // table fee of the round
    int32_t m_WinCount;             // wins today
    int32_t m_AllWinCount;          // wins in total
    int32_t m_PlayCount;            // games today
    int32_t m_AllPlayCount;         // games in total
    int32_t m_HighRoomWinCount;     // wins today in the high rooms
    int32_t m_LeftScoreCount;       // left seat's coin change
    int32_t m_LeftRemanderScore;    // left seat's coins after the round
    int32_t m_CenterScoreCount;     // user's coin change
    int32_t m_CenterRemanderScore;  // user's coins after the round
    int32_t m_RightScoreCount;      // right seat's coin change
    int32_t m_RightRemanderScore;   // right seat's coins after the round
};
static_assert(sizeof(Manager_Account) == 17 * 4);

class ddzProject {
public:
    ddzProject() = delete;

    // ---- Life cycle (no guard) -------------------------------------------------

    // Start-up on the writable directory: database path, device identifier, a
    // new session (an earlier one is destroyed), the record created or loaded,
    // then the session's start (daily reset, login streak, computers' coins).
    // The logic is initialised afterwards in every case. The answer says what
    // became of the stored record (kRecordWhole and the others, record store):
    // 0 loaded whole, or none stored and a new one made; 1 the stored text was
    // not one whole record: what it holds was loaded and the original kept in
    // the table table2001_kept; 2 nothing could be read (an empty row, a text
    // without hex, a damaged database file, which is kept beside the database
    // as "divivada.damaged-<time>"): a new record was started. Saving works
    // after 0, 1 and 2. -1 the database cannot be used now: busy past the
    // wait or unreadable (the game plays on a record in memory, nothing is
    // saved, and every NewGame tries the load again; once it gets through,
    // the game goes on from the stored record and saving resumes), or read
    // but not writable (opened read-only, a read-only or full folder: the
    // stored record is loaded and every save tries again).
    static int Init(const char* directory);
    // Whether saving works now: 1 the stored record is known and the last
    // write of it landed; 0 it does not (not loaded yet, or the last save
    // failed). The next save that lands turns it back to 1.
    static int manager_GetSaveState();
    // Saves that failed (or were refused) in this process.
    static int manager_GetFailedSaveCount();
    // Destroys the session; every guarded operation then answers DDZ_FAIL. 0.
    static int UnInit();
    // g_deviceguid = the MD5 text of `text`. 0 done, -1 for a null text.
    static int SetDeviceGuid(const char* text);
    // The session behind the facade, null before Init and after UnInit. For
    // tests and tools that stage or inspect a round; screens never use it.
    static SingleGame* Session();

    // ---- The round, read side --------------------------------------------------

    // Raises g_ddzsaveonend and starts a round (the session's answer, 0).
    static int NewGame();
    // Each out-pointer receives the cards of that seat's hand, in hand order,
    // `GetCardsCount` of them. The arrays (20 cards each) belong to the facade,
    // stay valid for the life of the process and are brought up to date by
    // every facade operation that changes a hand. DDZ_FAIL for a null pointer.
    static int GetCards(CCard** left, CCard** center, CCard** right);
    // Cards left in the hand of seat 0, 1 or 2; -1 for any other seat.
    static int GetCardsCount(int seat);
    // *out = the three bottom cards of the round. DDZ_FAIL for a null out.
    static int GetLandlordCards(CCard** out);
    // The round's wild value, 0 none.
    static int GetLaiziCardsValue();
    // The seat to play, -1 none (before the landlord is fixed).
    static int GetWhoCurrentPlay();
    // 0 when the user is to play and the table is a free lead, else -1.
    static int GetMyCurrentMustOutCards();
    // out[v] = cards of value v held by the two computers together, v 0..17
    // (their tables are rebuilt first). DDZ_FAIL for a null out.
    static int GetMyCurrentCardsTable(int out[18]);

    // ---- Bidding and doubling --------------------------------------------------

    // The user bids first: 1.
    static int GetGrabLandlordFrist();
    // A computer's bid: 1 it calls or grabs, 0 it does not.
    static int GetAICallLord(int seat);
    // The user's bid: kind 0 pass, 1 call or grab, 2 double. 0 when the
    // landlord is fixed after the bid, and for a double; -1 while the bidding
    // goes on, and for any other kind (refused, nothing counted).
    static int SetMyGrabLandlord(int kind);
    // The landlord's seat, -1 while undecided. Reads only.
    static int CheckisDecideLord();
    // The last seat that called or grabbed, -1 none.
    static int GetIsHaveCallLord();
    // A computer's double: 1 it doubles, 0 not.
    static int DecisionCallDouble(int seat);
    // The round's multiple so far.
    static int GetCurrentMultiples();
    // The bomb factor the settlement uses: 2 to the power of the bombs and
    // rockets played in the round as it counts them (the rocket, and four
    // cards of one value: a bomb completed by wild cards does not count).
    static int GetBombMultiple();

    // ---- Plays ---------------------------------------------------------------
    //
    // Operations that take a selection of the user's cards refuse (DDZ_FAIL) a
    // null array and a count outside 1..min(20, cards in the user's hand).

    // The CardsType the selection would make against the table, -1 when it
    // cannot be played now. The caller's cards are not changed.
    static int CheckingCards(int count, const CCard* cards);
    // The CardsType of 1 .. 20 cards (any seat's play) ignoring the table and
    // the wild value, -1 none.
    static int CheckingCardsOnlyCheckType(int count, const CCard* cards);
    // Writes 1 .. 20 cards (any seat's play: the table also reads the
    // computers' plays) read as `type` (wild cards as colour 5 and the value
    // they stand for) into `out` (room for 20): 0, -1 when it cannot be read
    // so. Sorts the caller's `in` cards in place.
    static int ChangeLaiziCards(signed char count, CCard* in, signed char type, CCard* out);
    // Completes a touch selection into a straight or pair straight of the
    // user's hand, keeping the colours the user touched: the completed cards
    // replace the selection (room for 20) and their number *count; answers its
    // CardsType, -1 when there is no completion (the selection unchanged).
    static int CardsPrompt(int* count, CCard* cards);
    // The card count of the next play from the user's hand that beats the
    // table, 0 when there is none. Flag 0 writes the play to `out` (room for
    // 20; DDZ_FAIL when null) and moves the hint on; flag 1 only counts.
    static int MyCurrentCardsPrompt(CCard* out, int flag);
    // One move. The user's own move (seat 1): `*count` and `cards` are the play,
    // or `*count` = PASS_COUNT for a pass. A computer seat (0, 2; 3 stands for
    // whichever computer is to play) or AUTO_PLAY_USER (the user's hand by the
    // computer's rules, accepted only on the user's turn): `cards` (room for
    // 20) and `*count` come back with the move made, PASS_COUNT for a pass.
    // A computer seat that is not the one to play is replaced by the one that
    // is; a call for the user's seat out of the user's turn, or for a computer
    // on the user's turn, is refused. Answers the CardsType on the table
    // after the move, 0 for a pass, -1 refused (nothing changed).
    static int PlayingCards(int* count, CCard* cards, int seat, int forcedType);

    // ---- End of round ----------------------------------------------------------

    // The winner's seat, -1 while the round runs. The first call that sees a
    // winner after NewGame saves the record.
    static int CheckCurrentPlayEnd();
    // The user leaves the round (the leaving penalty unless the round is over);
    // the record is saved afterwards. The session's answer, 0.
    static int CurrentPlayAbort();
    // The end-of-round account into `out` (cleared first). 0; DDZ_FAIL for a
    // null out or when not initialised.
    static int manager_GetPlayEndAccount(Manager_Account* out);

    // ---- Player record and modes -----------------------------------------------

    // One seat's information. Needs only a session (no initialised test). 0;
    // -1 for a null info or no session.
    static int manager_GetPlayerInfo(UserInfo_st* info, int seat);
    // Adds n to the user's coins (a sum above the coins' range stops at its
    // top) and saves: the save's answer, 0 saved, -1 not saved (the coins are
    // changed in memory all the same). A payment larger than the coins is
    // refused with -1 and changes nothing.
    static int manager_DataEntryTryGold(long n);
    // kind 0 games in total, 1 wins in total, 2 games today, 3 wins today; -1
    // for any other kind.
    static int getPlayGameCount(int kind);
    // Experience points.
    static int getExp();
    // Stores the sex; the name is not kept; not saved. 0.
    static int manager_SetMyInfo(const char* name, int sex);
    // Selects the mode for the next deal: 0 accepted, -1 refused (the mode
    // stays). An endgame id without a preset deal (4120 and above) is refused
    // before any fee; a level's entry fee is saved at once.
    static int manager_SetCurrentPlayMode(int mode);
    // The entry rules and stakes of a mode. 0; DDZ_FAIL for a null out.
    static int getGameInfo(int mode, ddzModeToDoCheckInfo* out);
    // Opens an endgame level: a locked level becomes open, a level already
    // open or passed keeps its state; then the record is saved. 0; -1 for an
    // id that is no endgame level (nothing saved).
    static int manager_OpenPlayMode(int mode);
    // The stored state of an endgame level: 0 locked, 1 open, 2 passed and its
    // reward taken, 3 passed; -1 for an id that is no endgame level.
    static int manager_GetPlayMode(int mode);
    // The cards an endgame level deals the user, its hand then the three
    // bottom cards (the landlord's 20 at most), with the colours the deal
    // gives them, without touching the session or the record. Fills up to
    // `capacity` cards of `out` and answers their number; -1 for an id
    // without a preset deal or a null out.
    static int GetCrackDealCards(int mode, CCard* out, int capacity);

    // ---- Missions and sign-in --------------------------------------------------

    // Mission state for the screens: -1 not earned, 0 reward waiting, 2 taken.
    static int GetRenWuTry(int id);
    // Claims a mission's reward: 0 claimed, -1 refused.
    static int GetRenWuUsed(int id);
    // A mission's target and coin reward; 0 when not initialised.
    static int GetRenWuPlayCount(int id);
    static int GetRenWuGold(int id);
    // As GetRenWuUsed, saving once more after a claim.
    static int manager_GetddzRenWuUsed(int id);
    // The sign-in reward: flag 0 asks (0 waiting, -1 none), flag 1 claims
    // and saves.
    static int manager_GetddzLianXuUsed(int flag);
    // The day the sign-in offers: the login streak in days, at most 7 (the
    // last day of the grid, which a longer streak is paid as).
    static int manager_GetddzLianXuTry();

    // ---- Dormant operations (no screen calls them) -----------------------------

    // The break-to-end task type; 0 when not initialised.
    static int GetTSOutCardType();
    // Starts a 1- or 3-day card counter from an owned item; saves when done.
    // 0 started, -1 refused (no such item, or another day count).
    static int manager_ExchangeNoteCard(int days);
    // Exchanges coupons, call credit or coins (ddzJPtype 501..512, 601..604);
    // saves when done. 0 exchanged, -1 refused.
    static int manager_CheckAwardModeUsed(int id);
    // kind 1: the 1-day card counter's state minus 1 (0 active today); kind 3:
    // 0 when the 3-day counter runs, else -1; kind 0: 0 when either runs, else
    // -1; other kinds -1.
    static int manager_GetNoteCardIsUsed(int kind);
    // Code 2414 adds one 1-day card counter, any other code adds code - 2413
    // 3-day ones (up to the top of the count's range); then saves: the save's
    // answer. A code that would take the count below 0 is refused (-1,
    // nothing changed or saved). Needs only a session: 0 without one.
    static int manager_DataEntryTryNoteCard(long code);
};
