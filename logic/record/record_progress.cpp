// Endgame-level and break-to-end states, mission states, the daily reset and
// the login streak, all kept in the player record.
#include <climits>
#include <cstdint>

#include "cards/utils.h"
#include "record/player_record.h"

namespace {

// Index 0 .. 10 of an endgame level id 4010, 4020, ... 4110; -1 for other ids.
int CrackIndex(int id) {
    // The remainder test keeps ids such as 4015 out; the division below would otherwise fold it
    // onto the slot of 4010.
    if (id < 4010 || id > 4110 || id % 10 != 0) return -1;
    return (id - 4000) / 10 - 1;
}

// A break-to-end level id 2000 + 10 x chapter + level (chapter 1..6, level 1..9).
bool BreakToEndLevel(int id, int* chapter, int* level) {
    if (id < 2011 || id > 2069) return false;
    int c = (id - 2000) / 10;
    int l = (id - 2000) % 10;
    // Ids ending in 0, such as 2020, pass the range test but are no level (RenWuByte takes them as
    // missions). The outputs are written only on success.
    if (c < 1 || c > 6 || l < 1 || l > 9) return false;
    *chapter = c;
    *level = l;
    return true;
}

// Adds in unsigned arithmetic and keeps the low 8 bits, so a large flag wraps instead of
// overflowing: 127 + 1 gives -128.
signed char AddWrapping8(signed char byte, int add) {
    return static_cast<signed char>(static_cast<uint8_t>(static_cast<uint32_t>(byte) + static_cast<uint32_t>(add)));
}

// Calendar days between two times, as a non-negative distance.
int64_t DaysApart(int64_t from, int64_t to) {
    long diff = GetDaysDiff2Date(static_cast<long>(from), static_cast<long>(to));
    // LONG_MIN has no positive counterpart to negate to, so it becomes the largest distance.
    if (diff == LONG_MIN) return LONG_MAX;
    return diff < 0 ? -static_cast<int64_t>(diff) : static_cast<int64_t>(diff);
}

}  // namespace

// Returns a pointer into the record itself, so callers read and write the state in place, or null
// for an unknown id. The id ranges are packed back to back: 761 lands in slot 5 + 10 = 15, just
// before 2010 in slot 16.
signed char* Manage_PlayUserInfo::RenWuByte(int id) {
    if (id >= 701 && id <= 705) return &m_RenWuState[id - 701];
    if (id >= 751 && id <= 761) return &m_RenWuState[5 + (id - 751)];
    switch (id) {
        case 2010: return &m_RenWuState[16];
        case 2020: return &m_RenWuState[17];
        case 2030: return &m_RenWuState[18];
        case 2040: return &m_RenWuState[19];
        case 2050: return &m_RenWuState[20];
        case 2060: return &m_RenWuState[21];
        case 4050: return &m_RenWuState[22];
        case 4110: return &m_RenWuState[23];
        case 706: return &m_RenWu706;
        case 707: return &m_RenWu707;
        default: return nullptr;
    }
}

// Changes memory only, except when closing level 9, which also saves. An id of neither kind clears
// the dirty marks and still returns 0.
int Manage_PlayUserInfo::SetOpenAndClosePlayMode(int id, int flag) {
    WriteLog("SetOpenAndClosePlayMode id = %d,flags = %d\n", id, flag);
    int crack = CrackIndex(id);
    if (crack >= 0) {
        m_CrackDirty = 1;
        m_CrackState[crack] = static_cast<signed char>(static_cast<uint8_t>(static_cast<uint32_t>(flag)));
        return 0;
    }
    int chapter = 0;
    int level = 0;
    if (!BreakToEndLevel(id, &chapter, &level)) {
        m_CrackDirty = 0;
        for (BreakToEndChapter& c : m_BreakToEnd) c.m_Dirty = 0;
        return 0;
    }
    m_CrackDirty = 0;
    for (int c = 0; c < chapter - 1; ++c) m_BreakToEnd[c].m_Dirty = 0;
    BreakToEndChapter& current = m_BreakToEnd[chapter - 1];
    current.m_Dirty = 1;
    signed char& byte = current.m_Level[level - 1];
    // Level 1 has no closing branch: flag 0 adds nothing, and a byte above 1 is left as it is.
    if (level == 1) {
        if (byte > 1) {
            current.m_Dirty = 0;
        } else {
            byte = AddWrapping8(byte, flag);
        }
        return 0;
    }
    if (flag == 0) {
        byte = 0;
        // Closing 2039 also resets mission 2030. The level byte is already 0 here, so the save
        // inside SetRenWuIsFinsh includes it.
        if (level == 9) SetRenWuIsFinsh(2000 + 10 * chapter, 0);
    } else if (byte > level - 1) {
        // The byte has reached its level number, so nothing more is added: with flag 1, level 4
        // climbs to 4 and stays.
        current.m_Dirty = 0;
    } else {
        byte = AddWrapping8(byte, flag);
    }
    return 0;
}

int Manage_PlayUserInfo::GetOpenAndClosePlayMode(int id) {
    int crack = CrackIndex(id);
    if (crack >= 0) return m_CrackState[crack];
    int chapter = 0;
    int level = 0;
    if (!BreakToEndLevel(id, &chapter, &level)) return 0;
    if (level == 1) return 1;
    return m_BreakToEnd[chapter - 1].m_Level[level - 1] > 0 ? 1 : 0;
}

// The byte runs one ahead of the count: 1 gives 0 wins, 4 gives 3, and a closed level gives -1.
int Manage_PlayUserInfo::GetBreakToEndPlayWinCount(int id) {
    int chapter = 0;
    int level = 0;
    if (!BreakToEndLevel(id, &chapter, &level) || level == 1) return 0;
    signed char& byte = m_BreakToEnd[chapter - 1].m_Level[level - 1];
    // This read can change the record: a byte above its level is zeroed, which also makes
    // GetOpenAndClosePlayMode report the level closed.
    if (byte > level) byte = 0;
    return byte - 1;
}

int Manage_PlayUserInfo::GetBreakToEndPlayMustWinCountWillBreak(int id) {
    int chapter = 0;
    int level = 0;
    if (!BreakToEndLevel(id, &chapter, &level)) return 9;
    return level;
}

// Saves the whole record even when the id is unknown, and returns the save's result; a failed save
// leaves the new state in memory.
int Manage_PlayUserInfo::SetRenWuIsFinsh(int id, signed char state) {
    signed char* byte = RenWuByte(id);
    if (byte != nullptr) {
        m_RenWuDirty = 1;
        *byte = state;
    } else {
        m_RenWuDirty = 0;
    }
    return MyFlushDatatoSqlite();
}

int Manage_PlayUserInfo::GetRenWuIsFinsh(int id) {
    signed char* byte = RenWuByte(id);
    return byte != nullptr ? *byte : 0;
}

// Must run before UpdateDenRuInfo, which moves m_DenRuLastDate to now; after that the distance is
// 0 and nothing resets. Until it moves, each further call resets again and takes the days off
// m_NoteCard3Used again. A clock set back a day counts as a change too.
int Manage_PlayUserInfo::CheckResetDayRenWu() {
    const int64_t days = DaysApart(m_DenRuLastDate, MyGetCurrentTime());
    if (days == 0) return 0;
    // Only missions 701 to 705 are daily here; the later slots keep their state.
    for (int i = 0; i < 5; ++i) m_RenWuState[i] = 0;
    m_RenWu706 = 0;
    m_RenWu707 = 0;
    m_RenWuDirty = 1;
    m_WinCount = 0;
    m_PlayCount = 0;
    m_HighRoomWinCount = 0;
    if (m_NoteCard1Used > 0) m_NoteCard1Used = 0;
    if (m_NoteCard3Used > 0) {
        // Wide arithmetic: the day count can be anything the clock makes it.
        int64_t left = static_cast<int64_t>(m_NoteCard3Used) - days;
        m_NoteCard3Used = left > 0 ? static_cast<int32_t>(left) : 0;
    }
    return 0;
}

int Manage_PlayUserInfo::UpdateDenRuInfo() {
    const int64_t now = MyGetCurrentTime();
    int64_t days = DaysApart(m_DenRuLastDate, now);
    // With the clock behind the last login, the streak and its dates stay untouched until the
    // clock catches up.
    if (m_DenRuLastDate > now) days = 0;
    WriteLog("dift = %d\n", static_cast<int>(days > INT_MAX ? INT_MAX : days));
    if (days == 0) return 0;
    if (days == 1) {
        m_DenRuLastDate = now;
        // A stored streak at the top of the range stays there.
        if (m_DenRuDays < INT32_MAX) m_DenRuDays += 1;
        m_DenRuAward = 1;
        return 0;
    }
    // A gap of two days or more starts a new streak at day 1, which also sets the award mark.
    m_DenRuStartDate = now;
    m_DenRuLastDate = now;
    m_DenRuDays = 1;
    m_DenRuAward = 1;
    return 0;
}
