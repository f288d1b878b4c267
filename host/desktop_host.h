// The Host interface answered on the desktop the way a phone would: a toast is
// text drawn over the screen for two seconds, a rewarded video is a short wait
// answered from another thread (through the main-thread queue, like the
// phone's answer), ad points are logged. All videos share one thread, started
// at the first request; at most kMaxVideos wait at once, and a request past
// that is refused (logged, never answered: a video that did not play) rather
// than costing a thread each. Version from the build, the device
// name from the machine, the battery level from the system when it has one.
#pragma once

#include <condition_variable>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "nodes/node.h"
#include "services/host.h"

namespace ddzhost {

class DesktopHost : public eng::Host {
public:
    static constexpr double kToastSeconds = 2.0;
    static constexpr std::size_t kMaxVideos = 16;

    // `videoSeconds`: how long a simulated video "plays" before its answer.
    explicit DesktopHost(double videoSeconds = 1.0);
    ~DesktopHost() override;   // waits for the videos still playing, then stops their thread
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void showToast(const std::string& utf8Text) override;
    void showRewardedVideo(int rewardType, int count) override;
    void reportAdPoint(int point) override;

    std::string appVersion() const override;
    std::string phoneName() const override;
    int powerPercent() const override;

    // Ages the toast by a frame's time; the runner calls it every frame.
    void tick(double dt);
    // The text shown now ("" when no toast is up).
    std::string currentToast() const;
    // Waits until every video asked for has answered.
    void joinVideos();
    // Videos asked for and not answered yet; requests refused so far.
    std::size_t videosPlaying();
    std::size_t videosRefused();

    // The battery level read from a power-supply folder laid out like
    // /sys/class/power_supply (tests pass their own); 100 without a battery.
    static int batteryPercent(const std::string& powerSupplyDir);

private:
    void placeToast();

    double videoSeconds_;
    eng::Ref<eng::Node> top_;     // the director's top layer while we live
    eng::Ref<eng::Node> toast_;   // the toast's panel, a child of top_
    std::string toastText_;
    double toastLeft_ = 0;

    struct Video {
        std::chrono::steady_clock::time_point due;
        int type, count;
    };
    void playVideos();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Video> videos_;   // in order of their due times (all play equally long)
    std::size_t refused_ = 0;
    int delivering_ = 0;         // answers taken off the list and not yet handed to the main queue
    bool stopping_ = false;
    std::thread player_;
};

}  // namespace ddzhost
