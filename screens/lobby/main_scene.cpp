// The lobby's frame: the build, the top bar, the middle area and the bottom
// button, the back key, the music, the sign-in pop-up, the savings-pot tick and
// the coin label.
#include "screens/lobby/main_scene.h"

#include <cstdio>

#include "actions/actions.h"
#include "core/director.h"
#include "events/events.h"
#include "screens/dialogs/dialog.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/services/audio_manager.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "services/notifications.h"
#include "session/ddz_project.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"

namespace {
constexpr const char* kTag = "MainScene";
// While the schedule runs, checkAddSaveGold fires once per kPotTickSeconds and passes
// kPotTickCoins to the pot: 60 ticks a minute at 10 coins is 600 coins a minute.
constexpr float kPotTickSeconds = 1.0f;
constexpr int kPotTickCoins = 10;
constexpr float kSignInDelay = 0.5f;

// Holds the top bar of the newest lobby so that static code such as RefreshGoldCount can reach it
// without a MainScene pointer. The reference is weak: it does not keep the bar alive, and callers
// must expect null once the lobby is gone.
eng::WeakRef<eng::Node>& liveTopNode() {
    static eng::WeakRef<eng::Node> top;
    return top;
}

// A lobby button from one picture file, pressed alike (or with no pressed
// picture), acting when a touch ends on it.
eng::Button* fileButton(const std::string& picture, bool pressedAlike, std::function<void()> action) {
    // The picture comes from a file, not from a sprite frame; the avatar in buildMiddle needs a
    // frame and is therefore built by hand.
    eng::Button* b = eng::Button::create(eng::PictureSource::File, picture, pressedAlike ? picture : "");
    b->addTouchEventListener([action = std::move(action)](eng::Widget*, eng::TouchPhase phase) {
        // Calling an empty std::function throws, so a button made without an action has to be
        // filtered here.
        if (phase == eng::TouchPhase::Ended && action) action();
    });
    return b;
}

eng::Node* plainNode(const char* name) {
    eng::Node* n = eng::create<eng::Node>();
    n->setName(name);
    return n;
}

// Fallback for an empty Links slot: the tap leaves a log line and changes nothing on screen.
void notYet(const char* what) {
    eng::logf(eng::LogPriority::Info, kTag, "%s: that dialog is not built yet; nothing opens", what);
}
}  // namespace

// One shared table for the whole program, created at first use. The buttons look at their slot
// when tapped, not when the lobby is built, so a slot filled later still takes effect in a lobby
// that is already showing.
MainScene::Links& MainScene::links() {
    static Links l;
    return l;
}

eng::Scene* MainScene::tableScene(int modeOrLevel) { return GameScene::createScene(modeOrLevel); }

// Returns a scene even when init fails; it then has no lobby layer in it, and the error line in
// the log is the only sign.
eng::Scene* MainScene::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    auto* lobby = new MainScene();
    if (lobby->init())
        scene->addChild(lobby);
    else
        eng::logf(eng::LogPriority::Error, kTag, "the lobby could not be built");
    return scene;
}

// The "refresh_data" observer captures this, so it must go before the layer does, or a later
// notification would call into a destroyed object. It is removed by the same pointer that init
// registered it with.
MainScene::~MainScene() {
    eng::Notifications::instance().removeAllObservers(static_cast<const void*>(this));
    // A new lobby may be built before the old one is destroyed, and its init has then already put
    // its own bar here. Comparing first keeps the old lobby from clearing the new one's reference.
    if (liveTopNode().get() == m_topBar) liveTopNode().reset();
}

eng::Node* MainScene::topNode() { return liveTopNode().get(); }

// The hook is a static function that finds the live lobby at each call, so it holds no pointer to
// a lobby, and setting it again for every new lobby is harmless.
void MainScene::registerHooks() { Dialog::rewardScreens().refreshLobbyCoins = &MainScene::RefreshGoldCount; }

// Builds in a fixed order: sizes and scale first, since topPos, middlePos and the build methods
// read them, then the six container nodes, then their contents. Music, sign-in, the pot tick and
// the observer start only once the nodes they may touch exist.
bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    setName("mainlayer");
    const eng::Size visible = eng::Director::instance().visibleSize();
    m_visibleWidth = visible.width;
    m_visibleHeight = visible.height;
    setContentSize(visible);
    // Design height is 640, so a visible height of 960 gives a scale of 1.5. Width plays no part
    // in it.
    m_scale = m_visibleHeight / 640;

    eng::Sprite* background = eng::Sprite::create("MainScene/imgBackground.png");
    background->setAnchorPoint({0, 0});
    background->setPosition(0, 0);
    addChild(background);

    m_topBar = plainNode("topnode");
    // From here on RefreshGoldCount and refreshData act on this lobby's bar, even if an older
    // lobby still exists.
    liveTopNode() = m_topBar;
    m_middleNode = plainNode("middlenode");
    m_bottomNode = plainNode("bottomnode");
    m_happyPanel = plainNode(kHappyPanel);
    m_laiziPanel = plainNode(kLaiziPanel);
    m_crackPanel = plainNode(kCrackPanel);
    for (eng::Node* n : {m_topBar, m_middleNode, m_bottomNode, m_happyPanel, m_laiziPanel, m_crackPanel}) {
        n->setPosition(0, 0);
        addChild(n);
    }

    buildTopBar();
    buildMiddle();
    buildBottom();

    auto keys = eng::KeyListener::make();
    // The handler captures nothing, so it does not depend on this layer's lifetime.
    keys->onReleased = [](int code) {
        if (code == eng::kKeyBack) CallExitGame();
    };
    eng::Director::instance().events().addKeyListener(keys, this);

    AudioManager::getInstance()->playBgSound(0);
    signInPopup();
    // The pot grows only while a lobby's schedule runs; nothing here makes up for time spent
    // elsewhere.
    schedule(this, &MainScene::checkAddSaveGold, kPotTickSeconds);
    eng::Notifications::instance().addObserver(this, "refresh_data", [this](void*) { refreshData(nullptr); });
    registerHooks();
    // Needs the finished lobby, so it comes last. refreshData makes the same check again whenever
    // "refresh_data" is posted.
    if (PersonData::getInstance()->getFortuneGod() > 0) timeReduceUI();
    return true;
}

// Only flips the y axis, from down-from-the-top to up-from-the-bottom; nothing is scaled. With a
// visible height of 640, topPos(128, 42) gives (128, 598).
eng::Vec2 MainScene::topPos(float x, float y) const { return {x, m_visibleHeight - y}; }

// Turns a top-left design point into the centre of the node, using its content size; a null node
// counts as size zero. Dividing x by m_scale cancels the container's own scale, while y is left to
// grow with it. For x = 255, a width of 200 and a scale of 1.5, x becomes 355 / 1.5, about 236.7,
// which the container draws at 355 again.
eng::Vec2 MainScene::middlePos(float x, float y, const eng::Node* node) const {
    const eng::Size size = node ? node->contentSize() : eng::Size{};
    return {(x + size.width / 2) / m_scale, 640 - y - size.height / 2};
}

// Everything goes under m_topBar. The coin icon, label and add button are children of the coin
// box, so their positions are measured inside the box and they move along with it.
void MainScene::buildTopBar() {
    eng::Sprite* bar = eng::Sprite::create("MainScene/imgTopBg.png");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(0, m_visibleHeight);
    bar->setScaleY(0.8f);
    m_topBar->addChild(bar);

    eng::Label* name = eng::Label::createWithSystemFont(PersonData::getInstance()->getName(), "", 20);
    name->setTextColor({255, 255, 255, 255});
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(topPos(128, 42));
    name->setName("myname");
    m_topBar->addChild(name);

    eng::Sprite* box = eng::Sprite::createWithFrameName("img_zjm_jb_bg.png");
    box->setAnchorPoint({0, 0.5f});
    box->setPosition(topPos(215, 45));
    box->setName("coinshake");
    m_topBar->addChild(box);
    const eng::Size boxSize = box->contentSize();

    eng::Sprite* icon = eng::Sprite::create("GameRoom/imgCardIcon.png");
    icon->setAnchorPoint({0, 0.5f});
    // Left-anchored at -7, the icon sticks out 7 units past the left edge of the box.
    icon->setPosition(-7, boxSize.height / 2);
    icon->setScale(0.7f);
    box->addChild(icon);

    eng::Label* coins = eng::Label::createWithCharMap(std::to_string(PersonData::getInstance()->getGoldCount()),
                                                      "img_difen_nub.png", 17, 21, '0');
    coins->setPosition(boxSize.width / 2, boxSize.height / 2);
    // RefreshGoldCount finds this label by name, through "coinshake" and then "mainscoreshow".
    // Renaming either node, or moving the label out of the box, would stop the coin count from
    // updating with no more than a debug line.
    coins->setName("mainscoreshow");
    box->addChild(coins);

    eng::Button* add = fileButton("GameRoom/btnAdd.png", false, [] { WatchADGoldDialog::Show(); });
    add->setPosition(boxSize.width - 7, boxSize.height / 2);
    add->setScale(0.7f);
    add->setName("addcoins");
    box->addChild(add);

    struct TopButton {
        const char* picture;
        const char* name;
        float x, y, scale;
        std::function<void()> action;
    } buttons[] = {
        {"MainScene/btnSetting.png", "setting", 872, 12, 1,
         [] {
             if (links().settings)
                 links().settings(true, {});
             else
                 notYet("settings");
         }},
        {"MainScene/btnForbitNotice.png", "forbitnotice", 420, 25, 0.7f, [] { ForbitNoticeDialog::Show(); }},
        {"MainScene/btnGreenState.png", "greenstate", 580, 25, 0.7f, [] { GreenStateDialog::Show(); }},
    };
    // Taken by reference because each action is moved out of the table into its button; the table
    // is not used afterwards.
    for (TopButton& t : buttons) {
        eng::Button* b = fileButton(t.picture, true, std::move(t.action));
        b->setAnchorPoint({0, 1});
        b->setPosition(topPos(t.x, t.y));
        b->setScale(t.scale);
        b->setName(t.name);
        m_topBar->addChild(b);
    }
}

// The avatar frame hangs directly on m_middleNode and is placed with topPos, unscaled. The girl
// and the entry buttons sit in the "entries" container, which carries the screen scale, so their
// positions are in 640-high units.
void MainScene::buildMiddle() {
    eng::Sprite* frame = eng::Sprite::createWithFrameName("img_zjm_tx_bg.png");
    frame->setAnchorPoint({0, 1});
    frame->setPosition(topPos(21, 5));
    frame->setScale(0.8f);
    frame->setName("myphotoshake");
    m_middleNode->addChild(frame);
    const bool male = PersonData::getInstance()->getSex();
    const std::string avatar = male ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png";
    eng::Button* photo = eng::Button::create(eng::PictureSource::Frame, avatar, avatar);
    // Same rule as fileButton: only the end of a touch opens the profile, and an empty slot is
    // logged.
    photo->addTouchEventListener([](eng::Widget*, eng::TouchPhase phase) {
        if (phase != eng::TouchPhase::Ended) return;
        if (links().profile)
            links().profile({});
        else
            notYet("profile");
    });
    photo->setPosition(frame->contentSize().width / 2, frame->contentSize().height / 2);
    photo->setScale(male ? 0.53f : 0.56f);
    photo->setName("myphoto");
    frame->addChild(photo);

    eng::Node* entries = plainNode("entries");
    entries->setPosition(0, 0);
    entries->setScale(m_scale);
    m_middleNode->addChild(entries);

    eng::Sprite* girl = eng::Sprite::create("MainScene/girl.png");
    girl->setScale(0.7f);
    // middlePos reads the node's content size, so the sprite has to exist before it can be placed.
    girl->setPosition(middlePos(50, 0, girl));
    entries->addChild(girl);

    // The coin-label callback of the missions and the lucky wheel.
    const Callback coinLabel = [](eng::Node*) { RefreshGoldCount(0); };
    struct Entry {
        const char* picture;
        const char* name;
        bool centred;      // centred at middlePos, else top-left at (x, y) in the container
        float x, y, scale;
        std::function<void()> action;
    } list[] = {
        {"MainScene/btnNormalRoom.png", "normalroom", true, 255, 60, 0.6f, [this] { happyClick(); }},
        {"MainScene/btnEndingRoom.png", "endingroom", true, 303, 280, 0.6f, [this] { endingClick(); }},
        {"MainScene/btnRule.png", "rule", true, 595, 185, 0.6f, [] { RuleDialog::Show(); }},
        {"MainScene/btnLogin.png", "login", false, 15, 500, 0.8f, [this] { openSignIn(m_signInDay); }},
        {"MainScene/btnTask.png", "task", false, 15, 400, 0.8f,
         [coinLabel] {
             if (links().missions)
                 links().missions(coinLabel);
             else
                 notYet("missions");
         }},
        {"MainScene/btnTurntable.png", "turntable", false, 15, 300, 0.8f,
         [coinLabel] {
             if (links().wheel)
                 links().wheel(coinLabel);
             else
                 notYet("lucky wheel");
         }},
        {"MainScene/btnBank.png", "bank", false, 15, 200, 0.8f,
         [] {
             const Callback pot = [](eng::Node*) {
                 // The label is rewritten after this call, so a coin total changed by it is what
                 // the player sees.
                 PersonData::getInstance()->removeAllSaveGoldCount();
                 RefreshGoldCount(0);
             };
             if (links().savingsPot)
                 links().savingsPot(pot);
             else
                 notYet("savings pot");
         }},
    };
    // The sign-in button reads this member when tapped, so setting it after the table is filled is
    // early enough. It is fetched once per lobby, whereas signInPopup asks for the day again
    // itself.
    m_signInDay = ddzProject::manager_GetddzLianXuTry();
    for (Entry& e : list) {
        eng::Button* b = fileButton(e.picture, true, std::move(e.action));
        b->setScale(e.scale);
        if (e.centred) {
            b->setPosition(middlePos(e.x, e.y, b));
        } else {
            b->setAnchorPoint({0, 1});
            // Plain container coordinates with y counted upwards, so 500 is the highest of the
            // four side buttons and 200 the lowest. At a scale of 1.5, (15, 500) lands at (22.5,
            // 750) on the screen.
            b->setPosition(e.x, e.y);
        }
        b->setName(e.name);
        entries->addChild(b);
    }
}

// Anchored by its bottom-right corner to the screen's bottom-right corner, so the button keeps to
// that corner at any visible width.
void MainScene::buildBottom() {
    eng::Button* quick = fileButton("MainScene/btnQuickStart.png", true, [this] { quickStart(); });
    quick->setAnchorPoint({1, 0});
    quick->setPosition(m_visibleWidth, 0);
    quick->setScale(0.7f);
    quick->setName("quickstart");
    m_bottomNode->addChild(quick);
}

// Opens the sign-in dialog by itself, half a second after the build, unless
// manager_GetddzLianXuUsed(0) is already non-zero. The day is read inside the delayed call, so it
// is the value at opening time, and a day of zero or less opens nothing.
void MainScene::signInPopup() {
    if (ddzProject::manager_GetddzLianXuUsed(0) != 0) return;
    runAction(eng::sequence(eng::delay(kSignInDelay), eng::call([this] {
                                const int day = ddzProject::manager_GetddzLianXuTry();
                                if (day > 0) openSignIn(day);
                            })));
}

// Shared by the automatic pop-up and the sign-in button. It does not check the day; the pop-up
// does that before calling.
void MainScene::openSignIn(int day) {
    if (links().signIn)
        links().signIn(day, false, {});
    else
        notYet("sign-in");
}

void MainScene::checkAddSaveGold(float) { PersonData::getInstance()->addCurSaveGoldCount(kPotTickCoins); }

// Reads the current coin total and writes it into the live lobby's label. The argument is ignored.
// It is static so that dialogs and the reward hook can call it from anywhere; with no lobby alive
// it returns silently.
void MainScene::RefreshGoldCount(int) {
    eng::Node* top = topNode();
    if (!top) return;
    eng::Node* box = top->childByName("coinshake");
    // The cast yields null if the node is not a label, so a wrong node under that name is treated
    // like a missing one.
    auto* label = box ? dynamic_cast<eng::Label*>(box->childByName("mainscoreshow")) : nullptr;
    if (!label) {
        eng::logf(eng::LogPriority::Debug, kTag, "the coin label is missing");
        return;
    }
    label->setText(std::to_string(PersonData::getInstance()->getGoldCount()));
}

// Answers the "refresh_data" notification. Without a live coin box it stops at once, so neither
// the fortune timer nor the pack buttons are touched. The node argument is unused.
void MainScene::refreshData(eng::Node*) {
    eng::Node* top = topNode();
    if (!top || !top->childByName("coinshake")) {
        eng::logf(eng::LogPriority::Debug, kTag, "COINSHAKE is null");
        return;
    }
    RefreshGoldCount(0);
    // The gift-pack buttons and the fortune-god widgets are not part of this
    // lobby; a bought pack hides its button if one is ever added.
    PersonData* person = PersonData::getInstance();
    if (person->getFortuneGod() > 0) timeReduceUI();
    const struct {
        bool bought;
        const char* name;
    } packs[] = {{person->getBuyFestival(), "FESTIVAL_BAG_BTN"},
                 {person->getBuyLimited(), "LIMIT_BAG_BTN"},
                 {person->getBuyNewPlayer(), "NEWPLAYER_BAG_BTN"}};
    for (const auto& p : packs) {
        // A pack that was not bought leaves its button as it is; this loop only hides and never
        // shows one again.
        if (!p.bought || !m_middleNode) continue;
        if (eng::Node* button = m_middleNode->childByName(p.name)) button->setVisible(false);
    }
}

// Minutes and seconds, each padded to two digits: 125 gives "02:05". Minutes are not carried into
// hours, so 3600 gives "60:00" and 6000 gives "100:00".
std::string MainScene::timeToString(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}
