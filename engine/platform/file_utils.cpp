/*
 * Turns resource names into paths of existing files and reads those files whole, using one
 * process-wide set of directories. The setters tidy each directory as it comes in, so lookups can
 * join the stored pieces as they are. Both exists and readFile go through fullPath and therefore
 * agree on which file a name means. One mutex guards the state and is held only while strings are
 * read, copied or replaced, not during disk access.
 */
#include "platform/file_utils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "services/log.h"

namespace eng {

// The paths are set once at start-up on the main thread and then only read, but
// worker threads (picture decoding) resolve names too, so reads and writes of
// the state are serialised. The accessors that answer references hand out the
// stored strings; callers must not keep them across a later set.
namespace {

struct PathState {
    std::mutex mutex;
    std::string root;                    // "" means the current directory
    std::vector<std::string> searchPaths;
    std::string writable = ".";
};

PathState& paths() {
    static PathState s;
    return s;
}

// The size test keeps a bare "/" whole: "art//" becomes "art", while "/" and "" come back
// unchanged.
std::string withoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// An empty dir leaves the name relative to the current directory, which is how an empty root
// works.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// A directory with a matching name does not count, so fullPath goes on to its next candidate.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p: every missing level is created.
bool makeDirectories(const std::string& dir) {
    if (dir.empty() || isDirectory(dir)) return true;
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash. For "a/b/c" the rounds try "a", "a/b"
        // and "a/b/c"; the last search finds no slash, which also ends the loop.
        std::size_t next = dir.find('/', pos + 1);
        partial = dir.substr(0, next);
        pos = next;
        if (partial.empty() || partial == "/" || isDirectory(partial)) continue;
        // EEXIST is tolerated because something else may create the level between the test and the
        // call. If a plain file holds the name, a later mkdir or the final isDirectory reports the
        // failure.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(dir);
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    PathState& s = paths();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.root = dir.empty() ? std::string() : withoutTrailingSlashes(dir);
}

// The lock ends on return, so it does not cover the caller's use of the reference.
const std::string& FileUtils::resourceRoot() const {
    PathState& s = paths();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.root;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& list) {
    PathState& s = paths();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.searchPaths.clear();
    for (const std::string& p : list) {
        // Empty entries must be dropped here: fullPath calls front() on each stored path.
        if (!p.empty()) s.searchPaths.push_back(withoutTrailingSlashes(p));
    }
}

const std::vector<std::string>& FileUtils::searchPaths() const {
    PathState& s = paths();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.searchPaths;
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return "";
    if (name.front() == '/') return isRegularFile(name) ? name : "";

    // Working on copies lets the file checks below run without holding the lock.
    std::string root;
    std::vector<std::string> search;
    {
        PathState& s = paths();
        std::lock_guard<std::mutex> lock(s.mutex);
        root = s.root;
        search = s.searchPaths;
    }
    // With root "/res" and search path "hd", the name "a.png" is tried as "/res/hd/a.png" and then
    // as "/res/a.png".
    for (const std::string& dir : search) {
        // An absolute search path stands on its own; others lie below the root.
        std::string base = dir.front() == '/' ? dir : join(root, dir);
        std::string candidate = join(base, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = join(root, name);
    if (isRegularFile(candidate)) return candidate;
    return "";
}

bool FileUtils::exists(const std::string& name) const {
    return !fullPath(name).empty();
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
    std::string path = fullPath(name);
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        data.append(buf, n);
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 65536 bytes takes a second read of 0 bytes to finish.
        if (n < sizeof buf) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) {
        logf(LogPriority::Warn, "files", "read error on %s", path.c_str());
        return false;
    }
    // The caller's string changes only on success; an empty file succeeds with an empty string.
    out.swap(data);
    return true;
}

void FileUtils::setWritableDir(const std::string& dir) {
    std::string clean = dir.empty() ? std::string(".") : withoutTrailingSlashes(dir);
    if (!makeDirectories(clean)) {
        logf(LogPriority::Error, "files", "cannot create writable directory %s: %s", clean.c_str(),
             std::strerror(errno));
    }
    // The path is stored whether or not the directory could be created; a failure shows only in
    // the log.
    PathState& s = paths();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.writable = clean;
}

const std::string& FileUtils::writableDir() const {
    PathState& s = paths();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.writable;
}

}  // namespace eng
