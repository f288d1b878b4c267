// The settings dialog: two-state sliders for the music, the sound effects and
// vibration, the app's version and a close button. The lobby opens it with
// fromLobby true and the table with false; the flag only picks the track that
// starts when music is switched back on. The live music and effect switches
// are the sound manager's and are stored in the profile after every change;
// vibration lives in the profile alone. Main thread.
//
// Named nodes: layer "setlayer", background "setbg"; on it the sliders by tag
// (1 music, 2 effects, 3 vibration; names "musicslider", "effectslider",
// "shakeslider", each with its caption "caption"), "version" with its label
// "versiontext", and "closebtn".
#pragma once

#include "nodes/geometry.h"
#include "screens/dialogs/dialog.h"

namespace eng {
class Slider;
}

class SetDialog : public Dialog {
public:
    static bool isOpen;

    static void Show(bool fromLobby, Callback callback);
    // (x - 191, background height + 152 - y) on "setlayer"/"setbg".
    static eng::Vec2 middlePos(float x, float y);

    // A slider's percent for its switch.
    static constexpr int kOn = 83, kOff = 17;
    enum SliderTag { kMusicTag = 1, kEffectTag = 2, kShakeTag = 3 };
    // The switch a slider stands for, as stored now.
    static bool switchOf(int tag);
    static constexpr const char* kLayer = "setlayer";
    static constexpr const char* kBackground = "setbg";

protected:
    ~SetDialog() override;
};

// Puts the settings dialog into the lobby's and the table's settings slots and
// the profile page into the lobby's profile slot. Called once at launch.
void registerSettingsAndProfileDialogs();
