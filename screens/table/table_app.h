// An application that opens the table directly, without the loading screen
// and the lobby: it sets up the screen and the search order as the game does at
// launch, starts the logic on the writable folder, reads the computer players'
// names and the profile, loads the table's atlases and runs a table scene.
#pragma once

#include <string>
#include <vector>

#include "core/application.h"

class TableApp : public eng::Application {
public:
    // `resourceRoot`: where the game's generated resources are ("" keeps the
    // root already set). `modeOrLevel` as GameScene::createScene takes it.
    explicit TableApp(std::string resourceRoot = "", int modeOrLevel = 1010);

    bool launch() override;

    // The atlases (property lists) the table draws from.
    static const std::vector<std::string>& tableAtlases();
    // Sets the game's search order and loads the table's atlases; answers how
    // many of them could not be loaded.
    static int loadTableResources();

private:
    std::string resourceRoot_;
    int modeOrLevel_;
};
