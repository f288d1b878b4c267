// Runs the actions of every node, one step per frame.
//
// An action run during frame N (or between frames N and N+1) has taken its start
// state at once and makes its first step in frame N+1. Actions of nodes that are
// not running are paused. Stopping (also from inside the action's own step, for
// example a call that removes its node) takes effect at once: the action makes
// no further step, and it is destroyed once no step of it is on the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/action.h"
#include "core/frame_entries.h"

namespace eng {

class Node;

class ActionManager {
public:
    Action* run(Node* target, ActionPtr action);
    void stop(Action* action);
    void stop(Node* target, Action* action);   // only when it is that node's
    void stopByTag(Node* target, int tag);   // every running action of that tag
    void stopAll(Node* target);
    Action* byTag(const Node* target, int tag) const;
    int runningCount(const Node* target) const;
    std::size_t count() const;               // running actions, all targets

    void tick(double dt, uint64_t frame);
    void setCurrentFrame(uint64_t frame) { entries_.setCurrentFrame(frame); }
    void clear();

private:
    struct Entry {
        Node* target = nullptr;
        ActionPtr action;
        uint64_t madeInFrame = 0;
        bool dead = false;
    };
    static void kill(Entry& e);

    FrameEntries<Entry> entries_;
};

}  // namespace eng
