// The table's frame and seat panels: what a table is opened on, every named
// piece at its place, the computers' sexes and names, the first round one
// second after opening, the savings-pot tick, the back key and the live node
// count over many tables.
#include <gtest/gtest.h>

#include "nodes/node.h"
#include "screens/harness.h"
#include "screens/services/words.h"

namespace {

using screen_test::TableHarness;

// Most of these tests open a table and compare its nodes, found by name or tag, with fixed places,
// pictures and texts; the others follow the table over time through the first deal, the savings
// pot, the leave flow and repeated opening. This helper checks one node's place and names it in
// the failure. Its null check ends only the helper and not the calling test, so a caller that goes
// on to use the node needs a check of its own.
void expectAt(const eng::Node* n, float x, float y, const char* what) {
    ASSERT_NE(n, nullptr) << what;
    EXPECT_FLOAT_EQ(n->positionX(), x) << what;
    EXPECT_FLOAT_EQ(n->positionY(), y) << what;
}

class TableFrameTest : public TableHarness {};

// Arguments below 100 are levels and are kept as the level; from 100 on the argument is the mode
// itself and the level is -1. Levels 1, 2, 3 and 10 give 4000 plus ten times the level, so 3
// becomes 4030, while 0, 11 and 99 fall back to 4010. The pair 99 and 100 marks the border.
TEST_F(TableFrameTest, ModeOrLevelDecidesTheTablesPlayMode) {
    struct Case {
        int argument, mode, level;
    } cases[] = {{3, 4030, 3},    {10, 4100, 10}, {2, 4020, 2},   {1, 4010, 1},
                 {0, 4010, 0},    {11, 4010, 11}, {99, 4010, 99}, {100, 100, -1},
                 {1010, 1010, -1}, {8002, 8002, -1}};
    for (const Case& c : cases) {
        eng::Scene* scene = GameScene::createScene(c.argument);
        ASSERT_EQ(scene->childCount(), 1u);
        auto* t = dynamic_cast<GameScene*>(scene->children().front());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->playMode(), c.mode) << c.argument;
        EXPECT_EQ(t->crackLevel(), c.level) << c.argument;
        // These scenes are made but never run, so they are collected on each pass. Neither scene
        // nor t may be used after this.
        eng::Node::collectUnowned();
    }
}

TEST_F(TableFrameTest, SetUpPlacesEveryNamedPiece) {
    openTable(1010);
    const float W = 960, H = 640;
    // Every height below is worked out from H, so a different view size should stop the test here
    // and not fail each place in turn.
    ASSERT_EQ(table->visibleSize().height, H);

    // Seat panels: frames, pictures, badges, plates.
    struct Panel {
        const char *frame, *photo, *badge, *plate;
        float fx, fy, px, py;
        eng::Vec2 anchor;
    } panels[] = {{"lpshake", "lphoto", "lLevel", "lmshake", 20, H - 30, 0, H - 100, {0, 1}},
                  {"cpshake", "cphoto", "cLevel", "cmshake", 20, H / 3 + 130, 0, H / 3 + 70, {0, 1}},
                  {"rpshake", "rphoto", "rLevel", "rmshake", 950, H - 30, 960, H - 100, {1, 1}}};
    for (const Panel& p : panels) {
        eng::Node* frame = node(p.frame);
        expectAt(frame, p.fx, p.fy, p.frame);
        EXPECT_FLOAT_EQ(frame->scale(), 0.4f);
        EXPECT_EQ(frame->anchorPoint(), p.anchor);
        const eng::Size fs = frame->contentSize();
        EXPECT_EQ(fs.width, 150);
        expectAt(node(std::string(p.frame) + "/" + p.photo), fs.width / 2 - 2, fs.height / 2 + 8, p.photo);
        auto* badge = nodeAs<eng::Sprite>(std::string(p.frame) + "/" + p.badge);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->pictureName(), "img_zi_nm.png");
        EXPECT_FLOAT_EQ(badge->positionY(), fs.height / 2 - badge->contentSize().height / 2 - 5);
        auto* plate = nodeAs<eng::Sprite>(p.plate);
        expectAt(plate, p.px, p.py, p.plate);
        EXPECT_FLOAT_EQ(plate->scale(), 0.8f);
        EXPECT_EQ(plate->isFlippedX(), std::string(p.plate) == "rmshake");
    }
    // The badges keep 10 units from the outer edge of their 150 wide frame, which gives 10 on the
    // left and 140 on the right.
    EXPECT_FLOAT_EQ(node("lpshake/lLevel")->positionX(), 10);
    EXPECT_FLOAT_EQ(node("rpshake/rLevel")->positionX(), 150 - 10);

    // Top bar away above the edge, header shown at the edge.
    EXPECT_TRUE(table->headerShown());
    expectAt(table->topBar(), W / 2, H + 67, "top bar");
    EXPECT_FALSE(table->topBar()->isVisible());
    expectAt(table->headerBar(), W / 2, H, "header");
    eng::Node* strip = table->topBar()->childByTag(GameScene::kStatusStripTag);
    // Places of children are relative to their parent, so the strip keeps -34 wherever its bar has
    // slid, and the buttons are measured from the strip's own height.
    expectAt(strip, 0, -34, "status strip");
    eng::Node* panel = table->headerBar()->childByTag(GameScene::kInfoPanelTag);
    expectAt(panel, 0, -34, "info panel");
    const float sh = strip->contentSize().height;
    expectAt(strip->childByName("backbtn"), 16, sh - 7, "back button");
    expectAt(strip->childByName("setbtn"), 280, sh - 5, "settings button");
    expectAt(table->dayTimeLabel(), strip->contentSize().width / 2, 20, "clock");
    expectAt(node("topdownbtn"), 707, H, "toggle");
    EXPECT_FLOAT_EQ(node("topdownbtn")->scale(), 0.8f);
    const float ph = panel->contentSize().height;
    expectAt(panel->childByName("difen"), 65, ph - 35, "base score");
    expectAt(panel->childByName("beishu"), 317, ph - 45, "multiple");
    EXPECT_EQ(dynamic_cast<eng::Label*>(panel->childByName("title"))->text(),
              YInternationWords::getGamePattern(1) + YInternationWords::getGameLevel(1));
    // Without this, missing texts would let an empty title match an empty expectation.
    EXPECT_FALSE(YInternationWords::getGamePattern(1).empty());
}

TEST_F(TableFrameTest, ComputersGetASexAndAMatchingNameAndTheUserTheProfiles) {
    // The profile is set before the table opens, so that the table is built with this sex.
    PersonData::getInstance()->setSex(false);
    openTable(1010);
    EXPECT_EQ(table->userSex(), 0);
    EXPECT_EQ(nodeAs<eng::Sprite>("cpshake/cphoto")->pictureName(), "img_ddz_tx_gnm.png");
    for (auto [seat, sex] : {std::pair{"l", table->leftSex()}, std::pair{"r", table->rightSex()}}) {
        const std::string photo = nodeAs<eng::Sprite>(std::string(seat) + "pshake/" + seat + "photo")->pictureName();
        EXPECT_EQ(photo, sex == 1 ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png");
        eng::Node* plate = node(std::string(seat) + "mshake");
        std::string name;
        // The name label has no node name of its own, so the last label on the plate is taken.
        // That works because the table is opened but not dealt: the first round adds a coin
        // caption, which is a label as well.
        for (eng::Node* c : plate->children())
            if (auto* l = dynamic_cast<eng::Label*>(c)) name = l->text();
        bool listed = false;
        // Entries are copied, since the line breaks and tabs are taken out before comparing and
        // the shared lists must stay as they are.
        for (std::string entry : sex == 1 ? boyNameList : grilsNameList) {
            std::erase_if(entry, [](char c) { return c == '\n' || c == '\t'; });
            listed = listed || entry == name;
        }
        EXPECT_TRUE(listed) << name << " is not a name of sex " << sex;
    }
    // The user's plate: the default name a fresh install stores.
    std::string userName;
    for (eng::Node* c : node("cmshake")->children())
        if (auto* l = dynamic_cast<eng::Label*>(c)) userName = l->text();
    EXPECT_EQ(userName, "Velkaro");
    EXPECT_EQ(PersonData::getInstance()->getName(), "Velkaro");
}

// Checks both sides of the one second mark: nothing at 0.95 s, a full deal at 1.0 s. The side
// counts on screen are then matched by the logic's own count for seat 1.
TEST_F(TableFrameTest, TheFirstRoundIsDealtOneSecondAfterOpening) {
    openTable(1010);
    runFor(0.95);
    EXPECT_TRUE(table->handCards().empty());
    EXPECT_EQ(node("playerLeftCardBg"), nullptr);
    runFor(0.05);
    EXPECT_EQ(table->handCards().size(), 17u);
    ASSERT_NE(node("playerLeftCardBg"), nullptr);
    EXPECT_EQ(table->leftCountLabel()->text(), "17");
    EXPECT_EQ(table->rightCountLabel()->text(), "17");
    EXPECT_EQ(ddzProject::GetCardsCount(1), 17);
}

TEST_F(TableFrameTest, SavingsPotGrowsTenASecondInRoomsAndLevels) {
    for (int argument : {1010, 3}) {
        PersonData::getInstance()->addCurSaveGoldCount(-1);
        // Read before the table opens, so the result depends only on the growth: three seconds at
        // ten each make 30.
        const int before = PersonData::getInstance()->getCurSaveGoldCount();
        openTable(argument);
        runFor(3.0);
        EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), before + 30) << argument;
    }
}

TEST_F(TableFrameTest, BackKeyAndBackButtonOpenTheLeaveFlow) {
    int opened = 0, mode = 0;
    GameScene::Callback confirm;
    GameScene::links().leaveDialog = [&](int m, GameScene::Callback cb) {
        ++opened;
        mode = m;
        confirm = std::move(cb);
    };
    openDealt(1010);
    key(eng::kKeyMenu);
    // Press and release are sent apart here to show that the release is what opens the dialog.
    eng::Director::instance().keyPressed(eng::kKeyBack);
    EXPECT_EQ(opened, 0) << "the press and other keys do nothing";
    eng::Director::instance().keyReleased(eng::kKeyBack);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(mode, 1010);

    // The top bar's back button, once the bar has slid in.
    ASSERT_TRUE(tap("topdownbtn"));
    runFor(0.3);
    eng::Node* back = table->topBar()->childByTag(GameScene::kStatusStripTag)->childByName("backbtn");
    tapAt(centreOf(back));
    EXPECT_EQ(opened, 2);

    // Confirming leaves the round through the facade, which charges the leave.
    const int before = coins();
    ASSERT_TRUE(confirm);
    confirm(nullptr);
    EXPECT_LT(coins(), before);
    EXPECT_EQ(table->handCards().size(), 17u) << "the table itself stays until the dialog replaces it";
}

// With no dialog linked there is nobody to confirm, so the key must neither charge coins nor touch
// the hand.
TEST_F(TableFrameTest, WithoutALeaveDialogTheBackKeyLeavesNothing) {
    openDealt(1010);
    const int coins = this->coins();
    key(eng::kKeyBack);
    runFor(0.1);
    EXPECT_EQ(this->coins(), coins);
    EXPECT_EQ(table->handCards().size(), 17u);
}

TEST_F(TableFrameTest, LiveNodeCountStaysFlatOverTwentyTables) {
    auto cycle = [&] {
        openDealt(1010);
        runFor(0.9);   // the fan-out ends
        // An empty scene takes the table's place, and one frame lets the change happen, so that
        // the count is taken with no table open.
        open(eng::create<eng::Scene>());
        frames(1);
    };
    // The first cycle is left out of the comparison, because nodes made once and then kept are no
    // leak. Over the 19 that follow, even a single node left behind per table would raise the
    // count by 19.
    cycle();
    const std::size_t after1 = eng::Node::liveCount();
    for (int i = 0; i < 19; ++i) cycle();
    EXPECT_EQ(eng::Node::liveCount(), after1);
}

}  // namespace
