/*
 * Each running action is an entry that pairs it with its node, and every stop, search and count is
 * a test on those entries. Stopping only marks an entry dead; the entry list deals with removal,
 * so a stop may come from inside a step.
 */
#include "core/action_manager.h"

#include "nodes/node.h"

namespace eng {

Action* ActionManager::run(Node* target, ActionPtr action) {
    if (!target || !action) return nullptr;
    Entry& e = entries_.add(target);
    e.action = std::move(action);
    Action* raw = e.action.get();
    // The start state is taken before run returns. The caller gets a borrowed pointer, since the
    // entry owns the action.
    raw->start(target);
    return raw;
}

void ActionManager::kill(Entry& e) {
    e.dead = true;
    // The mark reaches nested children through cancelled(), so a container in the middle of its
    // step goes no further.
    e.action->markStopped();
}

void ActionManager::stop(Action* action) {
    if (!action) return;
    // The pointer is only compared, never followed.
    entries_.killIf([action](const Entry& e) { return e.action.get() == action; }, kill);
}

void ActionManager::stop(Node* target, Action* action) {
    if (!action) return;
    entries_.killIf([=](const Entry& e) { return e.target == target && e.action.get() == action; }, kill);
}

void ActionManager::stopByTag(Node* target, int tag) {
    entries_.killIf([=](const Entry& e) { return e.target == target && e.action->tag() == tag; }, kill);
}

void ActionManager::stopAll(Node* target) {
    entries_.killIf([target](const Entry& e) { return e.target == target; }, kill);
}

Action* ActionManager::byTag(const Node* target, int tag) const {
    const Entry* e = entries_.findLive([=](const Entry& x) { return x.target == target && x.action->tag() == tag; });
    return e ? e->action.get() : nullptr;
}

int ActionManager::runningCount(const Node* target) const {
    return static_cast<int>(entries_.countLive([target](const Entry& e) { return e.target == target; }));
}

std::size_t ActionManager::count() const { return entries_.countLive(); }

void ActionManager::tick(double dt, uint64_t frame) {
    entries_.tick(frame, [dt](Entry& e) {
        double rest = e.action->advance(dt);
        // Zero counts as finished too; only a negative answer keeps the entry.
        if (!e.dead && rest >= 0) e.dead = true;   // finished
    });
}

void ActionManager::clear() {
    entries_.killIf([](const Entry&) { return true; }, kill);
}

}  // namespace eng
