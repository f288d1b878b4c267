// The card counter at a room table: a timed perk (seven days for 500 coins)
// that shows, on a strip along the bottom edge, how many cards of each rank
// the two computers still hold between them. The counter button on the right
// edge shows and hides the strip while the perk runs and offers the perk when
// it does not; the slide button on the strip slides it down out of the way
// and back. Endgame tables have no counter.
#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/actions.h"
#include "screens/dialogs/note_card_dialog.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "widgets/button.h"

namespace {
constexpr const char* kTag = "GameScene";
constexpr const char* kStripName = "notecardbg";
constexpr const char* kCounterButton = "notecardbtn";
constexpr int kStripZ = 21;
constexpr float kCounterScale = 0.8f;
constexpr int kPerkDays = 7;
constexpr float kSlide = 72, kSlideSeconds = 0.1f, kRestLimit = 49.5f;
constexpr int kDownMoveTag = 71, kUpMoveTag = 72;
// The slide button's arrows.
constexpr int kFirstUpArrow = 70, kUpArrow = 82, kUpArrowHeld = 80, kDownArrow = 83, kDownArrowHeld = 81;
constexpr float kLabelSize = 20, kLabelY = 15;

// Shared by every table of the process (one exists at a time).
unsigned char g_noteCardBusy = 0;        // between the two steps of a slide touch's end
unsigned char g_noteCardDown = 0;        // the strip is slid down
unsigned char g_noteCardShown = 0;       // the counter button last showed the strip
unsigned char g_noteCardArrowGone = 1;   // the strip's first up arrow has been taken off

// Puts `frame` on the slide button's centre under `tag`.
eng::Sprite* addArrow(eng::Node* button, const char* frame, int tag) {
    eng::Sprite* arrow = eng::Sprite::createWithFrameName(frame);
    const eng::Size s = button->contentSize();
    arrow->setPosition(s.width / 2, s.height / 2);
    arrow->setTag(tag);
    button->addChild(arrow);
    return arrow;
}
}  // namespace

void GameScene::noteCardInit() {
    // Every round builds its own button and strip: the last round's go first,
    // so ten rounds leave one of each, not ten.
    while (eng::Node* old = childByName(kStripName)) removeChild(old);
    while (eng::Node* old = childByName(kCounterButton)) removeChild(old);
    m_noteCardLabels.clear();
    if (PersonData::getInstance()->getNoteCardIsUse() > 0) {
        g_noteCardShown = 0;
        noteCards();
        if (eng::Node* strip = childByName(kStripName)) strip->setVisible(false);
    }

    eng::Button* button = eng::Button::create(eng::PictureSource::Frame, "btn_normal_icon_jpq.png",
                                              "btn_pressed_icon_jpq.png");
    button->setName(kCounterButton);
    button->setScale(kCounterScale);
    button->setPosition(m_visibleSize.width - button->contentSize().width / 2, m_visibleSize.height / 3 + 20);
    button->addTouchEventListener([this](eng::Widget*, eng::TouchPhase phase) {
        if (phase != eng::TouchPhase::Ended) return;
        if (PersonData::getInstance()->getNoteCardIsUse() > 0) {
            eng::Node* strip = childByName(kStripName);
            if (!strip) return;
            if (g_noteCardShown == 1) {
                strip->setVisible(false);
                g_noteCardShown = 0;
            } else {
                strip->setVisible(true);
                g_noteCardShown = 1;
            }
            return;
        }
        eng::WeakRef<GameScene> self = this;
        NoteCardDialog::Show([self](eng::Node*) {
            if (GameScene* table = self.get()) table->noteCardPurchase();
        });
    });
    addChild(button);

    g_noteCardBusy = 0;
    g_noteCardDown = 0;
}

void GameScene::noteCards() {
    m_noteCardOn = nullptr;
    m_noteCardOff = nullptr;
    // A strip left from before (a perk that ran out during the round and was
    // bought again) would stay under the new one for good.
    while (eng::Node* old = childByName(kStripName)) removeChild(old);
    m_noteCardLabels.clear();

    eng::Sprite* strip = eng::Sprite::createWithFrameName("img_dpjm_jpq_bg.png");
    strip->setName(kStripName);
    const eng::Size size = strip->contentSize();
    strip->setPosition(m_visibleSize.width / 2, size.height / 2);
    addChild(strip, kStripZ);
    updateNoteCard(m_turnCount > 2 ? 1 : 0);

    eng::Button* slide = eng::Button::create(eng::PictureSource::Frame, "btn_normal_jpq.png", "btn_pressed_jpq.png");
    slide->setName("notecardslide");
    slide->setPosition(size.width / 2 + 13.3f, size.height - 18);
    strip->addChild(slide);
    eng::WeakRef<eng::Node> weakStrip = strip;
    eng::WeakRef<eng::Node> weakSlide = slide;
    slide->addTouchEventListener([this, weakStrip, weakSlide](eng::Widget*, eng::TouchPhase phase) {
        eng::Node* strip = weakStrip.get();
        eng::Node* button = weakSlide.get();
        if (!strip || !button) return;
        if (phase == eng::TouchPhase::Began) {
            if (g_noteCardBusy != 0) return;
            if (g_noteCardDown) {
                button->removeChildByTag(kDownArrow);
                addArrow(button, "img_jpq_down02.png", kDownArrowHeld);
            } else {
                if (g_noteCardArrowGone != 1) {
                    button->removeChildByTag(kFirstUpArrow);
                    g_noteCardArrowGone = 1;
                }
                button->removeChildByTag(kUpArrow);
                addArrow(button, "img_jpq_up02.png", kUpArrowHeld);
            }
            return;
        }
        if (phase != eng::TouchPhase::Ended) return;
        // Both steps run; the y each reads is still the rest position, so a
        // strip at rest up keeps only the move down, one at rest down only the
        // move up.
        char y[32];
        button->removeChildByTag(kUpArrowHeld);
        eng::ActionPtr down = eng::moveBy(kSlideSeconds, {0, -kSlide});
        down->setTag(kDownMoveTag);
        strip->runAction(std::move(down));
        std::snprintf(y, sizeof y, "%f", strip->positionY());
        eng::logf(eng::LogPriority::Debug, kTag, "%s", y);
        if (strip->positionY() < kRestLimit) {
            strip->stopActionByTag(kDownMoveTag);
            g_noteCardDown = 0;
        } else {
            m_noteCardOn = addArrow(button, "img_jpq_down01.png", kDownArrow);
        }
        g_noteCardBusy = 1;

        button->removeChildByTag(kDownArrowHeld);
        eng::ActionPtr up = eng::moveBy(kSlideSeconds, {0, kSlide});
        up->setTag(kUpMoveTag);
        strip->runAction(std::move(up));
        std::snprintf(y, sizeof y, "%f", strip->positionY());
        eng::logf(eng::LogPriority::Debug, kTag, "%s", y);
        if (strip->positionY() >= kRestLimit) {
            strip->stopActionByTag(kUpMoveTag);
            g_noteCardDown = 1;
        } else {
            m_noteCardOff = addArrow(button, "img_jpq_up01.png", kUpArrow);
        }
        g_noteCardBusy = 0;
    });

    if (g_noteCardBusy == 0) {
        addArrow(slide, "img_jpq_up01.png", kFirstUpArrow);
        g_noteCardArrowGone = 0;
    }
}

void GameScene::updateNoteCard(int flag) {
    eng::logf(eng::LogPriority::Debug, kTag, "updateNoteCard === flag:%d", flag);
    int counts[18] = {};
    ddzProject::GetMyCurrentCardsTable(counts);
    eng::Node* strip = childByName(kStripName);
    if (!strip) return;
    // Only the strip's own children are compared, never dereferenced from the
    // list: labels of a strip that has gone are gone with it.
    std::vector<eng::Node*> stale;
    for (eng::Node* child : strip->children())
        if (std::find(m_noteCardLabels.begin(), m_noteCardLabels.end(), child) != m_noteCardLabels.end())
            stale.push_back(child);
    for (eng::Node* label : stale) strip->removeChild(label);
    m_noteCardLabels.clear();
    for (int v = 17; v >= 3; --v) {
        const int n = flag != 0 ? counts[v] : (v >= 16 ? 1 : 4);
        eng::Label* label = eng::Label::createWithSystemFont(std::to_string(n), "", kLabelSize);
        label->setPosition(582 - 31.0f * v, kLabelY);
        strip->addChild(label);
        m_noteCardLabels.push_back(label);
    }
}

void GameScene::refreshNoteCard() {
    if (isEndgame()) return;
    if (PersonData::getInstance()->getNoteCardIsUse() > 0) updateNoteCard(1);
}

void GameScene::noteCardPurchase() {
    PersonData* person = PersonData::getInstance();
    const int before = person->getGoldCount();
    bool charged = false;
    if (before >= NoteCardDialog::kPrice) {
        const int answer = ddzProject::manager_DataEntryTryGold(-NoteCardDialog::kPrice);
        // An answer of 0 is a charge made and saved; a charge made in memory
        // whose save failed has still taken the coins, so the perk is owed.
        const int after = person->getGoldCount();
        charged = answer == 0 || (after >= 0 && after == before - NoteCardDialog::kPrice);
    }
    if (!charged) {
        eng::logf(eng::LogPriority::Info, kTag, "card counter not bought (coins %d)", before);
        // Coins that cannot be read are no reason to tell the user to fetch more.
        if (before >= 0) CallShowToast(YInternationWords::getTips("jbbz"));
        return;
    }
    person->BuyNoteCard(kPerkDays);
    noteCards();
}
