#include "actions/action.h"

#include <algorithm>

namespace eng {

namespace {
// Frame times are sums of floats; forgive rounding at the end of a duration so
// that sixty steps of 1/60 s end a one-second action on the sixtieth step.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Action::start(Node* target) { target_ = target; }

bool Action::cancelled() const {
    for (const Action* a = this; a; a = a->owner_)
        if (a->stopped_) return true;
    return false;
}

TimedAction::TimedAction(double duration) : duration_(std::max(0.0, duration)) {}

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double TimedAction::advance(double dt) {
    if (dt < 0) dt = 0;
    elapsed_ += dt;
    if (elapsed_ + kTimeSlack >= duration_) {
        update(1.0);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(duration_ > 0 ? elapsed_ / duration_ : 1.0);
    return kStillRunning;
}

}  // namespace eng
