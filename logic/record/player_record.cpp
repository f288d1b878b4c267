// The record's masked counters and the defaults of a new record.
#include "record/player_record.h"

#include <cstdint>
#include <cstring>

#include "cards/utils.h"

namespace {
// 32-bit two's complement: the mask's addition wraps instead of overflowing.
int32_t Mask(int value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(g_randMinData)); }
// Inverse of Mask: subtracting in unsigned arithmetic undoes a wrapped addition, so every 32-bit
// value survives the round trip. A raw stored 0 does not read as zero but as -710,688,279.
int Unmask(int32_t stored) {
    return static_cast<int>(static_cast<uint32_t>(stored) - static_cast<uint32_t>(g_randMinData));
}
}  // namespace

// The getters and setters go through Unmask and Mask, so callers see plain values while the field
// holds the masked one; reading a field directly gives the wrong number.
int Player_Manarger_DB_Base::Get_Score() const { return Unmask(m_Score); }
int Player_Manarger_DB_Base::Get_Coupon() const { return Unmask(m_Coupon); }
int Player_Manarger_DB_Base::Get_EliteCard() const { return Unmask(m_EliteCard); }
int Player_Manarger_DB_Base::Get_CallRMB() const { return Unmask(m_CallRMB); }
int Player_Manarger_DB_Base::Get_AwardsTickets() const { return Unmask(m_AwardsTickets); }

void Player_Manarger_DB_Base::Set_Score(int value) { m_Score = Mask(value); }
void Player_Manarger_DB_Base::Set_Coupon(int value) { m_Coupon = Mask(value); }
void Player_Manarger_DB_Base::Set_EliteCard(int value) { m_EliteCard = Mask(value); }
void Player_Manarger_DB_Base::Set_CallRMB(int value) { m_CallRMB = Mask(value); }
void Player_Manarger_DB_Base::Set_AwardsTickets(int value) { m_AwardsTickets = Mask(value); }

Manage_PlayUserInfo::Manage_PlayUserInfo() {
    // Bytes without a default must be zero in a new record, wherever the
    // object lives.
    std::memset(RecordBytes(), 0, kPlayerRecordSize);
    // Must follow the clearing: zero bytes in the five masked counters would read as a large
    // negative number until the setters write a masked value.
    ResetAllDataForCreateDBase();
}

// Left untouched are both identifiers, m_CrackIndex, m_RenWu706, m_RenWu707 and m_Reserved2, so a
// reset of a used record keeps what they hold.
int Manage_PlayUserInfo::ResetAllDataForCreateDBase() {
    const bool variant7006 = g_ddz_version_for_ddz == 7006;
    // One clock reading serves both login dates, so a new record's streak starts and was last
    // counted at the same moment.
    const int64_t now = MyGetCurrentTime();

    m_version = kPlayerRecordVersion;
    m_Grade = 0;
    m_Sex = 0;
    Set_Score(100000);
    Set_Coupon(0);
    Set_EliteCard(variant7006 ? 1 : 0);
    Set_CallRMB(0);
    Set_AwardsTickets(0);
    m_NoteCard1 = 0;
    m_NoteCard3 = variant7006 ? 1 : 0;
    m_GoldEye = 0;
    m_lastChangedate = 0;
    m_NoteCard1Used = 0;
    m_NoteCard3Used = 0;
    m_DenRuDays = 1;
    m_DenRuAward = 1;
    m_LuckyCount = 3;
    m_WinCount = 0;
    m_AllWinCount = 0;
    m_PlayCount = 0;
    m_AllPlayCount = 0;
    m_DenRuStartDate = now;
    m_DenRuLastDate = now;
    m_HighRoomWinCount = 0;
    m_RenWuDirty = 0;
    std::memset(m_RenWuState, 0, sizeof m_RenWuState);
    m_CrackDirty = 0;
    std::memset(m_CrackState, 0, sizeof m_CrackState);
    // Index 0 is level 4010; it starts at 1 while the other ten start at 0.
    m_CrackState[0] = 1;
    for (BreakToEndChapter& chapter : m_BreakToEnd) {
        chapter.m_Dirty = 0;
        std::memset(chapter.m_Level, 0, sizeof chapter.m_Level);
        // Likewise the first level of each chapter starts at 1, for example id 2011 in the first
        // chapter.
        chapter.m_Level[0] = 1;
    }
    m_ChongzhiRMB = 0;
    m_ChongzhiRMB2 = 0;
    m_Reserved1 = 0;
    m_LeagueFlag = 0;
    m_LuckyCallRMB = 0;
    std::memset(m_LeagueFirst, 0, sizeof m_LeagueFirst);
    return 0;
}
