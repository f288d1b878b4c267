// In a wild-card room a bomb completed by a wild card does not double the
// stake the settlement uses, so it does not double the multiple the table
// shows either; a bomb of four cards of one value doubles both.
#include <gtest/gtest.h>

#include "cards/playing_cards.h"
#include "screens/harness.h"
#include "session/single_game.h"
#include "text/label.h"

namespace {

using screen_test::TableHarness;

class WildBombMultiple : public TableHarness {
protected:
    // The hand of `seat` made of these values (colours 0, 1, 2, 3 in turn).
    static void SetHand(int seat, std::initializer_list<int> values, int wild) {
        std::vector<CCard> cards;
        int used[18] = {};
        for (int v : values) cards.push_back(CCard{used[v]++ % 4, v});
        PlayingCards* hand = ddzProject::Session()->GetUserClassForFlags(seat);
        hand->m_laiziValue = wild;
        ASSERT_EQ(hand->SetCards(static_cast<int>(cards.size()), cards.data()), 0);
    }
    std::string shownMultiple() const {
        eng::Node* panel = table->headerBar() ? table->headerBar()->childByTag(GameScene::kInfoPanelTag) : nullptr;
        auto* label = panel ? dynamic_cast<eng::Label*>(panel->childByName("beishu")) : nullptr;
        return label ? label->text() : "<none>";
    }
    // The user's play through the table's own road; answers its type.
    int userPlays(std::vector<CCard> cards) {
        const int n = static_cast<int>(cards.size());
        const int type = ddzProject::CheckingCards(n, cards.data());
        cards.resize(MAX_PLAY_CARDS);
        return table->selectLaiType(n, cards.data(), type, -1);
    }
    void computersPass() {
        for (int i = 0; i < 2; ++i) {
            CCard cards[MAX_PLAY_CARDS] = {};
            int n = 0;
            EXPECT_EQ(ddzProject::PlayingCards(&n, cards, 3, -1), 0) << "a computer cannot beat a bomb here";
        }
    }
};

TEST_F(WildBombMultiple, TheTableShowsTheMultipleTheSettlementUses) {
    openDealt(8001);
    const int w = ddzProject::GetLaiziCardsValue();
    ASSERT_GE(w, 3);
    // Five values that are not the wild one.
    std::vector<int> v;
    for (int x = 3; x <= 14 && v.size() < 5; ++x)
        if (x != w) v.push_back(x);
    // The user is the landlord with a free lead: a bomb completed by a wild
    // card, a bomb of four, and one card to go out with; the computers hold
    // singles that beat no bomb.
    SingleGame* game = ddzProject::Session();
    game->m_TSWhoLord = -1;
    game->m_pTSOutCard = nullptr;
    SetHand(1, {v[0], v[0], v[0], w, v[1], v[1], v[1], v[1], v[2]}, w);
    SetHand(0, {v[3], v[4]}, w);
    SetHand(2, {v[3], v[4]}, w);
    game->m_CurrentMultipleCount = 1;
    game->m_nCurrentLord = 1;
    game->m_nCurrentPlayer = 1;
    game->SetAccountManagerNormalData();
    ASSERT_EQ(table->bombMul(), 1);
    const int before = table->totalMul();

    EXPECT_EQ(userPlays({CCard{0, v[0]}, CCard{1, v[0]}, CCard{2, v[0]}, CCard{0, w}}), CT_Bomb);
    EXPECT_EQ(ddzProject::GetBombMultiple(), 1) << "the settlement does not count a bomb completed by a wild card";
    EXPECT_EQ(table->bombMul(), 1);
    EXPECT_EQ(table->totalMul(), before);
    EXPECT_EQ(shownMultiple(), std::to_string(before));
    computersPass();

    EXPECT_EQ(userPlays({CCard{0, v[1]}, CCard{1, v[1]}, CCard{2, v[1]}, CCard{3, v[1]}}), CT_Bomb);
    EXPECT_EQ(ddzProject::GetBombMultiple(), 2);
    EXPECT_EQ(table->bombMul(), 2);
    EXPECT_EQ(shownMultiple(), std::to_string(before * 2));
    computersPass();

    EXPECT_EQ(userPlays({CCard{0, v[2]}}), CT_Single);
    ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), 1);
    Manager_Account account{};
    ASSERT_EQ(ddzProject::manager_GetPlayEndAccount(&account), 0);
    EXPECT_EQ(account.m_BombMultiCount, table->bombMul()) << "shown and settled agree";
}

}  // namespace
