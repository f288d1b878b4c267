// The missions page: a row per mission chain with its progress, a claim and a
// video claim. A claim reads as claimed only once the facade granted it, and
// then both buttons of its row go dim at once; the next mission of the chain
// is appended on top (after the video's answer for a video claim), never a
// row the list already shows.
#include <cstdio>
#include <string>

#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "session/ddz_project.h"
#include "widgets/button.h"
#include "widgets/scroll_view.h"

namespace df = dialog_frame;

// Static state shared by the page and the code that refreshes it later: missionCount is the number
// of rows in the current list and drives both row positions and scroll height, while moneyLb is a
// weak reference, so a coin refresh after the page has gone finds no label and does nothing.
bool MissionDialog::isOpen = false;
int MissionDialog::missionCount = 0;
eng::WeakRef<eng::Label> MissionDialog::moneyLb;

MissionDialog::~MissionDialog() = default;

namespace {
constexpr const char* kLayer = "missonlayer";
constexpr const char* kFont = "font/MaokenZhuyuanTi.ttf";
// The GetRenWuTry answer that makes ShowMission pass over a mission and look at the next id of its
// chain.
constexpr int kTaken = 2;
constexpr int kRowX = 36;

// The chains in the order the page adds them: the ids, their kind (the reward
// icon: 1 daily, 2 lasting) and the counter of getPlayGameCount.
struct Chain {
    std::initializer_list<int> ids;
    int kind;
    int counter;   // 0 games in total, 1 wins in total, 2 games today, 3 wins today
};
// The order of ids within a chain is the order in which its missions are offered. The order of the
// chains sets where rows start out: the first chain is added first and so lies at the bottom of
// the list.
const Chain kChains[] = {
    {{755, 756, 757, 758, 759}, 2, 0},
    {{751, 752, 753, 754}, 2, 1},
    {{701, 702, 705}, 1, 3},
    {{703, 704}, 1, 2},
};

std::string tip(const char* key) { return YInternationWords::getTips(key); }

void showCoins() {
    if (eng::Label* l = MissionDialog::moneyLb.get())
        l->setText(std::to_string(PersonData::getInstance()->getGoldCount()));
}

// The inner height must follow missionCount, since row n has its top edge at n * 151: four rows
// need 604 units. It has to run after rows are added, and does nothing when the list isn't on
// screen.
void fitList() {
    if (auto* view = dynamic_cast<eng::ScrollView*>(MissionDialog::list()))
        view->setInnerContainerSize({view->contentSize().width, MissionDialog::missionCount * MissionDialog::kRowStep});
}

void dim(eng::Button* b) {
    if (!b) return;
    b->setBright(false);
    b->setTouchEnabled(false);
}

// A row's two buttons after its mission was claimed.
void rowClaimed(eng::Node* row) {
    if (!row) return;
    // Buttons and captions are found by the names addMission gives them, so a renamed child would
    // be skipped silently and keep its old look. Each lookup is checked separately, so a missing
    // caption does not stop the buttons from going dim.
    auto* claim = dynamic_cast<eng::Button*>(row->childByName("claimbtn"));
    auto* video = dynamic_cast<eng::Button*>(row->childByName("videobtn"));
    dim(claim);
    dim(video);
    if (claim)
        if (auto* c = dynamic_cast<eng::Sprite*>(claim->childByName("caption")))
            c->setFrame("img_rw_zi_ylq.png");
    if (video)
        if (auto* c = dynamic_cast<eng::Sprite*>(video->childByName("caption")))
            c->setPicture("GameRoom/tasklq2.png", eng::PictureSource::File);
}

// After a granted claim: the chain's next mission, the coins, the list's height.
bool afterClaim(int id) {
    // ShowMission comes first because it may raise missionCount, which fitList then reads. The
    // result tells the claim button whether to mention a new mission in its toast.
    const bool added = MissionDialog::ShowMission(id) == 1;
    showCoins();
    fitList();
    return added;
}
}  // namespace

// Turns a distance measured down from the top edge into an upward y: with h = 640, the point (123,
// 15) becomes (123, 625).
eng::Vec2 MissionDialog::topPos(float h, float x, float y) { return {x, h - y}; }

// Converts a page position measured from the top left into the coordinates of a node whose own top
// left corner is at (px, py). For the money label, (175, 26) inside a bar at (123, 15) gives x =
// 52 and y = bar height - 11. A null node counts as height 0.
eng::Vec2 MissionDialog::middlePos(float px, float py, float x, float y, const eng::Node* node) {
    const float h = node ? node->contentSize().height : 0;
    return {x - px, h - (y - py)};
}

// Looks the list up afresh in the running scene on each call instead of keeping a pointer, so it
// answers null once the page is gone. Callers must handle that null.
eng::Node* MissionDialog::list() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    eng::Node* layer = scene ? scene->childByName(kLayer) : nullptr;
    return layer ? layer->childByTag(kListTag) : nullptr;
}

void MissionDialog::Show(Callback callback) {
    df::DialogLayer* layer = df::openDialog("MissionDialog", kLayer, isOpen);
    if (!layer) return;
    // Reset only after the layer is known to exist, so an opening that yields no layer leaves the
    // count untouched. It must be zero before ShowMission(0) places the first row.
    missionCount = 0;
    // Videos asked from this page are refreshed only while it is on screen; a
    // page opened again is built from what the logic holds.
    layer->onGone([] { Dialog::pendingMissionIds.clear(); });
    const eng::Size size = layer->contentSize();
    const float w = size.width, h = size.height;

    eng::Sprite* page = eng::Sprite::createWithFrameName("img_ddz_tybg03.png");
    page->setAnchorPoint({0, 0});
    page->setPosition(0, 0);
    page->setName("pagebg");
    // A window taller than the picture would show the lobby above it.
    if (const float ph = page->contentSize().height; ph > 0 && h > ph) page->setScaleY(h / ph);
    layer->addChild(page);

    eng::Sprite* top = eng::Sprite::create("MainScene/imgTopBg.png");
    top->setScaleY(0.7f);
    top->setAnchorPoint({0, 1});
    top->setPosition(topPos(h, 0, 0));
    top->setName("topbar");
    layer->addChild(top);

    eng::Sprite* title = eng::Sprite::create("GameRoom/imgTaskTitle.png");
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(w / 2, h - 15);
    title->setName("title");
    layer->addChild(title);

    // The close handler holds the layer weakly, so the button does not keep its own page alive.
    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* close = eng::Button::create(eng::PictureSource::File, "GameRoom/btnClose2.png");
    close->setAnchorPoint({0, 1});
    close->setPosition(20, h);
    close->setName("closebtn");
    close->addTouchEventListener([weakLayer, callback](eng::Widget*, eng::TouchPhase phase) {
        if (phase != eng::TouchPhase::Ended) return;
        CallAdPoint(AP_LobbyDialogClosed);
        // The callback runs before the layer is removed, so the page still exists while the caller
        // reacts.
        if (callback) callback(nullptr);
        df::removeNow(weakLayer.get(), isOpen);
    });
    layer->addChild(close);

    eng::Sprite* bar = eng::Sprite::createWithFrameName("img_sc_bg08.png");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(topPos(h, 123, 15));
    bar->setName("coinbar");
    layer->addChild(bar);
    eng::Sprite* icon = eng::Sprite::create("GameRoom/imgCardIcon.png");
    icon->setScale(0.7f);
    icon->setAnchorPoint({0, 1});
    icon->setPosition(middlePos(123, 15, 122, 12, bar));
    bar->addChild(icon);
    eng::Label* money = eng::Label::createWithCharMap(std::to_string(PersonData::getInstance()->getGoldCount()),
                                                      "img_difen_nub.png", 17, 21, '0');
    money->setAnchorPoint({0, 1});
    money->setPosition(middlePos(123, 15, 175, 26, bar));
    money->setName("money");
    bar->addChild(money);
    moneyLb = money;

    eng::ScrollView* view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->setBounceEnabled(true);
    view->setAnchorPoint({0, 0});
    view->setPosition(0, 0);
    // The top bar is drawn at 0.7 of its height, so the same factor is taken off here and the list
    // ends where the bar begins: a window of 640 and a bar of 100 leave 570.
    view->setContentSize({960, static_cast<float>(h - static_cast<double>(top->contentSize().height) * 0.7)});
    view->setTag(kListTag);
    view->setName("list");
    layer->addChild(view);

    // Id 0 selects all chains. The list must already hang on the layer with its tag, because
    // list() finds it through the scene; fitList then sizes it for the rows just added.
    ShowMission(0);
    fitList();
}

int MissionDialog::ShowMission(int id) {
    int counters[4];
    // Read once per call and indexed by Chain::counter, which therefore has to stay within 0 to 3.
    for (int k = 0; k < 4; ++k) counters[k] = ddzProject::getPlayGameCount(k);
    eng::Node* rows = list();
    bool added = false;
    for (const Chain& chain : kChains) {
        bool selected = id == 0;
        // Any id of a chain selects the whole chain, so the id just claimed leads to its
        // successor: after 755 is taken, passing 755 reaches 756.
        for (int c : chain.ids) selected = selected || c == id;
        if (!selected) continue;
        for (int c : chain.ids) {
            if (ddzProject::GetRenWuTry(c) == kTaken) continue;
            // Rows carry their mission id as tag, which is how a duplicate is recognised. The
            // break below ends the chain at its first untaken mission even when that row already
            // exists, so a later mission is never shown ahead of it.
            if (rows && !rows->childByTag(c)) {
                const int before = missionCount;
                addMission(c, chain.kind, counters[chain.counter]);
                // addMission returns nothing, so a raised missionCount is the sign that it really
                // added a row.
                added = added || missionCount > before;
            }
            break;
        }
    }
    return added ? 1 : 0;
}

void MissionDialog::addMission(int id, int kind, int progress) {
    const int target = ddzProject::GetRenWuPlayCount(id);
    const int reward = ddzProject::GetRenWuGold(id);
    eng::Node* rows = list();
    if (!rows) return;
    // Counted only once the list is known to exist. The row is anchored at its top left, so row 1
    // spans 0 to 151 and row 2 goes above it up to 302; existing rows need not move.
    const int n = ++missionCount;
    eng::Sprite* row = eng::Sprite::createWithFrameName("btn_normal_rw_bg03.png");
    row->setAnchorPoint({0, 1});
    row->setTag(id);
    row->setPosition(kRowX, n * kRowStep);
    rows->addChild(row);
    const eng::Size rs = row->contentSize();

    eng::Sprite* panel = eng::Sprite::createWithFrameName("img_rw_bg02.png");
    panel->setAnchorPoint({0, 1});
    panel->setPosition(middlePos(kRowX, 84, 245, 107, row));
    panel->setName("panel");
    row->addChild(panel);
    const float ph = panel->contentSize().height;
    eng::Label* name = eng::Label::createWithTTF(YInternationWords::getMissonName(id), kFont, 30);
    name->setTextColor({179, 119, 58, 255});
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(10, ph / 2);
    name->setName("name");
    panel->addChild(name);
    // Two ints take at most 11 characters each, so with the slash and the terminator 24 bytes are
    // enough.
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", progress, target);
    eng::Label* count = eng::Label::createWithTTF(text, kFont, 20);
    count->setTextColor({181, 52, 41, 255});
    count->setAnchorPoint({0, 0});
    const eng::Size ns = name->contentSize();
    // Placed 20 units after the name and level with its lower edge: the name starts at x = 10, so
    // a width of 120 puts the count at 150. The name's size must be known first, hence the order.
    count->setPosition(name->positionX() + ns.width + 20, ph / 2 - ns.height / 2);
    count->setName("progress");
    panel->addChild(count);

    const std::string explain = YInternationWords::getMissonExplain(id) + YInternationWords::chineseWord("renwuaward") +
                                std::to_string(reward) + YInternationWords::chineseWord("coin");
    eng::Label* about = eng::Label::createWithTTF(explain, kFont, 20);
    about->setTextColor({179, 119, 58, 255});
    about->setAnchorPoint({0, 1});
    about->setPosition(middlePos(kRowX, 84, 245, 172, row));
    about->setName("explain");
    row->addChild(about);

    char iconName[32];
    // The kind picks the icon frame: kind 1 gives img_rw_rwjl01.png and kind 2 gives
    // img_rw_rwjl02.png.
    std::snprintf(iconName, sizeof iconName, "img_rw_rwjl0%d.png", kind);
    eng::Sprite* icon = eng::Sprite::createWithFrameName(iconName);
    icon->setScale(0.9f);
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(50, rs.height / 2);
    row->addChild(icon);

    // Reaching the target exactly is enough: 5 of 5 is met, 4 of 5 is not. This is decided when
    // the row is built.
    const bool met = progress >= target;
    // Both press handlers keep the row weakly, and rowClaimed accepts null, so a row that has gone
    // is simply skipped.
    eng::WeakRef<eng::Node> weakRow(row);

    const char* videoCaption = met ? "GameRoom/tasklq1.png" : "GameRoom/tasklq2.png";
    eng::Button* video = df::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png",
                                        "btn_normal_hui_little.png", eng::PictureSource::Frame,
                                        {videoCaption, eng::PictureSource::File, videoCaption}, nullptr);
    if (eng::Node* c = video->childByName("caption")) c->setScale(0.8f);
    video->setPosition(rs.width - 130, rs.height / 2);
    video->setName("videobtn");
    // The reward is granted at the press; the video adds four times it. Both
    // buttons go dim at once, and the answer appends the chain's next mission.
    makeVideoButton(
        video, RT_Mission, [reward] { return kVideoFactor * reward; },
        [id, weakRow] {
            // An answer of -1 is a refusal: the row, the coins and pendingMissionIds all stay as
            // they were, and only a toast appears.
            if (ddzProject::GetRenWuUsed(id) == -1) {
                CallShowToast(tip("failrenwu"));
                return false;
            }
            rowClaimed(weakRow.get());
            showCoins();
            // The id is noted here instead of calling afterClaim, so the next row waits for
            // refreshAfterVideo. Closing the page empties this list.
            Dialog::pendingMissionIds.push_back(id);
            return true;
        });
    row->addChild(video);

    eng::Button* claim = df::makeButton(
        "btn_normal_huang_little.png", "btn_pressed_huang_little.png", "btn_normal_hui_little.png",
        eng::PictureSource::Frame,
        {met ? "img_rw_zi_lq.png" : "img_rw_zi_lq_hui.png", eng::PictureSource::Frame, "img_rw_zi_lq01.png"},
        [id, reward, weakRow] {
            if (ddzProject::GetRenWuUsed(id) == -1) {
                CallShowToast(tip("failrenwu"));
                return;
            }
            rowClaimed(weakRow.get());
            std::string toast = tip("finishrenwu") + std::to_string(reward) + tip("coin");
            // Unlike the video button, the plain claim moves the chain on at once. At the end of a
            // chain no row is added, and the toast names only the coins.
            if (afterClaim(id)) toast += tip("newMission");
            CallShowToast(toast);
        });
    if (eng::Node* c = claim->childByName("caption")) c->setScale(0.8f);
    claim->setPosition(rs.width - 300, rs.height / 2);
    claim->setName("claimbtn");
    row->addChild(claim);

    // Runs after both buttons are set up, so an unmet mission shows them but accepts no press.
    if (!met) {
        dim(video);
        dim(claim);
    }
}

namespace reward_dialogs {
// The mission-bonus answer's side: the claimed mission's chain moves on.
bool refreshAfterVideo(int id) { return afterClaim(id); }
// Redraws the coin label alone and leaves rows and list height as they are.
void refreshCoins() { showCoins(); }
}  // namespace reward_dialogs
