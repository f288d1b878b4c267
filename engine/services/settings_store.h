// The key-value settings store: bools, ints, strings and byte blobs by key.
//
// A write is persisted at once (or, asked for as `Write::Later`, held in memory
// until the next write or `flush`) to one file, "settings.kv" in the writable
// directory (FileUtils::writableDir(), looked up at each access: a changed
// directory makes the store load that directory's file). The file is replaced
// atomically: the whole store is written to "settings.kv.tmp", flushed and
// fsync'ed, then renamed over the old file, so a process killed at any moment
// leaves either the old or the new file.
//
// File format (all integers little-endian):
//   "DDKV"                magic, 4 bytes
//   u32 version           1
//   u32 entry count
//   u32 payload length    bytes that follow the checksum
//   u32 CRC-32 of the payload
//   payload: per entry  u8 type (1 bool, 2 int, 3 string, 4 blob)
//                       u32 key length, key bytes
//                       u32 value length, value bytes
//                       (bool: 1 byte 0/1; int: 4 bytes two's complement)
// A file that is shorter, longer or otherwise inconsistent with this, or whose
// checksum does not match, reads as an empty store with a log line; it is moved
// aside to "settings.kv.corrupt" (or, when that is taken by an earlier one,
// "settings.kv.corrupt.1", ".2", ...) so no write destroys any damaged copy.
//
// A value written equal to the one held writes nothing. A store that cannot
// be written is reported once as an error; the failures after it, until a
// write succeeds again, only at debug level.
//
// A read of a key stored under another type answers the default. Writing a key
// with another type replaces the old value. Main thread (calls are serialised
// by a lock all the same).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace eng {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.kv";

    static SettingsStore& instance();

    // When a set reaches the file: at once, or with the next write or flush
    // (a value that changes often and matters little, such as a tick's).
    enum class Write { Now, Later };

    bool getBool(const std::string& key, bool fallback);
    int getInt(const std::string& key, int fallback);
    std::string getString(const std::string& key, const std::string& fallback);
    // The stored bytes as they are, or the fallback when the key holds no blob.
    std::string getBlob(const std::string& key, const std::string& fallback);
    // Exactly `length` bytes into `out`: a shorter stored blob reads as zeros
    // past its end, a longer one is cut. Answers whether a blob was stored (when
    // none is, `out` is all zeros).
    bool readBlob(const std::string& key, void* out, std::size_t length);

    // Each answers false (and logs) when the file could not be written; the
    // value is then still held in memory for this run.
    bool setBool(const std::string& key, bool value, Write when = Write::Now);
    bool setInt(const std::string& key, int value, Write when = Write::Now);
    bool setString(const std::string& key, const std::string& value, Write when = Write::Now);
    bool setBlob(const std::string& key, const std::string& bytes, Write when = Write::Now);
    bool setBlob(const std::string& key, const void* bytes, std::size_t length);

    // Writes the values held back by `Write::Later`, if any; answers false
    // when the file could not be written.
    bool flush();
    // Whether values wait for a flush.
    bool hasUnwritten();
    // How many times the file was (tried to be) written since the start.
    std::size_t writeCount() const { return writes_; }

    bool contains(const std::string& key);
    std::string filePath() const;      // where the store lives now
    void reload();                     // forgets memory (unwritten values too) and reads the file again

    // The serialised form, exposed for tests and tools. decode answers false for
    // anything that is not a well-formed store file.
    enum class Type : uint8_t { Bool = 1, Int = 2, String = 3, Blob = 4 };
    struct Entry {
        Type type;
        std::string bytes;
    };
    using Entries = std::map<std::string, Entry>;
    static std::string encode(const Entries& entries);
    static bool decode(const std::string& file, Entries& out, std::string& why);

private:
    SettingsStore() = default;
    void ensureLoaded();
    bool put(const std::string& key, Type type, std::string bytes, Write when);
    bool persist();
    bool failed(const char* what, const std::string& path, int error);
    const Entry* find(const std::string& key, Type type);

    std::mutex mutex_;
    bool loaded_ = false;
    std::string loadedPath_;
    Entries entries_;
    bool dirty_ = false;            // values held back by Write::Later
    bool failureReported_ = false;  // an unwritable store was reported
    std::size_t writes_ = 0;
};

}  // namespace eng
