// Picking cards by touch: a tap flips one card, a slide greys a run and flips
// it on release, and a slide that adds cards is completed by the logic into a
// straight or pair straight when it can be. Also the overlay strips that keep
// the fingers off the hand while hosting or while the user cannot beat the play.
#include <algorithm>

#include "core/director.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "GameScene";

bool inside(eng::Vec2 p, float x, float y, float w, float h) { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
}  // namespace

eng::Vec2 GameScene::cardCorner(const CardSprite* card) const {
    eng::Vec2 world = card->parent() ? card->parent()->convertToWorldSpace(card->position()) : card->position();
    return {world.x - kCardWidth / 2, world.y - 85};
}

int GameScene::findCard(eng::Vec2 point, bool) {
    const int n = static_cast<int>(m_handCards.size());
    for (int i = 0; i < n; ++i) {
        const eng::Vec2 c = cardCorner(m_handCards[i]);
        bool hit;
        if (i == 0)
            hit = inside(point, c.x, c.y, kCardWidth, kCardHeight);
        else if (i == n - 1)
            hit = inside(point, 0, c.y, c.x + kStrip, kCardHeight);
        else
            hit = inside(point, c.x, c.y, kStrip, kCardHeight);
        if (hit) return i;
    }
    return -1;
}

bool GameScene::onTouchBegan(const eng::Touch& touch) {
    m_sweptCards.clear();
    m_touchStart = convertToNodeSpace(touch.location);
    m_touchNow = m_touchStart;
    const int i = findCard(m_touchStart, false);
    if (i >= 0) m_handCards[i]->setBecomeGray(true);
    return true;
}

void GameScene::onTouchMoved(const eng::Touch& touch) {
    m_touchMove = convertToNodeSpace(touch.location);
    m_touchNow = m_touchMove;
    move(touch);
}

void GameScene::onTouchEnded(const eng::Touch&) { touchEndControl(); }

void GameScene::onTouchCancelled(const eng::Touch&) { touchEndControl(); }

void GameScene::move(const eng::Touch&) {
    const int a = findCard(m_touchStart, false);
    const int b = findCard(m_touchMove, false);
    if (a == -1 || b == -1) return;
    for (CardSprite* card : m_handCards)
        if (card->isBecomeGray()) card->setBecomeGray(false);
    for (int i = std::min(a, b); i <= std::max(a, b); ++i) m_handCards[i]->setBecomeGray(true);
}

void GameScene::touchEndControl() {
    m_selectedCards.clear();
    CCard cards[20] = {};
    int n = 0;
    int up = 0;
    for (CardSprite* card : m_handCards) {
        const bool grey = card->isBecomeGray(), raised = card->isSelected();
        if (grey == raised || n >= 20) continue;
        cards[n].color = card->getCardColor();
        cards[n].value = card->getCardValue();
        ++n;
        if (grey) ++up;
    }

    // Each card's state after this touch, decided once: a card the finger
    // crossed twice, or one the completion names twice, ends in one state.
    std::vector<bool> raise(m_handCards.size(), false);
    bool completed = false;
    if (up > 0 && n > 1 && ddzProject::CardsPrompt(&n, cards) != -1) {
        completed = true;
        n = std::clamp(n, 0, 20);
        std::vector<bool> used(static_cast<std::size_t>(n), false);
        for (std::size_t h = 0; h < m_handCards.size(); ++h) {
            for (int k = 0; k < n; ++k) {
                if (used[k] || cards[k].color != m_handCards[h]->getCardColor() ||
                    cards[k].value != m_handCards[h]->getCardValue())
                    continue;
                used[k] = true;
                raise[h] = true;
                break;
            }
        }
    }
    if (!completed) {
        for (std::size_t h = 0; h < m_handCards.size(); ++h)
            raise[h] = m_handCards[h]->isBecomeGray() != m_handCards[h]->isSelected();
    }
    for (std::size_t h = 0; h < m_handCards.size(); ++h) {
        CardSprite* card = m_handCards[h];
        if (raise[h])
            card->CardUp();
        else if (card->isSelected())
            card->CardDown();
        card->setBecomeGray(false);
    }
    // The selection is what ends up raised: a card still moving (from the deal
    // or the previous touch) keeps its state and is listed by it.
    for (CardSprite* card : m_handCards)
        if (card->isSelected()) m_selectedCards.push_back(card);
}

void GameScene::Greater(int hosting) {
    eng::Sprite* strip = eng::Sprite::createWithFrameName("img_ddz_zi_bg.png");
    strip->setPosition(m_visibleSize.width / 2, 109);
    if (hosting) {
        strip->setName("hostingbg");
        addChild(strip, 999);
    } else {
        addChild(strip, 25);
        strip->setName("ybqshake");
        eng::Sprite* text = eng::Sprite::createWithFrameName("img_zi_tishi_text.png");
        text->setPosition(strip->contentSize().width / 2, strip->contentSize().height / 2);
        strip->addChild(text);
    }
    auto guard = eng::TouchListener::make();
    guard->setSwallowTouches(true);
    guard->onBegan = [this](const eng::Touch& touch) {
        const eng::Vec2 p = convertToNodeSpace(touch.location);
        return inside(p, 0, 0, kGuardWidth, kGuardHeight);
    };
    guard->onMoved = [](const eng::Touch&) {};
    guard->onEnded = [](const eng::Touch&) { eng::logf(eng::LogPriority::Debug, kTag, "123"); };
    eng::Director::instance().events().addTouchListener(guard, strip);
}
