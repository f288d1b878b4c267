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
#include "testing/sandbox.h"

namespace eng_test {

using ScratchDir = eng::TempDir;

class LogCapture {
public:
    struct Line {
        eng::LogPriority priority;
        std::string tag;
        std::string text;
    };

    // Lines still reach the sink that was in place (the sandbox's, which
    // fails a test on a missing resource in strict mode).
    LogCapture() : previous_(eng::logSink()) {
        eng::setLogSink([this](eng::LogPriority p, const std::string& tag, const std::string& text) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(Line{p, tag, text});
            }
            if (previous_) previous_(p, tag, text);
        });
    }
    ~LogCapture() { eng::setLogSink(previous_); }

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
    eng::LogSink previous_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace eng_test
