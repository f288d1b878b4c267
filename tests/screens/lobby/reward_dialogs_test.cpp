// The lobby's reward dialogs opened from their buttons and the sign-in pop-up,
// over pinned days: every reward paid once, stored, and shown as stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "cards/utils.h"
#include "lobby_harness.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/services/host_bridge.h"
#include "session/single_game.h"
#include "widgets/progress_bar.h"
#include "widgets/scroll_view.h"

namespace {

using lobby_test::LobbyHarness;
using screen_test::kNoon;

// The clock counts in seconds, so `kNoon + n * kDay` is the same time of day n days later.
constexpr int64_t kDay = 86400;

// Shared by all the reward tests. `now` is the fixture's copy of the pinned clock: `restartOn` and
// `advance` write both, so a test that changes `now` by hand moves the game's clock only at the
// next `advance`.
class RewardDialogsTest : public LobbyHarness {
protected:
    // A fatal failure or a skip in the base `SetUp` only returns to here, so it is checked before
    // the dialogs and the bridge are set up on a harness that may be half built.
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registerRewardDialogs();
        JniCallCplus::install();
        now = kNoon;
    }
    void TearDown() override {
        // `drawSource` is static and outlives the test. Without this a draw fixed by `drawNext`
        // would still be in place for the next test, and the one that reads the random source
        // would see a single sector.
        TurnRaffleDialog::drawSource = [] { return GetMyRand(); };
        LobbyHarness::TearDown();
    }

    // A new start of the game on a later day: the record is read again, and
    // the login streak moves on.
    void restartOn(int64_t seconds) {
        // The order matters: the old session is closed before the clock moves, and the clock is
        // pinned before `Init`, so the record is read with the new day already in force.
        now = seconds;
        ASSERT_EQ(ddzProject::UnInit(), 0);
        PinClock(seconds);
        ASSERT_EQ(ddzProject::Init(data.path().c_str()), 0);
    }
    // The coins as stored: read back by a fresh start on the same day.
    int storedCoins() {
        // This really restarts the session, so callers that want to compare with the coins before
        // it keep them in a local first. The check on `Init` is an EXPECT because an ASSERT cannot
        // be used in a function that returns a value.
        ddzProject::UnInit();
        EXPECT_EQ(ddzProject::Init(data.path().c_str()), 0);
        return coins();
    }
    // Frames and the pinned clock move on together.
    void advance(double seconds) {
        // The clock takes whole seconds while the frames run the exact time: `advance(2.05)` pins
        // the clock 2 s on and runs 2.05 s of frames, and `advance(0.3)` leaves the clock where it
        // was. The small extra carries frame timers past a full second. The clock jumps first, so
        // code run by these frames sees the end time throughout.
        now += static_cast<int64_t>(std::lround(seconds));
        PinClock(now);
        runFor(seconds);
    }
    // Today's reward taken before the lobby opens: no sign-in pop-up over the
    // dialog under test.
    void noPopUp() { ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0); }
    // Stands in for the host reporting a finished video. Only a type and a count are passed, so an
    // answer cannot say which request it belongs to; tests with several requests depend on the
    // order of the answers.
    void answer(int type, int count) { JniCallCplus::getInstance()->getRewardsType(type, count); }
    // Counts every request recorded so far, answered or not, so a test compares with a running
    // total. Each comparison adds 0 or 1.
    std::size_t videosOf(int type) const {
        std::size_t n = 0;
        for (const auto& v : host->videos()) n += v.type == type;
        return n;
    }
    // A running total as well: the recorder keeps its calls across restarts and new lobbies within
    // a test. The path is matched by a part of it, so folder and extension do not matter.
    std::size_t goldSounds() const {
        std::size_t n = 0;
        for (const auto& c : audio->calls())
            n += c.op == eng::RecordingAudioBackend::Op::PlayEffect && c.path.find("special_genbean") != std::string::npos;
        return n;
    }
    std::size_t layersNamed(const std::string& name) const {
        std::size_t n = 0;
        for (eng::Node* c : eng::Director::instance().runningScene()->children()) n += c->name() == name;
        return n;
    }
    // Taps a node on a dialog layer by path from the layer.
    void tapOn(const char* layer, const std::string& path) {
        // Visibility is not checked, so a hidden node is still found and tapped where it stands;
        // the sign-in test uses this to press buttons that have gone. The ASSERTs leave only this
        // helper, and the calling test goes on after a failure.
        eng::Node* l = sceneChild(layer);
        ASSERT_NE(l, nullptr) << layer;
        eng::Node* n = l->findByPath(path);
        ASSERT_NE(n, nullptr) << path;
        tapNode(n);
    }
    // Null stands for a missing layer as well as a missing node, which lets `shown` and the label
    // readers below be called while a dialog is closed.
    eng::Node* onLayer(const char* layer, const std::string& path) const {
        eng::Node* l = sceneChild(layer);
        return l ? l->findByPath(path) : nullptr;
    }
    // False means hidden or not there at all. Tests that need the node to exist reach it through
    // `tapOn` or `onLayer` too.
    bool shown(const char* layer, const std::string& path) const {
        eng::Node* n = onLayer(layer, path);
        return n && n->isVisible();
    }

    int64_t now = kNoon;
};

// ---- sign-in ----------------------------------------------------------------

// A cell's marks: "L" lit, "C" claimed, "-" neither, one letter a day.
std::string cellMarks(eng::Node* bg) {
    // Two more marks show a broken dialog: "?" for a missing cell and "!" for one both lit and
    // claimed. No expected string holds either, so both fail the comparison and show which day is
    // wrong. On the third day of a streak, before the claim, the result is "CCL----".
    std::string marks;
    for (int i = 1; i <= 7; ++i) {
        eng::Node* cell = bg->childByName("mrdlsbg" + std::to_string(i));
        if (!cell) {
            marks += '?';
            continue;
        }
        const bool lit = cell->childByName("light")->isVisible();
        const bool claimed = cell->childByName("claimed")->isVisible();
        marks += lit && claimed ? '!' : lit ? 'L' : claimed ? 'C' : '-';
    }
    return marks;
}

// Each round is one day: restart, wait for the pop-up, claim, press again, close, then open a
// second lobby on the same day. The days follow one another without a gap, so the streak grows by
// one a round. The reward is 800 times the day of the streak, capped at day 7, and the video adds
// four times that: day 3 pays 2400 with 9600 on offer, and days 7, 8 and 9 all pay 5600 with
// 22400.
TEST_F(RewardDialogsTest, SignInOverNineDaysPopsUpWhileDuePaysOnceAndShowsLongStreaksAsDaySeven) {
    struct Day {
        int64_t at;          // days after the first
        bool video;          // the video claim, else the plain one
        int pays;            // today's reward
        int bonus;           // the video asked for
        const char* before;  // the cells at opening
        const char* after;   // and a second after the claim
    } days[] = {
        {0, false, 800, 3200, "L------", "C------"},
        {1, true, 1600, 6400, "CL-----", "CC-----"},
        {2, false, 2400, 9600, "CCL----", "CCC----"},
        {3, true, 3200, 12800, "CCCL---", "CCCC---"},
        {4, false, 4000, 16000, "CCCCL--", "CCCCC--"},
        {5, false, 4800, 19200, "CCCCCL-", "CCCCCC-"},
        {6, true, 5600, 22400, "CCCCCCL", "CCCCCCC"},
        {7, false, 5600, 22400, "CCCCCCL", "CCCCCCC"},   // day 8: shown and paid as day 7
        {8, true, 5600, 22400, "CCCCCCL", "CCCCCCC"},
    };
    // The host and the audio recorder are not cleared between days, so the counts are kept here
    // and raised at each expected request or sound.
    std::size_t videos = 0, sounds = 0;
    for (const Day& d : days) {
        SCOPED_TRACE("day " + std::to_string(d.at + 1));
        restartOn(kNoon + d.at * kDay);
        const int start = coins();
        openLobby();
        // The two waits stand on either side of the pop-up's delay: nothing at 0.4 s, open at 0.6
        // s.
        runFor(0.4);
        EXPECT_EQ(sceneChild("loginlayer"), nullptr) << "the pop-up comes after 0.5 s";
        runFor(0.2);
        ASSERT_TRUE(LoginDialog::isOpen) << "today's reward is due: the pop-up";
        eng::Node* bg = onLayer("loginlayer", "loginbg");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(cellMarks(bg), d.before);
        EXPECT_TRUE(shown("loginlayer", "loginbg/zclqBtn"));
        EXPECT_TRUE(shown("loginlayer", "loginbg/mrdlBtn"));
        // Taken before the claim, to be compared once the cells have changed: a rebuild that added
        // a second set of cells would raise it.
        const std::size_t children = bg->childCount();

        const char* button = d.video ? "loginbg/mrdlBtn" : "loginbg/zclqBtn";
        tapOn("loginlayer", button);
        // The video claim pays the day's plain reward at the tap too; only the bonus waits for the
        // answer. Day 2 gives 1600 here and 6400 after the video, 8000 in all.
        EXPECT_EQ(coins(), start + d.pays);
        EXPECT_EQ(goldSounds(), ++sounds);
        EXPECT_FALSE(shown("loginlayer", "loginbg/zclqBtn")) << "both buttons go at the first claim";
        EXPECT_FALSE(shown("loginlayer", "loginbg/mrdlBtn"));
        if (d.video) {
            ASSERT_EQ(host->videos().size(), ++videos);
            EXPECT_EQ(host->videos().back().type, RT_SignIn);
            EXPECT_EQ(host->videos().back().count, d.bonus);
        }
        // Pressing where the buttons were asks and pays nothing more.
        tapOn("loginlayer", "loginbg/zclqBtn");
        // On a plain day this press must not turn the finished claim into a video request, so the
        // total of videos stays as it was.
        tapOn("loginlayer", "loginbg/mrdlBtn");
        EXPECT_EQ(host->videos().size(), videos);
        EXPECT_EQ(coins(), start + d.pays);
        EXPECT_EQ(coinLabel(), std::to_string(coins())) << "refresh_data rewrote the lobby's coins";
        // The cells change within a second of the claim, and the extra 0.05 s carries the frames
        // past that moment. `bg` is still the node found at opening, since the layer has not been
        // closed.
        runFor(1.05);
        EXPECT_EQ(cellMarks(bg), d.after);
        EXPECT_EQ(bg->childCount(), children) << "the cells were updated in place";
        if (d.video) {
            answer(RT_SignIn, host->videos().back().count);
            EXPECT_EQ(coins(), start + d.pays + d.bonus);
        }
        // Held in a local because `storedCoins` restarts the game: the value read back is compared
        // with what was held before the restart, not with itself.
        const int paid = coins();
        tapOn("loginlayer", "loginbg/closebtn");
        runFor(0.25);
        EXPECT_EQ(sceneChild("loginlayer"), nullptr);
        EXPECT_EQ(coinLabel(), std::to_string(paid));
        EXPECT_EQ(storedCoins(), paid);

        // Claimed: a new lobby the same day pops nothing up, and its button
        // shows today's cell claimed without buttons.
        openLobby();
        // Longer than the pop-up's 0.5 s delay, so a missing layer means it was not due, not that
        // it was still to come.
        runFor(0.6);
        EXPECT_EQ(sceneChild("loginlayer"), nullptr);
        ASSERT_TRUE(tap("middlenode/entries/login"));
        ASSERT_TRUE(LoginDialog::isOpen);
        EXPECT_EQ(cellMarks(onLayer("loginlayer", "loginbg")), d.after);
        EXPECT_FALSE(shown("loginlayer", "loginbg/zclqBtn"));
        EXPECT_FALSE(shown("loginlayer", "loginbg/mrdlBtn"));
        tapOn("loginlayer", "loginbg/closebtn");
        runFor(0.25);
    }
}

// The dialog decided what to offer when it opened, so it learns of the refusal only from the claim
// itself. Both buttons have to stay, with no coins, sound or video, because the screen may change
// only after the logic has accepted.
TEST_F(RewardDialogsTest, SignInClaimTheFacadeRefusesChangesNothingOnScreen) {
    openLobby();
    runFor(0.6);
    ASSERT_TRUE(LoginDialog::isOpen);
    eng::Node* bg = onLayer("loginlayer", "loginbg");
    // Taken behind the dialog's back: the dialog still offers it.
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    const int paid = coins();
    for (const char* button : {"loginbg/zclqBtn", "loginbg/mrdlBtn"}) {
        SCOPED_TRACE(button);
        tapOn("loginlayer", button);
        // Longer than an accepted claim needs to turn its cell, so a late change after a refusal
        // would be seen here.
        runFor(1.1);
        EXPECT_EQ(coins(), paid);
        EXPECT_EQ(cellMarks(bg), "L------");
        EXPECT_TRUE(shown("loginlayer", "loginbg/zclqBtn"));
        EXPECT_TRUE(shown("loginlayer", "loginbg/mrdlBtn"));
        EXPECT_EQ(goldSounds(), 0u);
        EXPECT_TRUE(host->videos().empty()) << "no video for a reward not paid";
    }
}

// ---- missions ---------------------------------------------------------------

class MissionsTest : public RewardDialogsTest {
protected:
    // Writes the totals straight into the live session instead of playing rounds. Call it before
    // the page is opened, so that the rows are built from these numbers.
    void counters(int gamesTotal, int winsTotal, int gamesToday, int winsToday) {
        SingleGame* g = ddzProject::Session();
        g->m_AllPlayCount = gamesTotal;
        g->m_AllWinCount = winsTotal;
        g->m_PlayCount = gamesToday;
        g->m_WinCount = winsToday;
    }
    // Looked up anew at each call, because closing and reopening the page builds a new list. It is
    // null when there is no scroll view, and `row` passes that null on; `rowIds` needs the page to
    // be open.
    eng::ScrollView* rows() const { return dynamic_cast<eng::ScrollView*>(MissionDialog::list()); }
    eng::Node* row(int id) const { return rows() ? rows()->childByTag(id) : nullptr; }
    // The ids of the rows, bottom to top.
    std::vector<int> rowIds() const {
        // Sorting pairs of height and id puts the lowest row first, so `back()` is the top row. In
        // a new player's list {755, 751, 701, 703} that is 703. Every child of the list is taken
        // for a row.
        std::vector<std::pair<float, int>> r;
        for (eng::Node* n : rows()->children()) r.emplace_back(n->positionY(), n->tag());
        std::sort(r.begin(), r.end());
        std::vector<int> ids;
        for (auto& p : r) ids.push_back(p.second);
        return ids;
    }
    std::string text(int id, const char* child) const {
        eng::Node* r = row(id);
        eng::Node* n = r ? r->findByPath(child) : nullptr;
        auto* l = dynamic_cast<eng::Label*>(n);
        return l ? l->text() : "<none>";
    }
    eng::Button* button(int id, const char* name) const {
        return row(id) ? dynamic_cast<eng::Button*>(row(id)->childByName(name)) : nullptr;
    }
    std::string money() const {
        auto* l = MissionDialog::moneyLb.get();
        return l ? l->text() : "<none>";
    }
    void openPage() {
        ASSERT_TRUE(tap("middlenode/entries/task"));
        ASSERT_TRUE(MissionDialog::isOpen);
    }
    void closePage() {
        tapOn("missonlayer", "closebtn");
        ASSERT_FALSE(MissionDialog::isOpen);
    }
};

// The four rows stand for total games, total wins, today's wins and today's games, each with its
// counter at 0. A row below its target must be dim and also refuse touches, since a dim button
// could still be pressed.
TEST_F(MissionsTest, ANewPlayerSeesOneRowPerChainWithDimButtonsAndTextsWrittenFromTheTargets) {
    noPopUp();
    openLobby();
    openPage();
    EXPECT_EQ(rowIds(), (std::vector<int>{755, 751, 701, 703}));
    const struct {
        int id;
        const char* progress;
    } expect[] = {{755, "0/20"}, {751, "0/5"}, {701, "0/5"}, {703, "0/10"}};
    for (const auto& e : expect) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(text(e.id, "panel/progress"), e.progress);
        for (const char* b : {"claimbtn", "videobtn"}) {
            ASSERT_NE(button(e.id, b), nullptr);
            EXPECT_FALSE(button(e.id, b)->isBright());
            EXPECT_FALSE(button(e.id, b)->isTouchEnabled());
        }
    }
    auto* view = dynamic_cast<eng::ScrollView*>(rows());
    ASSERT_NE(view, nullptr);
    // The scrolled area has to hold all four rows, or some could not be reached.
    EXPECT_GE(view->innerContainerSize().height, 4 * MissionDialog::kRowStep);
    EXPECT_EQ(money(), std::to_string(coins()));

    // Every shown mission's name and explanation say its own target and
    // counter: wins or games, today or in total.
    for (int id : {701, 702, 703, 704, 705, 751, 752, 753, 754, 755, 756, 757, 758, 759}) {
        SCOPED_TRACE(id);
        const std::string target = std::to_string(ddzProject::GetRenWuPlayCount(id));
        // These two flags restate the rule the texts are held to. Ids below 750 count today and
        // the rest count in total: 702 is wins today, 704 games today, 753 wins in total and 757
        // games in total.
        const bool wins = id == 701 || id == 702 || id == 705 || (id >= 751 && id <= 754);
        const bool today = id < 750;
        for (const std::string& t : {YInternationWords::getMissonName(id), YInternationWords::getMissonExplain(id)}) {
            auto has = [&t](const char* word) { return t.find(word) != std::string::npos; };
            // The target comes from the logic, so a text with its own number fails as soon as the
            // two differ: a target of 20 needs "20局". The joined string lives until the whole
            // expression ends, so its `c_str()` is good for the call.
            EXPECT_TRUE(has((target + "局").c_str())) << t;
            // Either of two words may stand for winning, but missions that count games must use
            // the one word for playing.
            EXPECT_TRUE(wins ? has("胜") || has("赢") : has("玩")) << t;
            EXPECT_TRUE(has(today ? "今" : "累计")) << t;
        }
    }
    closePage();
    // Compared as a whole list: opening the page reports nothing and closing it reports exactly
    // once.
    EXPECT_EQ(host->adPoints(), std::vector<int>{AP_LobbyDialogClosed});
}

// 600 games in total are enough for the whole chain 755 to 759, and 5 wins just reach the target
// of 751. Today's counters stay at 0, so rows 701 and 703 cannot be claimed and do not disturb the
// row counts.
TEST_F(MissionsTest, AChainClaimedToItsEndWithARefusalAndTheCoinsAsStoredAfterEach) {
    counters(600, 5, 0, 0);
    noPopUp();
    openLobby();
    openPage();
    // 751 taken behind the page's back: both its buttons are refused and the
    // row does not read as claimed.
    ASSERT_EQ(ddzProject::GetRenWuUsed(751), 0);
    const int before = coins();
    for (const char* b : {"claimbtn", "videobtn"}) {
        SCOPED_TRACE(b);
        // Read before each press, so that each refused press is seen to add one toast and no more.
        const std::size_t toasts = host->toasts().size();
        tapNode(button(751, b));
        ASSERT_EQ(host->toasts().size(), toasts + 1);
        EXPECT_EQ(host->toasts().back(), YInternationWords::getTips("failrenwu"));
        EXPECT_TRUE(button(751, "claimbtn")->isBright());
        EXPECT_TRUE(button(751, "videobtn")->isBright());
        auto* caption = dynamic_cast<eng::Sprite*>(button(751, "claimbtn")->childByName("caption"));
        EXPECT_EQ(caption->pictureName(), "img_rw_zi_lq.png");
    }
    EXPECT_TRUE(host->videos().empty());
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(rows()->childCount(), 4u);

    // A claimed row stays in the open page and the next mission adds one, so the count goes from 4
    // to 8 over the first four claims. 759 ends the chain and adds none.
    int rowsShown = 4;
    // In the order of the chain, from 755 to 759; `id` is raised in step with it at the end of
    // each round.
    const int rewards[] = {200, 500, 1000, 2000, 10000};
    int id = 755;
    for (int reward : rewards) {
        SCOPED_TRACE(id);
        const int start = coins();
        ASSERT_NE(button(id, "claimbtn"), nullptr);
        EXPECT_TRUE(button(id, "claimbtn")->isBright());
        tapNode(button(id, "claimbtn"));
        EXPECT_EQ(coins(), start + reward);
        EXPECT_EQ(money(), std::to_string(coins()));
        for (const char* b : {"claimbtn", "videobtn"}) EXPECT_FALSE(button(id, b)->isBright()) << b;
        auto* caption = dynamic_cast<eng::Sprite*>(button(id, "claimbtn")->childByName("caption"));
        EXPECT_EQ(caption->pictureName(), "img_rw_zi_ylq.png");
        const std::string toast = host->toasts().back();
        // A `find` result of 0 means the toast starts with this text and the reward. The news of a
        // next mission follows in the same toast, except after 759.
        EXPECT_EQ(toast.find(YInternationWords::getTips("finishrenwu") + std::to_string(reward)), 0u) << toast;
        const bool last = id == 759;
        EXPECT_EQ(toast.find(YInternationWords::getTips("newMission")) != std::string::npos, !last) << toast;
        if (!last) ++rowsShown;
        EXPECT_EQ(rows()->childCount(), static_cast<std::size_t>(rowsShown));
        EXPECT_EQ(rowIds().back(), last ? 759 : id + 1) << "the next mission on top";
        // The page stays open over this restart, and the next round claims from the same list, so
        // the rows must not depend on the session they were built with.
        EXPECT_EQ(storedCoins(), coins());
        ++id;
    }

    // Reopened: the finished chain is gone, the others stay.
    closePage();
    EXPECT_EQ(coinLabel(), std::to_string(coins())) << "the close ran the lobby's coin callback";
    openPage();
    EXPECT_EQ(rowIds(), (std::vector<int>{752, 701, 703})) << "751 was taken: its chain moved on";
}

// 60 games and 30 wins in total with 10 wins today let 755, 751 and 701 be claimed. Today's games
// stay at 0, below the target of 703, so its row never moves and any change in the list comes from
// the three claims.
TEST_F(MissionsTest, VideoClaimsPayAtOnceAskOneVideoAndEachAnswerMovesItsOwnChainOnce) {
    counters(60, 30, 0, 10);
    noPopUp();
    openLobby();
    openPage();
    const int start = coins();
    // 755's video: 200 now, a video of 800; both buttons dim at once.
    tapNode(button(755, "videobtn"));
    EXPECT_EQ(coins(), start + 200);
    EXPECT_EQ(money(), std::to_string(coins()));
    ASSERT_EQ(videosOf(RT_Mission), 1u);
    EXPECT_EQ(host->videos().back().count, 800);
    EXPECT_FALSE(button(755, "claimbtn")->isBright());
    EXPECT_FALSE(button(755, "videobtn")->isBright());
    EXPECT_EQ(rowIds(), (std::vector<int>{755, 751, 701, 703})) << "the row waits for the answer";
    // While it is awaited another row's video asks and claims nothing.
    tapNode(button(751, "videobtn"));
    EXPECT_EQ(videosOf(RT_Mission), 1u);
    EXPECT_EQ(ddzProject::GetRenWuTry(751), 0) << "751 still waits to be claimed";
    answer(RT_Mission, 800);
    EXPECT_EQ(coins(), start + 1000);
    EXPECT_EQ(rowIds(), (std::vector<int>{755, 751, 701, 703, 756}));
    EXPECT_EQ(money(), std::to_string(coins()));
    answer(RT_Mission, 800);   // the same answer again adds no row
    EXPECT_EQ(rows()->childCount(), 5u);

    // Two videos in flight: 751's asked, the page closed and opened again,
    // 701's asked. The answers come late, in order; each chain moves once.
    tapNode(button(751, "videobtn"));
    ASSERT_EQ(videosOf(RT_Mission), 2u);
    closePage();
    openPage();
    // The reopened page no longer shows 755 and 751. 751 was paid at the press, so the logic is
    // already at 752 although its video has not been answered.
    EXPECT_EQ(rowIds(), (std::vector<int>{756, 752, 701, 703})) << "rebuilt from what the logic holds";
    tapNode(button(701, "videobtn"));
    ASSERT_EQ(videosOf(RT_Mission), 3u);
    // The list already holds 752, so this answer pays its 800 without adding a row. The next one
    // brings 702, the only new row in the list below.
    answer(RT_Mission, 800);   // 751's
    answer(RT_Mission, 800);   // 701's
    EXPECT_EQ(rowIds(), (std::vector<int>{756, 752, 701, 703, 702}));
    EXPECT_EQ(money(), std::to_string(coins()));
    EXPECT_EQ(storedCoins(), coins());
    // 1000 is 755 with its video, then 200 and 800 for 751, and 200 and 800 for 701. The last 800
    // is the repeated answer for 755, which added no row but did pay its count: 3800 in all.
    EXPECT_EQ(coins(), start + 1000 + 200 + 800 + 200 + 800 + 800);
}

// ---- lucky wheel ------------------------------------------------------------

class WheelTest : public RewardDialogsTest {
protected:
    void openWheel() {
        ASSERT_TRUE(tap("middlenode/entries/turntable"));
        ASSERT_TRUE(TurnRaffleDialog::isOpen);
    }
    eng::Node* wheelNode(const char* name) const { return onLayer("turnrafflelayer", std::string("turnrafflebg/") + name); }
    bool wheelShown(const char* name) const { return shown("turnrafflelayer", std::string("turnrafflebg/") + name); }
    // The label sits inside the video button. Hidden, missing or not a label all read as
    // "<hidden>", so one comparison covers both the number and whether it shows.
    std::string countdown() const {
        auto* l = dynamic_cast<eng::Label*>(wheelNode("videobtn/countdown"));
        return l && l->isVisible() ? l->text() : "<hidden>";
    }
    // The fixed draw serves every later spin until it is set again, not just the next one. `r` is
    // captured by value because the function outlives this call.
    void drawNext(int r) {
        TurnRaffleDialog::drawSource = [r] { return r; };
    }
    // Read only to see whether it grew: the card counter prize pays no coins, so this is the sign
    // that it was given.
    int cardCounterLeft() { return PersonData::getInstance()->getNoteCardIsUse(); }
};

// The draws are chosen at the edges of the sectors: 0 and 4 both give sector 1, and 5 already
// gives sector 2. 199 lands where 99 does, so a draw above 99 still finds a sector.
TEST_F(WheelTest, EverySectorRestsUnderThePointerAtItsPrizeAndPaysItOnce) {
    struct Case {
        int r, sector, coins;
        bool cardCounter;
    } cases[] = {
        {0, 1, 1000, false},   {4, 1, 1000, false},   {5, 2, 0, true},      {14, 2, 0, true},
        {15, 3, 2000, false},  {29, 4, 8000, false},  {30, 5, 10000, false}, {49, 6, 50000, false},
        {50, 7, 20000, false}, {74, 7, 20000, false}, {75, 8, 4000, false},  {99, 8, 4000, false},
        {199, 8, 4000, false},
    };
    noPopUp();
    openLobby();
    openWheel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(TurnRaffleDialog::sectorOfDraw(c.r), c.sector);
        drawNext(c.r);
        const int start = coins();
        const int counter = cardCounterLeft();
        // Called directly, past the buttons and their wait, so the cases can follow one another
        // without a free spin or a video for each.
        TurnRaffleDialog::doRotateTable();
        EXPECT_EQ(coins(), start + c.coins) << "paid at the draw";
        EXPECT_EQ(cardCounterLeft() > counter, c.cardCounter);
        EXPECT_TRUE(TurnRaffleDialog::isSpinning());
        // The wheel comes to rest after about four seconds; the highlight, the toast and the
        // lobby's label follow only then, although the coins were paid at the start.
        runFor(4.02);
        auto* wheel = wheelNode("wheel");
        // Two full turns less 45 degrees for each sector before the prize: sector 3 rests at 720 -
        // 90 = 630 and sector 8 at 405. The angle does not build up from one case to the next.
        EXPECT_FLOAT_EQ(wheel->rotation(), 720 - (c.sector - 1) * 45.0f);
        EXPECT_TRUE(wheelShown("highlight"));
        EXPECT_EQ(coinLabel(), std::to_string(coins())) << "announced: the lobby's label";
        EXPECT_EQ(host->toasts().back(), YInternationWords::getTips("lingqujl"));
        // Together with the wait above this is just over six seconds, the whole spin with its
        // highlight. The next case may start only after it.
        advance(2.05);
        EXPECT_FALSE(TurnRaffleDialog::isSpinning());
        EXPECT_FALSE(wheelShown("highlight"));
        EXPECT_EQ(coins(), start + c.coins) << "and only once";
    }
}

TEST_F(WheelTest, SpinsInTheSameSecondDrawFromTheGamesRandomSourceAndDiffer) {
    // The clock stands still: a generator seeded from the time alone would
    // give the same sector every time.
    std::set<int> sectors;
    // Both functions are static, so no lobby or wheel is opened for this. Twelve draws must give
    // at least two sectors.
    for (int i = 0; i < 12; ++i) sectors.insert(TurnRaffleDialog::sectorOfDraw(TurnRaffleDialog::drawSource()));
    EXPECT_GT(sectors.size(), 1u);
}

TEST_F(WheelTest, FreeSpinThenTheCountdownThenOneVideoSpinPerVideo) {
    noPopUp();
    openLobby();
    openWheel();
    EXPECT_TRUE(wheelShown("freebtn"));
    EXPECT_FALSE(wheelShown("videobtn"));
    drawNext(60);   // 20000
    const int start = coins();
    tapOn("turnrafflelayer", "turnrafflebg/freebtn");
    EXPECT_EQ(coins(), start + 20000);
    EXPECT_FALSE(wheelShown("freebtn"));
    EXPECT_TRUE(wheelShown("videobtn"));
    // The wait is already shown while the wheel turns, and is set back to 60 when the spin ends
    // six seconds later.
    EXPECT_EQ(countdown(), "60");
    advance(3);
    EXPECT_EQ(countdown(), "57");
    // A press during the wait shows the seconds left and asks nothing.
    tapOn("turnrafflelayer", "turnrafflebg/videobtn");
    EXPECT_TRUE(host->videos().empty());
    EXPECT_EQ(countdown(), "57");
    advance(3.05);   // the spin ended: the wait starts again at 60
    EXPECT_FALSE(TurnRaffleDialog::isSpinning());
    EXPECT_EQ(countdown(), "60");
    // Five steps of 12 s make up the 60 s wait. The 0.1 s after them rounds to nothing on the
    // clock and only gives the frames time to take the label away.
    for (int i = 0; i < 5; ++i) advance(12);
    advance(0.1);
    EXPECT_EQ(countdown(), "<hidden>");
    auto* video = dynamic_cast<eng::Button*>(wheelNode("videobtn"));
    EXPECT_EQ(video->normalPicture().name, "TurnRaffle/btnturnraffle1.png");

    // Two fast presses: one video, one spin.
    tapOn("turnrafflelayer", "turnrafflebg/videobtn");
    tapOn("turnrafflelayer", "turnrafflebg/videobtn");
    ASSERT_EQ(videosOf(RT_Wheel), 1u);
    // The reward of this video is a spin, so no coins are named in the request.
    EXPECT_EQ(host->videos().back().count, 0);
    // The draw is made when the answer arrives, so it may be set after the request. It stays set
    // for the waiting second spin, which also pays 2000 and makes 4000 together.
    drawNext(20);   // 2000
    const int before = coins();
    answer(RT_Wheel, 0);
    answer(RT_Wheel, 0);   // a second video's answer: its spin waits for the one under way
    EXPECT_EQ(coins(), before + 2000);
    EXPECT_TRUE(TurnRaffleDialog::isSpinning());
    EXPECT_EQ(countdown(), "60");
    advance(6.05);
    EXPECT_EQ(coins(), before + 4000) << "the second answer's spin follows the first";
    advance(6.05);
    EXPECT_FALSE(TurnRaffleDialog::isSpinning());
    EXPECT_EQ(coins(), before + 4000);
    EXPECT_EQ(storedCoins(), coins());
}

TEST_F(WheelTest, ClosingDuringASpinKeepsThePrizeAndALateAnswerSpinsAtTheNextOpening) {
    noPopUp();
    openLobby();
    openWheel();
    drawNext(45);   // 50000
    const int start = coins();
    tapOn("turnrafflelayer", "turnrafflebg/freebtn");
    // One second in, the wheel is still turning. The lobby has not been told of the prize, so it
    // is the close that must bring the label up to date.
    advance(1);
    tapOn("turnrafflelayer", "turnrafflebg/closebtn");
    EXPECT_FALSE(TurnRaffleDialog::isOpen);
    EXPECT_EQ(coinLabel(), std::to_string(start + 50000)) << "the prize reaches the lobby's label";
    advance(0.3);
    EXPECT_EQ(sceneChild("turnrafflelayer"), nullptr);
    EXPECT_EQ(coins(), start + 50000);
    EXPECT_EQ(storedCoins(), start + 50000);
    EXPECT_EQ(host->adPoints(), std::vector<int>{AP_LobbyDialogClosed});

    // Open again after the wait, ask a video, close before its answer.
    advance(61);
    openWheel();
    EXPECT_FALSE(TurnRaffleDialog::isSpinning());
    tapOn("turnrafflelayer", "turnrafflebg/videobtn");
    ASSERT_EQ(videosOf(RT_Wheel), 1u);
    tapOn("turnrafflelayer", "turnrafflebg/closebtn");
    advance(0.3);
    // A draw of its own for the kept spin: the 4000 paid at the next opening can then only come
    // from the answer that arrived while the wheel was closed.
    drawNext(80);   // 4000
    answer(RT_Wheel, 0);
    EXPECT_EQ(coins(), start + 50000) << "nothing spins without the wheel";
    openWheel();
    EXPECT_TRUE(TurnRaffleDialog::isSpinning()) << "the spin watched for turns at the opening";
    EXPECT_EQ(coins(), start + 54000);
    advance(6.05);
    EXPECT_FALSE(TurnRaffleDialog::isSpinning());
    EXPECT_EQ(coins(), start + 54000);
}

TEST_F(WheelTest, TheWheelUsesItsOwnCallbackAndOneReEvaluationOfItsButtons) {
    noPopUp();
    openLobby();
    openWheel();
    // Another dialog's Show replaced the shared slot meanwhile.
    int others = 0;
    Dialog::sharedCallback = [&](eng::Node*) { ++others; };
    drawNext(60);
    tapOn("turnrafflelayer", "turnrafflebg/freebtn");
    // Buttons set again and again: still one tick and one re-evaluation.
    for (int i = 0; i < 5; ++i) TurnRaffleDialog::doInitBtnStatus();
    // The wheel has come to rest and announced its prize. The label is right and `others` is still
    // 0, so the news went through the wheel's own callback and not the shared slot.
    advance(4.05);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(coinLabel(), std::to_string(coins()));
    advance(2);
    EXPECT_EQ(countdown(), "60");
    // With one tick for each time the buttons were set, the count would have dropped by several
    // here.
    advance(1.05);
    EXPECT_EQ(countdown(), "59") << "one tick a second, however often the buttons were set";
    // A new day makes the free spin come back at the end of the wait.
    now += kDay;
    // The changed `now` takes effect only with this call, which also runs out the 60 s wait. The
    // free spin must come back without the page being reopened.
    advance(60);
    EXPECT_TRUE(wheelShown("freebtn"));
    EXPECT_FALSE(wheelShown("videobtn"));
}

// ---- savings pot ------------------------------------------------------------

class PotTest : public RewardDialogsTest {
protected:
    // Adding -1 empties the pot instead of taking one coin away, so the second call starts from
    // zero. The ASSERT holds that up: without the reset the new amount would be added to the old
    // one.
    void setPot(int pot) {
        PersonData::getInstance()->addCurSaveGoldCount(-1);
        PersonData::getInstance()->addCurSaveGoldCount(pot);
        ASSERT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), pot);
    }
    // These three read the dialog's own nodes without a null check, so they may be called only
    // while it is open.
    float barPercent() const { return SaveMoneyDialog::curSaveGoldPro.get()->percentage(); }
    eng::Vec2 arrowAt() const { return SaveMoneyDialog::imgArrow.get()->position(); }
    std::string amount() const { return SaveMoneyDialog::labSaveGoldNum.get()->text(); }
};

// The bar shows the pot as a share of 100000 and the arrow climbs the same share of 551: half a
// pot gives 50 percent and 551 / 2 = 275.5. The arrow's x never changes.
TEST_F(PotTest, TheBarAndTheArrowFollowThePotAtEmptyHalfAndFullAndWhileItFills) {
    const struct {
        int pot;
        float percent, height;
    } cases[] = {{0, 0, 0}, {50000, 50, 275.5f}, {100000, 100, 551}};
    noPopUp();
    openLobby();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pot);
        // The pot is set while the dialog is closed, so the bar and the arrow are checked as they
        // stand at opening, without waiting for a tick.
        setPot(c.pot);
        ASSERT_TRUE(tap("middlenode/entries/bank"));
        ASSERT_TRUE(SaveMoneyDialog::isOpen);
        EXPECT_FLOAT_EQ(barPercent(), c.percent);
        EXPECT_FLOAT_EQ(arrowAt().x, 72);
        EXPECT_FLOAT_EQ(arrowAt().y, c.height);
        EXPECT_EQ(amount(), std::to_string(c.pot));
        tapOn("savemoneylayer", "SaveMoneyimgBg/closebtn");
        runFor(0.25);
        EXPECT_EQ(sceneChild("savemoneylayer"), nullptr);
    }
    // The lobby's tick fills it; the dialog follows every second, up to full.
    setPot(99980);
    ASSERT_TRUE(tap("middlenode/entries/bank"));
    // The pot grows by 10 a second: 99990 after the first tick, 100000 after the second, and the
    // third leaves it at the cap. The extra 0.02 s puts each reading just after a tick.
    runFor(1.02);
    EXPECT_EQ(amount(), "99990");
    runFor(1.0);
    EXPECT_EQ(amount(), "100000");
    EXPECT_FLOAT_EQ(arrowAt().y, 551);
    runFor(1.0);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 100000);
}

TEST_F(PotTest, OneVideoPaysThePotOnce) {
    noPopUp();
    openLobby();
    setPot(30000);
    ASSERT_TRUE(tap("middlenode/entries/bank"));
    const int start = coins();
    tapOn("savemoneylayer", "SaveMoneyimgBg/videobtn");
    tapOn("savemoneylayer", "SaveMoneyimgBg/videobtn");
    ASSERT_EQ(videosOf(RT_SavingsPot), 1u);
    // The request carries the pot as it stood at the press; what is added later is not in it.
    EXPECT_EQ(host->videos().back().count, 30000);
    runFor(2.02);   // the pot grows by 20 while the video plays
    answer(RT_SavingsPot, 30000);
    answer(RT_SavingsPot, 30000);   // the host answers twice: the pot is paid once
    // The first answer pays the 30000 asked for and leaves the 20 that two ticks added. The second
    // is cut down to those 20, which gives 30020 and an empty pot instead of 60000.
    EXPECT_EQ(coins(), start + 30020) << "the sent pot, then at most what the pot still held";
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), 0);
    EXPECT_EQ(amount(), "0");
    EXPECT_FLOAT_EQ(arrowAt().y, 0);
    EXPECT_EQ(coinLabel(), std::to_string(coins()));
    EXPECT_EQ(storedCoins(), coins());
    // After the answer the button asks again.
    tapOn("savemoneylayer", "SaveMoneyimgBg/videobtn");
    EXPECT_EQ(videosOf(RT_SavingsPot), 2u);
}

}  // namespace
