// The C library's header has the same relative name as ours ("plist/plist.h"),
// and the engine folder comes first on the include path. This header is found
// through that same folder, so include_next skips it and reaches the library's.
#pragma once

#include_next <plist/plist.h>
