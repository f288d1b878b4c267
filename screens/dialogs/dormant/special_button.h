// A picture button that never stands still. Kind 0 breathes: its width swings
// between r - 0.05 and r + 0.05 every 2 s while its height stays at r; a press
// held for 0.2 s bounces it down to 0.8 and it breathes there, and the release
// bounces it back to 1.0. Kind 1 floats up and down by 10 in a 3 s cycle,
// whatever is touched. r is the button's resting scale (`getCurScale`).
//
// Every scale is taken on top of the button's base scale (`setBaseScale`, 1
// when built): a button shown at a screen's scale s breathes around s x r,
// never around the bare r.
//
// The pictures, the pressed look and the touch phases ('began', 'ended',
// 'cancelled') to the owner's handler come from the engine's button. A touch is
// taken only when it begins inside the button's box; a touch taken away by the
// system ends the press like a release away from the button (the owner hears
// 'cancelled'). Main thread.
#pragma once

#include <string>

#include "sprites/picture.h"
#include "widgets/button.h"

// The animation kinds.
enum BUTTON_TYPE : int {
    BT_Breathing = 0,   // landscapeScale
    BT_Floating = 1,    // portraitFlow
};

class HSpecialButton : public eng::Button {
public:
    static constexpr const char* kBreathKey = "funAct";
    static constexpr const char* kLongKey = "long";
    static constexpr float kBreathSwing = 0.05f;
    static constexpr float kBreathSeconds = 1.0f;   // each half of a breath
    static constexpr float kLongPressSeconds = 0.2f;
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kFloatHeight = 10, kFloatSeconds = 1.5f;

    // The button from its pictures ("" for none), of kind 0. Null when the
    // normal picture cannot be found.
    static HSpecialButton* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  eng::PictureSource source);

    void initShape();
    // Stops whatever the previous kind was running (actions, the breathing
    // repeat, a pending long press; a float goes back to where it rose from),
    // then starts the kind's animation; other kinds stand still.
    void setButtonType(int type);
    int buttonType() const { return m_buttonType; }

    void landscapeScale();
    void refreshSchedule();
    void portraitFlow();
    void moveAsJam();
    void longSchedule();

    virtual float getCurScale() const;
    // The button is not rescaled until the next bounce or breath.
    virtual HSpecialButton* setCurScale(float scale);

    // The scale everything is multiplied by (a screen's scale); restarts the
    // breathing around it.
    void setBaseScale(float scale);
    float baseScale() const { return m_baseScale; }

protected:
    HSpecialButton() = default;
    ~HSpecialButton() override;

    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;
    void onTouchCancelled(const eng::Touch& touch) override;

private:
    void breathOnce();
    void released();
    // The touch point, in the scene, inside the box the button takes in its parent.
    bool hits(eng::Vec2 world) const;
    float scaled(float factor) const { return m_baseScale * factor; }

    float m_curScale = 1.0f;
    int m_buttonType = BT_Breathing;
    float m_baseScale = 1.0f;
    bool m_floating = false;
    eng::Vec2 m_floatRest;
};
