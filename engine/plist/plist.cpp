/*
 * Parses property lists with libplist and copies the result into PlistValue trees that no longer
 * depend on the library. A file's bytes come from FileUtils, pass through parsePlist and are
 * turned into values by the recursive convert, after which the library's own tree is freed.
 * Failures end in a None value and a log line rather than an exception. Reading is equally
 * forgiving: the typed getters convert where they can and otherwise answer the caller's fallback,
 * and lookups that miss answer a shared None value.
 */
#include "plist/plist.h"

#include <plist/libplist_c.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/file_utils.h"
#include "services/log.h"

namespace eng {

namespace {

// One shared object gives the lookup operators something to return by reference. This is what lets
// a chain such as v["a"]["b"] run through a missing "a" without a check at each step.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

// Whole text as a number; false when anything but surrounding blanks is left.
bool parseInteger(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    // strtoll reports overflow only through errno and does not reset it on success, so an old
    // ERANGE would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str() || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // "12 " is accepted as 12, while "1.5" stops at the dot and is refused; asInt then tries it as
    // a real.
    if (*end != '\0') return false;
    out = static_cast<int64_t>(v);
    return true;
}

// Unlike parseInteger it does not check for a range error, so an overflowing text yields the
// infinity strtod returns, which clampToInt can handle.
bool parseReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return false;
    out = v;
    return true;
}

int64_t clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Property-list dates count seconds from 2001-01-01; ours count from 1970.
constexpr double kPlistEpochOffset = 978307200.0;

// Deep property lists are refused rather than risking the stack.
constexpr int kMaxDepth = 256;

// Copies one library node and everything below it. The root has depth 0, so depth 256 is still
// converted and 257 clears ok. That flag is shared by the whole recursion: once it is false,
// arrays stop, dictionaries convert no more members, and parsePlist throws the partial tree away.
// A missing node or an unhandled type becomes None without clearing it.
PlistValue convert(plist_t node, int depth, bool& ok) {
    if (!node) return PlistValue();
    if (depth > kMaxDepth) {
        ok = false;
        return PlistValue();
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PlistValue::makeBool(b != 0);
        }
        case PLIST_UINT: {
            // libplist keeps signed integers in the same unsigned slot.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // The cast brings the sign back: -1 is held as 2^64 - 1 and becomes -1 again.
            return PlistValue::makeInt(static_cast<int64_t>(u));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return PlistValue::makeReal(d);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            if (plist_get_node_type(node) == PLIST_STRING) {
                // Read in place: the copying getter asserts (and aborts the
                // game) on a string whose stored length runs past a NUL, which
                // a damaged XML file can produce. The text ends at that NUL.
                uint64_t length = 0;
                const char* p = plist_get_string_ptr(node, &length);
                if (p == nullptr) return PlistValue::makeString("");
                // strnlen stops at the first NUL or at the stored length, whichever comes first,
                // so the read stays within the stored text. The pointer belongs to the node and
                // must not be freed.
                return PlistValue::makeString(std::string(p, strnlen(p, static_cast<std::size_t>(length))));
            }
            char* s = nullptr;
            plist_get_key_val(node, &s);
            std::string text = s ? s : "";
            // The key getter hands out an allocated copy, unlike the string pointer above, so it
            // is freed once the text is taken.
            std::free(s);
            return PlistValue::makeString(std::move(text));
        }
        case PLIST_DATA: {
            char* d = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &d, &len);
            // Building from pointer and length keeps zero bytes inside the data, which a C string
            // would cut off.
            std::string bytes = d ? std::string(d, static_cast<std::size_t>(len)) : std::string();
            std::free(d);
            return PlistValue::makeData(std::move(bytes));
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Whole seconds and microseconds are joined into one real: sec 10 and usec 500000 give
            // 978307210.5.
            return PlistValue::makeDate(kPlistEpochOffset + sec + usec / 1e6);
        }
        case PLIST_UID: {
            uint64_t u = 0;
            plist_get_uid_val(node, &u);
            return PlistValue::makeInt(static_cast<int64_t>(u));
        }
        case PLIST_ARRAY: {
            std::vector<PlistValue> items;
            uint32_t n = plist_array_get_size(node);
            items.reserve(n);
            for (uint32_t i = 0; i < n && ok; ++i) {
                items.push_back(convert(plist_array_get_item(node, i), depth + 1, ok));
            }
            return PlistValue::makeArray(std::move(items));
        }
        case PLIST_DICT: {
            std::map<std::string, PlistValue> members;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return PlistValue::makeDict({});
            for (;;) {
                char* key = nullptr;
                plist_t val = nullptr;
                plist_dict_next_item(node, it, &key, &val);
                // A null value marks the end of the dictionary, as the iterator has no other end
                // signal here.
                if (!val) {
                    std::free(key);
                    break;
                }
                std::string k = key ? key : "";
                std::free(key);
                // After a depth failure the loop still runs to the end, freeing each key, but
                // converts nothing more. emplace keeps the first member if a key occurs twice.
                if (ok) members.emplace(std::move(k), convert(val, depth + 1, ok));
            }
            std::free(it);
            return PlistValue::makeDict(std::move(members));
        }
        default:
            return PlistValue();
    }
}

// Tries 1 to 17 significant digits and takes the first text that parses back to v, so 0.1 gives
// "0.1" rather than "0.10000000000000001". 17 digits are enough for any finite double. NaN equals
// nothing, itself included, so it falls through to the text in buf.
std::string formatReal(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // Prefer the shortest text that reads back as the same number.
    for (int prec = 1; prec <= 17; ++prec) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", prec, v);
        if (std::strtod(shorter, nullptr) == v) return shorter;
    }
    return buf;
}

}  // namespace

// The accepted words are case-sensitive. Other text is tried as a number, so "0" is false and "2"
// is true, while "True" answers the fallback.
bool PlistValue::asBool(bool fallback) const {
    switch (kind_) {
        case Kind::Bool: return bool_;
        case Kind::Integer: return int_ != 0;
        case Kind::Real: return real_ != 0;
        case Kind::String: {
            if (string_ == "true" || string_ == "YES" || string_ == "yes") return true;
            if (string_ == "false" || string_ == "NO" || string_ == "no") return false;
            double d = 0;
            if (parseReal(string_, d)) return d != 0;
            return fallback;
        }
        default: return fallback;
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (kind_) {
        case Kind::Bool: return bool_ ? 1 : 0;
        case Kind::Integer: return int_;
        case Kind::Real: return clampToInt(real_);
        case Kind::Date: return clampToInt(real_);
        case Kind::String: {
            int64_t i = 0;
            // Integer parsing comes first because a double cannot hold every integer above 2^53.
            // Text too large for int64_t fails here, parses as a real and is clamped:
            // "99999999999999999999" gives the largest int64_t.
            if (parseInteger(string_, i)) return i;
            double d = 0;
            if (parseReal(string_, d)) return clampToInt(d);
            return fallback;
        }
        default: return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (kind_) {
        case Kind::Bool: return bool_ ? 1.0 : 0.0;
        case Kind::Integer: return static_cast<double>(int_);
        case Kind::Real: return real_;
        case Kind::Date: return real_;
        case Kind::String: {
            double d = 0;
            if (parseReal(string_, d)) return d;
            return fallback;
        }
        default: return fallback;
    }
}

// Data comes back as its raw bytes. Dates, arrays, dictionaries and None have no text form here
// and answer the fallback.
std::string PlistValue::asString(const std::string& fallback) const {
    switch (kind_) {
        case Kind::String:
        case Kind::Data: return string_;
        case Kind::Bool: return bool_ ? "true" : "false";
        case Kind::Integer: return std::to_string(int_);
        case Kind::Real: return formatReal(real_);
        default: return fallback;
    }
}

// The reference points into this value's own map, or to the shared None, so it must not be kept
// beyond the life of the tree. Asking a value of another kind is allowed and counts as a miss.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (kind_ != Kind::Dict) return noneValue();
    auto it = dict_.find(key);
    return it == dict_.end() ? noneValue() : it->second;
}

const PlistValue& PlistValue::operator[](std::size_t index) const {
    if (kind_ != Kind::Array || index >= array_.size()) return noneValue();
    return array_[index];
}

std::size_t PlistValue::size() const {
    if (kind_ == Kind::Array) return array_.size();
    if (kind_ == Kind::Dict) return dict_.size();
    return 0;
}

PlistValue PlistValue::makeBool(bool v) {
    PlistValue p;
    p.kind_ = Kind::Bool;
    p.bool_ = v;
    return p;
}

PlistValue PlistValue::makeInt(int64_t v) {
    PlistValue p;
    p.kind_ = Kind::Integer;
    p.int_ = v;
    return p;
}

PlistValue PlistValue::makeReal(double v) {
    PlistValue p;
    p.kind_ = Kind::Real;
    p.real_ = v;
    return p;
}

PlistValue PlistValue::makeString(std::string v) {
    PlistValue p;
    p.kind_ = Kind::String;
    p.string_ = std::move(v);
    return p;
}

PlistValue PlistValue::makeData(std::string bytes) {
    PlistValue p;
    p.kind_ = Kind::Data;
    p.string_ = std::move(bytes);
    return p;
}

PlistValue PlistValue::makeDate(double secondsSince1970) {
    PlistValue p;
    p.kind_ = Kind::Date;
    p.real_ = secondsSince1970;
    return p;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
    PlistValue p;
    p.kind_ = Kind::Array;
    p.array_ = std::move(items);
    return p;
}

PlistValue PlistValue::makeDict(std::map<std::string, PlistValue> members) {
    PlistValue p;
    p.kind_ = Kind::Dict;
    p.dict_ = std::move(members);
    return p;
}

PlistValue parsePlist(const std::string& bytes) {
    if (bytes.empty()) {
        logf(LogPriority::Warn, "plist", "empty property list");
        return PlistValue();
    }
    // The length is passed to the library as 32 bits; without this test the cast would silently
    // cut a larger size down.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        logf(LogPriority::Warn, "plist", "property list too large (%zu bytes)", bytes.size());
        return PlistValue();
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        logf(LogPriority::Warn, "plist", "not a property list (%zu bytes)", bytes.size());
        return PlistValue();
    }
    bool ok = true;
    PlistValue value = convert(root, 0, ok);
    // The library tree can go now, since convert copied all text and bytes out of it. It is freed
    // before the depth check so that both outcomes release it.
    plist_free(root);
    if (!ok) {
        logf(LogPriority::Warn, "plist", "property list nested too deeply");
        return PlistValue();
    }
    return value;
}

PlistValue readPlistFile(const std::string& name) {
    std::string bytes;
    if (!FileUtils::instance().readFile(name, bytes)) {
        logf(LogPriority::Warn, "plist", "missing property list %s", name.c_str());
        return PlistValue();
    }
    PlistValue v = parsePlist(bytes);
    // parsePlist knows only bytes, so this second log line adds which file was at fault.
    if (v.isNone()) logf(LogPriority::Warn, "plist", "cannot read property list %s", name.c_str());
    return v;
}

}  // namespace eng
