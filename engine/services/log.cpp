/*
 * Formats log lines and hands each to the installed sink or, without one, to standard error if its
 * priority reaches the level. One mutex guards the sink and is held while the sink runs; the
 * level, the strict flag and the note that a sink exists are atomics, so they can be read without
 * it. Reports of missing resources build on this, with a separately locked set of names already
 * reported, so that a fault repeated every frame does not flood the log.
 */
#include "services/log.h"

#include <mutex>
#include <set>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Mirrors whether a sink is set, so that logf can drop a line early without taking the mutex.
std::atomic<bool> g_hasSink{false};
bool hasSink() { return g_hasSink.load(); }

const char* priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Debug: return "D";
        case LogPriority::Info: return "I";
        case LogPriority::Warn: return "W";
        case LogPriority::Error: return "E";
    }
    return "?";
}

std::atomic<LogPriority> g_level{LogPriority::Debug};

}  // namespace

void setLogLevel(LogPriority lowest) { g_level = lowest; }
LogPriority logLevel() { return g_level; }

void logf(LogPriority priority, const char* tag, const char* format, ...) {
    // Lines below the level that would go to standard error are not even
    // formatted; a sink (a test's capture) sees them all.
    if (priority < g_level.load() && !hasSink()) return;
    std::string line;
    if (format) {
        va_list args;
        va_start(args, format);
        va_list copy;
        // The measuring pass uses up its argument list, so it gets a copy and the real pass gets
        // the original.
        va_copy(copy, args);
        int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (n > 0) {
            // One byte more for the terminating zero: "ad point %d" with 12 measures 11 characters
            // and needs 12 bytes. A result of zero or below leaves the line empty, but it is still
            // sent on.
            std::vector<char> buf(static_cast<std::size_t>(n) + 1);
            std::vsnprintf(buf.data(), buf.size(), format, args);
            line.assign(buf.data(), static_cast<std::size_t>(n));
        }
        va_end(args);
    }
    std::string tagText = tag ? tag : "";

    // The sink is called under the lock so that a sink being replaced is never
    // called after setLogSink returns. A sink that logs itself would deadlock on
    // that lock, so its own lines go to standard error instead.
    static thread_local bool inSink = false;
    // Must come before the lock, which this thread already holds while its sink runs.
    if (inSink) {
        if (priority < g_level.load()) return;
        std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(priority), tagText.c_str(), line.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        // Clears the flag even when the sink throws; otherwise this thread's later lines would all
        // bypass the sink.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{inSink};
        inSink = true;
        currentSink()(priority, tagText, line);
    } else if (priority >= g_level.load()) {
        std::fprintf(stderr, "%s/%s: %s\n", priorityLetter(priority), tagText.c_str(), line.c_str());
    }
}

void setLogSink(LogSink sink) {
    // Waits for a sink running on another thread to finish. A sink must not call this itself,
    // since its thread already holds the mutex.
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
    g_hasSink = static_cast<bool>(currentSink());
}

LogSink logSink() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return currentSink();
}

namespace {
std::atomic<bool> g_strict{false};
}  // namespace

void setStrictMode(bool on) { g_strict = on; }
bool strictMode() { return g_strict; }

namespace {
std::mutex g_reportsMutex;
std::set<std::string>& reports() {
    static std::set<std::string> r;
    return r;
}
}  // namespace

bool firstReport(const std::string& key) {
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    // The insertion tells whether the key was new, so the test and the marking are one step and
    // only one of several threads gets true.
    return reports().insert(key).second;
}

void forgetReports() {
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    reports().clear();
}

void reportMissing(const char* kind, const std::string& name, const char* consequence) {
    const char* tail = consequence && *consequence ? consequence : "";
    // Strict mode does not consult the set, so each miss is an error, and names missed here still
    // count as new once strict mode is off.
    if (g_strict)
        logf(LogPriority::Error, kMissingTag, "%s '%s' not found%s", kind, name.c_str(), tail);
    else
        logf(firstReport(name) ? LogPriority::Error : LogPriority::Debug, kind,
             "%s '%s' not found%s", kind, name.c_str(), tail);
}

}  // namespace eng
