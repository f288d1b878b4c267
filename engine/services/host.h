// The host around the game: toasts, rewarded videos and ad points go out to it;
// reward answers come back from it, possibly on a thread of its own.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class Host {
public:
    virtual ~Host() = default;

    virtual void showToast(const std::string& utf8Text) = 0;
    // Asks for a rewarded video; the host answers later through deliverReward.
    virtual void showRewardedVideo(int rewardType, int count) = 0;
    virtual void reportAdPoint(int point) = 0;

    // Fixed answers of this build; a host may override them.
    virtual std::string appVersion() const { return "1.0.0"; }
    virtual std::string phoneName() const { return "Velkaro"; }
    virtual int powerPercent() const { return 100; }
};

// Logs what it is asked and does nothing else (no answer ever comes).
class NullHost : public Host {
public:
    void showToast(const std::string& utf8Text) override;
    void showRewardedVideo(int rewardType, int count) override;
    void reportAdPoint(int point) override;
};

// The current host; a NullHost until one is set. Main thread.
Host& host();
void setHost(std::shared_ptr<Host> h);      // nullptr restores the NullHost

// The game's handler of reward answers, called on the main thread.
using RewardHandler = std::function<void(int rewardType, int count)>;
void setRewardHandler(RewardHandler handler);   // main thread

// The host's reward answer; callable from any thread. It logs the answer and
// posts it to the MainQueue, so the handler runs on the main thread at the next
// drain, in the order the answers arrived. With no handler set, the answer is
// logged and dropped.
void deliverReward(int rewardType, int count);

// Records every call for tests. It can answer a video from a thread of its
// own, as a real host may, either on request or automatically.
class RecordingHost : public Host {
public:
    struct Video {
        int type;
        int count;
    };

    ~RecordingHost() override;   // waits for its answering threads

    void showToast(const std::string& utf8Text) override;
    void showRewardedVideo(int rewardType, int count) override;
    void reportAdPoint(int point) override;

    std::vector<std::string> toasts() const;
    std::vector<Video> videos() const;
    std::vector<int> adPoints() const;
    void clear();

    // Answers from a new thread: deliverReward(type, count) there.
    void answerFromThread(int rewardType, int count);
    // When on, every video asked is answered with its own type and count from a
    // new thread.
    void setAutoAnswer(bool on);
    // Waits until every answering thread has delivered its answer.
    void joinAnswers();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> toasts_;
    std::vector<Video> videos_;
    std::vector<int> adPoints_;
    bool autoAnswer_ = false;
    std::vector<std::thread> answering_;
};

}  // namespace eng
