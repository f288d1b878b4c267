// The turn clock shown at the seat whose turn it is, and what the table does
// for the user when the user's clock runs out: decline the call, the grab or
// the double, or turn hosting on and pass or play the lowest card. A
// computer's clock ends after its think delay, when it acts.
#include <cstdlib>
#include <string>

#include "core/director.h"
#include "screens/services/audio_manager.h"
#include "screens/services/logic_helpers.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "GameScene";
constexpr float kClockScale = 0.7f;
constexpr int kClockZ = 10;
}  // namespace

void GameScene::timeReduceUI(int seat, int seconds) {
    // Two clocks at once would leave the first picture on the table for good.
    if (m_clockSprite) {
        unschedule(&GameScene::timeReduce);
        removeChild(m_clockSprite);
        m_clockSprite = nullptr;
        m_clockLabel = nullptr;
    }
    m_clockSprite = eng::Sprite::createWithFrameName("img_ddz_time.png");
    m_clockSprite->setScale(kClockScale);
    m_clockSprite->setAnchorPoint(seat == 0 ? eng::Vec2{0, 1} : seat == 1 ? eng::Vec2{0.5f, 0.5f} : eng::Vec2{1, 1});
    m_clockSprite->setPosition(getPostionOfWord(0, seat));
    addChild(m_clockSprite, kClockZ);
    m_clockLabel = eng::Label::createWithCharMap(std::to_string(seconds), "img_ddz_nb_time.png", 23, 30, '0');
    const eng::Size size = m_clockSprite->contentSize();
    m_clockLabel->setPosition(size.width / 2, size.height / 2);
    m_clockSprite->addChild(m_clockLabel);
    m_clockShown = seconds;
    if (seat == 1) {
        m_clockCount = seconds;
    } else {
        std::srand(static_cast<unsigned>(screens::Now()));
        m_aiDelay = std::rand() % 2 + 1;
        m_clockCount = m_aiDelay;
    }
    schedule(this, &GameScene::timeReduce, 1.0f);
}

void GameScene::timeReduce(float) {
    AudioManager::getInstance()->bgSoundIsPlaying(true);
    --m_clockCount;
    --m_clockShown;
    if (m_clockShown >= 1 && m_clockShown <= 5) AudioManager::getInstance()->timeDownSound();
    if (m_clockLabel) m_clockLabel->setText(std::to_string(m_clockShown));
    if (m_clockCount != 0) return;

    if (m_clockShown < 1) removeChildByName("ybqshake");
    unschedule(&GameScene::timeReduce);
    if (m_clockSprite) removeChild(m_clockSprite);
    m_clockSprite = nullptr;
    m_clockLabel = nullptr;
    eng::logf(eng::LogPriority::Debug, kTag, "st_CallLordCount:%d", m_turnCount);
    if (eng::Scene* scene = eng::Director::instance().runningScene()) {
        if (eng::Node* chooser = scene->childByName("cardtypesellayer")) {
            // The pending reading choice is dropped; its callback never runs.
            m_selectedCards.clear();
            chooser->removeFromParent();
        }
    }
    if (m_clockShown >= 1) return;
    if (!isEndgame()) {
        if (m_firstBidder == 1) clockTimeOut();
    } else {
        playTimeOut();
    }
}

void GameScene::clockTimeOut() {
    eng::logf(eng::LogPriority::Debug, kTag, "st_CallLordCount:%d", m_turnCount);
    // Each button is taken off before the bid moves on: the bid may deal a new
    // round whose buttons carry the same names.
    if (m_lordCalled < 0) {
        removeChildByName("bjdzbtn");
        ddzProject::SetMyGrabLandlord(0);
        playerCallEnd(0, "jdzbtn", this, 0);
    } else if (m_turnCount < 3) {
        removeChildByName("bjbbbtn");
        playerCallEnd(1, "jbbbtn", this, 1);
        AudioManager::getInstance()->playCallDoubleSound(0, m_userSex);
    } else if (ddzProject::CheckisDecideLord() == -1) {
        removeChildByName("bqdzbtn");
        ddzProject::SetMyGrabLandlord(0);
        playerCallEnd(0, "qdzbtn", this, 0);
    } else {
        PlayerHosting(1);
        playTimeOut();
    }
}

void GameScene::playTimeOut() {
    if (ddzProject::GetMyCurrentMustOutCards() == 0) {
        m_selectedCards.clear();
        ForcePlayCard();
        if (MyPlayGames(1) > 0) playerPlayEnd(this);
        return;
    }
    CCard scratch[20] = {};
    if (ddzProject::MyCurrentCardsPrompt(scratch, 1) == 0)
        removeChildByName("cantbeatbtn");
    else
        playerPlayEnd(this);
    MyPlayGames(0);
}
