// Display texts by key from "strings.plist" and the computer players' names
// from "PlayerName.plist". Both files are property-list dictionaries whose
// values are read as text. Main thread.
#pragma once

#include <string>
#include <vector>

// Texts by key. Two dictionaries with the same content, each loaded on the
// first call of its own accessor and kept for the process. A key the file lacks
// answers "" (and logs the key once); a missing or unreadable file answers ""
// for every key and is tried again on the next lookup.
class YInternationWords {
public:
    YInternationWords() {}
    ~YInternationWords() {}

    static std::string chineseWord(const char* key);
    static std::string getTips(const char* key);

    static std::string getMissonName(int id);      // "rwbt%d"
    static std::string getMissonExplain(int id);   // "rwsm%d"
    static std::string getExpName(int level);      // "ExpName%d"
    static std::string getShopExplain(int n);      // "ShopExplain%d"
    static std::string getGamePattern(int n);      // "pattern%d"
    static std::string getGameLevel(int n);        // "roomlv%d"

    // Forgets both dictionaries, so the next lookups read the file again (tests,
    // and a resource root changed at run time).
    static void reload();
};

// The computer players' names: "boyName" and "grilsName" of "PlayerName.plist",
// each a list of names separated by ",".
class UseName {
public:
    // Empties both lists and fills them from the file's two entries.
    static void InitPlayerName();
    // A random name: the boys' list for sex 1, the girls' list otherwise; the
    // newline-and-tab pairs of the file's line layout are taken out.
    static std::string getRandName(int sex);
    // The text under `key` of its own dictionary, loaded from `file` on the first
    // call; later calls read that first file's dictionary whatever they name.
    static std::string chineseWord(const char* key, const std::string& file);

    // Forgets the dictionary and sets both lists back to their start ("123").
    static void reload();
};

// The name lists; before UseName::InitPlayerName each holds the one name "123".
extern std::vector<std::string> boyNameList;
extern std::vector<std::string> grilsNameList;

// Every piece of `text` between delimiters, empty pieces included: "a,,b," gives
// "a", "", "b", "". An empty text gives one empty piece; an empty delimiter
// gives the whole text as the one piece.
std::vector<std::string> split(std::string text, std::string delimiter);
