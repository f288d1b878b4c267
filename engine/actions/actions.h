// The actions a node can run. Make them with the functions at the end and hand
// them to `Node::runAction`; containers take their children by value.
//
//   node->runAction(sequence(delay(1.0), call([] { ... })));
//   node->runAction(easeCubicOut(moveTo(0.3, {480, 320})));
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actions/action.h"
#include "nodes/geometry.h"

namespace eng {

class Delay : public TimedAction {
public:
    explicit Delay(double seconds) : TimedAction(seconds) {}
    void update(double) override {}
};

// Runs a function once, the moment it is reached.
class Call : public Action {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    explicit Call(std::function<void(Node*)> fn) : fnNode_(std::move(fn)) {}
    double advance(double dt) override;
    double duration() const override { return 0; }

private:
    std::function<void()> fn_;
    std::function<void(Node*)> fnNode_;
};

// One after another; leftover time passes to the next step in the same frame.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps);
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override;

private:
    std::vector<ActionPtr> steps_;
    std::size_t current_ = 0;
};

// Two at once; done when both are.
class Spawn : public Action {
public:
    Spawn(ActionPtr first, ActionPtr second);
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override;

private:
    ActionPtr a_, b_;
    bool aDone_ = false, bDone_ = false;
};

// Starts its action again each time it ends, carrying the leftover time.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner);
    void start(Node* target) override;
    double advance(double dt) override;
    double duration() const override { return -1; }

private:
    ActionPtr inner_;
};

class MoveTo : public TimedAction {
public:
    MoveTo(double seconds, Vec2 to) : TimedAction(seconds), to_(to) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, to_;
};

class MoveBy : public TimedAction {
public:
    MoveBy(double seconds, Vec2 by) : TimedAction(seconds), by_(by) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, by_;
};

class ScaleTo : public TimedAction {
public:
    ScaleTo(double seconds, float sx, float sy) : TimedAction(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override;
    void update(double t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Turns to an angle: the start angle is taken modulo 360 (keeping its sign),
// then the difference is lowered by 360 once when above 180 and raised by 360
// once when below -180. Nearby angles therefore turn the short way, while a
// target several turns away still spins: from 0 to 3600 the node turns 3240
// degrees and ends at 3240, the same direction as 3600 (the lucky wheel's spin).
class RotateTo : public TimedAction {
public:
    RotateTo(double seconds, float degrees) : TimedAction(seconds), to_(degrees) {}
    void start(Node* target) override;
    void update(double t) override;
    float startAngle() const { return from_; }
    float turn() const { return diff_; }

private:
    float to_, from_ = 0, diff_ = 0;
};

// A turn of the view about the node's vertical axis, drawn as a horizontal
// squash of |cos(angle Z)|, the angle running from `angleZ` by `deltaAngleZ`.
// The squash is the node's orbit factor (Node::setOrbitSquash), applied on top
// of its own x scale, which the orbit never changes: a card turned edge-on by
// one orbit opens again at its full width with the next. Radius and the X
// angles are kept for callers that pass them; they do not change the flat
// picture.
class Orbit : public TimedAction {
public:
    Orbit(double seconds, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
          float angleX, float deltaAngleX);
    void start(Node* target) override;
    void update(double t) override;

private:
    float radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_, deltaAngleX_;
};

// Removes its node from the parent (with clean-up unless told otherwise).
class RemoveSelf : public Action {
public:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    double advance(double dt) override;
    double duration() const override { return 0; }

private:
    bool cleanup_;
};

// Eases the progress of a timed action.
class Ease : public TimedAction {
public:
    enum class Curve { CubicIn, CubicOut, CubicInOut };
    Ease(TimedActionPtr inner, Curve curve);
    void start(Node* target) override;
    void update(double t) override;
    static double apply(Curve curve, double t);

private:
    TimedActionPtr inner_;
    Curve curve_;
};

// ---- makers ----
inline std::unique_ptr<Delay> delay(double seconds) { return std::make_unique<Delay>(seconds); }
inline std::unique_ptr<Call> call(std::function<void()> fn) { return std::make_unique<Call>(std::move(fn)); }
inline std::unique_ptr<Call> callWithNode(std::function<void(Node*)> fn) {
    return std::make_unique<Call>(std::move(fn));
}
std::unique_ptr<Sequence> sequence(std::vector<ActionPtr> steps);
template <class... A>
std::unique_ptr<Sequence> sequence(A&&... steps) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(steps));
    (v.push_back(ActionPtr(std::forward<A>(steps))), ...);
    return sequence(std::move(v));
}
inline std::unique_ptr<Spawn> spawn(ActionPtr first, ActionPtr second) {
    return std::make_unique<Spawn>(std::move(first), std::move(second));
}
inline std::unique_ptr<RepeatForever> repeatForever(ActionPtr inner) {
    return std::make_unique<RepeatForever>(std::move(inner));
}
inline std::unique_ptr<MoveTo> moveTo(double seconds, Vec2 to) { return std::make_unique<MoveTo>(seconds, to); }
inline std::unique_ptr<MoveBy> moveBy(double seconds, Vec2 by) { return std::make_unique<MoveBy>(seconds, by); }
inline std::unique_ptr<ScaleTo> scaleTo(double seconds, float s) { return std::make_unique<ScaleTo>(seconds, s, s); }
inline std::unique_ptr<ScaleTo> scaleTo(double seconds, float sx, float sy) {
    return std::make_unique<ScaleTo>(seconds, sx, sy);
}
inline std::unique_ptr<RotateTo> rotateTo(double seconds, float degrees) {
    return std::make_unique<RotateTo>(seconds, degrees);
}
inline std::unique_ptr<Orbit> orbit(double seconds, float radius, float deltaRadius, float angleZ,
                                    float deltaAngleZ, float angleX, float deltaAngleX) {
    return std::make_unique<Orbit>(seconds, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}
inline std::unique_ptr<RemoveSelf> removeSelf(bool cleanup = true) { return std::make_unique<RemoveSelf>(cleanup); }
inline std::unique_ptr<Ease> easeCubicIn(TimedActionPtr inner) {
    return std::make_unique<Ease>(std::move(inner), Ease::Curve::CubicIn);
}
inline std::unique_ptr<Ease> easeCubicOut(TimedActionPtr inner) {
    return std::make_unique<Ease>(std::move(inner), Ease::Curve::CubicOut);
}
inline std::unique_ptr<Ease> easeCubicInOut(TimedActionPtr inner) {
    return std::make_unique<Ease>(std::move(inner), Ease::Curve::CubicInOut);
}

}  // namespace eng
