// The turn loop of a round: the dispatch that asks the session whose turn it
// is, a computer's move, the step that prepares the next seat, the user's turn
// with its buttons, the hint, hosting, the sounds and animations of a play and
// the clearing of old plays. Every step schedules the next one as an action on
// the table, so leaving the table ends the loop.
#include <algorithm>
#include <cstdio>

#include "actions/actions.h"
#include "sprites/frame_animation.h"
#include "screens/services/audio_manager.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "GameScene";
constexpr float kNextTurnSeconds = 0.5f;
constexpr float kLowCardVoiceSeconds = 0.2f;
constexpr float kHostedMoveSeconds = 1.0f;
constexpr float kAniFrameSeconds = 0.07f;
constexpr int kHostingButtonZ = 1000;

// The readings a wild-card play may be offered as, in the order tried.
constexpr int kReadingTypes[] = {CT_SingleS, CT_DoubleS, CT_ThreeS, CT_ThreeD, CT_FourD, CT_Three2, CT_ThreeTD};
// One less than the seven types above, so the last type is tried only when an earlier one was
// refused. It also fixes the size of the arrays handed to the chooser.
constexpr int kMaxReadings = 6;

// `last` is included: 23 gives 24 names, numbered 0 to 23. The pattern needs exactly one integer
// conversion, and a name longer than 63 characters is cut by snprintf.
std::vector<std::string> frameNames(const char* pattern, int last) {
    std::vector<std::string> names;
    char name[64];
    for (int i = 0; i <= last; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return names;
}
}  // namespace

// The seat is asked from the session at each step and not remembered here. gamgeEnd answers -1
// while the round goes on; with any other answer this returns without scheduling anything, which
// stops the loop.
void GameScene::PlayCardManage() {
    if (gamgeEnd() != -1) return;
    const int seat = ddzProject::GetWhoCurrentPlay();
    if (seat == ddzProject::CheckisDecideLord()) eng::logf(eng::LogPriority::Debug, kTag, " %d Lord ", seat);
    if (seat < 0 || seat > 2) {
        eng::logf(eng::LogPriority::Error, kTag, "Playe Card system error");
        return;
    }
    if (seat == 1)
        PlayerPlayCards();
    else
        AIPlayCards(seat);
}

// The session chooses the computer's cards and fills `count` and `cards`; this method shows the
// result and schedules the following turn. The state of the session has therefore already moved on
// when the sounds and sprites are made.
void GameScene::AIPlayCards(int seat) {
    eng::logf(eng::LogPriority::Debug, kTag, "%d Play Cards:", seat);
    CCard cards[20] = {};
    int count = 0;
    const int type = ddzProject::PlayingCards(&count, cards, seat, -1);
    if (type == -1) {
        eng::logf(eng::LogPriority::Error, kTag, "error !");
        ++m_refusedMoves;
        return;
    }
    const int sex = seatSex(seat);
    // A pass is told by the count, not by the type. The sound is then asked for with type -1,
    // which playCardSound takes as a pass.
    if (count == PASS_COUNT) {
        eng::logf(eng::LogPriority::Debug, kTag, "pass !");
        playCardSound(-1, cards, sex);
        showToHideOfLR(seat, 6, getPostionOfWord(1, seat));
    } else {
        // The count comes from the session, and both the log loop and the display read that many
        // entries of a 20-card array.
        count = std::clamp(count, 0, 20);
        eng::logf(eng::LogPriority::Debug, kTag, "%d Cards:", seat);
        for (int i = 0; i < count; ++i)
            eng::logf(eng::LogPriority::Debug, kTag, " (%d %d) ", cards[i].color, cards[i].value);
        AIPlayRealCard(seat, cards, count, type);
        showCardCount(seat);
        playCardSound(type, cards, sex);
        PlayCardTypeAni(type);
        if (isEndgame()) endingShowLR(seat, cards, count);
    }
    // The move just made may have ended the round; then neither a warning nor a next turn may
    // follow.
    if (gamgeEnd() != -1) return;

    const int n = ddzProject::GetCardsCount(seat);
    // Holds the lowest count already announced for this seat, 0 meaning none. With 2 cards left it
    // becomes 2, a later pass at 2 is silent because 2 > 2 fails, and dropping to 1 speaks again
    // because 2 > 1.
    int& warned = seat == 0 ? m_leftWarned : m_rightWarned;
    if (n >= 0 && n <= 2 && (warned == 0 || warned > n)) {
        warned = n;
        // The values are captured by copy because the lambda runs after this call has returned.
        after(kLowCardVoiceSeconds, [sex, n] { AudioManager::getInstance()->PlaylittleCardSound(sex, n); });
    }
    const int next = ddzProject::GetWhoCurrentPlay();
    // A hosted turn gets no clock and no buttons: the user's old play is cleared at once and
    // hostingPlayCard moves in place of the usual dispatch.
    if (next == 1 && m_hosting) {
        deletePlayCard(1);
        // The counter follows this move too: a hosted pass would leave it
        // behind until the next play.
        refreshNoteCard();
        after(kHostedMoveSeconds, [this] { hostingPlayCard(); });
        return;
    }
    after(kNextTurnSeconds, [this, next] {
        // An answer outside the three seats has no cards to clear and no clock to show.
        // PlayCardManage asks the session again and either stops at the end of the round or logs
        // the error.
        if (next < 0 || next > 2) {
            PlayCardManage();
            return;
        }
        deletePlayCard(next);
        refreshNoteCard();
        if (next == 1) {
            CCard scratch[20] = {};
            // Zero means no card in the hand can answer the play, so the strip covers the hand.
            // PlayerPlayCards asks the same question in the dispatch below and then offers the
            // single pass button.
            if (ddzProject::MyCurrentCardsPrompt(scratch, 1) == 0) Greater(0);
            timeReduceUI(1, kTurnSeconds);
            PlayCardManage();
        } else {
            // This call has to come before the delay is read: for a computer's seat it draws a new
            // m_aiDelay of 1 or 2 seconds, and the clock and the move then use the same value.
            timeReduceUI(next, kTurnSeconds);
            after(static_cast<float>(m_aiDelay), [this] { PlayCardManage(); });
        }
    });
}

// Only puts up the buttons and schedules nothing. The loop waits here until a button or the
// expired clock leads to MyPlayGames.
void GameScene::PlayerPlayCards() {
    eng::logf(eng::LogPriority::Debug, kTag, "center Play Cards: ");
    CCard scratch[20] = {};
    if (ddzProject::MyCurrentCardsPrompt(scratch, 1) == 0)
        GreaterFunc();
    else
        playCardFunc();
}

// Raises the hinted cards and lowers the others, so the selection becomes exactly the hint. The
// answer is the session's own: zero means there is nothing to play, which the hint button turns
// into a pass.
int GameScene::PlayerPromptCards() {
    m_selectedCards.clear();
    CCard hint[20] = {};
    const int n = ddzProject::MyCurrentCardsPrompt(hint, 0);
    if (n <= 0) return n;
    const int count = std::min(n, 20);
    for (CardSprite* card : m_handCards) {
        // Cards are matched by colour and value together, since the hint holds plain cards and not
        // sprites.
        const bool hinted = std::any_of(hint, hint + count, [card](const CCard& c) {
            return c.value == card->getCardValue() && c.color == card->getCardColor();
        });
        if (hinted) {
            if (!card->isSelected()) card->CardUp();
            m_selectedCards.push_back(card);
        } else if (card->isSelected()) {
            card->CardDown();
        }
    }
    return n;
}

// Hosting is the m_hosting flag plus two nodes on the table, the strip and the cancel button.
// AIPlayCards reads the flag when the turn comes round to the user.
void GameScene::PlayerHosting(int on) {
    if (on) {
        m_hosting = true;
        // The strip is looked up by name first, so turning hosting on twice does not stack two
        // strips, each with its own touch guard.
        if (!childByName("hostingbg")) Greater(1);
        if (eng::Node* button = childByName("HOSTING_BTN")) {
            button->setVisible(true);
            return;
        }
        eng::Button* button = roundButton("HOSTING_BTN", "btn_normal_huang_big.png", "btn_pressed_huang_big.png", "",
                                          "img_text_qxtg.png", 0, 0, [this](eng::Button* b) {
                                              // The button is hidden and not removed, so the next
                                              // call finds it by name and shows it again.
                                              b->setVisible(false);
                                              m_hosting = false;
                                              removeChildByName("hostingbg");
                                          });
        const eng::Size size = button->contentSize();
        button->setAnchorPoint({0, 1});
        // With the anchor at the top left, y is the button's top edge, so its bottom edge stays 75
        // above the table's bottom whatever its height. For a table 960 wide and a button 200
        // wide, x is 480 - 100 + 40 = 420.
        button->setPosition(contentSize().width / 2 - size.width / 2 + 40, size.height + 75);
        // The hosting strip sits at 999, so 1000 keeps the button above it.
        button->setLocalZOrder(kHostingButtonZ);
        return;
    }
    if (eng::Node* button = childByName("HOSTING_BTN")) button->setVisible(false);
    removeChildByName("hostingbg");
    m_hosting = false;
}

// When there is a play to answer, hosting passes without looking for cards that beat it. When the
// user leads, passing is not possible, so the front card of the hand is played.
void GameScene::hostingPlayCard() {
    if (ddzProject::GetMyCurrentMustOutCards() != 0) {
        showToHideOfLR(0, 6, {m_visibleSize.width / 2, 220});
        MyPlayGames(0);
        return;
    }
    m_selectedCards.clear();
    ForcePlayCard();
    MyPlayGames(1);
}

// A type below 1 or a null `cards` gives the pass voice. Otherwise the first card's value and the
// type choose the voice, so `cards` must hold at least one card.
void GameScene::playCardSound(int type, const CCard* cards, int sex) {
    AudioManager* audio = AudioManager::getInstance();
    if (type < 1 || !cards) {
        audio->playCardEffect(sex, 0, CT_Invalid);
        return;
    }
    audio->playCardEffect(sex, cards[0].value, static_cast<CardsType>(type));
    if (type == CT_Bomb || type == CT_KingBomb) {
        // Doubled as the settlement counts bombs: a bomb completed by wild
        // cards does not double the stake, so it does not double what is shown.
        if (!isEndgame() && m_bombMul < ddzProject::GetBombMultiple()) showDialogMul(1, 3);
        audio->cardSound(2);
        audio->playBgSound(2);
    } else if (type == CT_ThreeD || type == CT_ThreeTD) {
        audio->cardSound(1);
    }
}

void GameScene::PlayCardTypeAni(int type) {
    if (type <= 0) return;
    std::vector<std::string> names;
    if (type == CT_Bomb || type == CT_KingBomb)
        names = frameNames("img_bomb_ani_%d.png", 23);
    else if (type == CT_ThreeS || type == CT_ThreeD || type == CT_ThreeTD)
        names = frameNames("Ani_plane_%d.png", 16);
    else if (type == CT_DoubleS)
        names = frameNames("Ani_doubleshun_%d.png", 11);
    else if (type == CT_SingleS)
        names = frameNames("Ani_singleshun_%d.png", 12);
    // The table owns the sprite and the sequence removes it after the last frame, so no field has
    // to keep track of it.
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
    addChild(sprite, 100);
    sprite->runAction(eng::sequence(eng::frameAnimation(std::move(names), kAniFrameSeconds), eng::removeSelf()));
}

// Clears the old play of the seat about to move, and sometimes that of a second seat. For seat 2
// the right list goes; if the centre list still shows cards, the left one goes too, but if the
// centre is empty the left play stays on view.
void GameScene::deletePlayCard(int seat) {
    std::vector<CardSprite*>* lists[3] = {&m_leftPlayed, &m_centerPlayed, &m_rightPlayed};
    // Callers pass the session's answer unchecked, so the range has to be tested before it is used
    // as an index.
    if (seat < 0 || seat > 2) return;
    clearCards(*lists[seat]);
    if (!lists[(seat + 2) % 3]->empty()) clearCards(*lists[(seat + 1) % 3]);
}

// Enters the loop. It answers 1 without a move when the round is already over, and otherwise
// dispatches the current turn and answers 0; the later turns come from the scheduled steps.
int GameScene::PlayGameRun2() {
    for (int i = 0; i < 3; ++i)
        if (gamgeEnd() != -1) return 1;
    PlayCardManage();
    return 0;
}

// ---- the buttons of the user's turn ----

void GameScene::playCardFunc() {
    const float W = m_visibleSize.width;
    // Zero means the user leads the trick and has to play something, so the pass and hint buttons
    // are shown but disabled.
    const bool follows = ddzProject::GetMyCurrentMustOutCards() != 0;
    eng::Button* pass = roundButton("notplaycardbtn", "btn_normal_huang_little.png", "btn_pressed_huang_little.png",
                                    "btn_normal_hui_little.png", "img_zi_buchu.png", W / 2 - 210, kButtonRowY,
                                    [this](eng::Button* b) {
                                        deleteAlarm(b);
                                        // The parent is read while the button is still on it; this
                                        // call removes all three buttons, including the one
                                        // pressed, so `b` is not used afterwards.
                                        playerPlayEnd(b->parent());
                                        MyPlayGames(0);
                                    });
    pass->setTouchEnabled(follows);
    pass->setBright(follows);
    eng::Button* hint = roundButton("tipscardbtn", "btn_normal_gree_little.png", "btn_pressed_gree_little.png", "",
                                    "img_zi_tishi.png", W / 2, kButtonRowY, [this](eng::Button* b) {
                                        // Any answer but zero leaves the buttons and the clock as
                                        // they are, so the user can still change the raised cards.
                                        // Only zero continues below, where the press counts as a
                                        // pass.
                                        if (PlayerPromptCards() != 0) {
                                            eng::logf(eng::LogPriority::Debug, kTag, "success");
                                            return;
                                        }
                                        deleteAlarm(b);
                                        playerPlayEnd(b->parent());
                                        MyPlayGames(0);
                                    });
    if (!follows) {
        hint->loadPictures(eng::PictureSource::Frame, "btn_normal_hui_little.png", "btn_pressed_hui_little.png", "");
        hint->setTouchEnabled(false);
        if (auto* word = dynamic_cast<eng::Sprite*>(hint->childByName("caption"))) word->setFrame("img_zi_tishi_hui.png");
    }
    roundButton("playcardbtn", "btn_normal_blun_little.png", "btn_pressed_blun_little.png", "", "img_zi_chupai.png",
                W / 2 + 210, kButtonRowY, [this](eng::Button* b) {
                    // The buttons go only after an accepted play. A refused selection and an
                    // opened reading chooser both answer -1 and leave them up.
                    if (MyPlayGames(1) > 0) playerPlayEnd(b->parent());
                });
}

// Offers a single button, used when the hand holds nothing that beats the play. Pressing it also
// removes the strip that Greater(0) laid over the hand, together with its touch guard.
void GameScene::GreaterFunc() {
    roundButton("cantbeatbtn", "btn_normal_huang_little.png", "btn_pressed_huang_little.png",
                "btn_normal_hui_little.png", "img_zi_yaobuqi.png", m_visibleSize.width / 2, kButtonRowY,
                [this](eng::Button* b) {
                    deleteAlarm(b);
                    removeChildByName("ybqshake");
                    b->removeFromParent();
                    MyPlayGames(0);
                });
}

void GameScene::playerPlayEnd(eng::Node* parent) {
    if (!parent) return;
    for (const char* name : {"tipscardbtn", "playcardbtn", "notplaycardbtn"}) parent->removeChildByName(name);
}

// Adds to the selection without clearing it, so callers empty it first or the card would be
// submitted along with the raised ones. With an empty hand nothing is added, and MyPlayGames(1)
// then answers -1.
void GameScene::ForcePlayCard() {
    if (!m_handCards.empty()) m_selectedCards.push_back(m_handCards.front());
}

// Zero passes; any other argument submits the selected cards. The answer is -1 when nothing was
// played, which includes the case where the chooser has taken over and will submit later.
int GameScene::MyPlayGames(int play) {
    CCard cards[20] = {};
    if (play == 0) {
        int count = PASS_COUNT;
        const int answer = ddzProject::PlayingCards(&count, cards, 1, -1);
        playCardSound(-1, cards, m_userSex);
        resetPos();
        const int next = ddzProject::GetWhoCurrentPlay();
        deletePlayCard(next);
        // For a computer's seat this sets the m_aiDelay that the next line waits for, so the two
        // must keep this order.
        if (next >= 0 && next <= 2) timeReduceUI(next, kTurnSeconds);
        after(static_cast<float>(m_aiDelay), [this] { PlayCardManage(); });
        return answer;
    }
    if (m_selectedCards.empty()) return -1;
    const int n = static_cast<int>(std::min<std::size_t>(m_selectedCards.size(), 20));
    bool hasWild = false;
    for (int i = 0; i < n; ++i) {
        cards[i] = {m_selectedCards[i]->getCardColor(), m_selectedCards[i]->getCardValue()};
        // A table wild value of 0 means that no card counts as wild.
        if (g_tableWildValue != 0 && cards[i].value == g_tableWildValue) hasWild = true;
    }
    // This only checks the selection; the turn is not taken until selectLaiType submits it.
    const int type = ddzProject::CheckingCards(n, cards);
    if (type == -1) return -1;
    // Readings are offered only when the user leads. When following a play, the type found by the
    // check is used.
    if (hasWild && ddzProject::GetMyCurrentMustOutCards() == 0) {
        int types[kMaxReadings] = {};
        CCard rows[kMaxReadings][20] = {};
        int kept = 0;
        for (int t : kReadingTypes) {
            if (kept == kMaxReadings) break;
            CCard reading[20] = {};
            if (ddzProject::ChangeLaiziCards(static_cast<signed char>(n), cards, static_cast<signed char>(t),
                                             reading) < 0)
                continue;
            // types and rows share the index, so the chooser's row k shows the cards as types[k]
            // reads them.
            types[kept] = t;
            std::copy(reading, reading + n, rows[kept]);
            ++kept;
        }
        // With a single reading there is nothing to choose, and without a linked chooser nobody to
        // ask; both cases fall through to the type found by the check.
        if (kept > 1 && links().readingChooser) {
            // The choice arrives later, when the table may be gone, so the callback holds a weak
            // reference and tests it before use.
            eng::WeakRef<GameScene> self = this;
            links().readingChooser(kept, types, rows, [self, n](int chosen) {
                GameScene* table = self.get();
                if (!table || chosen == -1 || table->m_selectedCards.empty()) return;
                // The cards are read again from the selection, because the array of the outer call
                // no longer exists when the choice is made.
                CCard picked[20] = {};
                const int size = static_cast<int>(std::min<std::size_t>(table->m_selectedCards.size(), 20));
                for (int i = 0; i < size; ++i)
                    picked[i] = {table->m_selectedCards[i]->getCardColor(), table->m_selectedCards[i]->getCardValue()};
                if (table->LaiziCardsChange(size, picked, chosen) == -1) return;
                // `picked` still holds the wild cards with their own values; only the sprites show
                // the reading. The chosen type is therefore passed as the forced one too, so that
                // the session applies the same reading.
                if (table->selectLaiType(n, picked, chosen, chosen) == -1) return;
                // Reached only after an accepted play. The outer call answered -1 and so left the
                // buttons up, which makes removing them the callback's task.
                if (eng::Node* tips = table->childByName("tipscardbtn")) table->playerPlayEnd(tips->parent());
            });
            return -1;
        }
    }
    // A wild card played alone keeps its own face; only in a group does it stand for another card.
    if (hasWild && n > 1) LaiziCardsChange(n, cards, type);
    // The submission's answer, not the check's: a play the session refuses
    // keeps the buttons and the selection for another try.
    return selectLaiType(n, cards, type, -1);
}

namespace {
// Re-faces `sprites` to `cards` read as `type`; the facade's answer.
int reface(std::vector<CardSprite*>& sprites, int count, CCard* cards, int type) {
    CCard reading[20] = {};
    count = std::clamp(count, 0, 20);
    // A refused reading returns before any sprite is changed, so the faces stay as they were.
    if (ddzProject::ChangeLaiziCards(static_cast<signed char>(count), cards, static_cast<signed char>(type), reading) ==
        -1)
        return -1;
    for (int i = 2; i < count; ++i)
        if (reading[i - 1].value == reading[i].value && reading[i].color < reading[i - 1].color)
            std::swap(reading[i - 1].color, reading[i].color);
    // The facade has sorted `cards` in place; each card is paired with the
    // sprite that shows it, so the pairing holds whatever order the sprites
    // were made in.
    std::vector<CardSprite*> free(sprites.begin(), sprites.begin() + std::min<std::size_t>(count, sprites.size()));
    for (int j = 0; j < count; ++j) {
        auto it = std::find_if(free.begin(), free.end(), [&](CardSprite* s) {
            return s && s->getCardColor() == cards[j].color && s->getCardValue() == cards[j].value;
        });
        if (it == free.end()) continue;
        CardSprite* sprite = *it;
        // Each sprite is used once. Without this, a wild 3 just turned into a 7 could be found
        // again as the real 7 later in the loop, and be changed in its place.
        free.erase(it);
        if (cards[j].color != reading[j].color) sprite->setCardColor(reading[j].color);
        if (cards[j].value != reading[j].value) sprite->setCardValue(reading[j].value);
    }
    return 0;
}
}  // namespace

int GameScene::LaiziCardsChange(int count, CCard* cards, int type) {
    return reface(m_selectedCards, count, cards, type);
}

void GameScene::LaiziCardsChange(int seat, int count, CCard* cards, int type) {
    // The seat's sprites of this play are the last `count` of its list.
    std::vector<CardSprite*>& played = seat == 0 ? m_leftPlayed : m_rightPlayed;
    count = std::clamp(count, 0, static_cast<int>(played.size()));
    // This is a copy of pointers, so the new faces still appear on the sprites in the seat's list.
    // The clamp above keeps the start of the range inside that list.
    std::vector<CardSprite*> play(played.end() - count, played.end());
    reface(play, count, cards, type);
}

// Submits the user's play and then updates the table. A forcedType of -1 leaves the reading to the
// session, while a chosen type fixes it.
int GameScene::selectLaiType(int count, CCard* cards, int type, int forcedType) {
    if (type == -1) return -1;
    const int result = ddzProject::PlayingCards(&count, cards, 1, forcedType);
    // The session is asked before anything is shown, so a refusal leaves the table and the
    // selection untouched.
    if (result == -1) return -1;
    playCardSound(result, cards, m_userSex);
    PlayCardTypeAni(result);
    // An earlier play of the user still on the table would stay there for good.
    clearCards(m_centerPlayed);
    m_centerPlayed = m_selectedCards;
    dealCard();
    // The alarm is reached through the play button, so callers remove the buttons only after this
    // method has returned.
    if (eng::Node* button = childByName("playcardbtn")) deleteAlarm(button);
    // A play that ends the round starts no further clock and schedules no move, but still reports
    // success to the caller.
    if (gamgeEnd() != -1) return result;
    const int next = ddzProject::GetWhoCurrentPlay();
    deletePlayCard(next);
    refreshNoteCard();
    if (next >= 0 && next <= 2) timeReduceUI(next, kTurnSeconds);
    AutoPlayLastCard(1);
    after(static_cast<float>(m_aiDelay), [this] { PlayCardManage(); });
    return result;
}

// Lowers the raised cards and empties the selection together, so that after a pass no card stays
// up without being selected.
void GameScene::resetPos() {
    for (CardSprite* card : m_handCards)
        if (card && card->isSelected()) card->CardDown();
    m_selectedCards.clear();
}
