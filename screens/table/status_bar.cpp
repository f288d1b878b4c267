// The two sliding panels at the top (the header with the info panel, the top
// bar with the status strip: back, settings, clock, battery), the toggle that
// swaps them, the seats' coin captions, seat words and avatars.
#include <cstdio>
#include <ctime>

#include "actions/actions.h"
#include "screens/services/char_map_text.h"
#include "screens/services/host_bridge.h"
#include "screens/services/logic_helpers.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {

constexpr const char* kTag = "GameScene";
constexpr float kSlideSeconds = 0.2f;
constexpr float kBatterySeconds = 30.0f;
constexpr float kWordSeconds = 0.5f;

// The picture is what showText draws; the name is given to the sprite so that deleteWord can find
// it again.
struct WordKind {
    const char* picture;
    const char* name;
};
// The index is the `kind` passed to showText, so the order is fixed. Up to 5, an even kind is the
// acceptance and the next odd one its refusal, for example 2 grabs and 3 does not; 6 is the pass
// and has no partner. A new entry also means changing the literal 7 in the range checks below.
constexpr WordKind kWords[7] = {
    {"ddz_dpjm_text_jdz.png", "callLandlord"},   {"ddz_dpjm_text_bj.png", "notcalllandlord"},
    {"ddz_dpjm_text_qdz.png", "grabLandlord"},   {"ddz_dpjm_text_bq.png", "notgrabLandlord"},
    {"ddz_dpjm_text_jb.png", "doublecount"},     {"ddz_dpjm_text_bjb.png", "notdoublecount"},
    {"ddz_dpjm_text_bc.png", "notplaycard"},
};

// The title's "pattern%d" and "roomlv%d" numbers of a room; false for a mode
// without a title.
bool roomTitle(int mode, int& pattern, int& level) {
    // Mode 1030, for example, yields pattern 1 and level 3. The default case leaves both outputs
    // untouched, so a caller must check the result before using them.
    switch (mode) {
        case 1010: pattern = 1, level = 1; return true;
        case 1020: pattern = 1, level = 2; return true;
        case 1030: pattern = 1, level = 3; return true;
        case 1040: pattern = 1, level = 4; return true;
        case 8001: pattern = 2, level = 1; return true;
        case 8002: pattern = 2, level = 2; return true;
        default: return false;
    }
}

// The picture's cells are taken in character order from '0'. The colon directly follows '9' in
// ASCII, so it selects the eleventh cell; the clock and the battery text both rely on that.
eng::Label* digits(const char* picture, int w, int h) { return eng::Label::createWithCharMap("", picture, w, h, '0'); }

// Adds `child` to `parent` with the child's anchor point at (x, y).
eng::Node* place(eng::Node* parent, eng::Node* child, eng::Vec2 anchor, float x, float y, const char* name = "") {
    child->setAnchorPoint(anchor);
    child->setPosition(x, y);
    child->setName(name);
    parent->addChild(child);
    return child;
}

// The action runs only in the Ended phase, so pressing alone does nothing. With the anchor at the
// top left, callers position the button by that corner.
eng::Button* frameButton(const char* normal, const char* pressed, const char* name, std::function<void()> action) {
    eng::Button* b = eng::Button::create(eng::PictureSource::Frame, normal, pressed);
    b->setAnchorPoint({0, 1});
    b->setName(name);
    b->addTouchEventListener([action = std::move(action)](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) action();
    });
    return b;
}

}  // namespace

// Builds two strips from the same picture at the same offset, one under each sliding bar, so
// swapping the bars looks like one strip changing its contents. With a bar on the top edge the
// strip's centre is 34 below the edge; with the bar parked 67 higher it is 33 above.
void GameScene::tdDialog() {
    const bool endgame = m_playMode >= 4010 && m_playMode <= 4100;
    const char* stripPicture = endgame ? "img_ddz_cj_up_bg.png" : "img_ddz_up_bg.png";

    eng::Sprite* strip = eng::Sprite::createWithFrameName(stripPicture);
    strip->setPosition(m_topBar->contentSize().width / 2, -34);
    m_topBar->addChild(strip, 0, kStatusStripTag);
    const eng::Size ss = strip->contentSize();

    eng::Button* back = frameButton("btn_normal_back.png", "btn_pressed_back.png", "backbtn", [this] { backMainScene(); });
    back->setPosition(16, ss.height - 7);
    strip->addChild(back);
    // The dialog is a link that may not be set, so it is tested at each touch, and without it the
    // touch is only logged.
    eng::Button* settings = frameButton("btn_normal_sz.png", "btn_pressed_sz.png", "setbtn", [] {
        if (links().settingsDialog)
            links().settingsDialog(false, {});
        else
            eng::logf(eng::LogPriority::Info, kTag, "no settings dialog yet");
    });
    settings->setPosition(endgame ? 250 : 280, ss.height - 5);
    strip->addChild(settings);
    // Both calls find the strip by its tag under m_topBar and return without doing anything if it
    // is absent, so they must follow the addChild above.
    showSystemTime();
    showBattery();

    eng::Sprite* panel = eng::Sprite::createWithFrameName(stripPicture);
    panel->setPosition(m_topBar->contentSize().width / 2, -34);
    m_headerBar->addChild(panel, 0, kInfoPanelTag);
    const eng::Size ps = panel->contentSize();

    // An endgame panel ends here and gets no "difen" or "beishu" label. showDialogMul tolerates
    // that: it checks both for null and still updates its multiples.
    if (endgame) {
        eng::Sprite* word = eng::Sprite::createWithFrameName("img_ddz_zi_cj.png");
        word->setPosition(word->contentSize().width / 2 + 31, ps.height / 2);
        panel->addChild(word);
        eng::Label* level = digits("img_difen_nub.png", 17, 21);
        level->setPosition(level->contentSize().width / 2 + 100, ps.height / 2);
        panel->addChild(level, 0, kLevelNumberTag);
        eng::Sprite* countdown = eng::Sprite::createWithFrameName("img_ddz_zi_djs.png");
        countdown->setPosition(countdown->contentSize().width / 2 + 148, ps.height / 2);
        panel->addChild(countdown);
        return;
    }
    std::string title;
    int pattern = 0, level = 0;
    // A mode without a title still gets the label, just with no text in it.
    if (roomTitle(m_playMode, pattern, level))
        title = YInternationWords::getGamePattern(pattern) + YInternationWords::getGameLevel(level);
    eng::Label* titleLabel = eng::Label::createWithSystemFont(title, "", 16);
    titleLabel->setTextColor({255, 255, 255, 255});
    // 14 from the panel's left, not further in: the seven glyphs of a
    // classic room's title at this size then end before the first of its
    // three bottom cards.
    place(panel, titleLabel, {0, 1}, 14, ps.height - 7, "title");
    place(panel, eng::Sprite::createWithFrameName("img_zi_difen.png"), {0, 1}, 18, ps.height - 35);
    place(panel, digits("img_difen_nub.png", 17, 21), {0, 1}, 65, ps.height - 35, "difen");
    place(panel, eng::Sprite::createWithFrameName("img_zi_beishu.png"), {0, 1}, 297, ps.height - 8);
    // Centred on its position, unlike the base score, which is pinned at the left. The multiple
    // doubles during a round, so going from 8 to 16 widens it evenly about x 317.
    place(panel, digits("img_difen_nub.png", 17, 21), {0.5f, 0.5f}, 317, ps.height - 45, "beishu");
}

// The toggle is a child of the scene and not of either bar, so it stays in place and can be
// touched whichever bar is showing.
void GameScene::topDownFunc() {
    eng::Button* toggle =
        eng::Button::create(eng::PictureSource::File, "MainScene/btnSetting.png", "MainScene/btnSetting.png");
    toggle->setAnchorPoint({0, 1});
    toggle->setScale(0.8f);
    toggle->setPosition(707, m_visibleSize.height);
    toggle->setName("topdownbtn");
    toggle->addTouchEventListener([this](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) switchFunc();
    });
    addChild(toggle);
}

// Visibility flips at once, so only the incoming bar is seen to slide. The outgoing one still has
// to move to its parked place, or its next entrance would not start from above the edge. With a
// height of 540 the bars trade places between y 540 and y 607.
void GameScene::switchFunc() {
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    auto slide = [](eng::Node* node, eng::Vec2 to, int tag) {
        auto move = eng::moveTo(kSlideSeconds, to);
        move->setTag(tag);
        node->runAction(std::move(move));
    };
    if (m_headerShown) {
        m_topBar->setVisible(true);
        m_headerBar->setVisible(false);
        slide(m_topBar, {w / 2, h}, kTopBarInTag);
        slide(m_headerBar, {w / 2, h + 67}, kHeaderOutTag);
        // A second touch within the 0.2 seconds finds the opposite moves still running. They are
        // stopped here, or two moves would pull the same bar to different places. Each direction
        // has its own tag, so the moves just started are not affected, and since moveTo has a
        // fixed target, an interrupted slide still ends in the right place.
        m_topBar->stopActionByTag(kTopBarOutTag);
        m_headerBar->stopActionByTag(kHeaderInTag);
        m_headerShown = false;
    } else {
        m_topBar->setVisible(false);
        m_headerBar->setVisible(true);
        slide(m_topBar, {w / 2, h + 67}, kTopBarOutTag);
        slide(m_headerBar, {w / 2, h}, kHeaderInTag);
        m_topBar->stopActionByTag(kTopBarInTag);
        m_headerBar->stopActionByTag(kHeaderOutTag);
        m_headerShown = true;
    }
}

// Pads by hand to two digits each: 14 and 7 take the second branch and give "14:07", 9 and 5 take
// the last and give "09:05". For real times the text is always five characters, so the centred
// clock keeps its width.
std::string GameScene::clockText(int hour, int minute) {
    char text[48];
    if (hour > 9 && minute > 9)
        std::snprintf(text, sizeof text, "%d:%d", hour, minute);
    else if (hour > 9)
        std::snprintf(text, sizeof text, "%d:%d%d", hour, 0, minute);
    else if (minute > 9)
        std::snprintf(text, sizeof text, "%d%d:%d", 0, hour, minute);
    else
        std::snprintf(text, sizeof text, "%d%d:%d%d", 0, hour, 0, minute);
    return text;
}

// The label exists only after showSystemTime has found its strip, hence the check. localtime_r
// fills the caller's own struct and converts to the device's time zone.
void GameScene::timeToString() {
    if (!m_dayTimeLabel) return;
    const std::time_t now = static_cast<std::time_t>(screens::Now());
    std::tm local{};
    localtime_r(&now, &local);
    m_dayTimeLabel->setText(clockText(local.tm_hour, local.tm_min));
}

// The 20 in the text and the bar is only a starting value: batteryChange(0) at the end replaces
// both before the method returns.
void GameScene::showBattery() {
    eng::Node* strip = m_topBar->childByTag(kStatusStripTag);
    if (!strip) return;
    const float sw = strip->contentSize().width;
    m_batteryLabel = digits("img_grxx_nub01.png", 14, 18);
    m_batteryLabel->setOpacity(50);
    m_batteryLabel->setScale(0.7f);
    m_batteryLabel->setPosition(sw / 2 - 32, 50);
    char text[16];
    std::snprintf(text, sizeof text, "%d:", 20);
    m_batteryLabel->setText(text);
    strip->addChild(m_batteryLabel);

    eng::Sprite* battery = eng::Sprite::createWithFrameName("img_ddz_dc_bg.png");
    battery->setAnchorPoint({0, 1});
    battery->setPosition(sw / 2 - 5, 57);
    battery->setName("battery");
    strip->addChild(battery);
    m_batteryBar = eng::ProgressBar::create(eng::Sprite::createWithFrameName("img_ddz_dc01.png"));
    // Only the width follows the percentage, and the midpoint at x 0 holds the left end still, so
    // the bar shortens from the right.
    m_batteryBar->setChangeRate({1, 0});
    m_batteryBar->setMidpoint({0, 1});
    m_batteryBar->setPercentage(20);
    m_batteryBar->setAnchorPoint({0, 0.5f});
    m_batteryBar->setPosition(7, battery->contentSize().height / 2);
    battery->addChild(m_batteryBar, 1);

    // The timer's first call comes only after 30 seconds, so the real level is read once directly.
    batteryChange(0);
    schedule(this, &GameScene::batteryChange, kBatterySeconds);
}

// Text and bar are set from the same reading, so they cannot disagree. A level of 85 becomes
// "85:", and 16 bytes hold any int with the colon.
void GameScene::batteryChange(float) {
    const int level = CallGetPowerPercent();
    char text[16];
    std::snprintf(text, sizeof text, "%d:", level);
    if (m_batteryLabel) m_batteryLabel->setText(text);
    if (m_batteryBar) m_batteryBar->setPercentage(static_cast<float>(level));
}

// The first call creates the three captions; later calls refresh only the user's. The side seats'
// numbers are then rewritten by gamgeEnd, which finds these labels by the same names. Without the
// plates from playersInfo nothing is created.
void GameScene::showEvScore() {
    eng::Node* left = childByName("lmshake");
    eng::Node* right = childByName("rmshake");
    eng::Node* user = childByName("cmshake");
    if (!left || !right || !user) return;
    // The captions are created together, so finding any one means they exist; going on would stack
    // a second set on the plates.
    if (left->childByName("lscore") || right->childByName("rscore") || user->childByName("cscore")) {
        // The user's coins at the deal: the same as the last settlement's,
        // unless the round start brought in the stored record.
        if (auto* label = dynamic_cast<eng::Label*>(user->childByName("cscore")))
            label->setText(screens::CharMapNumber(PersonData::getInstance()->getGoldCount(), '0'));
        return;
    }
    auto caption = [](eng::Node* plate, const char* name, int coins, float x) {
        eng::Label* label =
            eng::Label::createWithCharMap(screens::CharMapNumber(coins, '0'), "img_sc_zi_nub.png", 21, 29, '0');
        label->setScale(0.5f);
        label->setAnchorPoint({0, 1});
        label->setName(name);
        label->setPosition(x, plate->contentSize().height / 2);
        plate->addChild(label);
    };
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, 0);
    caption(left, "lscore", info.m_Score, 50);
    caption(user, "cscore", PersonData::getInstance()->getGoldCount(), 50);
    // Cleared before reuse, so nothing read for the left seat can show up as the right seat's
    // coins.
    info = UserInfo_st{};
    ddzProject::manager_GetPlayerInfo(&info, 2);
    caption(right, "rscore", info.m_Score, 60);
}

const char* GameScene::wordName(int kind) { return kind >= 0 && kind < 7 ? kWords[kind].name : ""; }

// The left seat's word starts at the position and the others' end there, so each grows towards the
// middle of the table. The name depends on kind alone: two seats showing the same word have
// sprites that deleteWord cannot tell apart.
void GameScene::showText(int seat, int kind, eng::Vec2 position) {
    if (kind < 0 || kind >= 7) return;
    eng::Sprite* word = eng::Sprite::createWithFrameName(kWords[kind].picture);
    word->setName(kWords[kind].name);
    word->setScale(0.8f);
    word->setAnchorPoint(seat == 0 ? eng::Vec2{0, 1} : eng::Vec2{1, 1});
    word->setPosition(position);
    addChild(word, 10);
}

void GameScene::showToHideOfLR(int seat, int kind, eng::Vec2 position) {
    showText(seat, kind, position);
    runAction(eng::sequence(eng::delay(kWordSeconds), eng::call([this, kind] {
                                removeChildByName("showmul");
                                // The range is checked again because showText merely returns for a
                                // bad kind while this sequence still runs, and kWords[kind] would
                                // then be read out of bounds.
                                if (kind >= 0 && kind < 7) deleteWord(kWords[kind].name);
                            })));
}

void GameScene::deleteWord(const std::string& name) { removeChildByName(name); }

// A role of -1 means landlord and any other value farmer, so calling it with another role also
// turns a landlord back. Any seat other than 0 or 1 is taken as the right one. The names must
// match those playersInfo gives to buildPanel.
void GameScene::headIconEx(int seat, int role) {
    const char* panelName = seat == 0 ? "lpshake" : seat == 1 ? "cpshake" : "rpshake";
    const char* photoName = seat == 0 ? "lphoto" : seat == 1 ? "cphoto" : "rphoto";
    const char* roleName = seat == 0 ? "lLevel" : seat == 1 ? "cLevel" : "rLevel";
    const int sex = seat == 0 ? m_leftSex : seat == 1 ? m_userSex : m_rightSex;
    eng::Node* panel = childByName(panelName);
    if (!panel) return;
    const bool landlord = role == -1;
    // Picture and badge are looked up separately, so if one is missing the other still changes.
    if (auto* photo = dynamic_cast<eng::Sprite*>(panel->childByName(photoName)))
        photo->setFrame(landlord ? (sex == 0 ? "img_ddz_tx_gdz.png" : "img_ddz_tx_bdz.png")
                                 : (sex == 0 ? "img_ddz_tx_gnm.png" : "img_ddz_tx_bnm.png"));
    if (auto* word = dynamic_cast<eng::Sprite*>(panel->childByName(roleName)))
        word->setFrame(landlord ? "img_zi_dz.png" : "img_zi_nm.png");
}

// The amount is fixed at 10 for each call; the elapsed time passed in is ignored, so the rate
// depends entirely on how often this is called.
void GameScene::checkAddSaveGold(float) { PersonData::getInstance()->addCurSaveGoldCount(10); }
