#include "screens/dialogs/set_dialog.h"

#include "core/director.h"
#include "events/events.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/audio_manager.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/slider.h"

namespace df = dialog_frame;

bool SetDialog::isOpen = false;

SetDialog::~SetDialog() = default;

namespace {

constexpr const char* kTag = "SetDialog";
// A slider's percent above this when its touch ends switches it on.
constexpr int kOnAbove = 82;
constexpr eng::Color4 kCaptionColour{67, 77, 81, 255};

struct SliderLook {
    int tag;
    const char* name;
    const char* captionKey;
    float xOfWidth;    // left edge as a share of the background's width
    float yOfHeight;   // top edge as a share of its height
};
constexpr SliderLook kSliders[] = {
    {SetDialog::kMusicTag, "musicslider", "strbgmusic", 1.0f / 4, 3.0f / 4},
    {SetDialog::kEffectTag, "effectslider", "strsound", 2.0f / 3, 3.0f / 4},
    {SetDialog::kShakeTag, "shakeslider", "strshake", 1.0f / 4, 1.0f / 2},
};

int percentFor(bool on) { return on ? SetDialog::kOn : SetDialog::kOff; }

// Sets the switch of `tag` and stores it. Music switched on starts the lobby's
// or the table's track -- unless music already plays, which then goes on
// rather than starting again from its beginning.
void applySwitch(int tag, bool on, bool fromLobby) {
    AudioManager* audio = AudioManager::getInstance();
    PersonData* person = PersonData::getInstance();
    switch (tag) {
    case SetDialog::kMusicTag:
        audio->setIsBgMusicOn(on);
        if (on)
            audio->playBgSoundIfSilent(fromLobby ? 0 : 1);
        else
            audio->StopBgSound();
        person->setPlayMusic(audio->getIsBgMusicOn());
        break;
    case SetDialog::kEffectTag:
        audio->setIsEffectOn(on);
        if (!on) audio->StopEffect();
        person->setPlayEffect(audio->getIsEffectOn());
        break;
    case SetDialog::kShakeTag: person->setShake(on); break;
    default: break;
    }
}

// Thumb back at the stored switch: after every touch, ended or cancelled, the
// thumb and the stored value agree.
void showSwitch(eng::Slider* slider, int tag) { slider->setPercent(percentFor(SetDialog::switchOf(tag))); }

eng::Slider* makeSlider(const SliderLook& look, bool fromLobby) {
    eng::Slider* slider = eng::Slider::create(eng::PictureSource::File, "GameRoom/imgProgress2.png",
                                              "GameRoom/imgProgress3.png", "GameRoom/imgProgress1.png");
    slider->setAnchorPoint({0, 1});
    slider->setTag(look.tag);
    slider->setName(look.name);
    showSwitch(slider, look.tag);

    eng::Label* caption = eng::Label::createWithSystemFont(YInternationWords::chineseWord(look.captionKey), "", 36);
    caption->setTextColor(kCaptionColour);
    caption->setPosition(-80, slider->contentSize().height / 2);
    caption->setName("caption");
    slider->addChild(caption);

    const int tag = look.tag;
    slider->setEventHandler([tag, fromLobby](eng::Slider* s, eng::Slider::Event event) {
        switch (event) {
        case eng::Slider::Event::PercentChanged: eng::logf(eng::LogPriority::Debug, kTag, "%d", s->percent()); break;
        case eng::Slider::Event::Ended:
            applySwitch(tag, s->percent() > kOnAbove, fromLobby);
            showSwitch(s, tag);
            break;
        case eng::Slider::Event::Cancelled:
            // A drag given up changes nothing: the thumb goes back.
            showSwitch(s, tag);
            break;
        }
    });
    return slider;
}

}  // namespace

bool SetDialog::switchOf(int tag) {
    switch (tag) {
    case kMusicTag: return AudioManager::getInstance()->getIsBgMusicOn();
    case kEffectTag: return AudioManager::getInstance()->getIsEffectOn();
    case kShakeTag: return PersonData::getInstance()->getShake();
    default: return false;
    }
}

eng::Vec2 SetDialog::middlePos(float x, float y) { return df::middlePos(kLayer, kBackground, 191, 152, x, y); }

void SetDialog::Show(bool fromLobby, Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "SetDialog");
    sharedCallback = std::move(callback);
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    eng::Sprite* bg = df::addBackground(layer, kBackground, "GameRoom/imgDialongBg.png", eng::PictureSource::File,
                                        {0, 0}, df::BackgroundScale::File064);
    const eng::Size size = bg->contentSize();
    const float W = size.width, H = size.height;

    eng::Sprite* title = eng::Sprite::create("GameRoom/imgSettingTitle.png");
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(W / 2, H - 20);
    title->setName("title");
    bg->addChild(title);

    for (const SliderLook& look : kSliders) {
        eng::Slider* slider = makeSlider(look, fromLobby);
        slider->setPosition(W * look.xOfWidth, H * look.yOfHeight);
        bg->addChild(slider);
    }

    // A touch on the dialog that no slider and no button took: one on a
    // slider's box toggles that switch. A touch a slider holds is the
    // slider's alone.
    eng::WeakRef<eng::Node> weakBg(bg);
    auto toggles = eng::TouchListener::make();
    toggles->onBegan = [weakBg, fromLobby](const eng::Touch& touch) {
        eng::Node* background = weakBg.get();
        if (!background) return false;
        const eng::Vec2 at = background->convertToNodeSpace(touch.location);
        for (int tag : {kMusicTag, kEffectTag, kShakeTag}) {
            auto* slider = dynamic_cast<eng::Slider*>(background->childByTag(tag));
            if (!slider || slider->isTouchHeld() || !slider->boundingBox().contains(at)) continue;
            applySwitch(tag, !switchOf(tag), fromLobby);
            showSwitch(slider, tag);
        }
        return false;   // the layer's own listener has taken and swallowed it
    };
    eng::Director::instance().events().addTouchListener(toggles, layer);

    eng::Sprite* version = eng::Sprite::createWithFrameName("img_text_bbh.png");
    version->setAnchorPoint({1, 0.5f});
    version->setPosition(W / 2, 40);
    version->setName("version");
    bg->addChild(version);
    const eng::Size vs = version->contentSize();
    eng::Label* number = eng::Label::createWithSystemFont(CallGetVersion(), "", 22);
    number->setTextColor({0, 0, 0, 255});
    number->setAnchorPoint({0, 0.5f});
    number->setPosition(vs.width + 15, vs.height / 2);
    number->setName("versiontext");
    version->addChild(number);

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* close = df::makeCloseButton("btn_normal_x.png", "btn_pressed_x.png", eng::PictureSource::Frame,
                                             [weakLayer] { df::closeAnimated(weakLayer.get(), isOpen, true); });
    close->setPosition(W - 14, H + 10);
    close->setName("closebtn");
    bg->addChild(close);
}
