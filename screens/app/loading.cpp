/*
 * Carries the player from the start to the lobby in two stages on one layer. init() shows the
 * splash and queues initStart(), which builds the bar and starts two timers: one asks once for the
 * pictures, the other moves the bar on each tick. The picture callbacks and the tick meet in
 * m_allLoaded: the callbacks count up to it, and the tick reads it and makes the hand-over. The
 * counters are set to zero before the requests go out, and the bar exists before the first tick.
 */
#include "screens/app/loading.h"

#include <cstdio>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/lobby/main_scene.h"
#include "screens/services/host_bridge.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "sprites/sprite.h"
#include "textures/frame_cache.h"
#include "textures/texture_cache.h"

namespace {
constexpr const char* kTag = "Loading";
}

Loading::Loading() : eng::ColourLayer({0, 0, 0, 0}) {}

Loading::~Loading() {
    // initStart() is what loads this page's own atlas, so a layer that ends during the splash has
    // nothing to give back. The help atlas stays loaded, as it is also one of the game's atlases.
    if (!m_pageBuilt) return;
    eng::FrameCache::instance().removeFramesFromFile("loading.plist");
    eng::TextureCache::instance().remove("loading.png");
}

const std::vector<std::string>& Loading::atlasNames() {
    static const std::vector<std::string> names = {
        "cards",     "csy",     "endgame",  "endpack",    "everyday", "exchange", "gameover",
        "help",      "holecards", "hosting", "laizi",     "lose",     "main",     "mission",
        "notecard",  "person",  "perverse", "plane",      "play",     "rocket",   "returnhall",
        "service",   "setting", "store",    "turnover",   "bombAni",  "doubleshun", "singleshun"};
    return names;
}

eng::Scene* Loading::createScene() {
    eng::Scene* scene = eng::create<eng::Scene>();
    auto* layer = new Loading();
    if (layer->init())
        scene->addChild(layer);
    else
        eng::logf(eng::LogPriority::Error, kTag, "the loading page could not be built");
    return scene;
}

bool Loading::init() {
    if (!eng::ColourLayer::init()) return false;
    initLogo();
    return true;
}

eng::Vec2 Loading::middlePos(float H, float x, float y) {
    // With H = 640 and y = 384 the outer bracket is 137.5 + 144 + 103 = 384.5, which gives 255.5.
    // A larger y lies lower on the screen, and 2 units more screen height move the point up by 1.
    return {x, H - ((H - 144 - 221) / 2 + 144 - (281 - y))};
}

void Loading::initLogo() {
    // The constructor made the layer transparent black, so both the colour and the opacity have to
    // change to get a white page.
    setColor({255, 255, 255});
    setOpacity(255);
    const eng::Size size = contentSize();
    const float W = size.width, H = size.height;

    eng::Sprite* start = eng::Sprite::create("start.png");
    start->setPosition(W / 2, H / 2);
    start->setScale(0.7f);
    addChild(start);

    eng::Sprite* logo = eng::Sprite::create("MainScene/imgIncLogo2.png");
    logo->setPosition(3 * W / 4 + 50, 3 * H / 4 + 50);
    addChild(logo);

    const char* keys[] = {"loginword1", "loginword2", "loginword3", "loginword4"};
    for (int i = 0; i < 4; ++i) {
        eng::Label* line = eng::Label::createWithTTF(YInternationWords::getTips(keys[i]), "font/ChillRoundF.ttf", 16);
        line->setTextColor({0, 0, 0, 255});
        line->setPosition(W / 2, H / 6 - 15.0f * i);
        line->setName("splashword" + std::to_string(i + 1));
        addChild(line);
    }
    runAction(eng::sequence(eng::delay(kSplashSeconds), eng::call([this] { initStart(); })));
}

void Loading::initStart() {
    eng::FrameCache& frames = eng::FrameCache::instance();
    for (const char* atlas : {"loading.plist", "help.plist"})
        if (!frames.addFramesFromFile(atlas)) eng::logf(eng::LogPriority::Warn, kTag, "the atlas %s did not load", atlas);
    m_pageBuilt = true;
    const float H = eng::Director::instance().visibleSize().height;

    eng::Sprite* ground = eng::Sprite::create("GameRoom/imgLoadground.png");
    ground->setAnchorPoint({0, 0});
    ground->setPosition(0, 0);
    ground->setName("loadground");
    addChild(ground);

    auto topLeft = [this](eng::Node* n, eng::Vec2 at, const char* name) {
        n->setAnchorPoint({0, 1});
        n->setPosition(at);
        n->setName(name);
        addChild(n);
    };
    topLeft(eng::Sprite::createWithFrameName("img_logo_tavlo.png"), middlePos(H, 319, 144), "logo");
    topLeft(eng::Sprite::createWithFrameName("img_loading_jdt_bg.png"), middlePos(H, 254, 384), "bartrough");

    m_progress = eng::ProgressBar::create(eng::Sprite::createWithFrameName("img_loading_jdt_ls.png"));
    m_progress->setMidpoint({0, 1});
    m_progress->setChangeRate({1, 0});
    m_progress->setPercentage(0);
    topLeft(m_progress, middlePos(H, 254, 384), "progress");
    const eng::Size bar = m_progress->contentSize();
    eng::Sprite* glow = eng::Sprite::createWithFrameName("img_loading_jdt_guang.png");
    glow->setAnchorPoint({0, 0.5f});
    // At 0 per cent this puts the glow at -40. updateProgress() uses the same formula, so the two
    // must change together or the glow jumps on the first tick.
    glow->setPosition(m_progress->percentage() * bar.width / 100 - 40, bar.height / 2);
    m_progress->addChild(glow, 0, kGlowTag);

    eng::Sprite* frame = eng::Sprite::createWithFrameName("img_loading_jdt.png");
    topLeft(frame, middlePos(H, 254, 384), "barframe");
    m_percent = eng::Label::create();
    m_percent->setText("0");
    m_percent->setPosition(frame->contentSize().width - 50, frame->contentSize().height / 2);
    m_percent->setName("percent");
    frame->addChild(m_percent);

    m_loaded = 0;
    m_allLoaded = false;
    scheduleOnce([this](float) { loadImage(); }, kLoadDelay, "loadimage");
    schedule(this, &Loading::updateProgress, kTickSeconds);
}

void Loading::loadImage() {
    const std::vector<std::string>& names = atlasNames();
    // A load can complete after the page is gone; the weak reference then yields null and the
    // answer is dropped. The index travels with each request, so the answers may come in any
    // order.
    eng::WeakRef<Loading> self(this);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        eng::TextureCache::instance().loadAsync(names[i] + ".png", [self, i](eng::TexturePtr texture) {
            if (Loading* page = self.get()) page->atlasLoaded(i, texture);
        });
    }
}

void Loading::atlasLoaded(int index, const eng::TexturePtr& texture) {
    const std::vector<std::string>& names = atlasNames();
    if (index >= 0 && index < static_cast<int>(names.size())) {
        const std::string& name = names[index];
        if (!texture || !eng::FrameCache::instance().addFramesFromFile(name + ".plist", name + ".png")) {
            eng::logf(eng::LogPriority::Error, kTag, "the atlas %s did not load (%s.png, %s.plist); the game goes on without it",
                      name.c_str(), name.c_str(), name.c_str());
            ++m_failed;
            // Without the cards the tables would play on with no card to see:
            // the player is told, once.
            if (name == kCardsAtlas) CallShowToast(kCardsMissingToast);
        }
    }
    // Counted for failures too: otherwise one missing atlas would keep m_allLoaded false and the
    // bar would wait at the top for good.
    ++m_loaded;
    if (m_loaded >= static_cast<int>(names.size())) m_allLoaded = true;
}

void Loading::updateProgress(float) {
    if (!m_progress) return;
    // At the slow step the bar reaches 95 on tick 159, after about 16 s; with everything loaded at
    // 60 per cent it needs 7 more ticks. The clamp below holds a full bar at exactly kTop while
    // loads are still open.
    float p = m_progress->percentage() + (m_allLoaded ? kFastStep : kSlowStep);
    if (p >= kTop) p = kTop;
    m_progress->setPercentage(p);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(m_progress->percentage()));
    m_percent->setText(text);
    if (eng::Node* glow = m_progress->childByTag(kGlowTag))
        glow->setPositionX(p * m_progress->contentSize().width / 100 - 40);
    if (p >= kTop && m_allLoaded) {
        // The tick is stopped along with the hand-over, so no later tick can create a second
        // lobby.
        unschedule(&Loading::updateProgress);
        eng::Director::instance().replaceScene(MainScene::createScene());
    }
}
