// The entry rules and stakes every play mode must answer, shared by the
// session's and the facade's tests of them.
#pragma once

#include <gtest/gtest.h>

#include "session/single_game.h"

namespace mode_rules {

struct Row {
    int mode, minScore, maxScore, base;
};

// The rooms with their bands and stakes; every other id has no limits and
// the default base 500.
inline constexpr Row kRows[] = {
    {1010, 5000, 80000, 500},   {1020, 60000, 250000, 1000}, {1030, 250000, 600000, 2000},
    {1040, 600000, -1, 3000},   {8001, 5000, 500000, 500},   {8002, 500000, -1, 1000},
    {1050, -1, -1, 500},        {4010, -1, -1, 500},         {4030, -1, -1, 500},
    {5000, -1, -1, 500},        {12345, -1, -1, 500},
};

// The fields of `info` are those of `row`; the fields no mode sets are -1
// and the contest stage's base is 50.
inline void ExpectRules(const Row& row, const ddzModeToDoCheckInfo& info) {
    EXPECT_EQ(info.m_MinScore, row.minScore) << row.mode;
    EXPECT_EQ(info.m_MaxScore, row.maxScore) << row.mode;
    EXPECT_EQ(info.m_BaseScore, row.base) << row.mode;
    EXPECT_EQ(info.m_StageBaseScore, 50) << row.mode;
    for (int32_t other : {info.m_MinEliteCard, info.m_MaxEliteCard, info.m_MinScore2, info.m_NeedEliteCard,
                          info.m_NeedAwardsTickets, info.m_Reserved9, info.m_Reserved10}) {
        EXPECT_EQ(other, -1) << row.mode;
    }
}

}  // namespace mode_rules
