// A menu of picture items. The menu is a full-screen node at the origin
// (anchor (0, 0), content size the visible size) whose children are its items.
//
// A touch that begins on an enabled, visible item is taken (and swallowed) and
// selects that item; the item is selected while the finger is over it; a release
// over it unselects it and then runs its callback (which may select it again,
// e.g. to mark the current tab). Touches elsewhere go through to what lies below.
// `select` and `unselect` from code only change the picture shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "events/events.h"
#include "nodes/node.h"
#include "sprites/picture.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    MenuItem();
    // Pictures by name, both files or both atlas frames as `source` says (no
    // default); an empty or missing selected picture shows the normal one.
    // Anchored at the centre, sized by the normal picture.
    static MenuItem* create(PictureSource source, const std::string& normal, const std::string& selected,
                            Callback callback);

    void loadPictures(PictureSource source, const std::string& normal, const std::string& selected);
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    void select() { selected_ = true; }
    void unselect() { selected_ = false; }
    bool isSelected() const { return selected_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Runs the callback (when enabled).
    void activate();

    // World point on the item.
    bool contains(Vec2 world) const;
    const Picture& shownPicture() const;

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~MenuItem() override = default;

private:
    Picture normal_, selectedPicture_;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class Menu : public Node {
public:
    Menu();
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The topmost enabled, visible item under a world point, or null.
    MenuItem* itemAt(Vec2 world) const;
    MenuItem* trackedItem() const { return tracked_.get(); }

    void onEnter() override;
    void cleanup() override;

protected:
    ~Menu() override = default;

private:
    bool began(const Touch& t);
    void moved(const Touch& t);
    void ended(const Touch& t);
    void cancelled();

    std::shared_ptr<TouchListener> listener_;
    Ref<MenuItem> tracked_;
    bool enabled_ = true;
};

}  // namespace eng
