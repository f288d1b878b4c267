// A game started without its cards atlas tells the player so, once, instead
// of playing on with no card to see; any atlas that does not load is an error
// line naming its files.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/app/loading.h"
#include "screens/harness.h"

namespace {

using screen_test::LogCapture;

class MissingAtlasTest : public screen_test::ScreenHarness {};

TEST_F(MissingAtlasTest, NoCardsAtlasIsToldToThePlayerOnce) {
    auto* page = dynamic_cast<Loading*>(open(Loading::createScene()));
    ASSERT_NE(page, nullptr);
    const auto& names = Loading::atlasNames();
    const int cards = static_cast<int>(std::find(names.begin(), names.end(), Loading::kCardsAtlas) - names.begin());
    const int other = cards == 0 ? 1 : 0;
    ASSERT_LT(cards, static_cast<int>(names.size()));
    LogCapture log;
    page->atlasLoaded(other, nullptr);
    EXPECT_TRUE(host->toasts().empty()) << "another atlas missing plays on quietly";
    page->atlasLoaded(cards, nullptr);
    EXPECT_EQ(host->toasts(), std::vector<std::string>{Loading::kCardsMissingToast});
    EXPECT_EQ(page->failedCount(), 2);
    int errors = 0;
    for (const auto& l : log.lines())
        errors += l.priority == eng::LogPriority::Error && l.text.find("cards.png") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

}  // namespace
