// The savings-pot dialog: a bar that fills towards 100,000 coins, an arrow with
// the amount beside it, and a video button that pays the pot out. The dialog
// redraws whenever the pot changed, a full pot included; the payout itself is
// the reward answer's (one video at a time, at most what the pot holds).
#include <string>

#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "widgets/button.h"

namespace df = dialog_frame;

// The weak references let the drawing code run after the dialog's nodes are gone: each part is
// looked up and skipped if it no longer exists.
bool SaveMoneyDialog::isOpen = false;
eng::WeakRef<eng::ProgressBar> SaveMoneyDialog::curSaveGoldPro;
eng::WeakRef<eng::Sprite> SaveMoneyDialog::imgArrow;
eng::WeakRef<eng::Label> SaveMoneyDialog::labSaveGoldNum;

SaveMoneyDialog::~SaveMoneyDialog() = default;

namespace {
constexpr const char* kLayer = "savemoneylayer";
constexpr const char* kTickKey = "RefreshProgress";
constexpr float kArrowX = 72;

// The pot as last drawn; -1 before the first drawing.
int& drawnPot() {
    // Lives as long as the program, not the dialog, so a value from an earlier opening remains
    // until Show draws again.
    static int pot = -1;
    return pot;
}

// The cast comes before the division, which keeps the fraction that integer division would drop:
// 25,000 of 100,000 gives 25.
float percentOf(int pot) { return static_cast<float>(pot) / PersonData::kMaxSaveGold * 100; }

void drawPot(int pot) {
    // Recording the value here, in the one function that draws, keeps the comparison in
    // RefreshProgress in step with the screen whoever asked for the drawing.
    drawnPot() = pot;
    if (eng::ProgressBar* bar = SaveMoneyDialog::curSaveGoldPro.get()) bar->setPercentage(percentOf(pot));
    if (eng::Sprite* arrow = SaveMoneyDialog::imgArrow.get())
        arrow->setPosition(kArrowX, SaveMoneyDialog::arrowHeight(pot));
    if (eng::Label* amount = SaveMoneyDialog::labSaveGoldNum.get()) amount->setText(std::to_string(pot));
}

bool onScreen() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    return scene && scene->childByName(kLayer);
}
}  // namespace

// Uses the same percentage as the bar, so the arrow stays level with the fill: a pot of 25,000
// gives 25 * 551 * 0.01 = 137.75.
float SaveMoneyDialog::arrowHeight(int pot) { return percentOf(pot) * kBarSpan * 0.01f; }

void SaveMoneyDialog::RefreshProgress(float) {
    const int pot = PersonData::getInstance()->getCurSaveGoldCount();
    // An unchanged pot costs only a comparison on each tick.
    if (pot != drawnPot()) drawPot(pot);
}

void SaveMoneyDialog::doInitProStatus() {
    // The reward refresh can call this with the dialog closed; returning early then leaves the
    // last drawn value alone.
    if (!onScreen()) return;
    drawPot(PersonData::getInstance()->getCurSaveGoldCount());
}

void SaveMoneyDialog::Show(Callback callback) {
    sharedCallback = callback;
    df::DialogLayer* layer = df::openDialog("SaveMoneyDialog", kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, "SaveMoneyimgBg", "SaveMoney/imgBg.png", eng::PictureSource::File,
                                        {-40, 20}, df::BackgroundScale::File07);
    // The close button and the arrow with its amount stand right of the picture.
    reward_dialogs::fitWidth(bg, 0, bg->contentSize().width + 260);
    const eng::Size size = bg->contentSize();
    const float bw = size.width, bh = size.height;
    eng::WeakRef<eng::Node> weakLayer(layer);

    eng::Button* close = df::makeCloseButton("SaveMoney/btnClose.png", "SaveMoney/btnClose.png",
                                             eng::PictureSource::File, [weakLayer] {
                                                 // The tick is stopped before the closing animation
                                                 // starts, so the pot is not redrawn by it while the
                                                 // dialog leaves. The key must be the one used in
                                                 // schedule.
                                                 if (eng::Node* l = weakLayer.get()) l->unschedule(kTickKey);
                                                 df::closeAnimated(weakLayer.get(), isOpen, true);
                                             });
    close->setAnchorPoint({1, 0.5f});
    close->setPosition(bw + 220, bh - 63);
    close->setName("closebtn");
    bg->addChild(close);

    eng::Button* video = df::makeButton("SaveMoney/btnWatchAd.png", "SaveMoney/btnWatchAd.png", "",
                                        eng::PictureSource::File, {}, nullptr);
    // The amount is given as a function that reads the pot when called, because the pot can change
    // while the dialog is open.
    makeVideoButton(video, RT_SavingsPot, [] { return PersonData::getInstance()->getCurSaveGoldCount(); });
    video->setPosition(bw / 2 + 50, 55);
    video->setName("videobtn");
    bg->addChild(video);

    eng::Sprite* tips = eng::Sprite::create("SaveMoney/imgTips.png");
    tips->setPosition(bw / 2 + 50, -30);
    tips->setName("tips");
    bg->addChild(tips);

    eng::Sprite* trough = eng::Sprite::create("SaveMoney/imgProBg.png");
    trough->setPosition(bw + 10, bh / 2 - 20);
    trough->setName("SaveMoneyProBg");
    bg->addChild(trough);
    const eng::Size ts = trough->contentSize();

    const int pot = PersonData::getInstance()->getCurSaveGoldCount();
    eng::ProgressBar* bar = eng::ProgressBar::create(eng::Sprite::create("SaveMoney/imgPro.png"));
    // Midpoint y = 0 with a change rate on y alone makes the bar fill upwards from its bottom
    // edge.
    bar->setMidpoint({0.5f, 0});
    bar->setChangeRate({0, 1});
    bar->setPosition(ts.width / 2, ts.height / 2);
    bar->setName("curSaveGoldPro");
    trough->addChild(bar);
    curSaveGoldPro = bar;

    eng::Sprite* arrow = eng::Sprite::create("SaveMoney/imgArrow.png");
    arrow->setAnchorPoint({0, 0.5f});
    arrow->setName("imgArrow");
    // The arrow is a child of the trough, so arrowHeight counts from the trough's bottom, and its
    // anchor puts the arrow's middle at that height. The amount label hangs on the arrow and moves
    // with it.
    trough->addChild(arrow);
    imgArrow = arrow;

    eng::Label* amount = eng::Label::createWithTTF("", "font/ChillRoundF.ttf", 40);
    amount->setTextColor({240, 176, 18, 255});
    amount->setAnchorPoint({0, 0.5f});
    amount->setPosition(50, 24);
    amount->setName("amount");
    arrow->addChild(amount);
    labSaveGoldNum = amount;

    // Must follow the three weak reference assignments above, since drawPot reaches the bar, arrow
    // and label only through them. It also gives the first tick a value to compare with.
    drawPot(pot);
    layer->schedule([](float dt) { RefreshProgress(dt); }, 1.0f, kTickKey);
}
