// What the shop and the help page share: three pages switched by a row of
// three tabs along the top, each tab drawn as a highlight behind it and a
// caption (the current tab's and the others'), and the handles each tab keeps
// of its pictures, menu item and page. Main thread.
#pragma once

#include <string>
#include <vector>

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

// The row of three tab items ("tabmenu") along the top of `layer`, at z
// `z`: item i is named `names[i]`, kept in `items[i]`, laid at tabs[i].x by
// the dialog's own `topPos` and runs `actions[i]` when chosen.
inline eng::Menu* addTabMenu(eng::Node* layer, const TabLook (&tabs)[3], const char* const (&names)[3],
                             eng::WeakRef<eng::MenuItem>* const (&items)[3], void (*const (&actions)[3])(),
                             eng::Vec2 (*topPos)(float, float), int z) {
    std::vector<eng::MenuItem*> list;
    for (int i = 0; i < 3; ++i) {
        auto action = actions[i];
        eng::MenuItem* item = eng::MenuItem::create(eng::PictureSource::Frame, "btn_normal_sc_jb.png", "",
                                                    [action](eng::MenuItem*) { action(); });
        item->setAnchorPoint({0, 1});
        item->setPosition(topPos(tabs[i].x, 1));
        item->setName(names[i]);
        *items[i] = item;
        list.push_back(item);
    }
    eng::Menu* menu = eng::Menu::create(list);
    menu->setPosition(0, 0);
    menu->setName("tabmenu");
    layer->addChild(menu, z);
    return menu;
}

}  // namespace tab_pages
