// The scene `ddz` shows until the game's own screens are linked in: a sprite,
// a button, a TrueType label with Chinese text and a character-map label that
// counts the clicks. A click on the button turns the sprite and shows a toast;
// the back key shows a toast too. Its pictures are made in code, so it needs no
// resource files.
#pragma once

#include "core/application.h"
#include "nodes/node.h"

namespace eng {
class Button;
class Label;
class Sprite;
}  // namespace eng

namespace ddzhost {

class DemoApp : public eng::Application {
public:
    bool launch() override;

    int clicks() const { return clicks_; }
    int backKeys() const { return backKeys_; }
    eng::Button* button() const;
    eng::Sprite* sprite() const;
    eng::Label* counter() const;

private:
    void clicked();

    int clicks_ = 0;
    int backKeys_ = 0;
    eng::WeakRef<eng::Button> button_;
    eng::WeakRef<eng::Sprite> sprite_;
    eng::WeakRef<eng::Label> counter_;
};

}  // namespace ddzhost
