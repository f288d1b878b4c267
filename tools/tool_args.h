// Command-line helpers shared by the driver programs ddz-chaos and ddz-kill.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tool_args {

// A whole decimal number within lo..hi.
inline bool ParseLong(const char* text, long long lo, long long hi, long long* out) {
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// The data folder: `dir`, or `fallback` in the temporary directory when it is
// empty, made when missing. False (with a message) when it cannot be made.
inline bool DataFolder(std::string* dir, const char* fallback, const char* program) {
    if (dir->empty()) *dir = (std::filesystem::temp_directory_path() / fallback).string();
    std::error_code error;
    std::filesystem::create_directories(*dir, error);
    if (error) std::fprintf(stderr, "%s: cannot make %s: %s\n", program, dir->c_str(), error.message().c_str());
    return !error;
}

}  // namespace tool_args
