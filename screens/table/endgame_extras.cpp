// What an endgame level adds to a round at the table: the 90 s level clock
// on the info panel, whose running out is a failed attempt; the computers'
// hands lying face up and shrinking as they play; the tips button leading to
// the level's solution; and the level's result page with its retry and
// next-level callbacks.
#include <algorithm>
#include <string>

#include "screens/dialogs/ending_pack_dialog.h"
#include "screens/dialogs/play_order_dialog.h"
#include "screens/services/person_data.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "widgets/button.h"

namespace {
constexpr const char* kTag = "GameScene";
constexpr float kLevelClockScale = 0.7f;
constexpr float kLevelClockLeft = 224;
constexpr float kFaceUpStep = 13;
constexpr float kLeftFaceUpX = 190, kRightFaceUpX = 757;
constexpr int kLastLevel = 10;
}  // namespace

void GameScene::timeReduceEndingUI(int seconds) {
    unschedule(&GameScene::timeReduceEnding);
    m_levelSeconds = seconds;
    if (eng::Node* panel = m_headerBar ? m_headerBar->childByTag(kInfoPanelTag) : nullptr) {
        if (eng::Node* old = panel->childByTag(kLevelClockTag)) panel->removeChild(old);
        eng::Label* clock =
            eng::Label::createWithCharMap(std::to_string(seconds), "img_ddz_jb_number.png", 36, 47, '.');
        clock->setScale(kLevelClockScale);
        clock->setPosition(clock->contentSize().width * kLevelClockScale / 2 + kLevelClockLeft,
                           panel->contentSize().height / 2);
        panel->addChild(clock, 0, kLevelClockTag);
    }
    schedule(this, &GameScene::timeReduceEnding, 1.0f);
}

void GameScene::timeReduceEnding(float) {
    eng::Node* panel = m_headerBar ? m_headerBar->childByTag(kInfoPanelTag) : nullptr;
    auto* clock = panel ? dynamic_cast<eng::Label*>(panel->childByTag(kLevelClockTag)) : nullptr;
    --m_levelSeconds;
    if (clock) clock->setText(std::to_string(m_levelSeconds));
    // The round has a winner: its result comes from the end of round.
    if (ddzProject::CheckCurrentPlayEnd() != -1) {
        unschedule(&GameScene::timeReduceEnding);
        if (clock) clock->setText(std::to_string(kLevelSeconds));
        return;
    }
    if (m_levelSeconds >= 1) return;
    eng::logf(eng::LogPriority::Debug, kTag, "level %d: the time is up", m_crackLevel);
    unschedule(&GameScene::timeReduceEnding);
    if (clock) clock->setText(std::to_string(kLevelSeconds));
    m_playMode = getCrackID(m_crackLevel);
    // The attempt is over: nothing of the round may move under the page, end
    // with a second result or fire into the next deal.
    stopRound();
    showEndgameResult(0);
}

void GameScene::stopRound() {
    stopAllActions();
    unschedule(&GameScene::timeReduce);
    if (m_clockSprite) removeChild(m_clockSprite);
    m_clockSprite = nullptr;
    m_clockLabel = nullptr;
    PlayerHosting(0);
    for (const char* name : {"bjdzbtn", "jdzbtn", "bqdzbtn", "qdzbtn", "bjbbbtn", "jbbbtn", "tipscardbtn",
                             "playcardbtn", "notplaycardbtn", "cantbeatbtn", "showmul", "ybqshake"})
        removeChildByName(name);
    for (int kind = 0; kind < 7; ++kind) removeChildByName(wordName(kind));
    resetPos();
}

void GameScene::showEndgameResult(int won) {
    eng::WeakRef<GameScene> self = this;
    Callback retry = [self](eng::Node*) {
        GameScene* table = self.get();
        if (!table) return;
        table->stopRound();
        table->NewGameStart2();
    };
    Callback next = [self](eng::Node*) {
        GameScene* table = self.get();
        if (!table) return;
        table->stopRound();
        // The last level has no next one: its page offers none, and a call
        // all the same plays the last level again.
        if (table->m_crackLevel >= 1 && table->m_crackLevel < kLastLevel) ++table->m_crackLevel;
        table->m_playMode = getCrackID(table->m_crackLevel);
        table->NewGameStart2();
    };
    if (links().endgameResult) {
        links().endgameResult(won, m_playMode, std::move(retry), std::move(next));
        return;
    }
    // Without a page the table waits: a level is never dealt again, nor the
    // next one entered (and charged), without the player's button.
    eng::logf(eng::LogPriority::Warn, kTag, "no endgame result page; level %d %s, nothing dealt", m_crackLevel,
              won ? "won" : "lost");
}

void GameScene::endingShowLR(int seat, const CCard* cards, int count) {
    if (seat != 0 && seat != 2) return;
    std::vector<CardSprite*>& hand = seat == 0 ? m_leftFaceUp : m_rightFaceUp;
    count = cards ? std::clamp(count, 0, 20) : 0;
    for (int i = 0; i < count; ++i) {
        auto it = std::find_if(hand.begin(), hand.end(), [&](CardSprite* c) {
            return c->getCardColor() == cards[i].color && c->getCardValue() == cards[i].value;
        });
        if (it == hand.end()) continue;
        m_faceUpNode->removeChild(*it);
        hand.erase(it);
    }
    const int n = static_cast<int>(hand.size());
    const float y = m_visibleSize.height - 100;
    for (int j = 0; j < n; ++j) {
        const float x = seat == 0 ? kLeftFaceUpX + kFaceUpStep * (n - j) : kRightFaceUpX - kFaceUpStep * j;
        hand[j]->setPosition(x, y);
    }
}

void GameScene::endingPack() {
    if (childByName("endingpackbtn")) return;
    eng::Button* button =
        eng::Button::create(eng::PictureSource::Frame, "btn_normal_icon_cjjn.png", "btn_pressed_icon_cjjn.png");
    button->setName("endingpackbtn");
    button->setPosition(m_visibleSize.width - button->contentSize().width / 2, m_visibleSize.height / 2);
    eng::WeakRef<GameScene> self = this;
    button->addTouchEventListener([self](eng::Widget*, eng::TouchPhase phase) {
        GameScene* table = self.get();
        if (!table || phase != eng::TouchPhase::Ended) return;
        PersonData* person = PersonData::getInstance();
        if (person->getCrarckGuide() == 0) {
            EndingPackDialog::Show(table->m_crackLevel);
        } else if (person->useCrarckGuide() == 0) {
            PlayOrderDialog::Show(table->m_crackLevel);
        }
    });
    addChild(button);
}
