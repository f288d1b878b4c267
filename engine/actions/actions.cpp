/*
 * Containers here live off what a child's advance answers: they hand one child's leftover time to
 * the next, keep the smaller of two, or restart the child with it. The moves, scales and turns
 * record the node's state in start and compute every later state from that record in update, so
 * start must run before the first step. A child's step can stop the whole action, so containers
 * ask cancelled() before they go on.
 */
#include "actions/actions.h"

#include <algorithm>
#include <cmath>

#include "nodes/node.h"

namespace eng {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// ---- Call ----
double Call::advance(double dt) {
    // Each constructor fills one of the two functions. If that one is empty the step does nothing,
    // yet it still finishes and gives the whole dt back.
    if (fn_) fn_();
    else if (fnNode_) fnNode_(target());
    return std::max(0.0, dt);
}

// ---- Sequence ----
Sequence::Sequence(std::vector<ActionPtr> steps) {
    for (auto& s : steps)
        if (s) {
            // Null steps are dropped here, so the other methods can follow each pointer unchecked.
            adopt(*s);
            steps_.push_back(std::move(s));
        }
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    // Only the first step starts now; a later one takes its start state when it is reached, after
    // the earlier ones have changed the node.
    if (!steps_.empty()) steps_[0]->start(target);
}

double Sequence::advance(double dt) {
    double left = std::max(0.0, dt);
    // With two 0.1 s delays and a dt of 0.25, left goes from 0.25 to 0.15 to 0.05, and 0.05 is
    // returned.
    while (current_ < steps_.size()) {
        double rest = steps_[current_]->advance(left);
        if (cancelled()) return kStillRunning;   // a step stopped the whole action
        if (rest < 0) return kStillRunning;
        left = rest;
        if (++current_ < steps_.size()) steps_[current_]->start(target());
    }
    return left;
}

double Sequence::duration() const {
    double total = 0;
    for (const auto& s : steps_) {
        double d = s->duration();
        if (d < 0) return -1;
        total += d;
    }
    return total;
}

std::unique_ptr<Sequence> sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(std::move(steps));
}

// ---- Spawn ----
Spawn::Spawn(ActionPtr first, ActionPtr second) : a_(std::move(first)), b_(std::move(second)) {
    if (a_) adopt(*a_);
    if (b_) adopt(*b_);
}

void Spawn::start(Node* target) {
    Action::start(target);
    // A missing child counts as done, which keeps advance from following a null pointer.
    aDone_ = !a_;
    bDone_ = !b_;
    if (a_) a_->start(target);
    if (b_) b_->start(target);
}

double Spawn::advance(double dt) {
    dt = std::max(0.0, dt);
    double left = dt;
    bool finishedNow = false;
    if (!aDone_) {
        double r = a_->advance(dt);
        if (cancelled()) return kStillRunning;
        // The slower child decides the leftover: with dt 0.5, children of 0.1 s and 0.3 s leave
        // 0.4 and 0.2, and 0.2 is returned.
        if (r >= 0) { aDone_ = true; left = std::min(left, r); finishedNow = true; }
    }
    if (!bDone_) {
        double r = b_->advance(dt);
        if (cancelled()) return kStillRunning;
        if (r >= 0) { bDone_ = true; left = std::min(left, r); finishedNow = true; }
    }
    // finishedNow is false here only when no child was left to step, as with two null children; no
    // time was used, so dt goes back whole.
    if (aDone_ && bDone_) return finishedNow ? left : dt;
    return kStillRunning;
}

double Spawn::duration() const {
    double da = a_ ? a_->duration() : 0, db = b_ ? b_->duration() : 0;
    if (da < 0 || db < 0) return -1;
    return std::max(da, db);
}

// ---- RepeatForever ----
RepeatForever::RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {
    if (inner_) adopt(*inner_);
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    if (inner_) inner_->start(target);
}

double RepeatForever::advance(double dt) {
    if (!inner_) return kStillRunning;
    double left = std::max(0.0, dt);
    for (;;) {
        double rest = inner_->advance(left);
        if (cancelled() || rest < 0) return kStillRunning;
        inner_->start(target());
        if (cancelled()) return kStillRunning;
        // A round that used no time (an instant inner action) runs once a frame.
        if (rest <= 0 || rest >= left) return kStillRunning;
        // An inner action of 0.3 s given a dt of 1.0 leaves 0.7, then 0.4, then 0.1, and is still
        // running after the fourth pass.
        left = rest;
    }
}

// ---- moves, scales, turns ----
void MoveTo::start(Node* target) {
    TimedAction::start(target);
    from_ = target->position();
}
void MoveTo::update(double t) {
    target()->setPosition(t >= 1 ? to_ : from_ + (to_ - from_) * static_cast<float>(t));
}

void MoveBy::start(Node* target) {
    TimedAction::start(target);
    from_ = target->position();
}
void MoveBy::update(double t) {
    // Counting from from_ rather than the current position keeps rounding from adding up. Under
    // RepeatForever each restart records a new from_, so the node travels on by by_ every round.
    target()->setPosition(t >= 1 ? from_ + by_ : from_ + by_ * static_cast<float>(t));
}

void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::update(double t) {
    if (t >= 1) {
        target()->setScale(toX_, toY_);
        return;
    }
    float f = static_cast<float>(t);
    target()->setScale(fromX_ + (toX_ - fromX_) * f, fromY_ + (toY_ - fromY_) * f);
}

void RotateTo::start(Node* target) {
    TimedAction::start(target);
    from_ = std::fmod(target->rotation(), 360.0f);
    diff_ = to_ - from_;
    // From 350 to 10 the difference is -340, raised to 20: the node turns forward and ends at 370.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(double t) {
    target()->setRotation(from_ + diff_ * static_cast<float>(std::min(t, 1.0)));
}

Orbit::Orbit(double seconds, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
             float angleX, float deltaAngleX)
    : TimedAction(seconds), radius_(radius), deltaRadius_(deltaRadius), angleZ_(angleZ),
      deltaAngleZ_(deltaAngleZ), angleX_(angleX), deltaAngleX_(deltaAngleX) {}

void Orbit::start(Node* target) { TimedAction::start(target); }
void Orbit::update(double t) {
    double angle = (angleZ_ + deltaAngleZ_ * std::min(t, 1.0)) * kPi / 180.0;
    double squash = std::fabs(std::cos(angle));
    if (squash < 1e-6) squash = 0;   // cos(270 degrees) is not exactly 0 in doubles
    target()->setOrbitSquash(static_cast<float>(squash));
}

double RemoveSelf::advance(double dt) {
    if (Node* n = target()) n->removeFromParent(cleanup_);
    return std::max(0.0, dt);
}

// ---- Ease ----
Ease::Ease(TimedActionPtr inner, Curve curve)
    : TimedAction(inner ? inner->duration() : 0), inner_(std::move(inner)), curve_(curve) {
    if (inner_) adopt(*inner_);
}

void Ease::start(Node* target) {
    TimedAction::start(target);
    if (inner_) inner_->start(target);
}

void Ease::update(double t) {
    // This calls the inner action's update and not its advance, so the inner clock stays at 0 and
    // Ease alone keeps time.
    if (inner_) inner_->update(t >= 1 ? 1.0 : apply(curve_, t));
}

double Ease::apply(Curve curve, double t) {
    switch (curve) {
        case Curve::CubicIn: return t * t * t;
        case Curve::CubicOut: { double u = t - 1; return u * u * u + 1; }
        // The two halves meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
        case Curve::CubicInOut:
            if (t < 0.5) return 4 * t * t * t;
            { double u = 2 * t - 2; return 0.5 * u * u * u + 1; }
    }
    return t;
}

}  // namespace eng
