// Shared fixtures of the record tests: a fresh temporary directory per test as
// the writable directory, a pinned clock, records stamped with identifiers the
// way the session stamps them, and raw SQLite access to build and inspect files.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cards/utils.h"
#include "record/db_connection.h"
#include "record/player_record.h"
#include "session/ddz_project.h"

namespace rt {

constexpr char kUserGuid[] = "UUJURW2G-352F-6U00-N8W0-KO5NMZL96U99";
constexpr char kUserGuidMd5[] = "BE8986E076CF6BA9F9A4B51E15760666";
constexpr int64_t kT0 = 1710072000;  // 2024-03-10 12:00:00 UTC
constexpr int64_t kDay = 86400;

inline void StampIdentifiers(Manage_PlayUserInfo& record, const char* user = kUserGuid,
                             const char* device = kUserGuidMd5) {
    std::memset(record.m_UserGUID, 0, sizeof record.m_UserGUID);
    std::memcpy(record.m_UserGUID, user, strnlen(user, sizeof record.m_UserGUID));
    std::memset(record.m_DeviceGUID, 0, sizeof record.m_DeviceGUID);
    std::memcpy(record.m_DeviceGUID, device, strnlen(device, sizeof record.m_DeviceGUID));
}

inline std::string GuidText(const Manage_PlayUserInfo& record) {
    return std::string(record.m_UserGUID, strnlen(record.m_UserGUID, sizeof record.m_UserGUID));
}

inline std::vector<unsigned char> Bytes(const Manage_PlayUserInfo& record) {
    return std::vector<unsigned char>(record.RecordBytes(), record.RecordBytes() + kPlayerRecordSize);
}

// Upper-case hex of bytes; the tests' own, independent of the store's codec.
inline std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}
inline std::string Hex(const std::string& text) { return Hex(text.data(), text.size()); }
inline std::string Hex(const Manage_PlayUserInfo& record) { return Hex(record.RecordBytes(), kPlayerRecordSize); }

// The first column of the first row, "<null>" for an SQL null, "<none>" for no
// row and "<error: ...>" when the statement fails.
inline std::string QueryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<error: open>";
    }
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        out = std::string("<error: ") + sqlite3_errmsg(db) + ">";
    } else {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
        } else if (rc == SQLITE_DONE) {
            out = "<none>";
        } else {
            out = std::string("<error: ") + sqlite3_errmsg(db) + ">";
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Runs statements on a file; fails the test when they fail.
inline void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

// Whether another connection can take the file for itself at once (no busy
// wait): nobody, the store's kept connection included, holds a lock on it.
inline bool FileIsFree(const std::string& path) {
    sqlite3* db = nullptr;
    bool free = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (free) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return free;
}

inline std::string FileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh writable directory with the store's path set to it, and a pinned clock.
class RecordDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        PinClock(kT0);
        char pattern[] = "/tmp/ddz-record-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(SetTempFloder(dir_.c_str()), 0);
        db_ = dir_ + "/divivada";
    }
    void TearDown() override {
        _MySqlitedb_Close(&g_ddzmanager_db);
        SetDbBusyTimeout(busyMs_);
        SetTempFloder(nullptr);
        UnpinClock();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string StoredText() const { return QueryText(db_, "SELECT md5 FROM table2001"); }
    // The copies the store kept of unusable rows, oldest first, joined by '|'.
    std::string KeptTexts() const {
        return QueryText(db_, "SELECT group_concat(md5, '|') FROM (SELECT md5 FROM table2001_kept ORDER BY rowid)");
    }

    std::string dir_;
    std::string db_;
    int busyMs_ = SetDbBusyTimeout(3000);
};

}  // namespace rt
