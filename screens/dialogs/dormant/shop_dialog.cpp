/*
 * Builds the shop layer and keeps it current while it is open. Show measures the screen first,
 * because the position and scale helpers read those statics, then lays the frame, the empty page
 * nodes and the tab menu, and last fills the three pages through newPage and addCard. The tab
 * items and the swipe both end in coin, prop or gift, which hand over to the shared code in
 * tab_pages. A card is found again by its goods id, which is its tag: buySucceed uses it to take
 * goods off a page, and refreshPos to close the gap.
 */
#include "screens/dialogs/dormant/shop_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/director.h"
#include "events/events.h"
#include "nodes/scene.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/tab_pages.h"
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

bool ShopDialog::isOpen = false;
// The three sizes are 0 until Show measures the screen. topPos, cardScale, cardY and newPage read
// them, so none of these gives a usable result before that.
float ShopDialog::screenWidth = 0;
float ShopDialog::screenHeight = 0;
float ShopDialog::height = 0;
eng::WeakRef<eng::Label> ShopDialog::moneyLb;
eng::WeakRef<eng::Node> ShopDialog::coinNode, ShopDialog::propNode, ShopDialog::giftNode;
eng::WeakRef<eng::MenuItem> ShopDialog::coinMenuItem, ShopDialog::propMenuItem, ShopDialog::giftMenuItem;
bool ShopDialog::isCoinSelected = false;
bool ShopDialog::isPropSelected = false;
bool ShopDialog::isGiftSelected = false;
eng::WeakRef<eng::Sprite> ShopDialog::coinSp, ShopDialog::propSp, ShopDialog::giftSp;
eng::WeakRef<eng::Sprite> ShopDialog::coinPressedSp, ShopDialog::propPressedSp, ShopDialog::giftPressedSp;
eng::WeakRef<eng::Sprite> ShopDialog::coinNormalSp, ShopDialog::propNormalSp, ShopDialog::giftNormalSp;
ShopDialog::Swipe ShopDialog::swipe;

ShopDialog::~ShopDialog() = default;

namespace {

constexpr const char* kTag = "ShopDialog";
constexpr int kTabZ = 2;          // the tab items; highlights and captions above them
// Distance between the centres of neighbouring cards; cardScale also takes it as the limit for a
// card's width.
constexpr int kCardPitch = 311;
constexpr float kFirstCardX = 169;
constexpr uint8_t kCardOpacity = 225;
constexpr eng::Color4 kExplainColour{156, 35, 15, 255};

// Looked up by name in the running scene at each call, so no pointer to a closed shop is ever
// kept. Null when there is no scene or no shop on it.
eng::Node* shopLayer() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    return scene ? scene->childByName(ShopDialog::kLayer) : nullptr;
}

// One row for each tab, in the order of the Page values, since the same index picks the row here,
// the statics in tabState and the action in Show. The first number steps by 144 from tab to tab.
constexpr TabLook kTabs[3] = {
    {526, "btn_pressed_sc_jb.png", "img_sc_zi_jb01.png", 559, 17, "img_sc_zi_jb02.png", 559, 20},
    {670, "btn_pressed_sc_dj.png", "img_sc_zi_dj01.png", 707, 17, "img_sc_zi_dj02.png", 707, 20},
    {814, "btn_pressed_sc_dj.png", "img_sc_zi_lb01.png", 855, 17, "img_sc_zi_lb02.png", 855, 20},
};

// Gathers the addresses of one tab's statics, so that tab_pages can work on the three tabs with
// one piece of code. Any index other than 0 and 1 gives the gift tab.
TabState tabState(int t) {
    switch (t) {
    case 0:
        return {&ShopDialog::isCoinSelected, &ShopDialog::coinSp, &ShopDialog::coinPressedSp, &ShopDialog::coinNormalSp,
                &ShopDialog::coinMenuItem, &ShopDialog::coinNode};
    case 1:
        return {&ShopDialog::isPropSelected, &ShopDialog::propSp, &ShopDialog::propPressedSp, &ShopDialog::propNormalSp,
                &ShopDialog::propMenuItem, &ShopDialog::propNode};
    default:
        return {&ShopDialog::isGiftSelected, &ShopDialog::giftSp, &ShopDialog::giftPressedSp, &ShopDialog::giftNormalSp,
                &ShopDialog::giftMenuItem, &ShopDialog::giftNode};
    }
}

void switchTab(int t) { tab_pages::switchTab(shopLayer(), t, kTabs, &tabState, &ShopDialog::topPos, kTabZ); }

// Puts back the defaults, with touchId at -1, so that an end arriving later for the old touch
// fails the id test in scrollToNext.
void resetSwipe() { ShopDialog::swipe = {}; }

// The page's scroll view, empty, in its page node.
eng::ScrollView* newPage(eng::Node* pageNode, int page) {
    eng::ScrollView* view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Horizontal);
    view->setBounceEnabled(true);
    // pageView finds the scroll view under its page node by this tag.
    view->setTag(ShopDialog::kViewTag);
    view->setAnchorPoint({0, 0});
    view->setPosition(0, 0);
    // The width is fixed at 960 and only the height follows the screen, so height must be set
    // before a page is made.
    view->setContentSize({960, ShopDialog::height});
    // As wide as the view itself, which is enough for three cards; refreshPos widens it for the
    // gift page when there are four.
    view->setInnerContainerSize({960, ShopDialog::height});
    pageNode->addChild(view);
    eng::Sprite* flower = frameSprite("img_sc_hua01.png");
    flower->setPosition(ShopDialog::screenWidth / 2, 32);
    pageNode->addChild(flower);
    // Attaches the swipe handling; the page number decides which tabs are its neighbours.
    ShopDialog::scrollToNext(page, view);
    return view;
}

// The cards follow the screen's height, but never past their 311 pitch, so
// that a tall window does not lay one card over the next.
float cardScale(const eng::Node* card) {
    const float s = ShopDialog::screenHeight / 640;
    const float w = card ? card->contentSize().width : 0;
    // The pitch less 5 leaves a narrow gap between cards. For a card 300 wide the limit is 306 /
    // 300 = 1.02: a screen 640 high gives scale 1, one 960 high would give 1.5 and is held at
    // 1.02. A width of 0 skips the limit and with it a division by zero.
    return w > 0 ? std::min(s, (kCardPitch - 5) / w) : s;
}

// The centre height shared by addCard and refreshPos, so a card that is laid again stays in its
// row. On a screen 640 high it is 320 - 10 = 310.
float cardY() {
    const float s = ShopDialog::screenHeight / 640;
    return ShopDialog::screenHeight / 2 - 10 / s;
}

// A card of goods `goods` in `slot` of `view`: the picture, then the buy
// button with its price (digits, or the text of `price`) and the word "yuan".
eng::Sprite* addCard(eng::ScrollView* view, int slot, int goods, const std::string& price, eng::Vec2 priceAt,
                     eng::Vec2 wordAt, bool logGoods) {
    eng::Sprite* card = frameSprite("btn_normal_sc_bg05.png");
    const float s = cardScale(card);
    card->setPosition(ShopDialog::slotX(slot), cardY());
    card->setScale(s);
    card->setOpacity(kCardOpacity);
    // The goods id is the card's only identity: refreshPos, propHide and giftHide look it up by
    // this tag, so an id may appear only once in a view.
    card->setTag(goods);
    view->addChild(card);
    const eng::Size cs = card->contentSize();

    eng::Button* buy = eng::Button::create(eng::PictureSource::Frame, "btn_normal_yellow.png", "btn_pressed_yellow.png");
    const eng::Size bs = buy->contentSize();
    // Positions from here on are in the card's own unscaled space, so the button and what it holds
    // shrink and grow with the card.
    buy->setPosition(cs.width / 2, bs.height - 5);
    buy->setName("buybtn");
    card->addChild(buy, 1);
    // The map's characters run upward from '0', so the price may hold only digits and the
    // characters that follow '9', such as ':'.
    eng::Label* digits = eng::Label::createWithCharMap(price, "img_sc_yuan_nub.png", 25, 32, '0');
    digits->setAnchorPoint({0, 1});
    digits->setPosition(ShopDialog::middlePos(0, 0, priceAt.x, priceAt.y, buy));
    digits->setName("price");
    buy->addChild(digits);
    eng::Sprite* word = frameSprite("img_sc_zi_yuan.png");
    word->setAnchorPoint({0, 1});
    word->setPosition(ShopDialog::middlePos(0, 0, wordAt.x, wordAt.y, buy));
    buy->addChild(word);

    // The listener belongs to a button inside this view and card. Strong references in it would
    // form a ring that keeps them all alive after the page has gone.
    eng::WeakRef<eng::ScrollView> weakView(view);
    eng::WeakRef<eng::Sprite> weakCard(card);
    buy->addTouchEventListener([weakView, weakCard, goods, logGoods, s](eng::Widget*, eng::TouchPhase phase) {
        eng::ScrollView* v = weakView.get();
        if (!v) return;
        switch (phase) {
        case eng::TouchPhase::Began: {
            // Takes away a frame left by an earlier press first, so that the view holds one
            // pressed frame at most, whichever card it was for.
            v->removeChildByTag(ShopDialog::kPressedFrameTag);
            eng::Sprite* frame = frameSprite("btn_pressed_sc_bg05.png");
            frame->setTag(ShopDialog::kPressedFrameTag);
            frame->setScale(s);
            if (eng::Sprite* c = weakCard.get()) frame->setPosition(c->position());
            // The frame is a child of the view, not of the card: at -1 it lies behind the cards,
            // and it scrolls along with them.
            v->addChild(frame, -1);
            break;
        }
        case eng::TouchPhase::Moved: break;
        case eng::TouchPhase::Ended:
            v->removeChildByTag(ShopDialog::kPressedFrameTag);
            if (logGoods) eng::logf(eng::LogPriority::Debug, kTag, "%d", goods);
            // This only sends the request. The coin count and the cards stay as they are until
            // buySucceed runs.
            CallBuyDiamondcount(goods);
            break;
        case eng::TouchPhase::Cancelled: v->removeChildByTag(ShopDialog::kPressedFrameTag); break;
        }
    });
    return card;
}

// The four children of a prop or gift card: item picture, explanation panel
// with its text, title picture.
void addGoodsLook(eng::Sprite* card, const char* title, const char* item, const std::string& explain, bool gift) {
    // Props and gifts share this layout; a gift's picture keeps its full size and sits 5 higher,
    // while a prop's is drawn at 0.8.
    const eng::Size cs = card->contentSize();
    eng::Sprite* itemSp = frameSprite(item, "item");
    itemSp->setPosition(cs.width / 2, cs.height / 2 + (gift ? 35 : 30));
    if (!gift) itemSp->setScale(0.8f);
    card->addChild(itemSp);
    eng::Sprite* panel = frameSprite("img_sc_sm_bg01.png", "explainbg");
    panel->setPosition(cs.width / 2, cs.height / 2 - 75);
    card->addChild(panel);
    eng::Label* text = eng::Label::createWithSystemFont(explain, "", 15);
    text->setTextColor(kExplainColour);
    // The text is a child of the panel, so the centre is taken from the panel's size and not from
    // the card's.
    text->setPosition(panel->contentSize().width / 2, panel->contentSize().height / 2);
    text->setName("explain");
    panel->addChild(text);
    eng::Sprite* titleSp = frameSprite(title, "title");
    titleSp->setPosition(cs.width / 2, cs.height - 55);
    card->addChild(titleSp);
}

// The one way out for both the back button and the back key. They hold the layer weakly, because
// the handlers belong to the layer and must not keep it alive.
void closeShop(const eng::WeakRef<eng::Node>& layer) {
    df::removeNow(layer.get(), ShopDialog::isOpen);
}

std::string number(int n) {
    // Sixteen characters are enough: the longest 32-bit value, -2147483648, takes 11 and the
    // closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

}  // namespace

// Turns a distance from the top of the screen into the engine's upward y. With a height of 640,
// topPos(15, 8) is {15, 632}.
eng::Vec2 ShopDialog::topPos(float x, float y) { return {x, screenHeight - y}; }

eng::Vec2 ShopDialog::middlePos(float px, float py, float x, float y, const eng::Node* parent) {
    return df::middlePos(px, py, x, y, parent);
}

// Slots 0 to 3 have their centres at 169, 480, 791 and 1102; slot 1 is the middle of the 960-wide
// view.
float ShopDialog::slotX(int slot) { return kFirstCardX + static_cast<float>(kCardPitch * slot); }

// The order matters: screen size, then the band that fixes the page height, then the page nodes,
// then the tabs and the cards that use them. Without a layer from openDialog nothing is built and
// the statics keep their values.
void ShopDialog::Show(Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "ShopDialog");
    sharedCallback = std::move(callback);
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    const eng::Size visible = eng::Director::instance().visibleSize();
    screenWidth = visible.width;
    screenHeight = visible.height;
    resetSwipe();

    // The page pictures cover the screen also when it is taller than they are.
    for (const char* page : {"img_ddz_tybg03.png", "img_ddz_tybg02.png"}) {
        eng::Sprite* bg = frameSprite(page);
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        const eng::Size ps = bg->contentSize();
        // Each axis is stretched by itself and never shrunk: a 960 x 640 picture on a 960 x 720
        // screen gets 1 and 1.125. A picture with no size is left alone, which avoids a division
        // by zero.
        if (ps.width > 0 && ps.height > 0)
            bg->setScale(std::max(1.0f, screenWidth / ps.width), std::max(1.0f, screenHeight / ps.height));
        layer->addChild(bg);
    }
    eng::Sprite* band = frameSprite("img_ddz_tybg01.png", "topband");
    band->setAnchorPoint({0, 1});
    band->setPosition(topPos(0, 0));
    // Only the width is stretched, so the band's content height is still its drawn height when the
    // page height is worked out from it.
    if (band->contentSize().width > 0) band->setScaleX(std::max(1.0f, screenWidth / band->contentSize().width));
    layer->addChild(band, 1);
    // What is left below the band: a band 80 high on a screen of 640 gives pages of 560. newPage
    // reads this, so it must be set before the show methods run.
    height = screenHeight - band->contentSize().height;

    const char* pageNames[3] = {"coinnode", "propnode", "giftnode"};
    // In the order of the Page values, as in pageView. The layer owns the nodes; the statics refer
    // to them weakly and are what the show methods fill.
    eng::WeakRef<eng::Node>* pages[3] = {&coinNode, &propNode, &giftNode};
    for (int i = 0; i < 3; ++i) {
        eng::Node* n = eng::create<eng::Node>();
        n->setName(pageNames[i]);
        n->setPosition(0, 0);
        layer->addChild(n);
        *pages[i] = n;
    }

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* back =
        eng::Button::create(eng::PictureSource::Frame, "btn_normal_back.png", "btn_pressed_back.png");
    back->setAnchorPoint({0, 1});
    back->setPosition(topPos(15, 8));
    back->setName("backbtn");
    back->addTouchEventListener([weakLayer](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) closeShop(weakLayer);
    });
    layer->addChild(back, kTabZ);
    df::onBackKey(layer, [weakLayer] { closeShop(weakLayer); });

    eng::Sprite* bar = frameSprite("img_sc_bg08.png", "coinbar");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(topPos(123, 15));
    layer->addChild(bar, kTabZ);
    eng::Sprite* icon = frameSprite("img_jinbi.png");
    icon->setAnchorPoint({0, 1});
    icon->setPosition(middlePos(0, 0, -1, -3, bar));
    bar->addChild(icon);
    // The map starts at '0' and the minus sign comes before it, so a negative count could not be
    // drawn; it is shown as 0. setBuyCount does the same.
    eng::Label* coins = eng::Label::createWithCharMap(number(std::max(PersonData::getInstance()->getGoldCount(), 0)),
                                                      "img_difen_nub.png", 17, 21, '0');
    coins->setAnchorPoint({0, 1});
    coins->setPosition(middlePos(0, 0, 52, 11, bar));
    coins->setName("coins");
    bar->addChild(coins);
    // Kept so that setBuyCount can rewrite the number without searching the layer.
    moneyLb = coins;

    eng::Sprite* ribbon = frameSprite("img_sc_bg07.png");
    ribbon->setAnchorPoint({0, 1});
    ribbon->setPosition(10, 53);
    layer->addChild(ribbon, 1);
    eng::Sprite* title = frameSprite("img_sc_bg06.png");
    title->setAnchorPoint({0, 1});
    title->setPosition(47, 37);
    layer->addChild(title, 1);

    // The three arrays and kTabs go together by index: entry 0 is the coin tab's name, reference,
    // action and look. A change of order in one must be made in all.
    const char* const itemNames[3] = {"coinitem", "propitem", "giftitem"};
    eng::WeakRef<eng::MenuItem>* const items[3] = {&coinMenuItem, &propMenuItem, &giftMenuItem};
    void (*const actions[3])() = {&ShopDialog::coin, &ShopDialog::prop, &ShopDialog::gift};
    tab_pages::addTabMenu(layer, kTabs, itemNames, items, actions, &ShopDialog::topPos, kTabZ);

    // The page's references and the swipe end with it, however it goes.
    layer->onGone([] {
        // Three loops, because a braced list in a for needs a single pointer type and these are
        // sprites, nodes and menu items. Nothing is captured, since all of it is static.
        for (auto* ref : {&coinSp, &propSp, &giftSp, &coinPressedSp, &propPressedSp, &giftPressedSp, &coinNormalSp,
                          &propNormalSp, &giftNormalSp})
            ref->reset();
        for (auto* ref : {&coinNode, &propNode, &giftNode}) ref->reset();
        for (auto* ref : {&coinMenuItem, &propMenuItem, &giftMenuItem}) ref->reset();
        moneyLb.reset();
        resetSwipe();
    });

    // The flag is true for a tab that is not the current one, so the coin tab is marked as still
    // to be opened before coin() switches to it.
    isCoinSelected = true;
    coin();
    // Each of these fills the page node made above and returns at once if that node has gone.
    showCoin();
    showProp();
    showGift();
}

// These three take no arguments so that they fit the plain function pointers used by the tab menu
// and by the swipe tables.
void ShopDialog::coin() { switchTab(CoinPage); }
void ShopDialog::prop() { switchTab(PropPage); }
void ShopDialog::gift() { switchTab(GiftPage); }

// Scrolls nothing itself. It attaches two listeners: an observer that measures the touch, and the
// view's own listener that sees the dragging and, at the end, decides whether to change the tab.
void ShopDialog::scrollToNext(int page, eng::ScrollView* view) {
    if (!view) return;
    eng::WeakRef<eng::ScrollView> weak(view);
    // Measures the swipe: every touch the view is offered, also one that
    // begins on a card's button.
    auto measure = eng::TouchListener::make();
    measure->onBegan = [weak](const eng::Touch& t) {
        eng::ScrollView* v = weak.get();
        if (!v) return false;
        // Taken in the view's space, so the bounds run from 0 to the view's size wherever it
        // stands. A touch outside is refused and leaves the swipe as it was.
        const eng::Vec2 p = v->convertToNodeSpace(t.location);
        const eng::Size size = v->contentSize();
        if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) return false;
        // The three pages share one swipe. A second touch that begins inside takes it over, and
        // the end of the first is then ignored because its id no longer matches.
        swipe = {};
        swipe.startX = p.x;
        swipe.touchId = t.id;
        return true;
    };
    measure->onEnded = [weak](const eng::Touch& t) {
        eng::ScrollView* v = weak.get();
        if (!v || t.id != swipe.touchId) return;
        // End minus start, so a move to the left is negative: from 700 to 450 gives -250.
        swipe.distance = v->convertToNodeSpace(t.location).x - swipe.startX;
        swipe.measured = true;
    };
    measure->onCancelled = [](const eng::Touch&) { resetSwipe(); };
    view->addTouchObserver(measure);

    view->addTouchEventListener([page, weak](eng::Widget*, eng::TouchPhase phase) {
        eng::ScrollView* v = weak.get();
        switch (phase) {
        case eng::TouchPhase::Began: break;
        case eng::TouchPhase::Moved: swipe.dragging = 1; break;
        case eng::TouchPhase::Ended: {
            // Copied and cleared before anything else, so that the tab opened below starts with no
            // swipe and no early exit leaves an old one behind. If the observer has not measured
            // the end by now, measured is false and the tab stays.
            const Swipe done = swipe;
            resetSwipe();
            eng::logf(eng::LogPriority::Debug, kTag, "%f", done.distance);
            // Only the distance of the touch that just ended decides.
            if (!v || !done.dragging || !done.measured) break;
            // Indexed by the page the view belongs to, and the tabs go round: next after gift is
            // coin, and previous before coin is gift.
            static void (*const next[3])() = {&ShopDialog::prop, &ShopDialog::gift, &ShopDialog::coin};
            static void (*const previous[3])() = {&ShopDialog::gift, &ShopDialog::coin, &ShopDialog::prop};
            // A move to the left brings the next tab, one to the right the previous. Exactly 200
            // is enough; 199 either way changes nothing.
            if (done.distance <= -kSwipeDistance)
                next[page]();
            else if (done.distance >= kSwipeDistance)
                previous[page]();
            break;
        }
        case eng::TouchPhase::Cancelled: resetSwipe(); break;
        }
    });
}

void ShopDialog::setBuyCount() {
    // Does nothing when the shop is closed, because the weak label then reads null.
    if (eng::Label* l = moneyLb.get()) l->setText(number(std::max(PersonData::getInstance()->getGoldCount(), 0)));
}

eng::ScrollView* ShopDialog::pageView(int page) {
    eng::WeakRef<eng::Node>* pages[3] = {&coinNode, &propNode, &giftNode};
    // Checked before the array is read, as the page number comes from the caller.
    if (page < 0 || page > 2) return nullptr;
    eng::Node* n = pages[page]->get();
    // The tag lookup gives a plain node; the cast yields null if there is no such child or if it
    // is not a scroll view.
    return n ? dynamic_cast<eng::ScrollView*>(n->childByTag(kViewTag)) : nullptr;
}

void ShopDialog::buySucceed(int goodsId) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // An offer layer on the scene comes before the shop: its branch returns early, so the count
    // and cards of a shop page are not touched then. The callback runs once on either path.
    if (eng::Node* offer = scene ? scene->childByName("giftlayer") : nullptr) {
        doCallback();
        // The offer goes with its open flag: a dialog layer lets the flag go as
        // it leaves, so the offer can be shown again.
        eng::Ref<eng::Node> keep(offer);
        // The reference above holds the offer while its flag is released and it leaves its parent.
        if (df::DialogLayer* dialog = df::dialogLayerOf(offer)) dialog->releaseOpenFlag();
        offer->removeFromParent();
        return;
    }
    if (shopLayer()) {
        setBuyCount();
        // The same limit as in showProp, where the card shows below level 2: at level 1 it stays
        // on sale, from level 2 it goes.
        if (goodsId == 5 && PersonData::getInstance()->getFortuneGod() > 1) propHide(pageView(PropPage), 5);
        // Only these three gifts are taken off once bought. Goods 12 is not among them, and
        // showGift always lists it, so it can be bought again.
        if (goodsId == 7 || goodsId == 8 || goodsId == 9) giftHide(pageView(GiftPage), goodsId);
    }
    doCallback();
}

// ---- the pages -----------------------------------------------------------------

void ShopDialog::showCoin() {
    eng::Node* pageNode = coinNode.get();
    if (!pageNode) return;
    eng::ScrollView* view = newPage(pageNode, CoinPage);
    // The points are places inside the card, except the last two, which addCard uses inside the
    // buy button.
    struct Pack {
        int goods, amount, price;
        eng::Vec2 pile, row, amountAt, priceAt, wordAt;
    } packs[] = {
        {1, 60000, 6, {104, 85}, {20, 87}, {80, 36}, {66, 28}, {98, 26}},
        {2, 220000, 20, {89, 89}, {15, 92}, {68, 36}, {55, 28}, {112, 26}},
        {3, 350000, 30, {66, 82}, {12, 92}, {67, 36}, {58, 28}, {115, 26}},
    };
    for (int i = 0; i < 3; ++i) {
        const Pack& p = packs[i];
        eng::Sprite* card = addCard(view, i, p.goods, number(p.price), p.priceAt, p.wordAt, true);
        // Gives a part its top left corner as anchor before placing it, so the table's points mean
        // corners and not centres.
        const auto place = [card](eng::Node* n, eng::Vec2 at) {
            n->setAnchorPoint({0, 1});
            n->setPosition(middlePos(0, 0, at.x, at.y, card));
            card->addChild(n);
        };
        // Pictures are numbered from 1, so slot 0 uses the one ending in 01. This holds for up to
        // nine packs, because the 0 is part of the text.
        place(frameSprite("img_sc_bg0" + number(i + 1) + ".png"), p.pile);
        place(frameSprite("img_sc_jinbi0" + number(i + 1) + ".png"), p.row);
        eng::Label* amount = eng::Label::createWithCharMap(number(p.amount), "img_sc_zi_nub.png", 21, 29, '0');
        amount->setName("amount");
        place(amount, p.amountAt);
        // The word follows the number, however long it is. For 60000, five glyphs of 21 make 105,
        // so it starts at 80 + 105 + 5 = 190.
        place(frameSprite("img_sc_zi_jb.png"), {p.amountAt.x + amount->contentSize().width + 5, p.amountAt.y + 2});
    }
}

std::string ShopDialog::fortuneExplain(int level) {
    // Only level 2 itself gives 1000 and 19999; every other value, 0 and 1 included, gives 500 and
    // 9999.
    const bool top = level == 2;
    return YInternationWords::getShopExplain(51) + number(top ? 1000 : 500) + YInternationWords::getShopExplain(52) +
           number(top ? 19999 : 9999) + YInternationWords::chineseWord("coin");
}

void ShopDialog::showProp() {
    eng::Node* pageNode = propNode.get();
    if (!pageNode) return;
    eng::ScrollView* view = newPage(pageNode, PropPage);
    const int level = PersonData::getInstance()->getFortuneGod();
    struct Prop {
        int goods;
        const char* title;
        const char* item;
        int price;
        eng::Vec2 priceAt, wordAt;
    } props[] = {
        {4, "img_sc_zi_jpq.png", "img_sc_bg_jpq.png", 6, {66, 28}, {98, 26}},
        {6, "img_sc_zi_cjjn.png", "img_sc_bg_cjjn.png", 6, {66, 28}, {98, 26}},
        {5, "img_sc_zi_csy.png", "img_sc_bg_cs.png", 15, {55, 28}, {112, 26}},
    };
    // The slot comes from the place in the table, not from the goods id. Goods 5 stands last, so
    // hiding its card leaves no gap between the others.
    for (int i = 0; i < 3; ++i) {
        const Prop& p = props[i];
        eng::Sprite* card = addCard(view, i, p.goods, number(p.price), p.priceAt, p.wordAt, true);
        const std::string explain = p.goods == 5 ? fortuneExplain(level) : YInternationWords::getShopExplain(p.goods);
        addGoodsLook(card, p.title, p.item, explain, false);
        // Hidden rather than left out: the card keeps its slot and can still be found by its tag.
        if (p.goods == 5) card->setVisible(level < 2);
    }
}

void ShopDialog::showGift() {
    eng::Node* pageNode = giftNode.get();
    if (!pageNode) return;
    eng::ScrollView* view = newPage(pageNode, GiftPage);
    PersonData* person = PersonData::getInstance();
    // The price is text here, unlike on the other pages, because one of them is not a whole
    // number.
    struct Pack {
        int goods;
        bool bought;
        const char* title;
        const char* item;
        std::string price;
        eng::Vec2 priceAt, wordAt;
    } packs[] = {
        // The new-player price: ':' is the map's glyph after '9', a decimal point.
        {7, person->getBuyNewPlayer(), "img_sc_zi_xslb.png", "img_sc_bg_xslb.png", "0:1", {46, 28}, {126, 26}},
        {8, person->getBuyLimited(), "img_sc_zi_xsdlb.png", "img_sc_bg_xsdlb.png", number(25), {55, 28}, {112, 26}},
        {9, person->getBuyFestival(), "img_sc_zi_jrdlb.png", "img_sc_bg_jrdlb.png", number(20), {58, 28}, {115, 26}},
        {12, false, "img_sc_zi_cwdlb.png", "img_sc_bg_cwdlb.png", number(10), {58, 28}, {115, 26}},
    };
    for (int i = 0; i < 4; ++i) {
        const Pack& p = packs[i];
        // The remaining cards still take slot i, which leaves holes: with goods 7 bought they
        // stand in slots 1, 2 and 3 until refreshPos below moves them to 0, 1 and 2.
        if (p.bought) continue;
        eng::Sprite* card = addCard(view, i, p.goods, p.price, p.priceAt, p.wordAt, false);
        addGoodsLook(card, p.title, p.item, YInternationWords::getShopExplain(p.goods), true);
    }
    refreshPos(view);
}

void ShopDialog::refreshPos(eng::ScrollView* view) {
    if (!view) return;
    const float y = cardY();
    // Counts the cards found among 7, 8 and 9, which is also the next free slot, so a missing card
    // costs no space.
    int k = 0;
    for (int tag : {7, 8, 9}) {
        if (eng::Node* card = view->childByTag(tag)) {
            card->setPosition(slotX(k), y);
            ++k;
        }
    }
    // Goods 12 goes after whatever is left of the others and is not counted in k.
    if (eng::Node* card = view->childByTag(12)) card->setPosition(slotX(k), y);
    // Three counted cards and goods 12 make four; the last is centred at 1102, past the 960 of the
    // view, so the row must scroll to 1274. With fewer, 963 is enough, as the last centre is then
    // at most 791.
    view->setInnerContainerSize({k == 3 ? 1274.0f : 963.0f, view->contentSize().height});
}

// Keeps the card in the view, unlike giftHide, and so needs no new layout. A null view or an
// unknown tag changes nothing.
void ShopDialog::propHide(eng::ScrollView* view, int tag) {
    if (!view) return;
    if (eng::Node* card = view->childByTag(tag)) card->setVisible(false);
}

void ShopDialog::giftHide(eng::ScrollView* view, int tag) {
    if (!view) return;
    if (eng::Node* card = view->childByTag(tag)) card->removeFromParent();
    // Must come after the removal, or the card would still be found by its tag and keep its slot.
    refreshPos(view);
}
