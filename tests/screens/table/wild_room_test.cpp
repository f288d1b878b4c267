// Rounds in the wild-card rooms on a pinned clock: the pick show at the reveal
// and the wild card left in the info panel; a computer's wild play drawn as the
// cards it stands for; a free lead with two or more readings played through
// the chooser (a tap plays that reading, drags do not choose); the turn clock
// closing the chooser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/director.h"
#include "screens/dialogs/card_type_sel.h"
#include "screens/harness.h"

namespace {

using screen_test::TableHarness;

constexpr int kReadingTypes[] = {CT_SingleS, CT_DoubleS, CT_ThreeS, CT_ThreeD, CT_FourD, CT_Three2, CT_ThreeTD};

class WildRoomTest : public TableHarness, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TableHarness::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CardTypeSel::registerWithTable();
        // The second wild room takes 500,000 coins and more.
        if (GetParam() == 8002) ASSERT_EQ(ddzProject::manager_DataEntryTryGold(600000 - coins()), 0);
    }
    eng::Node* onScene(const char* name) const {
        eng::Scene* s = eng::Director::instance().runningScene();
        return s ? s->childByName(name) : nullptr;
    }
    bool runUntil(const std::function<bool()>& done, double limit, double step = kFrame) {
        for (double t = 0; t < limit; t += step) {
            if (done()) return true;
            runFor(step);
        }
        return done();
    }
    eng::Node* panel() const { return table->headerBar()->childByTag(GameScene::kInfoPanelTag); }
    CardSprite* wildSlot() const { return dynamic_cast<CardSprite*>(panel()->childByName("landlordcardfront3")); }
    // Bids (the user calls and grabs) until the bottom cards turn over.
    bool bidToReveal() {
        return runUntil(
            [this] {
                for (const char* b : {"jdzbtn", "qdzbtn"})
                    if (node(b)) tap(b);
                return ddzProject::CheckisDecideLord() != -1;
            },
            30);
    }
    // A set of the user's hand cards holding a wild card that two or more
    // readings fit on a free lead: hand indexes, or empty.
    std::vector<std::size_t> severalReadings() const {
        const auto& hand = table->handCards();
        std::vector<std::size_t> wild, plain;
        for (std::size_t i = 0; i < hand.size(); ++i)
            (hand[i]->getCardValue() == g_tableWildValue ? wild : plain).push_back(i);
        if (wild.empty()) return {};
        for (int n = 5; n <= 6; ++n) {
            // The wild card and n - 1 others, in every choice of the others.
            std::vector<int> pick(static_cast<std::size_t>(n - 1));
            std::function<std::vector<std::size_t>(int, std::size_t)> choose = [&](int k, std::size_t from) {
                if (k == n - 1) {
                    std::vector<std::size_t> set = {wild[0]};
                    for (int p : pick) set.push_back(plain[static_cast<std::size_t>(p)]);
                    if (readingsOf(set) >= 2) return set;
                    return std::vector<std::size_t>{};
                }
                for (std::size_t i = from; i < plain.size(); ++i) {
                    pick[static_cast<std::size_t>(k)] = static_cast<int>(i);
                    auto found = choose(k + 1, i + 1);
                    if (!found.empty()) return found;
                }
                return std::vector<std::size_t>{};
            };
            auto found = choose(0, 0);
            if (!found.empty()) return found;
        }
        return {};
    }
    std::vector<CCard> cardsOf(const std::vector<std::size_t>& set) const {
        std::vector<CCard> cards;
        for (std::size_t i : set)
            cards.push_back({static_cast<signed char>(table->handCards()[i]->getCardColor()),
                             static_cast<signed char>(table->handCards()[i]->getCardValue())});
        return cards;
    }
    int readingsOf(const std::vector<std::size_t>& set) const {
        int fits = 0;
        for (int t : kReadingTypes) {
            std::vector<CCard> cards = cardsOf(set);
            CCard out[20] = {};
            if (ddzProject::ChangeLaiziCards(static_cast<signed char>(cards.size()), cards.data(),
                                             static_cast<signed char>(t), out) >= 0)
                ++fits;
        }
        return fits;
    }
    // Deals until the user is the landlord with a free lead and a wild set of
    // several readings raised; false when none came in `rounds` deals.
    bool raiseSeveralReadings(int rounds) {
        for (int r = 0; r < rounds; ++r) {
            if (r > 0) {
                table->NewGameStart2();
                frames(1);
            }
            if (!bidToReveal() || ddzProject::CheckisDecideLord() != 1) continue;
            if (!runUntil(
                    [this] {
                        if (node("bjbbbtn")) tap("bjbbbtn");
                        return node("playcardbtn") != nullptr;
                    },
                    30))
                continue;
            set = severalReadings();
            if (set.empty()) continue;
            // Raised from the highest index down, so no tap moves a card
            // still to be tapped.
            std::vector<std::size_t> order = set;
            std::sort(order.rbegin(), order.rend());
            for (std::size_t i : order) tapCard(i);
            runFor(0.2);
            if (table->selectedCards().size() == set.size()) return true;
        }
        return false;
    }
    eng::Node* rowView(int i) const {
        eng::Node* layer = onScene("cardtypesellayer");
        eng::Node* list = layer ? layer->childByName("cardtypeselbg")->childByName("readinglist") : nullptr;
        eng::Node* row = list ? list->childByName("row" + std::to_string(i)) : nullptr;
        return row ? row->childByName("rowview") : nullptr;
    }
    std::vector<std::size_t> set;
};

TEST_P(WildRoomTest, TheRevealShowsThePickAndLeavesTheWildCardInThePanel) {
    openDealt(GetParam());
    ASSERT_GT(g_tableWildValue, 2);
    ASSERT_TRUE(runUntil(
        [this] {
            for (const char* b : {"jdzbtn", "qdzbtn"})
                if (node(b)) tap(b);
            return node("laizi0") != nullptr;
        },
        30));
    ASSERT_NE(wildSlot(), nullptr);
    EXPECT_EQ(wildSlot()->getCardColor(), 6) << "the wild slot is face down until the card lands";
    EXPECT_EQ(node("jbbbtn"), nullptr) << "the doubling waits for the show";

    // At 3 s: the last shuffle has left back 3 in the middle, hidden, and the
    // wild card turns over in its place.
    runFor(3.05);
    const float H = table->visibleSize().height;
    const std::pair<const char*, float> order[] = {
        {"laizi1", 340}, {"laizi2", 410}, {"laizi3", 480}, {"laizi4", 550}, {"laizi0", 620}};
    for (const auto& [name, x] : order) {
        eng::Node* back = node(name);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_FLOAT_EQ(back->positionX(), x) << name;
        EXPECT_FLOAT_EQ(back->positionY(), H - 150) << name;
        EXPECT_EQ(back->isVisible(), std::string(name) != "laizi3") << name;
    }
    auto* turning = dynamic_cast<CardSprite*>(node("laizipai"));
    ASSERT_NE(turning, nullptr);
    EXPECT_EQ(turning->getCardValue(), g_tableWildValue);

    ASSERT_TRUE(render());
    if (std::getenv("DDZ_KEEP_SHOTS") && std::string(std::getenv("DDZ_KEEP_SHOTS")) == "mid") screenshot();
    // The card turning over in the middle is no card back (the back is hidden).
    const eng::Color4 mid = pixel({480, H - 150});
    EXPECT_FALSE(mid.b > mid.r + 40) << int(mid.r) << "," << int(mid.g) << "," << int(mid.b);

    // At 4.5 s the card has landed in the panel and the show is gone.
    runFor(1.55);
    for (const char* name : {"laizi0", "laizi1", "laizi2", "laizi3", "laizi4", "laizipai"})
        EXPECT_EQ(node(name), nullptr) << name;
    ASSERT_NE(wildSlot(), nullptr);
    EXPECT_EQ(wildSlot()->getCardColor(), 5);
    EXPECT_EQ(wildSlot()->getCardValue(), g_tableWildValue);
    ASSERT_NE(wildSlot()->picture(), nullptr);
    EXPECT_EQ(wildSlot()->picture()->pictureName(), "laizi" + std::to_string(g_tableWildValue) + ".png");
    ASSERT_TRUE(render());
    const eng::Vec2 slot = centreOf(wildSlot()->picture());
    const eng::Color4 face = pixel(slot);
    EXPECT_TRUE(face.r > 150 && face.g > 150) << int(face.r) << "," << int(face.g) << "," << int(face.b);
    if (std::getenv("DDZ_KEEP_SHOTS") && std::string(std::getenv("DDZ_KEEP_SHOTS")) != "mid") screenshot();
    // The doubling starts 5 s after the bottom cards turned over.
    runFor(0.6);
    EXPECT_TRUE(node("jbbbtn") != nullptr || ddzProject::CheckisDecideLord() != 1);
}

TEST_P(WildRoomTest, AComputersWildCardIsDrawnAsTheCardItStandsFor) {
    openDealt(GetParam());
    // Left alone, hosting plays for the user; watch the computers' plays.
    bool seen = false;
    for (double t = 0; t < 400 && !seen; t += 0.1) {
        runFor(0.1);
        for (const auto* played : {&table->leftPlayed(), &table->rightPlayed()}) {
            for (CardSprite* c : *played) {
                if (c->getCardColor() != 5) continue;
                seen = true;
                // A substitute shows the wild picture of the value it stands for.
                EXPECT_EQ(c->picture()->pictureName(), "laizi" + std::to_string(c->getCardValue()) + ".png");
            }
        }
    }
    EXPECT_TRUE(seen) << "no computer played a wild card in a several-card play";
}

TEST_P(WildRoomTest, AFreeLeadOfSeveralReadingsIsPlayedAsTheTappedRow) {
    openDealt(GetParam());
    ASSERT_TRUE(raiseSeveralReadings(40)) << "no deal gave the user a wild free lead of several readings";
    const std::vector<CCard> raised = cardsOf(set);
    const std::size_t handBefore = table->handCards().size();
    ASSERT_TRUE(tap("playcardbtn"));
    ASSERT_NE(onScene("cardtypesellayer"), nullptr) << "two or more readings open the chooser";
    EXPECT_TRUE(CardTypeSel::isOpen);
    EXPECT_EQ(table->handCards().size(), handBefore) << "nothing is played before a choice";
    if (std::getenv("DDZ_KEEP_SHOTS")) screenshot();

    // Drags, ended on the row or cancelled, choose nothing.
    ASSERT_NE(rowView(1), nullptr);
    const eng::Vec2 at = centreOf(rowView(1));
    drag(at, {at.x - 90, at.y});
    runFor(0.5);
    drag(at, {at.x - 90, at.y}, 8, true);
    runFor(0.5);
    EXPECT_NE(onScene("cardtypesellayer"), nullptr);
    EXPECT_EQ(CardTypeSel::selectType, -1);

    // The tap plays the second row's reading.
    std::vector<int> types;
    for (int t : kReadingTypes) {
        std::vector<CCard> cards = raised;
        CCard out[20] = {};
        if (ddzProject::ChangeLaiziCards(static_cast<signed char>(cards.size()), cards.data(),
                                         static_cast<signed char>(t), out) >= 0)
            types.push_back(t);
    }
    ASSERT_GE(types.size(), 2u);
    tapAt(centreOf(rowView(1)));
    runFor(0.15);
    EXPECT_EQ(onScene("cardtypesellayer"), nullptr);
    EXPECT_FALSE(CardTypeSel::isOpen);
    EXPECT_EQ(CardTypeSel::selectType, types[1]);
    EXPECT_EQ(table->handCards().size(), handBefore - set.size());
    ASSERT_EQ(table->centerPlayed().size(), set.size());
    std::vector<CCard> cards = raised;
    CCard reading[20] = {};
    ASSERT_GE(ddzProject::ChangeLaiziCards(static_cast<signed char>(cards.size()), cards.data(),
                                           static_cast<signed char>(types[1]), reading),
              0);
    std::vector<int> expected, drawn;
    for (std::size_t i = 0; i < set.size(); ++i) expected.push_back(reading[i].value * 10 + (reading[i].color == 5));
    for (CardSprite* c : table->centerPlayed()) drawn.push_back(c->getCardValue() * 10 + (c->getCardColor() == 5));
    std::sort(expected.begin(), expected.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected) << "the played cards show the chosen reading";
    EXPECT_EQ(node("playcardbtn"), nullptr);
}

TEST_P(WildRoomTest, TheClockRunningOutClosesTheChooserAndTheNextOneOpens) {
    openDealt(GetParam());
    ASSERT_TRUE(raiseSeveralReadings(40));
    ASSERT_TRUE(tap("playcardbtn"));
    ASSERT_NE(onScene("cardtypesellayer"), nullptr);
    runFor(GameScene::kTurnSeconds + 0.5);
    EXPECT_EQ(onScene("cardtypesellayer"), nullptr);
    EXPECT_FALSE(CardTypeSel::isOpen);
    EXPECT_EQ(CardTypeSel::selectType, -1);
    EXPECT_TRUE(table->hosting()) << "the time-out hands the user's turn to hosting";

    int called = 0;
    const int types[2] = {CT_SingleS, CT_Three2};
    CCard rows[2][20] = {};
    rows[0][0] = {0, 3};
    rows[1][0] = {0, 4};
    GameScene::links().readingChooser(2, types, rows, [&](int chosen) {
        ++called;
        EXPECT_EQ(chosen, CT_Three2);
    });
    ASSERT_NE(onScene("cardtypesellayer"), nullptr) << "the next chooser opens";
    tapAt(centreOf(rowView(1)));
    runFor(0.15);
    EXPECT_EQ(called, 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, WildRoomTest, ::testing::Values(8001, 8002));

}  // namespace
