// The generated sounds (through SDL2_mixer, as the game plays them) and the two
// text files.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/file_utils.h"
#include "plist/plist.h"
#include "resource_check.h"

namespace {

// The sound manager's names: music, effects and both voices for every call,
// double, last-cards warning and play voice.
std::vector<std::string> soundManagerEffects() {
    // These seven belong to no voice and are looked up without a prefix; all the names added below
    // start with "men" or "women".
    std::vector<std::string> names = {"outcard",     "special_plane",   "special_bomb", "special_win",
                                      "special_lose", "special_genbean", "alarm"};
    const char* values[] = {"3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "a", "2"};
    const char* words[] = {"pass",    "yaobuqi", "santiao", "sandaiyi", "sandaier", "shunzi",     "liandui",
                           "feiji",   "sidaier", "zhadan",  "huojian",  "bujiao",   "jiaodizhu",  "buqiang",
                           "qiangdizhu", "bujiabei", "jiabei", "wj1zpl", "wj2zpl"};
    for (const char* sex : {"men", "women"}) {
        // A value alone names the single card and the value written twice names the pair, so "10"
        // gives "men10" and "men1010". That makes 26 names for each voice.
        for (const char* v : values) {
            names.push_back(std::string(sex) + v);
            names.push_back(std::string(sex) + v + v);
        }
        names.push_back(std::string(sex) + "xw");
        names.push_back(std::string(sex) + "dw");
        for (const char* w : words) names.push_back(std::string(sex) + "_" + w);
    }
    return names;
}

// The audio device is opened once for the whole suite, and the tests share it. Loading a chunk or
// a music track needs the open mixer, so a new sound test belongs in this fixture.
class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL reads the hint when the audio subsystem starts, so it has to be set before SDL_Init.
        // The dummy driver lets the tests run on a machine without a sound card.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
        restest::useGameSearchPaths();
    }
    static void TearDownTestSuite() {
        // Taken down in the reverse order of the setup: the device first, then the mixer's
        // decoders, then SDL, on which both depend.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(Sounds, EveryEffectAndVoiceOfTheSoundManagerLoads) {
    auto names = soundManagerEffects();
    // Seven common effects, then for each voice 26 singles and pairs, 2 jokers' names and 19
    // words: 7 + 2 * 47 = 101. A name added to the lists above has to be added to this sum too.
    EXPECT_EQ(names.size(), 7u + 2 * (26 + 2 + 19));
    for (const auto& n : names) {
        std::string path = eng::FileUtils::instance().fullPath(n + ".mp3");
        ASSERT_FALSE(path.empty()) << n << ".mp3 is not found through the search paths";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << n << ": " << Mix_GetError();
        // EXPECT_NE does not leave the test, so a failed load still gets here with a null chunk.
        if (chunk) {
            // alen counts bytes after conversion to the device's format. At 22050 Hz in 16-bit
            // stereo a sample frame takes 4 bytes, so 1000 bytes are 250 frames, about 11 ms.
            EXPECT_GT(chunk->alen, 1000u) << n << " is nearly empty";
            Mix_FreeChunk(chunk);
        }
    }
}

// The names carry no folder, so the order and content of the search paths decide which file is
// found. The folder spelling "grils" is part of the path that is looked for.
TEST_F(Sounds, TheVoicesLieInTheirSexesFolders) {
    eng::FileUtils& files = eng::FileUtils::instance();
    EXPECT_NE(files.fullPath("men_zhadan.mp3").find("/sound/boy/"), std::string::npos);
    EXPECT_NE(files.fullPath("women_zhadan.mp3").find("/sound/grils/"), std::string::npos);
    EXPECT_NE(files.fullPath("alarm.mp3").find("/sound/alarm.mp3"), std::string::npos);
}

// Music goes through Mix_LoadMUS, which opens a track for streaming, where the effects are decoded
// whole into a chunk; a file has to suit the loader that its use calls for.
TEST_F(Sounds, TheThreeMusicTracksLoadAsMusic) {
    for (const char* n : {"dt_bg", "mg_bg", "special_exciting"}) {
        std::string path = eng::FileUtils::instance().fullPath(std::string(n) + ".mp3");
        ASSERT_FALSE(path.empty()) << n;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        EXPECT_NE(music, nullptr) << n << ": " << Mix_GetError();
        if (music) Mix_FreeMusic(music);
    }
}

// Goes from the manifest to the files by direct path, without the search paths, so it also covers
// a sound that the name list above does not mention.
TEST_F(Sounds, EverySoundOfTheManifestIsMade) {
    for (const art::Entry* e : restest::manifest().of(art::Kind::Sound)) {
        std::string path = restest::artDir() + "/" + art::soundFile(*e);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (chunk) Mix_FreeChunk(chunk);
    }
}

// Reads by full path from the raw folder and so does not depend on the search paths. Callers check
// that the root is a Dict before they look up keys.
eng::PlistValue readText(const std::string& file) {
    std::string bytes;
    eng::FileUtils::instance().readFile(restest::artDir() + "/raw/" + file, bytes);
    return eng::parsePlist(bytes);
}

TEST(Texts, StringsHoldEveryKeyTheScreensAsk) {
    eng::PlistValue strings = readText("strings.plist");
    ASSERT_EQ(strings.kind(), eng::PlistValue::Kind::Dict);
    std::vector<std::string> keys = {
        "loginword1", "loginword2", "loginword3", "loginword4", "jbbz",       "bai",         "qian",
        "wan",        "beyond",     "coin",       "basescore",  "strbgmusic", "strsound",    "ch",
        "win",        "lose",       "failrenwu",  "finishrenwu", "newMission", "renwuaward", "raffleword1",
        "raffleword2", "raffleword3", "lingqujl", "jsgg1",      "jsgg2",      "rule",        "GreenState",
        "ForbitNotice", "exittip",  "exittip1",   "notecard1",  "notecard2",  "bonusgold",   "cjts1",
        "cjts2",      "getGoldFinish", "ts",      "dj",         "sl",         "issue",       "luckfliptip",
        "buytip",     "csyts1",     "csyts2"};
    // The comma operator puts both pushes in the loop body: each id adds an "rwbt" and an "rwsm"
    // key, so 701 to 705 give ten keys.
    for (int id = 701; id <= 705; ++id) keys.push_back("rwbt" + std::to_string(id)), keys.push_back("rwsm" + std::to_string(id));
    for (int id = 751; id <= 759; ++id) keys.push_back("rwbt" + std::to_string(id)), keys.push_back("rwsm" + std::to_string(id));
    for (int lv = 1; lv <= 19; ++lv) keys.push_back("ExpName" + std::to_string(lv));
    for (int g : {4, 6, 7, 8, 9, 12, 51, 52}) keys.push_back("ShopExplain" + std::to_string(g));
    for (int p : {1, 2}) keys.push_back("pattern" + std::to_string(p));
    for (int r = 1; r <= 4; ++r) keys.push_back("roomlv" + std::to_string(r));
    for (const auto& k : keys) {
        EXPECT_EQ(strings[k].kind(), eng::PlistValue::Kind::String) << k;
        EXPECT_FALSE(strings[k].asString().empty()) << k;
    }
    // Every text of the manifest, and nothing else, is in the file.
    EXPECT_EQ(strings.size(), restest::manifest().of(art::Kind::Text).size());
    // The equal counts above and a match for each entry here together rule out an extra key in the
    // file, as long as no name occurs twice in the manifest.
    for (const art::Entry* e : restest::manifest().of(art::Kind::Text)) EXPECT_EQ(strings[e->name].asString(), e->text);
}

TEST(Texts, PlayerNamesAreTwoCommaListsOfNames) {
    eng::PlistValue names = readText("PlayerName.plist");
    ASSERT_EQ(names.kind(), eng::PlistValue::Kind::Dict);
    EXPECT_EQ(names.size(), 2u);
    for (const char* key : {"boyName", "grilsName"}) {
        std::string list = names[key].asString();
        ASSERT_FALSE(list.empty()) << key;
        std::set<std::string> seen;
        std::size_t start = 0;
        // Walks the list comma by comma. For newline, tab, "A", comma, newline, tab, "B" the first
        // comma is at 3, the piece is cut to "A" and start becomes 4; then no comma is left, the
        // rest gives "B" and the loop ends. A trailing comma would yield one last empty name,
        // which the check below reports.
        for (;;) {
            std::size_t comma = list.find(',', start);
            std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // The file's layout puts a newline-and-tab pair before each name; the pick removes it.
            if (name.rfind("\n\t", 0) == 0) name = name.substr(2);
            EXPECT_FALSE(name.empty()) << key;
            EXPECT_EQ(name.find_first_of(", \n\t"), std::string::npos) << key << ": '" << name << "'";
            // The set is new for each key, so a name may stand in both lists but not twice in one.
            EXPECT_TRUE(seen.insert(name).second) << key << " repeats " << name;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        EXPECT_GE(seen.size(), 10u) << key;
    }
}

}  // namespace
