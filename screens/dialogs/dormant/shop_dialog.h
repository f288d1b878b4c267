// The shop: a full page with the coin count and three tabs -- coin packs,
// props and gift packs -- each a horizontally scrolling row of goods cards.
// A card's buy button asks the host for its goods (CallBuyDiamondcount); in
// this build a purchase grants nothing, and `buySucceed`, what the page does
// once a purchase was granted, has no caller. A swipe of 200 or more along a
// page switches to the neighbouring tab. The back button (or the back key)
// removes the page at once. No screen of the game opens the shop but the help
// page's plus button.
//
// Named nodes: layer "shoplayer"; on it "backbtn", "coinbar" (its label
// "coins"), the tab menu "tabmenu" ("coinitem", "propitem", "giftitem"), the
// pages "coinnode", "propnode", "giftnode", each holding its scroll view
// (tag 1) whose cards are tagged with their goods id; a card's button is
// "buybtn" (its price "price"); the pressed frame has tag 100.
// Main thread.
#pragma once

#include <string>

#include "nodes/geometry.h"
#include "nodes/node.h"
#include "screens/dialogs/dialog.h"

namespace eng {
class Label;
class MenuItem;
class ScrollView;
class Sprite;
}  // namespace eng

class ShopDialog : public Dialog {
public:
    static constexpr const char* kLayer = "shoplayer";
    static constexpr float kSwipeDistance = 200;
    static constexpr int kPressedFrameTag = 100;
    static constexpr int kViewTag = 1;
    enum Page { CoinPage = 0, PropPage = 1, GiftPage = 2 };

    static bool isOpen;
    static float screenWidth, screenHeight;
    // The height of every page's scroll view: the screen below the title band.
    static float height;
    // Nodes of the open shop; weak, so they read null once it has gone.
    static eng::WeakRef<eng::Label> moneyLb;
    static eng::WeakRef<eng::Node> coinNode, propNode, giftNode;
    static eng::WeakRef<eng::MenuItem> coinMenuItem, propMenuItem, giftMenuItem;
    // True while that tab is not the current one.
    static bool isCoinSelected, isPropSelected, isGiftSelected;
    static eng::WeakRef<eng::Sprite> coinSp, propSp, giftSp;
    static eng::WeakRef<eng::Sprite> coinPressedSp, propPressedSp, giftPressedSp;
    static eng::WeakRef<eng::Sprite> coinNormalSp, propNormalSp, giftNormalSp;

    // The swipe under way (one for the three pages): where the touch began in
    // the view, how far it ended from there, whether the view saw it move, and
    // which touch it is. All clear while no touch is under way.
    struct Swipe {
        float startX = 0;
        float distance = 0;
        int dragging = 0;
        int touchId = -1;
        bool measured = false;   // the distance is that touch's own
    };
    static Swipe swipe;

    static void Show(Callback callback);
    static void coin();
    static void prop();
    static void gift();
    static void scrollToNext(int page, eng::ScrollView* view);
    static void setBuyCount();
    static void buySucceed(int goodsId);

    // The pages and their cards.
    static void showCoin();
    static void showProp();
    static void showGift();
    static void refreshPos(eng::ScrollView* view);
    static void propHide(eng::ScrollView* view, int tag);
    static void giftHide(eng::ScrollView* view, int tag);

    static eng::Vec2 topPos(float x, float y);
    static eng::Vec2 middlePos(float px, float py, float x, float y, const eng::Node* parent);

    // The scroll view of a page of the open shop, null when there is none.
    static eng::ScrollView* pageView(int page);
    // The centre x of a card's slot: the same on every page and after a re-lay.
    static float slotX(int slot);
    // The text under the fortune-god card for a fortune level.
    static std::string fortuneExplain(int level);

protected:
    ~ShopDialog() override;
};

// Registers the shop, help and fortune-god dialogs where the game reaches
// them (the lobby's fortune-god timer); called once at launch.
void registerShopHelpFortuneDialogs();
