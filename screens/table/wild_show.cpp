// The show of the round's wild rank once the bottom cards are up: five backs
// shuffled three times, the middle one turned over to the wild card, and the
// card's flight into the info panel's wild slot, which then shows the wild
// rank for the rest of the round. The logic drew the rank with the deal; the
// show only displays it. Every step is an action on the table, so leaving the
// table ends the show with it.
#include <string>

#include "actions/actions.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr int kBacks = 5;
constexpr int kMiddleBack = 3;   // where the shuffles leave back 3: the middle place
constexpr float kBackScale = 0.5f;
constexpr float kFirstBackX = 340, kBackStep = 70, kShowDepth = 150;
constexpr int kBackZ = 10, kWildZ = 11;
constexpr float kSwapSeconds = 0.25f, kStepSeconds = 1.0f, kTurnSeconds = 1.0f;
constexpr float kFlightSeconds = 0.5f, kSlotScale = 0.32f;
constexpr float kSlotX = 572, kSlotDepth = 34;
constexpr const char* kWildCard = "laizipai";

std::string backName(int i) { return "laizi" + std::to_string(i); }
}  // namespace

int GameScene::selectNormalType(int, CCard*, int) { return 0; }

void GameScene::selectLaiZi() {
    const float y = m_visibleSize.height - kShowDepth;
    for (int i = 0; i < kBacks; ++i) {
        eng::Sprite* back = eng::Sprite::createWithFrameName("bg0.png");
        back->setName(backName(i));
        back->setScale(kBackScale);
        back->setPosition(kFirstBackX + kBackStep * i, y);
        addChild(back, kBackZ);
    }
    // Back 0 changes places with each neighbour in turn and ends at the right.
    auto swap = [this, y](int other) {
        return eng::call([this, y, other] {
            eng::Node* b0 = childByName(backName(0));
            eng::Node* bo = childByName(backName(other));
            if (bo) bo->runAction(eng::moveTo(kSwapSeconds, {kFirstBackX + kBackStep * (other - 1), y}));
            if (b0) b0->runAction(eng::moveTo(kSwapSeconds, {kFirstBackX + kBackStep * other, y}));
        });
    };
    runAction(eng::sequence(swap(1), eng::delay(kSwapSeconds), swap(2), eng::delay(kSwapSeconds), swap(3),
                            eng::delay(kSwapSeconds), swap(4)));
}

void GameScene::selectLaiZiRun() {
    selectLaiZi();
    auto removeBacks = [this] {
        for (int i = 0; i < kBacks; ++i)
            if (eng::Node* back = childByName(backName(i))) removeChild(back);
    };
    auto reshuffle = [this, removeBacks] {
        removeBacks();
        selectLaiZi();
    };
    auto turnOver = [this] {
        if (eng::Node* middle = childByName(backName(kMiddleBack))) middle->setVisible(false);
        CardSprite* wild = CardSprite::create(5, g_tableWildValue, g_tableWildValue);
        if (!wild) return;
        wild->setName(kWildCard);
        wild->setPosition(kFirstBackX + kBackStep * 2, m_visibleSize.height - kShowDepth);
        wild->setScale(kBackScale);
        addChild(wild, kWildZ);
        // From edge-on to face-on.
        wild->runAction(eng::orbit(kTurnSeconds, 1, 0, 270, 90, 0, 0));
    };
    auto land = [this] {
        if (eng::Node* wild = childByName(kWildCard)) removeChild(wild);
        eng::Node* panel = m_headerBar ? m_headerBar->childByTag(kInfoPanelTag) : nullptr;
        auto* slot = panel ? dynamic_cast<CardSprite*>(panel->childByName("landlordcardfront3")) : nullptr;
        if (!slot) return;
        slot->setCardColor(5);
        slot->setCardValue(g_tableWildValue);
    };
    auto fly = [this, removeBacks, land] {
        removeBacks();
        eng::Node* wild = childByName(kWildCard);
        // The card left the table some other way: the slot stays face down.
        if (!wild) return;
        // Into the wild slot wherever the panel shows it (the panel's usual
        // place without one), so the card lands without a jump.
        eng::Vec2 to{kSlotX, m_visibleSize.height - kSlotDepth};
        eng::Node* panel = m_headerBar ? m_headerBar->childByTag(kInfoPanelTag) : nullptr;
        if (eng::Node* slot = panel ? panel->childByName("landlordcardfront3") : nullptr)
            if (slot->parent()) to = convertToNodeSpace(slot->parent()->convertToWorldSpace(slot->position()));
        wild->runAction(eng::spawn(eng::moveTo(kFlightSeconds, to), eng::scaleTo(kFlightSeconds, kSlotScale)));
        runAction(eng::sequence(eng::delay(kFlightSeconds), eng::call(land)));
    };
    runAction(eng::sequence(eng::delay(kStepSeconds), eng::call(reshuffle), eng::delay(kStepSeconds),
                            eng::call(reshuffle), eng::delay(kStepSeconds), eng::call(turnOver),
                            eng::delay(kStepSeconds), eng::call(fly)));
}
