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

}  // namespace eng
