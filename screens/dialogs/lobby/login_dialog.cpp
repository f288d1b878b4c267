// The sign-in dialog: seven day cells, today's reward taken plainly or with a
// rewarded video on top. The grant is the facade's; the dialog acts only on
// its 0, hides both claim buttons at the first claim (so one claim asks one
// video at most) and updates its cells in place.
#include <string>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/services/audio_manager.h"
#include "screens/services/host_bridge.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "services/notifications.h"
#include "session/ddz_project.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool LoginDialog::isOpen = false;

LoginDialog::~LoginDialog() = default;

namespace {
constexpr const char* kTag = "LoginDialog";
constexpr const char* kLayer = "loginlayer";
constexpr const char* kBackground = "loginbg";
constexpr const char* kFont = "font/MaokenZhuyuanTi.ttf";
// Marks the delayed change from light to stamp, so that a later claim can find and stop one still
// waiting.
constexpr int kClaimLightTag = 0x5167;

// Looks the dialog up by name in the running scene instead of keeping a pointer, so a dialog that
// has gone is simply null.
eng::Node* background() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    eng::Node* layer = scene ? scene->childByName(kLayer) : nullptr;
    return layer ? layer->childByName(kBackground) : nullptr;
}

// `makeCell` names a cell with this and `getCoin` looks it up with it, which is how a later call
// updates a cell instead of adding a second one.
std::string cellName(int day) { return "mrdlsbg" + std::to_string(day); }

eng::Sprite* picture(eng::Node* parent, const std::string& file, eng::Vec2 anchor, eng::Vec2 at, const char* name) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setAnchorPoint(anchor);
    s->setPosition(at);
    s->setName(name);
    parent->addChild(s);
    return s;
}

// One day cell with its pictures and texts, every mark hidden.
eng::Node* makeCell(eng::Node* bg, int day) {
    const bool big = day == LoginDialog::kDays;
    eng::Sprite* cell = eng::Sprite::create(big ? "GameRoom/Dda.png" : "GameRoom/Dxiao.png");
    cell->setName(cellName(day));
    cell->setAnchorPoint({0, 0});
    const float bh = bg->contentSize().height;
    // Days 1 to 3 form the upper row at x = 50, 300 and 550; from day 4 on the lower row starts at
    // x = 20, then 270, 520 and 770.
    if (day <= 3)
        cell->setPosition(50 + 250.0f * (day - 1), bh / 2 - 90);
    else
        cell->setPosition(20 + 250.0f * (day - 4), bh / 8 - 50);
    bg->addChild(cell);
    const eng::Size size = cell->contentSize();
    const float w = size.width, h = size.height;
    char file[64];
    std::snprintf(file, sizeof file, "GameRoom/img_mrdl_day0%d.png", day);
    picture(cell, file, {0.5f, 0.5f}, {w / 2, h / 2}, "daypic");
    std::snprintf(file, sizeof file, "GameRoom/img_day0%d.png", day);
    picture(cell, file, {0, 1}, {big ? 50.0f : 20.0f, h - 10}, "daycaption");
    eng::Sprite* claimed = picture(cell, big ? "GameRoom/img_text_ylq2.png" : "GameRoom/img_text_ylq.png",
                                   {0.5f, 0.5f}, {w / 2, h / 2}, "claimed");
    const eng::Size cs = claimed->contentSize();
    // The word is a child of the stamp, so showing or hiding "claimed" takes both along and `mark`
    // needs to know one name.
    picture(claimed, "GameRoom/img_text_ylq1.png", {0.5f, 0.5f}, {cs.width / 2, cs.height / 2}, "claimedword");
    claimed->setVisible(false);
    picture(cell, big ? "GameRoom/todaylight1.png" : "GameRoom/todaylight.png", {0.5f, 0.5f}, {w / 2, h / 2},
            "light")
        ->setVisible(false);
    eng::Label* word = eng::Label::createWithTTF(YInternationWords::chineseWord("coin"), kFont, 28);
    word->setTextColor({255, 255, 255, 255});
    // The word ends at w / 2 - 25 and the amount starts at w / 2 - 15, so the gap of 10 between
    // them stays the same however many digits the amount has.
    word->setAnchorPoint({1, 0});
    word->setPosition(w / 2 - 25, 15);
    word->setName("coinword");
    cell->addChild(word);
    eng::Label* amount = eng::Label::createWithTTF(std::to_string(LoginDialog::dayCoins(day)), kFont, 36);
    amount->setTextColor({255, 255, 255, 255});
    amount->setAnchorPoint({0, 0});
    amount->setPosition(w / 2 - 15, 15);
    amount->setName("amount");
    cell->addChild(amount);
    return cell;
}

// Sets both marks in one call, so a cell does not keep an old mark when its state changes.
void mark(eng::Node* cell, bool light, bool claimed) {
    if (eng::Node* n = cell->childByName("light")) n->setVisible(light);
    if (eng::Node* n = cell->childByName("claimed")) n->setVisible(claimed);
}

void hideClaimButtons(eng::Node* bg) {
    if (!bg) return;
    for (const char* name : {"zclqBtn", "mrdlBtn"})
        if (eng::Node* b = bg->childByName(name)) b->setVisible(false);
}
}  // namespace

// Day 3 gives 2400. Days below 1 count as day 1 and give 800; days past the last count as the
// last.
int LoginDialog::dayCoins(int day) { return 800 * shownDay(day); }

// Four times the day's plain coins: 6400 for day 2, against 1600. Without a streak day it is 0,
// where `dayCoins` would still answer 800.
int LoginDialog::videoBonus(int day) { return day >= 1 ? 3200 * shownDay(day) : 0; }

int LoginDialog::shownDay(int day) { return day < 1 ? 1 : (day > kDays ? kDays : day); }

eng::Vec2 LoginDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 88, 85, x, y); }

// Draws the grid, and with mode -2 claims today's reward first. Mode 0 shows today as waiting
// (lit), mode -1 as taken (stamped). The answer is 0 when the grid was drawn, -1 when there is no
// dialog or no day to claim, and otherwise the facade's refusal.
int LoginDialog::getCoin(int mode, int day, bool /*flag*/, bool /*lightLater*/) {
    eng::Node* bg = background();
    // Tested before the claim, so no reward is asked for once the dialog has gone.
    if (!bg) return -1;
    // With 0 for today the loop below finds each day in the future and leaves its cell unmarked.
    const int today = day >= 1 ? shownDay(day) : 0;
    // No streak day: there is no cell to claim in.
    if (mode == -2 && today == 0) return -1;
    int answer = 0;
    if (mode == -2) {
        // The argument 1 makes the claim, while `Show` passes 0 just to ask. The claim comes
        // before the drawing so that a refusal leaves the cells untouched.
        answer = ddzProject::manager_GetddzLianXuUsed(1);
        if (answer != 0) {
            // Nothing was paid: the grid stays as it is.
            eng::logf(eng::LogPriority::Info, kTag, "the sign-in reward was refused (%d)", answer);
            return answer;
        }
    }
    // With today = 3 and mode 0, days 1 and 2 are stamped, day 3 is lit and the later ones stay
    // bare. Cells are made on the first call and reused after that.
    for (int i = 1; i <= kDays; ++i) {
        eng::Node* cell = bg->childByName(cellName(i));
        if (!cell) cell = makeCell(bg, i);
        if (i < today) {
            mark(cell, false, true);
        } else if (i == today) {
            if (mode == 0) {
                mark(cell, true, false);
            } else if (mode == -1) {
                mark(cell, false, true);
            } else if (mode == -2) {
                // A fresh claim keeps the cell lit for kClaimLightSeconds and then swaps the light
                // for the stamp. The cell is held weakly because it may be gone by then.
                mark(cell, true, false);
                eng::WeakRef<eng::Node> weakCell(cell);
                eng::Node* layer = bg->parent();
                // One change waits at a time: an earlier one is stopped before the new one starts.
                layer->stopActionByTag(kClaimLightTag);
                eng::Action* a = layer->runAction(eng::sequence(eng::delay(kClaimLightSeconds), eng::call([weakCell] {
                                                                    if (eng::Node* c = weakCell.get())
                                                                        mark(c, false, true);
                                                                })));
                if (a) a->setTag(kClaimLightTag);
            }
        } else {
            mark(cell, false, false);
        }
    }
    // Reached after a paid claim only; mere drawing makes no sound and posts nothing. The post
    // follows the claim, so listeners that read the coins again find the new amount.
    if (mode == -2 && answer == 0 && today > 0) {
        AudioManager::getInstance()->goldSound();
        eng::Notifications::instance().post("refresh_data");
    }
    return answer;
}

void LoginDialog::Show(int day, bool flag, Callback callback) {
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog("SignDialog", kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "GameRoom/signBg.png", eng::PictureSource::File,
                                        {0, 40}, df::BackgroundScale::File08);
    reward_dialogs::fitWidth(bg, 0, bg->contentSize().width);
    const eng::Size size = bg->contentSize();
    const float bw = size.width, bh = size.height;
    eng::WeakRef<eng::Node> weakLayer(layer);

    eng::Button* close = df::makeCloseButton("GameRoom/btnClose1.png", "", eng::PictureSource::File, [weakLayer] {
        // The lobby's coins as stored, whatever was claimed.
        Dialog::refreshLobbyCoins(0);
        df::closeAnimated(weakLayer.get(), isOpen, true);
    });
    close->setPosition(bw - 40, bh - 70);
    close->setName("closebtn");
    bg->addChild(close);

    // Asked once, when the dialog opens: 0 means today's reward can still be claimed.
    const bool open = ddzProject::manager_GetddzLianXuUsed(0) == 0;

    eng::Button* video = eng::Button::create(eng::PictureSource::File, "GameRoom/btnGet5.png");
    video->setPosition(bw / 2 + 200, -50);
    video->setName("mrdlBtn");
    eng::WeakRef<eng::Node> weakBg(bg);
    // Today's reward first; the video is asked only when it was paid, and both
    // buttons go at once: one claim, one video.
    makeVideoButton(
        video, RT_SignIn, [day] { return videoBonus(day); },
        [day, flag, weakBg] {
            // Any answer but 0 returns false and leaves both buttons in place, so the user can try
            // again.
            if (getCoin(-2, day, flag, false) != 0) return false;
            hideClaimButtons(weakBg.get());
            return true;
        });
    bg->addChild(video);

    eng::Button* plain = eng::Button::create(eng::PictureSource::File, "GameRoom/btnGet4.png");
    plain->setPosition(bw / 2 - 200, -50);
    plain->setName("zclqBtn");
    plain->addTouchEventListener([day, flag, weakBg](eng::Widget*, eng::TouchPhase phase) {
        // The listener hears the other touch phases too; without this test one press could claim
        // more than once.
        if (phase != eng::TouchPhase::Ended) return;
        if (getCoin(-2, day, flag, false) == 0) hideClaimButtons(weakBg.get());
    });
    bg->addChild(plain);

    // The first `getCoin` also builds the cells. It finds the background by name, so it has to
    // come after the layer and background are up. When the reward is already taken, today is
    // stamped and both claim buttons are hidden.
    if (open) {
        getCoin(0, day, flag, false);
    } else {
        getCoin(-1, day, flag, false);
        hideClaimButtons(bg);
    }
}
