/*
 * Builds a dialog showing one level's winning line as a horizontal strip of cards, with an arrow
 * between successive plays. Show opens the layer, lays out the fixed pictures and the close
 * button, then asks line for the plays and places them from left to right. line starts from a
 * written table and recolours its cards to match the level's deal. The static startX carries the
 * layout from play to play: each arrow's x is stored there, and the next play is measured from it.
 */
#include "screens/dialogs/play_order_dialog.h"

#include <algorithm>
#include <string>

#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/card_sprite.h"
#include "session/ddz_project.h"
#include "widgets/scroll_view.h"

namespace df = dialog_frame;

// Handed to openDialog when the dialog opens and to closeAnimated by the close button, so both
// work on the same flag.
bool PlayOrderDialog::isOpen = false;
// The x of the last arrow placed, or 0 while the first play is being laid out.
float PlayOrderDialog::startX = 0;

PlayOrderDialog::~PlayOrderDialog() = default;

namespace {
// The layer is opened under this name and middlePos passes both names on to find its place, so
// each name must stay the same in both uses.
constexpr const char* kLayer = "playorderlayer";
constexpr const char* kBackground = "playorderbg";
constexpr float kFirstX = 93, kCardGap = 35, kArrowGap = 63, kAfterArrow = 25 + 63, kEndMargin = 30;

using Play = PlayOrderDialog::Play;

// The winning line of each level as (colour, value) pairs, in play order.
// The colours are those the level's written deal names; the dealt cards may
// carry others (equal cards are spread over the colours when dealt), so
// `line` takes each card from the deal itself.
const std::vector<std::vector<Play>>& writtenLines() {
    // Built on the first call and kept. Level 1 is at index 0, so callers subtract one.
    static const std::vector<std::vector<Play>> lines = {
        {{{1, 15}, {2, 15}, {3, 15}, {0, 3}, {1, 3}},
         {{1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}},
         {{2, 10}},
         {{0, 4}, {1, 4}, {2, 4}, {3, 4}}},
        {{{0, 8}, {1, 8}, {0, 9}, {1, 9}, {0, 10}, {1, 10}, {0, 11}, {1, 11}},
         {{2, 9}},
         {{4, 16}},
         {{2, 15}},
         {{3, 15}},
         {{0, 7}, {1, 7}, {2, 7}, {1, 6}}},
        {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}},
         {{0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}},
         {{0, 8}, {1, 8}, {2, 8}, {0, 9}, {1, 9}, {2, 9}, {0, 14}, {1, 14}, {0, 4}, {1, 4}}},
        {{{0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}},
         {{0, 15}, {1, 15}},
         {{0, 3}, {1, 3}, {2, 3}, {0, 6}},
         {{0, 14}, {1, 14}, {2, 14}, {1, 8}}},
        {{{1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}},
         {{0, 15}, {1, 15}, {2, 15}, {3, 15}},
         {{0, 14}, {1, 14}},
         {{0, 3}, {1, 3}, {2, 3}, {0, 7}},
         {{2, 13}}},
        {{{1, 7}, {2, 7}, {3, 7}, {0, 8}},
         {{0, 15}},
         {{0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}},
         {{1, 15}}},
        {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}},
         {{2, 14}, {3, 14}},
         {{0, 9}, {1, 9}, {2, 9}, {0, 10}, {1, 10}, {2, 10}, {0, 15}, {1, 8}}},
        {{{1, 15}},
         {{0, 5}, {1, 5}, {2, 5}, {0, 4}},
         {{1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}},
         {{1, 13}, {2, 13}},
         {{0, 7}, {1, 7}, {2, 7}, {2, 6}},
         {{4, 16}}},
        {{{0, 6}, {1, 6}, {2, 6}, {1, 15}},
         {{0, 12}, {1, 12}, {2, 12}, {2, 5}, {3, 5}},
         {{0, 7}, {0, 8}, {0, 9}, {0, 10}, {0, 11}}},
        {{{0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}},
         {{0, 11}, {1, 11}, {2, 12}, {3, 12}, {2, 13}, {3, 13}},
         {{1, 15}, {2, 15}, {3, 15}, {1, 7}},
         {{4, 16}}},
    };
    return lines;
}

// Play and index are joined without a separator, so names stay unique only while a line has at
// most ten plays: play 1 card 11 and play 11 card 1 would both be "count111".
std::string cardName(int play, int index) { return "count" + std::to_string(play) + std::to_string(index); }
}  // namespace

std::vector<Play> PlayOrderDialog::line(int level) {
    // The table has ten levels. Any other number gives an empty line, and Show then opens with an
    // empty strip.
    if (level < 1 || level > 10) return {};
    // A copy, because the colours are changed below and the static table must stay as written.
    std::vector<Play> plays = writtenLines()[level - 1];
    CCard dealt[MAX_PLAY_CARDS] = {};
    // The deal is looked up by a number made from the level: level 3 asks for 4030. Without a deal
    // the line keeps its written colours.
    const int n = ddzProject::GetCrackDealCards(4000 + 10 * level, dealt, MAX_PLAY_CARDS);
    if (n <= 0) return plays;
    // Each card of the line is one of the dealt cards: the one it names when
    // dealt so, else the first dealt card of its value not yet taken.
    std::vector<bool> taken(n, false);
    // Marks which cards found their exact match, laid out like plays, so that the second pass
    // handles only the rest.
    std::vector<std::vector<bool>> matched;
    // Exact matches are taken for the whole line first. Otherwise a card that needs a substitute
    // could use up a dealt card that a later play names exactly.
    for (Play& play : plays) {
        matched.emplace_back(play.size(), false);
        for (std::size_t i = 0; i < play.size(); ++i)
            for (int k = 0; k < n; ++k)
                if (!taken[k] && dealt[k].color == play[i].color && dealt[k].value == play[i].value) {
                    taken[k] = true;
                    matched.back()[i] = true;
                    break;
                }
    }
    // Suppose the line names colours 0 and 1 of a value and the deal holds 1 and 2: the first pass
    // gives 1 to its namesake, and here the other card becomes 2. A card with no dealt one left
    // keeps its written colour.
    for (std::size_t p = 0; p < plays.size(); ++p)
        for (std::size_t i = 0; i < plays[p].size(); ++i) {
            if (matched[p][i]) continue;
            for (int k = 0; k < n; ++k)
                if (!taken[k] && dealt[k].value == plays[p][i].value) {
                    taken[k] = true;
                    plays[p][i].color = dealt[k].color;
                    break;
                }
        }
    return plays;
}

eng::Vec2 PlayOrderDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 115, 150, x, y); }

// Here x is the preceding arrow's position. With an arrow at 291, the next play's cards stand at
// 379, 414, 449 and so on. The name set here is what arrowCreate and the end of Show look up.
void PlayOrderDialog::cardCreate(eng::Node* strip, eng::Node* card, int play, int index, float x) {
    card->setName(cardName(play, index));
    const float cx = play == 0 && index == 0 ? kFirstX : x + kAfterArrow + kCardGap * index;
    card->setPosition(cx, strip->contentSize().height / 2);
    strip->addChild(card);
}

// For a single card that needs no name; it lands where index 0 of the named form would.
void PlayOrderDialog::cardCreate(eng::Node* strip, eng::Node* card, float x, bool first) {
    card->setPosition(first ? kFirstX : x + kAfterArrow, strip->contentSize().height / 2);
    strip->addChild(card);
}

eng::Node* PlayOrderDialog::arrowCreate(eng::Node* strip, int play, int index) {
    return arrowCreate(strip, strip->childByName(cardName(play, index)));
}

eng::Node* PlayOrderDialog::arrowCreate(eng::Node* strip, eng::Node* card) {
    // With no card to stand beside, no arrow is made, and Show leaves startX unchanged.
    if (!card) return nullptr;
    eng::Sprite* arrow = eng::Sprite::createWithFrameName("img_ddz_cj_bg04.png");
    arrow->setAnchorPoint({0, 0.5f});
    arrow->setPosition(card->positionX() + kArrowGap, card->positionY());
    strip->addChild(arrow);
    return arrow;
}

void PlayOrderDialog::Show(int level) {
    df::DialogLayer* layer = df::openDialog("PlayOrderDialog", kLayer, isOpen);
    if (!layer) return;
    const float s = eng::Director::instance().visibleSize().height / 640;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "img_ddz_cj_bg02.png", eng::PictureSource::Frame,
                                        {26 / s, 0}, df::BackgroundScale::Frame);
    // On a screen taller than the design's shape the height-made scale is held
    // to what the width allows.
    const eng::Size v = eng::Director::instance().visibleSize();
    // Replaces the scale addBackground was asked for. At 1024 x 768 the height gives 1.2 and the
    // width about 1.07, so the width decides.
    bg->setScale(std::min(v.height / 640, v.width / 960));
    const eng::Size size = bg->contentSize();

    eng::Sprite* edge = eng::Sprite::createWithFrameName("img_ddz_cj_bian.png");
    edge->setAnchorPoint({0, 1});
    edge->setPosition(middlePos(819, 201));
    bg->addChild(edge);
    eng::Sprite* title = eng::Sprite::createWithFrameName("img_ddz_cj_zi01.png");
    title->setAnchorPoint({0, 1});
    title->setPosition(middlePos(493, 433));
    bg->addChild(title);

    // The button sits inside the layer, so its callback holds only a weak handle and does not keep
    // the layer alive.
    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* close = df::makeButton("btn_normal_x01.png", "btn_pressed_x01.png", "", eng::PictureSource::Frame, {},
                                        [weakLayer] { df::closeAnimated(weakLayer.get(), isOpen, false); });
    close->setName("closebtn");
    close->setAnchorPoint({0, 1});
    close->setPosition(middlePos(855, 129));
    bg->addChild(close);

    eng::ScrollView* strip = eng::ScrollView::create();
    strip->setName("strip");
    // Must be set before any card is added, since cards are centred on half this height.
    strip->setContentSize({size.width - 125, size.height - 130});
    strip->setBounceEnabled(true);
    strip->setAnchorPoint({0, 0});
    strip->setDirection(eng::ScrollView::Direction::Horizontal);
    strip->setPosition(middlePos(225, 420));
    bg->addChild(strip);

    const std::vector<Play> plays = line(level);
    // The value is static and would otherwise still hold the last arrow of an earlier opening.
    startX = 0;
    for (std::size_t p = 0; p < plays.size(); ++p) {
        const Play& play = plays[p];
        const bool last = p + 1 == plays.size();
        // A lone card before the last play goes unnamed and is passed to arrowCreate directly. The
        // last play is named even when single, because its end is looked up by name.
        const bool unnamedSingle = play.size() == 1 && !last;
        eng::Node* lastCard = nullptr;
        for (std::size_t i = 0; i < play.size(); ++i) {
            CardSprite* card = CardSprite::create(play[i].color, play[i].value, 0);
            if (!card) continue;
            if (unnamedSingle)
                cardCreate(strip, card, startX, p == 0);
            else
                cardCreate(strip, card, static_cast<int>(p), static_cast<int>(i), startX);
            lastCard = card;
        }
        if (!last) {
            // In level 1 the first play's fifth card is at 88 + 4 x 35 = 228, so its arrow is at
            // 291 and the second play starts at 379.
            if (eng::Node* arrow = unnamedSingle ? arrowCreate(strip, lastCard)
                                                 : arrowCreate(strip, static_cast<int>(p),
                                                               static_cast<int>(play.size()) - 1))
                startX = arrow->positionX();
        } else if (eng::Node* end = strip->childByName(cardName(static_cast<int>(p),
                                                                static_cast<int>(play.size()) - 1))) {
            // The scrolled width reaches 93 past the last card: level 1 ends at 961, giving 1054.
            strip->setInnerContainerSize({end->positionX() + kArrowGap + kEndMargin, strip->contentSize().height / 2});
        }
    }

    // Attached to the background, not the strip, so it stays in place while the plays scroll.
    eng::Sprite* mark = eng::Sprite::createWithFrameName("img_ddz_cj_bg03.png");
    mark->setAnchorPoint({0, 1});
    mark->setPosition(middlePos(19, 111));
    bg->addChild(mark);
}
