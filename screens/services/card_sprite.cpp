/*
 * Shows one playing card as a picture sprite with a grey overlay above it, and raises or lowers it
 * when it is selected. create checks the colour and initCard builds both children; the later
 * methods swap the picture's frame, toggle the overlay or run a tagged move. The selected flag and
 * the count of running actions together decide whether a move may start.
 */
#include "screens/services/card_sprite.h"

#include <cmath>
#include <cstdio>

#include "actions/actions.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "CardSprite";
// Indexed by picture kind. A card's colour serves as its kind, except that a wild card uses
// kWildKind.
constexpr const char* kPictures[7] = {"tao%d.png", "xin%d.png", "mei%d.png", "fang%d.png",
                                      "wang%d.png", "laizi%d.png", "bg%d.png"};
constexpr int kWildKind = 5;
}  // namespace

// Kind 1 with value 12 gives "xin12.png"; a kind outside 0 to 6 gives an empty name.
std::string CardSprite::frameName(int pictureKind, int value) {
    if (pictureKind < 0 || pictureKind > 6) return "";
    char name[32];
    std::snprintf(name, sizeof name, kPictures[pictureKind], value);
    return name;
}

CardSprite* CardSprite::create(int colour, int value, int wildValue) {
    if (colour < 0 || colour > 6) {
        eng::logf(eng::LogPriority::Warn, kTag, "no card of colour %d", colour);
        return nullptr;
    }
    auto* card = new CardSprite();
    if (!card->initCard(colour, value, wildValue)) return nullptr;
    return card;
}

CardSprite::~CardSprite() = default;

bool CardSprite::initCard(int colour, int value, int wildValue) {
    // Only the picture turns wild; m_cardColor keeps the real colour. The test for value > 0 keeps
    // a value of 0 from matching a wildValue of 0.
    const int kind = value > 0 && value == wildValue ? kWildKind : colour;
    eng::Sprite* picture = eng::Sprite::createWithFrameName(frameName(kind, value));
    m_picture = picture;
    m_cardColor = colour;
    m_cardValue = value;
    m_selected = false;
    m_downCount = 0;
    addChild(picture);
    eng::Sprite* gray = eng::Sprite::createWithFrameName("img_kp_hui.png");
    gray->setName("drawnode");
    gray->setVisible(false);
    addChild(gray);
    m_becomeGray = false;
    return true;
}

void CardSprite::setBecomeGray(bool gray) {
    if (eng::Node* overlay = childByName("drawnode")) overlay->setVisible(gray);
    m_becomeGray = gray;
}

// Only kinds 0 to 3 and the wild kind get a new picture; for the others just the stored value
// changes.
void CardSprite::setCardValue(int value) {
    if (value != m_cardValue) {
        const int c = m_cardColor;
        eng::Sprite* picture = m_picture.get();
        if (picture && ((c >= 0 && c <= 3) || c == kWildKind)) picture->setFrame(frameName(c, value));
    }
    m_cardValue = value;
}

// Ignored while an action runs or the card is already up, though the grey overlay is cleared
// either way. The flag is set at once, before the move ends.
void CardSprite::CardUp() {
    if (numberOfRunningActions() == 0 && !m_selected) {
        auto up = eng::moveBy(kMoveSeconds, {0, kRaise});
        up->setTag(kUpTag);
        runAction(std::move(up));
        m_selected = true;
        // A card already at kUpHeight drops the move just started, so it does not climb further,
        // yet still counts as selected.
        if (static_cast<int>(positionY()) >= kUpHeight) stopActionByTag(kUpTag);
        m_downCount = 0;
    }
    setBecomeGray(false);
}

void CardSprite::CardDown() {
    if (numberOfRunningActions() == 0 && m_selected) {
        auto down = eng::moveBy(kMoveSeconds, {0, -kRaise});
        down->setTag(kDownTag);
        runAction(std::move(down));
        m_selected = false;
        if (static_cast<int>(positionY()) <= kDownHeight) stopActionByTag(kDownTag);
        m_downCount += 1;
        if (m_downCount > 1) eng::logf(eng::LogPriority::Debug, kTag, "count:%d", m_downCount);
    }
    setBecomeGray(false);
}

// Changes the picture alone; colour and value stay as they were.
void CardSprite::ChangeToLaiziCard() {
    if (eng::Sprite* picture = m_picture.get()) picture->setFrame(frameName(kWildKind, m_cardValue));
}
