/*
 * Builds the result page at the end of a round and carries out the player's choice of what comes
 * next. Show opens a dialog layer, fills its background with three seats, the score and the
 * multiples, then puts the buttons on the layer itself. Positions go through middlePos, which
 * works from the layer and background names, so addAt can be used once both exist. The next button
 * and the countdown both end in finish, which closes the page and runs the callback; the back
 * button goes to the lobby without it. The countdown lives in static members, set before its tick
 * is scheduled.
 */
#include "screens/dialogs/settlement_dialog.h"

#include <cstdio>
#include <string>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/host_bridge.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "widgets/button.h"

namespace df = dialog_frame;

// Handed to openDialog on opening and cleared by finish and by the back button; a new way out of
// the page has to clear it too.
bool DetialDialog::isOpen = false;

DetialDialog::~DetialDialog() = default;

namespace {
constexpr const char* kLayer = "detaillayer";
constexpr const char* kBackground = "detailbg";
// middlePos subtracts kDx from x and measures y down from kDy above the background's top edge:
// (355, 112) becomes x 246 and 11 below that edge.
constexpr float kDx = 109, kDy = 101;

// A change of 0 counts as a loss, for the result picture, the sign and the video button alike.
bool won(int change) { return change >= 1; }

// Takes page coordinates with y growing downwards and, by default, the child's top left corner as
// its anchor. Returns the child so that the caller can go on to name it.
eng::Node* addAt(eng::Node* parent, eng::Node* child, float x, float y, float scale = 1,
                 eng::Vec2 anchor = {0, 1}) {
    child->setAnchorPoint(anchor);
    child->setPosition(DetialDialog::middlePos(x, y));
    child->setScale(scale);
    parent->addChild(child);
    return child;
}

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithFrameName(name); }

// The format must hold exactly one int conversion. 32 bytes hold the longest int and a
// one-character prefix; longer text would be cut, not overrun.
std::string text(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// One seat's layout and data. Show fills it by position, so the order of the fields is part of the
// contract: swapping two floats or two ints still compiles. coinsX and coinsScale apply inside the
// strip, the other coordinates to the page.
struct Seat {
    float frameX, frameY, frameScale, roleX, roleY, resultX, resultY, changeX, changeY, changeScale, stripX, stripY,
        stripScale, coinsX, coinsScale;
    int sex, change, coins;
    bool lord;
    const char* changeName;   // the change label's node name
};

// The avatar depends on role and sex (0 picks one picture, any other value the second), the role
// and result words on lord and change.
void addSeat(eng::Node* bg, const Seat& s) {
    eng::Sprite* frameNode = frame("img_ddz_txbg.png");
    addAt(bg, frameNode, s.frameX, s.frameY, s.frameScale);
    const char* avatar = s.lord ? (s.sex == 0 ? "img_ddz_tx_gdz.png" : "img_ddz_tx_bdz.png")
                                : (s.sex == 0 ? "img_ddz_tx_gnm.png" : "img_ddz_tx_bnm.png");
    eng::Sprite* photo = frame(avatar);
    photo->setScale(!s.lord && s.sex != 0 ? 0.9f : 0.95f);
    const eng::Size fs = frameNode->contentSize();
    // The photo is a child of the frame and shrinks with it: in a side seat 0.95 becomes 0.95 *
    // 0.8 = 0.76 on the page.
    photo->setPosition(fs.width / 2, fs.height / 2);
    frameNode->addChild(photo);
    addAt(bg, frame(s.lord ? "img_zi_dz.png" : "img_zi_nm.png"), s.roleX, s.roleY);
    addAt(bg, frame(won(s.change) ? "img_zi_sheng.png" : "img_zi_bai.png"), s.resultX, s.resultY);
    // The map starts at '.', whose successors in ASCII are '/' and then the digits, so one picture
    // serves both signs and the amount.
    addAt(bg, eng::Label::createWithCharMap(DetialDialog::changeText(s.change), "img_ddz_jb_number.png", 36, 47, '.'),
          s.changeX, s.changeY, s.changeScale)
        ->setName(s.changeName);
    eng::Sprite* strip = frame("img_ddz_sbxq_bg04.png");
    addAt(bg, strip, s.stripX, s.stripY, s.stripScale);
    const float h = strip->contentSize().height / 2;
    eng::Sprite* icon = eng::Sprite::create("GameRoom/imgCardIcon.png");
    icon->setAnchorPoint({0, 0.5f});
    icon->setScale(0.7f);
    icon->setPosition(7, h);
    strip->addChild(icon);
    eng::Label* coins = eng::Label::createWithCharMap(text("%d", s.coins), "img_jinbi_nub.png", 11, 14, '0');
    coins->setAnchorPoint({0, 0.5f});
    coins->setScale(s.coinsScale);
    coins->setPosition(s.coinsX, h);
    strip->addChild(coins);
}

// A dialog on screen over `layer`: a dialog layer added to the scene after it
// and not closing (a closing copy has given up its name).
bool dialogAbove(const eng::Node* layer) {
    // A page already off the scene has nothing above it, so the countdown is not held up.
    const eng::Node* scene = layer->parent();
    if (!scene) return false;
    bool above = false;
    for (const eng::Node* n : scene->children()) {
        if (n == layer) {
            above = true;
            continue;
        }
        if (above && dynamic_cast<const df::DialogLayer*>(n) && !n->name().empty() && n->isVisible()) return true;
    }
    return false;
}

// Closes the page and runs the next round's callback (next round or time-out).
void finish(eng::Node* layer, const Dialog::Callback& callback, bool adPoint) {
    DetialDialog::isOpen = false;
    layer->setOpacity(0);
    // The ad point and the removal apply just to a page still on the scene, while the callback
    // runs in either case. The time-out passes adPoint false, since no button was pressed.
    if (layer->parent()) {
        if (adPoint) CallAdPoint(AP_ResultButton);
        layer->removeFromParent();
    }
    if (callback) callback(nullptr);
}
}  // namespace

eng::Vec2 DetialDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, kDx, kDy, x, y); }

// 250 gives "/250", -300 gives ".300" and 0 gives ".0".
std::string DetialDialog::changeText(int change) {
    // The map has no '-' glyph: its '.' is the minus sign, so a loss is
    // written as '.' and the amount.
    if (won(change)) return text("/%d", change);
    return text(".%d", change < 0 ? -change : change);
}

// The seats do not come in one order: sexes and changes run left, right, centre, but coins run
// left, centre, right. As they are plain ints, a mix-up compiles. lordSeat is 0 for left, 1 for
// centre and 2 for right; with another value all three seats show as farmers.
void DetialDialog::Show(int baseScore, int springMultiple, int bombMultiple, int doubleMultiple, int grabMultiple,
                        int leftSex, int rightSex, int centerSex, int lordSeat, int leftChange, int rightChange,
                        int centerChange, int leftCoins, int centerCoins, int rightCoins, Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "WinDialog");
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "img_ddz_sbxq_bg02.png", eng::PictureSource::Frame,
                                        {0, 30}, df::BackgroundScale::Frame);
    eng::logf(eng::LogPriority::Debug, "Dialog", "centerWinGold:%d", centerChange);

    addAt(bg, frame("img_ddz_sbxq_bg01.png"), 355, 112);
    addAt(bg, frame("img_tk_ding.png"), 60, 39);
    // The page's headline follows the centre seat, which is the player's.
    addAt(bg, frame(won(centerChange) ? "img_text_win.png" : "img_text_fail.png"), 385, 60);

    addSeat(bg, {126, 177, 0.8f, 127, 247, 251, 180, 253, 256, 0.3f, 143, 313, 0.8f, 46, 0.8f, leftSex, leftChange,
                 leftCoins, lordSeat == 0, "leftchange"});
    addSeat(bg, {382, 150, 1, 392, 244, 538, 180, 565, 234, 1, 397, 312, 1, 51, 1, centerSex, centerChange,
                 centerCoins, lordSeat == 1, "centerchange"});
    addSeat(bg, {126, 382, 0.8f, 127, 450, 250, 381, 254, 459, 0.3f, 143, 518, 0.8f, 46, 0.8f, rightSex, rightChange,
                 rightCoins, lordSeat == 2, "rightchange"});

    // ':' follows '9' in ASCII, so in a map starting at '0' it is the glyph after the ten digits
    // and stands before the factor.
    auto factor = [](int n) {
        return eng::Label::createWithCharMap(text(":%d", n), "img_ddz_cj_nb01.png", 18, 24, '0');
    };
    addAt(bg, frame("img_zi_bei.png"), 750, 338);
    // A multiple that did not occur must come in as 1, because a 0 would wipe out the product: 2 *
    // 4 * 1 * 3 gives 24.
    const int total = springMultiple * bombMultiple * doubleMultiple * grabMultiple;
    eng::Label* totalLabel = eng::Label::createWithCharMap(text("%d", total), "img_ddz_cj_nb01.png", 18, 24, '0');
    totalLabel->setName("totalmul");
    addAt(bg, totalLabel, 787, 347, 0.6f, {0.5f, 0.5f});
    addAt(bg, frame("img_zi_difen.png"), 411, 376);
    eng::Label* base = eng::Label::createWithCharMap(text("%d", baseScore), "img_difen_nub.png", 17, 21, '0');
    base->setName("basescore");
    addAt(bg, base, 460, 377);
    const struct {
        const char *caption, *name;
        float cx, cy, vx, vy;
        int value;
    } factors[] = {{"img_zi_chuntian.png", "springmul", 552, 376, 600, 376, springMultiple},
                   {"img_zi_zhadan.png", "bombmul", 680, 376, 728, 376, bombMultiple},
                   {"img_zi_jiabei.png", "doublemul", 552, 409, 600, 409, doubleMultiple},
                   {"img_zi_qdz.png", "grabmul", 680, 409, 752, 409, grabMultiple}};
    for (const auto& f : factors) {
        addAt(bg, frame(f.caption), f.cx, f.cy);
        eng::Label* value = factor(f.value);
        value->setName(f.name);
        addAt(bg, value, f.vx, f.vy, 0.9f);
    }

    // The buttons are children of the layer, so they are placed by its size and not through
    // middlePos. On a layer 960 wide their centres are at 220, 480 and 740.
    const eng::Size ls = layer->contentSize();
    const float y = ls.height / 10;
    // The button handlers belong to children of the layer; a strong reference in them would keep
    // the layer alive in a cycle.
    eng::WeakRef<eng::Node> weakLayer = layer;

    // Back to the lobby: the round is not continued.
    eng::Button* back = df::makeButton("btn_normal_gree_little.png", "btn_pressed_gree_little.png", "",
                                       eng::PictureSource::Frame, {"img_zi_back_yellow.png",
                                       eng::PictureSource::Frame, "img_zi_back1_yellow.png"}, nullptr);
    {
        auto* caption = dynamic_cast<eng::Sprite*>(back->childByName("caption"));
        eng::WeakRef<eng::Sprite> weakCaption = caption;
        // makeButton got no action here because the caption picture has to follow the touch as
        // well: it changes on the press and changes back on release or cancel.
        back->addTouchEventListener([weakLayer, weakCaption](eng::Widget*, eng::TouchPhase phase) {
            eng::Sprite* c = weakCaption.get();
            if (phase == eng::TouchPhase::Began) {
                if (c) c->setFrame("img_zi_back1_yellow.png");
            } else if (phase == eng::TouchPhase::Cancelled) {
                CallAdPoint(AP_ResultButton);
                if (c) c->setFrame("img_zi_back_yellow.png");
            } else if (phase == eng::TouchPhase::Ended) {
                CallAdPoint(AP_ResultButton);
                isOpen = false;
                if (eng::Node* l = weakLayer.get()) l->setOpacity(0);
                if (c) c->setFrame("img_zi_back_yellow.png");
                GameScene::goToLobby(true);
            }
        });
    }
    back->setName("backbtn");
    back->setPosition(ls.width / 3 - 100, y);
    layer->addChild(back);

    eng::Button* next = df::makeButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                       eng::PictureSource::Frame, {"img_ddz_zi_xyj.png", eng::PictureSource::Frame, ""}, [weakLayer, callback] {
                                           if (eng::Node* l = weakLayer.get()) finish(l, callback, true);
                                       });
    next->setName("nextbtn");
    next->setPosition(ls.width / 2, y);
    const eng::Size bs = next->contentSize();
    // Moves the caption 15 to the right of the centre to make room for the clock, 45 to the left.
    if (eng::Node* caption = next->childByName("caption")) caption->setPosition(bs.width / 2 + 15, bs.height / 2);
    layer->addChild(next);
    eng::Sprite* clock = frame("img_ddz_time.png");
    clock->setScale(0.5f);
    clock->setPosition(bs.width / 2 - 45, bs.height / 2);
    clock->setName("clock");
    next->addChild(clock);
    // Set before the label is made, so that the digits start at 20 and not at a value left by an
    // earlier countdown.
    nTime = kCountdownSeconds;
    eng::Label* digits = eng::Label::createWithCharMap(text("%d", nTime), "img_ddz_nb_time.png", 23, 30, '0');
    const eng::Size cs = clock->contentSize();
    digits->setPosition(cs.width / 2, cs.height / 2);
    clock->addChild(digits);
    pAlarmClockSP = clock;
    pAlarmClockLB = digits;
    // The countdown ticks once a second and presses next round at 0. It waits
    // while another dialog lies over the page (the leave confirmation asked
    // from it): no round is dealt under a question the player has not answered.
    layer->schedule(
        [layer, callback](float dt) {
            // Returning before timeReduce leaves nTime as it is, so a count stopped at 12 goes on
            // from 12 once the other dialog has gone.
            if (dialogAbove(layer)) return;
            Dialog::timeReduce(dt);
            if (nTime > 0) return;
            layer->unschedule("timeReduce");
            finish(layer, callback, false);
        },
        1.0f, "timeReduce");

    // The win once more for a video: one video per press at most, and none
    // while the one asked is awaited.
    eng::Button* video = df::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png", "",
                                        eng::PictureSource::Frame, {}, nullptr);
    // The amount for the video is the player's own change in this round, captured by value because
    // Show has long returned by the time of a press.
    makeVideoButton(video, RT_Settlement, [centerChange] { return centerChange; });
    video->setName("DetialjlBtn");
    video->setPosition(2 * ls.width / 3 + 100, y);
    eng::Sprite* jl = eng::Sprite::create("GameRoom/jl3.png");
    jl->setScale(0.6f);
    jl->setPosition(video->contentSize().width / 2, video->contentSize().height / 2);
    video->addChild(jl);
    // The button is built after a lost round too, but stays hidden unless the change is at least
    // 1.
    video->setVisible(won(centerChange));
    layer->addChild(video);
}
