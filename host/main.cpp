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

// ---- --dialog NAME: the lobby with one dialog over it ----
#ifdef DDZ_TABLE_SCENE
#include "screens/dialogs/dormant/dev_dialogs.h"

namespace {
// Takes "--dialog NAME" out of the arguments; answers the named entry, null
// when the option is not there (or, with `error` set, names no dialog).
const dev_dialogs::Entry* takeDialogOption(int& argc, char** argv, std::string& error) {
    const dev_dialogs::Entry* entry = nullptr;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) != "--dialog") {
            rest.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc) {
            error = "--dialog needs the name of a dialog";
            return nullptr;
        }
        entry = dev_dialogs::find(argv[++i]);
        if (!entry) {
            error = std::string("no dialog named ") + argv[i];
            return nullptr;
        }
    }
    for (std::size_t i = 0; i < rest.size(); ++i) argv[i] = rest[i];
    argc = static_cast<int>(rest.size());
    return entry;
}
}  // namespace
#endif
// ---- end of --dialog NAME ----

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
    const dev_dialogs::Entry* dialog = takeDialogOption(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "ddz: %s\n  --dialog NAME      open the lobby with one dialog over it; the names:\n%s",
                     error.c_str(), dev_dialogs::usage().c_str());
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
    if (dialog) {
        DialogApp app(DDZ_ART_DIR, *dialog);
        ddzhost::DesktopRunner runner(*options, app);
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
