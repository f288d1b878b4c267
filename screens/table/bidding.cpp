// The start of a round and its first two phases: bidding for the landlord
// (calling, then grabbing) and doubling. The session decides every bid; the
// table only paces the screen with its own turn and captions its multiples.
#include <algorithm>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/leave_dialog.h"
#include "screens/services/audio_manager.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/save_notice.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "GameScene";
// With fewer coins a round outside the endgame is not dealt; exactly 500 is enough. In the endgame
// it only decides whether a refused mode is explained by a lack of coins.
constexpr int kMinRoomCoins = 500;
constexpr float kComputerBidSeconds = 0.5f;
constexpr float kGrabRevealSeconds = 0.2f;
constexpr float kWildPickSeconds = 5.0f;
constexpr float kShowMulSeconds = 0.1f;

const char* const kYellow = "btn_normal_huang_little.png";
const char* const kYellowPressed = "btn_pressed_huang_little.png";
const char* const kBlue = "btn_normal_blun_little.png";
const char* const kBluePressed = "btn_pressed_blun_little.png";
}  // namespace

// Runs fn later as an action of this scene. Steps still waiting are therefore dropped by
// stopAllActions, which stopRound uses to end a round.
void GameScene::after(float seconds, std::function<void()> fn) {
    runAction(eng::sequence(eng::delay(seconds), eng::call(std::move(fn))));
}

// Builds one of the player's turn buttons and adds it to the scene under name. playerCallEnd,
// playGameAgainClear and stopRound find these buttons by name, so a new one must be entered in the
// lists that clear the table. Without a pressedWord the held caption's picture name is derived
// from word.
eng::Button* GameScene::roundButton(const char* name, const char* normal, const char* pressed, const char* disabled,
                                    const char* word, float x, float y, std::function<void(eng::Button*)> action,
                                    const char* pressedWord) {
    eng::Button* button =
        dialog_frame::makeButton(normal, pressed, disabled, eng::PictureSource::Frame, {word, eng::PictureSource::Frame, ""}, nullptr);
    // The action needs the button itself: the frame's handler is replaced by
    // one that knows it, with the same caption steps.
    eng::WeakRef<eng::Button> self = button;
    const std::string normalWord = word;
    const std::string heldWord = pressedWord ? pressedWord : dialog_frame::pressedCaptionName(word);
    button->addTouchEventListener([self, normalWord, heldWord, action](eng::Widget*, eng::TouchPhase phase) {
        eng::Button* b = self.get();
        if (!b) return;
        auto* caption = dynamic_cast<eng::Sprite*>(b->childByName("caption"));
        switch (phase) {
        case eng::TouchPhase::Began:
            if (caption) caption->setFrame(heldWord);
            break;
        case eng::TouchPhase::Moved: break;
        case eng::TouchPhase::Cancelled:
            if (caption) caption->setFrame(normalWord);
            break;
        case eng::TouchPhase::Ended:
            // The caption goes back before the action runs, because the action may remove the
            // button and its caption with it.
            if (caption) caption->setFrame(normalWord);
            if (action) action(b);
            break;
        }
    });
    button->setName(name);
    button->setPosition(x, y);
    addChild(button);
    return button;
}

// Takes the previous round off the table before a deal. The turn counters and multiples are left
// to NewGameStart2.
void GameScene::playGameAgainClear() {
    m_selectedCards.clear();
    clearCards(m_handCards);
    clearCards(m_centerPlayed);
    clearCards(m_leftPlayed);
    clearCards(m_rightPlayed);
    for (auto* list : {&m_leftFaceUp, &m_rightFaceUp}) {
        for (CardSprite* c : *list) m_faceUpNode->removeChild(c);
        list->clear();
    }
    showLRCount("playerLeftCardBg", 0, getPostionOfWord(2, 0));
    showLRCount("playerRightCardBg", 0, getPostionOfWord(2, 2));
    headIconEx(0, 0);
    headIconEx(1, 1);
    headIconEx(2, 2);
    removeChildByName("ybqshake");
    // What a round left behind when it ended early (a redeal, a new round
    // during a leftover word): the buttons and the clock of the old turn.
    for (const char* name : {"bjdzbtn", "jdzbtn", "bqdzbtn", "qdzbtn", "bjbbbtn", "jbbbtn", "tipscardbtn",
                             "playcardbtn", "notplaycardbtn", "cantbeatbtn", "showmul"})
        removeChildByName(name);
    if (m_clockSprite) {
        // The tick stops before its sprite goes, and the emptied pointer keeps a later clearing
        // from removing the sprite twice.
        unschedule(&GameScene::timeReduce);
        removeChild(m_clockSprite);
        m_clockSprite = nullptr;
    }
}

// Deals a round in m_playMode, or turns to the lobby when the coins are too few or the session
// refuses the mode. CallLordEnd also comes here to deal again when nobody becomes landlord, so
// whatever the bidding counts must be set back here. An endgame skips bidding and doubling and
// goes straight to play.
void GameScene::NewGameStart2() {
    const bool endgame = isEndgame();
    if (!endgame && PersonData::getInstance()->getGoldCount() < kMinRoomCoins) {
        CallShowToast(YInternationWords::getTips("jbbz"));
        if (!goToLobby(false)) eng::logf(eng::LogPriority::Info, kTag, "too few coins; no lobby, no deal");
        return;
    }
    playGameAgainClear();
    AudioManager::getInstance()->playBgSound(1);
    if (ddzProject::manager_SetCurrentPlayMode(m_playMode) != 0) {
        // Dealing on the session's previous mode would play (and charge) a
        // room the user did not choose: back with the room's message.
        eng::logf(eng::LogPriority::Warn, kTag, "the mode %d was refused; no deal", m_playMode);
        ddzModeToDoCheckInfo info{};
        // Without room info, or with a limit of 0, the refusal is put down to too few coins. With
        // a limit of 3000, 3000 coins are not too many but 3001 are.
        const bool tooRich = ddzProject::getGameInfo(m_playMode, &info) == 0 && info.m_MaxScore > 0 &&
                             PersonData::getInstance()->getGoldCount() > info.m_MaxScore;
        if (!endgame)
            CallShowToast(tooRich ? YInternationWords::getTips("jsgg1") + YInternationWords::getTips("jsgg2")
                                  : YInternationWords::getTips("jbbz"));
        else if (PersonData::getInstance()->getGoldCount() < kMinRoomCoins)
            CallShowToast(YInternationWords::getTips("jbbz"));   // the level's entry fee
        goToLobby(false);
        return;
    }
    // A leave confirmation still open was asked about the round before: it
    // goes with it, so confirming can never abandon a round dealt under it.
    ExitDialog::Close();
    ++m_roundNumber;
    ddzProject::NewGame();
    // The round start may have brought in the stored record (or found it
    // still out of reach): its coins on the plate, and a toast on a change.
    save_notice::Tell();
    for (int seat : {0, 2}) {
        UserInfo_st info{};
        ddzProject::manager_GetPlayerInfo(&info, seat);
        (seat == 0 ? m_leftCoinsAtDeal : m_rightCoinsAtDeal) = info.m_Score;
    }
    showEvScore();
    // The wild rank is 0 while PrintNowCards(0) runs and gets this round's value only afterwards.
    // A negative answer becomes 0, which shuffLordCards takes as no wild rank.
    g_tableWildValue = 0;
    PrintNowCards(0);
    m_hosting = false;
    m_leftWarned = m_rightWarned = 0;
    g_tableWildValue = std::max(0, ddzProject::GetLaiziCardsValue());

    if (endgame) {
        eng::logf(eng::LogPriority::Debug, kTag, "ending");
        timeReduceUI(1, kTurnSeconds);
        if (eng::Node* panel = m_headerBar->childByTag(kInfoPanelTag)) {
            if (eng::Node* old = panel->childByTag(kLevelClockTag)) panel->removeChild(old);
            if (auto* level = dynamic_cast<eng::Label*>(panel->childByTag(kLevelNumberTag)))
                level->setText(std::to_string(m_crackLevel));
        }
        timeReduceEndingUI(kLevelSeconds);
        PlayCardManage();
        headIconEx(1, -1);
        return;
    }
    noteCardInit();
    showLandlordCard(0);
    m_doubleMul = 1;
    ddzModeToDoCheckInfo info{};
    m_baseScore = ddzProject::getGameInfo(m_playMode, &info) == 0 ? info.m_BaseScore : 0;
    m_bombMul = m_grabMul = m_totalMul = 1;
    showDialogMul(0, 0);
    const int first = ddzProject::GetGrabLandlordFrist();
    eng::logf(eng::LogPriority::Debug, kTag, "First call lord = %d", first);
    // m_firstBidder stays fixed while m_curSeat moves on; CallLordEnd compares the two to notice
    // that the bidding has come full circle.
    m_firstBidder = m_curSeat = first;
    m_turnCount = 0;
    // -1 means not yet. m_firstCalled becomes 1 when the first bidder calls on the opening turn,
    // m_lordCalled when any seat calls; from then on the bids are grabs.
    m_firstCalled = -1;
    m_lordCalled = -1;
    timeReduceUI(first, kTurnSeconds);
    if (first == 1)
        CallLordManage();
    else
        after(static_cast<float>(m_aiDelay), [this] { CallLordManage(); });
}

// Asks the seat in m_curSeat for its bid. It is often reached after a delay, so the session is
// asked first whether a landlord stands (-1 is none yet), and a late step then does nothing.
void GameScene::CallLordManage() {
    if (ddzProject::CheckisDecideLord() != -1) return;
    if (m_curSeat == 1)
        PlayerCallLord();
    else
        AICallLord(m_curSeat);
}

void GameScene::PlayerCallLord() {
    if (ddzProject::CheckisDecideLord() != -1 || m_curSeat != 1) return;
    callLandlord();
}

void GameScene::callLandlord() {
    const float W = m_visibleSize.width;
    // A call, a refusal to call or a refusal to grab: the clock stops, the
    // session hears the bid and the other button of the pair goes.
    auto bid = [this](int yes, const char* other) {
        // other is kept as a bare pointer, so it must be a string literal. The session has to hear
        // the bid before playerCallEnd, whose CallLordEnd asks it for the landlord.
        return [this, yes, other](eng::Button* b) {
            deleteAlarm(b);
            ddzProject::SetMyGrabLandlord(yes);
            playerCallEnd(yes, other, this, 0);
            b->removeFromParent();
        };
    };
    if (m_lordCalled == -1) {
        roundButton("bjdzbtn", kYellow, kYellowPressed, "", "img_zi_bujian.png", W / 2 - 100, kButtonRowY,
                    bid(0, "jdzbtn"));
        roundButton("jdzbtn", kBlue, kBluePressed, "", "img_zi_jiadizhu.png", W / 2 + 100, kButtonRowY,
                    bid(1, "bjdzbtn"));
        return;
    }
    roundButton("bqdzbtn", kYellow, kYellowPressed, "", "img_zi_buqiang.png", W / 2 - 100, kButtonRowY,
                bid(0, "qdzbtn"));
    roundButton("qdzbtn", kBlue, kBluePressed, "", "img_zi_qiangdizhu.png", W / 2 + 100, kButtonRowY,
                [this](eng::Button*) {
                    showDialogMul(1, 1);
                    showCardMul(1);
                    ddzProject::SetMyGrabLandlord(1);
                    // Stops the clock and removes this button through the
                    // "showmul" path.
                    playerCallEnd(1, "bqdzbtn", this, 0);
                });
}

// Closes the player's turn: doubling is 0 for a bid and nonzero in the doubling phase. It removes
// the button that was not pressed, then passes the turn on. In the doubling phase yes does not
// tell the answer, as both buttons pass 1.
void GameScene::playerCallEnd(int yes, const std::string& other, eng::Node* parent, int doubling) {
    if (!parent) return;
    parent->removeChildByName(other);
    // The grab and double buttons do not remove themselves, so they are found by name here and the
    // clock is stopped with them. The buttons for the other answers remove themselves in their own
    // handlers.
    if (yes == 1 && childByName("showmul")) {
        for (const char* name : {"qdzbtn", "jbbbtn"}) {
            if (eng::Node* b = parent->childByName(name)) {
                deleteAlarm(b);
                b->removeFromParent();
            }
        }
        after(kShowMulSeconds, [this] { removeChildByName("showmul"); });
    }
    if (doubling != 0) {
        if (!CallDoubleEnd()) {
            timeReduceUI(m_curSeat, kTurnSeconds);
            after(static_cast<float>(m_aiDelay), [this] { CallDoubelManage(); });
        }
        return;
    }
    // The sound is 0 for no call, 1 for a call, 2 for no grab and 3 for a grab. It is chosen
    // before m_lordCalled changes, or the first call would be announced as a grab.
    const int kind = m_lordCalled == -1 ? (yes ? 1 : 0) : (yes ? 3 : 2);
    AudioManager::getInstance()->playCallLordSound(kind, m_userSex);
    if (m_lordCalled == -1 && yes == 1) m_lordCalled = 1;
    if (!CallLordEnd(yes)) {
        timeReduceUI(m_curSeat, kTurnSeconds);
        after(static_cast<float>(m_aiDelay), [this] { CallLordManage(); });
    }
}

// Gets a computer's bid from the session and shows it at once; the turn passes half a second
// later. Any answer but 1 counts as a refusal.
void GameScene::AICallLord(int seat) {
    if (ddzProject::CheckisDecideLord() != -1) return;
    const int answer = ddzProject::GetAICallLord(seat) == 1 ? 1 : 0;
    const int sex = seatSex(seat);
    const eng::Vec2 at = getPostionOfWord(1, seat);
    AudioManager* audio = AudioManager::getInstance();
    if (m_lordCalled == -1) {
        // The caption kinds are numbered differently from the sounds: call, no call, grab and no
        // grab are 0, 1, 2 and 3 here but 1, 0, 3 and 2 for playCallLordSound.
        showToHideOfLR(seat, answer ? 0 : 1, at);
        audio->playCallLordSound(answer ? 1 : 0, sex);
    } else if (answer) {
        showCardMul(seat);
        showToHideOfLR(seat, 2, at);
        audio->playCallLordSound(3, sex);
        showDialogMul(1, 1);
    } else {
        showToHideOfLR(seat, 3, at);
        audio->playCallLordSound(2, sex);
    }
    if (m_lordCalled == -1 && answer == 1) m_lordCalled = 1;
    eng::logf(eng::LogPriority::Debug, kTag, "useflags %d call %d", seat, answer);
    after(kComputerBidSeconds, [this, answer] {
        if (!CallLordEnd(answer)) nextBidSeat(&GameScene::CallLordManage);
    });
}

// Starts the clock of the seat already set in m_curSeat and runs manage, the step of the current
// phase: at once for the player, after m_aiDelay seconds for a computer.
void GameScene::nextBidSeat(void (GameScene::*manage)()) {
    timeReduceUI(m_curSeat, kTurnSeconds);
    if (m_curSeat == 1) {
        (this->*manage)();
        return;
    }
    eng::logf(eng::LogPriority::Debug, kTag, "ST:%d", m_aiDelay);
    after(static_cast<float>(m_aiDelay), [this, manage] { (this->*manage)(); });
}

// Settles the table after a bid. True tells the caller not to pass the turn on: either a landlord
// is found and shuffLordCards takes over, or a new round was started. False means that m_curSeat
// is now the next bidder.
bool GameScene::CallLordEnd(int yes) {
    const int lord = ddzProject::CheckisDecideLord();
    if (lord == -1) {
        if (m_turnCount == 0 && m_curSeat == m_firstBidder && yes == 1) m_firstCalled = 1;
        m_curSeat = (m_curSeat + 1) % 3;
        // The turn is back at a first bidder who did not call, and there is still no landlord, so
        // the cards are dealt again. With first bidder 1 the seats go 1, 2, 0; after the third bid
        // m_curSeat is 1 and m_turnCount still 2. A first bidder who did call gets another turn
        // instead.
        if (m_turnCount > 0 && m_curSeat == m_firstBidder && m_firstCalled != 1 &&
            ddzProject::CheckisDecideLord() == -1) {
            eng::logf(eng::LogPriority::Info, kTag, "Call Lord failed!");
            NewGameStart2();
            return true;
        }
        ++m_turnCount;
        return false;
    }
    // If the player wins while "showmul" is on screen, the landlord's cards wait 0.2 s and open
    // after its removal.
    if (childByName("showmul") && lord == 1) {
        after(kGrabRevealSeconds, [this] {
            removeChildByName("showmul");
            shuffLordCards();
        });
    } else {
        shuffLordCards();
    }
    return true;
}

// Opens the landlord's cards and starts the doubling phase. The rest of the work sits in proceed,
// so that it can wait out the wild pick in a round with a wild rank.
void GameScene::shuffLordCards() {
    showLandlordCard(1);
    auto proceed = [this] {
        PrintNowCards(1);
        // m_curSeat still names the last bidder, who need not be the landlord, so the seat is read
        // from the session. A value outside 0 to 2 stops here.
        m_curSeat = ddzProject::CheckisDecideLord();
        if (m_curSeat < 0 || m_curSeat > 2) return;
        headIconEx(m_curSeat, -1);
        m_turnCount = 0;
        eng::logf(eng::LogPriority::Debug, kTag, "lord is %d, call Double", m_curSeat);
        timeReduceUI(m_curSeat, kTurnSeconds);
        if (m_curSeat == 1)
            CallDoubelManage();
        else
            after(static_cast<float>(m_aiDelay), [this] { CallDoubelManage(); });
    };
    // The wild rank is picked on screen during these seconds.
    if (g_tableWildValue > 0) {
        selectLaiZiRun();
        after(kWildPickSeconds, proceed);
    } else {
        proceed();
    }
}

void GameScene::CallDoubelManage() {
    if (m_curSeat == 1)
        PlayerCallDouble();
    else
        AICallDouble(m_curSeat);
}

void GameScene::PlayerCallDouble() { doubleGold(); }

// Shows the player's two doubling buttons. Doubling is told to the session with a 2, where a bid
// sends 0 or 1; refusing only plays its sound and passes the turn.
void GameScene::doubleGold() {
    const float W = m_visibleSize.width;
    roundButton("bjbbbtn", kYellow, kYellowPressed, "", "img_zi_bujiabei.png", W / 2 - 100, kButtonRowY,
                [this](eng::Button* b) {
                    deleteAlarm(b);
                    AudioManager::getInstance()->playCallDoubleSound(0, m_userSex);
                    playerCallEnd(1, "jbbbtn", this, 1);
                    b->removeFromParent();
                });
    roundButton("jbbbtn", kYellow, kYellowPressed, "", "img_zi_jiabei02.png", W / 2 + 100, kButtonRowY,
                [this](eng::Button*) {
                    showDialogMul(1, 2);
                    showCardMul(1);
                    AudioManager::getInstance()->playCallDoubleSound(1, m_userSex);
                    ddzProject::SetMyGrabLandlord(2);
                    playerCallEnd(1, "bjbbbtn", this, 1);
                },
                "img_zi_jiabei01.png");
}

// Runs like AICallLord: the answer is shown and heard at once and the turn passes half a second
// later. The caption kinds continue with 4 for doubling and 5 for refusing.
void GameScene::AICallDouble(int seat) {
    const int answer = ddzProject::DecisionCallDouble(seat) == 1 ? 1 : 0;
    const eng::Vec2 at = getPostionOfWord(1, seat);
    eng::logf(eng::LogPriority::Debug, kTag, "x:%f", at.x);
    if (answer) {
        eng::logf(eng::LogPriority::Debug, kTag, "useflags %d double %d", seat, answer);
        showCardMul(seat);
        showToHideOfLR(seat, 4, at);
        AudioManager::getInstance()->playCallDoubleSound(1, seatSex(seat));
        showDialogMul(1, 2);
    } else {
        eng::logf(eng::LogPriority::Debug, kTag, "useflags %d not Call double", seat);
        showToHideOfLR(seat, 5, at);
        AudioManager::getInstance()->playCallDoubleSound(0, seatSex(seat));
    }
    eng::logf(eng::LogPriority::Debug, kTag, "m_CurrentMultipleCount = %d", ddzProject::GetCurrentMultiples());
    after(kComputerBidSeconds, [this] {
        if (!CallDoubleEnd()) nextBidSeat(&GameScene::CallDoubelManage);
    });
}

// Moves on one seat and starts play after the third turn; true tells the caller not to pass the
// turn. Three steps lead back to the landlord, who plays first: from landlord 2 the seats go 0, 1,
// 2 while m_turnCount goes 1, 2, 3.
bool GameScene::CallDoubleEnd() {
    m_curSeat = (m_curSeat + 1) % 3;
    ++m_turnCount;
    eng::logf(eng::LogPriority::Debug, kTag, "st_CallLordCount:%d", m_turnCount);
    if (m_turnCount < 3) return false;
    eng::logf(eng::LogPriority::Debug, kTag, "CallDouble End");
    timeReduceUI(m_curSeat, kTurnSeconds);
    if (m_curSeat == 1)
        PlayCardManage();
    else
        after(static_cast<float>(m_aiDelay), [this] { PlayCardManage(); });
    return true;
}

void GameScene::showMultiple(int n, eng::Vec2 point) {
    // Room for any int: ": -2147483648" takes 14 characters with its closing zero.
    char text[16];
    std::snprintf(text, sizeof text, ": %d", n);
    eng::Label* label = eng::Label::createWithCharMap(text, "img_beishu_nub.png", 27, 47, '0');
    label->setName("lrbeishu");
    label->setAnchorPoint({0, 1});
    label->setPosition(point);
    addChild(label, 10);
}
