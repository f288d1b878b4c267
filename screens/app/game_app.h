// The application object of the game: at launch it sets up the drawing
// surface, the frame rate, the design resolution and the resource search
// order, starts the game logic on the writable folder, loads the computer
// players' names and the profile, connects the host's reward answers and the
// lobby's coin label, and runs the loading scene, which hands over to the
// lobby. Going to the background stops the frame loop and pauses the music;
// coming back resumes both (the engine application's own hooks).
#pragma once

#include <string>

#include "core/application.h"

class GameApp : public eng::Application {
public:
    // `resourceRoot`: where the game's resources are ("" keeps the root set).
    explicit GameApp(std::string resourceRoot = "");
    bool launch() override;

    static constexpr float kDesignWidth = 960, kDesignHeight = 640;

private:
    std::string resourceRoot_;
};
