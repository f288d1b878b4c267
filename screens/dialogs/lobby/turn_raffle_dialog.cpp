// The lucky wheel. A spin is drawn from the game's random source and paid at
// the draw, so closing the wheel while it turns loses nothing; the turning
// and the announcement only show it. One spin at a time: a spin asked while
// one runs waits for it, one answered while the wheel is closed waits for the
// next opening. The countdown keeps one tick and one re-evaluation, however
// often the buttons are set again.
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/actions.h"
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/lobby/reward_dialogs.h"
#include "screens/services/host_bridge.h"
#include "screens/services/logic_helpers.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "widgets/button.h"

namespace df = dialog_frame;

bool TurnRaffleDialog::isOpen = false;
eng::WeakRef<eng::Sprite> TurnRaffleDialog::SpTRaffle;
eng::WeakRef<eng::Sprite> TurnRaffleDialog::Spkuang1;
eng::WeakRef<eng::Button> TurnRaffleDialog::TRBtn;
eng::WeakRef<eng::Button> TurnRaffleDialog::watchAdBtn;
eng::WeakRef<eng::Label> TurnRaffleDialog::pAlarmClockLB;
int TurnRaffleDialog::nTime = 0;
std::function<int()> TurnRaffleDialog::drawSource = [] { return screens::Rand(); };

TurnRaffleDialog::~TurnRaffleDialog() = default;

namespace {
constexpr const char* kTag = "TurnRaffleDialog";
constexpr const char* kLayer = "turnrafflelayer";
constexpr const char* kFont = "font/ChillRoundF.ttf";
constexpr eng::Color4 kTextColour{255, 196, 84, 255};
constexpr const char* kTickKey = "timeReduce";
constexpr const char* kReevaluateKey = "reevaluate";
constexpr const char* kSpinKey = "spin";

// The wheel's own callback (the lobby's coin label): the shared slot may hold
// another dialog's by the time a prize is announced.
Dialog::Callback& ownCallback() {
    static Dialog::Callback cb;
    return cb;
}

// The spin under way.
struct Spin {
    bool running = false;
    bool announced = false;
    int sector = 0;
    float from = 0;      // angle at the start
    float fastEnd = 0;   // angle after the fast turns
    float to = 0;        // the resting angle, unwrapped past fastEnd
    double elapsed = 0;
    int waiting = 0;     // spins asked while this one runs
};
Spin& spin() {
    static Spin s;
    return s;
}

struct Prize {
    int upTo;    // last r of the band
    int coins;   // 0: the card counter for three days
};
constexpr Prize kPrizes[TurnRaffleDialog::kSectors] = {
    {4, 1000}, {14, 0}, {24, 2000}, {29, 8000}, {39, 10000}, {49, 50000}, {74, 20000}, {99, 4000},
};
constexpr int kCardCounterDays = 3;

void runCallback() {
    if (ownCallback()) ownCallback()(nullptr);
}

void payPrize(int sector) {
    if (sector < 1 || sector > TurnRaffleDialog::kSectors) return;
    const int coins = kPrizes[sector - 1].coins;
    if (coins > 0)
        PersonData::getInstance()->addGoldCount(coins);
    else
        PersonData::getInstance()->BuyNoteCard(kCardCounterDays);
    eng::logf(eng::LogPriority::Info, kTag, "prize of sector %d paid", sector);
}

// Cubic ease-in then ease-out over the two phases of the turn.
void turnStep(float dt) {
    Spin& s = spin();
    eng::Sprite* wheel = TurnRaffleDialog::SpTRaffle.get();
    if (!wheel || !s.running) return;
    s.elapsed += dt;
    const double fast = TurnRaffleDialog::kFastSeconds, slow = TurnRaffleDialog::kSlowSeconds;
    float angle;
    if (s.elapsed < fast) {
        const double u = s.elapsed / fast;
        angle = static_cast<float>(s.from + (s.fastEnd - s.from) * u * u * u);
    } else {
        const double u = std::min(1.0, (s.elapsed - fast) / slow);
        const double e = 1 - (1 - u) * (1 - u) * (1 - u);
        angle = static_cast<float>(s.fastEnd + (s.to - s.fastEnd) * e);
    }
    wheel->setRotation(angle);
}

void stopCountdown(eng::Node* button) {
    if (!button) return;
    button->unschedule(kTickKey);
    button->unschedule(kReevaluateKey);
}

// The countdown from n seconds: one tick and one re-evaluation on the button.
void startCountdown(int n) {
    eng::Button* video = TurnRaffleDialog::watchAdBtn.get();
    if (!video) return;
    stopCountdown(video);
    TurnRaffleDialog::nTime = n;
    if (eng::Label* l = TurnRaffleDialog::pAlarmClockLB.get()) l->setText(std::to_string(n));
    video->schedule([](float dt) { TurnRaffleDialog::timeReduce(dt); }, 1.0f, kTickKey);
    video->scheduleOnce(
        [](float) {
            if (eng::Button* v = TurnRaffleDialog::watchAdBtn.get()) v->unschedule(kTickKey);
            TurnRaffleDialog::doInitBtnStatus();
        },
        static_cast<float>(n), kReevaluateKey);
}

eng::Label* text(eng::Node* parent, const char* key, float size, eng::Vec2 at, const char* name) {
    eng::Label* l = eng::Label::createWithTTF(YInternationWords::getTips(key), kFont, size);
    l->setTextColor(kTextColour);
    l->setAnchorPoint({0, 0.5f});
    l->setPosition(at);
    l->setName(name);
    parent->addChild(l);
    return l;
}
}  // namespace

int TurnRaffleDialog::sectorOfDraw(int r) {
    r = ((r % 100) + 100) % 100;
    for (int k = 0; k < kSectors; ++k)
        if (r <= kPrizes[k].upTo) return k + 1;
    return kSectors;
}

float TurnRaffleDialog::restAngle(int sector) { return 720.0f - (sector - 1) * 45.0f; }

bool TurnRaffleDialog::isSpinning() { return spin().running; }

void TurnRaffleDialog::timeReduce(float) {
    nTime -= 1;
    if (eng::Label* l = pAlarmClockLB.get()) l->setText(std::to_string(nTime));
}

void TurnRaffleDialog::GetprizeItem(int sector) {
    payPrize(sector);
    runCallback();
}

void TurnRaffleDialog::doInitBtnStatus() {
    eng::Button* free = TRBtn.get();
    eng::Button* video = watchAdBtn.get();
    if (!free || !video) return;
    const int state = PersonData::getInstance()->getTurnRaffleTime();
    eng::logf(eng::LogPriority::Debug, kTag, "ret====%d", state);
    eng::Label* clock = pAlarmClockLB.get();
    if (state == 0) {
        stopCountdown(video);
        free->setVisible(true);
        video->setVisible(false);
    } else if (state == -1) {
        stopCountdown(video);
        free->setVisible(false);
        if (clock) clock->setVisible(false);
        video->loadNormalPicture(eng::PictureSource::File, "TurnRaffle/btnturnraffle1.png");
        video->loadPressedPicture(eng::PictureSource::File, "TurnRaffle/btnturnraffle1.png");
        video->setVisible(true);
    } else {
        free->setVisible(false);
        video->loadNormalPicture(eng::PictureSource::File, "TurnRaffle/btnturnraffle2.png");
        video->loadPressedPicture(eng::PictureSource::File, "TurnRaffle/btnturnraffle2.png");
        video->setVisible(true);
        if (clock) clock->setVisible(true);
        startCountdown(state);
    }
}

void TurnRaffleDialog::doRotateTable() {
    Spin& s = spin();
    eng::Sprite* wheel = SpTRaffle.get();
    eng::Node* layer = wheel ? df::dialogLayerOf(wheel) : nullptr;
    if (!wheel || !layer || !isOpen) {
        ++keptWheelSpins;
        eng::logf(eng::LogPriority::Debug, kTag, "no wheel on screen: the spin waits for it");
        return;
    }
    if (s.running) {
        ++s.waiting;
        return;
    }
    const int sector = sectorOfDraw(drawSource ? drawSource() : 0);
    // Paid now: the turning only shows what was won.
    payPrize(sector);
    const int waiting = s.waiting;
    s = {};
    s.waiting = waiting;
    s.running = true;
    s.sector = sector;
    s.from = wheel->rotation();
    s.fastEnd = s.from + 3600;
    const float rest = restAngle(sector);
    float ahead = std::fmod(rest - s.fastEnd, 360.0f);
    if (ahead < 0) ahead += 360;
    s.to = s.fastEnd + ahead + 360;
    wheel->schedule([](float dt) { turnStep(dt); }, 0, kSpinKey);
    layer->runAction(eng::sequence(
        eng::delay(kFastSeconds + kSlowSeconds), eng::call([] {
            Spin& sp = spin();
            if (eng::Sprite* w = SpTRaffle.get()) {
                w->unschedule(kSpinKey);
                w->setRotation(restAngle(sp.sector));
            }
            if (eng::Sprite* k = Spkuang1.get()) k->setVisible(true);
            CallShowToast(YInternationWords::getTips("lingqujl"));
            sp.announced = true;
            runCallback();
        }),
        eng::delay(kShowSeconds), eng::call([] {
            Spin& sp = spin();
            if (eng::Sprite* k = Spkuang1.get()) k->setVisible(false);
            PersonData::getInstance()->setTurnRaffleTime();
            sp.running = false;
            doInitBtnStatus();
            if (sp.waiting > 0) {
                --sp.waiting;
                doRotateTable();
            }
        })));
}

void TurnRaffleDialog::Show(Callback callback) {
    sharedCallback = callback;
    ownCallback() = callback;
    df::DialogLayer* layer = df::openDialog("TurnRaffleDialog", kLayer, isOpen);
    if (!layer) return;
    // Whatever takes the wheel away: a prize not yet announced still reaches
    // the coin label, and spins that were waiting wait for the next opening.
    layer->onGone([] {
        Spin& s = spin();
        if (s.running && !s.announced) runCallback();
        keptWheelSpins += s.waiting;
        s = {};
    });
    eng::Sprite* bg = df::addBackground(layer, "turnrafflebg", "TurnRaffle/turnraffleBg.png",
                                        eng::PictureSource::File, {0, 50}, df::BackgroundScale::File07);
    reward_dialogs::fitWidth(bg, 0, bg->contentSize().width);
    const eng::Size size = bg->contentSize();
    const float bw = size.width, bh = size.height;
    eng::WeakRef<eng::Node> weakLayer(layer);

    eng::Button* close = df::makeCloseButton("TurnRaffle/btnClose.png", "TurnRaffle/btnClose.png",
                                             eng::PictureSource::File, [weakLayer] {
                                                 df::closeAnimated(weakLayer.get(), isOpen, true);
                                             });
    close->setAnchorPoint({1, 0.5f});
    close->setPosition(bw - 60, bh - 180);
    close->setName("closebtn");
    bg->addChild(close);

    text(bg, "raffleword1", 40, {bw * 2 / 3 - 110, 240}, "word1");
    text(bg, "raffleword2", 28, {bw * 2 / 3 - 110, 190}, "word2");
    // 10 lower than the line spacing of the second would allow, so the two
    // lines do not run into each other.
    text(bg, "raffleword3", 28, {bw * 2 / 3 - 110, 150}, "word3");

    const eng::Vec2 centre{bw * 35 / 112, bh / 3};
    eng::Sprite* wheel = eng::Sprite::create("TurnRaffle/turnraffleSp1.png");
    wheel->setPosition(centre);
    wheel->setName("wheel");
    bg->addChild(wheel);
    SpTRaffle = wheel;

    eng::Sprite* frame = eng::Sprite::create("TurnRaffle/spkuang.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(centre.x, centre.y);
    frame->setVisible(false);
    frame->setName("highlight");
    bg->addChild(frame);
    Spkuang1 = frame;

    // The pointer's pivot sits on the wheel's hub in every window shape.
    eng::Sprite* pointer = eng::Sprite::create("TurnRaffle/turnraffleSp2.png");
    pointer->setAnchorPoint({0.5f, 0.25f});
    pointer->setPosition(centre);
    pointer->setName("pointer");
    bg->addChild(pointer);

    eng::Button* free = df::makeButton("TurnRaffle/btnturnraffle.png", "TurnRaffle/btnturnraffle.png", "",
                                       eng::PictureSource::File, {}, [] {
                                           if (isSpinning()) return;
                                           PersonData::getInstance()->setTurnRaffleTime();
                                           doInitBtnStatus();
                                           doRotateTable();
                                       });
    free->setPosition(bw * 2 / 3 + 50, 0);
    free->setName("freebtn");
    bg->addChild(free);
    TRBtn = free;

    eng::Button* video = df::makeButton("TurnRaffle/btnturnraffle2.png", "TurnRaffle/btnturnraffle2.png", "",
                                        eng::PictureSource::File, {}, nullptr);
    video->setPosition(bw * 2 / 3 + 50, 0);
    video->setVisible(false);
    video->setName("videobtn");
    // A video only when the wait is over and no spin runs; a press during the
    // wait shows the seconds left again.
    makeVideoButton(video, RT_Wheel, [] { return 0; }, [] {
        const int t = PersonData::getInstance()->getTurnRaffleTime();
        if (t == -1) return !isSpinning();
        if (t == 0)
            doInitBtnStatus();
        else
            startCountdown(t);
        return false;
    });
    bg->addChild(video);
    watchAdBtn = video;

    eng::Label* clock = eng::Label::createWithTTF("", kFont, 28);
    clock->setTextColor(kTextColour);
    clock->setPosition(-50, video->contentSize().height / 2);
    clock->setName("countdown");
    video->addChild(clock);
    pAlarmClockLB = clock;

    doInitBtnStatus();
    // Spins answered while the wheel was closed: the first turns now, the
    // others after it.
    const int kept = keptWheelSpins;
    keptWheelSpins = 0;
    for (int i = 0; i < kept; ++i) doRotateTable();
}
