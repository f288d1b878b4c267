// Touch helpers and a phase recorder for the widget suites.
#pragma once

#include <string>
#include <vector>

#include "engine/textures/picture_test_support.h"
#include "widgets/widget.h"

namespace widget_test {

inline const char* phaseName(eng::TouchPhase p) {
    switch (p) {
        case eng::TouchPhase::Began: return "began";
        case eng::TouchPhase::Moved: return "moved";
        case eng::TouchPhase::Ended: return "ended";
        case eng::TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

// Records the phases a widget reports, as "began moved ended".
struct Phases {
    std::vector<std::string> seen;
    eng::Widget::TouchHandler handler() {
        return [this](eng::Widget*, eng::TouchPhase p) { seen.push_back(phaseName(p)); };
    }
    std::string text() const {
        std::string s;
        for (const auto& p : seen) s += (s.empty() ? "" : " ") + p;
        return s;
    }
    void clear() { seen.clear(); }
};

class WidgetFixture : public pic_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }

    eng::Director& director() { return eng::Director::instance(); }
    void down(eng::Vec2 p, int id = 1) { director().touchBegan(id, p); }
    void move(eng::Vec2 p, int id = 1) { director().touchMoved(id, p); }
    void up(eng::Vec2 p, int id = 1) { director().touchEnded(id, p); }
    // A touch that goes down at `a`, moves to `b` in `steps` steps and lifts there.
    void drag(eng::Vec2 a, eng::Vec2 b, int steps = 5, int id = 1) {
        down(a, id);
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (static_cast<float>(i) / steps), id);
        up(b, id);
    }
    void tap(eng::Vec2 p, int id = 1) {
        down(p, id);
        up(p, id);
    }

    eng::Scene* scene = nullptr;
};

}  // namespace widget_test
