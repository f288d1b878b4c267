// The table after the deal drawn offscreen at 960 x 640 and checked by pixel
// probes: the hand's cards where the fan-out put them, a raised card 20 higher,
// the felt between and a seat panel.
#include <gtest/gtest.h>

#include "screens/harness.h"

namespace {

using screen_test::TableHarness;

bool isCardFace(eng::Color4 c) { return c.r > 200 && c.g > 200 && c.b > 190; }
bool isFelt(eng::Color4 c) { return c.g > c.r + 20 && c.g > c.b && c.r < 120; }

::testing::AssertionResult probe(bool ok, eng::Color4 c, const char* what, eng::Vec2 p) {
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at (" << p.x << "," << p.y << ") is (" << int(c.r) << ","
                                         << int(c.g) << "," << int(c.b) << ")";
}

class TableShotTest : public TableHarness {
protected:
    ::testing::AssertionResult face(eng::Vec2 p) { return probe(isCardFace(pixel(p)), pixel(p), "card face", p); }
    ::testing::AssertionResult felt(eng::Vec2 p) { return probe(isFelt(pixel(p)), pixel(p), "felt", p); }
};

TEST_F(TableShotTest, TheDealtHandLiesWhereTheFanOutPutIt) {
    openDealt(1010);
    runFor(0.9);
    tapCard(8);
    runFor(0.2);
    ASSERT_TRUE(render());

    // Each card shows a strip at its left edge, near the bottom of the face.
    for (std::size_t i = 0; i < 17; ++i) {
        if (i == 8) continue;
        const float left = 800 - 40.0f * i - 63;
        EXPECT_TRUE(face({left + 6, 12})) << i;
    }
    // Card 0 shows whole; the screen right of it and the hand's left are felt.
    EXPECT_TRUE(face({800 + 55, 12}));
    EXPECT_TRUE(felt({800 + 70, 40}));
    EXPECT_TRUE(felt({160 - 63 - 8, 40}));
    // Above the hand: felt, except over the raised card, which stands 20 higher.
    EXPECT_TRUE(felt({800 - 40 * 3 - 63 + 6, 180}));
    const float raisedLeft = 800 - 40 * 8 - 63;
    EXPECT_TRUE(face({raisedLeft + 6, 185}));
    EXPECT_TRUE(felt({raisedLeft + 6, 200}));

    // The left seat: its avatar frame, and the gold coin on its plate.
    EXPECT_FALSE(isFelt(pixel({50, 640 - 60})));
    const eng::Color4 coin = pixel({20, 518});
    EXPECT_TRUE(coin.r > 100 && coin.r > coin.g && coin.g > coin.b + 40)
        << int(coin.r) << "," << int(coin.g) << "," << int(coin.b);
}

}  // namespace
