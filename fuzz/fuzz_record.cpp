// The record store on arbitrary stored text, through a real SQLite file: the
// hex codec both ways, then a stored row of any text loaded by the record.
// Whatever the row held, the load leaves a record that saves, and a second
// record loading the row afterwards gets exactly the bytes saved.
#include <sqlite3.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "cards/utils.h"
#include "record/db_connection.h"
#include "record/player_record.h"
#include "session/ddz_project.h"

namespace {

// The stored row and both records use this same guid, which ties the loads to the row written by
// StoreRow.
constexpr const char* kKey = "FUZZKEY";

void HexCodec(FuzzedDataProvider& in) {
    const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 400));
    // Two digits a byte and one spare: 400 bytes get 801 places and must report 800. The int goes
    // in as the room and comes out as the length written.
    std::vector<unsigned char> text(bytes.size() * 2 + 1);
    int capacity = static_cast<int>(text.size());
    fuzz::Check(EncryptionData(bytes.data(), static_cast<int>(bytes.size()), text.data(), &capacity) == 0, "hex encode refused");
    fuzz::Check(capacity == static_cast<int>(bytes.size() * 2), "hex encode wrote another length");
    std::vector<unsigned char> back(bytes.size() + 1);
    int room = static_cast<int>(bytes.size());
    DecryptionData(text.data(), capacity, back.data(), &room);
    // The empty case skips memcmp, since an empty vector may have a null data pointer.
    fuzz::Check(room == static_cast<int>(bytes.size()) && (bytes.empty() || std::memcmp(back.data(), bytes.data(), bytes.size()) == 0),
                "hex decode does not give back the bytes");

    // Any text into a buffer of any room.
    const std::string junk = in.ConsumeRandomLengthString(800);
    // The room is drawn apart from the text, so 800 characters can meet a buffer of one byte. The
    // decoder may refuse, but the length it reports must fit.
    std::vector<unsigned char> into(in.ConsumeIntegralInRange<std::size_t>(1, 400));
    int intoRoom = static_cast<int>(into.size());
    DecryptionData(reinterpret_cast<const unsigned char*>(junk.data()), static_cast<int>(junk.size()), into.data(), &intoRoom);
    fuzz::Check(intoRoom >= 0 && intoRoom <= static_cast<int>(into.size()), "hex decode wrote past its room");
}

bool StoreRow(const std::string& path, const std::string& text, bool nullValue) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so it is closed on this
        // path as well.
        sqlite3_close(db);
        return false;
    }
    // There is no IF NOT EXISTS, so this fails on a database left from an earlier run; the caller
    // empties the folder first.
    bool ok = sqlite3_exec(db, "CREATE TABLE table2001 (guid varchar(256),version varchar(64),md5 varchar(2048) )",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO table2001 (guid,version,md5) values(?,'2',?)", -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(st, 1, kKey, -1, SQLITE_STATIC);
        // NULL is a different case from empty text. Text is bound with its length, so zero bytes
        // inside it are stored too.
        if (nullValue) sqlite3_bind_null(st, 2);
        else sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // The statement goes before the connection, which would otherwise stay busy. Finalizing null
    // is a no-op when prepare was never reached.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    HexCodec(in);

    const std::string& dir = fuzz::ScratchDir("record");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    fuzz::Check(SetTempFloder(dir.c_str()) == 0, "no database path");
    const std::string path = g_ddzmanager_dbflename;
    // This has to be drawn before the text, which takes all the bytes that are left.
    const bool nullValue = in.ConsumeIntegralInRange<int>(0, 15) == 0;
    const std::string text = in.ConsumeRemainingBytesAsString();
    fuzz::Check(StoreRow(path, text, nullValue), "could not store the row");

    auto* record = new Manage_PlayUserInfo;
    std::strncpy(record->m_UserGUID, kKey, sizeof record->m_UserGUID);
    fuzz::Check(record->CreateMySqliteDataBase() == 0, "the stored table was not found");
    // The result is ignored on purpose: arbitrary text may be refused, but the save that follows
    // must succeed either way.
    record->MyFlushSqliteDataToThis();
    fuzz::Check(record->MyFlushDatatoSqlite() == 0, "the record does not save after a load");

    auto* again = new Manage_PlayUserInfo;
    std::strncpy(again->m_UserGUID, kKey, sizeof again->m_UserGUID);
    fuzz::Check(again->CreateMySqliteDataBase() == 0, "the table went missing");
    fuzz::Check(again->MyFlushSqliteDataToThis() == 0, "the saved record does not load");
    // The state is asked through the class and not through a record, so it is read right after the
    // load it is meant to describe.
    fuzz::Check(Manage_PlayUserInfo::RecordStartState() == kRecordWhole, "the saved record is not whole");
    // Both records must still be alive here, hence the deletes at the very end.
    fuzz::Check(std::memcmp(again->RecordBytes(), record->RecordBytes(), kPlayerRecordSize) == 0,
                "a restart loads other bytes than were saved");
    delete again;
    delete record;
    return 0;
}
