/*
 * Turns the action's progress into a frame index and puts that frame on the target sprite. start()
 * resolves the names through the frame cache and update() only reads the resolved list, so start()
 * must run first, and later changes to the cache show only after the next start.
 */
#include "sprites/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "services/log.h"
#include "sprites/sprite.h"

namespace eng {

namespace {
double safeDelay(double d) { return std::isfinite(d) && d > 0 ? d : 0; }
}  // namespace

// The base class is initialised before names_, so the count is read before the vector is moved
// from.
FrameAnimation::FrameAnimation(std::vector<std::string> frameNames, double delayPerFrame)
    : TimedAction(safeDelay(delayPerFrame) * static_cast<double>(frameNames.size())),
      names_(std::move(frameNames)),
      delay_(safeDelay(delayPerFrame)) {}

void FrameAnimation::start(Node* target) {
    TimedAction::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && !names_.empty())
        logf(LogPriority::Debug, "sprite", "frame animation on a node that is not a sprite");
    frames_.clear();
    shown_ = -1;
    FrameCache& cache = FrameCache::instance();
    for (const auto& n : names_) {
        SpriteFramePtr f = cache.frame(n);
        if (!f) reportMissing("frame", n, " (animation)");
        frames_.push_back(std::move(f));
    }
    update(0);
}

void FrameAnimation::update(double t) {
    if (!sprite_ || frames_.empty()) return;
    int n = static_cast<int>(frames_.size());
    // A hair of slack so that frame i shows exactly from i * delay on.
    int i = static_cast<int>(std::floor(t * n + 1e-6));
    // With 4 frames, t = 0.5 gives index 2; t = 1 gives 4, which the clamp brings back to 3, the
    // last frame.
    i = std::clamp(i, 0, n - 1);
    if (i == shown_) return;
    shown_ = i;
    // A missing frame leaves the one before it showing.
    if (frames_[static_cast<std::size_t>(i)]) sprite_->setFrame(frames_[static_cast<std::size_t>(i)]);
}

}  // namespace eng
