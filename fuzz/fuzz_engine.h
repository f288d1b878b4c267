// Shared by the engine's fuzz targets: the log silenced (a log line per
// refused input would be most of the run).
#pragma once

#include <string>

#include "services/log.h"

namespace fuzz {

inline void QuietLog() {
    static const bool quiet = [] {
        eng::setLogSink([](eng::LogPriority, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
