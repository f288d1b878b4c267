#include <gtest/gtest.h>

#include "core/director.h"
#include "nodes/scene.h"

using namespace eng;

TEST(NodeSmoke, Builds) {
    Director::instance().reset();
    auto* s = create<Scene>();
    Director::instance().runWithScene(s);
    Director::instance().step(1.0 / 60);
    Director::instance().reset();
    EXPECT_EQ(NodeCount(), 0u);
}
