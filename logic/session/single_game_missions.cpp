// Missions and the sign-in: what each mission counts and pays, the state a
// mission reports to the screens, the claim of a mission and the claim of the
// day's sign-in reward.
//
// The stored state bytes are not what the screens see: a counted mission
// stores 0 until claimed and 1 after, a milestone 1 when done and 2 when
// claimed, a level reward is the level's own state (3 passed, 2 claimed).
// The screens read -1 not yet earned, 0 reward waiting, 2 reward taken.
#include <cstdint>

#include "cards/utils.h"
#include "session/single_game.h"

namespace {

enum class Counter { Wins, Games, HighRoomWins, AllWins, AllGames, LoginDays };

struct CountedMission {
    int id;
    Counter counter;
    int target;
    int coins;   // the coins the missions list shows
    int paid;    // the coins the claim pays (only 761 differs)
    int lucky;   // lucky draws paid
    int callRmb; // call-credit units paid
};

constexpr CountedMission kCounted[] = {
    {701, Counter::Wins, 5, 200, 200, 0, 0},
    {702, Counter::Wins, 20, 1000, 1000, 0, 0},
    {703, Counter::Games, 10, 300, 300, 0, 0},
    {704, Counter::Games, 20, 500, 500, 0, 0},
    {705, Counter::Wins, 40, 1000, 1000, 0, 0},
    {706, Counter::HighRoomWins, 10, 0, 0, 0, 0},
    {707, Counter::HighRoomWins, 20, 0, 0, 0, 0},
    {751, Counter::AllWins, 5, 200, 200, 0, 0},
    {752, Counter::AllWins, 20, 500, 500, 1, 0},
    {753, Counter::AllWins, 50, 1000, 1000, 0, 0},
    {754, Counter::AllWins, 100, 2000, 2000, 1, 0},
    {755, Counter::AllGames, 20, 200, 200, 0, 0},
    {756, Counter::AllGames, 50, 500, 500, 1, 0},
    {757, Counter::AllGames, 100, 1000, 1000, 0, 0},
    {758, Counter::AllGames, 200, 2000, 2000, 2, 0},
    {759, Counter::AllGames, 500, 10000, 10000, 3, 0},
    {760, Counter::AllGames, 5, 0, 0, 0, 1},
    {761, Counter::LoginDays, 5, 0, 2000, 1, 0},
};

struct Milestone {
    int id;
    int coins;
    int lucky;
    int elite;
};

constexpr Milestone kMilestones[] = {
    {2010, 10000, 2, 0}, {2020, 20000, 4, 1}, {2030, 40000, 6, 1},  {2040, 60000, 8, 1},
    {2050, 80000, 10, 1}, {2060, 100000, 20, 2}, {4050, 0, 0, 0},   {4110, 0, 0, 0},
};

// Mission states as the screens read them.
constexpr int kNotEarned = -1;
constexpr int kWaiting = 0;
constexpr int kTaken = 2;

const CountedMission* FindCounted(int id) {
    for (const CountedMission& m : kCounted) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

const Milestone* FindMilestone(int id) {
    for (const Milestone& m : kMilestones) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

// The endgame level whose reward the mission id stands for, 0 for none. The
// milestones 4050 and 4110 have ids of their own, so their levels' rewards
// are 4051 and 4111.
int RewardLevel(int id) {
    if (id == 4051) return 4050;
    if (id == 4111) return 4110;
    if (id >= 4010 && id <= 4100 && id % 10 == 0 && id != 4050) return id;
    return 0;
}

int32_t AddSaturating(int32_t a, int b) { return Saturate32(int64_t{a} + b); }

}  // namespace

int SingleGame::MissionCounter(int id) {
    const CountedMission* m = FindCounted(id);
    if (m == nullptr) return 0;
    switch (m->counter) {
        case Counter::Wins: return m_WinCount;
        case Counter::Games: return m_PlayCount;
        case Counter::HighRoomWins: return m_HighRoomWinCount;
        case Counter::AllWins: return m_AllWinCount;
        case Counter::AllGames: return m_AllPlayCount;
        case Counter::LoginDays: return m_DenRuDays;
    }
    return 0;
}

int SingleGame::GetRenWuTry(int id) {
    if (const CountedMission* m = FindCounted(id)) {
        if (MissionCounter(id) < m->target) return kNotEarned;
        return GetRenWuIsFinsh(id) == 1 ? kTaken : kWaiting;
    }
    if (FindMilestone(id) != nullptr) {
        const int byte = GetRenWuIsFinsh(id);
        if (byte == 1) return kWaiting;
        if (byte == 2) return kTaken;
        return kNotEarned;
    }
    if (const int level = RewardLevel(id)) {
        const int state = GetOpenAndClosePlayMode(level);
        if (state == 3) return kWaiting;
        if (state == 2) return kTaken;
        return kNotEarned;
    }
    return kNotEarned;
}

int SingleGame::GetRenWuPlayCount(int id) {
    const CountedMission* m = FindCounted(id);
    return m == nullptr ? 0 : m->target;
}

int SingleGame::GetRenWuGold(int id) {
    const CountedMission* m = FindCounted(id);
    return m == nullptr ? 0 : m->coins;
}

int SingleGame::GetRenWuUsed(int id) {
    if (const CountedMission* m = FindCounted(id)) {
        // Every counted mission, the login streak of 761 included, is paid
        // only once its counter has reached the target.
        if (MissionCounter(id) < m->target || GetRenWuIsFinsh(id) == 1) return -1;
        SetUserCoins(UserCoins() + m->paid);
        m_LuckyCount = AddSaturating(m_LuckyCount, m->lucky);
        if (m->callRmb > 0) Set_CallRMB(AddSaturating(Get_CallRMB(), m->callRmb));
        WriteLog("ddzRWType  %d", id);
        SetRenWuIsFinsh(id, 1);
        return 0;
    }
    if (const Milestone* m = FindMilestone(id)) {
        if (GetRenWuIsFinsh(id) != 1) return -1;
        SetUserCoins(UserCoins() + m->coins);
        m_LuckyCount = AddSaturating(m_LuckyCount, m->lucky);
        if (m->elite > 0) Set_EliteCard(AddSaturating(Get_EliteCard(), m->elite));
        SetRenWuIsFinsh(id, 2);
        return 0;
    }
    if (const int level = RewardLevel(id)) {
        if (GetOpenAndClosePlayMode(level) != 3) return -1;
        SetOpenAndClosePlayMode(level, 2);
        // Saved like every other claim, so a claimed reward stays claimed.
        MyFlushDatatoSqlite();
        return 0;
    }
    // Nothing to grant; the record is saved all the same.
    SetRenWuIsFinsh(id, 1);
    return 0;
}

int SingleGame::GetddzLianXuUsed(int flag) {
    if (m_DenRuDays < 1 || m_DenRuAward == 0) return -1;
    if (flag == 0) return 0;
    m_DenRuAward = 0;
    const int64_t reward = m_DenRuDays <= kSignInDays ? int64_t{800} * m_DenRuDays : 5600;
    SetUserCoins(UserCoins() + reward);
    return 0;
}
