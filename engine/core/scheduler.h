// Timed calls bound to a node, ticked by the director once per frame.
//
// An entry made during frame N (or between frames N and N+1) first counts time
// in frame N+1, so "every 1 s" first fires once one second of frames has passed.
// A firing entry gets the time accumulated since its previous call; the surplus
// over the interval carries to the next period (at most one call per frame).
// Entries of nodes that are not running are paused: they neither count time nor
// fire. Unscheduling (also from inside the entry's own call) takes effect at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/frame_entries.h"

namespace eng {

class Node;

class Scheduler {
public:
    using Tick = std::function<void(float)>;

    // Adds or updates (same target and key) an entry. `repeat` false fires once.
    void schedule(Node* target, const std::string& key, Tick fn, double interval, bool repeat);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    std::size_t count() const;   // live entries, all targets

    // Runs one frame's worth of due entries. `frame` is the number of the frame
    // being run (the director's counter).
    void tick(double dt, uint64_t frame);
    // The frame that an entry made now belongs to (see above).
    void setCurrentFrame(uint64_t frame) { entries_.setCurrentFrame(frame); }

    void clear();

private:
    struct Entry {
        Node* target = nullptr;
        std::string key;
        Tick fn;
        double interval = 0;
        double elapsed = 0;
        bool repeat = true;
        bool dead = false;
        uint64_t madeInFrame = 0;
    };
    Entry* find(const Node* target, const std::string& key) const;

    FrameEntries<Entry> entries_;
};

}  // namespace eng
