// How the table shows cards: the user's hand fanned out from the centre, the
// close-up after a play, the three played-card layouts, the computers'
// remaining cards face up, their count badges and, at endgame tables, their
// hands face up along the top.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actions/actions.h"
#include "screens/services/audio_manager.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "GameScene";
// Seconds per place from the centre, so a card's travel time grows with its distance in the fan.
constexpr float kSpreadStep = 0.1f;
constexpr float kCloseUpSeconds = 0.1f;
constexpr float kPlayedSeconds = 0.1f;
constexpr float kPlayedY = 236;
constexpr float kCloseUpY = 85.5f;
}  // namespace

// The wild value is read when the node is made, which is why hands laid out earlier are rebuilt
// once a wild value applies. The result can be null, and callers skip such a card.
CardSprite* GameScene::makeCard(const CCard& card) { return CardSprite::create(card.color, card.value, g_tableWildValue); }

void GameScene::logCard(const CCard& card) {
    eng::logf(eng::LogPriority::Debug, kTag, "(color:%d,value:%d,laiValue:%d)", card.color, card.value,
              g_tableWildValue);
}

// Mode 0 redraws both count badges and sorts the user's hand. Mode 1 touches a badge only when
// that seat holds 20 cards, and re-lays the user's hand only at 20 cards or when it contains a
// wild card. If the facade gives no cards, the table stays as it was.
void GameScene::PrintNowCards(int mode) {
    CCard *left = nullptr, *center = nullptr, *right = nullptr;
    if (ddzProject::GetCards(&left, &center, &right) != 0) return;
    const int leftCount = ddzProject::GetCardsCount(0);
    const int rightCount = ddzProject::GetCardsCount(2);
    if (isEndgame()) showFaceUpHand(0, left, leftCount);
    if (mode == 0 || (mode == 1 && leftCount == 20)) showLRCount("playerLeftCardBg", leftCount, getPostionOfWord(2, 0));
    if (isEndgame()) showFaceUpHand(2, right, rightCount);
    if (mode == 0 || (mode == 1 && rightCount == 20))
        showLRCount("playerRightCardBg", rightCount, getPostionOfWord(2, 2));

    const int n = std::clamp(ddzProject::GetCardsCount(1), 0, 20);
    // Taken from the nodes on the table before they are cleared below; the later steps still need
    // the answer once the list is empty.
    const bool wildInHand =
        g_tableWildValue != 0 && std::any_of(m_handCards.begin(), m_handCards.end(), [](CardSprite* c) {
            return c->getCardValue() == g_tableWildValue;
        });
    // In the other cases new nodes are appended to m_handCards, so a 17-card deal in mode 0 relies
    // on the list being empty beforehand.
    if (n == 20 || wildInHand) {
        clearCards(m_handCards);
        // The selection pointed at the nodes just removed.
        m_selectedCards.clear();
    }
    eng::logf(eng::LogPriority::Debug, kTag, "Center Cards:");
    for (int i = 0; i < n; ++i) {
        // The 17 cards are already on the table, so the loop stops at the first one. With a wild
        // card in hand the nodes were just removed, and all 17 have to be made again.
        if (mode == 1 && n == 17) {
            eng::logf(eng::LogPriority::Debug, kTag, "again playCard");
            if (!wildInHand) break;
        }
        CardSprite* card = makeCard(center[i]);
        if (!card) continue;
        logCard(center[i]);
        addChild(card, 20 - i);
        m_handCards.push_back(card);
    }
    if (mode == 0 || (mode == 1 && n == 20) || wildInHand) {
        if (mode == 0) {
            std::stable_sort(m_handCards.begin(), m_handCards.end(), SortCard);
            // Index 0 gets the highest order because the layouts put it rightmost: each card
            // covers the right part of its left neighbour and leaves a strip of it visible.
            for (std::size_t i = 0; i < m_handCards.size(); ++i)
                m_handCards[i]->setLocalZOrder(20 - static_cast<int>(i));
        }
        myCardPostion(isEndgame() ? 1 : 0);
    }
}

// Stacks the hand at the centre and fans it out. Index n / 2 is the middle card and lower indices
// go to the right. An endgame hand is re-sorted ascending first and may have any size.
void GameScene::myCardPostion(int endgame) {
    if (endgame) {
        std::stable_sort(m_handCards.begin(), m_handCards.end(), EndingSortCard);
        for (std::size_t i = 0; i < m_handCards.size(); ++i) m_handCards[i]->setLocalZOrder(21 - static_cast<int>(i));
    }
    const int n = static_cast<int>(m_handCards.size());
    const int h = n / 2;
    bool odd;
    float step;
    if (endgame) {
        odd = n % 2 == 1;
        // Half of 17 is 8 in integer division, so this is the 17-card deal.
        step = kSpreadStep;
    } else if (h == 8) {
        odd = true;
        // Half of 20 is 10. The zero step makes every move last 0 s, so this hand appears spread
        // without a visible fan.
        step = kSpreadStep;
    } else if (h == 10) {
        odd = false;
        step = 0;
    } else {
        return;   // rooms spread only the deal and the landlord's hand
    }
    for (int i = 0; i < n; ++i) {
        CardSprite* card = m_handCards[i];
        card->stopAllActions();
        card->setPosition(m_visibleSize.width / 2, kHandY);
        card->runAction(odd ? oddCardMove(n, h, i, step, nullptr) : evenCardMove(n, h, i, step, nullptr));
    }
}

// With 17 cards m is 8: index 0 goes to half + 320 and index 16 to half - 320, each in 0.8 s at a
// step of 0.1, while index 8 stays at the centre.
eng::ActionPtr GameScene::oddCardMove(int, int m, int i, float s, eng::ActionPtr fallback) {
    const float half = m_visibleSize.width / 2;
    if (i == m) return eng::moveTo(s, {half, kHandY});
    if (i > m) return eng::moveTo((i - m) * s, {half - 40.0f * (i - m), kHandY});
    if (i < m) return eng::moveTo((m - i) * s, {half + 40.0f * (m - i), kHandY});
    return fallback;
}

// An even hand has no middle card, so indices m - 1 and m sit 20 to the right and left of the
// centre. With 20 cards the ends are index 0 at half + 380 and index 19 at half - 380.
eng::ActionPtr GameScene::evenCardMove(int, int m, int i, float s, eng::ActionPtr fallback) {
    const float half = m_visibleSize.width / 2;
    if (i > m) return eng::moveTo((i - m) * s, {half - 20 - 40.0f * (i - m), kHandY});
    if (i == m) return eng::moveTo(s, {half - 20, kHandY});
    if (i == m - 1) return eng::moveTo(s, {half + 20, kHandY});
    if (i < m - 1) return eng::moveTo((m - 1 - i) * s, {half + 20 + 40.0f * (m - 1 - i), kHandY});
    return fallback;
}

// The order matters: playCardAction takes the selected cards out of the hand while the selection
// still lists them, and remainCard then centres what is left by the reduced count. The played
// nodes stay children of the table.
void GameScene::dealCard() {
    playCardAction();
    m_selectedCards.clear();
    remainCard();
}

void GameScene::playCardAction() {
    std::stable_sort(m_selectedCards.begin(), m_selectedCards.end(), SortCard);
    const int n = static_cast<int>(m_selectedCards.size());
    const float cx = m_visibleSize.width / 2;
    if (n == 1) {
        CardSprite* card = m_selectedCards[0];
        card->stopAllActions();
        card->setScale(0.5f);
        card->runAction(eng::moveTo(kPlayedSeconds, {cx, kPlayedY}));
    } else if (n >= 2) {
        // Integer division: five cards give (80 + 43) / 2 = 61, so the first card goes to cx -
        // 29.5 and the last to cx + 50.5.
        const int k = ((n - 1) * 20 + 43) / 2;
        const int z = m_selectedCards[0]->localZOrder();
        for (int i = 0; i < n; ++i) {
            CardSprite* card = m_selectedCards[i];
            card->stopAllActions();
            card->setScale(0.5f);
            card->runAction(eng::moveTo(kPlayedSeconds, {cx - k + 31.5f + 20.0f * i, kPlayedY}));
            // Orders rise from the first card's, so each card overlaps the one to its left, the
            // reverse of the stacking in the hand.
            card->setLocalZOrder(z + i);
        }
    }
    // This overload edits m_handCards only, so walking m_selectedCards here stays valid.
    for (CardSprite* card : m_selectedCards) deleteDealCard(card);
    AudioManager::getInstance()->cardSound(0);
}

// Drops the pointer from the hand and leaves the node on the table, where it is still moving to
// the played row. A card that is not in the hand changes nothing.
void GameScene::deleteDealCard(CardSprite* card) {
    auto it = std::find(m_handCards.begin(), m_handCards.end(), card);
    if (it != m_handCards.end()) m_handCards.erase(it);
}

// Unlike the single-card overload, this one also removes the nodes from the table.
void GameScene::deleteDealCard(std::vector<CardSprite*>& cards) { clearCards(cards); }

void GameScene::remainCard() {
    for (std::size_t i = 0; i < m_handCards.size(); ++i) {
        m_handCards[i]->setBecomeGray(false);
        remainingCardAction(m_handCards[i], static_cast<int>(i));
    }
}

// Closes the gap left by a play. Five cards land from half + 80 down to half - 80; four land at
// half + 70, + 30, - 10 and - 50. Running actions are stopped first so that an unfinished move
// cannot compete with this one.
void GameScene::remainingCardAction(CardSprite* card, int i) {
    card->setSelected(false);
    const int n = static_cast<int>(m_handCards.size());
    const int h = n / 2;
    const float half = m_visibleSize.width / 2;
    const float x = n % 2 == 1 ? half + (h - i) * 40.0f : half - 10 + (h - i) * 40.0f;
    card->stopAllActions();
    card->runAction(eng::moveTo(kCloseUpSeconds, {x, kCloseUpY}));
}

// Appends to the seat's played list, so its previous play must have been removed before the call.
// A seat other than 0 or 2, or null cards, does nothing, not even the sound.
void GameScene::AIPlayRealCard(int seat, const CCard* cards, int count, int type) {
    if (!cards || (seat != 0 && seat != 2)) return;
    std::vector<CardSprite*>& played = seat == 0 ? m_leftPlayed : m_rightPlayed;
    count = std::clamp(count, 0, 20);
    int made = 0;
    for (int i = 0; i < count; ++i)
        if (CardSprite* card = makeCard(cards[i])) played.push_back(card), ++made;
    // A wild card is drawn as the card it stands for in this play.
    if (made == count && count > 1 && g_tableWildValue > 0) {
        // A copy, because the change takes a writable array and the caller's cards are const. It
        // runs before the layout, while the nodes are still in the order of the array; a failed
        // node would break that match, hence the test on made.
        CCard play[20] = {};
        std::copy(cards, cards + count, play);
        LaiziCardsChange(seat, count, play, type);
    }
    if (seat == 0)
        showLeftCards();
    else
        showRightCards();
    AudioManager::getInstance()->cardSound(0);
}

void GameScene::showLeftCards() {
    std::stable_sort(m_leftPlayed.begin(), m_leftPlayed.end(), SortCard);
    for (std::size_t i = 0; i < m_leftPlayed.size(); ++i) {
        CardSprite* card = m_leftPlayed[i];
        card->setScale(0.4f);
        card->setPosition(210 + 20.0f * i, m_visibleSize.height - 175);
        // Nodes already on the table are only moved, so the row can be laid out again without
        // adding a card twice.
        if (!card->parent()) addChild(card, static_cast<int>(i));
    }
}

// Grows leftwards from x = 750 in the order the cards were given, without sorting. Falling orders
// keep the card further right on top, as in the left row.
void GameScene::showRightCards() {
    for (std::size_t i = 0; i < m_rightPlayed.size(); ++i) {
        CardSprite* card = m_rightPlayed[i];
        card->setScale(0.4f);
        card->setPosition(750 - 20.0f * i, m_visibleSize.height - 175);
        if (!card->parent()) addChild(card, 20 - static_cast<int>(i));
    }
}

// The length comes from the facade's count for the seat, so the array must hold at least that many
// cards. The nodes join the played lists, and clearing those lists removes them too.
void GameScene::turnOver(int seat, const CCard* cards) {
    if (!cards || (seat != 0 && seat != 2)) return;
    const int n = std::clamp(ddzProject::GetCardsCount(seat), 0, 20);
    for (int i = 0; i < n; ++i) {
        CardSprite* card = makeCard(cards[i]);
        if (!card) continue;
        card->setScale(0.4f);
        if (seat == 0) {
            card->setPosition(215 + 15.0f * i, m_visibleSize.height - 175);
            addChild(card, i);
            m_leftPlayed.push_back(card);
        } else {
            eng::logf(eng::LogPriority::Debug, kTag, "(%d %d) ", cards[i].color, cards[i].value);
            card->setPosition(745 - 15.0f * i, m_visibleSize.height - 175);
            addChild(card, 20 - i);
            m_rightPlayed.push_back(card);
        }
    }
}

// Any name but the left badge's is treated as the right one. The position is used only when the
// badge is created; later calls just change the number.
void GameScene::showLRCount(const std::string& name, int count, eng::Vec2 position) {
    const bool left = name == "playerLeftCardBg";
    eng::Node* badge = childByName(name);
    if (!badge) {
        m_countBadge = eng::Sprite::createWithFrameName("img_dp_bm.png");
        m_countBadge->setAnchorPoint(left ? eng::Vec2{0, 1} : eng::Vec2{1, 1});
        m_countBadge->setPosition(position);
        m_countBadge->setName(name);
        addChild(m_countBadge);
        eng::logf(eng::LogPriority::Debug, kTag, "*********");
        badge = m_countBadge;
    }
    // A reference to the member, so a label made below is kept for the next call. Whoever removes
    // a badge must also null its label, or the new badge stays without a number.
    eng::Label*& label = left ? m_leftCountLabel : m_rightCountLabel;
    if (!label) {
        label = eng::Label::createWithCharMap("", "img_difen_nub.png", 17, 21, '0');
        // The badge this seat's label belongs on: its own, whichever was made last.
        label->setPosition(badge->contentSize().width / 2, badge->contentSize().height / 2);
        badge->addChild(label);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    label->setText(text);
}

void GameScene::showCardCount(int seat) {
    if (seat == 0)
        showLRCount("playerLeftCardBg", ddzProject::GetCardsCount(0), getPostionOfWord(2, 0));
    else if (seat == 2)
        showLRCount("playerRightCardBg", ddzProject::GetCardsCount(2), getPostionOfWord(2, 2));
}

// Shows a computer's hand on m_faceUpNode, which must exist by then. A 17-card hand already on
// show is left alone while there is no wild value.
void GameScene::showFaceUpHand(int seat, const CCard* cards, int c) {
    if (!cards) return;
    c = std::clamp(c, 0, 20);
    std::vector<CardSprite*>& hand = seat == 0 ? m_leftFaceUp : m_rightFaceUp;
    const float y = m_visibleSize.height - 100;
    auto add = [&](int i, float x, int z) {
        CardSprite* card = makeCard(cards[i]);
        if (!card) return;
        logCard(cards[i]);
        card->setScale(0.4f);
        card->setPosition(x, y);
        m_faceUpNode->addChild(card, z);
        hand.push_back(card);
    };
    // Replaces the nodes, so they carry the current wild value and count. For seat 0 it runs left
    // to right from x = 217, opposite to the first layout below.
    auto rebuild = [&] {
        for (CardSprite* card : hand) m_faceUpNode->removeChild(card);
        hand.clear();
        for (int i = 0; i < c; ++i) {
            if (seat == 0)
                add(i, 217 + 13.0f * i, i);
            else
                add(i, 757 - 13.0f * i, 20 - i);
        }
    };
    // First layout: it appends without removing anything, so it counts on an empty list. With 17
    // cards, seat 0 runs from x = 411 for index 0 down to 203 for index 16, and seat 2 from 757
    // down to 549.
    if (c <= 17 && hand.size() <= 16) {
        for (int i = 0; i < c; ++i) {
            if (seat == 0)
                add(i, 190 + 13.0f * (c - i), 17 - i);
            else
                add(i, 757 - 13.0f * i, 20 - i);
        }
    } else if (c <= 17 && g_tableWildValue != 0) {
        rebuild();
    } else if (c > 17 && !hand.empty()) {
        rebuild();
    }
}
