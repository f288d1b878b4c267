// The classic rooms: each room's coin gate below, at and above its bounds,
// the captions, the panel's back button, the wild-card panel, and quick start
// with its fade into the table and the way back to a lobby.
#include <gtest/gtest.h>

#include "lobby_harness.h"

namespace {

using lobby_test::LobbyHarness;

// Each `openLobby` puts up a new lobby with panels of its own, so a panel pointer is good only
// until the next one and is fetched again through `lobby`.
class RoomsTest : public LobbyHarness {
protected:
    eng::Node* openRooms() {
        EXPECT_TRUE(tap("middlenode/entries/normalroom"));
        return lobby->happyPanel();
    }
};

// Too few coins give a toast, too many give the limit notice on its own layer, and an amount
// within the bounds opens the table. `mode` is read only for the last.
enum class Outcome { Toast, Notice, Table };

// The cases mark out the rooms' bounds, ends included: 5000 to 80000, 60000 to 250000, 250001 to
// 600000, and from 600001 for room 4. Rooms 1 and 2 overlap, so 70000 coins enter whichever was
// pressed. The mode is 1000 plus ten times the room.
TEST_F(RoomsTest, EachRoomsCoinGateBelowAtAndAboveItsBounds) {
    struct Case {
        int room, coins;
        Outcome outcome;
        int mode;
    } cases[] = {
        {1, 4999, Outcome::Toast, 0},      {1, 5000, Outcome::Table, 1010},    {1, 80000, Outcome::Table, 1010},
        {1, 80001, Outcome::Notice, 0},    {2, 59999, Outcome::Toast, 0},      {2, 60000, Outcome::Table, 1020},
        {1, 70000, Outcome::Table, 1010},  {2, 70000, Outcome::Table, 1020},   {2, 250000, Outcome::Table, 1020},
        {2, 250001, Outcome::Notice, 0},   {3, 250000, Outcome::Toast, 0},     {3, 250001, Outcome::Table, 1030},
        {3, 600000, Outcome::Table, 1030}, {3, 600001, Outcome::Notice, 0},    {4, 600000, Outcome::Toast, 0},
        {4, 600001, Outcome::Table, 1040}, {4, 5000000, Outcome::Table, 1040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << " with " << c.coins << " coins");
        setCoins(c.coins);
        openLobby();
        eng::Node* panel = openRooms();
        ASSERT_TRUE(panel->isVisible());
        EXPECT_FALSE(lobby->middleNode()->isVisible());
        // The host keeps its toasts over all the cases, so each one is measured from the count
        // just before its tap.
        const std::size_t toasts = host->toasts().size();
        tapNode(panel->childByTag(c.room));
        // The table becomes the running scene only with the next frame.
        frames(1);
        switch (c.outcome) {
        case Outcome::Toast:
            ASSERT_EQ(host->toasts().size(), toasts + 1);
            EXPECT_EQ(host->toasts().back(), tooFewCoins());
            EXPECT_EQ(runningLobby(), lobby);
            EXPECT_EQ(sceneChild("exitlayer"), nullptr);
            break;
        case Outcome::Notice:
            EXPECT_EQ(host->toasts().size(), toasts);
            EXPECT_NE(sceneChild("exitlayer"), nullptr);
            EXPECT_TRUE(RoomLimitDialog::isOpen);
            EXPECT_EQ(runningLobby(), lobby);
            break;
        case Outcome::Table:
            EXPECT_EQ(host->toasts().size(), toasts);
            ASSERT_NE(runningTable(), nullptr);
            EXPECT_EQ(runningTable()->playMode(), c.mode);
            EXPECT_EQ(eng::Director::instance().fadeAlpha(), 0) << "rooms open the table without a fade";
            break;
        }
    }
}

TEST_F(RoomsTest, CaptionsStayTwoPerRoomAndTheBackButtonRebuildsNoSecondSet) {
    setCoins(1000);
    openLobby();
    eng::Node* panel = openRooms();
    ASSERT_EQ(panel->childCount(), 5u) << "the back button and four rooms";
    EXPECT_FLOAT_EQ(panel->scale(), lobby->scaleFactor());
    for (int r = 1; r <= 4; ++r) {
        eng::Node* room = panel->childByTag(r);
        ASSERT_NE(room, nullptr);
        EXPECT_FLOAT_EQ(room->scale(), 0.7f);
        ASSERT_EQ(room->childCount(), 2u) << r;
        auto* range = dynamic_cast<eng::Sprite*>(room->childByName("rangepic"));
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->pictureName(), "MainScene/imgScoreLimit_" + std::to_string(r) + ".png");
        // Room 1's caption is drawn larger and 3 units higher than the others, so it has values of
        // its own here.
        EXPECT_FLOAT_EQ(range->scale(), r == 1 ? 1.05f : 0.7f);
        EXPECT_FLOAT_EQ(range->positionY(), r == 1 ? 85 : 82);
    }
    // Pressed, dragged off and released, many times: still two captions, no entry.
    eng::Node* room2 = panel->childByTag(2);
    for (int i = 0; i < 6; ++i) {
        const eng::Vec2 c = centreOf(room2);
        // The release comes 400 units above the button, so it is no click. A caption added on
        // press or release would show after six rounds as more than two children.
        drag(c, {c.x, c.y + 400}, 4);
    }
    EXPECT_EQ(room2->childCount(), 2u);
    EXPECT_EQ(runningLobby(), lobby);

    ASSERT_TRUE(tap(std::string(MainScene::kHappyPanel) + "/backbtn"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(lobby->middleNode()->isVisible());
    openRooms();
    frames(1);
    // The second opening must reuse the buttons and captions of the first; building them again
    // would double these counts.
    EXPECT_EQ(panel->childCount(), 5u);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(panel->childByTag(r)->childCount(), 2u);
}

TEST_F(RoomsTest, TheWildCardPanelShowsTwoRoomsWithTheirOwnGates) {
    openLobby();
    lobby->perverseClick();
    eng::Node* panel = lobby->laiziPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(lobby->happyPanel()->isVisible());
    // All four rooms exist on this panel and the last two are only hidden, so the tags still find
    // them.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(panel->childByTag(r)->isVisible(), r <= 2) << r;
        EXPECT_EQ(panel->childByTag(r)->childCount(), 0u) << "no captions on the wild-card rooms";
    }
    // The coins change after the lobby is open, so the gate has to read them at the press. 500001
    // is too many for wild-card room 1, yet the same amount enters room 2 below.
    setCoins(500001);
    tapNode(panel->childByTag(1));
    EXPECT_TRUE(RoomLimitDialog::isOpen);
    openLobby();
    lobby->perverseClick();
    tapNode(lobby->laiziPanel()->childByTag(2));
    frames(1);
    ASSERT_NE(runningTable(), nullptr);
    EXPECT_EQ(runningTable()->playMode(), 8002);
}

// `happlePlay` is called directly, so no room button is pressed. The classic panel gives 1000 plus
// ten times the room, the wild-card panel 8000 plus the room, even for room 3, which it hides. A
// room outside the range or an unknown panel falls back to 1010.
TEST_F(RoomsTest, ModeMappingOfPanelAndRoom) {
    struct Case {
        const char* panel;
        int room, mode;
    } cases[] = {{MainScene::kHappyPanel, 1, 1010}, {MainScene::kHappyPanel, 4, 1040},
                 {MainScene::kHappyPanel, 7, 1010}, {MainScene::kLaiziPanel, 3, 8003},
                 {MainScene::kLaiziPanel, 0, 1010}, {"elsewhere", 2, 1010}};
    for (const Case& c : cases) {
        // The case before has left a table running, so each one starts from a lobby again.
        openLobby();
        lobby->happlePlay(c.panel, c.room);
        frames(1);
        ASSERT_NE(runningTable(), nullptr) << c.panel << " " << c.room;
        EXPECT_EQ(runningTable()->playMode(), c.mode) << c.panel << " " << c.room;
    }
}

// Quick start has a gate of its own at 500 coins: 499 gives the toast and keeps the lobby, 500
// opens the same table as room 1.
TEST_F(RoomsTest, QuickStartFadesIntoRoomOneFromFiveHundredCoinsAndTheTableLeadsBack) {
    setCoins(499);
    openLobby();
    ASSERT_TRUE(tap("bottomnode/quickstart"));
    frames(1);
    ASSERT_EQ(host->toasts().size(), 1u);
    EXPECT_EQ(host->toasts().back(), tooFewCoins());
    EXPECT_EQ(runningLobby(), lobby);

    setCoins(500);
    audio->clearCalls();
    ASSERT_TRUE(tap("bottomnode/quickstart"));
    frames(1);
    GameScene* table = runningTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->playMode(), 1010) << "although room 1 asks for 5,000";
    EXPECT_GT(eng::Director::instance().fadeAlpha(), 0) << "the table shows from under the fade";
    // The fade is short: it must be gone after a tenth of a second, well before the deal is
    // checked.
    runFor(0.1);
    EXPECT_EQ(eng::Director::instance().fadeAlpha(), 0);
    runFor(1.0);
    EXPECT_EQ(table->handCards().size(), 17u) << "the table deals its first round";

    // The table's way back is a new lobby: the coin label shows the coins.
    open(MainScene::createScene());
    // This lobby was put up by `open` and not by `openLobby`, so it is reached as the running
    // scene instead of through `lobby`.
    ASSERT_NE(runningLobby(), nullptr);
    EXPECT_EQ(coinLabel(), std::to_string(coins()));
    EXPECT_TRUE(runningLobby()->middleNode()->isVisible());
    // The room buttons are made when the panel is first opened, not together with the lobby.
    EXPECT_EQ(runningLobby()->happyPanel()->childCount(), 0u) << "a new lobby starts with its panels empty";
}

}  // namespace
