// The sign-in reward asked or claimed with a flag other than 0 and 1 (found
// by the chaos driver): the session claimed it for any flag but 0 and the
// facade saved only for 1, so a junk flag paid the reward without saving the
// claim. It is refused and changes nothing.
#include <gtest/gtest.h>

#include <climits>

#include "test_facade_support.h"

namespace {

using SignInFlagTest = ft::FacadeTest;

TEST_F(SignInFlagTest, AFlagOtherThanAskOrClaimIsRefusedAndPaysNothing) {
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(0), 0);  // the day's reward is waiting
    for (int flag : {2, -1, 7, INT_MIN, INT_MAX}) {
        EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(flag), DDZ_FAIL) << flag;
        EXPECT_EQ(ft::UserCoins(), ft::kDefaultCoins) << flag;
    }
    EXPECT_EQ(ddzProject::manager_GetddzLianXuUsed(0), 0);
    ASSERT_EQ(ddzProject::manager_GetddzLianXuUsed(1), 0);
    EXPECT_EQ(ft::UserCoins(), ft::kDefaultCoins + 800);
}

}  // namespace
