/*
 * Pairs picture items, each holding a callback and a selected flag, with a node that feeds them
 * touches. The start of a touch picks an item and keeps it in `tracked_`; the move, end and cancel
 * steps then act on that item alone, so sliding onto a neighbour does not select the neighbour.
 * The listener is made with the menu but registered only when the menu enters a running scene.
 */
#include "widgets/menu.h"

#include "core/director.h"

namespace eng {

// ---- items ----

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

MenuItem* MenuItem::create(PictureSource source, const std::string& normal, const std::string& selected,
                           Callback callback) {
    MenuItem* item = eng::create<MenuItem>();
    if (!item) return nullptr;
    item->loadPictures(source, normal, selected);
    item->callback_ = std::move(callback);
    return item;
}

void MenuItem::loadPictures(PictureSource source, const std::string& normal, const std::string& selected) {
    normal_ = Picture::load(normal, source);
    selectedPicture_ = Picture::load(selected, source);
    const Picture& basis = normal_.empty() ? selectedPicture_ : normal_;
    setContentSize(basis.empty() ? Size() : basis.size);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may take this item out of its menu; the extra reference keeps it alive until
    // the call returns.
    Ref<MenuItem> keep(this);
    Callback cb = callback_;   // the callback may replace itself
    cb(this);
}

bool MenuItem::contains(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    Size s = contentSize();
    return Rect(0, 0, s.width, s.height).contains(p);
}

const Picture& MenuItem::shownPicture() const {
    return selected_ && !selectedPicture_.empty() ? selectedPicture_ : normal_;
}

void MenuItem::draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) {
    shownPicture().drawCentred(canvas, toWorld, contentSize(), tintOf(color(), opacity));
}

// ---- menu ----

Menu::Menu() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().visibleSize());
    listener_ = TouchListener::make();
    listener_->setSwallowTouches(true);
    // The dispatcher drops the listener with the node, so `this` stays valid.
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onMoved = [this](const Touch& t) { moved(t); };
    listener_->onEnded = [this](const Touch& t) { ended(t); };
    listener_->onCancelled = [this](const Touch&) { cancelled(); };
}

Menu* Menu::create() { return eng::create<Menu>(); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    Menu* m = create();
    if (!m) return nullptr;
    for (MenuItem* item : items) m->addChild(item);
    return m;
}

void Menu::onEnter() {
    Node::onEnter();
    // A menu can leave and enter again, so the check keeps one listener from being registered
    // twice.
    if (!listener_->isRegistered()) Director::instance().events().addTouchListener(listener_, this);
}

void Menu::cleanup() {
    Node::cleanup();
    // A menu torn down in the middle of a touch may not hear its end, so the held item is put back
    // to its normal picture here.
    if (tracked_) tracked_->unselect();
    tracked_.reset();
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& kids = children();
    // Walks from the last child to the first, so where two items overlap the later one wins.
    // Children that are not menu items are skipped.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isEnabled() && item->isVisibleInTree() && item->contains(world)) return item;
    }
    return nullptr;
}

bool Menu::began(const Touch& t) {
    if (!enabled_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    tracked_ = item;
    item->select();
    return true;
}

void Menu::moved(const Touch& t) {
    if (!tracked_) return;
    if (tracked_->contains(t.location) && tracked_->isVisibleInTree())
        tracked_->select();
    else
        tracked_->unselect();
}

void Menu::ended(const Touch& t) {
    // The local reference keeps the item alive through its callback, and `tracked_` is emptied
    // beforehand so that a callback which cleans up the menu or asks for the tracked item finds
    // none.
    Ref<MenuItem> item = tracked_;
    tracked_.reset();
    if (!item) return;
    item->unselect();
    // The parent test drops the release when the item was moved out of this menu while the finger
    // was down.
    if (item->parent() == this && item->isVisibleInTree() && item->contains(t.location)) item->activate();
}

void Menu::cancelled() {
    if (tracked_) tracked_->unselect();
    tracked_.reset();
}

}  // namespace eng
