/*
 * Builds a full-screen help page with three tabs over one stretched panel. Show creates the layer,
 * records the screen size that topPos depends on, adds the bar, the tab menu, the panel and three
 * empty page nodes, then selects the first tab and fills the pages. The current tab is kept in
 * static flags and weak references, which tabState passes as pointers to the shared tab code.
 * Lookups go through the running scene by name, so the layer and panel must be in place before
 * middlePos or switchTab is used.
 */
#include "screens/dialogs/dormant/help_dialog.h"

#include <algorithm>
#include <memory>

#include "core/director.h"
#include "events/events.h"
#include "nodes/scene.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/tab_pages.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/scroll_view.h"

namespace df = dialog_frame;
using tab_pages::frameSprite;
using tab_pages::removeRef;
using tab_pages::TabLook;
using tab_pages::TabState;

bool HelpDialog::isOpen = false;
float HelpDialog::screenWidth = 0;
float HelpDialog::screenHeight = 0;
// Weak, so these statics never keep a removed page's nodes alive; readers must check for null.
eng::WeakRef<eng::Node> HelpDialog::issueNode, HelpDialog::ruleNode, HelpDialog::serviceNode;
eng::WeakRef<eng::MenuItem> HelpDialog::issueMenuItem, HelpDialog::ruleMenuItem, HelpDialog::serviceMenuItem;
bool HelpDialog::isIssueSelected = false;
bool HelpDialog::isRuleSelected = false;
bool HelpDialog::isServiceSelected = false;
eng::WeakRef<eng::Sprite> HelpDialog::issueSp, HelpDialog::ruleSp, HelpDialog::serviceSp;
eng::WeakRef<eng::Sprite> HelpDialog::issuePressedSp, HelpDialog::rulePressedSp, HelpDialog::servicePressdSp;
eng::WeakRef<eng::Sprite> HelpDialog::issueNormalSp, HelpDialog::ruleNormalSp, HelpDialog::serviceNormalSp;

HelpDialog::~HelpDialog() = default;

namespace {

constexpr const char* kTag = "HelpDialog";
// One order above the top band and the panel, which are added at 1, so the tabs, back button and
// coin bar lie over them.
constexpr int kTabZ = 2;
constexpr eng::Color4 kTextColour{177, 119, 58, 255};
// Height of the rules' text box. It is taller than the view, which is 513 high at scale 1, and so
// gives the page something to scroll.
constexpr float kRuleHeight = 1200;
constexpr float kTextTopMargin = 28;
// The texts end left of the panel's right-hand strip.
constexpr float kTextWidth = 515;

// Null when no scene is running or the help page is not on it; callers check before using it.
eng::Node* helpLayer() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    return scene ? scene->childByName(HelpDialog::kLayer) : nullptr;
}

// Here the current tab's caption is the picture without "01".
constexpr TabLook kTabs[3] = {
    {531, "btn_pressed_sc_jb.png", "img_bz_zi_cjwt.png", 552, 19, "img_bz_zi_cjwt01.png", 552, 23},
    {675, "btn_pressed_sc_dj.png", "img_bz_zi_yxgz.png", 696, 19, "img_bz_zi_yxgz01.png", 696, 23},
    {819, "btn_pressed_sc_dj.png", "img_bz_zi_kf.png", 852, 17, "img_bz_zi_kf01.png", 852, 19},
};

// Binds a tab index to its static state. The order 0 issue, 1 rule, 2 service must match kTabs and
// the arrays in Show; another index would fall through to the service tab.
TabState tabState(int t) {
    switch (t) {
    case 0:
        return {&HelpDialog::isIssueSelected, &HelpDialog::issueSp, &HelpDialog::issuePressedSp,
                &HelpDialog::issueNormalSp, &HelpDialog::issueMenuItem, &HelpDialog::issueNode};
    case 1:
        return {&HelpDialog::isRuleSelected, &HelpDialog::ruleSp, &HelpDialog::rulePressedSp, &HelpDialog::ruleNormalSp,
                &HelpDialog::ruleMenuItem, &HelpDialog::ruleNode};
    default:
        return {&HelpDialog::isServiceSelected, &HelpDialog::serviceSp, &HelpDialog::servicePressdSp,
                &HelpDialog::serviceNormalSp, &HelpDialog::serviceMenuItem, &HelpDialog::serviceNode};
    }
}

// Leaves the frames alone when the shared code reports no switch. The layer is used unchecked
// after that, so a true result has to mean that the layer was there.
void switchTab(int t) {
    eng::Node* layer = helpLayer();
    if (!tab_pages::switchTab(layer, t, kTabs, &tabState, &HelpDialog::topPos, kTabZ)) return;
    // The service page's two frames stand on the panel itself.
    if (eng::Node* panel = layer->childByName(HelpDialog::kPanel)) {
        // These are the tags Show gives the two frames. They hang on the panel and not on the
        // service page, so hiding that page does not hide them.
        for (int tag : {1, 2})
            if (eng::Node* frame = panel->childByTag(tag)) frame->setVisible(t == 2);
    }
}

void closeHelp(const eng::WeakRef<eng::Node>& layer) { df::removeNow(layer.get(), HelpDialog::isOpen); }

// The text page's view: 729 wide, the panel's height less 5, at (30, 5).
eng::ScrollView* textView(eng::Node* page, float s, bool scrolls) {
    eng::ScrollView* view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->setBounceEnabled(true);
    view->setTouchEnabled(scrolls);
    view->setTag(1);
    view->setAnchorPoint({0, 0});
    view->setPosition(30, 5);
    // In page units, which are screen units because each page undoes the panel's stretch. At s 1.5
    // the height is 777 - 5 = 772, and with the 5 below it the view ends level with the panel's
    // top.
    view->setContentSize({729, 518 * s - 5});
    page->addChild(view);
    return view;
}

// The box sets both the wrapping width and the text's height. The anchor is the top-left corner,
// so callers give the position of the text's top edge.
eng::Label* textLabel(const std::string& text, eng::Size box) {
    eng::Label* l = eng::Label::createWithSystemFont(text, "", 18, box);
    l->setTextColor(kTextColour);
    l->setAnchorPoint({0, 1});
    l->setName("text");
    return l;
}

}  // namespace

// Turns a design point measured down from the screen's top into the engine's upward y. At a screen
// height of 640, (15, 8) becomes (15, 632). Show must have set screenHeight first.
eng::Vec2 HelpDialog::topPos(float x, float y) { return {x, screenHeight - y}; }

// Uses the panel's unscaled height, since the result is for the panel's children and the panel's
// own scale stretches them. On a panel 518 high, (29, 215) becomes (0, 394). Without a page or
// panel the height counts as 0, so Show calls this only after adding the panel.
eng::Vec2 HelpDialog::middlePos(float x, float y) {
    float h = 0;
    if (eng::Node* layer = helpLayer())
        if (eng::Node* panel = layer->childByName(kPanel)) h = panel->contentSize().height;
    return {x - 29, h + 91 - y};
}

// Measures against the given parent instead of looking up the panel, so it also serves children of
// the coin bar.
eng::Vec2 HelpDialog::middlePos(float px, float py, float x, float y, const eng::Node* parent) {
    return df::middlePos(px, py, x, y, parent);
}

void HelpDialog::Show(Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "HelpDialog");
    sharedCallback = std::move(callback);
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    const eng::Size visible = eng::Director::instance().visibleSize();
    screenWidth = visible.width;
    screenHeight = visible.height;
    // Ratio of the screen's height to the 640 design height: 720 gives 1.125. It stretches the
    // panel and is passed on to the page builders.
    const float s = screenHeight / 640;

    // Each axis is stretched on its own and never shrunk, so the picture covers the screen: a 960
    // wide picture on a 1280 wide screen gets 1.33, while an axis already large enough stays at 1.
    // The size check avoids dividing by zero.
    for (const char* page : {"img_ddz_tybg03.png", "img_ddz_tybg02.png"}) {
        eng::Sprite* bg = frameSprite(page);
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        const eng::Size ps = bg->contentSize();
        if (ps.width > 0 && ps.height > 0)
            bg->setScale(std::max(1.0f, screenWidth / ps.width), std::max(1.0f, screenHeight / ps.height));
        layer->addChild(bg);
    }
    eng::Sprite* band = frameSprite("img_ddz_tybg01.png", "topband");
    band->setAnchorPoint({0, 1});
    band->setPosition(topPos(0, 0));
    if (band->contentSize().width > 0) band->setScaleX(std::max(1.0f, screenWidth / band->contentSize().width));
    layer->addChild(band, 1);
    eng::logf(eng::LogPriority::Debug, kTag, "height:%f", screenHeight - band->contentSize().height);

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* back = eng::Button::create(eng::PictureSource::Frame, "btn_normal_back.png", "btn_pressed_back.png");
    back->setAnchorPoint({0, 1});
    back->setPosition(topPos(15, 8));
    back->setName("backbtn");
    back->addTouchEventListener([weakLayer](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) closeHelp(weakLayer);
    });
    layer->addChild(back, kTabZ);
    // The back key leaves the page as its back button does -- unless the shop
    // was over it when the key went down: that key closes the shop alone.
    auto keys = eng::KeyListener::make();
    // Shared by the press and release handlers, which both outlive Show, so it cannot be a local
    // variable.
    auto shopWasOpen = std::make_shared<bool>(false);
    keys->onPressed = [shopWasOpen](int code) {
        if (code != eng::kKeyBack) return;
        eng::Scene* scene = eng::Director::instance().runningScene();
        *shopWasOpen = scene && scene->childByName(ShopDialog::kLayer);
    };
    keys->onReleased = [weakLayer, shopWasOpen](int code) {
        if (code != eng::kKeyBack) return;
        // Read and cleared together, so one press over the shop cannot also block the next
        // release.
        const bool skip = *shopWasOpen;
        *shopWasOpen = false;
        eng::Node* l = weakLayer.get();
        // An empty name marks a layer that is already closing, so the key does not close it a
        // second time.
        if (!skip && l && !l->name().empty()) closeHelp(weakLayer);
    };
    eng::Director::instance().events().addKeyListener(keys, layer);

    eng::Sprite* bar = frameSprite("img_sc_bg08.png", "coinbar");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(topPos(123, 15));
    layer->addChild(bar, kTabZ);
    eng::Sprite* icon = frameSprite("img_jinbi.png");
    icon->setAnchorPoint({0, 1});
    icon->setPosition(middlePos(0, 0, -1, -3, bar));
    bar->addChild(icon);
    // Negative counts are shown as 0: the digit pictures start at '0', and the minus sign comes
    // before it in ASCII.
    eng::Label* coins = eng::Label::createWithCharMap(
        std::to_string(std::max(PersonData::getInstance()->getGoldCount(), 0)), "img_difen_nub.png", 17, 21, '0');
    coins->setAnchorPoint({0, 1});
    coins->setPosition(middlePos(0, 0, 52, 11, bar));
    coins->setName("coins");
    bar->addChild(coins);
    eng::Button* plus = eng::Button::create(eng::PictureSource::Frame, "btn_normal_jia.png");
    plus->setAnchorPoint({0, 1});
    plus->setPosition(middlePos(0, 0, 173, 0, bar));
    plus->setName("plusbtn");
    plus->addTouchEventListener([](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) ShopDialog::Show(nullptr);
    });
    bar->addChild(plus);

    // These arrays run in tab order, and their indexes must agree with kTabs and tabState.
    const char* const itemNames[3] = {"issueitem", "ruleitem", "serviceitem"};
    eng::WeakRef<eng::MenuItem>* const items[3] = {&issueMenuItem, &ruleMenuItem, &serviceMenuItem};
    void (*const actions[3])() = {&HelpDialog::issue, &HelpDialog::rule, &HelpDialog::service};
    tab_pages::addTabMenu(layer, kTabs, itemNames, items, actions, &HelpDialog::topPos, kTabZ);

    eng::Sprite* panel = frameSprite("img_bz_bg.png", kPanel);
    // Only the height is stretched. Children of the panel inherit this, which the strip and the
    // page nodes below each make up for.
    panel->setScaleY(s);
    panel->setPosition(screenWidth / 2 - 90, screenHeight / 2 - 30);
    layer->addChild(panel, 1);
    // Places a child by its top-left corner. A tag of 0 means that the child is left untagged, as
    // the strip is, so switchTab will not toggle it.
    const auto onPanel = [panel](eng::Sprite* child, eng::Vec2 at, int tag) {
        child->setAnchorPoint({0, 1});
        child->setPosition(at);
        if (tag) child->setTag(tag);
        panel->addChild(child, 1);
    };
    onPanel(frameSprite("img_bz_bg02.png"), middlePos(29, 215), 1);
    onPanel(frameSprite("img_bz_bg02.png"), middlePos(29, 399), 2);
    eng::Sprite* strip = frameSprite("img_bz_bg01.png");
    // The panel already stretches the strip's height by s; the same factor across keeps its
    // proportions.
    strip->setScaleX(s);
    onPanel(strip, middlePos(619, 199), 0);
    const char* pageNames[3] = {"issuenode", "rulenode", "servicenode"};
    eng::WeakRef<eng::Node>* pages[3] = {&issueNode, &ruleNode, &serviceNode};
    for (int i = 0; i < 3; ++i) {
        eng::Node* n = eng::create<eng::Node>();
        n->setName(pageNames[i]);
        n->setPosition(0, 0);
        // Cancels the panel's stretch so that text and pictures keep their shape: at s 1.25 the
        // page gets 0.8, and 1.25 x 0.8 is 1. A zero or negative s falls back to 1.
        n->setScaleY(s > 0 ? 1 / s : 1);
        panel->addChild(n, 2);
        *pages[i] = n;
    }

    // The page's references end with it, however it goes.
    layer->onGone([] {
        for (auto* ref : {&issueSp, &ruleSp, &serviceSp, &issuePressedSp, &rulePressedSp, &servicePressdSp,
                          &issueNormalSp, &ruleNormalSp, &serviceNormalSp})
            ref->reset();
        for (auto* ref : {&issueNode, &ruleNode, &serviceNode}) ref->reset();
        for (auto* ref : {&issueMenuItem, &ruleMenuItem, &serviceMenuItem}) ref->reset();
    });

    // A true flag means the tab is not current, so the first tab is marked that way before issue()
    // switches to it. The menu items and page nodes must exist by now, because the switch works
    // through their references.
    isIssueSelected = true;
    issue();
    // Each of these finds its page through the static reference set in the loop above and does
    // nothing if that is empty.
    showIssue(s);
    showRule(s);
    showService(s);
}

// Plain functions without arguments, because the tab menu takes function pointers; each stands for
// its tab's index.
void HelpDialog::issue() { switchTab(0); }
void HelpDialog::rule() { switchTab(1); }
void HelpDialog::service() { switchTab(2); }

// The view does not take touches here, so the text box is cut to the visible height. At s 1 the
// view is 513 high and the margin 28, which leaves a box 485 high with its top at 485.
void HelpDialog::showIssue(float s) {
    eng::Node* page = issueNode.get();
    if (!page) return;
    eng::ScrollView* view = textView(page, s, false);
    const float h = view->contentSize().height;
    // The text starts below the panel's top rim, which follows the panel's
    // height.
    const float margin = kTextTopMargin * s;
    eng::Label* text = textLabel(YInternationWords::chineseWord("issue"), {kTextWidth, h - margin});
    text->setPosition(37, h - margin);
    view->addChild(text);
    view->setInnerContainerSize({view->contentSize().width, h + 12});
}

void HelpDialog::showRule(float s) {
    eng::Node* page = ruleNode.get();
    if (!page) return;
    eng::ScrollView* view = textView(page, s, true);
    eng::Label* text = textLabel(YInternationWords::chineseWord("rule"), {kTextWidth, kRuleHeight});
    // The content is 1210 high and the text starts the scaled margin below its top: at 1182 for s
    // 1, at 1175 for s 1.25.
    text->setPosition(35, kRuleHeight + 10 - kTextTopMargin * s);
    view->addChild(text);
    view->setInnerContainerSize({view->contentSize().width, kRuleHeight + 10});
}

void HelpDialog::showService(float s) {
    eng::Node* page = serviceNode.get();
    eng::Node* panel = helpLayer() ? helpLayer()->childByName(kPanel) : nullptr;
    if (!page || !panel) return;
    const float P = panel->contentSize().height;
    // Measured in screen units from the panel's middle, with rows 94 apart. For P 518 and s 1,
    // rows 0, 1 and 2 are at 447, 353 and 259, so row 0 is the highest.
    const auto rowY = [P, s](int r) { return P * s / 2 + static_cast<float>(2 - r) * 94 * s; };
    // Anchored at the left edge's middle, so pictures of different heights in a row share one
    // centre line.
    const auto add = [page](eng::Node* n, float x, float y) {
        n->setAnchorPoint({0, 0.5f});
        n->setPosition(x, y);
        page->addChild(n);
    };
    const char* captions[3] = {"img_kf_dh.png", "img_kf_qq.png", "img_kf_gzh.png"};
    for (int r = 0; r < 3; ++r) {
        add(frameSprite("img_sc_hua01.png"), 60, rowY(r));
        add(frameSprite(captions[r]), 120, rowY(r));
    }
    add(frameSprite("img_kf_qq_nub.png", "qqnumber"), 326, rowY(1));
    add(frameSprite("img_kf_gzh_nub.png", "gzhnumber"), 326, rowY(2));

    eng::Button* call = eng::Button::create(eng::PictureSource::Frame, "btn_normal_kfdh.png", "btn_pressed_kfdh.png");
    call->setName("callbtn");
    eng::Sprite* number = frameSprite("img_kf_dh_nub.png", "number");
    number->setScale(0.8f);
    number->setPosition(call->contentSize().width / 2, call->contentSize().height / 2);
    call->addChild(number);
    eng::WeakRef<eng::Sprite> weakNumber(number);
    // The number is a picture of its own on the button and is swapped along with it. A cancelled
    // touch only restores it; the call is made on release.
    call->addTouchEventListener([weakNumber](eng::Widget*, eng::TouchPhase phase) {
        eng::Sprite* n = weakNumber.get();
        switch (phase) {
        case eng::TouchPhase::Began:
            if (n) n->setFrame("img_kf_dh_nub01.png");
            break;
        case eng::TouchPhase::Moved: break;
        case eng::TouchPhase::Ended:
            if (n) n->setFrame("img_kf_dh_nub.png");
            CallPhone();
            break;
        case eng::TouchPhase::Cancelled:
            if (n) n->setFrame("img_kf_dh_nub.png");
            break;
        }
    });
    add(call, 326, rowY(0));
}
