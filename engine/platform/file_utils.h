// Where files are found: a resource root, search paths below it in order, and the
// app's writable directory. Until set, the root is the current directory and
// the writable directory is ".". Set the paths at start-up on the main thread;
// lookups are safe from any thread (picture decoding runs on workers), but the
// references answered by the accessors must not be kept across a later set.
#pragma once

#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();

    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const;
    // Folders below the root, tried in order; the root itself is tried last.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& searchPaths() const;

    // The full path of an existing file, or "" when none is found. An absolute
    // name that exists is answered as it is.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The whole file, or false when it cannot be read.
    bool readFile(const std::string& name, std::string& out) const;

    void setWritableDir(const std::string& dir);   // created when missing
    const std::string& writableDir() const;        // ends without '/'
};

}  // namespace eng
