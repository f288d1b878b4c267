// The single-player session: the one game object behind the facade. It holds
// the card table (CGame, with the player record inside it) and the round
// account, and runs the state machine of a round: the deal, the call and grab
// bidding, the doubling, the moves of the three seats, the end of the round
// and its settlement, plus the play modes with their entry rules and the
// endgame level progress.
//
// The session decides nothing about timing or the order of asking; it only
// decides whether each bid or move is accepted and what it changes. Seats are
// 0 left computer, 1 the user, 2 right computer; the seat after s is
// (s + 1) mod 3. Main thread only.
#pragma once

#include <cstdint>

#include "cards/card_rules.h"
#include "table/game.h"

// ---- Constants shared with the facade and the screens ----------------------

// The card count of a pass (in and out of SingleGame::CardsPlaying).
constexpr int PASS_COUNT = -1001;
// The seat argument that plays the user's hand by the computer's rules.
constexpr int AUTO_PLAY_USER = 1002;

// Play mode ids (the int PlayModeType): the ones the session itself names.
enum SessionPlayMode : int {
    PLAYMODE_NONE = kPlayModeNone,  // 5000, before any choice
    PLAYMODE_ROOM1 = 1010,       // classic rooms
    PLAYMODE_ROOM2 = 1020,
    PLAYMODE_ROOM3 = 1030,
    PLAYMODE_ROOM4 = 1040,
    PLAYMODE_ROOM5 = 1050,       // count as high rooms, offered by no screen
    PLAYMODE_ROOM6 = 1060,
    PLAYMODE_LAIZI1 = 8001,      // wild-card rooms
    PLAYMODE_LAIZI2 = 8002,
    PLAYMODE_CRACK_FIRST = 4010, // endgame levels 4010, 4020, ... 4110
    PLAYMODE_CRACK_LAST = 4110,
};

// Entry fee of an endgame level that has not been passed yet.
constexpr int kCrackEntryFee = 500;
// Days of the sign-in grid; a longer streak is paid as its last day.
constexpr int kSignInDays = 7;

// The entry rules and stakes of one play mode (11 ints). -1 in a limit field:
// the limit does not apply.
struct ddzModeToDoCheckInfo {
    int32_t m_MinScore;         // least coins to enter; floor of the computers' coins
    int32_t m_MaxScore;         // most coins allowed
    int32_t m_MinEliteCard;
    int32_t m_MaxEliteCard;
    int32_t m_BaseScore;        // base stake of a round (default 500)
    int32_t m_StageBaseScore;   // base stake in a contest's last stage (default 50)
    int32_t m_MinScore2;
    int32_t m_NeedEliteCard;
    int32_t m_NeedAwardsTickets;
    int32_t m_Reserved9;
    int32_t m_Reserved10;
};
static_assert(sizeof(ddzModeToDoCheckInfo) == 11 * 4);

// ---- The round account -----------------------------------------------------

// Twelve ints, in this order. The facade's end-of-round record lists the same
// values in another order; it copies them field by field.
struct Player_Manarger_Normal_Base {
    int32_t m_BottomBaseScore;      // base stake of the round (the mode's base score)
    int32_t m_MultipleCount;        // bidding and doubling multiple (x3 or x6 after leaving)
    int32_t m_BombMultiCount;       // 2 to the power of the bombs and rockets played
    int32_t m_springCount;          // 2 after a spring or anti-spring, else 1
    int32_t m_UnspringCount;        // a further factor, always 1
    int32_t m_VerbScore;            // table fee of the round
    int32_t m_LeftScoreCount;       // left computer's coin change
    int32_t m_LeftRemanderScore;    // left computer's coins (carried from round to round)
    int32_t m_CenterScoreCount;     // user's coin change
    int32_t m_CenterRemanderScore;  // user's coins after the settlement
    int32_t m_RightScoreCount;      // right computer's coin change
    int32_t m_RightRemanderScore;   // right computer's coins (carried from round to round)
};
static_assert(sizeof(Player_Manarger_Normal_Base) == 12 * 4);

// ---- The session -----------------------------------------------------------

class SingleGame : public CGame, public Player_Manarger_Normal_Base {
public:
    // The fixed user identifier: the row key of the stored record.
    static constexpr const char* kUserGuid = "UUJURW2G-352F-6U00-N8W0-KO5NMZL96U99";
    // The device identifier used when g_deviceguid is empty.
    static constexpr const char* kDefaultDeviceGuid = "ZAHEQLLWPUXDLIBOZXXN";

    // Builds the card table and the record with their defaults, writes the
    // record's identifiers, makes the three hands and gives every round and
    // account field the value a new round starts with.
    SingleGame();
    // Frees the three hands.
    ~SingleGame();
    SingleGame(const SingleGame&) = delete;
    SingleGame& operator=(const SingleGame&) = delete;

    // ---- Session start and round start ---------------------------------------

    // Once, after the record is created or loaded: start mode 5000, the daily
    // reset and the login streak, the computers' opening coins. Answers 0.
    int Init();
    // Starts a round: hands cleared, daily reset and streak, round state and
    // account reset, then the deal (an endgame level's preset with the user as
    // landlord at once, else the ordinary deal). Answers 0.
    int NewGame();

    // ---- Bidding and doubling ------------------------------------------------

    // The user always bids first: sets the first bidder to 1. Answers 1.
    int GetGrabLordFrist();
    // The user's bid: kind 0 pass, 1 call or grab, 2 double. Kind 2 answers 1;
    // kinds 0 and 1 answer the landlord's seat after the bid (-1 while the
    // bidding goes on or nobody called); any other kind, and any bid or double
    // before a deal (HasDeal), is refused with -1 and changes nothing.
    int SetmyGrabLord(int kind);
    // A computer's bid: 1 it calls or grabs, 0 it does not (0 also for a seat
    // other than 0 or 2, and once the landlord is fixed, without counting);
    // -1 before a deal, without counting.
    int GetAICallLord(int seat);
    // 1 the landlord is fixed (fixing it when the bidding is complete), 0 the
    // bidding goes on, -1 nobody called (the table deals again).
    int CheckisDecideLord() override;
    // A computer's double: 1 it doubles (the multiple doubles), 0 not; 0 for a
    // seat outside 0..2; -1 before a deal (nothing changes).
    int DecisionCallDouble(int seat);

    // ---- Moves ---------------------------------------------------------------

    // One move of seat 0, 1, 2 or AUTO_PLAY_USER. For the user `*count` and
    // `cards` are the play (`*count` = PASS_COUNT for a pass); for a computer
    // and for AUTO_PLAY_USER they come back with the move made (PASS_COUNT for
    // a pass); `cards` has room for 20. Answers the CardsType on the table
    // after the move, 0 when the table is a free lead, -1 refused (nothing
    // changes): a seat not to play, no landlord yet, a round already won, a
    // user play that is no valid play from the user's hand or does not beat
    // the table. A computer move that fails the checks becomes a pass.
    int CardsPlaying(int* count, CCard* cards, int seat, int forcedType);
    // The winner's seat, -1 while the round runs (and while no landlord is
    // fixed). The first call that finds an empty hand settles the round.
    int CheckisCurrentPlayEnd();

    // ---- Settlement and the round account ------------------------------------

    // Resets the account for a deal and brings the computers' coins into the
    // band of the current mode. Answers 0.
    int InitNormalManagerData();
    // Base stake, multiple and bomb factor from the round so far. Answers 0.
    int SetAccountManagerNormalData();
    // 2 to the power of the bombs and rockets the hands counted as played
    // this round (at least 1, at most the largest int): the bomb factor.
    int BombMultiple() const;
    // Once per round, when a hand empties: the counters, then the mode's
    // settlement. Answers 0.
    int AccountManagerData();
    // The coin settlement of a room round. Answers 0 (also when it does nothing).
    int AccountManagerData_normal();
    // The user leaves the round: the leaving penalty (nothing once the round
    // has a winner). Answers 0; -1 before any deal, when there is no round to
    // leave (nothing counted or charged). The caller saves the record.
    int CurrentPlayAbort();

    // ---- Dormant contests, modes and offers (no screen reaches them) ---------
    //
    // The contest and unlimited-doubling set-ups run on every mode selection,
    // the contest step on every deal; for every mode a screen offers they touch
    // only the contest state and the pot, which no live round reads.

    // Contest set-up of a mode selection: 0, -1 refused (nothing changes). Any
    // id that is no contest clears the contest state.
    int SetGamePlayMode_forLeague(int mode);
    // Unlimited-doubling set-up: the pot and the computers' coins for 6001 to
    // 6003 (the user pays the stake); 0, -1 when the user cannot pay it.
    int SetGamePlayMode_forWuXianFangBeiGame(int mode);
    // The contest step of every deal: 0, -1 not a contest or the user is out.
    int LeagueGonoManagerData();
    // A contest round's points after the normal settlement: 0, -1 past the
    // contest's rounds.
    int AccountManagerData_League();
    // The stage table: field size, advancing count, stage and stage round
    // from the heat size and the heat rounds counter. 0.
    int AccountManagerData_League_HeatFlags();
    // Rank, out test and the prize of the final rank: 0, -1 for a contest id
    // without prizes.
    int AccountManagerData_League2();
    // The user's rank in the contest field, at least 1.
    int AccountManagerData_League_GetIndex();
    // Raises the out limit as the contest goes on; answers it.
    int GetLeagueOutLimitScore();
    // End of an unlimited-doubling round: 0 in that mode, -1 in any other.
    int AccountManagerData_WuXianFangBeiGame();
    // Leaving the unlimited-doubling mode: 0 after a round (the pot is paid
    // out less 10 per cent), -1 during a round (the stake is lost).
    int AccountManagerData_Over_WuXianFangBeiGame();
    // Draws the break-to-end task of the round from the user's hand.
    void GetTSproTSCardTypeAndValue();
    // 0 the break-to-end task was met and the level's progress recorded; -1
    // not met (or no break-to-end round).
    int ddzMode_BreakToEndPlayEnd();
    // A 0-to-3 score bid: seat 1 the user's stored bid, seats 0 and 2 a
    // computer's bid made now (while the landlord is open); -1 a bad seat.
    int GetGrabLandLordScore(int seat);
    // Lucky draw: the prize id (801..818) drawn and granted, -1 no draws left.
    int GetLuckytype();
    int GetLuckytypeCount();
    // Grants a lucky-draw prize; 0, -1 for an id that is no prize.
    int GetLuckytype2(int prize);
    // Exchanges coupons, call credit or coins (ddzJPtype): 0 exchanged, -1
    // refused.
    int CheckAwardModeUsed(int id);
    // Starts a card counter of 1 or 3 days from an owned item: 0, -1 refused.
    int ExchangeNoteCard(int days);
    // Adds to the recharge totals: 0, -1 for a negative amount.
    int AddChongzhiRMB_value(int amount);
    // The unlimited-doubling pot, 0 outside that mode.
    int GetWuXianFangBeiPot() const { return m_WuXianPot; }

    // Fields of the contest state (m_ContestState of the card table), in order.
    enum ContestField : int {
        kContestBase, kContestMultiple, kContestBomb, kContestSpring, kContestFurther, kContestDeduction,
        kContestWins, kContestRoundsPlayed, kContestRounds, kContestLeftChange, kContestLeftPoints,
        kContestUserChange, kContestUserPoints, kContestRightChange, kContestRightPoints, kContestId,
        kContestLeftReplaced, kContestRightReplaced, kContestUserOut, kContestUserRank, kContestPrize,
        kContestZero, kContestHeatSize, kContestOutLimit, kContestHeatRounds, kContestDoublingCounter,
        kContestFieldSize, kContestAdvancing, kContestStage, kContestAdvanceFlag, kContestStageRound,
        kContestFieldCount
    };
    static_assert(kContestFieldCount <= kContestStateSize);
    int32_t& Contest(ContestField f) { return m_ContestState[f]; }
    int32_t Contest(ContestField f) const { return m_ContestState[f]; }

    // ---- Play modes, entry rules, endgame level progress ---------------------

    // Selects the mode for the next deal: 0 set, -1 refused (the mode stays).
    // Sets the rules variant from the id first; charges an endgame level's
    // entry fee (not saved here).
    int SetGamePlayMode(int mode);
    // The entry rules and stakes of a mode into `out`. 0; -1 for a null out.
    int ddzModeGetCheckInfo(int mode, ddzModeToDoCheckInfo* out);
    // 0 the user may enter, 2 an endgame level already passed, -1 may not.
    int GetGamePlayModeTry(int mode);
    int GetGamePlayModeTry_ForCrack(int mode);
    int GetCrackModeType(int mode);
    // Records the win of an endgame level (the next level opens). Answers 0.
    int CrarckPlayEnd();

    // ---- Missions and sign-in ------------------------------------------------

    // A mission as the screens see it: -1 not yet earned (or no such id), 0
    // reward waiting, 2 reward taken.
    int GetRenWuTry(int id);
    // A counted mission's target and the coins its list shows; 0 for any
    // other id.
    int GetRenWuPlayCount(int id);
    int GetRenWuGold(int id);
    // Claims a mission's reward: 0 claimed (the record saved), -1 refused
    // (not earned or already taken; nothing changes).
    int GetRenWuUsed(int id);
    // The day's sign-in reward: flag 0 asks, any other flag claims. 0 the
    // reward is waiting (asked) or was paid now (claimed), -1 nothing to
    // claim. The caller saves after a claim.
    int GetddzLianXuUsed(int flag);
    // The counter a counted mission is measured by; 0 for other ids.
    int MissionCounter(int id);

    // ---- Session state (read by the facade and the tests) --------------------

    int32_t m_GrabFirstSeat;        // the round's first bidder: 1 once asked, -1 after NewGame
    int32_t m_GrabCount;            // bids made in the round
    int32_t m_PlayStepCount;        // moves (plays and passes) made in the round
    int32_t m_CurrentMultipleCount; // 1 at the deal, doubled by every call, grab and double
    int32_t m_WinnerSeat;           // seat whose hand emptied, -1 while the round runs
    int32_t m_TSOutCardType;        // break-to-end task type, -1 none (dormant mode)
    int32_t m_TSOutCardValue;       // break-to-end task value, -1 none (dormant mode)
    int32_t m_LeagueOutStep;          // contest out limit: its step (4 at set-up)
    signed char m_LeagueOutStepCount; // ... steps taken (1 at set-up)
    signed char m_LeagueOutRoundCount;  // ... rounds towards the next step (0 at set-up)
    int32_t m_LastCallSeat;         // last seat that called or grabbed, -1 none
    int32_t m_GrabTurns;            // bids the bidding lasts: 4 or 3, 0 until the first bid
    // Diagnostics: computer moves (the hosted user's included) that the
    // computer's rules answered with a play which failed the session's checks
    // and so became passes. Counted for the life of the session, never reset;
    // a pass the rules chose themselves is not counted.
    int32_t m_RefusedAutoMoves;
    // The unlimited-doubling pot: the stake, doubled at every deal, lost with
    // a lost round and paid out (less 10 per cent) when the user leaves after
    // a round. Kept apart from the round account, which every refresh rewrites.
    int32_t m_WuXianPot;
    // The contest round whose deal last scaled the points (every third round).
    int32_t m_LeagueScaledRound;

protected:
    // The round state of a new deal: no bids, no landlord, no one to play, a
    // free table, multiple 1, no winner, no wild value.
    void ResetRoundState();
    // The round account of a new deal: stake factors 1, no base, fee or
    // changes, the user's coins as they are; the computers' coins stay.
    void ResetRoundAccount();
    // Doubles the round's multiple (every call, grab and double), saturating.
    void DoubleMultiple();
    // The shared steps of a bid: a yes or no of `seat`, counted, then the
    // landlord fixed when the bidding is complete.
    void ApplyBid(int seat, bool yes);
    // Commits an accepted play of `seat` and puts it on the table.
    void CommitPlay(int seat, int type, int value, int count, CCard* cards);
    // Records a pass of `seat`.
    void RecordPass(int seat);
    // The steps after every accepted play or pass; the answer of CardsPlaying.
    int AfterMove();
    // Whether the current mode is a league or prize contest.
    bool InContest();
    // The contest state at its set-up values for `mode`.
    void ResetContestState(int mode);
    // Whether the user's side won the finished round.
    bool UserSideWon() const;
    // Adds to a counter of the record in 64 bits, kept within 0..INT32_MAX.
    static int32_t AddCounter(int32_t value, int64_t add);
    // The user's coins as a 64-bit value and a saturating setter.
    int64_t UserCoins() const;
    void SetUserCoins(int64_t coins);
};
