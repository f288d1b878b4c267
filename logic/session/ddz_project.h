// The facade through which the screens drive the game logic: static
// operations only, never instantiated. Also the start-up globals that say
// where the record store lives and which device this is.
#pragma once

#include <cstddef>

#include "record/db_connection.h"  // g_ddzmanager_dbflename, the database path

constexpr std::size_t kDeviceGuidSize = 40;

// The device identifier text: 32 upper-case hex characters and NULs once
// ddzProject::SetDeviceGuid has run, empty before.
extern char g_deviceguid[kDeviceGuidSize];

// Sets the database path to `directory` (one trailing '/' dropped) followed by
// "/divivada". 0 done; -1 for a null, empty or too long directory, and then
// the path is empty, so the record store stays unavailable rather than open a
// private temporary database. The caller's text is never changed.
int SetTempFloder(const char* directory);

class ddzProject {
public:
    ddzProject() = delete;

    // g_deviceguid = the MD5 text of `text`. 0 done, -1 for a null text.
    static int SetDeviceGuid(const char* text);
};
