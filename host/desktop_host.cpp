/*
 * Serves the engine's host requests on a desktop: toasts become nodes on the director's top layer,
 * and rewarded videos become timed answers from one worker thread. showRewardedVideo queues a
 * video and playVideos delivers it when due, with mutex_ guarding the queue, the counters and the
 * stop flag, and changed_ waking whoever waits on them. Toast state has no lock, so showToast and
 * tick belong on the same thread. Destruction first waits for the pending answers, then stops the
 * worker.
 */
#include "host/desktop_host.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "core/director.h"
#include "nodes/scene.h"
#include "services/log.h"
#include "text/label.h"

#ifndef DDZ_VERSION
// Used only when the build does not define the version itself.
#define DDZ_VERSION "1.0.0"
#endif

namespace ddzhost {

namespace {
std::string firstLine(const std::string& path) {
    // A file that cannot be opened gives an empty string, which callers treat as no match.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}
}  // namespace

// Negative values and NaN both fail the comparison and become 0, so such a video is due at once.
DesktopHost::DesktopHost(double videoSeconds) : videoSeconds_(videoSeconds > 0 ? videoSeconds : 0) {
    top_ = eng::create<eng::Node>();
    eng::Director::instance().setTopLayer(top_.get());
}

DesktopHost::~DesktopHost() {
    // The order matters: queued answers are delivered first, then the worker is told to stop and
    // joined. Destroying a thread that is still joinable would end the program.
    joinVideos();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    if (player_.joinable()) player_.join();
    // The top layer is cleared only if it is still this host's own node.
    if (eng::Director::instance().topLayer() == top_.get()) eng::Director::instance().setTopLayer(nullptr);
}

void DesktopHost::showToast(const std::string& utf8Text) {
    eng::logf(eng::LogPriority::Info, "host", "toast: %s", utf8Text.c_str());
    if (toast_) toast_->removeFromParent();
    toastText_ = utf8Text;
    toastLeft_ = kToastSeconds;
    eng::Label* text = eng::Label::createWithSystemFont(utf8Text, "", 26);
    if (!text) return;
    text->setTextColor({255, 255, 255, 255});
    eng::Size s = text->contentSize();
    // The margins are 20 at each side and 10 above and below: text of 100 x 30 gets a 140 x 50
    // panel with its centre at (70, 25).
    auto* panel = eng::create<eng::ColourLayer>(eng::Color4{0, 0, 0, 170}, s.width + 40, s.height + 20);
    text->setPosition(s.width / 2 + 20, s.height / 2 + 10);
    panel->addChild(text);
    toast_ = panel;
    top_->addChild(panel);
    placeToast();
}

void DesktopHost::placeToast() {
    if (!toast_) return;
    eng::Size v = eng::Director::instance().visibleSize();
    eng::Size s = toast_->contentSize();
    toast_->setPosition(v.width / 2 - s.width / 2, v.height * 0.15f);
}

void DesktopHost::tick(double dt) {
    if (!toast_) return;
    placeToast();   // the window may have changed shape
    toastLeft_ -= dt;
    if (toastLeft_ <= 0) {
        toast_->removeFromParent();
        toast_.reset();
        toastText_.clear();
    }
}

std::string DesktopHost::currentToast() const { return toastText_; }

void DesktopHost::showRewardedVideo(int rewardType, int count) {
    // Each video lasts the same time, so successive calls queue in due order and the worker needs
    // to look only at the front.
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(videoSeconds_));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A refused video is counted and logged but never answered with a reward.
        if (videos_.size() >= kMaxVideos) {
            ++refused_;
            eng::logf(eng::LogPriority::Warn, "host", "rewarded video type %d count %d refused: %zu already playing",
                      rewardType, count, videos_.size());
            return;
        }
        // The worker starts with the first video. It blocks on mutex_ until this block ends, so it
        // finds the video already queued. If it cannot start, nothing is queued and a later call
        // tries again.
        if (!player_.joinable()) {
            try {
                player_ = std::thread([this] { playVideos(); });
            } catch (const std::system_error& e) {
                ++refused_;
                eng::logf(eng::LogPriority::Error, "host", "rewarded video type %d refused: no thread (%s)",
                          rewardType, e.what());
                return;
            }
        }
        videos_.push_back({due, rewardType, count});
    }
    eng::logf(eng::LogPriority::Info, "host", "rewarded video type %d count %d: playing for %.1f s", rewardType, count,
              videoSeconds_);
    // The worker and joinVideos wait on the same condition, so waking just one could wake the
    // wrong one.
    changed_.notify_all();
}

// The one thread of the videos: each answer at its due time, handed to the
// main thread's queue by deliverReward, like the phone's answer.
void DesktopHost::playVideos() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !videos_.empty(); });
        // A stop request alone does not end the loop; videos still queued are answered first.
        if (videos_.empty()) return;   // stopping with nothing left to answer
        const Video next = videos_.front();
        // The condition is the time alone, so a wake-up for a newly queued video does not cut this
        // one short.
        if (changed_.wait_until(lock, next.due, [&] { return std::chrono::steady_clock::now() >= next.due; })) {
            videos_.pop_front();
            // Raised under the same lock as the pop, so joinVideos never sees an empty list while
            // an answer is still on its way.
            ++delivering_;
            // The lock is released for the call, so other threads can queue or count videos
            // meanwhile.
            lock.unlock();
            eng::deliverReward(next.type, next.count);
            lock.lock();
            --delivering_;
            changed_.notify_all();
        }
    }
}

void DesktopHost::joinVideos() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Until every answer is on the main queue, not only off the list.
    changed_.wait(lock, [this] { return videos_.empty() && delivering_ == 0; });
}

std::size_t DesktopHost::videosPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A video whose answer is being delivered has already left the list and is not counted.
    return videos_.size();
}

std::size_t DesktopHost::videosRefused() {
    std::lock_guard<std::mutex> lock(mutex_);
    return refused_;
}

void DesktopHost::reportAdPoint(int point) { eng::logf(eng::LogPriority::Info, "host", "ad point %d", point); }

std::string DesktopHost::appVersion() const { return DDZ_VERSION; }

std::string DesktopHost::phoneName() const {
    // The zeroed array and the size less one keep a terminator in place even if the name is cut
    // off.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
    return Host::phoneName();
}

int DesktopHost::powerPercent() const { return batteryPercent("/sys/class/power_supply"); }

// The first battery with a valid reading decides. Without a folder, a battery or a valid reading
// the answer is 100.
int DesktopHost::batteryPercent(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 100;
    int found = -1;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string base = dir + "/" + name;
        if (firstLine(base + "/type") != "Battery") continue;
        std::string cap = firstLine(base + "/capacity");
        char* end = nullptr;
        long v = std::strtol(cap.c_str(), &end, 10);
        // The whole line must be a number: "57" is taken, while "57%" and "130" are passed over.
        // The empty test is needed because strtol also stops at the terminator for an empty line
        // and gives 0.
        if (!cap.empty() && end && *end == '\0' && v >= 0 && v <= 100) {
            found = static_cast<int>(v);
            break;
        }
    }
    ::closedir(d);
    return found < 0 ? 100 : found;
}

}  // namespace ddzhost
