/*
 * Passes the game's requests to the current host and brings reward answers back to the main
 * thread. The current host and the reward handler live in one shared state, which has no lock and
 * is therefore touched on the main thread only. deliverReward may run on any thread because it
 * leaves reading the handler to a task on the MainQueue. The recording host uses that path too,
 * answering videos from threads that it keeps until they are joined.
 */
#include "services/host.h"

#include "services/log.h"
#include "services/main_queue.h"

namespace eng {

namespace {

struct HostState {
    std::shared_ptr<Host> current;
    RewardHandler rewardHandler;
};

HostState& state() {
    static HostState s;
    return s;
}

NullHost& nullHost() {
    static NullHost h;
    return h;
}

}  // namespace

void NullHost::showToast(const std::string& utf8Text) {
    logf(LogPriority::Debug, "host", "toast (no host): %s", utf8Text.c_str());
}

void NullHost::showRewardedVideo(int rewardType, int count) {
    logf(LogPriority::Debug, "host", "rewarded video %d x %d (no host)", rewardType, count);
}

void NullHost::reportAdPoint(int point) {
    logf(LogPriority::Debug, "host", "ad point %d (no host)", point);
}

Host& host() {
    HostState& s = state();
    // The reference is good only while that host is set: setHost may drop its last owner, so fetch
    // it anew instead of storing it.
    return s.current ? *s.current : nullHost();
}

void setHost(std::shared_ptr<Host> h) {
    state().current = std::move(h);
}

void setRewardHandler(RewardHandler handler) {
    state().rewardHandler = std::move(handler);
}

void deliverReward(int rewardType, int count) {
    logf(LogPriority::Info, "host", "reward answer type = %d", rewardType);
    logf(LogPriority::Info, "host", "reward answer count = %d", count);
    MainQueue::instance().post([rewardType, count] {
        // Read on the main thread, where the handler is set.
        RewardHandler handler = state().rewardHandler;
        if (!handler) {
            logf(LogPriority::Warn, "host", "reward answer %d x %d dropped: no handler", rewardType, count);
            return;
        }
        handler(rewardType, count);
    });
}

// --- recording host ------------------------------------------------------

RecordingHost::~RecordingHost() {
    // Destroying a std::thread that is still joinable ends the program, so all of them are joined
    // before the members go.
    joinAnswers();
}

void RecordingHost::showToast(const std::string& utf8Text) {
    std::lock_guard<std::mutex> lock(mutex_);
    toasts_.push_back(utf8Text);
}

void RecordingHost::showRewardedVideo(int rewardType, int count) {
    bool answer = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        videos_.push_back(Video{rewardType, count});
        answer = autoAnswer_;
    }
    // Called after the lock is released, because answerFromThread takes the same mutex, which is
    // not recursive.
    if (answer) answerFromThread(rewardType, count);
}

void RecordingHost::reportAdPoint(int point) {
    std::lock_guard<std::mutex> lock(mutex_);
    adPoints_.push_back(point);
}

std::vector<std::string> RecordingHost::toasts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return toasts_;
}

std::vector<RecordingHost::Video> RecordingHost::videos() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return videos_;
}

std::vector<int> RecordingHost::adPoints() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return adPoints_;
}

// Clears the records only; the automatic answer setting and running threads are untouched.
void RecordingHost::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    toasts_.clear();
    videos_.clear();
    adPoints_.clear();
}

void RecordingHost::answerFromThread(int rewardType, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The thread gets copies of the two numbers and does not touch this object.
    answering_.emplace_back([rewardType, count] { deliverReward(rewardType, count); });
}

void RecordingHost::setAutoAnswer(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    autoAnswer_ = on;
}

void RecordingHost::joinAnswers() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the threads out under the lock but joins them without it, so other calls are not
        // blocked meanwhile. A joined answer has been posted; its handler still waits for the
        // queue to drain.
        threads.swap(answering_);
    }
    for (std::thread& t : threads) {
        if (t.joinable()) t.join();
    }
}

}  // namespace eng
