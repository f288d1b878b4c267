// A running scene on a virtual clock, shared by the engine-core suites.
#pragma once

#include <gtest/gtest.h>

#include "core/director.h"
#include "engine/sandbox.h"
#include "nodes/scene.h"

namespace enginetest {

constexpr double kFrame = 1.0 / 60.0;

class SceneTest : public SandboxTest {
protected:
    void SetUp() override {
        scene = eng::create<eng::Scene>();
        eng::Director::instance().runWithScene(scene);
    }
    eng::Director& director() { return eng::Director::instance(); }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) director().step(dt);
    }
    // A plain node of the given size added to a parent.
    eng::Node* box(eng::Node* parent, float x, float y, float w, float h, int z = 0) {
        auto* n = eng::create<eng::Node>();
        n->setPosition(x, y);
        n->setContentSize({w, h});
        parent->addChild(n, z);
        return n;
    }

    eng::Scene* scene = nullptr;
};

}  // namespace enginetest
