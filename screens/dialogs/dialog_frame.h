// The frame every dialog is shown in. A dialog's `Show`:
//   1. logs its name;
//   2. (dialogs that share their callback) copies it into Dialog::sharedCallback;
//   3. returns when its open flag is set, else sets it;
//   4. puts a full-screen black layer at opacity 125 with the dialog's layer
//      name on the running scene, with a touch listener that takes and swallows
//      every touch, so nothing below hears one while the dialog is open;
//   5. adds its background, centred on the screen plus its offset, at the
//      visible height / 640 times its factor, named with its background name;
//   6. adds its elements through `middlePos`.
// Steps 1, 3 and 4 are one call, `openDialog`, which binds the open flag to the
// layer (see DialogLayer): whatever takes the dialog away -- its buttons, the
// back key, the close animation, a timer, the scene being replaced under it,
// its table or lobby destroyed -- the flag is clear afterwards, so no path can
// leave a dialog that can never open again. A dialog's own closing paths still
// go through `closeAnimated` or `removeNow`, which clear the flag at once.
//
// Buttons act when a touch ends on them; a caption shows its pressed picture
// ("01" before ".png") while held and its normal one again on release or when
// the touch leaves. The close animation clears the flag at once, makes the
// layer clear, gives up the layer's name (so a lookup finds a new copy opened
// meanwhile), shrinks it to 0.5 and 0.01 in 0.1 s each, then (lobby dialogs)
// reports ad point 1 and removes the layer. A video button goes through
// `Dialog::makeVideoButton` (dialog.h): one rewarded video at a time.
// Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "nodes/scene.h"
#include "sprites/picture.h"
#include "sprites/sprite.h"
#include "widgets/button.h"

namespace dialog_frame {

constexpr uint8_t kLayerOpacity = 125;

// The background's scale variants: the factor on visible height / 640.
enum class BackgroundScale {
    Frame,     // x 1 (atlas frames)
    File08,    // x 0.8, in double precision
    File064,   // x 0.8 x 0.8, each step rounded to float
    File07,    // x 0.7
};
float backgroundScale(BackgroundScale variant);

// The layer of every dialog. It holds its dialog's open flag for as long as it
// is that dialog's copy on screen: when the layer leaves the running scene (it
// is removed, or the scene it is on is replaced) or is destroyed, the flag is
// cleared -- unless the dialog gave the flag up earlier (a close animation
// still running) and a newer copy holds it now, whose flag is left alone.
// Functions given to `onGone` run once at that moment too: a dialog's timers,
// pending answers and other state it keeps outside the layer end with it.
class DialogLayer : public eng::ColourLayer {
public:
    DialogLayer();
    // Clears the flag now if this layer still holds it, and lets it go; the
    // `onGone` functions run. A second call does nothing.
    void releaseOpenFlag();
    // Runs `fn` once when the layer goes (released, removed, scene replaced or
    // destroyed, whichever comes first).
    void onGone(std::function<void()> fn);

    void onExit() override;

protected:
    ~DialogLayer() override;

private:
    friend DialogLayer* openDialog(const char*, const std::string&, bool&, std::function<void(const eng::Touch&)>);
    void bindOpenFlag(bool& flag);

    bool* flag_ = nullptr;
    std::vector<std::function<void()>> gone_;
};

// Steps 1, 3 and 4: logs `logName` (none when null); when `isOpen` is set (the
// dialog is on screen) answers null; otherwise puts the swallowing layer named
// `layerName` on the running scene, sets `isOpen` and binds it to that layer.
// Null, with `isOpen` left clear, when no scene runs.
DialogLayer* openDialog(const char* logName, const std::string& layerName, bool& isOpen);
// The same, with `onTouch` told of every touch that begins on the layer itself
// (not on a button above it); the touch is still taken and swallowed.
DialogLayer* openDialog(const char* logName, const std::string& layerName, bool& isOpen,
                        std::function<void(const eng::Touch&)> onTouch);
// The dialog layer that `node` is on (itself or its nearest such ancestor).
DialogLayer* dialogLayerOf(eng::Node* node);

// Step 5.
eng::Sprite* addBackground(eng::Node* layer, const std::string& name, const std::string& picture,
                           eng::PictureSource source, eng::Vec2 offset, BackgroundScale scale);

// "img_ddz_zi_qd.png" -> "img_ddz_zi_qd01.png"; a name without ".png" gets "01" at its end.
std::string pressedCaptionName(const std::string& caption);

struct Caption {
    std::string picture;                  // "" for a button without a caption
    eng::PictureSource source = eng::PictureSource::Frame;
    std::string pressed;                  // "" for the "01" form of `picture`
};

// A dialog button: normal, pressed and disabled pictures from `source`, a
// caption centred on it (its child named "caption"), acting on release.
eng::Button* makeButton(const std::string& normal, const std::string& pressed, const std::string& disabled,
                        eng::PictureSource source, const Caption& caption, std::function<void()> action);
// A close button anchored at its top-right corner; `pressed` may be "".
eng::Button* makeCloseButton(const std::string& normal, const std::string& pressed, eng::PictureSource source,
                             std::function<void()> action);

// The close animation; `lobbyAdPoint` reports ad point 1 before the removal.
// The flag is cleared at once (so the dialog can open again while the old
// copy shrinks) and the layer lets it go.
void closeAnimated(eng::Node* layer, bool& isOpen, bool lobbyAdPoint);
// Immediate removal: flag cleared, layer clear and removed at once.
void removeNow(eng::Node* layer, bool& isOpen);
// The back key (code 6) while the layer is on screen.
void onBackKey(eng::Node* layer, std::function<void()> action);

// (x - dx, H + dy - y): a top-left design point in the background's own space,
// H the unscaled height of `bgName` under `layerName` on the running scene
// (0 when it is not there).
eng::Vec2 middlePos(const std::string& layerName, const std::string& bgName, float dx, float dy, float x, float y);
// (x - a, node's content height + b - y).
eng::Vec2 middlePos(float a, float b, float x, float y, const eng::Node* node);
// (x, visible height - y) and (x, h - y).
eng::Vec2 topPos(float x, float y);
eng::Vec2 topPos(float h, float x, float y);

}  // namespace dialog_frame
