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
// Buttons act when a touch ends on them; a caption shows its pressed picture
// ("01" before ".png") while held and its normal one again on release or when
// the touch leaves. The close animation clears the flag at once, makes the
// layer clear, gives up the layer's name (so a lookup finds a new copy opened
// meanwhile), shrinks it to 0.5 and 0.01 in 0.1 s each, then (lobby dialogs)
// reports ad point 1 and removes the layer. Main thread.
#pragma once

#include <functional>
#include <string>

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

// Steps 1 and 4: logs `logName` (none when null) and puts the swallowing layer
// named `layerName` on the running scene. Null when no scene runs.
eng::ColourLayer* openLayer(const char* logName, const std::string& layerName);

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
