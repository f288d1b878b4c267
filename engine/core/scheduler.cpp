/*
 * Keeps timed calls in a frame entry list, with at most one live entry per node and key.
 * Scheduling updates or adds an entry, unscheduling marks it dead, and the tick adds up time and
 * fires what is due. Since removal is only a mark during a tick, the calls may change the list
 * while it is walked.
 */
#include "core/scheduler.h"

#include "nodes/node.h"

namespace eng {

namespace {
// Frame times are sums of floats: forgive rounding when a period is reached.
constexpr double kTimeSlack = 1e-6;

template <class E>
void markDead(E& e) { e.dead = true; }
}  // namespace

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    return entries_.findLive([&](const Entry& e) { return e.target == target && e.key == key; });
}

void Scheduler::schedule(Node* target, const std::string& key, Tick fn, double interval, bool repeat) {
    if (!target || !fn) return;
    if (interval < 0) interval = 0;
    Entry* e = find(target, key);
    if (!e) {
        e = &entries_.add(target);
        e->key = key;
    }
    // An update keeps the elapsed time: 0.8 s into a period, a new interval of 2 s leaves 1.2 s to
    // wait.
    e->fn = std::move(fn);
    e->interval = interval;
    e->repeat = repeat;
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    entries_.killIf([&](const Entry& e) { return e.target == target && e.key == key; }, markDead<Entry>);
}

void Scheduler::unscheduleAll(Node* target) {
    entries_.killIf([target](const Entry& e) { return e.target == target; }, markDead<Entry>);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

std::size_t Scheduler::count() const { return entries_.countLive(); }

void Scheduler::tick(double dt, uint64_t frame) {
    entries_.tick(frame, [dt](Entry& e) {
        e.elapsed += dt;
        if (e.elapsed + kTimeSlack < e.interval) return;
        float passed = static_cast<float>(e.elapsed);
        if (e.interval > 0) {
            e.elapsed -= e.interval;
            // With an interval of 1, 1.25 s carries 0.25 over; 2.5 s would leave 1.5, a whole
            // period, so it is dropped to 0. The slack can leave a tiny negative, also set to 0.
            if (e.elapsed < 0 || e.elapsed >= e.interval) e.elapsed = 0;
        } else {
            e.elapsed = 0;
        }
        // Marked before the call, so that a one-shot scheduling its own key again gets a new entry
        // instead of updating one about to be swept.
        if (!e.repeat) e.dead = true;
        Tick fn = e.fn;   // the call may reschedule or unschedule its own key
        fn(passed);
    });
}

void Scheduler::clear() {
    entries_.killIf([](const Entry&) { return true; }, markDead<Entry>);
}

}  // namespace eng
