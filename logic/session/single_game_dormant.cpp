// The session's dormant features, reached by no screen: league and prize
// contests, the unlimited-doubling mode, the break-to-end task levels, the
// 0-to-3 score bidding, the lucky draw, the coupon and coin exchanges, the
// card-counter activation and the recharge totals.
//
// Their set-ups run on every mode selection and the contest step on every
// deal, so everything they do outside their own mode ids is confined to the
// contest state and the pot, which no live round reads, and none of them
// draws a random number there (the live deals replay unchanged).
//
// Sums are done in 64 bits and stored saturated to the field's range; a
// counter of the record never goes below 0.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"

namespace {

// A contest id's rounds, heat size and entry price.
struct ContestRow {
    int id;
    int rounds;
    int heatSize;
    int eliteCost;     // elite cards taken at entry
    int ticketCost;    // award tickets taken at entry
};

constexpr ContestRow kContests[] = {
    {3010, 27, 192, 0, 0}, {3080, 27, 192, 0, 0}, {3030, 33, 600, 0, 0}, {3090, 33, 600, 0, 0},
    {3050, 9, 12, 1, 0},   {3060, 3, 3, 0, 0},     {3070, 12, 24, 1, 0},  {7001, 9, 12, 0, 1},
    {7002, 12, 24, 0, 1},  {7003, 12, 24, 0, 1},   {7004, 15, 36, 0, 1},  {7005, 18, 48, 0, 1},
    {7006, 18, 48, 0, 2},  {7007, 18, 48, 0, 3},   {7008, 33, 600, 0, 0},
};

// The build variant 7006 plays the longer prize contests one step shorter.
ContestRow VariantRow(ContestRow row) {
    if (g_ddz_version_for_ddz != 7006) return row;
    switch (row.id) {
        case 7002: row.rounds = 9; row.heatSize = 12; break;
        case 7004: row.rounds = 12; row.heatSize = 24; break;
        case 7005:
        case 7006: row.rounds = 15; row.heatSize = 36; break;
        default: break;
    }
    return row;
}

const ContestRow* FindContest(int id) {
    for (const ContestRow& row : kContests) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// One entry of the stage table: field size / advancing count / stage / stage round.
struct Stage {
    int field, advancing, stage, round;
};
struct StageRow {
    int heatSize;
    int count;
    Stage entries[11];
};
constexpr StageRow kStages[] = {
    {3, 1, {{3, 0, 3, 1}}},
    {12, 3, {{12, 6, 1, 1}, {6, 3, 3, 1}, {3, 0, 3, 2}}},
    {24, 4, {{24, 12, 1, 1}, {12, 6, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
    {36, 5, {{36, 12, 1, 1}, {24, 12, 2, 1}, {12, 3, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
    {48, 6, {{48, 12, 1, 1}, {36, 12, 1, 2}, {24, 12, 2, 1}, {12, 3, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
    {60, 6, {{60, 12, 1, 1}, {48, 12, 1, 2}, {36, 24, 2, 1}, {12, 6, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
    {96, 7, {{96, 24, 1, 1}, {72, 24, 1, 2}, {48, 24, 2, 1}, {24, 12, 2, 2}, {12, 3, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
    {192, 9, {{192, 48, 1, 1}, {144, 48, 1, 2}, {96, 48, 1, 3}, {48, 12, 2, 1}, {36, 12, 2, 2}, {24, 12, 2, 3},
              {12, 6, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
    {600, 11, {{600, 192, 1, 1}, {408, 120, 1, 2}, {288, 96, 1, 3}, {192, 96, 1, 4}, {96, 24, 2, 1}, {72, 24, 2, 2},
               {48, 24, 2, 3}, {24, 12, 2, 4}, {12, 6, 3, 1}, {6, 3, 3, 2}, {3, 0, 3, 3}}},
};

constexpr int kFinalStage = 3;
constexpr int kContestStartPoints = 1000;
constexpr int kOutLimitStart = 100;
constexpr int kOutLimitCap = 888;

// Prizes of the final ranks: call credit or a first-place counter for the
// first, coins for the second and third.
struct PrizeRow {
    int id;
    int firstCallCredit;  // call-credit units
    int firstCounter;     // first-place counter 1..7, 0 none
    int firstCoins;
    int firstRecorded;    // prize value recorded for the first place
    int second, third;    // coins
};
constexpr PrizeRow kPrizes[] = {
    {3010, 20, 1, 0, 20, 1000, 500},     {3020, 50, 0, 0, 50, 5000, 2000},
    {3030, 100, 2, 0, 100, 2000, 1000},  {3040, 200, 0, 0, 200, 15000, 5000},
    {3050, 0, 3, 0, 300, 8000, 5000},    {3060, 0, 0, 1000, 1000, 0, 0},
    {3070, 0, 4, 0, 1000, 10000, 8000},  {3080, 0, 5, 0, 3000, 10000, 8000},
    {3090, 0, 6, 0, 10000, 10000, 5000}, {7001, 0, 7, 0, 0, 1000, 500},
    {7002, 0, 7, 0, 0, 3000, 1500},      {7003, 0, 7, 0, 0, 5000, 2500},
    {7004, 0, 7, 0, 0, 8000, 5000},      {7005, 0, 7, 0, 0, 10000, 8000},
    {7006, 0, 7, 0, 0, 20000, 10000},    {7007, 0, 7, 0, 0, 30000, 15000},
    {7008, 0, 7, 0, 0, 20000, 8000},
};

// Stakes of the unlimited-doubling modes.
int WuXianStake(int mode) {
    switch (mode) {
        case 6001: return 50;
        case 6002: return 200;
        case 6003: return 2000;
        default: return 0;
    }
}

int RandBelow(int n) { return n > 0 ? GetMyRand() % n : 0; }

}  // namespace

int32_t SingleGame::AddCounter(int32_t value, int64_t add) { return Saturate32(int64_t{value} + add, 0, INT32_MAX); }

bool SingleGame::InContest() { return CheckisGeague() == 0 || CheckisZhiYingDaJiangGame(m_GamePlayMode) == 0; }

bool SingleGame::UserSideWon() const {
    const int w = m_WinnerSeat;
    const int lord = m_nCurrentLord;
    if (w < 0 || w > 2 || lord < 0 || lord > 2) return false;
    return (lord == 1 && w == 1) || (lord != 1 && w != lord);
}

// ---- Contests ------------------------------------------------------------------

void SingleGame::ResetContestState(int mode) {
    std::fill(std::begin(m_ContestState), std::end(m_ContestState), 0);
    m_LeagueOutStep = 4;
    m_LeagueOutStepCount = 1;
    m_LeagueOutRoundCount = 0;
    m_LeagueScaledRound = 0;
    if (CheckisGeague1(mode) != 0 && CheckisZhiYingDaJiangGame(mode) != 0) return;
    Contest(kContestBase) = 10;
    Contest(kContestMultiple) = 1;
    Contest(kContestBomb) = 1;
    Contest(kContestSpring) = 1;
    Contest(kContestFurther) = 1;
    Contest(kContestLeftPoints) = kContestStartPoints;
    Contest(kContestUserPoints) = kContestStartPoints;
    Contest(kContestRightPoints) = kContestStartPoints;
    Contest(kContestId) = mode;
    Contest(kContestUserRank) = 3;
    Contest(kContestOutLimit) = kOutLimitStart;
    Contest(kContestHeatRounds) = 1;
}

int SingleGame::SetGamePlayMode_forLeague(int mode) {
    const ContestRow* found = FindContest(mode);
    const bool contestId = CheckisGeague1(mode) == 0 || CheckisZhiYingDaJiangGame(mode) == 0;
    // The table selects the mode again before every deal: the contest that is
    // running goes on (its price was paid at its start) until the user is out.
    if (contestId && mode == m_GamePlayMode && Contest(kContestId) == mode && Contest(kContestUserOut) == 0) return 0;
    if (contestId) {
        // 3020 and 3040 are never open; the others test their entry price
        // (the coin rule of a contest id has no limit), so that no counter is
        // taken below 0.
        if (found == nullptr) return -1;
        ddzModeToDoCheckInfo info;
        ddzModeGetCheckInfo(mode, &info);
        if (info.m_MinScore > 0 && Get_Score() < info.m_MinScore) return -1;
        if (mode == 3060 && Get_Score() <= 999) return -1;
        if (Get_EliteCard() < found->eliteCost || Get_AwardsTickets() < found->ticketCost) return -1;
    }
    ResetContestState(mode);
    if (!contestId) return 0;

    const ContestRow row = VariantRow(*found);
    if (row.eliteCost > 0) Set_EliteCard(AddCounter(Get_EliteCard(), -row.eliteCost));
    if (row.ticketCost > 0) Set_AwardsTickets(AddCounter(Get_AwardsTickets(), -row.ticketCost));
    Contest(kContestRounds) = row.rounds;
    Contest(kContestHeatSize) = row.heatSize;
    AccountManagerData_League_HeatFlags();
    return 0;
}

int SingleGame::AccountManagerData_League_HeatFlags() {
    const int heat = Contest(kContestHeatSize);
    for (const StageRow& row : kStages) {
        if (row.heatSize != heat) continue;
        const int counter = Contest(kContestHeatRounds);
        const int range = counter <= 3 ? 0 : (counter - 1) / 3;
        const Stage& s = row.entries[std::min(range, row.count - 1)];
        Contest(kContestFieldSize) = s.field;
        Contest(kContestAdvancing) = s.advancing;
        Contest(kContestStage) = s.stage;
        Contest(kContestStageRound) = s.round;
        break;
    }
    return 0;
}

int SingleGame::LeagueGonoManagerData() {
    Contest(kContestMultiple) = 1;
    Contest(kContestBomb) = 1;
    Contest(kContestSpring) = 1;
    Contest(kContestFurther) = 1;
    Contest(kContestDeduction) = 0;
    if (!InContest()) return -1;

    if (Contest(kContestRoundsPlayed) >= 1 && Get_Score() < 1) Contest(kContestUserOut) = 1;
    if (Contest(kContestUserOut) != 0) return -1;

    AccountManagerData_League_HeatFlags();
    if (Contest(kContestStage) == kFinalStage) Contest(kContestOutLimit) = 0;

    const int64_t user = Contest(kContestUserPoints);
    const int rank = Contest(kContestUserRank);
    const int field = Contest(kContestFieldSize);
    auto replace = [&](ContestField flag, ContestField points) {
        if (Contest(flag) == 0) return;
        Contest(flag) = 0;
        const int64_t sum = int64_t{Contest(kContestLeftPoints)} + Contest(kContestUserPoints) + Contest(kContestRightPoints);
        int64_t g = sum / 3 + RandBelow(100);
        if ((rank == 1 || rank == 2) && user < g) g = user - 2;
        else if (rank >= field - 2 && user < g) g = user + 2;
        Contest(points) = Saturate32(g);
    };
    replace(kContestLeftReplaced, kContestLeftPoints);
    replace(kContestRightReplaced, kContestRightPoints);

    // Once per third round: a deal nobody called is dealt again and must not
    // scale the points a second time.
    const int played = Contest(kContestRoundsPlayed);
    if (played > 0 && played % 3 == 0 && m_LeagueScaledRound != played) {
        m_LeagueScaledRound = played;
        for (ContestField f : {kContestLeftPoints, kContestUserPoints, kContestRightPoints}) {
            Contest(f) = Saturate32(static_cast<int64_t>(Contest(f) * 0.2 + 1000));
        }
    }
    for (ContestField f : {kContestLeftPoints, kContestRightPoints}) {
        if (Contest(f) <= Contest(kContestOutLimit)) Contest(f) = kContestStartPoints;
    }
    return 0;
}

int SingleGame::AccountManagerData_League() {
    if (!InContest()) return -1;
    Contest(kContestMultiple) = m_CurrentMultipleCount;
    Contest(kContestBomb) = std::max<int32_t>(m_BombMultiCount, 1);
    Contest(kContestSpring) = m_springCount == 2 ? 2 : 1;
    if (UserSideWon()) Contest(kContestWins) = AddCounter(Contest(kContestWins), 1);
    Contest(kContestRoundsPlayed) = AddCounter(Contest(kContestRoundsPlayed), 1);
    if (Contest(kContestRoundsPlayed) > Contest(kContestRounds)) return -1;

    // The product of five factors may pass 64 bits only in theory; each step
    // is saturated to 32 bits.
    int64_t h = Contest(kContestBase);
    for (ContestField f : {kContestMultiple, kContestBomb, kContestSpring, kContestFurther}) h = Saturate32(h * Contest(f));
    h -= Contest(kContestDeduction);

    const int lord = m_nCurrentLord;
    const bool lordWon = m_WinnerSeat == lord;
    static constexpr ContestField kChange[3] = {kContestLeftChange, kContestUserChange, kContestRightChange};
    static constexpr ContestField kPoints[3] = {kContestLeftPoints, kContestUserPoints, kContestRightPoints};
    for (int seat = 0; seat < 3; ++seat) {
        const int64_t change = seat == lord ? (lordWon ? 2 * h : -2 * h) : (lordWon ? -h : h);
        Contest(kChange[seat]) = Saturate32(change);
        Contest(kPoints[seat]) = Saturate32(int64_t{Contest(kPoints[seat])} + change);
    }
    static constexpr ContestField kReplaced[3] = {kContestLeftReplaced, kContestUserOut, kContestRightReplaced};
    for (int seat : {0, 2}) {
        if (Contest(kPoints[seat]) <= Contest(kContestOutLimit) || Contest(kPoints[seat]) < 1) {
            Contest(kReplaced[seat]) = 1;
            Contest(kPoints[seat]) = kContestStartPoints;
        }
    }
    for (int seat : {0, 2}) {
        if (Contest(kPoints[seat]) < 1) Contest(kPoints[seat]) = kContestStartPoints;
    }
    if (Contest(kContestUserPoints) < 0) Contest(kContestUserPoints) = 0;
    return 0;
}

int SingleGame::AccountManagerData_League_GetIndex() {
    const int32_t left = Contest(kContestLeftPoints);
    const int32_t user = Contest(kContestUserPoints);
    const int32_t right = Contest(kContestRightPoints);
    // The field is as large as the stage says, never fewer than the table's
    // three, and the buffer is sized by it.
    const int size = std::clamp(Contest(kContestFieldSize), 3, 600);
    std::vector<int> field(static_cast<std::size_t>(size));
    field[0] = left;
    field[1] = user;
    field[2] = right;
    const int64_t average = (int64_t{left} + user + right) / 3;
    for (int i = 3; i < size; ++i) {
        const int spread = RandBelow(150);
        field[static_cast<std::size_t>(i)] = Saturate32(RandBelow(100) <= 67 ? average - spread : average + spread);
    }
    SortBtoSIntArray(field.data(), size);
    int rank = 1;
    for (int i = 0; i < size; ++i) {
        if (field[static_cast<std::size_t>(i)] == user) {
            rank = i + 1;
            break;
        }
    }
    if (Contest(kContestRoundsPlayed) == Contest(kContestRounds)) {
        const int id = Contest(kContestId);
        bool withhold = id != 3010 && id != 3030;
        if (!withhold) withhold = Get_CallRMB() >= 191 || (id == 3030 && m_LeagueFlag == 0 && Get_CallRMB() >= 111);
        if (withhold) rank = std::max(rank, 2);
    }
    Contest(kContestUserRank) = rank;
    return rank;
}

int SingleGame::GetLeagueOutLimitScore() {
    if (Contest(kContestOutLimit) <= 0) return Contest(kContestOutLimit);
    if (Contest(kContestStage) == kFinalStage) {
        Contest(kContestOutLimit) = 0;
        return 0;
    }
    // The two counters are signed bytes: they start again at each step.
    m_LeagueOutRoundCount = static_cast<signed char>(m_LeagueOutRoundCount + 1);
    if (m_LeagueOutRoundCount >= 28) {
        m_LeagueOutRoundCount = 0;
        m_LeagueOutStepCount = static_cast<signed char>(m_LeagueOutStepCount + 1);
        if (m_LeagueOutStepCount >= 6) {
            m_LeagueOutStepCount = 0;
            m_LeagueOutStep = Saturate32(int64_t{m_LeagueOutStep} + 2);
        }
    }
    Contest(kContestOutLimit) = Saturate32(std::min<int64_t>(int64_t{Contest(kContestOutLimit)} + m_LeagueOutStep, kOutLimitCap));
    return Contest(kContestOutLimit);
}

int SingleGame::AccountManagerData_League2() {
    if (!InContest()) return -1;
    GetLeagueOutLimitScore();
    AccountManagerData_League_HeatFlags();
    const int rank = AccountManagerData_League_GetIndex();
    const int played = Contest(kContestRoundsPlayed);
    const bool allPlayed = played >= Contest(kContestRounds);
    if (Contest(kContestUserPoints) < Contest(kContestOutLimit) || allPlayed) Contest(kContestUserOut) = 1;
    Contest(kContestHeatRounds) = AddCounter(Contest(kContestHeatRounds), 1);
    AccountManagerData_League_HeatFlags();
    Contest(kContestAdvanceFlag) = 0;
    if (played > 0 && played % 3 == 0) {
        if (rank > Contest(kContestFieldSize)) Contest(kContestUserOut) = 1;
        if (Contest(kContestLeftPoints) <= Contest(kContestUserPoints)) Contest(kContestLeftReplaced) = 1;
        if (Contest(kContestRightPoints) <= Contest(kContestUserPoints)) Contest(kContestRightReplaced) = 1;
        if (Contest(kContestUserOut) == 0) Contest(kContestAdvanceFlag) = 1;
    }
    if (!allPlayed || Contest(kContestUserOut) == 0) return 0;

    const PrizeRow* prize = nullptr;
    for (const PrizeRow& row : kPrizes) {
        if (row.id == Contest(kContestId)) prize = &row;
    }
    if (prize == nullptr) return -1;
    Contest(kContestPrize) = 0;
    if (rank == 1) {
        if (prize->firstCallCredit > 0) Set_CallRMB(AddCounter(Get_CallRMB(), prize->firstCallCredit));
        if (prize->firstCounter > 0) {
            unsigned char& counter = m_LeagueFirst[prize->firstCounter - 1];
            if (counter < 255) ++counter;
        }
        if (prize->firstCoins > 0) SetUserCoins(UserCoins() + prize->firstCoins);
        Contest(kContestPrize) = prize->firstRecorded;
    } else if (rank == 2 || rank == 3) {
        const int coins = rank == 2 ? prize->second : prize->third;
        SetUserCoins(UserCoins() + coins);
        Contest(kContestPrize) = coins;
    }
    return 0;
}

// ---- Unlimited doubling --------------------------------------------------------

int SingleGame::SetGamePlayMode_forWuXianFangBeiGame(int mode) {
    Contest(kContestDoublingCounter) = 1;
    if (m_WuXianPot > 0) {
        // The table selects the mode again before every deal: a pot won in
        // this mode keeps running; leaving for another mode pays it out as
        // leaving after a round does, instead of dropping it.
        if (mode == m_GamePlayMode) return 0;
        if (CheckisWuXianFangBeiGame(m_GamePlayMode) == 0 && m_WinnerSeat != -1) AccountManagerData_Over_WuXianFangBeiGame();
        m_WuXianPot = 0;
    }
    if (CheckisWuXianFangBeiGame(mode) == 0) {
        const int stake = WuXianStake(mode);
        // The stake is paid from the user's coins; a user who cannot pay it
        // is refused rather than left with negative coins.
        if (Get_Score() < stake) return -1;
        ResetRoundAccount();
        m_BottomBaseScore = 1;
        m_LeftRemanderScore = RandBelow(10000) + 31000;
        m_RightRemanderScore = 1000 + RandBelow(10000) + 50000;
        SetUserCoins(UserCoins() - stake);
        m_WuXianPot = stake;
        m_CenterScoreCount = stake;
        m_CenterRemanderScore = stake;
    }
    return 0;
}

int SingleGame::AccountManagerData_WuXianFangBeiGame() {
    if (CheckisWuXianFangBeiGame(m_GamePlayMode) != 0) return -1;
    SetAccountManagerNormalData();
    // A lost round loses the pot; a won one keeps it for the next deal.
    m_CenterScoreCount = 0;
    if (!UserSideWon()) {
        m_CenterScoreCount = Saturate32(-int64_t{m_WuXianPot});
        m_WuXianPot = 0;
    }
    m_LeftRemanderScore = Saturate32(int64_t{m_LeftRemanderScore} + m_LeftScoreCount);
    m_RightRemanderScore = Saturate32(int64_t{m_RightRemanderScore} + m_RightScoreCount);
    if (m_LeftScoreCount < 0) m_LeftRemanderScore = Saturate32(int64_t{m_LeftRemanderScore} + 1000);
    if (m_RightScoreCount < 0) m_RightRemanderScore = Saturate32(int64_t{m_RightRemanderScore} + 1000);
    m_CenterRemanderScore = m_WuXianPot;
    return 0;
}

int SingleGame::AccountManagerData_Over_WuXianFangBeiGame() {
    if (m_WinnerSeat == -1) {
        // Leaving during a round loses the stake.
        m_WinnerSeat = 0;
        m_WuXianPot = 0;
        m_CenterScoreCount = 0;
        m_CenterRemanderScore = 0;
        return -1;
    }
    m_PlayCount = AddCounter(m_PlayCount, 1);
    m_AllPlayCount = AddCounter(m_AllPlayCount, 1);
    if (m_WuXianPot > 0) {
        const int64_t pot = m_WuXianPot;
        const int64_t paid = pot - static_cast<int64_t>(pot * 0.1);
        SetUserCoins(UserCoins() + paid);
        m_CenterScoreCount = Saturate32(paid);
        // Paid once: a second leave pays nothing more.
        m_WuXianPot = 0;
    }
    m_CenterRemanderScore = Get_Score();
    return 0;
}

// ---- Break-to-end task levels --------------------------------------------------

void SingleGame::GetTSproTSCardTypeAndValue() {
    PlayingCards* hand = pCenterCards;
    hand->FlushCardsTable();
    m_TSOutCardValue = -1;
    m_TSOutCardType = -1;
    if (hand->m_nCardsCount <= 0) return;
    const bool pair = hand->tts_Two_num > 0;
    const bool triple = hand->tts_Three_num > 0;
    // The task to try instead when `t` does not fit the hand, 0 when it fits;
    // every chain ends in the single of 201, which any card meets.
    auto fallback = [&](int t) {
        switch (t) {
            case 202: return pair ? 0 : 201;
            case 203: return triple ? 0 : 201;
            case 204: return hand->tts_KingBomb != 0 ? 0 : 202;
            case 205:
            case 206: return triple ? 0 : 204;
            case 207: return triple ? 0 : 208;
            case 208: return hand->tts_SingleShun_num > 0 ? 0 : 202;
            case 209: return hand->tts_Bomb_num > 0 ? 0 : 208;
            default: return 0;
        }
    };
    int type = 201 + RandBelow(9);
    while (const int next = fallback(type)) type = next;
    if (type == 201) {
        m_TSOutCardValue = hand->CardAt(RandBelow(hand->m_nCardsCount)).value;
    } else if (type == 202) {
        m_TSOutCardValue = hand->tts_Two[RandBelow(std::min<int>(hand->tts_Two_num, PlayingCards::kMaxPairs))][0];
    } else if (type == 203 || type == 205 || type == 206) {
        m_TSOutCardValue = hand->tts_Three[RandBelow(std::min<int>(hand->tts_Three_num, PlayingCards::kMaxThrees))][0];
    }
    m_TSOutCardType = type;
}

int SingleGame::ddzMode_BreakToEndPlayEnd() {
    const int level = m_GamePlayMode;
    if (CheckisBreaktoEnd(level) != 0 || m_TSOutCardType == -1) return -1;
    if (m_CenterScoreCount <= 0) return -1;

    const PlayingCards* hand = pCenterCards;
    CCard last[MAX_PLAY_CARDS];
    const int n = std::clamp<int>(hand->m_LastCount, 0, MAX_PLAY_CARDS);
    hand->CopyLastCards(last);
    const int type = n > 0 ? CheckCardsType(n, last, static_cast<signed char>(m_current_laiziValue), 0) : CT_Invalid;
    // The value of the triple in a triple with wings: the value held three times.
    auto tripleValue = [&]() {
        for (int i = 0; i + 2 < n; ++i) {
            int same = 0;
            for (int k = 0; k < n; ++k) same += last[k].value == last[i].value ? 1 : 0;
            if (same >= 3) return last[i].value;
        }
        return -1;
    };
    const int v = m_TSOutCardValue;
    bool met = false;
    switch (m_TSOutCardType) {
        case 201: met = type == CT_Single && last[0].value == v; break;
        case 202: met = type == CT_Double && last[0].value == v; break;
        case 203: met = type == CT_Three && last[0].value == v; break;
        case 204: met = type == CT_KingBomb; break;
        case 205: met = type == CT_Three1 && tripleValue() == v; break;
        case 206: met = type == CT_Three2 && tripleValue() == v; break;
        case 207: met = hand->m_ThreePlayed == 0; break;
        case 208: met = hand->m_SingleShunPlayed == 0; break;
        case 209: met = type == CT_Bomb; break;
        default: break;
    }
    if (!met) return -1;

    const bool completes = GetBreakToEndPlayWinCount(level) + 1 >= GetBreakToEndPlayMustWinCountWillBreak(level);
    SetOpenAndClosePlayMode(level, 1);
    if (completes) {
        if (level % 10 == 9) {
            const int milestone = level - level % 10;  // 2019 -> 2010
            if (GetRenWuIsFinsh(milestone) == 0) SetRenWuIsFinsh(milestone, 1);
        } else if (GetOpenAndClosePlayMode(level + 1) == 0) {
            SetOpenAndClosePlayMode(level + 1, 1);
        }
    }
    return 0;
}

// ---- Score bidding -------------------------------------------------------------

int SingleGame::GetGrabLandLordScore(int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (hand == nullptr) return -1;
    if (seat == 1 || m_nCurrentLord != -1 || !HasDeal()) return hand->m_GrabScore;

    int highest = 0;
    for (int s = 0; s < 3; ++s) highest = std::max<int>(highest, GetUserClassForFlags(s)->m_GrabScore);
    int bid = 0;
    if (m_TSWhoLord == 0 || m_TSWhoLord == 2) {
        bid = seat == m_TSWhoLord ? 3 : 0;
    } else if (hand->tts_KingBomb != 0) {
        bid = 3;
    } else if (DecisionGrabLord(seat) == 1 && highest < 3) {
        // A computer that wants the landlord outbids the table by one to
        // three points.
        bid = std::min(3, highest + 1 + RandBelow(3));
    }
    if (bid > 0 && CheckisWuXianFangBeiGame(m_GamePlayMode) == 0) bid = 3;
    hand->m_GrabScore = static_cast<signed char>(bid);
    m_GrabCount += 1;
    CheckisDecideLord();
    return hand->m_GrabScore;
}

// ---- Lucky draw ------------------------------------------------------------------

int SingleGame::GetLuckytypeCount() { return m_LuckyCount; }

int SingleGame::GetLuckytype() {
    if (m_LuckyCount < 1) return -1;
    m_LuckyCount -= 1;
    // The time and the random value are added in 64 bits: their 32-bit sum
    // could wrap round to a negative remainder.
    const int64_t c = std::llabs((MyGetCurrentTime() + GetMyRand()) % 100);
    const int64_t g = std::llabs((c + GetMyRand()) % (Get_Coupon() < 100 ? 4 : 3));
    int prize = 801;
    if (c == 18 && Get_CallRMB() <= 189) prize = 816;
    else if (c == 28 && Get_CallRMB() <= 189) prize = 815;
    else if (c == 78) prize = 805;
    else if (c == 88) prize = 804;
    else if (g == 0) prize = 801;
    else if (g == 1) prize = 802;
    else if (g == 2) prize = 803;
    GetLuckytype2(prize);
    return prize;
}

int SingleGame::GetLuckytype2(int prize) {
    static constexpr int kCoins[] = {100, 200, 500, 1000, 2000, 5000};
    static constexpr int kTickets[] = {1, 3, 5, 10};
    static constexpr int kElite[] = {1, 5, 10, 30};
    static constexpr int kCallCredit[] = {10, 20, 50, 100};
    if (prize >= 801 && prize <= 806) {
        SetUserCoins(UserCoins() + kCoins[prize - 801]);
    } else if (prize >= 807 && prize <= 810) {
        Set_AwardsTickets(AddCounter(Get_AwardsTickets(), kTickets[prize - 807]));
    } else if (prize >= 811 && prize <= 814) {
        Set_EliteCard(AddCounter(Get_EliteCard(), kElite[prize - 811]));
    } else if (prize >= 815 && prize <= 818) {
        Set_CallRMB(AddCounter(Get_CallRMB(), kCallCredit[prize - 815]));
        m_LuckyCallRMB = AddCounter(m_LuckyCallRMB, kCallCredit[prize - 815]);
    } else {
        return -1;
    }
    return 0;
}

// ---- Exchanges, card counter, recharge totals ------------------------------------

int SingleGame::CheckAwardModeUsed(int id) {
    if (m_ChongzhiRMB <= 0 && Get_Score() > 16000000) {
        SetUserCoins(std::max<int64_t>(0, UserCoins() - RandBelow(100000)));
        return -1;
    }
    WriteLog("ddzJPtype %d", id);
    struct Exchange {
        int id;
        int coupons;     // coupons needed and taken
        int callCredit;  // call-credit units taken (more than this less one needed)
        int coins;       // coins taken (more than this less one needed)
    };
    static constexpr Exchange kExchanges[] = {
        {501, 2000, 0, 0},   {502, 6000, 0, 0},     {503, 10000, 0, 0},  {504, 18000, 0, 0},
        {506, 12000, 0, 0},  {507, 600000, 0, 0},   {509, 600000, 0, 0}, {508, 2000000, 0, 0},
        {505, 0, 10, 0},     {510, 0, 300, 0},      {511, 0, 950, 0},    {512, 0, 2800, 0},
        {601, 0, 0, 5000},   {602, 0, 0, 100000},   {603, 0, 0, 20000},  {604, 0, 0, 100000},
    };
    for (const Exchange& e : kExchanges) {
        if (e.id != id) continue;
        if (Get_Coupon() < e.coupons || Get_CallRMB() < e.callCredit || Get_Score() < e.coins) return -1;
        if (e.coupons > 0) Set_Coupon(AddCounter(Get_Coupon(), -e.coupons));
        if (e.callCredit > 0) Set_CallRMB(AddCounter(Get_CallRMB(), -e.callCredit));
        if (e.coins > 0) SetUserCoins(UserCoins() - e.coins);
        switch (id) {
            case 601: m_NoteCard1 = AddCounter(m_NoteCard1, 1); break;
            case 602: m_NoteCard3 = AddCounter(m_NoteCard3, 1); break;
            case 603: Set_Coupon(AddCounter(Get_Coupon(), 100)); break;
            case 604: m_GoldEye = AddCounter(m_GoldEye, 3); break;
            default: break;
        }
        return 0;
    }
    return -1;
}

int SingleGame::ExchangeNoteCard(int days) {
    // One owned item of the kind starts its counter: 1 for today, 3 for days.
    // (The record is packed: its fields are copied, never pointed at.)
    if (days == 1 && m_NoteCard1 >= 1) {
        m_NoteCard1 = m_NoteCard1 - 1;
        m_NoteCard1Used = 1;
    } else if (days == 3 && m_NoteCard3 >= 1) {
        m_NoteCard3 = m_NoteCard3 - 1;
        m_NoteCard3Used = 3;
    } else {
        return -1;
    }
    return 0;
}

int SingleGame::AddChongzhiRMB_value(int amount) {
    if (amount < 0) return -1;
    m_ChongzhiRMB = AddCounter(m_ChongzhiRMB, amount);
    m_ChongzhiRMB2 = AddCounter(m_ChongzhiRMB2, amount);
    if (m_ChongzhiRMB > 100000) m_ChongzhiRMB = 0;
    if (m_ChongzhiRMB2 > 10000) m_ChongzhiRMB2 = 0;
    return 0;
}
