// What the shop and the help page share: three pages switched by a row of
// three tabs along the top, each tab drawn as a highlight behind it and a
// caption (the current tab's and the others'), and the handles each tab keeps
// of its pictures, menu item and page. Main thread.
#pragma once

#include <string>

#include "sprites/sprite.h"
#include "widgets/menu.h"

namespace tab_pages {

// A frame of the loaded atlases as a sprite named `name`.
inline eng::Sprite* frameSprite(const std::string& frame, const char* name = "") {
    eng::Sprite* s = eng::Sprite::createWithFrameName(frame);
    s->setName(name);
    return s;
}

// Takes the picture a handle holds off the screen and empties the handle.
inline void removeRef(eng::WeakRef<eng::Sprite>& ref) {
    if (eng::Sprite* s = ref.get()) s->removeFromParent();
    ref.reset();
}

// One tab's pictures and where they go (top-left design points).
struct TabLook {
    float x;
    const char* highlight;
    const char* current;
    float currentX, currentY;
    const char* other;
    float otherX, otherY;
};

// The dialog's own statics for one tab.
struct TabState {
    bool* notCurrent;
    eng::WeakRef<eng::Sprite>* highlight;
    eng::WeakRef<eng::Sprite>* pressed;
    eng::WeakRef<eng::Sprite>* normal;
    eng::WeakRef<eng::MenuItem>* item;
    eng::WeakRef<eng::Node>* page;
};

}  // namespace tab_pages
