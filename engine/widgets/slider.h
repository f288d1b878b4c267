// A horizontal slider: a bar picture, the progress picture over it shown from
// the left up to the percent, and a thumb at the percent. Anchored at its centre;
// its content size is the bar's.
//
// The percent is an integer 0..100. A touch taken on the bar or on the thumb
// moves the thumb to the finger at once and then follows it; each change of the
// percent by touch sends `PercentChanged`. Setting the percent from code sends
// nothing. When the touch ends the slider sends `Ended` if it was released over
// the slider and `Cancelled` otherwise (also when the touch is taken away); the
// thumb stays where it was dragged. The widget's touch phases are reported too.
#pragma once

#include <functional>
#include <string>

#include "sprites/picture.h"
#include "widgets/widget.h"

namespace eng {

class Slider : public Widget {
public:
    enum class Event { PercentChanged, Ended, Cancelled };
    using EventHandler = std::function<void(Slider* sender, Event event)>;

    Slider() = default;
    static Slider* create();
    // The pictures are all files or all atlas frames, as `source` says (no default).
    static Slider* create(PictureSource source, const std::string& bar, const std::string& thumb,
                          const std::string& progress);

    void loadBarPicture(PictureSource source, const std::string& name);
    void loadThumbPictures(PictureSource source, const std::string& normal, const std::string& pressed = "",
                           const std::string& disabled = "");
    void loadProgressPicture(PictureSource source, const std::string& name);

    void setPercent(int percent);   // clamped to 0..100
    int percent() const { return percent_; }
    // The percent a point of the slider's own space stands for.
    int percentAt(Vec2 local) const;
    // The thumb's centre in the slider's own space.
    Vec2 thumbCentre() const;

    void setEventHandler(EventHandler handler) { events_ = std::move(handler); }

    const Picture& barPicture() const { return bar_; }
    const Picture& progressPicture() const { return progress_; }
    // The thumb picture for the current look.
    const Picture& thumbPicture() const;

    void draw(Canvas& canvas, const Affine& toWorld, uint8_t opacity) override;

protected:
    ~Slider() override = default;

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

private:
    bool overSlider(Vec2 world) const;
    void followFinger(Vec2 world);
    void send(Event e);

    Picture bar_, progress_, thumbNormal_, thumbPressed_, thumbDisabled_;
    int percent_ = 0;
    EventHandler events_;
};

}  // namespace eng
