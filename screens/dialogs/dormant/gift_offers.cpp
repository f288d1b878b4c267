/*
 * Builds the gift offers from constant rows of values, one row per pack. A public Show hands its
 * row and its own open flag to show(), which stores the callback first, then either requests the
 * purchase directly or opens a layer and stands the picture, glow, buy button and close button on
 * it. The buttons' listeners run after show() has returned, so they keep weak references to nodes,
 * a copied goods number and a pointer to the static flag. The public middlePos functions convert
 * design points later, through the node names.
 */
#include "screens/dialogs/dormant/gift_offers.h"

#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/special_button.h"
#include "screens/services/host_bridge.h"
#include "screens/services/http_data.h"
#include "services/log.h"
#include "widgets/button.h"

namespace df = dialog_frame;

// One flag per offer: show() receives it by reference, and the close button later passes the same
// variable to the closing code.
bool FestivalGift::isOpen = false;
bool TimelimitGift::isOpen = false;
bool NewHandGift::isOpen = false;
bool CasualPlayGift::isOpen = false;

FestivalGift::~FestivalGift() = default;
TimelimitGift::~TimelimitGift() = default;
NewHandGift::~NewHandGift() = default;
CasualPlayGift::~CasualPlayGift() = default;

namespace {

// One offer's own values; positions are design points from the background's
// top-left corner at (dx, dy) unless said otherwise.
struct Offer {
    const char* logName;
    int goods;                 // 0: requests nothing (and no purchase switch)
    const char* background;
    bool centredOnScreen;      // else its left edge at dx
    float dx, dy;
    bool glow;
    float glowY;               // in the background's coordinates
    float buyDx, buyTop;       // the buy button: centre x V/2 + buyDx, top edge s x buyTop
    const char* closeNormal;
    const char* closePressed;
    bool closeCentred;         // anchored at its centre at (closeX, closeY) on the background
    float closeX, closeY;
};

constexpr Offer kFestival = {"FestivalGift", FestivalGift::kGoods, "ui_img_ddz_jrdlb_bg.png", false, 148, 70,
                             true, 380, 0, 150, "btn_normal_x.png", "btn_pressed_x.png", false, 729, 226};
constexpr Offer kTimelimit = {"TimelimitGift", TimelimitGift::kGoods, "ui_img_ddz_xsdlb_bg.png", false, 106, 81,
                              false, 0, 0, 166, "btn_normal_x01.png", "btn_pressed_x01.png", false, 661, 168};
constexpr Offer kNewHand = {"NewHandGift", NewHandGift::kGoods, "ui_img_ddz_xslb_bg.png", false, 223, 98,
                            true, 280, 0, 148, "btn_normal_x.png", "btn_pressed_x.png", false, 675, 305};
// Centred on the screen, so dx and dy stay 0, and the close button's (490, 310) is used directly
// as a point in the background's own coordinates.
constexpr Offer kCasual = {"CasualPlayGift", 0, "ui_img_ddz_cwdlb_bg.png", true, 0, 0,
                           true, 280, 5, 195, "btn_normal_x.png", "btn_pressed_x.png", true, 490, 310};

// The callback is stored before either early return, because a direct purchase needs it too. A
// call that gets no layer has therefore already replaced the earlier callback.
void show(const Offer& offer, bool& isOpen, Dialog::Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "%s", offer.logName);
    Dialog::sharedCallback = std::move(callback);
    // The goods test comes first, so an offer with goods 0 skips the switch and goes on to open
    // its page.
    if (offer.goods != 0 && HttpData::getInstance()->getIsShowBuy() != true) {
        // Offers switched off: straight to the purchase, nothing shown.
        CallBuyDiamondcount(offer.goods);
        return;
    }
    df::DialogLayer* layer = df::openDialog(nullptr, gift_offer::kLayer, isOpen);
    if (!layer) return;
    const eng::Size visible = layer->contentSize();
    const float s = df::backgroundScale(df::BackgroundScale::Frame);

    eng::Sprite* bg = eng::Sprite::createWithFrameName(offer.background);
    bg->setName(gift_offer::kBackground);
    const eng::Size size = bg->contentSize();
    // With dx 148, a picture 800 wide gets its centre at 400 + 148 = 548. Its height on the screen
    // is the middle in both cases; dy only matters for points converted through middlePos.
    bg->setPosition(offer.centredOnScreen ? visible.width / 2 : size.width / 2 + offer.dx, visible.height / 2);
    bg->setScale(s);
    layer->addChild(bg);
    if (offer.glow) {
        eng::Sprite* glow = eng::Sprite::createWithFrameName("ui_img_ddz_csy_bg.png");
        glow->setName("glow");
        glow->setPosition(size.width / 2, offer.glowY);
        bg->addChild(glow, -1);
    }

    // The buy button stands on the layer at the screen's scale, and breathes
    // around that scale.
    HSpecialButton* buy = HSpecialButton::create("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                                 eng::PictureSource::Frame);
    if (buy) {
        buy->setName("buybtn");
        buy->setBaseScale(s);
        const float h = buy->contentSize().height;
        // Turns a top edge into a centre by going down half the scaled height. With s 1.5, buyTop
        // 150 and a button 60 high, the top edge is at 225 and the centre at 225 - 45 = 180.
        buy->setPosition(visible.width / 2 + offer.buyDx, s * offer.buyTop - s * h / 2);
        eng::Sprite* caption = eng::Sprite::createWithFrameName("img_lb_zi_buy.png");
        caption->setName("caption");
        caption->setPosition(buy->contentSize().width / 2, h / 2);
        buy->addChild(caption);
        eng::WeakRef<eng::Sprite> weakCaption = caption;
        const int goods = offer.goods;
        // The caption is a separate sprite, so its picture has to be swapped by hand with the
        // button's. Both Ended and Cancelled put the normal one back, or a touch that slides off
        // would leave it pressed; only Ended requests the purchase.
        buy->addTouchEventListener([weakCaption, goods](eng::Widget*, eng::TouchPhase phase) {
            eng::Sprite* c = weakCaption.get();
            switch (phase) {
            case eng::TouchPhase::Began:
                if (c) c->setFrame("img_lb_zi_buy01.png");
                break;
            case eng::TouchPhase::Ended:
                if (c) c->setFrame("img_lb_zi_buy.png");
                // The offer stays open, and stays the one copy, until it goes.
                if (goods != 0) CallBuyDiamondcount(goods);
                break;
            case eng::TouchPhase::Cancelled:
                if (c) c->setFrame("img_lb_zi_buy.png");
                break;
            case eng::TouchPhase::Moved: break;
            }
        });
        layer->addChild(buy);
    }

    // The flag's address may be kept because each caller passes a static member, which outlives
    // the layer. The layer itself is held weakly, as it can go by another way than this button.
    eng::WeakRef<eng::Node> weakLayer = layer;
    bool* flag = &isOpen;
    eng::Button* close = df::makeCloseButton(offer.closeNormal, offer.closePressed, eng::PictureSource::Frame,
                                             [weakLayer, flag] { df::closeAnimated(weakLayer.get(), *flag, false); });
    close->setName("closebtn");
    if (offer.closeCentred) {
        close->setAnchorPoint({0.5f, 0.5f});
        close->setPosition(offer.closeX, offer.closeY);
    } else {
        close->setAnchorPoint({0, 1});
        // Placed from this offer's own background (another offer may be open).
        close->setPosition(df::middlePos(offer.dx, offer.dy, offer.closeX, offer.closeY, bg));
    }
    bg->addChild(close);
}

// Works from the node names, which the offers share, so it cannot tell one offer's background from
// another's. show() passes its own background node for that reason.
eng::Vec2 lookup(const Offer& offer, float x, float y) {
    return df::middlePos(gift_offer::kLayer, gift_offer::kBackground, offer.dx, offer.dy, x, y);
}

}  // namespace

void FestivalGift::Show(Callback callback) { show(kFestival, isOpen, std::move(callback)); }
eng::Vec2 FestivalGift::middlePos(float x, float y) { return lookup(kFestival, x, y); }

void TimelimitGift::Show(Callback callback) { show(kTimelimit, isOpen, std::move(callback)); }
eng::Vec2 TimelimitGift::middlePos(float x, float y) { return lookup(kTimelimit, x, y); }

void NewHandGift::Show(Callback callback) { show(kNewHand, isOpen, std::move(callback)); }
eng::Vec2 NewHandGift::middlePos(float x, float y) { return lookup(kNewHand, x, y); }

void CasualPlayGift::Show(Callback callback) { show(kCasual, isOpen, std::move(callback)); }
