// ddz: the game on the desktop. Until the screens are linked in it shows the
// demo scene (host/demo_app.h).
#include <cstdio>
#include <string>

#include "host/demo_app.h"
#include "host/runner.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = ddzhost::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ddz: %s\n%s", error.c_str(), ddzhost::usage().c_str());
        return 2;
    }
    ddzhost::DemoApp app;
    ddzhost::DesktopRunner runner(*options, app);
    return runner.run();
}
