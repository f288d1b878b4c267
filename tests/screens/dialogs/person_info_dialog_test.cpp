// The profile page opened from the lobby's avatar: the level and title from
// the experience, the win rate from the record's counts, the sex switch on the
// page and on the lobby, reopening, the props rows, the name and age checks.
#include <gtest/gtest.h>

#include <climits>

#include "engine/services/service_test_support.h"
#include "screens/dialogs/person_info_dialog.h"
#include "screens/dialogs/set_dialog.h"
#include "screens/lobby/lobby_harness.h"
#include "services/settings_store.h"
#include "session/single_game.h"
#include "widgets/menu.h"
#include "widgets/progress_bar.h"

namespace {

using Level = PersonInfoDialog::Level;

// Each level spans units times its unit, with bai 100, qian 1000 and wan 10000. The bar runs from
// 3 to 100: at 299 of level 1's 300 it is 299 / 300 * 97 + 3, about 99.68, and at 300 level 2
// starts again at 3. The last level has no next one, so its progress may pass its span and the bar
// is held at 100. Negative experience counts as 0.
TEST(ExperienceLevels, BoundsOfTheTableGiveLevelProgressUnitAndBar) {
    struct Case {
        int exp;
        int level, progress, units;
        std::string unit;
        float percent;
    } cases[] = {
        {0, 1, 0, 3, "bai", 3},
        {299, 1, 299, 3, "bai", 299.0f / 300 * 97 + 3},
        {300, 2, 0, 7, "bai", 3},
        {1999, 3, 999, 10, "bai", 999.0f / 1000 * 97 + 3},
        {2000, 4, 0, 2, "qian", 3},
        {19999, 7, 9999, 10, "qian", 9999.0f / 10000 * 97 + 3},
        {50000, 9, 0, 5, "wan", 3},
        {99999, 9, 49999, 5, "wan", 49999.0f / 50000 * 97 + 3},
        {100000, 10, 0, 10, "wan", 3},
        {99999999, 18, 49999999, 5000, "wan", 49999999.0f / 50000000 * 97 + 3},
        {100000000, 19, 0, 10000, "wan", 3},
        {INT_MAX, 19, INT_MAX - 100000000, 10000, "wan", 100},   // past the span: full
        {-1, 1, 0, 3, "bai", 3},                                  // a failed read counts as none
        {INT_MIN, 1, 0, 3, "bai", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        const Level l = PersonInfoDialog::levelOf(c.exp);
        EXPECT_EQ(l.level, c.level);
        EXPECT_EQ(l.progress, c.progress);
        EXPECT_EQ(l.units, c.units);
        EXPECT_EQ(l.unitKey, c.unit);
        // Near, not equal, since the percentage is a rounded float. The two bounds after it are
        // exact: a value a little above 100 would pass the tolerance but not them.
        EXPECT_NEAR(l.percent, c.percent, 1e-3);
        EXPECT_GE(l.percent, 0);
        EXPECT_LE(l.percent, 100);
    }
}

// 7 wins of 9 are 77.7 and give 77. Zero or negative games give 0 without a division, and more
// wins than games stop at 100. In the row near INT_MAX, wins times 100 would overflow an int, so
// the rate has to be worked out in a wider type or another way.
TEST(ExperienceLevels, WinRateIsTruncatedAndNeverAboveOneHundred) {
    struct Case {
        int games, wins, rate;
    } cases[] = {{0, 0, 0}, {9, 7, 77}, {3, 1, 33}, {1, 1, 100}, {3, 5, 100}, {-1, -1, 0}, {INT_MAX, INT_MAX - 1, 99}};
    for (const Case& c : cases) EXPECT_EQ(PersonInfoDialog::winRate(c.games, c.wins), c.rate) << c.games << " " << c.wins;
}

// An age must consist of digits from end to end, so signs, spaces and a decimal point are refused,
// while leading zeros are allowed: 007 is 7. Anything outside 1 to 120, or too long for an int,
// gives -1.
TEST(ProfileInput, AgesAreWholeNumbersInRangeAndNamesAreShortText) {
    const std::pair<const char*, int> ages[] = {{"35", 35}, {"1", 1},   {"120", 120}, {"0", -1},  {"121", -1},
                                                {"-5", -1}, {"+5", -1}, {"12a", -1},  {"", -1},   {" 30", -1},
                                                {"30 ", -1}, {"007", 7}, {"99999999999", -1}, {"3.5", -1}};
    for (const auto& [text, age] : ages) EXPECT_EQ(PersonInfoDialog::parseAge(text), age) << '"' << text << '"';
    // Length is counted in characters, not bytes: twelve Chinese characters take 36 bytes in UTF-8
    // and still pass, a thirteenth does not. Control characters are refused, and so are bytes that
    // are not UTF-8 or that stop in the middle of a character.
    const std::pair<std::string, bool> names[] = {
        {"Ada", true}, {"王小明", true}, {std::string(12, 'x'), true}, {std::string(13, 'x'), false},
        {"一二三四五六七八九十一二", true}, {"一二三四五六七八九十一二三", false}, {"", false},
        {"a\nb", false}, {"\xff\xfe", false}, {"\xe7\x8e", false}};
    for (const auto& [text, ok] : names) EXPECT_EQ(PersonInfoDialog::validName(text), ok) << text;
}

// Opens the profile page the way a player does, by a tap on the lobby's avatar, and reads it
// through node paths. Nodes are looked up at each use because the page is closed and rebuilt
// within a test.
class PersonInfoTest : public lobby_test::LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registerSettingsAndProfileDialogs();
    }
    void openPage() {
        if (!runningLobby()) openLobby();
        ASSERT_TRUE(tap("middlenode/myphotoshake/myphoto"));
        ASSERT_TRUE(PersonInfoDialog::isOpen);
    }
    eng::Node* page() const { return sceneChild(PersonInfoDialog::kLayer); }
    eng::Node* cardNode(const std::string& path) const {
        eng::Node* p = page();
        return p ? p->findByPath(std::string("personinfonode/personinfobg/") + path) : nullptr;
    }
    std::string text(const std::string& path) const {
        auto* l = dynamic_cast<eng::Label*>(cardNode(path));
        return l ? l->text() : "<none>";
    }
    eng::MenuItem* box(const char* name) const { return dynamic_cast<eng::MenuItem*>(cardNode(std::string("sexmenu/") + name)); }
    void back() {
        eng::Node* b = page() ? page()->childByName("backbtn") : nullptr;
        tapNode(b);
    }
    // Counts the layers by name, where a lookup by name would give one node even if two pages lay
    // over each other.
    std::size_t layers() const {
        std::size_t n = 0;
        for (eng::Node* c : eng::Director::instance().runningScene()->children()) n += c->name() == PersonInfoDialog::kLayer;
        return n;
    }
    // Writes the session's counts directly, so no games have to be played. The card test calls it
    // before opening the page, which then shows these numbers.
    static void setRecord(int exp, int games, int wins) {
        SingleGame* g = ddzProject::Session();
        g->m_Grade = exp;
        g->m_AllPlayCount = games;
        g->m_AllWinCount = wins;
    }
};

TEST_F(PersonInfoTest, TheCardShowsLevelTitleExperienceAndWinRateFromTheRecord) {
    // Losses are not stored but follow from the other two: 9 games with 7 wins show 2 losses. The
    // rate's text ends in a colon, not a percent sign.
    struct Case {
        int exp, games, wins;
        int level;
        std::string exp_text, rate, won, lost;
        float bar;
    } cases[] = {
        {0, 0, 0, 1, "0/3百", "0:", "0胜", "0负", 3},
        {299, 9, 7, 1, "299/3百", "77:", "7胜", "2负", 299.0f / 300 * 97 + 3},
        {300, 1, 1, 2, "0/7百", "100:", "1胜", "0负", 3},
        {50000, 3, 0, 9, "0/5万", "0:", "0胜", "3负", 3},
        {100000000, 10, 5, 19, "0/10000万", "50:", "5胜", "5负", 3},
        {-40, 2, 1, 1, "0/3百", "50:", "1胜", "1负", 3},   // a negative experience draws none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        setRecord(c.exp, c.games, c.wins);
        openPage();
        EXPECT_EQ(text("title"), YInternationWords::chineseWord("ch"));
        EXPECT_EQ(text("levelname"), YInternationWords::getExpName(c.level));
        // The unit key from levelOf turns into its character here: bai is drawn as 百 and wan as 万.
        EXPECT_EQ(text("expbarbg/exptext"), c.exp_text);
        auto* bar = dynamic_cast<eng::ProgressBar*>(cardNode("expbarbg/expbar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->percentage(), c.bar, 1e-3);
        EXPECT_EQ(text("winrate"), c.rate);
        EXPECT_EQ(text("wins"), c.won);
        EXPECT_EQ(text("losses"), c.lost);
        EXPECT_EQ(text("PERSONUSERPARENT/PERSONUSERNAME"), PersonData::getInstance()->getName());
        EXPECT_EQ(text("PERSONUSERAGEPARENT/PERSONUSERAGE"), "20");
        // The page must go before the next row, because openPage taps the avatar in the lobby
        // beneath it and the card is to be built anew from the next record.
        back();
        EXPECT_FALSE(PersonInfoDialog::isOpen);
    }
}

TEST_F(PersonInfoTest, TheSexSwitchChangesTheAvatarOnThePageAndOnTheLobbyAtItsScale) {
    setCoins(4321);
    openPage();
    eng::Node* frame = cardNode("personinfophotoshake");
    ASSERT_NE(frame, nullptr);
    // Captures the frame variable by reference. Both helpers therefore follow it when it is set to
    // the new frame at the second opening, and they find the sprite that is there now, not the one
    // a switch has replaced.
    auto avatar = [&] { return dynamic_cast<eng::Sprite*>(frame->childByName("personinfophoto")); };
    auto avatars = [&] {
        std::size_t n = 0;
        for (eng::Node* c : frame->children()) n += c->name() == "personinfophoto";
        return n;
    };
    ASSERT_NE(avatar(), nullptr);
    EXPECT_EQ(avatar()->pictureName(), PersonInfoDialog::kMaleAvatar);
    EXPECT_TRUE(box("malebox")->isSelected());
    EXPECT_FALSE(box("femalebox")->isSelected());

    // Female, twice: stored once, the box stays selected, one avatar.
    for (int i = 0; i < 2; ++i) {
        // The second pass taps a box that is already selected. A plain toggle would clear it; here
        // it must stay on, and no second avatar may be added.
        tapNode(box("femalebox"));
        EXPECT_FALSE(PersonData::getInstance()->getSex());
        // The default is the opposite of the expected value, so a key that was not written would
        // fail the check. The same is done with false when male is chosen.
        EXPECT_FALSE(eng::SettingsStore::instance().getBool("sex_key", true));
        EXPECT_TRUE(box("femalebox")->isSelected());
        EXPECT_FALSE(box("malebox")->isSelected());
        EXPECT_EQ(avatar()->pictureName(), PersonInfoDialog::kFemaleAvatar);
        // Each avatar has its own scale: 1.45 for the female and 1.42 for the male on the page,
        // 0.56 and 0.53 on the lobby. A switch has to change picture and scale together.
        EXPECT_FLOAT_EQ(avatar()->scale(), 1.45f);
        EXPECT_EQ(avatars(), 1u);
        EXPECT_EQ(PersonInfoDialog::femaleIcon.get(), avatar());
    }
    // Coins changed while the page was open are on the lobby after back.
    ASSERT_EQ(ddzProject::manager_DataEntryTryGold(1000), 0);
    back();
    auto* photo = nodeAs<eng::Button>("middlenode/myphotoshake/myphoto");
    ASSERT_NE(photo, nullptr);
    // The lobby's avatar is a button, so its normal and its pressed picture both have to change;
    // otherwise a press would show the old avatar.
    EXPECT_EQ(photo->normalPicture().name, PersonInfoDialog::kFemaleAvatar);
    EXPECT_EQ(photo->pressedPicture().name, PersonInfoDialog::kFemaleAvatar);
    EXPECT_FLOAT_EQ(photo->scale(), 0.56f);
    // The amount at the start plus the thousand gained while the page was open: 4321 + 1000.
    EXPECT_EQ(coinLabel(), "5321");
    EXPECT_TRUE(host->adPoints().empty()) << "the page leaves without an ad point";
    EXPECT_EQ(nodeAs<eng::Label>("topnode/myname")->text(), PersonData::getInstance()->getName());
    // A new lobby shows the same as the refreshed one.
    openLobby();
    EXPECT_FLOAT_EQ(nodeAs<eng::Button>("middlenode/myphotoshake/myphoto")->scale(), 0.56f);

    openPage();
    frame = cardNode("personinfophotoshake");
    EXPECT_EQ(avatar()->pictureName(), PersonInfoDialog::kFemaleAvatar);
    tapNode(box("malebox"));
    EXPECT_TRUE(eng::SettingsStore::instance().getBool("sex_key", false));
    EXPECT_EQ(avatar()->pictureName(), PersonInfoDialog::kMaleAvatar);
    EXPECT_FLOAT_EQ(avatar()->scale(), 1.42f);
    back();
    photo = nodeAs<eng::Button>("middlenode/myphotoshake/myphoto");
    EXPECT_EQ(photo->normalPicture().name, PersonInfoDialog::kMaleAvatar);
    EXPECT_FLOAT_EQ(photo->scale(), 0.53f);
}

TEST_F(PersonInfoTest, ReopeningTenTimesLeavesNoStaleNodeAndOldHandlesReadNull) {
    openLobby();
    // Taken with no page open, as the number the scene must return to after each closing.
    const std::size_t lobbyChildren = eng::Director::instance().runningScene()->children().size();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        openPage();
        EXPECT_EQ(layers(), 1u);
        eng::Node* frame = cardNode("personinfophotoshake");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->children().size(), 1u);
        // Switching on every other opening swaps the avatar in place.
        tapNode(box(i % 2 ? "malebox" : "femalebox"));
        EXPECT_EQ(frame->children().size(), 1u);
        // Even rounds choose female and leave by the key, odd rounds choose male and leave by the
        // button. The last round is number 9, so the stored sex ends as male.
        i % 2 ? back() : key(eng::kKeyBack);   // the back key leaves as the button does
        EXPECT_FALSE(PersonInfoDialog::isOpen);
        EXPECT_EQ(page(), nullptr);
        EXPECT_EQ(eng::Director::instance().runningScene()->children().size(), lobbyChildren);
        frames(1);   // removed nodes are let go at the end of the frame
        // These handles are static and outlive the page. They must read null afterwards, since a
        // handle to a node of an earlier page would mislead the next opening.
        EXPECT_EQ(PersonInfoDialog::maleIcon.get(), nullptr);
        EXPECT_EQ(PersonInfoDialog::femaleIcon.get(), nullptr);
        EXPECT_EQ(PersonInfoDialog::progressLb.get(), nullptr);
        EXPECT_EQ(PersonInfoDialog::perInfoNode.get(), nullptr);
    }
    EXPECT_TRUE(PersonData::getInstance()->getSex()) << "the last opening switched back to male";
    // A sex tap or a name with no page open changes nothing.
    PersonInfoDialog::publicFunc(0);
    EXPECT_TRUE(PersonData::getInstance()->getSex());
    // The name itself is acceptable; it is refused because no page is open.
    EXPECT_FALSE(PersonInfoDialog::setUserInfo("Bo"));
    // Nor does the page going with its lobby leave it marked open.
    openPage();
    // The scene is replaced without the page's back being used. If the flag stayed set, a later
    // Show would take the page for open and merely replace its callback.
    open(GameScene::createScene(1010));
    EXPECT_FALSE(PersonInfoDialog::isOpen);
}

TEST_F(PersonInfoTest, ASecondShowOnlyReplacesTheCallbackAndTouchesStayOnThePage) {
    openPage();
    int called = 0;
    PersonInfoDialog::Show([&](eng::Node*) { ++called; });
    EXPECT_EQ(layers(), 1u);
    Dialog::doCallback();
    EXPECT_EQ(called, 1);
    // The lobby's quick start lies under the page.
    tapNode(node("bottomnode/quickstart"));
    // The quick start button would leave the lobby, so a lobby that is still running proves that
    // the touch stopped at the page.
    EXPECT_NE(runningLobby(), nullptr);
    EXPECT_TRUE(PersonInfoDialog::isOpen);
    // The props page is built hidden.
    eng::Node* props = page()->childByName("propnode");
    ASSERT_NE(props, nullptr);
    EXPECT_FALSE(props->isVisible());
    EXPECT_TRUE(page()->childByName("personinfonode")->isVisible());
}

// Row tags 0 to 2 ask for the goods numbered 4 to 6. The log line is the proof that a request was
// made, while coins and the three stored counts must not move on the request alone.
TEST_F(PersonInfoTest, ThePropsRowsRequestTheirGoodsAndGrantNothing) {
    setCoins(1000);
    openPage();
    PersonInfoDialog::prop();
    eng::Node* props = page()->childByName("propnode");
    ASSERT_TRUE(props->isVisible());
    EXPECT_FALSE(page()->childByName("personinfonode")->isVisible());
    eng::Node* view = props->childByTag(1);
    ASSERT_NE(view, nullptr);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        eng::Node* r = view->childByTag(row);
        ASSERT_NE(r, nullptr);
        // Made anew for each row, so a line logged by an earlier row cannot satisfy this one.
        eng_test::LogCapture log;
        tapNode(r->childByName("buybtn"));
        EXPECT_TRUE(log.contains("CallBuyDiamondcount " + std::to_string(4 + row)));
    }
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(PersonData::getInstance()->getNoteCardIsUse(), 0);
    EXPECT_EQ(PersonData::getInstance()->getFortuneGod(), 0);
    EXPECT_EQ(PersonData::getInstance()->getCrarckGuide(), 0);
    PersonInfoDialog::perInfo();
    EXPECT_FALSE(props->isVisible());
}

TEST_F(PersonInfoTest, SetUserInfoTakesOnlyAValidNameOrAgeAndShowsIt) {
    openPage();
    // Selects what setUserInfo takes: 0 a name, 1 an age. The text goes through the check for that
    // kind.
    PersonInfoDialog::changInfoType = 0;
    EXPECT_TRUE(PersonInfoDialog::setUserInfo("小明"));
    EXPECT_EQ(text("PERSONUSERPARENT/PERSONUSERNAME"), "小明");
    // An accepted name has to reach both the label and the settings. After the refused ones both
    // are read again, since a bad input must leave the earlier name in place.
    EXPECT_EQ(eng::SettingsStore::instance().getString("NAME_INFO", ""), "小明");
    EXPECT_FALSE(PersonInfoDialog::setUserInfo(std::string(40, 'n')));
    EXPECT_FALSE(PersonInfoDialog::setUserInfo(""));
    EXPECT_EQ(text("PERSONUSERPARENT/PERSONUSERNAME"), "小明");
    EXPECT_EQ(eng::SettingsStore::instance().getString("NAME_INFO", ""), "小明");

    PersonInfoDialog::changInfoType = 1;
    EXPECT_TRUE(PersonInfoDialog::setUserInfo("33"));
    // Covers text, a sign, both sides of the range, an empty input and 2147483648, which is one
    // more than an int can hold. None of them may replace the 33.
    for (const char* bad : {"abc", "-3", "0", "500", "2147483648", ""}) EXPECT_FALSE(PersonInfoDialog::setUserInfo(bad)) << bad;
    EXPECT_EQ(text("PERSONUSERAGEPARENT/PERSONUSERAGE"), "33");
    EXPECT_EQ(eng::SettingsStore::instance().getInt("AGE_INFO", 0), 33);
    // The selector is static and would keep its value for later tests in the same process, so it
    // is put back to names.
    PersonInfoDialog::changInfoType = 0;
}

}  // namespace
