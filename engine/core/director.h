// The frame loop, the screen's geometry and the running scene.
//
// The caller drives time: `step(dt)` runs one frame of dt seconds (the desktop
// host measures real time, tests pass a fixed 1/60). One frame, always in this
// order:
//   1. drain the main-thread queue (functions posted from other threads);
//   2. run due schedules, then step actions;
//   3. advance a scene fade, then apply a pending scene replacement (the old
//      scene exits and is cleaned up: its actions, schedules and listeners stop);
//   4. render the running scene through the backend;
//   5. delete the nodes nobody holds any more.
// Input (touches, keys) arrives between frames and is dispatched at once.
// Anything scheduled or run during frame N, or between frames N and N+1, makes
// its first step in frame N+1.
//
// A stopped loop (the app in the background) runs no frames: `step` does
// nothing, so actions and schedules freeze and queued functions wait. The first
// frame after `resumeLoop` counts at most one frame interval, whatever dt says,
// so the time spent stopped is not counted.
#pragma once

#include <cstdint>

#include "core/action_manager.h"
#include "core/render.h"
#include "core/scheduler.h"
#include "events/events.h"
#include "nodes/geometry.h"
#include "nodes/node.h"

namespace eng {

class Scene;

// The visible width stays the design width; the visible height follows the
// window's aspect ratio.
enum class ResolutionPolicy { FixedWidth };

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Director {
public:
    static Director& instance();

    // ---- geometry ----
    void setDesignResolution(float width, float height, ResolutionPolicy policy = ResolutionPolicy::FixedWidth);
    Size designSize() const { return design_; }
    // The window (or phone screen) size in pixels; sizes of 0 or less are refused.
    void setFrameSize(float width, float height);
    Size frameSize() const { return frame_; }
    Size visibleSize() const;
    Vec2 visibleOrigin() const { return {0, 0}; }
    // A window pixel (origin top-left) in design units (origin bottom-left).
    Vec2 windowToDesign(Vec2 pixel) const;

    void setFrameInterval(double seconds);
    double frameInterval() const { return interval_; }
    void setSurfaceAttributes(const SurfaceAttributes& a) { surface_ = a; }
    const SurfaceAttributes& surfaceAttributes() const { return surface_; }

    // ---- scenes ----
    // The first scene enters at once. With a scene already running this is a
    // replacement.
    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame; a second request in the same
    // frame wins over the first. Null is ignored.
    void replaceScene(Scene* scene);
    // The same, then the new scene shows from under `colour` fading away over
    // `seconds`.
    void replaceSceneWithFade(Scene* scene, float seconds, Color3 colour = {0, 0, 0});
    Scene* runningScene() const { return running_.get(); }
    Scene* pendingScene() const { return pending_.get(); }
    // A scene that is going away: from the moment its replacement is asked
    // for, the running scene takes no more input (touches, keys; a touch held
    // down is cancelled, see EventDispatcher::setInputGate) and nothing should
    // open on it or charge for it. True for a node of the running scene while
    // a replacement is pending, and for a node that is in no running scene.
    bool isLeaving(const Node* node) const;
    // Alpha (0..255) of the fade colour over the scene right now.
    uint8_t fadeAlpha() const;

    // ---- the loop ----
    // Runs one frame; answers false when the loop is stopped (or when called from
    // inside a frame or an input callback, which is refused: nodes in use there
    // must not be collected).
    bool step(double dt);
    void stopLoop();
    void resumeLoop();
    bool isLoopRunning() const { return loopRunning_; }
    uint64_t frameCount() const { return frames_; }
    // Total time the frames have counted.
    double totalTime() const { return totalTime_; }

    // ---- input, in design units ----
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    void keyPressed(int code);
    void keyReleased(int code);

    // ---- parts ----
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    EventDispatcher& events() { return events_; }
    // Not owned; null draws nothing.
    void setRenderBackend(RenderBackend* backend) { backend_ = backend; }
    // A node tree drawn over the scene and the fade every frame (FrameInfo::top);
    // held by the director until replaced (null: none). It is not in the scene:
    // it runs no actions or listeners.
    void setTopLayer(Node* node) { top_ = Ref<Node>(node); }
    Node* topLayer() const { return top_.get(); }
    RenderBackend* renderBackend() const { return backend_; }

    // Ends the running scene and drops every schedule, action, listener and
    // pending scene, then collects unowned nodes; the loop runs again and the
    // geometry returns to the design size. For tests and shutdown; refused from
    // inside a frame or an input callback.
    void reset();

private:
    Director();
    void applyPendingScene();

    Size design_{960, 640};
    Size frame_{960, 640};
    double interval_ = 1.0 / 60.0;
    SurfaceAttributes surface_;

    Ref<Scene> running_;
    Ref<Scene> pending_;
    float pendingFade_ = 0;
    Color3 pendingFadeColour_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    Color3 fadeColour_;

    bool loopRunning_ = true;
    bool justResumed_ = false;
    bool inFrame_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0;

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    RenderBackend* backend_ = nullptr;
    Ref<Node> top_;
};

}  // namespace eng
