// The lobby's panels: the classic rooms with their coin gates, quick start,
// and the endgame level list with its entry rules.
#include <string>

#include "core/director.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/lobby/main_scene.h"
#include "screens/services/audio_manager.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "session/ddz_project.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"

namespace {
constexpr const char* kTag = "MainScene";
// Has to be tested before the ceiling is compared, since any coin count from 0 up is greater than
// -1.
constexpr int kNoCeiling = -1;

// One row per room button: at or below `floor` coins the "jbbz" toast, above
// `ceiling` the room-limit notice, in between the table.
struct LobbyRoom {
    const char* panel;
    int room;
    const char* picture;
    int mode;
    // Both bounds are inclusive on the low side: a floor of 4999 asks for 5000 coins, and a
    // ceiling of 80000 still admits exactly 80000.
    int floor;
    int ceiling;
};
// Neighbouring rooms may overlap but leave no gap: 70000 coins fit happy rooms 1 and 2, while
// 250000 still belongs to room 2 and 250001 opens room 3. Keep this when changing a bound, or some
// players above the lowest floor would find no room.
constexpr LobbyRoom kLobbyRoomTable[] = {
    {MainScene::kHappyPanel, 1, "MainScene/btnXSC.png", 1010, 4999, 80000},
    {MainScene::kHappyPanel, 2, "MainScene/btnCJC.png", 1020, 59999, 250000},
    {MainScene::kHappyPanel, 3, "MainScene/btnGJC.png", 1030, 250000, 600000},
    {MainScene::kHappyPanel, 4, "MainScene/btnDSC.png", 1040, 600000, kNoCeiling},
    {MainScene::kLaiziPanel, 1, "MainScene/btnXSC.png", 8001, 4999, 500000},
    {MainScene::kLaiziPanel, 2, "MainScene/btnCJC.png", 8002, 500000, kNoCeiling},
};
// This and the next four arrays are indexed by room - 1. They need four entries, because pubicPart
// builds four buttons on both panels.
const char* const kRoomPictures[] = {"MainScene/btnXSC.png", "MainScene/btnCJC.png", "MainScene/btnGJC.png",
                                     "MainScene/btnDSC.png"};
const char* const kRangePictures[] = {"MainScene/imgScoreLimit_1.png", "MainScene/imgScoreLimit_2.png",
                                      "MainScene/imgScoreLimit_3.png", "MainScene/imgScoreLimit_4.png"};
const char* const kBasePictures[] = {"MainScene/imgBaseScore_1.png", "MainScene/imgBaseScore_2.png",
                                     "MainScene/imgBaseScore_3.png", "MainScene/imgBaseScore_4.png"};
const char* const kRoomLogNames[] = {"newbieBtn", "primaryBtn", "middleBtn", "seniorBtn"};
constexpr float kRoomX[] = {43, 252, 459, 664};
constexpr int kLevels = 10;
// Equal to the tag of level 1's button, which does no harm: the label is looked up on its button,
// the buttons on the panel.
constexpr int kLevelLabelTag = 1;
constexpr int kEndTipCoins = 500;
constexpr int kLevelToastCoins = 4999;

// Compares the panel by its text, not by pointer. Null for a pair without a row, such as laizi
// rooms 3 and 4.
const LobbyRoom* findRoom(const std::string& panel, int room) {
    for (const LobbyRoom& r : kLobbyRoomTable)
        if (panel == r.panel && room == r.room) return &r;
    return nullptr;
}

// The panel's back button: picture file, pressed and disabled alike.
eng::Button* backButton(std::function<void()> action) {
    const std::string picture = "MainScene/btnBack.png";
    eng::Button* b = eng::Button::create(eng::PictureSource::File, picture, picture, picture);
    b->setAnchorPoint({0, 1});
    b->setName("backbtn");
    // Acts on the release alone, so a touch that is cancelled leaves the panel open.
    b->addTouchEventListener([action = std::move(action)](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) action();
    });
    return b;
}

void toastTooFewCoins() { CallShowToast(YInternationWords::getTips("jbbz")); }

// Takes two kinds of number: a room mode such as 1010 or 8001 from the rooms, and a bare level
// 1..10 from endingPlay. The ranges do not meet, so tableScene can tell them apart.
void enterTable(int modeOrLevel, bool fade) {
    eng::Scene* table = MainScene::tableScene(modeOrLevel);
    if (fade)
        eng::Director::instance().replaceSceneWithFade(table, MainScene::kQuickStartFade);
    else
        eng::Director::instance().replaceScene(table);
    AudioManager::getInstance()->setIsPlayBomb(false);
}
}  // namespace

// ---------------------------------------------------------------------------
// Rooms

void MainScene::showPanel(eng::Node* panel) {
    // The three panels must exist by now, as they are used without a check. At most one is left
    // visible; null would hide all three.
    m_middleNode->setVisible(false);
    for (eng::Node* p : {m_happyPanel, m_laiziPanel, m_crackPanel}) p->setVisible(p == panel);
}

// The panel is rebuilt at each opening, so nothing from an earlier visit remains on it.
void MainScene::happyClick() {
    showPanel(m_happyPanel);
    happyType();
}

void MainScene::perverseClick() {
    showPanel(m_laiziPanel);
    perverseType();
}

void MainScene::happyType() { pubicPart(m_happyPanel); }
void MainScene::perverseType() { pubicPart(m_laiziPanel); }

// Serves both room panels; the panel's name decides which rooms show and whether they carry the
// range and base pictures.
void MainScene::pubicPart(eng::Node* panel) {
    if (!panel) return;
    // Without this a second visit would stack new buttons on the old ones, and lookups by tag
    // could find the wrong one.
    panel->removeAllChildren();
    const float s = m_scale;
    panel->setScale(s);

    eng::Button* back = backButton([this, panel] {
        panel->setVisible(false);
        m_middleNode->setVisible(true);
    });
    // The panel is scaled by s, so dividing by s cancels that out. With s 0.8 and a height of 640,
    // (28.75, 778.75) inside the panel comes out at (23, 623).
    back->setPosition(23 / s, (m_visibleHeight - 17) / s);
    panel->addChild(back);

    const bool laizi = panel->name() == kLaiziPanel;
    for (int r = 1; r <= 4; ++r) {
        const std::string picture = kRoomPictures[r - 1];
        eng::Button* room = eng::Button::create(eng::PictureSource::File, picture, picture);
        room->setTag(r);
        room->setScale(0.7f);
        room->setPosition(middlePos(kRoomX[r - 1], 130, room));
        panel->addChild(room);
        // Must follow setTag and addChild, since limitRoom finds the button on the panel by its
        // tag.
        limitRoom(r, panel->name(), panel, false);
        // The button owns this listener, so a strong reference to itself would keep it from being
        // freed.
        eng::WeakRef<eng::Button> weakRoom(room);
        room->addTouchEventListener([this, r, weakRoom, panel](eng::Widget*, eng::TouchPhase phase) {
            switch (phase) {
            case eng::TouchPhase::Began: limitRoom(r, panel->name(), panel, true); break;
            case eng::TouchPhase::Moved: break;
            case eng::TouchPhase::Ended:
                eng::logf(eng::LogPriority::Debug, kTag, "%s", kRoomLogNames[r - 1]);
                roomLimit(r, weakRoom.get());
                limitRoom(r, panel->name(), panel, false);
                break;
            case eng::TouchPhase::Cancelled: limitRoom(r, panel->name(), panel, false); break;
            }
        });
        // The laizi panel has two rooms; buttons 3 and 4 are made like the others and then hidden.
        if (laizi && r >= 3) room->setVisible(false);
    }
}

void MainScene::limitRoom(int room, const std::string&, eng::Node* panel, bool) {
    if (!panel || room < 1 || room > 4) return;
    eng::Node* button = panel->childByTag(room);
    if (!button) return;
    // Removed first because this runs again on press, release and cancel; otherwise copies would
    // pile up. On a panel other than the happy one the work ends after the removal.
    button->removeChildByName("rangepic");
    button->removeChildByName("basepic");
    if (panel->name() != kHappyPanel) return;
    const float bw = button->contentSize().width;
    eng::Sprite* range = eng::Sprite::create(kRangePictures[room - 1]);
    range->setName("rangepic");
    range->setScale(0.7f);
    range->setPosition(bw / 2, 82);
    // Room 1's range picture is drawn larger. The button's own 0.7 applies on top: 1.05 * 0.7 =
    // 0.735, against 0.7 * 0.7 = 0.49 for the others.
    if (room == 1) {
        range->setScale(1.05f);
        range->setPosition(bw / 2, 85);
    }
    button->addChild(range);
    eng::Sprite* base = eng::Sprite::create(kBasePictures[room - 1]);
    base->setName("basepic");
    base->setScale(0.7f);
    base->setPosition(bw / 2 + 20, 52);
    button->addChild(base);
}

// Reads the coins at the moment of the tap. In happy room 2, 59999 coins give the toast, 60000 to
// 250000 the table and 250001 the notice. A button that is gone or off its panel does nothing, as
// its parent's name is the key to the row.
void MainScene::roomLimit(int room, eng::Button* button) {
    const int coins = PersonData::getInstance()->getGoldCount();
    eng::logf(eng::LogPriority::Debug, kTag, "roomLimit === score:%d", coins);
    if (!button || !button->parent()) return;
    const std::string panel = button->parent()->name();
    const LobbyRoom* row = findRoom(panel, room);
    if (!row) return;
    if (coins <= row->floor)
        roomTip(1);
    else if (row->ceiling != kNoCeiling && coins > row->ceiling)
        roomTip(2);
    else
        happlePlay(panel, button->tag());
}

void MainScene::roomTip(int kind) {
    if (kind == 1)
        toastTooFewCoins();
    else
        RoomLimitDialog::Show();
}

// Yields the same numbers as the mode column of the room table, so the two must change together:
// happy room 3 gives 1010 + 20 = 1030, laizi room 2 gives 8002. An unknown panel or room falls
// back to 1010.
void MainScene::happlePlay(const std::string& panelName, int room) {
    int mode = 1010;
    if (panelName == kHappyPanel) {
        if (room >= 2 && room <= 4) mode = 1010 + 10 * (room - 1);
    } else if (panelName == kLaiziPanel) {
        if (room >= 1 && room <= 4) mode = 8000 + room;
    }
    jumpToScene(mode);
}

void MainScene::jumpToScene(int mode) { enterTable(mode, false); }

// Asks for 500 coins, although the button for the same mode 1010 asks for 5000.
void MainScene::quickStart() {
    if (PersonData::getInstance()->getGoldCount() > 499)
        enterTable(1010, true);
    else
        toastTooFewCoins();
}

// ---------------------------------------------------------------------------
// Endgame levels

void MainScene::endingClick() {
    showPanel(m_crackPanel);
    endingType();
}

// Level 1 is 4010 and level 10 is 4100; a level outside 1..10 gets level 1's number.
int MainScene::getRoomID(int level) { return level >= 1 && level <= kLevels ? 4000 + 10 * level : 4010; }

// Works in two passes. The first builds ten buttons, locked or open, and notes the highest open
// level; the second redraws the levels below it as passed. It relies on levels opening in order,
// for the second pass does not ask again whether a level is open.
void MainScene::endingType() {
    eng::Node* panel = m_crackPanel;
    panel->removeAllChildren();
    const float s = m_scale, H = m_visibleHeight;

    eng::Button* back = backButton([this, panel] {
        panel->setVisible(false);
        m_middleNode->setVisible(true);
        // Drops the level buttons but not the back button, whose handler is running; that one goes
        // at the next endingType.
        for (int L = 1; L <= kLevels; ++L) panel->removeChildByTag(L);
    });
    back->setPosition(topPos(23, 17));
    panel->addChild(back);

    int highest = 1;
    for (int L = 1; L <= kLevels; ++L) {
        eng::Button* button = eng::Button::create(eng::PictureSource::Frame, "btn_normal_cj_03.png");
        const eng::Size size = button->contentSize();
        const float bw = size.width, bh = size.height;
        // Two rows of five. Level 7 is column 1 of the second row: its centre is at x 155 + 106 +
        // bw / 2, with the row's top 325 * s below the upper edge.
        const int column = L <= 5 ? L - 1 : L - 6;
        const float rowTop = L <= 5 ? 168 : 325;
        button->setPosition(155.0f * column + 106 + bw / 2, H - rowTop * s - bh / 2);
        button->setTag(L);
        button->setScale(s);
        eng::WeakRef<eng::Button> weak(button);
        button->addTouchEventListener([this, L, weak](eng::Widget*, eng::TouchPhase phase) {
            if (phase == eng::TouchPhase::Ended) levelTapped(L, weak.get());
        });
        panel->addChild(button);

        eng::Label* number = eng::Label::createWithCharMap(std::to_string(L), "img_ddz_cj_nub_03.png", 31, 42, '0');
        number->setPosition(bw / 2, bh / 2);
        number->setTag(kLevelLabelTag);
        button->addChild(number);

        eng::Sprite* state = eng::Sprite::create();
        state->setPosition(bw / 2, bh / 2);
        state->setName("state");
        button->addChild(state);

        // The query form of endingPlay tells open from locked without entering a table or showing
        // a message.
        if (endingPlay(kCrackPanel, L, 1) == -1) {
            state->setFrame("img_cj_suo.png");
        } else {
            button->loadPictures(eng::PictureSource::Frame, "btn_normal_cj_02.png", "btn_pressed_cj_02.png");
            // The number's look comes from its map picture, so the label is replaced. The new one
            // keeps the tag, by which the second pass finds it.
            button->removeChildByTag(kLevelLabelTag);
            eng::Label* open = eng::Label::createWithCharMap(std::to_string(L), "img_ddz_cj_nub_02.png", 31, 42, '0');
            open->setPosition(bw / 2, bh / 2);
            open->setTag(kLevelLabelTag);
            button->addChild(open);
            highest = L;
        }
    }
    eng::logf(eng::LogPriority::Debug, kTag, "%d", highest);
    // With highest at 4, levels 1 to 3 become passed and 4 keeps the open look. With highest at 1
    // nothing is redrawn.
    for (int L = 1; L < highest; ++L) {
        auto* button = dynamic_cast<eng::Button*>(panel->childByTag(L));
        if (!button) continue;
        button->loadPictures(eng::PictureSource::Frame, "btn_normal_cj_01.png", "btn_pressed_cj_01.png");
        eng::Node* old = button->childByTag(kLevelLabelTag);
        // Copied before the removal, which may free the old label.
        const eng::Vec2 at = old ? old->position() : eng::Vec2{};
        button->removeChildByTag(kLevelLabelTag);
        eng::Label* passed = eng::Label::createWithCharMap(std::to_string(L), "img_ddz_cj_nub_01.png", 31, 42, '0');
        passed->setPosition(at);
        passed->setTag(kLevelLabelTag);
        button->addChild(passed);
    }
}

void MainScene::levelTapped(int level, eng::Node* button) {
    const int id = getRoomID(level);
    // A locked level does nothing, whatever the coins: the lock is asked first.
    if (ddzProject::manager_GetPlayMode(id) == 0) return;
    // Concerns levels 3 to 10 whose following level is still locked. On level 5 with 6 locked,
    // 4999 coins end in the toast and 5000 go on to endingPlay; once 6 is open, level 5 can be
    // replayed with fewer.
    if (id >= 4030 && id <= 4100 && PersonData::getInstance()->getGoldCount() <= kLevelToastCoins &&
        ddzProject::manager_GetPlayMode(getRoomID(level + 1)) == 0) {
        toastTooFewCoins();
        return;
    }
    const std::string panel = button && button->parent() ? button->parent()->name() : std::string();
    endingPlay(panel, level, 0);
}

// Returns -1 for a locked level and 1 otherwise, even when the tap ended in a toast or a dialog,
// so 1 does not mean that a table was entered.
int MainScene::endingPlay(const std::string& modeName, int level, int queryOnly) {
    const int id = modeName == kCrackPanel && level >= 1 && level <= kLevels ? 4000 + 10 * level : 4010;
    if (ddzProject::manager_GetPlayMode(id) == 0) return -1;
    if (queryOnly) return 1;
    const int coins = PersonData::getInstance()->getGoldCount();
    const bool nextOpen = ddzProject::manager_GetPlayMode(id + 10) != 0;
    // From level 3 on, a level whose successor is locked goes through the dialog, and the table
    // opens when its callback runs. Levels 1 and 2 and those already passed open at once; what
    // remains is fewer than 500 coins, which gives the toast.
    if (id >= 4030 && !nextOpen && coins >= kEndTipCoins) {
        EndTipDialog::Show([level](eng::Node*) { enterTable(level, false); });
    } else if (id <= 4020 || nextOpen) {
        enterTable(level, false);
    } else {
        toastTooFewCoins();
    }
    return 1;
}
