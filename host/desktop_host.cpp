#include "host/desktop_host.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "core/director.h"
#include "nodes/scene.h"
#include "services/log.h"
#include "text/label.h"

#ifndef DDZ_VERSION
#define DDZ_VERSION "1.0.0"
#endif

namespace ddzhost {

namespace {
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}
}  // namespace

DesktopHost::DesktopHost(double videoSeconds) : videoSeconds_(videoSeconds > 0 ? videoSeconds : 0) {
    top_ = eng::create<eng::Node>();
    eng::Director::instance().setTopLayer(top_.get());
}

DesktopHost::~DesktopHost() {
    joinVideos();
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
    eng::logf(eng::LogPriority::Info, "host", "rewarded video type %d count %d: playing for %.1f s", rewardType, count,
              videoSeconds_);
    double wait = videoSeconds_;
    std::lock_guard<std::mutex> lock(mutex_);
    // The phone answers from a thread of its own; deliverReward hands the
    // answer to the main thread's queue.
    videos_.emplace_back([rewardType, count, wait] {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        eng::deliverReward(rewardType, count);
    });
}

void DesktopHost::joinVideos() {
    std::vector<std::thread> playing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing.swap(videos_);
    }
    for (auto& t : playing)
        if (t.joinable()) t.join();
}

void DesktopHost::reportAdPoint(int point) { eng::logf(eng::LogPriority::Info, "host", "ad point %d", point); }

std::string DesktopHost::appVersion() const { return DDZ_VERSION; }

std::string DesktopHost::phoneName() const {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
    return Host::phoneName();
}

int DesktopHost::powerPercent() const { return batteryPercent("/sys/class/power_supply"); }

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
        if (!cap.empty() && end && *end == '\0' && v >= 0 && v <= 100) {
            found = static_cast<int>(v);
            break;
        }
    }
    ::closedir(d);
    return found < 0 ? 100 : found;
}

}  // namespace ddzhost
