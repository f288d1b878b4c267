// A running scene on a virtual clock, shared by the engine-core suites.
#pragma once

#include <gtest/gtest.h>

#include "core/director.h"
#include "nodes/scene.h"

namespace enginetest {

constexpr double kFrame = 1.0 / 60.0;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().reset();
        baseline_ = eng::NodeCount();
        scene = eng::create<eng::Scene>();
        eng::Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        EXPECT_EQ(eng::NodeCount(), baseline_) << "nodes leaked";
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

private:
    std::size_t baseline_ = 0;
};

}  // namespace enginetest
