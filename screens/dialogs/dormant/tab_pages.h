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

// A frame as a sprite hung by its top-left corner at the dialog's top-left
// design point (x, y), on `layer` at z `z`.
inline eng::Sprite* addTopLeft(eng::Node* layer, const char* frame, eng::Vec2 at, int z) {
    eng::Sprite* s = frameSprite(frame);
    s->setAnchorPoint({0, 1});
    s->setPosition(at);
    layer->addChild(s, z);
    return s;
}

// Makes tab `t` the current one, unless it is already: its highlight (at z
// `z` + 1) and its caption, the others' captions (both at `z` + 2), the
// menu items selected accordingly, and only its page shown. `state(i)` gives
// tab i's handles; `topPos` is the dialog's own top-left placement. False
// when nothing changed.
inline bool switchTab(eng::Node* layer, int t, const TabLook (&tabs)[3], TabState (*state)(int),
                      eng::Vec2 (*topPos)(float, float), int z) {
    TabState me = state(t);
    if (!*me.notCurrent || !layer) return false;
    for (int o = 0; o < 3; ++o) removeRef(*state(o).highlight);
    *me.highlight = addTopLeft(layer, tabs[t].highlight, topPos(tabs[t].x, 1), z + 1);
    for (int o = 0; o < 3; ++o)
        if (eng::MenuItem* item = state(o).item->get()) o == t ? item->select() : item->unselect();
    for (int o = 0; o < 3; ++o) {
        removeRef(*state(o).pressed);
        removeRef(*state(o).normal);
    }
    *me.pressed = addTopLeft(layer, tabs[t].current, topPos(tabs[t].currentX, tabs[t].currentY), z + 2);
    for (int o = 0; o < 3; ++o)
        if (o != t) *state(o).normal = addTopLeft(layer, tabs[o].other, topPos(tabs[o].otherX, tabs[o].otherY), z + 2);
    for (int o = 0; o < 3; ++o) {
        *state(o).notCurrent = o != t;
        if (eng::Node* page = state(o).page->get()) page->setVisible(o == t);
    }
    return true;
}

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
