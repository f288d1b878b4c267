// The debug log: printf-style lines with a tag and a priority. Standard error in
// the desktop host; tests install a capture sink to read the lines back.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogPriority { Debug, Info, Warn, Error };

void logf(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces where lines go (nullptr restores standard error). For tests.
using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);
// The sink in place now (empty: standard error), so a capture can pass lines on.
LogSink logSink();

// The lowest priority written to standard error (Debug unless changed; the
// desktop game keeps Warn unless asked to be verbose). A sink installed with
// setLogSink gets every line whatever the level.
void setLogLevel(LogPriority lowest);
LogPriority logLevel();

// Strict mode (tests): a picture, frame or font that was asked for and is
// missing is a fault of the test, not a quiet empty node. `reportMissing` writes
// a debug line normally; in strict mode an error line under the tag
// kMissingTag, which the test sandbox's sink turns into a test failure.
inline constexpr const char* kMissingTag = "missing";
void setStrictMode(bool on);
bool strictMode();
// Outside strict mode a missing resource is an error the first time it is
// asked for (a picture the game needs and does not have is a broken install),
// a debug line every time after.
void reportMissing(const char* kind, const std::string& name, const char* consequence = "");
// True the first time it is called with `key` (since the start or the last
// `forgetReports`): for faults that should be reported once, not every frame.
bool firstReport(const std::string& key);
void forgetReports();

}  // namespace eng
