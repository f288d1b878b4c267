/*
 * Builds, decorates and closes the layer that a dialog lives on, and keeps the dialog's open flag
 * true to what is on screen. `openDialog` creates the layer and binds the flag to it, and the
 * caller then adds a background and buttons. Closing by animation, immediate removal, leaving the
 * scene and destruction all end in `releaseOpenFlag`, which can be reached several times for one
 * layer. A map from flag address to layer, shared by all dialogs, decides whether a departing
 * layer may still clear the flag.
 */
#include "screens/dialogs/dialog_frame.h"

#include <unordered_map>

#include "actions/actions.h"
#include "core/director.h"
#include "events/events.h"
#include "screens/services/host_bridge.h"
#include "services/log.h"

namespace dialog_frame {

namespace {
constexpr const char* kTag = "Dialog";

// Which layer holds each open flag now. A flag given up by a closing copy and
// taken by a newer one belongs to the newer: the old copy's exit leaves it be.
// Never destroyed, so a layer collected at process exit still finds it.
std::unordered_map<const bool*, const DialogLayer*>& holders() {
    static auto* map = new std::unordered_map<const bool*, const DialogLayer*>();
    return *map;
}
}  // namespace

DialogLayer::DialogLayer() : eng::ColourLayer(eng::Color4{0, 0, 0, kLayerOpacity}) {}

// Covers a layer destroyed without ever having left a running scene.
DialogLayer::~DialogLayer() { releaseOpenFlag(); }

// The layer keeps the flag's address and writes through it later, so the flag must outlive the
// layer; a static member does.
void DialogLayer::bindOpenFlag(bool& flag) {
    flag = true;
    flag_ = &flag;
    // Replaces any earlier holder, which then fails the check in `releaseOpenFlag`.
    holders()[&flag] = this;
}

void DialogLayer::releaseOpenFlag() {
    if (flag_) {
        auto it = holders().find(flag_);
        // The entry names another layer when the flag was cleared elsewhere and a newer copy has
        // opened since. Writing false then would mark a visible dialog as closed.
        if (it != holders().end() && it->second == this) {
            *flag_ = false;
            holders().erase(it);
        }
        // Lets the later calls from `onExit` and the destructor skip the flag.
        flag_ = nullptr;
    }
    // Moved out first: a function may close something that reaches back here.
    std::vector<std::function<void()>> gone;
    // The swap leaves `gone_` empty, so a nested or later call can't run the same function twice.
    gone.swap(gone_);
    for (auto& fn : gone)
        if (fn) fn();
}

// Functions run in the order added. One added after a release waits for the next release, at the
// latest the destructor's, so `fn` must not count on the layer still being usable.
void DialogLayer::onGone(std::function<void()> fn) { gone_.push_back(std::move(fn)); }

void DialogLayer::onExit() {
    releaseOpenFlag();
    eng::ColourLayer::onExit();
}

DialogLayer* dialogLayerOf(eng::Node* node) {
    for (; node; node = node->parent())
        if (auto* layer = dynamic_cast<DialogLayer*>(node)) return layer;
    return nullptr;
}

float backgroundScale(BackgroundScale variant) {
    // For a visible height of 720 the base is 1.125, giving 1.125 for Frame, 0.9 for File08, 0.72
    // for File064 and 0.7875 for File07.
    const double base = eng::Director::instance().visibleSize().height / 640.0;
    switch (variant) {
    case BackgroundScale::Frame: return static_cast<float>(base);
    case BackgroundScale::File08: return static_cast<float>(base * 0.8);
    case BackgroundScale::File064: {
        const float s = static_cast<float>(base * 0.8);
        return static_cast<float>(static_cast<double>(s) * 0.8);
    }
    case BackgroundScale::File07: return static_cast<float>(base * 0.7);
    }
    return static_cast<float>(base);
}

DialogLayer* openDialog(const char* logName, const std::string& layerName, bool& isOpen) {
    return openDialog(logName, layerName, isOpen, nullptr);
}

DialogLayer* openDialog(const char* logName, const std::string& layerName, bool& isOpen,
                        std::function<void(const eng::Touch&)> onTouch) {
    // Logged before the open check, so a refused second opening shows in the log too.
    if (logName) eng::logf(eng::LogPriority::Debug, kTag, "%s", logName);
    if (isOpen) return nullptr;
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) {
        eng::logf(eng::LogPriority::Warn, kTag, "%s: no running scene", layerName.c_str());
        return nullptr;
    }
    auto* layer = eng::create<DialogLayer>();
    layer->setName(layerName);
    layer->bindOpenFlag(isOpen);
    auto listener = eng::TouchListener::make();
    listener->setSwallowTouches(true);
    listener->onBegan = [onTouch = std::move(onTouch)](const eng::Touch& touch) {
        if (onTouch) onTouch(touch);
        // Claiming the touch is what makes swallowing work; returning false would let it through
        // to the screen below.
        return true;
    };
    eng::Director::instance().events().addTouchListener(listener, layer);
    scene->addChild(layer);
    // The scene holds the layer from here on; the caller should not use the pointer once the layer
    // has been removed.
    return layer;
}

eng::Sprite* addBackground(eng::Node* layer, const std::string& name, const std::string& picture,
                           eng::PictureSource source, eng::Vec2 offset, BackgroundScale scale) {
    if (!layer) return nullptr;
    eng::Sprite* bg = eng::Sprite::create(picture, source);
    // This is the full size despite its name; the halving is in the next line. A 1280 x 720 layer
    // with offset (0, 20) puts the centre at (640, 380). The offset is in layer units and is not
    // scaled.
    eng::Size half = layer->contentSize();
    bg->setPosition(half.width / 2 + offset.x, half.height / 2 + offset.y);
    bg->setScale(backgroundScale(scale));
    bg->setName(name);
    layer->addChild(bg);
    return bg;
}

std::string pressedCaptionName(const std::string& caption) {
    const std::string ending = ".png";
    // The length test comes first, since a shorter name would make the subtraction wrap. "a.png"
    // becomes "a01.png", while "a.jpg" becomes "a.jpg01".
    if (caption.size() >= ending.size() && caption.compare(caption.size() - ending.size(), ending.size(), ending) == 0)
        return caption.substr(0, caption.size() - ending.size()) + "01" + ending;
    return caption + "01";
}

eng::Button* makeButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                        eng::PictureSource source, const Caption& caption, std::function<void()> action) {
    eng::Button* button = eng::Button::create(source, normal, pressed, disabled);
    // Weak, because the touch listener may outlast the label; without a caption it stays empty and
    // the picture changes are skipped.
    eng::WeakRef<eng::Sprite> captionNode;
    if (!caption.picture.empty()) {
        eng::Sprite* label = eng::Sprite::create(caption.picture, caption.source);
        captionNode = label;
        eng::Size size = button->contentSize();
        label->setPosition(size.width / 2, size.height / 2);
        label->setName("caption");
        button->addChild(label);
    }
    const std::string normalCaption = caption.picture;
    // A given pressed picture wins; otherwise the name is derived, but only when there is a
    // caption to derive it from.
    const std::string pressedCaption = caption.pressed.empty() && !caption.picture.empty()
                                           ? pressedCaptionName(caption.picture)
                                           : caption.pressed;
    const eng::PictureSource captionSource = caption.source;
    button->addTouchEventListener([captionNode, normalCaption, pressedCaption, captionSource,
                                   action = std::move(action)](eng::Widget*, eng::TouchPhase phase) {
        eng::Sprite* label = captionNode.get();
        switch (phase) {
        case eng::TouchPhase::Began:
            if (label) label->setPicture(pressedCaption, captionSource);
            break;
        case eng::TouchPhase::Moved: break;
        case eng::TouchPhase::Ended:
            // Restored before the action runs, as the action may close the dialog and take this
            // label with it.
            if (label) label->setPicture(normalCaption, captionSource);
            if (action) action();
            break;
        case eng::TouchPhase::Cancelled:
            if (label) label->setPicture(normalCaption, captionSource);
            break;
        }
    });
    return button;
}

eng::Button* makeCloseButton(const std::string& normal, const std::string& pressed, eng::PictureSource source,
                             std::function<void()> action) {
    eng::Button* button = eng::Button::create(source, normal, pressed);
    button->setAnchorPoint({1, 1});
    button->addTouchEventListener([action = std::move(action)](eng::Widget*, eng::TouchPhase phase) {
        // A touch that slides off ends as Cancelled and so closes nothing.
        if (phase == eng::TouchPhase::Ended && action) action();
    });
    return button;
}

void closeAnimated(eng::Node* layer, bool& isOpen, bool lobbyAdPoint) {
    // Cleared directly as well, for a null layer or a node that is on no `DialogLayer`.
    isOpen = false;
    // The `onGone` functions run here, before the shrinking starts, not at the removal 0.2 s
    // later.
    if (DialogLayer* dialog = dialogLayerOf(layer)) dialog->releaseOpenFlag();
    if (!layer) return;
    layer->setOpacity(0);
    // The empty name also silences the handler set by `onBackKey`, so the key can't start a second
    // close.
    layer->setName("");
    layer->runAction(eng::sequence(eng::scaleTo(0.1, 0.5f), eng::scaleTo(0.1, 0.01f),
                                   eng::callWithNode([lobbyAdPoint](eng::Node* self) {
                                       if (lobbyAdPoint) CallAdPoint(AP_LobbyDialogClosed);
                                       self->removeFromParent();
                                   })));
}

void removeNow(eng::Node* layer, bool& isOpen) {
    isOpen = false;
    if (DialogLayer* dialog = dialogLayerOf(layer)) dialog->releaseOpenFlag();
    if (!layer) return;
    layer->setOpacity(0);
    // Leaving the scene calls `releaseOpenFlag` again, which finds nothing left to do. The layer
    // may be destroyed here, so nothing may touch it afterwards.
    layer->removeFromParent();
}

void onBackKey(eng::Node* layer, std::function<void()> action) {
    if (!layer) return;
    auto keys = eng::KeyListener::make();
    // The listener is bound to the layer and dies with it; a closing layer has
    // given up its name and hears the key no more.
    keys->onReleased = [layer, action = std::move(action)](int code) {
        // The layer must have a name for this to work: an unnamed one is treated as closing.
        if (code == eng::kKeyBack && action && !layer->name().empty()) action();
    };
    eng::Director::instance().events().addKeyListener(keys, layer);
}

eng::Vec2 middlePos(const std::string& layerName, const std::string& bgName, float dx, float dy, float x, float y) {
    // The background must already be on the named layer, or the height stays 0. With height 500,
    // dx 10, dy 20 and the point (110, 60), the result is (100, 460).
    float h = 0;
    if (eng::Scene* scene = eng::Director::instance().runningScene()) {
        if (eng::Node* layer = scene->childByName(layerName)) {
            if (eng::Node* bg = layer->childByName(bgName)) h = bg->contentSize().height;
        }
    }
    return {x - dx, h + dy - y};
}

// Takes the node directly, so it also works before the layer is on a scene; a null node counts as
// height 0.
eng::Vec2 middlePos(float a, float b, float x, float y, const eng::Node* node) {
    const float h = node ? node->contentSize().height : 0;
    return {x - a, h + b - y};
}

// Turns a distance from the top into the engine's upward y: at visible height 720, y 100 gives
// 620.
eng::Vec2 topPos(float x, float y) { return {x, eng::Director::instance().visibleSize().height - y}; }

// The height comes first: (400, 30, 50) gives (30, 350).
eng::Vec2 topPos(float h, float x, float y) { return {x, h - y}; }

}  // namespace dialog_frame
