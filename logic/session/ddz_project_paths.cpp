// Where the record store lives and which device this is, set once at start.
#include <cstring>
#include <string>

#include "cards/utils.h"
#include "session/ddz_project.h"

char g_deviceguid[kDeviceGuidSize];

int SetTempFloder(const char* directory) {
    // The record's kept connection belongs to the old folder.
    CloseRecordConnection();
    std::memset(g_ddzmanager_dbflename, 0, kDbPathSize);
    if (directory == nullptr) return -1;
    // Work on a copy: the caller's buffer stays as it was.
    std::string path(directory, strnlen(directory, kDbPathSize));
    if (path.empty()) return -1;
    if (path.back() == '/') path.pop_back();
    path += "/divivada";
    if (path.size() > kDbPathSize - 1) return -1;
    std::memcpy(g_ddzmanager_dbflename, path.c_str(), path.size() + 1);
    return 0;
}

int ddzProject::SetDeviceGuid(const char* text) {
    if (text == nullptr) return -1;
    std::memset(g_deviceguid, 0, sizeof g_deviceguid);
    char digest[33] = {};
    GetMD5String(text, digest);
    std::memcpy(g_deviceguid, digest, strnlen(digest, 32));
    return 0;
}
