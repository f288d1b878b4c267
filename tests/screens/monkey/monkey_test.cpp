// The game under random input, from the launch on, for many virtual minutes:
// the game started as GameApp starts it (splash, loading page, lobby), then a
// seeded stream of taps on random points and on the live buttons of whatever
// is on screen (so every dialog is reached the way a player reaches it, new
// dialogs included), several taps in one frame, drags across the hand, the
// back and menu keys, the app sent to the background and back, window
// resizes and idle spells. Rewarded videos are answered a little later, or
// never (a video broken off). All along it checks:
//   - no hang: a table left alone with no dialog on it moves on;
//   - no dialog on top without a way out (a live button on it);
//   - the live nodes stay bounded;
//   - every change of the coins is explained: in the lobby a reward answer
//     by what it pays, the day's sign-in claim by its day's coins, a mission
//     claimed by its reward, a spin of the open wheel by one of its prizes; at
//     the table a round's start (a
//     level's entry fee), its end (the settlement's figure) or an answer;
//   - after every round the coins shown are the stored ones, and at the end
//     the record loads whole with them.
// A few seeds for a few virtual minutes each in the suite; DDZ_MONKEY_SEEDS
// and DDZ_MONKEY_MINUTES make it longer, DDZ_MONKEY_FIRST_SEED picks other
// seeds (fuzz/soak.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <map>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/director.h"
#include "screens/app/game_app.h"
#include "screens/app/loading.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/harness.h"
#include "screens/lobby/main_scene.h"
#include "screens/services/host_bridge.h"
#include "services/host.h"
#include "session/ddz_project.h"
#include "session/single_game.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"
#include "widgets/widget.h"

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

class MonkeyTest : public screen_test::ScreenHarness, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Start from empty caches, as a new process does.
        eng::FrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        MainScene::links() = {};
    }
    void TearDown() override {
        MainScene::links() = {};
        ScreenHarness::TearDown();
    }

    // ---- what is on screen ----
    MainScene* lobby() const { return dynamic_cast<MainScene*>(screen()); }
    GameScene* table() const { return dynamic_cast<GameScene*>(screen()); }
    std::vector<dialog_frame::DialogLayer*> dialogs() const {
        std::vector<dialog_frame::DialogLayer*> out;
        if (eng::Scene* s = eng::Director::instance().runningScene())
            for (eng::Node* c : s->children())
                if (auto* d = dynamic_cast<dialog_frame::DialogLayer*>(c); d && d->opacity() > 0) out.push_back(d);
        return out;
    }
    // Every enabled, visible, running widget under `root`.
    static void liveWidgets(eng::Node* root, std::vector<eng::Widget*>& out) {
        if (!root || !root->isVisible()) return;
        if (auto* w = dynamic_cast<eng::Widget*>(root); w && w->isEnabled() && w->isRunning()) out.push_back(w);
        for (eng::Node* c : root->children()) liveWidgets(c, out);
    }
    std::vector<eng::Widget*> liveButtons() const {
        std::vector<eng::Widget*> out;
        liveWidgets(eng::Director::instance().runningScene(), out);
        return out;
    }
    std::string where() const {
        std::ostringstream o;
        o << "seed " << GetParam() << ", frame " << eng::Director::instance().frameCount() << ", "
          << (lobby() ? "lobby" : table() ? "table" : "other");
        for (auto* d : dialogs()) o << " +" << d->name();
        return o.str();
    }

    // ---- the checks, after every step ----
    void check() {
        const int now = coins();
        const int delta = now - coinsBefore_;
        const int playEnd = ddzProject::CheckCurrentPlayEnd();
        if (delta != 0) {
            bool explained = false;
            for (int paid : answersPaid_) explained |= delta == paid;
            // Leaving a table in mid-round gives the round up: the abandonment's
            // loss, taken as the table goes.
            if (wasTable_ && lastPlayEnd_ == -1 && delta < 0) explained = true;
            explained |= lobbyRewardExplains(delta);
            if (table()) {
                // A round's end pays the settlement; a level's deal takes its fee.
                if (playEnd != -1 && lastPlayEnd_ == -1) {
                    Manager_Account account{};
                    if (ddzProject::manager_GetPlayEndAccount(&account) == 0) {
                        if (table()->isEndgame()) explained = true;   // a level's own settlement
                        else explained |= now == account.m_CenterRemanderScore;
                    }
                }
                if (playEnd == -1 && table()->isEndgame()) explained |= delta == -kCrackEntryFee;
                // A round end and an answer in the same step.
                for (int paid : answersPaid_)
                    explained |= playEnd != -1 && lastPlayEnd_ == -1 && paid != 0;
            }
            EXPECT_TRUE(explained) << "coins " << coinsBefore_ << " -> " << now << " unexplained; " << where();
        }
        if (table() && playEnd != -1 && lastPlayEnd_ == -1) {
            ++rounds_;
            // The round is stored as it ended: the record's coins are the shown ones.
            UserInfo_st info{};
            ASSERT_EQ(ddzProject::manager_GetPlayerInfo(&info, 1), 0);
            EXPECT_EQ(static_cast<int>(info.m_Score), now) << where();
        }
        lastPlayEnd_ = playEnd;
        rewards_ = lobbyRewards();
        wasTable_ = table() != nullptr;
        coinsBefore_ = now;
        answersPaid_.clear();

        const std::size_t nodes = eng::Node::liveCount();
        maxNodes_ = std::max(maxNodes_, nodes);
        EXPECT_LT(nodes, kNodeBound) << where();

        // A dialog on top has a way out.
        for (dialog_frame::DialogLayer* d : dialogs()) {
            std::vector<eng::Widget*> out;
            liveWidgets(d, out);
            auto& seen = dialogSeen_[d];
            if (!out.empty()) seen = 0;
            else if (++seen > 120) ADD_FAILURE() << "dialog " << d->name() << " has no live button; " << where();
        }
        // No hang: a table left alone moves on.
        const std::string sig = signature();
        if (sig != lastSignature_) {
            lastSignature_ = sig;
            stillFrames_ = 0;
        } else if (table() && dialogs().empty() && ++stillFrames_ > 60 * 90) {
            ADD_FAILURE() << "the table stands still for 90 s; " << where();
            stillFrames_ = 0;
        }
    }
    std::string signature() const {
        std::ostringstream o;
        o << screen() << ' ' << ddzProject::CheckCurrentPlayEnd() << ' ' << dialogs().size();
        if (GameScene* t = table()) o << ' ' << t->handCards().size() << ' ' << t->children().size();
        return o.str();
    }

    // One frame, then the checks; answers the videos that are due.
    void step() {
        frames(1);
        ++frame_;
        const auto asked = host->videos();
        for (std::size_t i = videosSeen_; i < asked.size(); ++i) {
            // Most videos are watched to the end, a few broken off.
            if (rng_() % 8 == 0) continue;
            due_.push_back({frame_ + 30 + static_cast<int>(rng_() % 240), asked[i].type, asked[i].count});
        }
        videosSeen_ = asked.size();
        for (auto it = due_.begin(); it != due_.end();) {
            if (it->frame > frame_) {
                ++it;
                continue;
            }
            const int before = coins();
            JniCallCplus::getInstance()->getRewardsType(it->type, it->count);
            answersPaid_.push_back(coins() - before);
            const int paid = coins() - before;
            EXPECT_TRUE(paid == 0 || paid == it->count) << "answer " << it->type << " paid " << paid << "; " << where();
            it = due_.erase(it);
        }
        check();
    }
    void steps(int n) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) step();
    }

    // ---- the input ----
    eng::Vec2 randomPoint() {
        const eng::Size v = eng::Director::instance().visibleSize();
        return {static_cast<float>(rng_() % static_cast<unsigned>(v.width)),
                static_cast<float>(rng_() % static_cast<unsigned>(std::max(1.0f, v.height)))};
    }
    void tapSomething() {
        std::vector<eng::Widget*> buttons = liveButtons();
        if (!buttons.empty() && rng_() % 4 != 0)
            tapAt(centreOf(buttons[rng_() % buttons.size()]));
        else
            tapAt(randomPoint());
    }
    void act() {
        const unsigned r = rng_() % 100;
        if (r < 45) {
            tapSomething();
        } else if (r < 55) {
            // Two or three fingers in one frame.
            for (int i = 2 + rng_() % 2; i > 0; --i) tapSomething();
        } else if (r < 60) {
            // The same button again and again.
            std::vector<eng::Widget*> buttons = liveButtons();
            if (!buttons.empty()) {
                const eng::Vec2 p = centreOf(buttons[rng_() % buttons.size()]);
                for (int i = 2 + rng_() % 4; i > 0; --i) {
                    tapAt(p);
                    if (rng_() % 2) step();
                }
            }
        } else if (r < 70) {
            // Across the hand, or anywhere.
            const eng::Vec2 from = rng_() % 2 ? eng::Vec2{float(rng_() % 960), float(40 + rng_() % 120)} : randomPoint();
            const eng::Vec2 to = rng_() % 2 ? eng::Vec2{float(rng_() % 960), from.y} : randomPoint();
            drag(from, to, 2 + rng_() % 10, rng_() % 6 == 0);
        } else if (r < 77) {
            key(eng::kKeyBack);
        } else if (r < 79) {
            key(eng::kKeyMenu);
        } else if (r < 82) {
            app_->enterBackground();
            frames(3);   // nothing runs
            app_->enterForeground();
        } else if (r < 85) {
            static const eng::Size shapes[] = {{960, 640}, {1280, 720}, {800, 800}, {2400, 1080}, {1024, 768}};
            const eng::Size s = shapes[rng_() % (sizeof shapes / sizeof shapes[0])];
            eng::Director::instance().setFrameSize(s.width, s.height);
        } else if (r < 90) {
            steps(60 * (5 + static_cast<int>(rng_() % 60)));   // an idle spell
        }
        steps(1 + static_cast<int>(rng_() % 40));
    }

    static constexpr std::size_t kNodeBound = 20000;

    // What the lobby's reward dialogs may pay, read from the logic before a
    // step: whether the day's sign-in waits and its day, which missions wait
    // to be claimed, whether the wheel is open.
    struct LobbyRewards {
        bool signInWaits = false;
        int signInDay = 0;
        std::vector<int> missionsWaiting;
        bool wheelOpen = false;
    };
    static constexpr int kMissionIds[] = {755, 756, 757, 758, 759, 751, 752, 753, 754, 701, 702, 705, 703, 704};
    static constexpr int kWheelPrizes[] = {1000, 2000, 4000, 8000, 10000, 20000, 50000};
    static bool onScene(const char* name) {
        eng::Scene* scene = eng::Director::instance().runningScene();
        return scene && scene->childByName(name);
    }
    static LobbyRewards lobbyRewards() {
        LobbyRewards r;
        r.signInWaits = ddzProject::manager_GetddzLianXuUsed(0) == 0;
        r.signInDay = std::clamp(ddzProject::manager_GetddzLianXuTry(), 1, 7);
        for (int id : kMissionIds)
            if (ddzProject::GetRenWuTry(id) == 0) r.missionsWaiting.push_back(id);
        r.wheelOpen = onScene("turnrafflelayer");
        return r;
    }
    // A change of the coins one of the lobby's rewards accounts for: the
    // sign-in taken in this step (800 coins a streak day), the missions taken
    // in it (their rewards together), or a prize of a wheel open before or
    // after it.
    bool lobbyRewardExplains(int delta) const {
        const LobbyRewards now = lobbyRewards();
        int taken = 0;
        if (rewards_.signInWaits && !now.signInWaits) taken += 800 * rewards_.signInDay;
        for (int id : rewards_.missionsWaiting)
            if (ddzProject::GetRenWuTry(id) != 0) taken += ddzProject::GetRenWuGold(id);
        if (taken != 0 && delta == taken) return true;
        if (rewards_.wheelOpen || now.wheelOpen)
            for (int prize : kWheelPrizes)
                if (delta == prize || delta == prize + taken) return true;
        return false;
    }
    LobbyRewards rewards_;

    std::mt19937 rng_;
    GameApp* app_ = nullptr;
    int frame_ = 0;
    int coinsBefore_ = 0;
    int lastPlayEnd_ = -1;
    bool wasTable_ = false;
    int rounds_ = 0;
    std::size_t maxNodes_ = 0;
    std::vector<int> answersPaid_;
    struct Due {
        int frame, type, count;
    };
    std::vector<Due> due_;
    std::size_t videosSeen_ = 0;
    std::map<const void*, int> dialogSeen_;
    std::string lastSignature_;
    int stillFrames_ = 0;
};

TEST_P(MonkeyTest, RandomInputFromTheLaunchOn) {
    rng_.seed(GetParam());
    GameApp app(DDZ_ART_DIR);
    app_ = &app;
    ASSERT_TRUE(app.launch());
    coinsBefore_ = coins();
    rewards_ = lobbyRewards();
    // The splash and the loading page, then the lobby.
    // The atlases load on a worker thread: give it real time between frames.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!lobby() && std::chrono::steady_clock::now() < limit) {
        step();
        if (frame_ > 60 * 6) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(lobby(), nullptr) << "no lobby after the loading page";
    const int minutes = envInt("DDZ_MONKEY_MINUTES", 10);
    const int end = frame_ + minutes * 60 * 60;
    while (frame_ < end && !HasFatalFailure()) {
        act();
        // A player below the rooms' floor gets coins from the coins video; keep
        // the session playing rooms now and then.
        if (coins() < 500 && lobby() && rng_() % 50 == 0) {
            ASSERT_EQ(ddzProject::manager_DataEntryTryGold(20000), 0);
            coinsBefore_ = coins();
        }
    }
    // Settle: no dialog waits for an answer that never comes, the last frames run.
    due_.clear();
    steps(5);
    const int shown = coins();
    std::printf("seed %u: %d frames, %d rounds, %zu videos, at most %zu nodes\n", GetParam(), frame_, rounds_,
                host->videos().size(), maxNodes_);

    // The record loads whole with the coins shown.
    eng::Director::instance().reset();
    ddzProject::UnInit();
    ASSERT_EQ(ddzProject::Init(data.path().c_str()), 0);
    EXPECT_EQ(coins(), shown);
}

unsigned firstSeed() { return static_cast<unsigned>(envInt("DDZ_MONKEY_FIRST_SEED", 1)); }
unsigned seedCount() { return static_cast<unsigned>(envInt("DDZ_MONKEY_SEEDS", 3)); }

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Range(firstSeed(), firstSeed() + seedCount()));

}  // namespace
