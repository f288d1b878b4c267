// The packed record: its golden bytes, the masked counters and the defaults.
#include <climits>

#include "record_test_support.h"

namespace {

// Low byte first by shifting, whatever the byte order of the machine: 153 becomes 99 00 00 00 in
// hex.
void Put32(std::vector<unsigned char>& bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
void Put64(std::vector<unsigned char>& bytes, std::size_t offset, uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The bytes of a new record written out field by field from the record's
// table of offsets, independent of the struct.
std::vector<unsigned char> ExpectedNewRecord(int64_t now) {
    // Every byte not set below is expected to be zero in a new record.
    std::vector<unsigned char> bytes(329, 0);
    Put32(bytes, 0, 153);
    // Just the 36 characters are copied, without a terminator, so bytes 40 to 43 stay zero ahead
    // of the digest at 44.
    std::memcpy(&bytes[4], rt::kUserGuid, 36);
    std::memcpy(&bytes[44], rt::kUserGuidMd5, 32);
    // Counters are stored with g_randMinData added. The score of 100000 is therefore stored as the
    // sum, and the four counters at zero as the mask alone.
    Put32(bytes, 92, 100000u + static_cast<uint32_t>(g_randMinData));
    for (std::size_t masked : {96u, 100u, 104u, 108u}) Put32(bytes, masked, static_cast<uint32_t>(g_randMinData));
    Put32(bytes, 140, 1);  // streak
    Put32(bytes, 144, 1);  // streak reward waiting
    Put32(bytes, 148, 3);  // lucky draws
    Put64(bytes, 168, static_cast<uint64_t>(now));
    Put64(bytes, 176, static_cast<uint64_t>(now));
    bytes[224] = 1;  // level 4010 open
    // Each chapter takes 11 bytes from 235 on, and its first level is the second of them: 236, 247
    // and so on up to 291.
    for (std::size_t chapter = 0; chapter < 6; ++chapter) bytes[235 + 11 * chapter + 1] = 1;
    return bytes;
}

TEST(PlayerRecord, NewRecordMatchesGoldenBytesAndText) {
    // The record carries the time at offsets 168 and 176, so the clock must stand still before the
    // record is made.
    PinClock(rt::kT0);
    Manage_PlayUserInfo record;
    rt::StampIdentifiers(record);
    const std::vector<unsigned char> expected = ExpectedNewRecord(rt::kT0);
    const std::vector<unsigned char> actual = rt::Bytes(record);
    for (std::size_t i = 0; i < 329; ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "byte at offset " << i;
    }

    // 329 bytes at two hex digits each make 658 characters, which fit here with their terminator.
    char text[1024];
    ASSERT_EQ(record.GetFlushDatatoSqlitedbSQL(text, 20004, 2000), 0);
    EXPECT_EQ(std::string(text), rt::Hex(expected.data(), expected.size()));
    EXPECT_EQ(std::strlen(text), 658u);
    EXPECT_EQ(std::string(text, 8), "99000000");  // version 153, little-endian
    UnpinClock();
}

TEST(PlayerRecord, NewRecordCounters) {
    Manage_PlayUserInfo record;
    EXPECT_EQ(record.Get_Score(), 100000);
    EXPECT_EQ(record.Get_Coupon(), 0);
    EXPECT_EQ(record.Get_EliteCard(), 0);
    EXPECT_EQ(record.Get_CallRMB(), 0);
    EXPECT_EQ(record.Get_AwardsTickets(), 0);
    // The field itself holds the masked value, unlike Get_Score. The unary plus hands the macro a
    // plain copy instead of a reference into the packed record.
    EXPECT_EQ(+record.m_Score, 100000 + g_randMinData);
    EXPECT_EQ(record.GetOpenAndClosePlayMode(4010), 1);
    for (int level = 4020; level <= 4110; level += 10) EXPECT_EQ(record.GetOpenAndClosePlayMode(level), 0) << level;
    for (int chapter = 0; chapter < 6; ++chapter) EXPECT_EQ(+record.m_BreakToEnd[chapter].m_Level[0], 1);
}

// Ties each pair of accessors to the place of its field, so one loop can check both the value
// returned and the bytes stored.
struct MaskedCounter {
    const char* name;
    int (Player_Manarger_DB_Base::*get)() const;
    void (Player_Manarger_DB_Base::*set)(int);
    std::size_t offset;  // of the stored field
};

const MaskedCounter kMaskedCounters[] = {
    {"score", &Player_Manarger_DB_Base::Get_Score, &Player_Manarger_DB_Base::Set_Score, offsetof(PlayerRecordData, m_Score)},
    {"coupon", &Player_Manarger_DB_Base::Get_Coupon, &Player_Manarger_DB_Base::Set_Coupon, offsetof(PlayerRecordData, m_Coupon)},
    {"elite", &Player_Manarger_DB_Base::Get_EliteCard, &Player_Manarger_DB_Base::Set_EliteCard,
     offsetof(PlayerRecordData, m_EliteCard)},
    {"call", &Player_Manarger_DB_Base::Get_CallRMB, &Player_Manarger_DB_Base::Set_CallRMB, offsetof(PlayerRecordData, m_CallRMB)},
    {"tickets", &Player_Manarger_DB_Base::Get_AwardsTickets, &Player_Manarger_DB_Base::Set_AwardsTickets,
     offsetof(PlayerRecordData, m_AwardsTickets)},
};

TEST(PlayerRecord, MaskedCountersRoundTripEveryValueWrapping) {
    // Values around every point where the mask's addition wraps.
    const int values[] = {0, 1, -1, 100000, 200000, INT_MAX, INT_MIN, INT_MAX - g_randMinData,
                          INT_MAX - g_randMinData + 1, INT_MIN + 1, -g_randMinData, -g_randMinData - 1};
    Manage_PlayUserInfo record;
    for (const MaskedCounter& counter : kMaskedCounters) {
        // With a mask of 5, for example, INT_MAX - 5 is stored as INT_MAX and the next value wraps
        // to INT_MIN; -5 is stored as 0 and -6 as -1.
        for (int value : values) {
            (record.*counter.set)(value);
            EXPECT_EQ((record.*counter.get)(), value) << counter.name;
            // The sum is made unsigned because signed overflow is undefined in C++, while unsigned
            // addition wraps.
            const int32_t expectedStored =
                static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(g_randMinData));
            int32_t stored = 0;
            std::memcpy(&stored, record.RecordBytes() + counter.offset, sizeof stored);
            EXPECT_EQ(stored, expectedStored) << counter.name << " " << value;
        }
    }
}

TEST(PlayerRecord, DefaultsLeaveIdentifiersAndUnsetBytesAlone) {
    Manage_PlayUserInfo record;
    // A pattern that differs from the defaults checked below: a byte still reading 0xAB afterwards
    // was left alone by the reset, and a changed one was written.
    std::memset(record.RecordBytes(), 0xAB, kPlayerRecordSize);
    EXPECT_EQ(record.ResetAllDataForCreateDBase(), 0);
    const std::vector<unsigned char> bytes = rt::Bytes(record);
    for (std::size_t i = 4; i < 84; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;     // identifiers
    for (std::size_t i = 184; i < 195; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;  // older level order
    EXPECT_EQ(bytes[221], 0xAB);
    EXPECT_EQ(bytes[222], 0xAB);
    EXPECT_EQ(bytes[328], 0xAB);
    // These two fields show that the reset did write its defaults over the pattern, so the
    // untouched bytes above are not the result of a call that did nothing.
    EXPECT_EQ(+record.m_version, 153);
    EXPECT_EQ(+record.m_HighRoomWinCount, 0);
}

}  // namespace
