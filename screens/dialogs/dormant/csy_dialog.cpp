/*
 * Builds two fortune-god pop-ups, a collector and a purchase offer, from one set of helpers.
 * buildFrame hangs a named background on the layer, and place then adds the pieces in design
 * coordinates through framePos, which looks that background up by name in the running scene, so
 * the frame has to come first. The collector leaves static weak references to its two labels and
 * its button, through which changeTime and collect reach it after Show has returned. changeTime
 * lights the button when coins fall due; collect takes them, dims it, and closes the page if the
 * fortune time then reads -1.
 */
#include "screens/dialogs/dormant/csy_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/director.h"
#include "nodes/scene.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "services/notifications.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool CsyDialog::isOpen = false;
eng::WeakRef<eng::Label> CsyDialog::minLb, CsyDialog::coinLb;
eng::WeakRef<eng::Button> CsyDialog::lqBtn;
bool CsyBuyDialog::isOpen = false;

CsyDialog::~CsyDialog() = default;
CsyBuyDialog::~CsyBuyDialog() = default;

namespace {

constexpr const char* kLogName = "CsyDialog";
// The design point that falls on the background's top-left corner; framePos measures from it.
constexpr float kLeft = 136, kTop = 154;
constexpr int kButtonTag = 100, kCaptionTag = 10;
constexpr const char* kCaptionLit = "img_rw_zi_lq.png";
constexpr const char* kCaptionDim = "img_rw_zi_lq_hui.png";
constexpr eng::Color4 kLineColour{156, 35, 15, 255};

std::string number(int n) {
    // Room for the longest int, "-2147483648", which takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

// ":  %d": the coin map draws ':' as its sign glyph and the spaces blank.
std::string coinText(int coins) { return ":  " + number(coins); }

// The layer and its background: centred on the screen's height, the left
// edge at 136 (at the design size), scaled, with the glow behind it.
eng::Sprite* buildFrame(df::DialogLayer* layer, const char* background) {
    const eng::Size visible = eng::Director::instance().visibleSize();
    eng::Sprite* bg = eng::Sprite::createWithFrameName(background);
    const eng::Size size = bg->contentSize();
    // The screen's height / 640, but never wider than the screen: a tall
    // window would push both edges out.
    float s = visible.height / 640;
    // The smaller of the two scales wins, with 20 units of the width left over. For a background
    // 900 wide, a 1280 x 720 view gives min(1.125, 1.4) = 1.125, and a 640 x 720 view gives
    // min(1.125, 0.69) = 0.69. The test keeps an empty picture from dividing by zero.
    if (size.width > 0) s = std::min(s, (visible.width - 20) / size.width);
    bg->setPosition(size.width / 2 + kLeft, visible.height / 2);
    bg->setScale(s);
    bg->setName(csy::kBackground);
    layer->addChild(bg);
    eng::Sprite* glow = eng::Sprite::createWithFrameName("ui_img_ddz_csy_bg.png");
    glow->setPosition(size.width / 2 + 70, 160);
    bg->addChild(glow, -1);
    return bg;
}

// Turns a design point, with y running down, into the background's own coordinates, with y running
// up from its bottom edge. (136, 154) becomes (0, h), the top-left corner; (280, 99) becomes (144,
// h + 55), which is 55 above the top edge. With no running scene, layer or background under the
// expected names, h stays 0 and the result is too low by the background's height.
eng::Vec2 framePos(float x, float y) {
    float h = 0;
    if (eng::Scene* scene = eng::Director::instance().runningScene())
        if (eng::Node* layer = scene->childByName(csy::kLayer))
            if (eng::Node* bg = layer->childByName(csy::kBackground)) h = bg->contentSize().height;
    return {x - kLeft, h + kTop - y};
}

// The top-left anchor makes x, y the piece's upper left corner. The background must already be on
// a layer of the running scene, since framePos reads its height from there and not from `bg`.
void place(eng::Node* bg, eng::Node* n, float x, float y, const char* name = "") {
    n->setAnchorPoint({0, 1});
    n->setPosition(framePos(x, y));
    if (*name) n->setName(name);
    bg->addChild(n);
}

// Lit: bright, touchable, the caption in its lit colours; dim: the reverse.
void light(eng::Button* button, bool lit) {
    if (!button) return;
    button->setBright(lit);
    button->setEnabled(lit);
    if (auto* caption = dynamic_cast<eng::Sprite*>(button->childByTag(kCaptionTag)))
        caption->setFrame(lit ? kCaptionLit : kCaptionDim);
}

// The listener keeps `flag` by reference and runs long after this call, so the flag must outlive
// the button; both callers pass a static isOpen. The layer is held weakly, and a press after it
// has gone does nothing.
eng::Button* closeButton(const eng::WeakRef<eng::Node>& layer, bool& flag) {
    eng::Button* close = eng::Button::create(eng::PictureSource::Frame, "btn_normal_x.png", "btn_pressed_x.png");
    close->addTouchEventListener([layer, &flag](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended && layer.get()) df::closeAnimated(layer.get(), flag, false);
    });
    return close;
}

}  // namespace

// ---- the collector ---------------------------------------------------------------

eng::Vec2 CsyDialog::middlePos(float x, float y) { return framePos(x, y); }

void CsyDialog::Show(Callback) {
    df::DialogLayer* layer = df::openDialog(kLogName, csy::kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = buildFrame(layer, "ui_img_ddz_csy_bg02.png");
    PersonData* person = PersonData::getInstance();

    place(bg, eng::Sprite::createWithFrameName("ui_img_ddz_csy_bg01.png"), 280, 99);
    place(bg, eng::Sprite::createWithFrameName("ui_img_ddz_csy_zi_lv.png"), 493, 353);
    eng::Label* level = eng::Label::createWithCharMap(number(person->getFortuneGod()), "img_ddz_nb_time.png", 23, 30, '0');
    level->setScale(0.6f);
    place(bg, level, 521, 353, "level");
    place(bg, eng::Sprite::createWithFrameName("ui_img_ddz_csy_bg04.png"), 328, 406);
    place(bg, eng::Sprite::createWithFrameName("img_jinbi.png"), 391, 418);
    place(bg, eng::Sprite::createWithFrameName("ui_img_ddz_csy_bg03.png"), 385, 417);
    eng::Label* coins = eng::Label::createWithCharMap(coinText(person->getCanGetGold(0)), "img_beishu_nub.png", 27, 47, '0');
    coins->setScale(0.8f);
    place(bg, coins, 456, 420, "coinlabel");
    // Set here, with lqBtn and minLb below, so that changeTime and collect can find the widgets;
    // changeTime does nothing until all three are set.
    coinLb = coins;

    eng::Button* collectBtn = eng::Button::create(eng::PictureSource::Frame, "btn_normal_blun_little.png",
                                                  "btn_pressed_blun_little.png", "btn_normal_hui_little.png");
    collectBtn->setTag(kButtonTag);
    // The caption starts dim and is found again by its tag: light() swaps its picture together
    // with the button's state, so the tag must stay on this child.
    eng::Sprite* caption = eng::Sprite::createWithFrameName(kCaptionDim);
    caption->setTag(kCaptionTag);
    caption->setPosition(collectBtn->contentSize().width / 2, collectBtn->contentSize().height / 2);
    collectBtn->addChild(caption);
    collectBtn->addTouchEventListener([](eng::Widget*, eng::TouchPhase phase) {
        if (phase == eng::TouchPhase::Ended) collect();
    });
    place(bg, collectBtn, 436, 484, "lqbtn");
    lqBtn = collectBtn;

    eng::WeakRef<eng::Node> weakLayer(layer);
    place(bg, closeButton(weakLayer, isOpen), 680, 175, "closebtn");
    // A placeholder until the first changeTime call writes the real text.
    eng::Label* time = eng::Label::createWithCharMap("00:00", "img_sc_zi_nub.png", 21, 29, '0');
    place(bg, time, 457, 289, "timelabel");
    minLb = time;

    // A fortune time of 0 means coins can be collected now, the same test that collect makes; any
    // other value leaves the button dim and disabled.
    light(collectBtn, person->getFortuneTime() == 0);
    // The references end with this copy of the collector, however it goes.
    layer->onGone([] {
        minLb.reset();
        coinLb.reset();
        lqBtn.reset();
    });
}

// Does nothing unless the fortune time is 0. The time is read again after the coins are taken,
// because that second value decides between closing the page and refreshing it.
void CsyDialog::collect() {
    PersonData* person = PersonData::getInstance();
    if (person->getFortuneTime() != 0) return;
    // Called with 1 for its effect, the result being dropped; the coin labels pass 0 and use the
    // returned amount.
    person->getCanGetGold(1);
    eng::Notifications::instance().post("refresh_data");
    light(lqBtn.get(), false);
    if (person->getFortuneTime() == -1) {
        CallShowToast(YInternationWords::getTips("getGoldFinish"));
        eng::Node* layer = nullptr;
        // The layer is reached through the button, so this has to come before lqBtn is reset.
        if (eng::Button* b = lqBtn.get()) layer = df::dialogLayerOf(b);
        minLb.reset();
        coinLb.reset();
        lqBtn.reset();
        df::removeNow(layer, isOpen);
        return;
    }
    // Still open: the label shows the new amount, and the button stays dim until changeTime
    // reports coins due again.
    if (eng::Label* l = coinLb.get()) l->setText(coinText(person->getCanGetGold(0)));
}

void CsyDialog::changeTime(const std::string& text, int ready) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // The purchase offer uses the same layer name, so passing this test does not prove that the
    // collector is up; the three references below settle that.
    if (!scene || !scene->childByName(csy::kLayer)) return;
    eng::Label* time = minLb.get();
    eng::Label* coins = coinLb.get();
    eng::Button* button = lqBtn.get();
    if (!time || !coins || !button) return;
    time->setText(text);
    // With `ready` 0 only the time text changes. From 1 up the amount is read afresh and the
    // button lit; nothing here ever dims it, which is left to collect.
    if (ready < 1) return;
    coins->setText(coinText(PersonData::getInstance()->getCanGetGold(0)));
    light(button, true);
}

// ---- the purchase offer ------------------------------------------------------------

eng::Vec2 CsyBuyDialog::middlePos(float x, float y) { return framePos(x, y); }

// Joins the translated words around the figure, giving the "csyts1" text, "500", the word for
// coins and a comma; secondLine does the same with 9999 and a full stop.
std::string CsyBuyDialog::firstLine() {
    return YInternationWords::chineseWord("csyts1") + number(500) + YInternationWords::chineseWord("coin") + ",";
}

std::string CsyBuyDialog::secondLine() {
    return YInternationWords::chineseWord("csyts2") + number(9999) + YInternationWords::chineseWord("coin") + ".";
}

// Has its own isOpen, separate from the collector's, though both layers carry the same name. It
// leaves no static references behind, so changeTime never touches this page.
void CsyBuyDialog::Show() {
    df::DialogLayer* layer = df::openDialog(kLogName, csy::kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = buildFrame(layer, "ui_img_ddz_csygm_bg02.png");
    place(bg, eng::Sprite::createWithFrameName("ui_img_ddz_csy_bg01.png"), 280, 99);
    const auto line = [](const std::string& text) {
        eng::Label* l = eng::Label::createWithSystemFont(text, "", 20);
        l->setTextColor(kLineColour);
        return l;
    };
    place(bg, line(firstLine()), 352, 221, "line1");
    place(bg, line(secondLine()), 410, 245, "line2");
    eng::Sprite* price = eng::Sprite::createWithFrameName("ui_img_ddz_csygm_bg03.png");
    eng::Sprite* yuan = eng::Sprite::createWithFrameName("ui_img_ddz_csygm_zi_15y.png");
    yuan->setPosition(price->contentSize().width / 2, price->contentSize().height / 2);
    price->addChild(yuan);
    place(bg, price, 426, 280, "price");
    // The offer stays open after a purchase request, and keeps its open flag
    // until its layer goes: a second Show builds no second copy over it.
    eng::Button* buy = df::makeButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                      eng::PictureSource::Frame, {"img_lb_zi_buy.png", eng::PictureSource::Frame, ""},
                                      [] { CallBuyDiamondcount(kGoods); });
    place(bg, buy, 436, 330, "buybtn");
    eng::WeakRef<eng::Node> weakLayer(layer);
    place(bg, closeButton(weakLayer, isOpen), 680, 175, "closebtn");
}
