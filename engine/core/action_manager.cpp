#include "core/action_manager.h"

#include <algorithm>

#include "nodes/node.h"

namespace eng {

Action* ActionManager::run(Node* target, ActionPtr action) {
    if (!target || !action) return nullptr;
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->madeInFrame = frame_;
    e->action = std::move(action);
    Action* raw = e->action.get();
    entries_.push_back(e);
    raw->start(target);
    return raw;
}

void ActionManager::kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    e.action->markStopped();
}

void ActionManager::stop(Action* action) {
    if (!action) return;
    for (auto& e : entries_)
        if (!e->dead && e->action.get() == action) kill(*e);
    sweep();
}

void ActionManager::stop(Node* target, Action* action) {
    if (!action) return;
    for (auto& e : entries_)
        if (!e->dead && e->target == target && e->action.get() == action) kill(*e);
    sweep();
}

void ActionManager::stopByTag(Node* target, int tag) {
    for (auto& e : entries_)
        if (!e->dead && e->target == target && e->action->tag() == tag) kill(*e);
    sweep();
}

void ActionManager::stopAll(Node* target) {
    for (auto& e : entries_)
        if (!e->dead && e->target == target) kill(*e);
    sweep();
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    for (const auto& e : entries_)
        if (!e->dead && e->target == target && e->action->tag() == tag) return e->action.get();
    return nullptr;
}

int ActionManager::runningCount(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [target](const auto& e) {
        return !e->dead && e->target == target;
    }));
}

std::size_t ActionManager::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

void ActionManager::sweep() {
    if (ticking_) return;
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void ActionManager::tick(double dt, uint64_t frame) {
    frame_ = frame;
    ++ticking_;
    // Actions run during this tick carry this frame's number and wait for the
    // next one; the shared_ptr keeps an entry alive while its step runs.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<Entry> e = entries_[i];
        if (e->dead || e->madeInFrame >= frame) continue;
        if (!e->target->isRunning()) continue;
        double rest = e->action->advance(dt);
        if (!e->dead && rest >= 0) e->dead = true;   // finished
    }
    --ticking_;
    sweep();
}

void ActionManager::clear() {
    for (auto& e : entries_) kill(*e);
    sweep();
}

}  // namespace eng
