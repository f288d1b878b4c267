#pragma once
// The bookkeeping shared by the per-node work run once a frame (actions and
// schedules): an entry made during a frame waits for the next one, and an
// entry removed while a tick runs is only marked dead and swept once the tick
// is over, so that the callbacks may add and remove entries freely.
//
// Entry needs the members `Node* target`, `uint64_t madeInFrame`, `bool dead`.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "nodes/node.h"

namespace eng {

template <class Entry>
class FrameEntries {
public:
    // A new live entry for `target`, belonging to the current frame.
    Entry& add(Node* target) {
        auto e = std::make_shared<Entry>();
        e->target = target;
        e->madeInFrame = frame_;
        items_.push_back(e);
        return *e;
    }

    template <class Pred>
    Entry* findLive(Pred pred) const {
        for (const auto& e : items_)
            if (!e->dead && pred(*e)) return e.get();
        return nullptr;
    }

    template <class Pred>
    std::size_t countLive(Pred pred) const {
        return static_cast<std::size_t>(std::count_if(
            items_.begin(), items_.end(), [&](const auto& e) { return !e->dead && pred(*e); }));
    }
    std::size_t countLive() const {
        return countLive([](const Entry&) { return true; });
    }

    // Calls `kill` on every live entry that `pred` picks, then sweeps.
    template <class Pred, class Kill>
    void killIf(Pred pred, Kill kill) {
        for (auto& e : items_)
            if (!e->dead && pred(*e)) kill(*e);
        sweep();
    }

    // Runs `step` on every live entry made before `frame` whose node is
    // running. The shared_ptr keeps an entry alive while its step runs;
    // entries added meanwhile belong to this frame and wait for the next.
    template <class Step>
    void tick(uint64_t frame, Step step) {
        frame_ = frame;
        ++ticking_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            std::shared_ptr<Entry> e = items_[i];
            if (e->dead || e->madeInFrame >= frame) continue;
            if (!e->target->isRunning()) continue;
            step(*e);
        }
        --ticking_;
        sweep();
    }

    void setCurrentFrame(uint64_t frame) { frame_ = frame; }

private:
    void sweep() {
        if (ticking_) return;
        std::erase_if(items_, [](const auto& e) { return e->dead; });
    }

    std::vector<std::shared_ptr<Entry>> items_;   // in order made
    uint64_t frame_ = 0;
    int ticking_ = 0;
};

}  // namespace eng
