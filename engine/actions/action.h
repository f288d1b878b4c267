// Actions: things a node does over time, stepped by the action manager once per
// frame.
//
// `start` takes the start state from the target at once (the director's action
// manager calls it when the action is run). `advance(dt)` moves the action on by
// dt seconds and answers the time left over when it has finished -- zero or more,
// so that a sequence hands the overshoot on to its next step and a 0.1 s delay
// followed by a 0.2 s delay ends exactly at 0.3 s -- or a negative number while
// it is still going.
#pragma once

#include <memory>

namespace eng {

class Node;

class Action {
public:
    static constexpr int kNoTag = -1;
    static constexpr double kStillRunning = -1;

    virtual ~Action() = default;
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    virtual void start(Node* target);
    virtual double advance(double dt) = 0;
    // Total duration; 0 for instant actions, a negative number for endless ones.
    virtual double duration() const = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // True once this action or an action containing it has been stopped; a
    // container checks it after each step of a child, because a child's call may
    // stop the whole action.
    bool cancelled() const;
    void markStopped() { stopped_ = true; }

protected:
    // Containers adopt their children so that `cancelled` sees the outer stop.
    void adopt(Action& child) { child.owner_ = this; }

private:
    Node* target_ = nullptr;
    Action* owner_ = nullptr;
    int tag_ = kNoTag;
    bool stopped_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// An action with a duration that maps elapsed time to progress 0..1.
class TimedAction : public Action {
public:
    explicit TimedAction(double duration);
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return duration_; }
    double elapsed() const { return elapsed_; }
    // Shows the state at progress t (0..1). Called with exactly 1 when done.
    virtual void update(double t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

using TimedActionPtr = std::unique_ptr<TimedAction>;

}  // namespace eng
