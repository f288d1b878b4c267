// The table's frame: creation and set-up, the listeners, the coordinate
// helpers, the leave flow, the start of a round and the hand orders.
#include "screens/table/game_scene.h"

#include <algorithm>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/leave_dialog.h"
#include "screens/lobby/main_scene.h"
#include "textures/frame_cache.h"
#include "screens/services/person_data.h"
#include "services/log.h"

int g_tableWildValue = 0;

namespace {
constexpr const char* kTag = "GameScene";
constexpr float kFirstRoundDelay = 1.0f;
constexpr float kPotTickSeconds = 1.0f;
constexpr int kPotTickCoins = 10;
// What the last table was opened on, for leaving without a lobby.
int g_lastTableMode = 1010;
}  // namespace

GameScene::Links& GameScene::links() {
    static Links l;
    return l;
}

eng::Scene* GameScene::createScene(int modeOrLevel) {
    eng::Scene* scene = eng::create<eng::Scene>();
    if (GameScene* table = create(modeOrLevel))
        scene->addChild(table);
    else
        eng::logf(eng::LogPriority::Error, kTag, "the table for %d could not be made", modeOrLevel);
    return scene;
}

GameScene* GameScene::create(int modeOrLevel) {
    auto* table = new GameScene();
    // A table that refuses its set-up is never added anywhere and is collected
    // at the end of the frame.
    if (!table->init(modeOrLevel)) return nullptr;
    return table;
}

GameScene::~GameScene() = default;

bool GameScene::init(int modeOrLevel) {
    if (!eng::Layer::init()) return false;
    m_visibleSize = eng::Director::instance().visibleSize();
    eng::logf(eng::LogPriority::Debug, kTag, "ScreenSize(%f%f)", m_visibleSize.width, m_visibleSize.height);
    m_crackLevel = -1;
    if (modeOrLevel <= 99) {
        m_playMode = getCrackID(modeOrLevel);
        m_crackLevel = modeOrLevel;
    } else {
        m_playMode = modeOrLevel;
    }
    g_lastTableMode = modeOrLevel;
    showUI();
    initListener();
    doKeyListener();
    AutoPlayLastCard(1);
    m_countBadge = nullptr;
    m_leftCountLabel = nullptr;
    m_rightCountLabel = nullptr;
    runAction(eng::sequence(eng::delay(kFirstRoundDelay), eng::call([this] { NewGameStart2(); })));
    schedule(
        [](float dt) {
            if (links().potTick)
                links().potTick(dt);
            else
                PersonData::getInstance()->addCurSaveGoldCount(kPotTickCoins);
        },
        kPotTickSeconds, "checkAddSaveGold");
    return true;
}

int GameScene::getCrackID(int level) { return level >= 2 && level <= 10 ? 4000 + 10 * level : 4010; }

eng::Vec2 GameScene::Pos(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(static_cast<int>(m_visibleSize.height - static_cast<float>(y)))};
}

eng::Vec2 GameScene::getPostionOfWord(int kind, int seat) const {
    if (kind == 0) {
        if (seat == 0) return Pos(230, 100);
        if (seat == 1) return {m_visibleSize.width / 2, 310};
        return Pos(730, 100);
    }
    if (kind == 1) {
        if (seat == 0) return Pos(200, 120);
        if (seat == 1) return Pos(200, 400);
        return Pos(760, 120);
    }
    if (seat == 0) return Pos(130, 100);
    if (seat == 2) return Pos(830, 100);
    return {0, 0};
}

eng::Vec2 GameScene::midPos(float a, float b, float c, float d, eng::Node* node) const {
    return {c - a, (node ? node->contentSize().height : 0) + b - d};
}

void GameScene::deleteAlarm(eng::Node* button) {
    if (!button) return;
    eng::Node* table = button->parent();
    if (!table) return;
    table->unschedule(&GameScene::timeReduce);
    table->removeChild(m_clockSprite);
    m_clockSprite = nullptr;
}

void GameScene::initListener() {
    auto listener = eng::TouchListener::make();
    listener->setSwallowTouches(true);
    listener->onBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    listener->onMoved = [this](const eng::Touch& t) { onTouchMoved(t); };
    listener->onEnded = [this](const eng::Touch& t) { onTouchEnded(t); };
    listener->onCancelled = [this](const eng::Touch& t) { onTouchCancelled(t); };
    eng::Director::instance().events().addTouchListener(listener, this);
}

void GameScene::doKeyListener() {
    auto listener = eng::KeyListener::make();
    listener->onReleased = [this](int code) {
        if (code == eng::kKeyBack) backMainScene();
    };
    eng::Director::instance().events().addKeyListener(listener, this);
}

void GameScene::backMainScene() {
    // The confirmation is about the round on the table when it opens: leaving
    // abandons (and charges) that round only, and only while it is still being
    // played. Opened over an ended round (the settlement), before the first
    // deal, or confirmed after another round was dealt, it charges nothing.
    const int round = m_roundNumber;
    const bool inRound = round > 0 && ddzProject::CheckCurrentPlayEnd() == -1;
    eng::WeakRef<GameScene> self = this;
    Callback leave = [self, round, inRound](eng::Node*) {
        GameScene* table = self.get();
        if (!inRound || !table || table->m_roundNumber != round) return;
        if (ddzProject::CheckCurrentPlayEnd() == -1) ddzProject::CurrentPlayAbort();
    };
    if (links().leaveDialog)
        links().leaveDialog(m_playMode, std::move(leave));
    else
        ExitDialog::Show(m_playMode, std::move(leave));
}

bool GameScene::goToLobby(bool orFreshTable) {
    eng::Scene* next = links().lobby ? links().lobby() : nullptr;
    // The lobby needs its pictures, which the game loads at start-up; a table
    // run on its own (the table app, the table's tests) has none of them.
    if (!next && eng::FrameCache::instance().has("img_zjm_jb_bg.png")) next = MainScene::createScene();
    if (!next && orFreshTable) next = createScene(g_lastTableMode);
    if (!next) return false;
    eng::Director::instance().replaceScene(next);
    return true;
}

void GameScene::AutoPlayLastCard(int) {}

void GameScene::clearCards(std::vector<CardSprite*>& cards) {
    for (CardSprite* c : cards) removeChild(c);
    cards.clear();
}

bool SortCard(CardSprite* a, CardSprite* b) {
    if (ddzProject::CheckisDecideLord() == -1) return a->getCardValue() < b->getCardValue();
    return a->getCardValue() > b->getCardValue();
}

bool EndingSortCard(CardSprite* a, CardSprite* b) { return a->getCardValue() < b->getCardValue(); }
