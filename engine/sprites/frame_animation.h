// An action that shows named atlas frames one after another on a sprite, each
// for a fixed delay. The first frame shows as soon as the action starts; frame i
// from i * delay on; the action ends after frames x delay with the last frame
// showing. An empty list ends at once (on its first step) and changes nothing.
// Names missing from the frame cache are skipped with a log line when the action
// starts; on a node that is not a sprite the action only lets its time pass.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actions/action.h"
#include "textures/frame_cache.h"

namespace eng {

class Sprite;

class FrameAnimation : public TimedAction {
public:
    FrameAnimation(std::vector<std::string> frameNames, double delayPerFrame);

    void start(Node* target) override;
    void update(double t) override;

    std::size_t frameCount() const { return names_.size(); }
    double delayPerFrame() const { return delay_; }

private:
    std::vector<std::string> names_;
    std::vector<SpriteFramePtr> frames_;   // resolved at start; null for a missing name
    double delay_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

inline std::unique_ptr<FrameAnimation> frameAnimation(std::vector<std::string> frameNames, double delayPerFrame) {
    return std::make_unique<FrameAnimation>(std::move(frameNames), delayPerFrame);
}

}  // namespace eng
