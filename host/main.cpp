// ddz: the game on the desktop: the splash, the loading page, then the lobby.
// A build without the screens shows the demo scene (host/demo_app.h).
#include <cstdio>
#include <string>

#include "host/demo_app.h"
#include "host/runner.h"
#ifdef DDZ_TABLE_SCENE
#include "screens/app/game_app.h"   // the game's app object
#endif

// ---- --scene table: the table scene opened directly ----
#ifdef DDZ_TABLE_SCENE
#include <algorithm>
#include <iterator>
#include <vector>

#include "screens/table/table_app.h"

namespace {
// The rooms `--room` opens: the four classic rooms and the two wild-card rooms.
constexpr int kRooms[] = {1010, 1020, 1030, 1040, 8001, 8002};

// Takes "--scene table" and "--room N" out of the arguments; answers whether
// the table was asked for, with the room in `room` (1010 unless given).
bool takeSceneOption(int& argc, char** argv, int& room, std::string& error) {
    bool table = false;
    bool roomGiven = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--room") {
            if (i + 1 >= argc) {
                error = "--room needs a room number";
                return false;
            }
            const std::string v = argv[++i];
            int n = 0;
            bool known = !v.empty() && v.size() <= 5 && v.find_first_not_of("0123456789") == std::string::npos;
            if (known) {
                n = std::stoi(v);
                known = std::find(std::begin(kRooms), std::end(kRooms), n) != std::end(kRooms);
            }
            if (!known) {
                error = "--room " + v + " is not a room: 1010, 1020, 1030, 1040 (classic), 8001, 8002 (wild cards)";
                return false;
            }
            room = n;
            roomGiven = true;
            continue;
        }
        if (a != "--scene") {
            rest.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc || std::string(argv[i + 1]) != "table") {
            error = "--scene needs the scene name table";
            return false;
        }
        table = true;
        ++i;
    }
    if (roomGiven && !table) {
        error = "--room needs --scene table";
        return false;
    }
    for (std::size_t i = 0; i < rest.size(); ++i) argv[i] = rest[i];
    argc = static_cast<int>(rest.size());
    return table;
}
}  // namespace
#endif
// ---- end of --scene table ----

int main(int argc, char** argv) {
    std::string error;
#ifdef DDZ_TABLE_SCENE
    int room = 1010;
    const bool tableScene = takeSceneOption(argc, argv, room, error);
    if (!error.empty()) {
        std::fprintf(stderr,
                     "ddz: %s\n%s  --scene table      open the table directly\n"
                     "  --room N           with --scene table: the room (1010 1020 1030 1040 8001 8002)\n",
                     error.c_str(), ddzhost::usage().c_str());
        return 2;
    }
#endif
    auto options = ddzhost::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ddz: %s\n%s", error.c_str(), ddzhost::usage().c_str());
        return 2;
    }
#ifdef DDZ_TABLE_SCENE
    // Without its generated pictures, sounds and texts the game would show a
    // black window: say so and stop.
    if (std::string why; !ddzhost::resourcesPresent(DDZ_ART_DIR, why)) {
        std::fprintf(stderr, "ddz: the game's generated resources are missing (%s); build them with `make art` or `make run`\n",
                     why.c_str());
        return 1;
    }
    if (tableScene) {
        TableApp table(DDZ_ART_DIR, room);
        ddzhost::DesktopRunner runner(*options, table);
        return runner.run();
    }
#endif
    // ---- the app object: the game when the screens are linked in ----
#ifdef DDZ_TABLE_SCENE
    GameApp app(DDZ_ART_DIR);
#else
    ddzhost::DemoApp app;
#endif
    // ---- end of the app object ----
    ddzhost::DesktopRunner runner(*options, app);
    return runner.run();
}
