/*
 * Runs a prize page where the player turns one of five cards. Show builds the page with its later
 * buttons hidden and makes flip the layer's touch handler. flip finds the touched card, draws and
 * credits its prize, shares the remaining prizes among the other cards and starts turn on each,
 * which calls reveal halfway. Node tags carry the page's state: the title's tag tells whether a
 * card was already turned. Show also copies the round's figures, so the detail button can hand
 * them to the settlement page.
 */
#include "screens/dialogs/dormant/luck_flip_dialog.h"

#include <array>
#include <memory>
#include <string>

#include "actions/actions.h"
#include "cards/utils.h"
#include "core/director.h"
#include "events/events.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/settlement_dialog.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "text/label.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool LuckFlipDialog::isOpen = false;

LuckFlipDialog::~LuckFlipDialog() = default;

namespace {
constexpr const char* kLayer = "luckfliplayer";
constexpr const char* kBackground = "luckflipbg";
constexpr float kDx = 109, kDy = 89;
constexpr int kCards = 5;

using Round = std::array<int, 16>;

// Places a child by its top-left corner in design points. The conversion finds the background by
// name, so the background must already be on the layer.
eng::Node* addAt(eng::Node* bg, eng::Node* child, float x, float y, float scale = 1) {
    child->setAnchorPoint({0, 1});
    child->setScale(scale);
    child->setPosition(LuckFlipDialog::middlePos(x, y));
    bg->addChild(child);
    return child;
}

eng::Button* addButton(eng::Node* bg, const char* name, const char* normal, const char* pressed, const char* caption,
                       float x, float y, float scale, std::function<void()> action) {
    eng::Button* button = df::makeButton(normal, pressed, "", eng::PictureSource::Frame,
                                         {caption ? caption : "", eng::PictureSource::Frame, ""}, std::move(action));
    button->setName(name);
    addAt(bg, button, x, y, scale);
    return button;
}

// A tag that is not found is passed over.
void setShown(eng::Node* bg, int tag, bool shown) {
    if (eng::Node* n = bg->childByTag(tag)) n->setVisible(shown);
}

// A card's face once it is turned: the prize and its coins, or the empty card.
void reveal(eng::Sprite* card, int prize) {
    // The prize label stays hidden here, so the empty card shows no number.
    if (prize == 0) {
        card->setFrame("img_ddz_hyll_msjp.png");
        return;
    }
    card->setFrame("img_ddz_hyll_bg02.png");
    if (auto* label = dynamic_cast<eng::Label*>(card->childByTag(LuckFlipDialog::kPrizeLabelTag))) {
        label->setText(std::to_string(prize));
        label->setVisible(true);
    }
    // Recognised by its amount, since only the amount reaches the card; the jackpot picture
    // appears only when the full sum was credited.
    const bool jackpot = prize == LuckFlipDialog::FlipPrizeTable()[LuckFlipDialog::kJackpotIndex];
    eng::Sprite* coins = eng::Sprite::createWithFrameName(jackpot ? "img_sc_jinbi03.png" : "img_sc_jinbi01.png");
    coins->setName("coins");
    coins->setScale(0.4f);
    const eng::Size size = card->contentSize();
    coins->setPosition(size.width / 2, size.height / 2);
    card->addChild(coins);
}

// The turn: edge-on in 0.2 s, the face, open again in 0.2 s.
void turn(eng::Sprite* card, int prize, float wait) {
    std::vector<eng::ActionPtr> steps;
    // The touched card passes 0 and gets no delay step, so it starts turning at once.
    if (wait > 0) steps.push_back(eng::delay(wait));
    steps.push_back(eng::orbit(LuckFlipDialog::kTurnSeconds, 1, 0, 0, 90, 0, 0));
    // Runs while the card is edge-on, so the change of picture is not seen. The cast relies on
    // this action being run on a sprite.
    steps.push_back(eng::callWithNode([prize](eng::Node* n) { reveal(static_cast<eng::Sprite*>(n), prize); }));
    // Starts from 270 and not from 90, so the card ends at 360, facing the front; going on from 90
    // to 180 would show its back, mirrored.
    steps.push_back(eng::orbit(LuckFlipDialog::kTurnSeconds, 1, 0, 270, 90, 0, 0));
    card->runAction(eng::sequence(std::move(steps)));
}

// The flip, on the touch that began at `world` on the layer.
void flip(eng::Node* layer, eng::Vec2 world) {
    if (layer->name().empty()) return;   // shrinking away after close
    auto* bg = dynamic_cast<eng::Sprite*>(layer->childByName(kBackground));
    if (!bg) return;
    // The cards' boxes are in the background's coordinates, and the background is scaled, so the
    // touch must be converted before it is compared.
    const eng::Vec2 at = bg->convertToNodeSpace(world);
    int touched = 0;
    for (int i = 1; i <= kCards && touched == 0; ++i) {
        eng::Node* card = bg->childByName(LuckFlipDialog::cardName(i));
        if (card && card->boundingBox().contains(at)) touched = i;
    }
    if (touched == 0) return;
    eng::Node* title = bg->childByTag(LuckFlipDialog::kTitleTag);
    if (!title) return;   // flipped already

    // A copy, because drawn prizes are taken out of it below and the table itself must stay whole.
    std::vector<int> prizes = LuckFlipDialog::FlipPrizeTable();
    // Changing the tag is what allows only one flip per page: the next touch finds no node with
    // the title tag and returns before the draw and the payment.
    title->setTag(LuckFlipDialog::kFlippedTitleTag);
    static_cast<eng::Sprite*>(title)->setFrame("img_ddz_hyll_title_qrnz.png");
    for (int tag : {LuckFlipDialog::kBuyAllTag, LuckFlipDialog::kBuyHintTag, LuckFlipDialog::kContinueTag,
                    LuckFlipDialog::kPriceTag})
        setShown(bg, tag, true);
    setShown(bg, LuckFlipDialog::kFlipHintTag, false);

    // A first number with remainder 1, such as 201, takes the jackpot entry. Otherwise a second
    // number picks one of the first three entries: 7 % 3 is 1, which pays 100.
    const int index = GetMyRand() % 100 == 1 ? LuckFlipDialog::kJackpotIndex : GetMyRand() % 3;
    const int drawn = prizes[static_cast<std::size_t>(index)];
    // Taken out before the sharing below, so no other card can show the drawn entry again. After a
    // draw of 100, the cards left over get 50, 150, 220000 and 0 in random order.
    prizes.erase(prizes.begin() + index);
    // Paid now, at the draw: what the card then shows is what was credited.
    const int paid = PersonData::getInstance()->creditGold(drawn);
    if (paid != drawn)
        eng::logf(eng::LogPriority::Warn, "Dialog", "lucky flip: %d drawn, %d credited", drawn, paid);
    Dialog::refreshLobbyCoins(0);

    for (int j = 1; j <= kCards; ++j) {
        auto* card = dynamic_cast<eng::Sprite*>(bg->childByName(LuckFlipDialog::cardName(j)));
        int prize = paid;
        if (j != touched) {
            // Four cards share four entries and each takes one away, so the size here runs 4, 3,
            // 2, 1 and the remainder is never taken by zero.
            const std::size_t k = static_cast<std::size_t>(GetMyRand()) % prizes.size();
            prize = prizes[k];
            prizes.erase(prizes.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // A card that is missing still uses up its prize, which keeps the counts in step.
        if (card) turn(card, prize, j == touched ? 0 : LuckFlipDialog::kOthersWait);
    }
}
}  // namespace

const std::vector<int>& LuckFlipDialog::FlipPrizeTable() {
    // Needs one entry per card, with the ordinary prizes in the first three places, where flip
    // draws them, and the jackpot at kJackpotIndex. Being static, it can be returned by reference.
    static const std::vector<int> prizes = {50, 100, 150, 220000, 0};
    return prizes;
}

// Counts from 1; Show names the cards with it and flip finds them by the same names.
std::string LuckFlipDialog::cardName(int i) { return "turn_sprte_name" + std::to_string(i); }

eng::Vec2 LuckFlipDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, kDx, kDy, x, y); }

void LuckFlipDialog::Show(int lead, int baseScore, int springMultiple, int bombMultiple, int doubleMultiple,
                          int grabMultiple, int leftSex, int rightSex, int centerSex, int lordSeat, int leftChange,
                          int rightChange, int centerChange, int leftCoins, int centerCoins, int rightCoins,
                          Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "LuckFlipDialog");
    // Copied and not moved, because the detail and continue buttons below keep their own copies.
    sharedCallback = callback;
    // The layer's one touch listener is the flip; like the frame's it takes
    // and swallows every touch.
    auto self = std::make_shared<eng::WeakRef<eng::Node>>();
    // The listener is made before the layer exists, so it reads the layer through a shared weak
    // reference that is filled in after openDialog returns. Until then, and once the layer is
    // gone, a touch does nothing.
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen, [self](const eng::Touch& touch) {
        if (eng::Node* l = self->get()) flip(l, touch.location);
    });
    if (!layer) return;
    *self = layer;
    // The order follows the parameters, and the detail button reads the entries by index, so a
    // change here must be made there too. Copied into the listener, since the arguments are gone
    // by then.
    const Round round = {lead,      baseScore, springMultiple, bombMultiple, doubleMultiple, grabMultiple,
                         leftSex,   rightSex,  centerSex,      lordSeat,     leftChange,     rightChange,
                         centerChange, leftCoins, centerCoins, rightCoins};
    eng::Sprite* bg = df::addBackground(layer, kBackground, "img_ddz_hyll_bg.png", eng::PictureSource::Frame,
                                        {0, -20}, df::BackgroundScale::Frame);
    const float W = bg->contentSize().width;

    addAt(bg, eng::Sprite::createWithFrameName("img_tk_ding.png"), 60, 38);
    eng::Node* title = addAt(bg, eng::Sprite::createWithFrameName("img_ddz_hyll_title.png"), 303, 23);
    title->setTag(kTitleTag);
    title->setName("title");
    addAt(bg, eng::Sprite::createWithFrameName("img_ddz_hyll_bjjs.png"), 155, 188);
    eng::Label* lost =
        eng::Label::createWithCharMap(DetialDialog::changeText(centerChange), "img_ddz_jb_number.png", 36, 47, '.');
    lost->setName("lostcoins");
    addAt(bg, lost, 363, 176, 0.8f);
    // Follows the number's scaled width with a gap of 15: a number 100 wide puts it at 363 + 15 +
    // 80 = 458.
    addAt(bg, eng::Sprite::createWithFrameName("img_ddz_hyll_jb.png"), 363 + 15 + 0.8f * lost->contentSize().width,
          186, 0.8f);

    eng::WeakRef<eng::Node> weakLayer = layer;
    addButton(bg, "detailbtn", "btn_normal_huang_big.png", "btn_pressed_huang_big.png", "img_ddz_hyll_ckxq.png", 651,
              170, 0.8f, [weakLayer, round, callback] {
                  df::removeNow(weakLayer.get(), isOpen);
                  // Passes on entries 1 to 15; the first, the lead, is not handed over. The
                  // callback goes along, so the settlement page can still use it.
                  DetialDialog::Show(round[1], round[2], round[3], round[4], round[5], round[6], round[7], round[8],
                                     round[9], round[10], round[11], round[12], round[13], round[14], round[15],
                                     callback);
              });
    eng::Button* close = df::makeCloseButton("btn_normal_x.png", "btn_pressed_x.png", eng::PictureSource::Frame,
                                             [weakLayer] {
                                                 eng::Node* l = weakLayer.get();
                                                 if (!l) return;
                                                 // Fetched before the closing starts, while the layer
                                                 // is certainly in its scene. The delay runs on the
                                                 // scene because actions on the layer would end with
                                                 // it.
                                                 eng::Scene* scene = l->scene();
                                                 df::closeAnimated(l, isOpen, false);
                                                 // The lobby once the page has shrunk away.
                                                 if (scene)
                                                     scene->runAction(eng::sequence(
                                                         eng::delay(0.2), eng::call([] { GameScene::goToLobby(true); })));
                                             });
    close->setName("closebtn");
    addAt(bg, close, 849, 124);

    // Centres a line of text on the background. The tag lets flip find it later, when the first
    // hint is hidden and the second is shown.
    auto hint = [&](const char* key, float size, eng::Color4 colour, float y, int tag, bool shown) {
        eng::Label* label = eng::Label::createWithSystemFont(YInternationWords::chineseWord(key), "", size);
        label->setTextColor(colour);
        label->setPosition(W / 2, y);
        label->setTag(tag);
        label->setVisible(shown);
        bg->addChild(label);
    };
    hint("luckfliptip", 20, {252, 215, 151, 255}, 50, kFlipHintTag, true);
    hint("buytip", 15, {159, 90, 47, 255}, 100, kBuyHintTag, false);

    // The way out that calls the callback, with null; the close button above goes to the lobby
    // without calling it.
    eng::Button* next = addButton(bg, "continuebtn", "btn_normal_blun_little.png", "btn_pressed_blun_little.png",
                                  "img_ddz_hyll_jxyx.png", 520, 480, 1, [weakLayer, callback] {
                                      df::removeNow(weakLayer.get(), isOpen);
                                      if (callback) callback(nullptr);
                                  });
    next->setTag(kContinueTag);
    next->setVisible(false);
    // Only requests the purchase: this listener neither closes the page nor calls the callback.
    eng::Button* buyAll = addButton(bg, "buyallbtn", "btn_normal_huang_little.png", "btn_pressed_huang_little.png",
                                    "img_ddz_hyll_qbgm.png", 277, 480, 1, [] { CallBuyDiamondcount(kBuyAllGoods); });
    buyAll->setTag(kBuyAllTag);
    buyAll->setVisible(false);
    eng::Node* price = addAt(bg, eng::Sprite::createWithFrameName("img_ddz_hyll_20y.png"), 726, 500);
    price->setTag(kPriceTag);
    price->setVisible(false);

    for (int i = 1; i <= kCards; ++i) {
        eng::Sprite* card = eng::Sprite::createWithFrameName("img_ddz_hyll_bm.png");
        card->setName(cardName(i));
        const eng::Size size = card->contentSize();
        // Cards stand 145 apart, with left edges at 130, 275, 420, 565 and 710 in design points.
        const eng::Vec2 corner = middlePos(130 + 145.0f * (i - 1), 250);
        // Moved in from the corner by half the card's size, because the card is placed by its
        // centre and not by addAt's top-left corner.
        card->setPosition(corner.x + size.width / 2, corner.y - size.height / 2);
        // The text is only a filler; the label stays hidden until reveal writes the real prize
        // into it.
        eng::Label* prize = eng::Label::createWithCharMap("200", "img_beishu_nub.png", 27, 47, '0');
        prize->setTag(kPrizeLabelTag);
        prize->setScale(0.4f);
        prize->setPosition(size.width / 2, size.height / 2 - 70);
        prize->setVisible(false);
        card->addChild(prize);
        bg->addChild(card);
    }

}
