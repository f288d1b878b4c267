// The shop over the lobby: the tabs and their captions, the swipes between
// pages (decided by the touch that just ended), the goods cards of each page
// and their buy buttons, and what a granted purchase changes on the page and
// on an open gift offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/services/service_test_support.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/gift_offers.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "screens/lobby/lobby_harness.h"
#include "services/settings_store.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/menu.h"
#include "widgets/scroll_view.h"

namespace {

class ShopTest : public lobby_test::LobbyHarness {
protected:
    void SetUp() override {
        LobbyHarness::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        registerShopHelpFortuneDialogs();
    }
    void openShop(Dialog::Callback cb = nullptr) {
        if (!runningLobby()) openLobby();
        ShopDialog::Show(std::move(cb));
        ASSERT_TRUE(ShopDialog::isOpen);
        ASSERT_NE(shop(), nullptr);
    }
    static eng::Node* shop() { return sceneChild(ShopDialog::kLayer); }
    // 0 coin, 1 prop, 2 gift: the page shown.
    static int shownPage() {
        int shown = -1, count = 0;
        for (int p = 0; p < 3; ++p) {
            eng::ScrollView* v = ShopDialog::pageView(p);
            if (v && v->parent()->isVisible()) {
                shown = p;
                ++count;
            }
        }
        return count == 1 ? shown : -2;
    }
    // The captions on the layer, in tab order.
    static std::vector<std::string> captions() {
        std::vector<std::string> out;
        const std::pair<eng::WeakRef<eng::Sprite>*, eng::WeakRef<eng::Sprite>*> tabs[] = {
            {&ShopDialog::coinPressedSp, &ShopDialog::coinNormalSp},
            {&ShopDialog::propPressedSp, &ShopDialog::propNormalSp},
            {&ShopDialog::giftPressedSp, &ShopDialog::giftNormalSp}};
        for (const auto& [pressed, normal] : tabs) {
            eng::Sprite* p = pressed->get();
            eng::Sprite* n = normal->get();
            if ((p != nullptr) == (n != nullptr)) {
                out.push_back("<both or none>");
                continue;
            }
            out.push_back((p ? p : n)->picture().name);
        }
        return out;
    }
    static std::size_t highlights() {
        std::size_t n = 0;
        for (auto* ref : {&ShopDialog::coinSp, &ShopDialog::propSp, &ShopDialog::giftSp}) n += ref->get() != nullptr;
        return n;
    }
    static std::vector<int> cardTags(int page) {
        std::vector<int> tags;
        eng::ScrollView* v = ShopDialog::pageView(page);
        if (!v) return tags;
        for (eng::Node* c : v->children())
            if (c->tag() != ShopDialog::kPressedFrameTag && c->isVisible()) tags.push_back(c->tag());
        return tags;
    }
    static eng::Node* card(int page, int goods) {
        eng::ScrollView* v = ShopDialog::pageView(page);
        return v ? v->childByTag(goods) : nullptr;
    }
    static std::size_t purchaseRequests(const eng_test::LogCapture& log, int goods) {
        const std::string want = "CallBuyDiamondcount " + std::to_string(goods);
        std::size_t n = 0;
        for (const auto& l : log.lines()) n += l.text == want;
        return n;
    }
    void tapItem(const char* name) { tapNode(shop()->findByPath(std::string("tabmenu/") + name)); }
    static bool isSwipeClear() {
        const ShopDialog::Swipe& s = ShopDialog::swipe;
        return s.startX == 0 && s.distance == 0 && s.dragging == 0 && !s.measured;
    }
};

TEST_F(ShopTest, OpensOnTheCoinTabAndTheTabItemsSwitchPagesAndCaptions) {
    openShop();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(captions(), (std::vector<std::string>{"img_sc_zi_jb01.png", "img_sc_zi_dj02.png", "img_sc_zi_lb02.png"}));
    EXPECT_EQ(highlights(), 1u);
    EXPECT_TRUE(ShopDialog::coinMenuItem.get()->isSelected());

    tapItem("propitem");
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"img_sc_zi_jb02.png", "img_sc_zi_dj01.png", "img_sc_zi_lb02.png"}));
    EXPECT_EQ(highlights(), 1u);
    EXPECT_EQ(ShopDialog::propSp.get()->picture().name, "btn_pressed_sc_dj.png");
    EXPECT_FALSE(ShopDialog::isPropSelected);
    EXPECT_TRUE(ShopDialog::isCoinSelected && ShopDialog::isGiftSelected);

    // The current tab's item changes nothing: the same pictures stay.
    eng::Sprite* highlight = ShopDialog::propSp.get();
    eng::Sprite* caption = ShopDialog::propPressedSp.get();
    tapItem("propitem");
    EXPECT_EQ(ShopDialog::propSp.get(), highlight);
    EXPECT_EQ(ShopDialog::propPressedSp.get(), caption);
    EXPECT_EQ(shownPage(), 1);

    tapItem("giftitem");
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(captions(), (std::vector<std::string>{"img_sc_zi_jb02.png", "img_sc_zi_dj02.png", "img_sc_zi_lb01.png"}));

    // Back removes the page at once; it opens again on the coin tab.
    tapNode(shop()->childByName("backbtn"));
    EXPECT_FALSE(ShopDialog::isOpen);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(ShopDialog::moneyLb.get(), nullptr);
    openShop();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(captions(), (std::vector<std::string>{"img_sc_zi_jb01.png", "img_sc_zi_dj02.png", "img_sc_zi_lb02.png"}));
    // And the back key leaves it too.
    key(eng::kKeyBack);
    EXPECT_FALSE(ShopDialog::isOpen);
    EXPECT_EQ(shop(), nullptr);
}

TEST_F(ShopTest, ASecondShowOnlyReplacesTheSharedCallback) {
    int first = 0, second = 0;
    openShop([&first](eng::Node*) { ++first; });
    ShopDialog::Show([&second](eng::Node*) { ++second; });
    std::size_t layers = 0;
    for (eng::Node* c : eng::Director::instance().runningScene()->children()) layers += c->name() == ShopDialog::kLayer;
    EXPECT_EQ(layers, 1u);
    Dialog::doCallback();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ShopTest, ASwipeOf200OrMoreSwitchesToTheNeighbouringTabAndAShorterOneDoesNot) {
    struct Case {
        int page;
        float dx;
        int expected;
    } cases[] = {
        {0, -200, 1}, {0, -199.9f, 0}, {0, 200, 2},    {0, 199.9f, 0}, {1, -260, 2}, {1, 260, 0},
        {2, -200, 0}, {2, 200, 1},     {2, -120, 2},   {1, 30, 1},
    };
    openShop();
    void (*select[3])() = {&ShopDialog::coin, &ShopDialog::prop, &ShopDialog::gift};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " by " + std::to_string(c.dx));
        select[c.page]();
        ASSERT_EQ(shownPage(), c.page);
        // Along the row below the cards, starting right of the middle or left of it.
        const float y = 60;
        const float from = c.dx < 0 ? 700 : 250;
        drag({from, y}, {from + c.dx, y});
        EXPECT_EQ(shownPage(), c.expected);
        EXPECT_TRUE(isSwipeClear());
        runFor(0.5);   // the row springs back
    }
}

TEST_F(ShopTest, OnlyTheTouchThatEndsDecidesAndEveryEndOrCancelClearsTheSwipe) {
    openShop();
    // A long drag taken away by the system switches nothing and leaves nothing.
    drag({700, 60}, {300, 60}, 8, true);
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(isSwipeClear());
    // A tap next: no move reported, no switch, nothing left behind.
    tapAt({400, 60});
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(isSwipeClear());
    // A short drag after a long one that was cancelled: the short one's own
    // distance decides.
    drag({700, 60}, {400, 60}, 8, true);
    drag({500, 60}, {450, 60});
    EXPECT_EQ(shownPage(), 0);
    // A swipe that starts on a card's buy button switches the tab, buys
    // nothing and leaves no pressed frame.
    eng_test::LogCapture log;
    eng::Node* buy = card(0, 2)->childByName("buybtn");
    const eng::Vec2 at = centreOf(buy);
    drag(at, {at.x - 300, at.y});
    EXPECT_EQ(shownPage(), 1);
    EXPECT_EQ(purchaseRequests(log, 2), 0u);
    EXPECT_EQ(ShopDialog::pageView(0)->childByTag(ShopDialog::kPressedFrameTag), nullptr);
    EXPECT_TRUE(isSwipeClear());
}

TEST_F(ShopTest, EachPageHoldsItsCardsAndABuyPressRequestsItsGoodsOnce) {
    setCoins(5000);
    openShop();
    EXPECT_EQ(cardTags(0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cardTags(1), (std::vector<int>{4, 6, 5}));
    EXPECT_EQ(cardTags(2), (std::vector<int>{7, 8, 9, 12}));
    // The cards stand on one pitch on every page, the gift page after its re-lay.
    for (int page = 0; page < 3; ++page) {
        eng::ScrollView* v = ShopDialog::pageView(page);
        for (std::size_t i = 0; i < v->children().size(); ++i)
            EXPECT_FLOAT_EQ(v->children()[i]->positionX(), 169 + 311 * static_cast<float>(i)) << page << " " << i;
    }
    EXPECT_FLOAT_EQ(ShopDialog::pageView(2)->innerContainerSize().width, 1274);
    auto price = [](int page, int goods) {
        auto* l = dynamic_cast<eng::Label*>(card(page, goods)->findByPath("buybtn/price"));
        return l ? l->text() : "<none>";
    };
    EXPECT_EQ(price(0, 1), "6");
    EXPECT_EQ(price(0, 3), "30");
    EXPECT_EQ(price(1, 5), "15");
    EXPECT_EQ(price(2, 7), "0:1");   // ':' draws the decimal point: 0.1
    EXPECT_EQ(price(2, 8), "25");

    void (*select[3])() = {&ShopDialog::coin, &ShopDialog::prop, &ShopDialog::gift};
    for (int page = 0; page < 3; ++page) {
        select[page]();
        for (int goods : cardTags(page)) {
            SCOPED_TRACE(goods);
            eng_test::LogCapture log;
            eng::Node* buy = card(page, goods)->childByName("buybtn");
            // The card in view: scroll the row so that its button is on screen.
            eng::ScrollView* v = ShopDialog::pageView(page);
            v->setInnerContainerPosition({std::min(0.0f, 480 - card(page, goods)->positionX()), 0});
            eng::Director::instance().touchBegan(0, centreOf(buy));
            EXPECT_NE(v->childByTag(ShopDialog::kPressedFrameTag), nullptr);
            eng::Director::instance().touchEnded(0, centreOf(buy));
            EXPECT_EQ(purchaseRequests(log, goods), 1u);
            EXPECT_EQ(v->childByTag(ShopDialog::kPressedFrameTag), nullptr);
        }
    }
    // A purchase request grants nothing.
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(PersonData::getInstance()->getFortuneGod(), 0);
    // A press dragged off the button (not along the row) asks for nothing.
    ShopDialog::coin();
    ShopDialog::pageView(0)->setInnerContainerPosition({0, 0});
    eng_test::LogCapture log;
    eng::Node* buy = card(0, 1)->childByName("buybtn");
    const eng::Vec2 at = centreOf(buy);
    drag(at, {at.x, at.y + 200});
    EXPECT_EQ(purchaseRequests(log, 1), 0u);
    EXPECT_EQ(ShopDialog::pageView(0)->childByTag(ShopDialog::kPressedFrameTag), nullptr);
}

TEST_F(ShopTest, BoughtPacksAndTheTopFortuneLevelLeaveTheirCardsOut) {
    struct Case {
        bool newPlayer, limited, festival;
        std::vector<int> tags;
        float width;
    } cases[] = {
        {false, false, false, {7, 8, 9, 12}, 1274},
        {true, false, false, {8, 9, 12}, 963},
        {true, true, true, {12}, 963},
        {false, true, false, {7, 9, 12}, 963},
    };
    openLobby();
    PersonData* person = PersonData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.size());
        person->setBuyNewPlayer(c.newPlayer);
        person->setBuyLimited(c.limited);
        person->setBuyFestival(c.festival);
        openShop();
        EXPECT_EQ(cardTags(2), c.tags);
        for (std::size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_FLOAT_EQ(card(2, c.tags[i])->positionX(), 169 + 311 * static_cast<float>(i));
        EXPECT_FLOAT_EQ(ShopDialog::pageView(2)->innerContainerSize().width, c.width);
        key(eng::kKeyBack);
    }
    // Level 2: the fortune-god card is hidden in its slot; the text follows the level.
    ASSERT_EQ(person->buyFortuneGod(), 1);
    openShop();
    EXPECT_EQ(cardTags(1), (std::vector<int>{4, 6, 5}));
    auto explain = [] { return dynamic_cast<eng::Label*>(card(1, 5)->findByPath("explainbg/explain"))->text(); };
    EXPECT_EQ(explain(), ShopDialog::fortuneExplain(1));
    EXPECT_NE(explain().find("500"), std::string::npos);
    key(eng::kKeyBack);
    ASSERT_EQ(person->buyFortuneGod(), 2);
    openShop();
    EXPECT_EQ(cardTags(1), (std::vector<int>{4, 6}));
    EXPECT_NE(card(1, 5), nullptr);
    EXPECT_NE(explain().find("19999"), std::string::npos);
}

TEST_F(ShopTest, TheFortuneTextReadsAsOneSentenceAroundItsNumbers) {
    for (int level : {0, 1, 2}) {
        const std::string text = ShopDialog::fortuneExplain(level);
        const std::string rate = level == 2 ? "1000" : "500", cap = level == 2 ? "19999" : "9999";
        EXPECT_EQ(text, YInternationWords::getShopExplain(51) + rate + YInternationWords::getShopExplain(52) + cap +
                            YInternationWords::chineseWord("coin"));
        // Each number stands between words: "...送500金币 ... 送9999金币".
        EXPECT_NE(text.find(rate + "金币"), std::string::npos) << text;
        EXPECT_NE(text.find(cap + "金币"), std::string::npos) << text;
    }
}

// What a granted purchase does: the profile store changes through the grant,
// and buySucceed shows it on the page and calls the shared callback once.
TEST_F(ShopTest, BuySucceedForEachGoodsShowsTheGrantOnThePage) {
    struct Case {
        int goods;
        int coinsAdded;
        std::vector<int> props, gifts;
    } cases[] = {
        {1, 60000, {4, 6, 5}, {7, 8, 9, 12}},
        {2, 220000, {4, 6, 5}, {7, 8, 9, 12}},
        {3, 350000, {4, 6, 5}, {7, 8, 9, 12}},
        {4, 0, {4, 6, 5}, {7, 8, 9, 12}},
        {6, 0, {4, 6, 5}, {7, 8, 9, 12}},
        {7, 2000, {4, 6, 5}, {8, 9, 12}},
        {8, 500000, {4, 6, 5}, {7, 9, 12}},
        {9, 400000, {4, 6, 5}, {7, 8, 12}},
        {12, 100000, {4, 6, 5}, {7, 8, 9, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        PersonData::resetForTests();
        PersonData::getInstance()->init();
        for (const char* k : {"BUY_FESTIVAL", "BU_LIMITED", "BUY_NEWPLAYER"}) eng::SettingsStore::instance().setBool(k, false);
        PersonData::getInstance()->init();
        setCoins(1000);
        int called = 0;
        openShop([&called](eng::Node*) { ++called; });
        PersonData::getInstance()->RequestByGoodsInfo(c.goods, "", 0, 1);
        ShopDialog::buySucceed(c.goods);
        EXPECT_EQ(coins(), 1000 + c.coinsAdded);
        EXPECT_EQ(dynamic_cast<eng::Label*>(ShopDialog::moneyLb.get())->text(), std::to_string(1000 + c.coinsAdded));
        EXPECT_EQ(cardTags(1), c.props);
        EXPECT_EQ(cardTags(2), c.gifts);
        for (std::size_t i = 0; i < c.gifts.size(); ++i)
            EXPECT_FLOAT_EQ(card(2, c.gifts[i])->positionX(), 169 + 311 * static_cast<float>(i));
        EXPECT_EQ(called, 1);
        key(eng::kKeyBack);
    }
    // The fortune god: level 1 only rewrites the count; level 2 hides its card.
    openShop();
    PersonData::getInstance()->RequestByGoodsInfo(5, "", 0, 1);
    ShopDialog::buySucceed(5);
    EXPECT_EQ(PersonData::getInstance()->getFortuneGod(), 1);
    EXPECT_EQ(cardTags(1), (std::vector<int>{4, 6, 5}));
    PersonData::getInstance()->RequestByGoodsInfo(5, "", 0, 1);
    ShopDialog::buySucceed(5);
    EXPECT_EQ(PersonData::getInstance()->getFortuneGod(), 2);
    EXPECT_EQ(cardTags(1), (std::vector<int>{4, 6}));
}

TEST_F(ShopTest, BuySucceedClosesAnOpenOfferWithItsOpenFlagAndLeavesTheShopAlone) {
    static bool offerOpen = false;
    int called = 0;
    openShop([&called](eng::Node*) { ++called; });
    // A stand-in offer under the offers' layer name.
    ASSERT_NE(dialog_frame::openDialog("offer", "giftlayer", offerOpen), nullptr);
    ASSERT_TRUE(offerOpen);
    ShopDialog::buySucceed(7);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sceneChild("giftlayer"), nullptr);
    EXPECT_FALSE(offerOpen);   // the offer can open again
    EXPECT_EQ(cardTags(2), (std::vector<int>{7, 8, 9, 12}));
    ASSERT_NE(dialog_frame::openDialog("offer", "giftlayer", offerOpen), nullptr);
    dialog_frame::removeNow(sceneChild("giftlayer"), offerOpen);

    // Neither layer open: only the callback.
    key(eng::kKeyBack);
    ASSERT_EQ(shop(), nullptr);
    ShopDialog::buySucceed(8);
    EXPECT_EQ(called, 2);
}

TEST_F(ShopTest, BuySucceedOverAGiftOfferLetsTheOfferOpenAgain) {
    int called = 0;
    openShop([&called](eng::Node*) { ++called; });
    FestivalGift::Show(nullptr);   // the offer shares the callback slot: it now holds the offer's
    ASSERT_TRUE(FestivalGift::isOpen);
    Dialog::sharedCallback = [&called](eng::Node*) { ++called; };
    ShopDialog::buySucceed(FestivalGift::kGoods);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(sceneChild(gift_offer::kLayer), nullptr);
    EXPECT_FALSE(FestivalGift::isOpen);
    EXPECT_EQ(cardTags(2), (std::vector<int>{7, 8, 9, 12}));
    FestivalGift::Show(nullptr);
    EXPECT_TRUE(FestivalGift::isOpen);
    EXPECT_NE(sceneChild(gift_offer::kLayer), nullptr);
}

TEST_F(ShopTest, ScreenshotsAt960x640AndATallWindow) {
    for (auto [w, h, name] : {std::tuple{960, 640, "shop-960x640"}, std::tuple{960, 900, "shop-960x900"}}) {
        ASSERT_TRUE(drawInto(w, h));
        openLobby();
        openShop();
        for (int page = 0; page < 3; ++page) {
            void (*select[3])() = {&ShopDialog::coin, &ShopDialog::prop, &ShopDialog::gift};
            select[page]();
            saveShot(std::string(name) + "-" + std::to_string(page));
            // Every card lies inside the page, below the title band.
            eng::ScrollView* v = ShopDialog::pageView(page);
            for (eng::Node* c : v->children()) {
                const eng::Rect box = c->boundingBox();
                EXPECT_GE(box.origin.y, 0) << c->tag();
                EXPECT_LE(box.origin.y + box.size.height, ShopDialog::height) << c->tag();
            }
        }
        key(eng::kKeyBack);
    }
}

}  // namespace
