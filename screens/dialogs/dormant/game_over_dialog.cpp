/*
 * Shows a round's result on a fixed 960 x 640 page, with buttons leading to the settlement, the
 * lobby, the next round or the lucky flip. Show packs its sixteen values into one array, which the
 * button handlers copy so they can pass the round on after Show has returned. Two timers run on
 * the layer: a one-second schedule that only updates the digits through timeReduce, and a single
 * delay that closes the page and runs the callback. nTime and the clock references are static,
 * shared by Show and timeReduce.
 */
#include "screens/dialogs/dormant/game_over_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/dormant/luck_flip_dialog.h"
#include "screens/dialogs/settlement_dialog.h"
#include "screens/services/audio_manager.h"
#include "screens/services/char_map_text.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "text/label.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool GameOverDialog::isOpen = false;
int GameOverDialog::nTime = 0;
eng::WeakRef<eng::Sprite> GameOverDialog::pAlarmClockSP;
eng::WeakRef<eng::Label> GameOverDialog::pAlarmClockLB;

GameOverDialog::~GameOverDialog() = default;

namespace {
constexpr float kPageWidth = 960, kPageHeight = 640;
constexpr const char* kTimeKey = "gameOverTimeReduce";

// The sixteen ints as they came; [0] is the lead.
using Round = std::array<int, 16>;

// Uses the page's height, not the screen's, so the pieces stay in page coordinates and the page's
// own scale and position carry them to the screen.
void place(eng::Node* page, eng::Node* child, float x, float y) {
    child->setAnchorPoint({0, 1});
    child->setPosition(GameOverDialog::middlePos(kPageHeight, x, y));
    page->addChild(child);
}

void showSettlement(const Round& r, const Dialog::Callback& callback) {
    DetialDialog::Show(r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13], r[14],
                       r[15], callback);
}

// Closes the page at once; the layer's schedule and pending time-out go with it.
void closeNow(const eng::WeakRef<eng::Node>& layer) { df::removeNow(layer.get(), GameOverDialog::isOpen); }
}  // namespace

// For h = 640 and y = 77 the bracket is 223 + 77 - 223 = 77, giving 563, which is 77 below the
// top. For h = 720 it is 117, giving 603: the extra 80 is split evenly above and below the band.
eng::Vec2 GameOverDialog::middlePos(float h, float x, float y) {
    return {x, h - ((h - 77 - 117) / 2 + 77 - (300 - y))};
}

// Only sex 0 selects the female pictures; every other value gets the male ones. A landlord who
// lost with sex 0 gets "img_fail_dzp.png".
const char* GameOverDialog::rolePicture(bool landlord, bool won, int centerSex) {
    const bool female = centerSex == 0;
    if (landlord) return won ? (female ? "img_win_dzp.png" : "img_win_dz.png")
                             : (female ? "img_fail_dzp.png" : "img_fail_dz.png");
    return won ? (female ? "img_win_n.png" : "img_win_nmn.png") : (female ? "img_fail_n.png" : "img_fail_nmn.png");
}

// Counts down before writing, so the first tick turns 20 into 19. It never closes the page, even
// at 0; the delayed action at the end of Show does that.
void GameOverDialog::timeReduce(float) {
    nTime -= 1;
    if (eng::Label* digits = pAlarmClockLB.get()) digits->setText(screens::CharMapNumber(nTime, '0'));
}

void GameOverDialog::Show(int lead, int baseScore, int springMultiple, int bombMultiple, int doubleMultiple,
                          int grabMultiple, int leftSex, int rightSex, int centerSex, int lordSeat, int leftChange,
                          int rightChange, int centerChange, int leftCoins, int centerCoins, int rightCoins,
                          Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "GameOverDialog");
    // Stored even if the page turns out not to open. The buttons and the countdown use their own
    // copies of `callback`, not this shared slot.
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog(nullptr, "", isOpen);
    if (!layer) return;
    const Round round = {lead,      baseScore, springMultiple, bombMultiple, doubleMultiple, grabMultiple,
                         leftSex,   rightSex,  centerSex,      lordSeat,     leftChange,     rightChange,
                         centerChange, leftCoins, centerCoins, rightCoins};
    // Decided by the user's coin change alone, so a change of 0 counts as a loss.
    const bool won = centerChange >= 1;
    // Seat 1 is the user's own.
    const bool landlord = lordSeat == 1;
    AudioManager::getInstance()->loseAndWinSound(won ? 0 : 1);

    const eng::Size visible = layer->contentSize();
    eng::Node* page = eng::create<eng::Node>();
    page->setName("gameoverpage");
    page->setContentSize({kPageWidth, kPageHeight});
    page->setAnchorPoint({0.5f, 0.5f});
    page->setPosition(visible.width / 2, visible.height / 2);
    // Shrinks but never enlarges: a height of 480 gives 0.75, while 720 stays at 1.
    page->setScale(std::min(1.0f, visible.height / kPageHeight));
    layer->addChild(page);

    eng::Sprite* title = eng::Sprite::createWithFrameName(won ? "img_text_win.png" : "img_text_fail.png");
    title->setName("title");
    place(page, title, 361, 77);
    eng::Sprite* role = eng::Sprite::createWithFrameName(rolePicture(landlord, won, centerSex));
    role->setName("role");
    const float roleX = won ? 260 : 279;
    // The offsets go with the pictures rolePicture picks, so they branch on the same role, result
    // and sex; a losing landlord stands at 186 for either sex.
    const float roleY = landlord ? (won ? (centerSex == 0 ? 169 : 175) : 186)
                                 : (won ? (centerSex == 0 ? 163 : 166) : (centerSex == 0 ? 168 : 174));
    place(page, role, roleX, roleY);
    if (won) {
        eng::Sprite* light = eng::Sprite::createWithFrameName("img_ddz_yxjs_light.png");
        light->setName("light");
        light->setAnchorPoint({0, 1});
        light->setPosition(middlePos(kPageHeight, 210, 185));
        // Order -1 draws the glow behind the role picture, which is why it is added by hand and
        // not through place.
        page->addChild(light, -1);
    }

    eng::WeakRef<eng::Node> weakLayer = layer;
    eng::Button* details = df::makeButton("btn_normal_gree_little.png", "btn_pressed_gree_little.png", "",
                                          eng::PictureSource::Frame, {"img_ddz_zi_xq.png", eng::PictureSource::Frame, ""}, [weakLayer, round, callback] {
                                              closeNow(weakLayer);
                                              showSettlement(round, callback);
                                          });
    details->setName("detailbtn");
    place(page, details, 216, 475);

    eng::Button* back = df::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png", "",
                                       eng::PictureSource::Frame, {"img_zi_back_yellow.png", eng::PictureSource::Frame,
                                       "img_zi_back1_yellow.png"}, [weakLayer] {
                                           // This path does not go through closeNow, so it clears
                                           // the open flag itself. It does not run the callback
                                           // either.
                                           isOpen = false;
                                           if (eng::Node* l = weakLayer.get()) l->setOpacity(0);
                                           // The layer goes with the old scene.
                                           GameScene::goToLobby(true);
                                       });
    back->setName("backbtn");
    place(page, back, 408, 475);

    eng::Button* next = df::makeButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "",
                                       eng::PictureSource::Frame, {"img_ddz_zi_xyj.png", eng::PictureSource::Frame, ""}, [weakLayer, callback] {
                                           closeNow(weakLayer);
                                           if (callback) callback(nullptr);
                                       });
    next->setName("nextbtn");
    place(page, next, 591, 475);
    const eng::Size bs = next->contentSize();
    // Moves the caption 15 right of centre to make room for the clock, which sits 45 left of
    // centre on the same button.
    if (eng::Node* caption = next->childByName("caption")) caption->setPosition(bs.width / 2 + 15, bs.height / 2);

    // The seats' changes, signed as the settlement writes them (the map's '.'
    // is its minus glyph, '/' its plus).
    auto change = [](int value) {
        return eng::Label::createWithCharMap(DetialDialog::changeText(value), "img_jg_text_nb.png", 36, 49, '.');
    };
    eng::Label* right = change(rightChange);
    right->setName("rightchange");
    // Anchored at its right edge, 10 in from the page's 960, so a longer number grows to the left
    // and stays on the page.
    right->setAnchorPoint({1, 1});
    right->setPosition(middlePos(kPageHeight, 950, 150));
    page->addChild(right);
    eng::Label* left = change(leftChange);
    left->setName("leftchange");
    place(page, left, 10, 150);
    eng::Label* user = change(centerChange);
    user->setName("userchange");
    place(page, user, 10, 336);

    eng::Sprite* clock = eng::Sprite::createWithFrameName("img_ddz_time.png");
    clock->setName("clock");
    clock->setScale(0.5f);
    clock->setPosition(bs.width / 2 - 45, bs.height / 2);
    next->addChild(clock);
    // Must be set before the digits are made and before the delay below, which both read it; it
    // also drops whatever count an earlier page left in this static.
    nTime = kCountdownSeconds;
    eng::Label* digits = eng::Label::createWithCharMap(std::to_string(nTime), "img_ddz_nb_time.png", 23, 30, '0');
    digits->setName("digits");
    const eng::Size cs = clock->contentSize();
    digits->setPosition(cs.width / 2, cs.height / 2);
    clock->addChild(digits);
    pAlarmClockSP = clock;
    pAlarmClockLB = digits;

    eng::Button* flip = df::makeButton("btn_normal_yqdfz.png", "btn_pressed_yqdfz.png", "", eng::PictureSource::Frame,
                                       {}, [weakLayer, round, callback] {
                                           closeNow(weakLayer);
                                           LuckFlipDialog::Show(round[0], round[1], round[2], round[3], round[4],
                                                                round[5], round[6], round[7], round[8], round[9],
                                                                round[10], round[11], round[12], round[13],
                                                                round[14], round[15], callback);
                                       });
    flip->setName("flipbtn");
    flip->setAnchorPoint({0, 1});
    // Given straight in the page's coordinates, so 118 is measured up from the bottom, unlike the
    // points passed to place.
    flip->setPosition(811, 118);
    // Built after every round but shown only after a loss.
    flip->setVisible(!won);
    page->addChild(flip);

    layer->schedule([](float dt) { GameOverDialog::timeReduce(dt); }, 1.0f, kTimeKey);
    // The time-out does what the next button does. The ticking is stopped first, then the layer is
    // removed, and the callback runs last, once the page is down and can no longer cover what it
    // opens.
    layer->runAction(eng::sequence(eng::delay(nTime), eng::callWithNode([callback](eng::Node* l) {
                                       l->unschedule(kTimeKey);
                                       df::removeNow(l, isOpen);
                                       if (callback) callback(nullptr);
                                   })));
}
