/*
 * Answers texts by key from property lists, each list held in a TextTable that lives as a
 * function's static variable. An accessor picks its table, lets load read the file if that has not
 * succeeded yet, then asks lookup; the numbered getters build their key first and go through the
 * word table. Player names take the same path from a third table and are then split at commas into
 * two lists. getRandName draws from those lists, so names from the file appear only after
 * InitPlayerName.
 */
#include "screens/services/words.h"

#include <cstdio>
#include <map>
#include <set>

#include "plist/plist.h"
#include "screens/services/logic_helpers.h"
#include "services/log.h"

std::vector<std::string> boyNameList{"123"};
std::vector<std::string> grilsNameList{"123"};

namespace {

constexpr const char* kTag = "words";
constexpr const char* kStringsFile = "strings.plist";

// One dictionary of texts read from a property list on first use.
struct TextTable {
    std::map<std::string, std::string> texts;
    std::string file;        // the file it was (or is to be) read from
    bool loaded = false;
    bool failureLogged = false;
    std::set<std::string> missingLogged;

    // Does nothing once a dictionary has been read. Until then each call reads the file again, but
    // the failure is logged only the first time.
    void load(const std::string& name) {
        if (loaded) return;
        file = name;
        eng::PlistValue root = eng::readPlistFile(name);
        if (root.kind() != eng::PlistValue::Kind::Dict) {
            if (!failureLogged) eng::logf(eng::LogPriority::Warn, kTag, "no text table in %s", name.c_str());
            failureLogged = true;
            return;
        }
        for (const auto& [key, value] : root.dict()) texts[key] = value.asString();
        loaded = true;
    }

    std::string lookup(const char* key) {
        if (!key) return "";
        auto it = texts.find(key);
        if (it != texts.end()) return it->second;
        // insert reports whether the key is new, which limits the log to one line per key. While
        // no file is loaded nothing is noted, so those keys can still be logged later.
        if (loaded && missingLogged.insert(key).second)
            eng::logf(eng::LogPriority::Warn, kTag, "%s has no text \"%s\"", file.c_str(), key);
        return "";
    }

    // Also clears the log flags, so a failure or a missing key is logged anew after a reload.
    void reset() { *this = TextTable(); }
};

TextTable& wordTable() {
    static TextTable t;
    return t;
}
TextTable& tipTable() {
    static TextTable t;
    return t;
}
TextTable& nameTable() {
    static TextTable t;
    return t;
}

// Puts n into the key's format and looks the result up: "rwbt%d" with 3 asks for "rwbt3".
std::string formedKey(const char* format, int n) {
    char key[64];
    std::snprintf(key, sizeof key, format, n);
    return YInternationWords::chineseWord(key);
}

}  // namespace

std::string YInternationWords::chineseWord(const char* key) {
    TextTable& t = wordTable();
    t.load(kStringsFile);
    return t.lookup(key);
}

std::string YInternationWords::getTips(const char* key) {
    TextTable& t = tipTable();
    t.load(kStringsFile);
    return t.lookup(key);
}

std::string YInternationWords::getMissonName(int id) { return formedKey("rwbt%d", id); }
std::string YInternationWords::getMissonExplain(int id) { return formedKey("rwsm%d", id); }
std::string YInternationWords::getExpName(int level) { return formedKey("ExpName%d", level); }
std::string YInternationWords::getShopExplain(int n) { return formedKey("ShopExplain%d", n); }
std::string YInternationWords::getGamePattern(int n) { return formedKey("pattern%d", n); }
std::string YInternationWords::getGameLevel(int n) { return formedKey("roomlv%d", n); }

void YInternationWords::reload() {
    wordTable().reset();
    tipTable().reset();
}

std::string UseName::chineseWord(const char* key, const std::string& file) {
    TextTable& t = nameTable();
    // Once a file has been read, that dictionary answers whatever file is named.
    t.load(t.loaded ? t.file : file);
    return t.lookup(key);
}

void UseName::InitPlayerName() {
    boyNameList.clear();
    grilsNameList.clear();
    // If the file cannot be read both texts are empty, split gives one empty piece for each, and
    // getRandName then answers "".
    std::string boys = chineseWord("boyName", "PlayerName.plist");
    std::string girls = chineseWord("grilsName", "PlayerName.plist");
    boyNameList = split(boys, ",");
    grilsNameList = split(girls, ",");
}

std::string UseName::getRandName(int sex) {
    const std::vector<std::string>& list = sex == 1 ? boyNameList : grilsNameList;
    // split never answers an empty list; a list emptied from outside gives "".
    if (list.empty()) return "";
    // The random number is made unsigned before the remainder is taken, so the index cannot be
    // negative.
    std::string name = list[static_cast<std::size_t>(screens::Rand()) % list.size()];
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::size_t p = name.find("\n\t", i);
        if (p != std::string::npos) name.erase(p, 2);
    }
    return name;
}

void UseName::reload() {
    nameTable().reset();
    boyNameList = {"123"};
    grilsNameList = {"123"};
}

std::vector<std::string> split(std::string text, std::string delimiter) {
    if (delimiter.empty()) return {text};
    std::vector<std::string> pieces;
    // A closing delimiter lets the last piece be cut like the others: "a,b" becomes "a,b,", which
    // yields "a" from position 0 and "b" from position 2.
    text += delimiter;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t p = text.find(delimiter, i);
        if (p == std::string::npos) {
            ++i;
            continue;
        }
        pieces.push_back(text.substr(i, p - i));
        i = p + delimiter.size();
    }
    return pieces;
}
