// The status strip and top bar: the clock text, the panel swap and its
// interruption, the endgame header, the battery gauge, the seats' coin
// captions, seat words and avatars, and the multiple caption.
#include <gtest/gtest.h>

#include "screens/harness.h"

namespace {

using screen_test::TableHarness;

// These tests open a table through the harness, press or call into it, let pinned time pass with
// runFor, and then read the resulting nodes. The two helpers find the status strip and the info
// panel by tag below the bar that carries each, so they work only once a table is open. A toggle
// press moves the top bar and the header in opposite directions, which is why tests that need a
// button on the strip slide it in first. Seat words, captions and avatars are driven by calling
// the table's methods directly.
class StatusBarTest : public TableHarness {
protected:
    eng::Node* strip() const { return table->topBar()->childByTag(GameScene::kStatusStripTag); }
    eng::Node* panel() const { return table->headerBar()->childByTag(GameScene::kInfoPanelTag); }
};

// Needs no table, since clockText is called on the class itself. The cases cover a pad on both
// parts (9 and 5 give 09:05), on the hour alone (7:30), on the minute alone (10:07), and both ends
// of the day.
TEST(StatusClockText, IsAlwaysTwoDigitsOfHourAndMinute) {
    struct Case {
        int h, m;
        const char* text;
    } cases[] = {{9, 5, "09:05"}, {0, 0, "00:00"}, {23, 59, "23:59"}, {10, 7, "10:07"}, {7, 30, "07:30"}, {12, 10, "12:10"}};
    for (const Case& c : cases) EXPECT_EQ(GameScene::clockText(c.h, c.m), c.text);
}

TEST_F(StatusBarTest, ClockShowsThePinnedTimeAndFollowsIt) {
    openTable(1010);
    EXPECT_EQ(table->dayTimeLabel()->text(), "12:00");   // the pinned noon, TZ=UTC
    // The pinned clock counts seconds, so 9 * 60 moves noon to 12:09. The label is read only after
    // a second of frames has given the table time to refresh it.
    PinClock(screen_test::kNoon + 9 * 60);
    runFor(1.0);
    EXPECT_EQ(table->dayTimeLabel()->text(), "12:09");
}

TEST_F(StatusBarTest, ToggleSwapsThePanelsAndASecondPressMidSlideSendsThemBack) {
    openTable(1010);
    // A bar stands at H, 640, when shown and at H + 67, 707, when parked above the edge. The
    // header is the one shown at first, so the first press brings the top bar in.
    const float W = 960, H = 640;
    ASSERT_TRUE(tap("topdownbtn"));
    // The shown flag and both visibilities change with the press itself, while the positions need
    // the slide, so only the latter are checked after 0.25 s.
    EXPECT_FALSE(table->headerShown());
    EXPECT_TRUE(table->topBar()->isVisible());
    EXPECT_FALSE(table->headerBar()->isVisible());
    runFor(0.25);
    EXPECT_FLOAT_EQ(table->topBar()->positionY(), H);
    EXPECT_FLOAT_EQ(table->headerBar()->positionY(), H + 67);

    ASSERT_TRUE(tap("topdownbtn"));
    EXPECT_TRUE(table->headerShown());
    runFor(0.25);
    EXPECT_FLOAT_EQ(table->topBar()->positionY(), H + 67);
    EXPECT_FLOAT_EQ(table->headerBar()->positionY(), H);

    // Two presses within 0.2 s: each panel turns back from where it stood.
    ASSERT_TRUE(tap("topdownbtn"));
    // Half of the 0.2 s slide: the top bar is on its way down from 707 to 640 and must be strictly
    // between the two.
    runFor(0.1);
    const float midway = table->topBar()->positionY();
    EXPECT_GT(midway, H);
    EXPECT_LT(midway, H + 67);
    ASSERT_TRUE(tap("topdownbtn"));
    // One action means the reverse slide replaced the first. If both were still running, they
    // would pull the bar towards different ends.
    EXPECT_EQ(table->topBar()->numberOfRunningActions(), 1);
    runFor(0.25);
    EXPECT_TRUE(table->headerShown());
    EXPECT_FLOAT_EQ(table->topBar()->positionY(), H + 67);
    EXPECT_FLOAT_EQ(table->headerBar()->positionY(), H);
    EXPECT_FLOAT_EQ(table->headerBar()->positionX(), W / 2);
}

// Argument 3 opens a level and not a room. The header then has no base score, multiple or title
// and shows a level number instead, and the settings button stands at 250 where a room puts it at
// 280.
TEST_F(StatusBarTest, EndgameHeaderShowsTheLevelPartsAndNoRoomCaptions) {
    openTable(3);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(strip())->pictureName(), "img_ddz_cj_up_bg.png");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(panel())->pictureName(), "img_ddz_cj_up_bg.png");
    EXPECT_FLOAT_EQ(strip()->childByName("setbtn")->positionX(), 250);
    EXPECT_EQ(panel()->childByName("difen"), nullptr);
    EXPECT_EQ(panel()->childByName("beishu"), nullptr);
    EXPECT_EQ(panel()->childByName("title"), nullptr);
    ASSERT_NE(panel()->childByTag(GameScene::kLevelNumberTag), nullptr);
    EXPECT_FLOAT_EQ(panel()->childByTag(GameScene::kLevelNumberTag)->positionX(), 100);
    // The exact count also catches a room caption added under some other name.
    EXPECT_EQ(panel()->childCount(), 3u);
}

TEST_F(StatusBarTest, BatteryShowsTheBridgesLevelWithAFullFill) {
    openTable(1010);
    EXPECT_EQ(table->batteryLabel()->text(), "100:");
    EXPECT_FLOAT_EQ(table->batteryBar()->percentage(), 100);
    EXPECT_EQ(table->batteryLabel()->opacity(), 50);
    EXPECT_FLOAT_EQ(table->batteryLabel()->positionX(), strip()->contentSize().width / 2 - 32);
    // The fill hangs on the battery picture, so it moves with it, while the label is placed from
    // the middle of the strip.
    EXPECT_EQ(table->batteryBar()->parent(), strip()->childByName("battery"));
}

TEST_F(StatusBarTest, CoinCaptionsAreMadeAtTheFirstRoundOnly) {
    openDealt(1010);
    auto* cscore = nodeAs<eng::Label>("cmshake/cscore");
    ASSERT_NE(cscore, nullptr);
    EXPECT_EQ(cscore->text(), std::to_string(coins()));
    ASSERT_NE(node("lmshake/lscore"), nullptr);
    ASSERT_NE(node("rmshake/rscore"), nullptr);
    EXPECT_FLOAT_EQ(node("rmshake/rscore")->positionX(), 60);
    EXPECT_FLOAT_EQ(node("lmshake/lscore")->positionX(), 50);
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, 0);
    EXPECT_EQ(nodeAs<eng::Label>("lmshake/lscore")->text(), std::to_string(info.m_Score));

    // Counted once the first deal has made the captions, so that a second set added by the next
    // round would show as a higher number.
    const std::size_t children = node("cmshake")->childCount();
    table->NewGameStart2();
    EXPECT_EQ(node("cmshake")->childCount(), children);
    // A new round replaces the hand; adding to it would give 34.
    EXPECT_EQ(table->handCards().size(), 17u);
}

// Timeline: the first word appears at 0, the caption and the second word at 0.25. At 0.55 the
// first word's half second is over, at 0.8 the second's is too. Seat 0 anchors at the top left
// corner and seat 2 at the top right, so each word grows inwards from its side.
TEST_F(StatusBarTest, SeatWordsAnchorBySeatAndGoAfterHalfASecond) {
    openTable(1010);
    const eng::Vec2 p{300, 400};
    table->showToHideOfLR(0, 6, p);
    auto* word = nodeAs<eng::Sprite>("notplaycard");
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->pictureName(), "ddz_dpjm_text_bc.png");
    EXPECT_EQ(word->anchorPoint(), (eng::Vec2{0, 1}));
    EXPECT_FLOAT_EQ(word->scale(), 0.8f);
    EXPECT_EQ(word->localZOrder(), 10);
    runFor(0.25);
    table->showCardMul(2);
    table->showToHideOfLR(2, 6, p);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(table->childByName("notplaycard")), word) << "the older word comes first";
    runFor(0.3);
    // The first word went with the first removal (and the caption with it).
    ASSERT_NE(node("notplaycard"), nullptr);
    // The first word may be gone by now, so its pointer is only compared and must not be followed.
    // The comparison holds because both words existed at the same time and so had different
    // addresses.
    EXPECT_NE(node("notplaycard"), word);
    EXPECT_EQ(node("notplaycard")->anchorPoint(), (eng::Vec2{1, 1}));
    EXPECT_EQ(node("showmul"), nullptr);
    runFor(0.25);
    EXPECT_EQ(node("notplaycard"), nullptr);

    // A kind outside 0..6 shows nothing, and still takes the caption away.
    table->showCardMul(1);
    // Taken after the caption is added, so that an unchanged count speaks for the word alone.
    const std::size_t before = table->childCount();
    table->showToHideOfLR(0, 7, p);
    EXPECT_EQ(table->childCount(), before);
    runFor(0.55);
    EXPECT_EQ(node("showmul"), nullptr);
}

TEST_F(StatusBarTest, MultipleCaptionsStandBesideTheirSeatAndStackUp) {
    openTable(1010);
    table->showCardMul(1);
    auto* user = nodeAs<eng::Label>("showmul");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->text(), ": 2");
    // Seat 1 is the user: 480 + 60 puts the caption at x 540, right of the middle.
    EXPECT_EQ(user->positionX(), 960.0f / 2 + 60);
    EXPECT_EQ(user->positionY(), 310);
    table->showCardMul(0);
    int captions = 0;
    // Both captions share one name and a lookup by name returns the first, so the children are
    // walked and the user's caption is told apart by its pointer.
    for (eng::Node* c : table->children())
        if (c->name() == "showmul") {
            ++captions;
            if (c != user) {
                EXPECT_FLOAT_EQ(c->positionX(), c->contentSize().width / 2 + 200);
                EXPECT_FLOAT_EQ(c->positionY(), 640 - 185);
            }
        }
    EXPECT_EQ(captions, 2);
}

// A second argument of -1 gives the seat the landlord's picture and badge, and the seat's own
// number gives it the farmer's. The sexes are read from the table, so the test holds for either
// picture set. The seat letter builds the paths, as in lpshake/lphoto.
TEST_F(StatusBarTest, AvatarsTurnLandlordAndBackToFarmerBySex) {
    openTable(1010);
    for (int seat : {0, 1, 2}) {
        const std::string s = seat == 0 ? "l" : seat == 1 ? "c" : "r";
        const int sex = seat == 0 ? table->leftSex() : seat == 1 ? table->userSex() : table->rightSex();
        table->headIconEx(seat, -1);
        EXPECT_EQ(nodeAs<eng::Sprite>(s + "pshake/" + s + "photo")->pictureName(),
                  sex == 0 ? "img_ddz_tx_gdz.png" : "img_ddz_tx_bdz.png");
        EXPECT_EQ(nodeAs<eng::Sprite>(s + "pshake/" + s + "Level")->pictureName(), "img_zi_dz.png");
        table->headIconEx(seat, seat);
        EXPECT_EQ(nodeAs<eng::Sprite>(s + "pshake/" + s + "photo")->pictureName(),
                  sex == 0 ? "img_ddz_tx_gnm.png" : "img_ddz_tx_bnm.png");
        EXPECT_EQ(nodeAs<eng::Sprite>(s + "pshake/" + s + "Level")->pictureName(), "img_zi_nm.png");
    }
}

TEST_F(StatusBarTest, SettingsButtonAsksForTheTablesSettingsDialog) {
    int asked = 0;
    // Starts as true so that the final check passes only if the dialog was really asked for with
    // false.
    bool fromLobby = true;
    GameScene::links().settingsDialog = [&](bool lobby, GameScene::Callback) {
        ++asked;
        fromLobby = lobby;
    };
    openTable(1010);
    ASSERT_TRUE(tap("topdownbtn"));
    // The strip is parked above the edge when the table opens. The tap goes to the button's
    // present centre, so the slide has to end first.
    runFor(0.3);
    tapAt(centreOf(strip()->childByName("setbtn")));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fromLobby);
}

}  // namespace
