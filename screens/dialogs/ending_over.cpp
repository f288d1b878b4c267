/*
 * Puts up the result page of an endgame level and turns each of its buttons into a callback of the
 * table or a move to the lobby. `Show` builds the page in one pass: the outcome pictures, the
 * bonus, then the buttons, whose actions hold the layer weakly and the callbacks by copy, so they
 * outlast the call that made them. `isOpen` ties the parts together: it is handed to `openDialog`
 * at the start and given up on each way out. The table reaches `Show` through a slot, so
 * `registerAtTable` has to run before a result is due.
 */
#include "screens/dialogs/ending_over.h"

#include <string>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "session/ddz_project.h"
#include "text/label.h"

namespace df = dialog_frame;

bool EndingOver::isOpen = false;

EndingOver::~EndingOver() = default;

namespace {
constexpr const char* kLayer = "endingoverlayer";
constexpr const char* kBackground = "endingoverbg";
constexpr int kMinCoins = 499;      // at or below: too few for a level's entry fee
constexpr float kRowY = 60, kRowScale = 1.2f, kRowGap = 50;
constexpr float kCloseSeconds = 0.2f;

// A bottom-row button: the touch's caption steps are the frame's; the action
// reports the result button's ad point first.
eng::Button* rowButton(const char* normal, const char* pressed, const char* caption, std::function<void()> action) {
    // The ad point goes out before the action because the action may take the page, or the whole
    // scene, away. An empty action is allowed: the press is still reported and nothing else
    // happens.
    eng::Button* b = df::makeButton(normal, pressed, "", eng::PictureSource::Frame,
                                    {caption, eng::PictureSource::Frame, ""}, [action = std::move(action)] {
                                        CallAdPoint(AP_ResultButton);
                                        if (action) action();
                                    });
    // Anchored at the bottom middle, so the 1.2 scale grows the button upwards and evenly to both
    // sides, and the row keeps its base line at kRowY.
    b->setAnchorPoint({0.5f, 0});
    b->setScale(kRowScale);
    return b;
}

// On a screen taller than the design's shape the height-made scale would
// push the page past the sides: it is held to what the width allows.
float widthFit() {
    const eng::Size v = eng::Director::instance().visibleSize();
    // Cross-multiplied, so the factor leaves 1 only on a screen narrower than 3:2. On 960 x 1280
    // the height scale is 2 and the width scale 1: the answer 0.5 brings a height-made 2 back to
    // 1.
    return v.height * 960 > v.width * 640 ? (v.width / 960) / (v.height / 640) : 1.0f;
}

// The lobby, or (a table run without one) only the page goes.
void leaveForLobby(eng::Node* layer) {
    // When the lobby takes over, `removeNow` is not called for the page, so the flag is cleared by
    // hand; left true, it would keep the next result from being shown.
    if (GameScene::goToLobby(false))
        EndingOver::isOpen = false;
    else
        df::removeNow(layer, EndingOver::isOpen);
}
}  // namespace

eng::Vec2 EndingOver::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 199, 184, x, y); }

// Stores the address of `Show`, so calling it again changes nothing.
void EndingOver::registerAtTable() { GameScene::links().endgameResult = &EndingOver::Show; }

void EndingOver::Show(int success, int crackId, Callback retry, Callback next) {
    df::DialogLayer* layer = df::openDialog("ExitDialog", kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "GameRoom/imgDialongBg.png", eng::PictureSource::File,
                                        {0, 0}, df::BackgroundScale::File064);
    // Multiplied onto the scale `addBackground` has set, not put in its place. The children are
    // laid out in the background's own size and shrink along with it.
    bg->setScale(bg->scale() * widthFit());
    const eng::Size size = bg->contentSize();
    const float w = size.width, h = size.height;
    // Any value but 1 is shown as a loss.
    const bool won = success == 1;

    eng::Sprite* banner = eng::Sprite::createWithFrameName(won ? "img_ddz_cj_pjcg.png" : "img_ddz_cj_pjsb.png");
    banner->setName("banner");
    banner->setPosition(w / 2, h);
    bg->addChild(banner);

    eng::Sprite* title = eng::Sprite::createWithFrameName(won ? "img_ddz_cj_cg_zi.png" : "img_ddz_cj_sb_zi.png");
    title->setName("title");
    if (won) {
        title->setPosition(w / 2, h / 2 + 50);
        // The first clear of a level above the best recorded pays once; the
        // record follows the coins, so a refused credit can be earned again.
        const int record = PersonData::getInstance()->getRarckCount();
        int paid = 0;
        // Level ids are compared, not counted. With 4030 recorded, winning 4040 pays and records
        // 4040; winning it again pays nothing, since 4040 is not above 4040. Winning 4050 straight
        // after 4030 would record 4050, and 4040 would then pay no more.
        if (crackId > record) {
            paid = PersonData::getInstance()->creditGold(kFirstClearBonus);
            if (paid > 0) PersonData::getInstance()->setRarckCount(crackId);
            else eng::logf(eng::LogPriority::Warn, "Dialog", "the first-clear bonus of %d was refused", crackId);
        }
        // The label shows what `creditGold` answered, so a refused credit leaves the page without
        // a bonus line. It sits 50 below the middle to balance the won title 50 above it.
        if (paid > 0) {
            eng::Label* bonus = eng::Label::createWithTTF(YInternationWords::getTips("bonusgold") + std::to_string(paid),
                                                          "font/ChillRoundF.ttf", 32);
            bonus->setName("bonusgold");
            bonus->setTextColor({255, 196, 84, 255});
            bonus->setAnchorPoint({0.5f, 0.5f});
            bonus->setPosition(w / 2, h / 2 - 50);
            bg->addChild(bonus);
        }
    } else {
        title->setPosition(w / 2, h / 2);
    }
    bg->addChild(title);

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* lobby = rowButton("btn_normal_gree_little.png", "btn_pressed_gree_little.png",
                                   "img_ddz_cj_zi_gqdt.png", [weakLayer] { leaveForLobby(weakLayer.get()); });
    // The lobby button's width spaces the whole row: the three are placed W + 50 apart around the
    // middle, whichever picture the next button ends up with.
    const float W = lobby->contentSize().width;
    lobby->setName("lobbybtn");
    lobby->setPosition(w / 2 - W - kRowGap, kRowY);
    bg->addChild(lobby);

    eng::Button* again = rowButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png",
                                   "img_ddz_cj_zi_zlyj.png", [weakLayer, retry] {
                                       // The page goes first, so the table's callback starts with
                                       // the flag already given up and a new result can be shown
                                       // later.
                                       df::removeNow(weakLayer.get(), isOpen);
                                       if (retry) retry(nullptr);
                                   });
    again->setName("retrybtn");
    again->setPosition(w / 2, kRowY);
    bg->addChild(again);

    // What the next button decides with is read now: coins gained or spent
    // while the page is up change nothing. The last level has no next one.
    const int nextId = crackId + 10;
    const int coins = PersonData::getInstance()->getGoldCount();
    // The id is tested first: after level 4100 the grey button is chosen without asking for a play
    // mode. After 4090 the answer for 4100 decides.
    const bool nextOpen = crackId < kLastLevelId && ddzProject::manager_GetPlayMode(nextId) != 0;
    eng::Button* nextButton = nullptr;
    if (!nextOpen) {
        // Built without `rowButton`, since it has no action and takes no touch. The row's anchor
        // and scale therefore have to be repeated here.
        nextButton = df::makeButton("btn_normal_hui_little.png", "", "", eng::PictureSource::Frame,
                                    {"img_ddz_cj_zi_xygq_hui.png", eng::PictureSource::Frame, ""}, nullptr);
        nextButton->setAnchorPoint({0.5f, 0});
        nextButton->setScale(kRowScale);
        nextButton->setTouchEnabled(false);
    } else {
        nextButton = rowButton("btn_normal_blun_little.png", "btn_pressed_blun_little.png", "img_ddz_cj_zi_xygq.png",
                               [weakLayer, nextId, coins, next] {
                                   df::removeNow(weakLayer.get(), isOpen);
                                   // Holds its own copy of `next`, so it can be handed on to
                                   // `EndTipDialog` after this page is gone.
                                   auto goOn = [next] {
                                       if (next) next(nullptr);
                                   };
                                   // Level ids step by 10, so "up to 4029" means going on from
                                   // 4010 to 4020: that step looks at neither the coins nor the
                                   // level after.
                                   if (nextId <= 4029 || ddzProject::manager_GetPlayMode(nextId) == 0) {
                                       goOn();
                                       return;
                                   }
                                   // The level after the next one decides. Going on from 4030 to
                                   // 4040 looks at 4050: if that is open, 4040 starts at once,
                                   // whatever the coins. If it is closed, 499 coins or fewer give
                                   // the toast and the lobby, and 500 or more bring up
                                   // `EndTipDialog`, which gets `goOn` as its callback.
                                   const bool afterNextOpen = ddzProject::manager_GetPlayMode(nextId + 10) != 0;
                                   if (coins <= kMinCoins && !afterNextOpen) {
                                       CallShowToast(YInternationWords::getTips("jbbz"));
                                       GameScene::goToLobby(false);
                                   } else if (afterNextOpen) {
                                       goOn();
                                   } else {
                                       EndTipDialog::Show([goOn](eng::Node*) { goOn(); });
                                   }
                               });
    }
    nextButton->setName("nextbtn");
    nextButton->setPosition(w / 2 + W + kRowGap, kRowY);
    bg->addChild(nextButton);

    eng::Button* close = df::makeCloseButton("GameRoom/btnClose.png", "GameRoom/btnClose.png", eng::PictureSource::File,
                                             [weakLayer] {
                                                 eng::Node* l = weakLayer.get();
                                                 if (!l) return;
                                                 // The trip to the lobby is run by the scene, not by
                                                 // the layer, because the layer is on its way out and
                                                 // would take its own actions with it. The wait is
                                                 // 0.2 + 0.05 = 0.25 s, a small margin after the
                                                 // shrinking.
                                                 df::closeAnimated(l, isOpen, false);
                                                 // The lobby once the page has shrunk away.
                                                 if (eng::Scene* scene = eng::Director::instance().runningScene())
                                                     scene->runAction(eng::sequence(
                                                         eng::delay(kCloseSeconds + 0.05f),
                                                         eng::call([] { GameScene::goToLobby(false); })));
                                             });
    close->setName("closebtn");
    close->setPosition(w - 6, h - 6);
    bg->addChild(close);

    eng::Sprite* figure = eng::Sprite::createWithFrameName(won ? "img_ddz_cj_cg_nv.png" : "img_ddz_cj_sb_nv.png");
    figure->setName("figure");
    figure->setScale(1.2f);
    figure->setPosition(0, h / 2 - 20);
    bg->addChild(figure);
}
