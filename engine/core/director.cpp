/*
 * Holds the running scene and the one waiting to replace it, and drives everything else from step.
 * A replacement request only fills pending_; the swap comes late in a frame, after schedules and
 * actions have run, so they do not lose their scene halfway. Until then pending_ also closes the
 * input gate and makes isLeaving true. inFrame_ and the dispatcher's own state keep step and reset
 * from being entered again.
 */
#include "core/director.h"

#include <algorithm>
#include <cmath>

#include "nodes/scene.h"
#include "services/log.h"
#include "services/main_queue.h"
#include "services/settings_store.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    events_.setInputGate([this] { return !pending_; });
}

bool Director::isLeaving(const Node* node) const {
    if (!node || !running_) return true;
    const Node* root = node;
    while (root->parent()) root = root->parent();
    return root != running_.get() || pending_ != nullptr;
}

void Director::setDesignResolution(float width, float height, ResolutionPolicy) {
    // Written as a negated test so that NaN is refused as well.
    if (!(width > 0) || !(height > 0)) {
        logf(LogPriority::Warn, "director", "design resolution %gx%g refused", width, height);
        return;
    }
    design_ = {width, height};
}

void Director::setFrameSize(float width, float height) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        logf(LogPriority::Warn, "director", "frame size %gx%g refused", width, height);
        return;
    }
    frame_ = {width, height};
}

Size Director::visibleSize() const {
    // A design width of 960 in a 1920x1080 window gives a height of 540; the design height plays
    // no part.
    return {design_.width, design_.width * frame_.height / frame_.width};
}

Vec2 Director::windowToDesign(Vec2 pixel) const { return PixelMapping::of(visibleSize(), frame_).toDesign(pixel); }

// The interval does not pace step; it caps the first dt after a resume.
void Director::setFrameInterval(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) interval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || pending_) {
        replaceScene(scene);
        return;
    }
    // Set before onEnter, so code run there already finds this scene as the running one.
    running_ = Ref<Scene>(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    pending_ = Ref<Scene>(scene);
    // Clears the fade an earlier request in the same frame may have left.
    pendingFade_ = 0;
}

void Director::replaceSceneWithFade(Scene* scene, float seconds, Color3 colour) {
    if (!scene) return;
    pending_ = Ref<Scene>(scene);
    pendingFade_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    pendingFadeColour_ = colour;
}

uint8_t Director::fadeAlpha() const {
    if (fadeDuration_ <= 0 || fadeElapsed_ >= fadeDuration_) return 0;
    // A quarter of the way through the fade, 0.75 is left and the alpha is 191.
    float left = 1.0f - fadeElapsed_ / fadeDuration_;
    return static_cast<uint8_t>(std::lround(255.0f * left));
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // This reference keeps the old scene alive through onExit and cleanup below.
    Ref<Scene> old = running_;
    running_ = pending_;
    // Emptied before the scene hooks run, so a replacement asked for in onExit or onEnter stays
    // pending for the next frame.
    pending_.reset();
    fadeDuration_ = pendingFade_;
    fadeElapsed_ = 0;
    fadeColour_ = pendingFadeColour_;
    pendingFade_ = 0;
    // A scene replaced by itself neither exits nor enters again; only the fade is set anew.
    if (old && old.get() != running_.get()) {
        old->onExit();
        old->cleanup();
        // Leaving a scene is a moment the held-back settings reach the file.
        SettingsStore::instance().flush();
    }
    if (old.get() != running_.get()) running_->onEnter();
}

bool Director::step(double dt) {
    if (!loopRunning_) return false;
    if (inFrame_ || events_.isDispatching()) {
        logf(LogPriority::Error, "director", "step() called inside a frame or an input callback; ignored");
        return false;
    }
    inFrame_ = true;
    // NaN fails every comparison, so the negated test turns it into 0 along with negative values.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    if (justResumed_) {
        dt = std::min(dt, interval_);
        justResumed_ = false;
    }
    ++frames_;
    totalTime_ += dt;
    scheduler_.setCurrentFrame(frames_);
    actions_.setCurrentFrame(frames_);

    MainQueue::instance().drain();
    scheduler_.tick(dt, frames_);
    actions_.tick(dt, frames_);
    // The fade moves on before the swap, so a new scene's first picture has the full fade colour,
    // with no time taken off.
    if (fadeDuration_ > 0) fadeElapsed_ = std::min(fadeDuration_, fadeElapsed_ + static_cast<float>(dt));
    applyPendingScene();

    if (backend_) {
        FrameInfo info;
        info.frame = frames_;
        info.visibleSize = visibleSize();
        info.pixelSize = frame_;
        info.top = top_.get();
        info.overlay = {fadeColour_.r, fadeColour_.g, fadeColour_.b, fadeAlpha()};
        backend_->renderFrame(running_.get(), info);
    }
    // Comes after rendering, when the backend has finished with the node tree, and while inFrame_
    // still refuses a nested step.
    Node::collectUnowned();
    inFrame_ = false;
    return true;
}

void Director::stopLoop() { loopRunning_ = false; }

void Director::resumeLoop() {
    // Resuming a loop that already runs must not set justResumed_, or the next frame's dt would be
    // cut for no reason.
    if (loopRunning_) return;
    loopRunning_ = true;
    justResumed_ = true;
}

void Director::touchBegan(int id, Vec2 location) { events_.touchBegan(running_.get(), id, location); }
void Director::touchMoved(int id, Vec2 location) { events_.touchMoved(id, location); }
void Director::touchEnded(int id, Vec2 location) { events_.touchEnded(id, location); }
void Director::touchCancelled(int id) { events_.touchCancelled(id); }
void Director::keyPressed(int code) { events_.keyPressed(running_.get(), code); }
void Director::keyReleased(int code) { events_.keyReleased(running_.get(), code); }

void Director::reset() {
    if (inFrame_ || events_.isDispatching()) {
        logf(LogPriority::Error, "director", "reset() called inside a frame or an input callback; ignored");
        return;
    }
    pending_.reset();
    if (running_) {
        // running_ is emptied first, so during onExit there is no running scene and isLeaving
        // answers true for every node.
        Ref<Scene> old = running_;
        running_.reset();
        old->onExit();
        old->cleanup();
    }
    scheduler_.clear();
    actions_.clear();
    events_.clear();
    events_.setInputGate([this] { return !pending_; });
    // frames_ and totalTime_ are not set back; they count on across a reset.
    fadeDuration_ = fadeElapsed_ = pendingFade_ = 0;
    loopRunning_ = true;
    justResumed_ = false;
    design_ = {960, 640};
    frame_ = {960, 640};
    interval_ = 1.0 / 60.0;
    backend_ = nullptr;
    top_.reset();
    Node::collectUnowned();
}

}  // namespace eng
