// Endgame-level, break-to-end and mission states, the daily reset and the
// login streak.
#include <climits>

#include "record_test_support.h"

namespace {

// Works on a copy, so the record keeps its flags. Setting an unknown id still clears change flags,
// and with those zeroed on both sides a comparison shows whether any state moved.
std::vector<unsigned char> WithoutFlags(const Manage_PlayUserInfo& record) {
    Manage_PlayUserInfo copy = record;
    copy.m_CrackDirty = 0;
    copy.m_RenWuDirty = 0;
    for (BreakToEndChapter& chapter : copy.m_BreakToEnd) chapter.m_Dirty = 0;
    return rt::Bytes(copy);
}

// Levels 4010 to 4110 go in steps of ten to m_CrackState[(id - 4010) / 10], so 4050 is entry 4.
TEST(EndgameLevels, StatesAreStoredByLevel) {
    Manage_PlayUserInfo record;
    EXPECT_EQ(record.SetOpenAndClosePlayMode(4050, 3), 0);
    EXPECT_EQ(record.GetOpenAndClosePlayMode(4050), 3);
    EXPECT_EQ(+record.m_CrackState[4], 3);
    EXPECT_EQ(+record.m_CrackDirty, 1);
    record.SetOpenAndClosePlayMode(4110, 2);
    EXPECT_EQ(record.GetOpenAndClosePlayMode(4110), 2);
    record.SetOpenAndClosePlayMode(4020, 300);  // cut to a signed byte
    EXPECT_EQ(record.GetOpenAndClosePlayMode(4020), 44);
    record.SetOpenAndClosePlayMode(4030, -1);
    EXPECT_EQ(record.GetOpenAndClosePlayMode(4030), -1);

    const std::vector<unsigned char> before = WithoutFlags(record);
    // The ids cover both ends of the range, numbers between two levels, a negative one, and
    // chapter numbers without a level such as 2010 and 2070.
    for (int id : {4015, 4000, 4120, 4009, 0, -4010, 2070, 2010, 2000}) {
        // All the flags are raised first, otherwise the checks for 0 below would pass without the
        // call having cleared anything.
        record.m_CrackDirty = 1;
        for (BreakToEndChapter& chapter : record.m_BreakToEnd) chapter.m_Dirty = 1;
        EXPECT_EQ(record.SetOpenAndClosePlayMode(id, 1), 0) << id;
        EXPECT_EQ(record.GetOpenAndClosePlayMode(id), 0) << id;
        EXPECT_EQ(WithoutFlags(record), before) << id << " stores nothing";
        EXPECT_EQ(+record.m_CrackDirty, 0) << id;
        for (const BreakToEndChapter& chapter : record.m_BreakToEnd) EXPECT_EQ(+chapter.m_Dirty, 0) << id;
    }
}

TEST(BreakToEnd, LevelOneOfEveryChapterIsOpen) {
    Manage_PlayUserInfo record;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        const int first = 2000 + 10 * chapter + 1;
        // Even with its byte forced to 0, the first level reads as open and with 0 wins, where a
        // higher level would read as closed and -1.
        record.m_BreakToEnd[chapter - 1].m_Level[0] = 0;
        EXPECT_EQ(record.GetOpenAndClosePlayMode(first), 1) << first;
        EXPECT_EQ(record.GetBreakToEndPlayWinCount(first), 0) << first;
        for (int level = 1; level <= 9; ++level) {
            EXPECT_EQ(record.GetBreakToEndPlayMustWinCountWillBreak(2000 + 10 * chapter + level), level);
        }
    }
    // Ids that name no chapter level get 9, the same answer as a ninth level.
    for (int other : {2010, 2070, 4010, 0}) EXPECT_EQ(record.GetBreakToEndPlayMustWinCountWillBreak(other), 9);
}

// A level's byte is 0 while closed, 1 once opened and one more for each win, so wins are the byte
// less one. A set adds its flag while the byte is below the level number, and a flag of 0 resets
// it: 2029 goes 0, 5, 8, 9 and then stays at 9 with 8 wins.
TEST(BreakToEnd, WinsCountUpToTheLevelsCap) {
    struct Step {
        int id;
        int flag;       // -1: no set, only the reads
        int byte;       // the level byte afterwards
        int chapterDirty;
        int open;
        int wins;
    };
    // Chapter 2 throughout; its flag is what the last set left.
    const Step steps[] = {
        {2022, -1, 0, 0, 0, -1},  // closed
        {2022, 1, 1, 1, 1, 0},    // opened
        {2022, 1, 2, 1, 1, 1},    // one win
        {2022, 1, 2, 0, 1, 1},    // at the cap of level 2: not counted
        {2022, 0, 0, 1, 0, -1},   // reset
        {2021, 1, 2, 1, 1, 0},    // level 1 counts while its byte is at most 1
        {2021, 1, 2, 0, 1, 0},
        {2029, 5, 5, 1, 1, 4},
        {2029, 3, 8, 1, 1, 7},
        {2029, 1, 9, 1, 1, 8},
        {2029, 1, 9, 0, 1, 8},
    };
    // One record runs through all the steps, so each row starts from what the rows above left and
    // their order matters.
    Manage_PlayUserInfo record;
    for (const Step& s : steps) {
        if (s.flag >= 0) {
            EXPECT_EQ(record.SetOpenAndClosePlayMode(s.id, s.flag), 0);
        }
        const int level = s.id % 10;
        SCOPED_TRACE(testing::Message() << s.id << " flag " << s.flag);
        EXPECT_EQ(+record.m_BreakToEnd[1].m_Level[level - 1], s.byte);
        if (s.flag >= 0) {
            EXPECT_EQ(+record.m_BreakToEnd[1].m_Dirty, s.chapterDirty);
        }
        EXPECT_EQ(record.GetOpenAndClosePlayMode(s.id), s.open);
        if (level > 1) {
            EXPECT_EQ(record.GetBreakToEndPlayWinCount(s.id), s.wins);
        }
    }
}

TEST(BreakToEnd, ChangedFlagsAndWrapping) {
    Manage_PlayUserInfo record;
    // Seven is a value no set writes, which keeps the three outcomes apart: 0 is cleared, 1 is
    // changed and 7 is untouched.
    for (BreakToEndChapter& chapter : record.m_BreakToEnd) chapter.m_Dirty = 7;
    record.m_CrackDirty = 1;
    record.SetOpenAndClosePlayMode(2034, 1);
    EXPECT_EQ(+record.m_CrackDirty, 0);
    const int wantFlags[6] = {0, 0, 1, 7, 7, 7};  // earlier chapters cleared, later ones kept
    for (int c = 0; c < 6; ++c) EXPECT_EQ(+record.m_BreakToEnd[c].m_Dirty, wantFlags[c]) << c;

    record.SetOpenAndClosePlayMode(2041, 255);  // 1 + 255 wraps to 0
    EXPECT_EQ(+record.m_BreakToEnd[3].m_Level[0], 0);

    // A byte above the level's cap is cleared by the win count read.
    record.m_BreakToEnd[0].m_Level[1] = 3;
    // This read also writes. Level 2 has a cap of 2, so the 3 is set back to 0 and the level reads
    // as closed from then on.
    EXPECT_EQ(record.GetBreakToEndPlayWinCount(2012), -1);
    EXPECT_EQ(+record.m_BreakToEnd[0].m_Level[1], 0);
    EXPECT_EQ(record.GetOpenAndClosePlayMode(2012), 0);
}

class Missions : public rt::RecordDirTest {};

// Most missions lie in m_RenWuState, but 706 and 707 are single bytes at offsets 221 and 222. The
// offsets are checked on the raw record because that is the form in which it is stored.
TEST_F(Missions, EachIdHasItsByteAndEverySetSaves) {
    Manage_PlayUserInfo record;
    rt::StampIdentifiers(record);
    ASSERT_EQ(record.CreateMySqliteDataBase(), 1);
    struct Case {
        int id;
        std::size_t offset;
    };
    const std::size_t state = offsetof(PlayerRecordData, m_RenWuState);
    const Case cases[] = {{701, state + 0},    {705, state + 4},     {751, state + 5},     {761, state + 15},
                          {2010, state + 16},  {2060, state + 21},   {4050, state + 22},   {4110, state + 23},
                          {706, 221},          {707, 222}};
    signed char value = 1;
    for (const Case& c : cases) {
        // Each id gets its own value, from 2 upwards, so a leftover from the id before cannot pass
        // for the new one.
        ++value;
        EXPECT_EQ(record.SetRenWuIsFinsh(c.id, value), 0) << c.id;
        EXPECT_EQ(static_cast<signed char>(record.RecordBytes()[c.offset]), value) << c.id;
        EXPECT_EQ(record.GetRenWuIsFinsh(c.id), value) << c.id;
        EXPECT_EQ(+record.m_RenWuDirty, 1);
        EXPECT_EQ(StoredText(), rt::Hex(record)) << c.id << " is saved at once";
    }
    for (int unknown : {700, 708, 750, 762, 2000, 2070, 4010, 0}) {
        const std::vector<unsigned char> before = WithoutFlags(record);
        EXPECT_EQ(record.SetRenWuIsFinsh(unknown, 9), 0) << unknown;
        EXPECT_EQ(WithoutFlags(record), before) << unknown;
        EXPECT_EQ(+record.m_RenWuDirty, 0) << unknown;
        EXPECT_EQ(record.GetRenWuIsFinsh(unknown), 0) << unknown;
        // An unknown id changes no state but does clear m_RenWuDirty, and the saved text has to
        // show that too.
        EXPECT_EQ(StoredText(), rt::Hex(record)) << unknown << " still saves";
    }
}

// Chapter 2 ends with level 2029 and its mission is 2020, entry 17. The two bytes are set directly
// and not saved, so the matching text at the end shows that the reset itself wrote the record to
// the file.
TEST_F(Missions, ResettingTheLastLevelOfAChapterClearsItsMission) {
    Manage_PlayUserInfo record;
    rt::StampIdentifiers(record);
    ASSERT_EQ(record.CreateMySqliteDataBase(), 1);
    record.m_RenWuState[17] = 2;  // mission 2020 rewarded
    record.m_BreakToEnd[1].m_Level[8] = 4;
    record.SetOpenAndClosePlayMode(2029, 0);
    EXPECT_EQ(+record.m_BreakToEnd[1].m_Level[8], 0);
    EXPECT_EQ(record.GetRenWuIsFinsh(2020), 0);
    EXPECT_EQ(StoredText(), rt::Hex(record));
}

// ---- Daily reset and login streak ---------------------------------------------

constexpr int64_t kMidnight = 1710028800;  // 2024-03-10 00:00:00 UTC, the day of kT0

// What one start at the time now should leave behind, given the record from SetUp: streak 4, two
// days left on the 3-day counter, last login at kT0.
struct DayCase {
    const char* name;
    int64_t now;
    bool cleared;   // the daily counters and missions reset
    int note3;      // days left on the 3-day counter
    int streak;
    int award;
    bool restart;   // the streak starts again now
    bool moved;     // the last-login date becomes now
};

// Calendar days count, not spans of 24 hours, so 20 hours after kT0 is already the next day. The
// 3-day counter falls by the number of days between the dates in either direction and stops at 0:
// one day back leaves 1, three days on leaves 0. A clock set back neither extends nor breaks the
// streak.
const DayCase kDayCases[] = {
    {"same day", rt::kT0 + 3 * 3600, false, 2, 4, 0, false, false},
    {"next day", rt::kT0 + 20 * 3600, true, 1, 5, 1, false, true},
    {"deal just after midnight", kMidnight + rt::kDay + 5, true, 1, 5, 1, false, true},
    {"gap of three days", rt::kT0 + 3 * rt::kDay, true, 0, 1, 1, true, true},
    {"a long absence", rt::kT0 + 400 * rt::kDay, true, 0, 1, 1, true, true},
    {"clock set back a day", rt::kT0 - rt::kDay, true, 1, 4, 0, false, false},
    {"clock set back a year", rt::kT0 - 366 * rt::kDay, true, 0, 4, 0, false, false},
    {"earlier the same day", kMidnight + 60, false, 2, 4, 0, false, false},
};

// Also used with TEST_F below. GetParam has a value only in the TEST_P, so SetUp and the helpers
// must not call it.
class DailyState : public ::testing::TestWithParam<DayCase> {
protected:
    void SetUp() override {
        // The clock is pinned so that the results do not depend on the day the tests run; TearDown
        // releases it for the tests that follow.
        PinClock(rt::kT0 - 10 * rt::kDay);
        rt::StampIdentifiers(record_);
        record_.m_DenRuLastDate = rt::kT0;
        record_.m_DenRuDays = 4;
        record_.m_DenRuAward = 0;
        record_.m_WinCount = 3;
        record_.m_PlayCount = 5;
        record_.m_HighRoomWinCount = 2;
        record_.m_AllWinCount = 10;
        record_.m_AllPlayCount = 20;
        for (int id : {701, 702, 703, 704, 705, 706, 707, 751, 761, 2010, 4110}) *Byte(id) = 1;
        record_.m_NoteCard1Used = 1;
        record_.m_NoteCard3Used = 2;
    }
    void TearDown() override { UnpinClock(); }
    // Answers null for an unknown id, and the callers dereference the result at once, so pass only
    // ids listed here.
    signed char* Byte(int id) {
        if (id == 706) return &record_.m_RenWu706;
        if (id == 707) return &record_.m_RenWu707;
        const int ids[24] = {701, 702, 703, 704, 705, 751, 752, 753, 754, 755, 756, 757,
                             758, 759, 760, 761, 2010, 2020, 2030, 2040, 2050, 2060, 4050, 4110};
        for (int i = 0; i < 24; ++i) {
            if (ids[i] == id) return &record_.m_RenWuState[i];
        }
        return nullptr;
    }
    // What start-up and every new deal run, in this order.
    void DayStep() {
        EXPECT_EQ(record_.CheckResetDayRenWu(), 0);
        EXPECT_EQ(record_.UpdateDenRuInfo(), 0);
    }
    Manage_PlayUserInfo record_;
};

TEST_P(DailyState, StartOnAnotherDay) {
    const DayCase& c = GetParam();
    const int64_t start = record_.m_DenRuStartDate;
    const std::vector<unsigned char> before = rt::Bytes(record_);
    PinClock(c.now);
    DayStep();
    // On the same day the whole record is compared, which also covers the fields that the checks
    // further down do not name.
    if (!c.cleared && !c.moved) {
        EXPECT_EQ(rt::Bytes(record_), before) << "nothing changes";
        return;
    }
    const int daily = c.cleared ? 0 : 1;
    for (int id : {701, 702, 703, 704, 705, 706, 707}) EXPECT_EQ(+*Byte(id), daily) << id;
    for (int id : {751, 761, 2010, 4110}) EXPECT_EQ(+*Byte(id), 1) << id << " is no daily mission";
    EXPECT_EQ(+record_.m_WinCount, c.cleared ? 0 : 3);
    EXPECT_EQ(+record_.m_PlayCount, c.cleared ? 0 : 5);
    EXPECT_EQ(+record_.m_HighRoomWinCount, c.cleared ? 0 : 2);
    EXPECT_EQ(+record_.m_AllWinCount, 10);
    EXPECT_EQ(+record_.m_AllPlayCount, 20);
    EXPECT_EQ(+record_.m_NoteCard1Used, c.cleared ? 0 : 1);
    EXPECT_EQ(+record_.m_NoteCard3Used, c.note3);
    EXPECT_EQ(+record_.m_RenWuDirty, c.cleared ? 1 : 0);
    EXPECT_EQ(+record_.m_DenRuDays, c.streak);
    EXPECT_EQ(+record_.m_DenRuAward, c.award);
    EXPECT_EQ(+record_.m_DenRuLastDate, c.moved ? c.now : rt::kT0);
    EXPECT_EQ(+record_.m_DenRuStartDate, c.restart ? c.now : start);

    // A second start on the same day changes nothing, unless the clock was
    // set back, where each start clears the day again.
    record_.m_WinCount = 1;
    const std::vector<unsigned char> after = rt::Bytes(record_);
    DayStep();
    // Once the date has moved, the second step finds the same day and leaves the record alone.
    // With the clock set back, the stored date is still ahead, so the day counts as another one
    // and the win count of 1 is cleared again.
    if (c.moved) {
        EXPECT_EQ(rt::Bytes(record_), after);
    } else {
        EXPECT_EQ(+record_.m_WinCount, 0);
        EXPECT_EQ(+record_.m_DenRuDays, 4);
        EXPECT_EQ(+record_.m_DenRuLastDate, rt::kT0);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "next day" becomes
// next_day. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Days, DailyState, ::testing::ValuesIn(kDayCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

// Two steps on an earlier day must not shift the last-login date. The streak is still 4 when the
// stored day returns, and the day after makes it 5 as if the clock had never moved.
TEST_F(DailyState, ClockSetBackThenTheDayComesRoundAgain) {
    PinClock(rt::kT0 - 2 * rt::kDay);
    DayStep();
    DayStep();
    EXPECT_EQ(+record_.m_DenRuDays, 4);
    EXPECT_EQ(+record_.m_NoteCard3Used, 0);
    PinClock(rt::kT0 + 60);  // the stored day again: nothing to do
    record_.m_PlayCount = 2;
    DayStep();
    EXPECT_EQ(+record_.m_PlayCount, 2);
    EXPECT_EQ(+record_.m_DenRuDays, 4);
    PinClock(rt::kT0 + rt::kDay);  // and the day after counts as usual
    DayStep();
    EXPECT_EQ(+record_.m_PlayCount, 0);
    EXPECT_EQ(+record_.m_DenRuDays, 5);
    EXPECT_EQ(+record_.m_DenRuAward, 1);
}

// Covers both ends: a full streak stays at INT32_MAX where adding one would overflow, and a date
// of 0 lies 19792 days before kT0, which must take the counter of 5 to 0, not far below it, and
// start the streak again at 1.
TEST_F(DailyState, StoredExtremesStaySane) {
    record_.m_DenRuDays = INT32_MAX;
    record_.m_NoteCard3Used = INT32_MAX;
    PinClock(rt::kT0 + rt::kDay);
    DayStep();
    EXPECT_EQ(+record_.m_DenRuDays, INT32_MAX);
    EXPECT_EQ(+record_.m_NoteCard3Used, INT32_MAX - 1);

    record_.m_NoteCard3Used = 5;
    record_.m_DenRuLastDate = 0;  // 1970
    PinClock(rt::kT0);
    DayStep();
    EXPECT_EQ(+record_.m_NoteCard3Used, 0);
    EXPECT_EQ(+record_.m_DenRuDays, 1);
    EXPECT_EQ(+record_.m_DenRuLastDate, rt::kT0);
}

}  // namespace
