// Helpers shared by every engine suite: a scratch directory removed afterwards
// and a log capture that restores standard error when it goes away.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "services/log.h"

namespace eng_test {

class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/ddz-eng-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        path_ = made ? made : "";
    }
    ~ScratchDir() {
        if (!path_.empty()) {
            ::nftw(path_.c_str(),
                   [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
                   FTW_DEPTH | FTW_PHYS);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // path()/name with its folders made.
    std::string prepare(const std::string& name) const {
        std::string full = file(name);
        for (std::size_t i = path_.size() + 1; i < full.size(); ++i) {
            if (full[i] == '/') ::mkdir(full.substr(0, i).c_str(), 0755);
        }
        return full;
    }
    // Writes `bytes` to path()/name, creating folders on the way.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::string full = prepare(name);
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out << bytes;
        return full;
    }

private:
    std::string path_;
};

class LogCapture {
public:
    struct Line {
        eng::LogPriority priority;
        std::string tag;
        std::string text;
    };

    LogCapture() {
        eng::setLogSink([this](eng::LogPriority p, const std::string& tag, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(Line{p, tag, text});
        });
    }
    ~LogCapture() { eng::setLogSink(nullptr); }

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Whether some line contains the text, in its message or as "tag: message".
    bool contains(const std::string& text) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Line& l : lines_) {
            if ((l.tag + ": " + l.text).find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_.size();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace eng_test
