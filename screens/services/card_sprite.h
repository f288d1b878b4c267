// The picture node of one card: a face, a wild-card face or a card back chosen
// by colour and value, raised and lowered by a short move, with a grey overlay
// (child "drawnode") that marks cards under the user's finger. The node has no
// content size: its position is the centre of the card picture, and a scale
// set on it scales the picture and the overlay alike.
//
// Pictures are atlas frames numbered by the card's value: "tao%d.png" (colour
// 0, spade), "xin%d.png" (1, heart), "mei%d.png" (2, club), "fang%d.png" (3,
// diamond), "wang%d.png" (4, joker), "laizi%d.png" (5, wild card) and
// "bg%d.png" (6, card back, value 0). A card whose value is above 0 and equals
// the round's wild value shows the wild picture of its value.
#pragma once

#include "nodes/node.h"
#include "sprites/sprite.h"

class CardSprite : public eng::Node {
public:
    static constexpr float kRaise = 20;
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr int kUpTag = 1;
    static constexpr int kDownTag = 2;
    // Rest and raised heights of a hand card.
    static constexpr int kUpHeight = 105;
    static constexpr int kDownHeight = 85;

    // Null for a colour outside 0..6.
    static CardSprite* create(int colour, int value, int wildValue);
    bool initCard(int colour, int value, int wildValue);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isBecomeGray() const { return m_becomeGray; }
    void setBecomeGray(bool gray);
    int getCardColor() const { return m_cardColor; }
    void setCardColor(int colour) { m_cardColor = colour; }
    int getCardValue() const { return m_cardValue; }
    // A new value changes the picture for colours 0 to 3 and 5 only.
    void setCardValue(int value);

    // Raise or lower by 20 over 0.1 s; a card that is moving ignores both, and
    // both hide the grey overlay.
    void CardUp();
    void CardDown();
    void ChangeToLaiziCard();

    // Null only when someone took the picture child away.
    eng::Sprite* picture() const { return m_picture.get(); }
    // The frame name of a colour and value ("xin14.png"); "" for a colour outside 0..6.
    static std::string frameName(int pictureKind, int value);

protected:
    ~CardSprite() override;

private:
    bool m_selected = false;
    bool m_becomeGray = false;
    int m_cardColor = 0;
    int m_cardValue = 0;
    int m_downCount = 0;
    eng::WeakRef<eng::Sprite> m_picture;   // the picture child
};
