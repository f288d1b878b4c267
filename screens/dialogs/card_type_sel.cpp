/*
 * Shows a dialog with a scrolling list of card rows and reports which row the player tapped.
 * Show() has two forms: one lists the readings it is given and closes a moment after the tap, the
 * other lays out fixed sample rows and closes at once. The answer goes into the static selectType,
 * and the callback, called with a null node after the dialog is removed, has to read it there. The
 * table reaches the first form through the hook set by registerWithTable(), which turns the static
 * back into an integer argument.
 */
#include "screens/dialogs/card_type_sel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actions/actions.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/card_sprite.h"
#include "screens/table/game_scene.h"
#include "services/log.h"
#include "widgets/scroll_view.h"

namespace df = dialog_frame;

bool CardTypeSel::isOpen = false;
// The two forms of Show() keep separate open flags, each handed to the dialog helpers on opening
// and on removal.
bool CardTypeSel::trialOpen = false;
// -1 while nothing is chosen; afterwards the play type of the tapped row, or in the sample form
// the row's index.
int CardTypeSel::selectType = -1;

CardTypeSel::~CardTypeSel() = default;

namespace {
constexpr const char* kLayer = "cardtypesellayer";
constexpr const char* kBackground = "cardtypeselbg";
constexpr float kListWidth = 440, kListHeight = 227, kListX = 195, kListY = 82;
constexpr float kRowPitch = 75, kRowX = 35, kFewRowsLift = 37;
constexpr float kRowViewWidth = 348, kRowViewHeight = 66;
constexpr float kCardScale = 0.35f, kFirstCardX = 27, kSameValueStep = 20, kNextValueStep = 50, kRowEndPad = 30;
// Equals the array length of a row. A row with all 20 cards has no zero value to end it, so this
// bound must.
constexpr int kRowCards = 20;

// The vertical list of rows on the background.
eng::ScrollView* addList(eng::Node* bg, int n) {
    eng::ScrollView* list = eng::ScrollView::create();
    list->setName("readinglist");
    list->setDirection(eng::ScrollView::Direction::Vertical);
    list->setBounceEnabled(true);
    list->setContentSize({kListWidth, kListHeight});
    list->setAnchorPoint({0, 0});
    list->setPosition(kListX, kListY);
    // Four rows make 320 of content in a window 227 high, so the list scrolls; two rows make only
    // 170.
    list->setInnerContainerSize({kListWidth, kRowPitch * n + 20});
    bg->addChild(list);
    return list;
}

// One row's sideways view of its cards, on the row's background.
eng::ScrollView* addRowView(eng::Node* rowBg) {
    eng::ScrollView* row = eng::ScrollView::create();
    row->setName("rowview");
    row->setDirection(eng::ScrollView::Direction::Horizontal);
    row->setBounceEnabled(true);
    row->setContentSize({kRowViewWidth, kRowViewHeight});
    row->setAnchorPoint({0, 0});
    row->setPosition(8, 0);
    rowBg->addChild(row);
    return row;
}

// The title and the ornament, children of the background.
void addTitle(eng::Node* bg) {
    eng::Sprite* title = eng::Sprite::createWithFrameName("img_ddz_pxxz_zi.png");
    title->setName("cardtypeseltitle");
    title->setAnchorPoint({0, 1});
    title->setPosition(CardTypeSel::middlePos(505, 431));
    bg->addChild(title);
    eng::Sprite* ornament = eng::Sprite::createWithFrameName("img_ddz_pxxz_bg02.png");
    ornament->setAnchorPoint({0, 1});
    ornament->setPosition(CardTypeSel::middlePos(60, 148));
    bg->addChild(ornament);
}

// What the rows of one chooser share: whether a row has been chosen. The first
// tap wins; a later tap before the chooser closes changes nothing.
struct Choice {
    bool made = false;
};
}  // namespace

eng::Vec2 CardTypeSel::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 153, 146, x, y); }

void CardTypeSel::Show(int n, const int* types, const CCard (*rows)[20], Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "CardTypeSel");
    sharedCallback = callback;
    // The callback is not called on this return, nor when no layer opens, so a caller must not
    // count on an answer.
    if (n < 1 || !types || !rows) {
        eng::logf(eng::LogPriority::Warn, "Dialog", "CardTypeSel: no readings to show");
        return;
    }
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    // Reset only once the dialog has opened: a call that returned above leaves an earlier choice
    // readable.
    selectType = -1;
    n = std::min(n, kMaxRows);

    eng::Sprite* bg =
        df::addBackground(layer, kBackground, "img_ddz_pxxz_bg.png", eng::PictureSource::Frame, {0, 0},
                          df::BackgroundScale::Frame);

    eng::ScrollView* list = addList(bg, n);

    auto choice = std::make_shared<Choice>();
    eng::WeakRef<eng::Node> weakLayer = layer;
    for (int i = 0; i < n; ++i) {
        eng::Sprite* rowBg = eng::Sprite::createWithFrameName("img_ddz_pxxz_bg03.png");
        rowBg->setName("row" + std::to_string(i));
        rowBg->setAnchorPoint({0, 1});
        // Row 0 is at the top. Three rows have their top edges at 225, 150 and 75; two rows are
        // lifted to 187 and 112, towards the middle of the window.
        rowBg->setPosition(kRowX, kRowPitch * n - kRowPitch * i + (n <= 2 ? kFewRowsLift : 0));
        list->addChild(rowBg);

        eng::ScrollView* row = addRowView(rowBg);

        float x = kFirstCardX;
        int previous = 0;
        for (int c = 0; c < kRowCards && rows[i][c].value != 0; ++c) {
            const CCard& card = rows[i][c];
            CardSprite* sprite = CardSprite::create(card.color, card.value, 0);
            if (!sprite) continue;
            // Values 5, 5, 6 land at x = 27, 47 and 97, and the scrolling width becomes 127. A
            // card without a sprite is skipped before this line, so it takes no step and leaves
            // the previous value as it was.
            if (c > 0) x += card.value == previous ? kSameValueStep : kNextValueStep;
            previous = card.value;
            sprite->setScale(kCardScale);
            sprite->setPosition(x, kRowViewHeight / 2);
            row->addChild(sprite);
        }
        row->setInnerContainerSize({x + kRowEndPad, kRowViewHeight});

        // The row's type and its drag mark live here, not in the node: a
        // touch that scrolled (past the scroll views' own threshold) never
        // chooses, and its mark goes whichever way the touch ends.
        const int type = types[i];
        // The handler outlives this call, so it shares ownership of the mark, and every copy of it
        // writes the same flag. The type is copied as well, so the caller's arrays are not needed
        // after Show() returns.
        auto dragged = std::make_shared<bool>(false);
        row->addTouchEventListener([type, dragged, choice, callback, weakLayer](eng::Widget* sender,
                                                                                 eng::TouchPhase phase) {
            if (!sender) return;
            switch (phase) {
            case eng::TouchPhase::Began: *dragged = false; break;
            case eng::TouchPhase::Moved: {
                const eng::Touch& t = sender->currentTouch();
                // This only ever sets the mark: a finger that passes the threshold and comes back
                // to its starting point still counts as a drag.
                if (std::hypot(t.location.x - t.start.x, t.location.y - t.start.y) > eng::ScrollView::kDragThreshold)
                    *dragged = true;
                break;
            }
            case eng::TouchPhase::Cancelled: *dragged = false; break;
            case eng::TouchPhase::Ended: {
                const bool wasDrag = *dragged;
                *dragged = false;
                eng::Node* dialog = weakLayer.get();
                if (wasDrag || choice->made || !dialog) break;
                // The rows can still be tapped during the delay, so the choice is fixed here and
                // not when the action fires.
                choice->made = true;
                selectType = type;
                // The wait runs on the dialog itself: if something else removes the dialog first,
                // the action ends with it and no callback comes.
                dialog->runAction(eng::sequence(eng::delay(kChoiceDelay), eng::call([callback, weakLayer] {
                                                    // The chooser goes before the table plays the
                                                    // choice, so whatever the play opens next finds
                                                    // the chooser closed.
                                                    // Copies first: the removal ends this action.
                                                    const Callback cb = callback;
                                                    // The strong reference keeps the layer alive until
                                                    // the callback has returned, although the removal
                                                    // has already taken it out of the scene.
                                                    eng::Ref<eng::Node> hold = weakLayer.get();
                                                    df::removeNow(hold.get(), isOpen);
                                                    if (cb) cb(nullptr);
                                                })));
                break;
            }
            }
        });
    }

    addTitle(bg);
}

void CardTypeSel::Show(int n, Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "CardTypeSel");
    sharedCallback = callback;
    selectType = -1;
    if (n < 1) return;
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, trialOpen);
    if (!layer) return;
    n = std::min(n, kMaxRows);
    eng::Sprite* bg = df::addBackground(layer, kBackground, "img_ddz_pxxz_bg.png", eng::PictureSource::Frame,
                                        {0, 0}, df::BackgroundScale::Frame);
    eng::ScrollView* list = addList(bg, n);
    eng::WeakRef<eng::Node> weakLayer = layer;
    for (int i = 0; i < n; ++i) {
        eng::Sprite* rowBg = eng::Sprite::createWithFrameName("img_ddz_pxxz_bg03.png");
        rowBg->setName("shake" + std::to_string(i));
        rowBg->setAnchorPoint({0, 1});
        rowBg->setPosition(kRowX, kRowPitch * n - kRowPitch * i + (n <= 2 ? kFewRowsLift : 0));
        list->addChild(rowBg);
        eng::logf(eng::LogPriority::Debug, "Dialog", "P:(%f,%f)", rowBg->positionX(), rowBg->positionY());
        eng::logf(eng::LogPriority::Debug, "Dialog", "C:(%f,%f)", rowBg->contentSize().width,
                  rowBg->contentSize().height);
        eng::ScrollView* row = addRowView(rowBg);
        row->setInnerContainerSize({kRowViewWidth + 300, kRowViewHeight});
        row->setLocalZOrder(i);
        for (int c = 0; c < 10; ++c) {
            // Ten cards with the values 3 to 12, at x = 27 up to 477. The inner width of 348 + 300
            // = 648 is wider than the view, so the row can be dragged.
            CardSprite* sprite = CardSprite::create(3, 3 + c, 0);
            if (!sprite) continue;
            sprite->setScale(kCardScale);
            sprite->setPosition(kNextValueStep * c + kFirstCardX, kRowViewHeight / 2);
            row->addChild(sprite);
        }
        auto dragged = std::make_shared<bool>(false);
        row->addTouchEventListener([i, dragged, callback, weakLayer](eng::Widget* sender, eng::TouchPhase phase) {
            if (!sender) return;
            if (phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Cancelled) {
                *dragged = false;
            } else if (phase == eng::TouchPhase::Moved) {
                const eng::Touch& t = sender->currentTouch();
                if (std::hypot(t.location.x - t.start.x, t.location.y - t.start.y) > eng::ScrollView::kDragThreshold)
                    *dragged = true;
            } else if (!*dragged) {
                // Copies first: the removal ends this handler's row.
                const Callback cb = callback;
                const int chosen = i;
                // The dialog closes within the tap itself. There is no delay in which another row
                // could be chosen, so this form needs no shared choice mark.
                df::removeNow(weakLayer.get(), trialOpen);
                selectType = chosen;
                if (cb) cb(nullptr);
            } else {
                *dragged = false;
            }
        });
    }
    addTitle(bg);
}

void CardTypeSel::registerWithTable() {
    GameScene::links().readingChooser = [](int n, const int* types, const CCard (*rows)[20],
                                           std::function<void(int)> chosen) {
        // selectType is read when the choice is reported, not when the hook is called, because at
        // that time it does not hold the answer yet. The node argument carries nothing and is
        // ignored.
        Show(n, types, rows, [chosen](eng::Node*) {
            if (chosen) chosen(selectType);
        });
    };
}
