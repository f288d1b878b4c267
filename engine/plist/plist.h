// Property lists (XML or binary), read through libplist into a small value tree.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Kind { None, Bool, Integer, Real, String, Data, Date, Array, Dict };

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }

    // Typed reads with a fallback; numbers convert between Integer and Real, a
    // String holding a number reads as that number.
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asReal(double fallback = 0) const;
    std::string asString(const std::string& fallback = "") const;

    // Dictionary member or array element; a missing one is a None value.
    const PlistValue& operator[](const std::string& key) const;
    const PlistValue& operator[](std::size_t index) const;
    std::size_t size() const;                       // array or dictionary size
    const std::map<std::string, PlistValue>& dict() const { return dict_; }
    const std::vector<PlistValue>& array() const { return array_; }

    static PlistValue makeBool(bool v);
    static PlistValue makeInt(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeString(std::string v);
    static PlistValue makeData(std::string bytes);
    static PlistValue makeDate(double secondsSince1970);   // asReal/asInt read the seconds
    static PlistValue makeArray(std::vector<PlistValue> items);
    static PlistValue makeDict(std::map<std::string, PlistValue> members);

private:
    Kind kind_ = Kind::None;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0;
    std::string string_;                            // String and Data bytes
    std::vector<PlistValue> array_;
    std::map<std::string, PlistValue> dict_;
};

// Parses a property list from memory; a None value (and a log line) when it is
// not one.
PlistValue parsePlist(const std::string& bytes);
// Reads a file found through FileUtils; a None value when missing or invalid.
PlistValue readPlistFile(const std::string& name);

}  // namespace eng
