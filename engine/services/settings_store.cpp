/*
 * Keeps typed settings in a sorted map and mirrors the whole map to one checksummed binary file.
 * Getters go through find and setters through put; both call ensureLoaded first, which reads and
 * decodes the file on first use or after the writable folder has changed. A changed value is
 * either written out by persist or marked dirty_ for a later write, and a failed write leaves
 * dirty_ set as well. mutex_ is not recursive: ensureLoaded, find, persist and failed run with it
 * already held and must not take it, while put takes it itself, so the setters do not.
 */
#include "services/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/file_utils.h"
#include "services/log.h"

namespace eng {

namespace {

constexpr char kMagic[4] = {'D', 'D', 'K', 'V'};
constexpr uint32_t kVersion = 1;
// Four magic bytes plus four 32-bit fields: 4 + 4 * 4 = 20. encode writes the fields in the order
// in which decode reads them, at offsets 4, 8, 12 and 16.
constexpr std::size_t kHeaderSize = 20;

// Works a byte at a time, least significant bit first, through a table built once on the first
// call. Empty data gives 0, since the start value and the final inversion cancel out.
uint32_t crc32(const std::string& data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight steps push one whole byte through the polynomial, so the loop over the data
            // needs just one lookup per byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Shifting instead of copying memory keeps the file the same on any host byte order: 0x01020304
// goes out as 04 03 02 01.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller guarantees four bytes from `at` on. The cast through unsigned char matters: a signed
// 0x80 would widen to 0xFFFFFF80 and overwrite the higher bytes.
uint32_t getU32(const std::string& in, std::size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// Reads a length-prefixed field at `pos`, refusing lengths past the end.
bool takeField(const std::string& in, std::size_t& pos, std::string& out) {
    // pos never exceeds in.size(), so the subtraction cannot wrap. Comparing the bytes that
    // remain, not pos + len, also keeps a huge length from overflowing: with 6 bytes left and a
    // prefix of 3, only 2 follow it and the field is refused.
    if (in.size() - pos < 4) return false;
    uint32_t len = getU32(in, pos);
    pos += 4;
    if (in.size() - pos < len) return false;
    out.assign(in, pos, len);
    pos += len;
    return true;
}

std::string intBytes(int v) {
    std::string s;
    putU32(s, static_cast<uint32_t>(v));
    return s;
}

// write may accept only part of the data, so the loop goes on from what was taken; an interrupted
// call is simply repeated.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// `out` changes only on success. `missing` tells a file that does not exist, which is normal on a
// first run, from one that cannot be opened or read.
bool readWhole(const std::string& path, std::string& out, bool& missing) {
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    std::string data;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out.swap(data);
    return true;
}

// Gives persist a directory it can open: "a/settings.kv" gives "a", "/settings.kv" gives "/", and
// a bare name gives ".".
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    static SettingsStore s;
    return s;
}

// The map is sorted by key, so equal entries produce identical bytes. One bool under the key "a"
// takes 1 + 4 + 1 + 4 + 1 = 11 payload bytes, a file of 31.
std::string SettingsStore::encode(const Entries& entries) {
    std::string payload;
    for (const auto& [key, entry] : entries) {
        payload.push_back(static_cast<char>(entry.type));
        putU32(payload, static_cast<uint32_t>(key.size()));
        payload += key;
        putU32(payload, static_cast<uint32_t>(entry.bytes.size()));
        payload += entry.bytes;
    }
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(entries.size()));
    putU32(out, static_cast<uint32_t>(payload.size()));
    putU32(out, crc32(payload));
    out += payload;
    return out;
}

// Entries are collected in a local map and swapped into `out` at the very end, so any failure
// leaves `out` empty and the reason in `why`.
bool SettingsStore::decode(const std::string& file, Entries& out, std::string& why) {
    out.clear();
    if (file.size() < kHeaderSize) {
        why = "shorter than its header";
        return false;
    }
    if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a settings file";
        return false;
    }
    if (getU32(file, 4) != kVersion) {
        why = "unknown version";
        return false;
    }
    uint32_t count = getU32(file, 8);
    uint32_t payloadLength = getU32(file, 12);
    uint32_t checksum = getU32(file, 16);
    // The header check above keeps this subtraction from wrapping. A 31-byte file must announce
    // exactly 11 payload bytes.
    if (file.size() - kHeaderSize != payloadLength) {
        why = "truncated or overlong";
        return false;
    }
    std::string payload = file.substr(kHeaderSize);
    if (crc32(payload) != checksum) {
        why = "checksum mismatch";
        return false;
    }
    Entries entries;
    std::size_t pos = 0;
    // The checksum covers the payload but not the count, so the walk verifies it: a count too high
    // runs out of payload here, one too low leaves bytes after the last entry.
    for (uint32_t i = 0; i < count; ++i) {
        if (pos >= payload.size()) {
            why = "fewer entries than counted";
            return false;
        }
        auto type = static_cast<uint8_t>(payload[pos++]);
        std::string key, value;
        if (!takeField(payload, pos, key) || !takeField(payload, pos, value)) {
            why = "entry runs past the end";
            return false;
        }
        // getBool and getInt index into the bytes without checking, so fixed-size values must have
        // their exact size before they enter the map. Strings and blobs may have any length,
        // including none.
        bool sizeOk = true;
        switch (static_cast<Type>(type)) {
            case Type::Bool: sizeOk = value.size() == 1; break;
            case Type::Int: sizeOk = value.size() == 4; break;
            case Type::String:
            case Type::Blob: break;
            default:
                why = "unknown entry type";
                return false;
        }
        if (!sizeOk) {
            why = "value of the wrong size";
            return false;
        }
        if (!entries.emplace(std::move(key), Entry{static_cast<Type>(type), std::move(value)}).second) {
            why = "duplicate key";
            return false;
        }
    }
    if (pos != payload.size()) {
        why = "bytes after the last entry";
        return false;
    }
    out.swap(entries);
    return true;
}

// Without a writable directory the name is relative to the working directory. Both "/data" and
// "/data/" give "/data/settings.kv".
std::string SettingsStore::filePath() const {
    const std::string& dir = FileUtils::instance().writableDir();
    if (dir.empty()) return kFileName;
    if (dir.back() == '/') return dir + kFileName;
    return dir + "/" + kFileName;
}

void SettingsStore::ensureLoaded() {
    std::string path = filePath();
    // The path is compared on each access, which is how a changed folder is noticed.
    if (loaded_ && path == loadedPath_) return;
    // What waits for a write belongs to the folder it was set in.
    if (loaded_ && dirty_) persist();
    dirty_ = false;
    failureReported_ = false;
    // Set before the read, so a missing or unreadable file counts as an empty store and is not
    // tried again at each access.
    loaded_ = true;
    loadedPath_ = path;
    entries_.clear();

    std::string bytes;
    bool missing = false;
    if (!readWhole(path, bytes, missing)) {
        if (!missing) {
            logf(LogPriority::Error, "settings", "cannot read %s: %s; starting empty", path.c_str(),
                 std::strerror(errno));
        }
        return;
    }
    std::string why;
    if (!decode(bytes, entries_, why)) {
        entries_.clear();
        // Every damaged copy is kept: the first free of .corrupt, .corrupt.1, ...
        std::string aside = path + ".corrupt";
        struct stat st {};
        // lstat also sees a dangling symbolic link as a taken name. With .corrupt present and
        // .corrupt.1 free, the first check moves on to .corrupt.1 and the second ends the loop.
        for (int n = 1; ::lstat(aside.c_str(), &st) == 0 && n < 100000; ++n)
            aside = path + ".corrupt." + std::to_string(n);
        logf(LogPriority::Error, "settings", "%s is damaged (%s); starting empty, old file kept as %s",
             path.c_str(), why.c_str(), aside.c_str());
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            logf(LogPriority::Warn, "settings", "cannot move %s aside: %s", path.c_str(), std::strerror(errno));
        }
    }
}

// The pointer leads into entries_ and is good only while the lock is held, so callers copy the
// value out before they return.
const SettingsStore::Entry* SettingsStore::find(const std::string& key, Type type) {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

bool SettingsStore::getBool(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = find(key, Type::Bool);
    return e ? e->bytes[0] != 0 : fallback;
}

int SettingsStore::getInt(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = find(key, Type::Int);
    // The way through int32_t restores the sign: stored FF FF FF FF reads as -1.
    return e ? static_cast<int>(static_cast<int32_t>(getU32(e->bytes, 0))) : fallback;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = find(key, Type::String);
    return e ? e->bytes : fallback;
}

std::string SettingsStore::getBlob(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Entry* e = find(key, Type::Blob);
    return e ? e->bytes : fallback;
}

bool SettingsStore::readBlob(const std::string& key, void* out, std::size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A zero length only asks whether the blob exists, so `out` may be null in that case.
    if (length == 0) return find(key, Type::Blob) != nullptr;
    if (!out) return false;
    // Cleared before the lookup, so that both a missing key and the tail past a short blob read as
    // zeros.
    std::memset(out, 0, length);
    const Entry* e = find(key, Type::Blob);
    if (!e) return false;
    std::memcpy(out, e->bytes.data(), std::min(length, e->bytes.size()));
    return true;
}

bool SettingsStore::setBool(const std::string& key, bool value, Write when) {
    return put(key, Type::Bool, std::string(1, value ? '\1' : '\0'), when);
}

bool SettingsStore::setInt(const std::string& key, int value, Write when) {
    return put(key, Type::Int, intBytes(value), when);
}

bool SettingsStore::setString(const std::string& key, const std::string& value, Write when) {
    return put(key, Type::String, value, when);
}

bool SettingsStore::setBlob(const std::string& key, const std::string& bytes, Write when) {
    return put(key, Type::Blob, bytes, when);
}

bool SettingsStore::setBlob(const std::string& key, const void* bytes, std::size_t length) {
    if (!bytes && length > 0) {
        logf(LogPriority::Warn, "settings", "blob for \"%s\" refused: no bytes", key.c_str());
        return false;
    }
    // Null bytes with a zero length are allowed and store an empty blob; the string is then built
    // without touching the pointer.
    return put(key, Type::Blob, length ? std::string(static_cast<const char*>(bytes), length) : std::string(),
               Write::Now);
}

bool SettingsStore::contains(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    return entries_.count(key) != 0;
}

bool SettingsStore::flush() {
    // A store that was never loaded has nothing to write and answers true without reading the
    // file.
    std::lock_guard<std::mutex> lock(mutex_);
    // Into the file of the folder they were set in.
    return !loaded_ || !dirty_ || persist();
}

bool SettingsStore::hasUnwritten() {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_ && dirty_;
}

void SettingsStore::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With loaded_ false, ensureLoaded neither returns early nor writes the old values out first,
    // so the memory is replaced by what the file holds.
    loaded_ = false;
    dirty_ = false;
    ensureLoaded();
}

bool SettingsStore::put(const std::string& key, Type type, std::string bytes, Write when) {
    // The file format counts in 32 bits; nothing near that size belongs here.
    constexpr std::size_t kLimit = 64u << 20;
    // Checked before the lock and before any change, so a refused value leaves the store as it
    // was. Exactly 64 MiB still passes.
    if (key.size() > kLimit || bytes.size() > kLimit) {
        logf(LogPriority::Error, "settings", "value for a key of %zu bytes refused: too large", key.size());
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.type == type && it->second.bytes == bytes) {
        // Nothing changed: the file already holds it, or will with the next
        // write (values held back, or a write that failed).
        return when == Write::Now && dirty_ ? persist() : true;
    }
    // The map changes before the file does, so a failed write still leaves the new value readable.
    Entry& e = entries_[key];
    e.type = type;
    e.bytes = std::move(bytes);
    if (when == Write::Later) {
        dirty_ = true;
        return true;
    }
    // Writes the whole map, so values held back earlier go out with this one.
    return persist();
}

bool SettingsStore::failed(const char* what, const std::string& path, int error) {
    // Reported once: a store that cannot be written now will not be writable
    // at the next tick either, and the log should say so one time.
    logf(failureReported_ ? LogPriority::Debug : LogPriority::Error, "settings", "cannot %s %s: %s", what,
         path.c_str(), std::strerror(error));
    failureReported_ = true;
    // Also makes put try again when the same value is set with Write::Now, although nothing has
    // changed.
    dirty_ = true;   // the values wait in memory for the next write
    return false;
}

bool SettingsStore::persist() {
    // Uses the path the entries were loaded from, not filePath(), so that a folder change can
    // still save the old values in their own place.
    const std::string& path = loadedPath_;
    std::string tmp = path + ".tmp";
    std::string data = encode(entries_);
    ++writes_;
    // Cleared up front; failed sets it again on each error path.
    dirty_ = false;

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("write", tmp, errno);
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on incomplete contents.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // Kept at once, because close and unlink may overwrite errno before the error is logged.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return failed("write", tmp, savedErrno);
    }
    // The temporary file lies beside the target, so the rename stays within one directory and
    // replaces the old file in one step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tmp.c_str());
        return failed("replace", path, error);
    }
    failureReported_ = false;
    // The rename itself is made durable by syncing the directory.
    int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open or sync the directory does not change
    // the answer.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace eng
