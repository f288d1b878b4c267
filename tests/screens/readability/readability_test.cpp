// Can the words be read? The table after a deal, the settlement and the lobby
// with its coins-video dialog and rules page, drawn offscreen at 960 x 640 and
// in other window shapes. Every label's ink is found by drawing the screen
// with and without it: the rows it covers are its height on the screen, the
// brightness of its pixels against what lies under them its contrast, and its
// box and ink must lie inside the screen. Pictures that carry a title or a
// caption are checked to lie inside the screen and inside their panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/director.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/dialogs/settlement_dialog.h"
#include "screens/lobby/lobby_harness.h"
#include "sprites/sprite.h"
#include "text/label.h"

namespace {

// Relative luminance of a colour (sRGB), 0 black to 1 white.
double luminance(eng::Color4 c) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrastRatio(eng::Color4 a, eng::Color4 b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A node's content rectangle on the screen (design points).
eng::Rect worldBox(const eng::Node* n) {
    const eng::Size s = n->contentSize();
    const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
    return eng::Rect({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)});
}

// Every node below `root` (itself included) for which `keep` holds.
void collect(eng::Node* root, const std::function<bool(eng::Node*)>& keep, std::vector<eng::Node*>& out) {
    if (!root) return;
    if (keep(root)) out.push_back(root);
    for (eng::Node* c : root->children()) collect(c, keep, out);
}

// The labels that show words or digits now.
std::vector<eng::Label*> shownLabels(eng::Node* root) {
    std::vector<eng::Node*> nodes;
    collect(root, [](eng::Node* n) {
        auto* l = dynamic_cast<eng::Label*>(n);
        return l && !l->text().empty() && l->isVisibleInTree() && l->opacity() > 0;
    }, nodes);
    std::vector<eng::Label*> out;
    for (eng::Node* n : nodes) out.push_back(static_cast<eng::Label*>(n));
    return out;
}

eng::Sprite* spriteShowing(eng::Node* root, const std::string& picture) {
    std::vector<eng::Node*> nodes;
    collect(root, [&](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->pictureName() == picture;
    }, nodes);
    return nodes.empty() ? nullptr : static_cast<eng::Sprite*>(nodes.front());
}

// What a label's ink looks like on the screen.
struct Ink {
    int pixels = 0;          // pixels the label changes
    float top = 0, bottom = 0;   // design y of the highest and lowest changed row
    float height() const { return pixels ? top - bottom + 1 : 0; }
    double contrast = 1;     // its fully covered pixels (the 90th percentile) against what is under them
};

class ReadabilityTest : public lobby_test::LobbyHarness {
protected:
    // The frame as it is now, in design points from the bottom-left.
    std::vector<eng::Color4> grab(const eng::Rect& r) {
        std::vector<eng::Color4> out;
        for (int y = 0; y < static_cast<int>(r.size.height); ++y)
            for (int x = 0; x < static_cast<int>(r.size.width); ++x)
                out.push_back(pixel({r.origin.x + x + 0.5f, r.origin.y + y + 0.5f}));
        return out;
    }

    // Draws the screen with and without `n`: what differs is its ink.
    Ink inkOf(eng::Node* n) {
        const eng::Size screen = eng::Director::instance().visibleSize();
        eng::Rect box = worldBox(n);
        const float x0 = std::max(0.0f, std::floor(box.origin.x) - 3),
                    y0 = std::max(0.0f, std::floor(box.origin.y) - 3),
                    x1 = std::min(screen.width, std::ceil(box.origin.x + box.size.width) + 3),
                    y1 = std::min(screen.height, std::ceil(box.origin.y + box.size.height) + 3);
        Ink ink;
        if (x1 <= x0 || y1 <= y0) return ink;
        const eng::Rect r({x0, y0}, {x1 - x0, y1 - y0});
        EXPECT_TRUE(render());
        const std::vector<eng::Color4> with = grab(r);
        n->setVisible(false);
        EXPECT_TRUE(render());
        const std::vector<eng::Color4> without = grab(r);
        n->setVisible(true);
        std::vector<double> ratios;
        const int w = static_cast<int>(r.size.width);
        for (std::size_t i = 0; i < with.size(); ++i) {
            const eng::Color4 a = with[i], b = without[i];
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (d < 48) continue;
            const float y = y0 + static_cast<float>(i / w);
            if (ink.pixels == 0 || y > ink.top) ink.top = y;
            if (ink.pixels == 0 || y < ink.bottom) ink.bottom = y;
            ++ink.pixels;
            ratios.push_back(contrastRatio(a, b));
        }
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            ink.contrast = ratios[ratios.size() * 9 / 10];
        }
        return ink;
    }

    // Labels whose glyph size a fixed font size or cell size bounds: their
    // own floor, with the picture behind them carrying the contrast.
    struct Floor {
        std::function<bool(const eng::Label*)> applies;
        float height;
    };
    // Every label shown under `root` is inside the screen, at least
    // `minHeight` high (or its floor) and clear against what lies under it.
    // A text of several lines is checked for its contrast only.
    void expectReadable(eng::Node* root, float minHeight, double minContrast, const std::vector<Floor>& floors = {}) {
        const eng::Size screen = eng::Director::instance().visibleSize();
        const std::vector<eng::Label*> labels = shownLabels(root);
        ASSERT_FALSE(labels.empty());
        for (eng::Label* l : labels) {
            float floor = minHeight;
            for (const Floor& f : floors)
                if (f.applies(l)) floor = f.height;
            SCOPED_TRACE(testing::Message() << "label '" << l->name() << "' in '"
                                            << (l->parent() ? l->parent()->name() : "") << "' showing \"" << l->text()
                                            << "\"");
            const bool lines = l->dimensions().height > 0 || l->text().find('\n') != std::string::npos;
            if (!lines) {
                const eng::Rect box = worldBox(l);
                EXPECT_GE(box.origin.x, -0.5f);
                EXPECT_GE(box.origin.y, -0.5f);
                EXPECT_LE(box.origin.x + box.size.width, screen.width + 0.5f);
                EXPECT_LE(box.origin.y + box.size.height, screen.height + 0.5f);
            }
            const Ink ink = inkOf(l);
            EXPECT_GT(ink.pixels, 0) << "nothing of it is drawn";
            // Heights are counted in the pixels of the 960 x 640 screen; other
            // shapes resample them.
            if (!lines && atDesignSize()) {
                EXPECT_GE(ink.height(), floor) << "ink rows " << ink.bottom << ".." << ink.top;
            }
            if (atDesignSize()) {
                EXPECT_GE(ink.contrast, minContrast);
            }
        }
    }

    // Nothing else is drawn behind a node's ink: with the node hidden, the
    // pixels under its ink are all close to one colour (the plain face of its
    // panel, with its gentle shading).
    void expectPlainBehind(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        const eng::Rect box = worldBox(n);
        ASSERT_TRUE(render());
        const std::vector<eng::Color4> with = grab(box);
        n->setVisible(false);
        ASSERT_TRUE(render());
        const std::vector<eng::Color4> without = grab(box);
        n->setVisible(true);
        std::vector<eng::Color4> behind;
        for (std::size_t i = 0; i < with.size(); ++i) {
            const eng::Color4 a = with[i], b = without[i];
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 48) behind.push_back(b);
        }
        ASSERT_FALSE(behind.empty()) << "nothing of it is drawn";
        auto channel = [&](auto get) {
            std::vector<int> v;
            for (const eng::Color4& c : behind) v.push_back(get(c));
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        const int mr = channel([](eng::Color4 c) { return int(c.r); }), mg = channel([](eng::Color4 c) { return int(c.g); }),
                  mb = channel([](eng::Color4 c) { return int(c.b); });
        std::size_t off = 0;
        for (const eng::Color4& c : behind)
            if (std::abs(c.r - mr) + std::abs(c.g - mg) + std::abs(c.b - mb) > 60) ++off;
        EXPECT_LE(off, behind.size() / 100) << off << " of " << behind.size()
                                             << " pixels behind it are not the face (" << mr << "," << mg << "," << mb
                                             << ")";
    }

    // What a node draws stays off the screen's outermost rows and columns: a
    // picture drawn up to an edge of the screen looks cut there.
    void expectClearOfEdges(eng::Node* n) {
        ASSERT_NE(n, nullptr);
        const eng::Size screen = eng::Director::instance().visibleSize();
        const eng::Rect box = worldBox(n);
        ASSERT_TRUE(render());
        const std::vector<eng::Color4> with = grab(eng::Rect({0, 0}, screen));
        n->setVisible(false);
        ASSERT_TRUE(render());
        const std::vector<eng::Color4> without = grab(eng::Rect({0, 0}, screen));
        n->setVisible(true);
        const int w = static_cast<int>(screen.width), h = static_cast<int>(screen.height);
        int touching = 0;
        for (std::size_t i = 0; i < with.size(); ++i) {
            const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
            if (x != 0 && x != w - 1 && y != 0 && y != h - 1) continue;
            const eng::Color4 a = with[i], b = without[i];
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) >= 48) ++touching;
        }
        EXPECT_EQ(touching, 0) << "drawn on the screen's edge; its box is (" << box.origin.x << "," << box.origin.y
                               << ") " << box.size.width << " x " << box.size.height;
    }

    static bool atDesignSize() {
        const eng::Size s = eng::Director::instance().visibleSize();
        return s.width == 960 && s.height == 640;
    }

    // A picture lies wholly inside the screen (and inside `within`, if given).
    void expectInside(const eng::Node* n, const eng::Node* within = nullptr) {
        ASSERT_NE(n, nullptr);
        const eng::Size screen = eng::Director::instance().visibleSize();
        const eng::Rect b = worldBox(n);
        const eng::Rect w = within ? worldBox(within) : eng::Rect({0, 0}, screen);
        EXPECT_GE(b.origin.x, std::max(0.0f, w.origin.x) - 0.5f);
        EXPECT_GE(b.origin.y, std::max(0.0f, w.origin.y) - 0.5f);
        EXPECT_LE(b.origin.x + b.size.width, std::min(screen.width, w.origin.x + w.size.width) + 0.5f);
        EXPECT_LE(b.origin.y + b.size.height, std::min(screen.height, w.origin.y + w.size.height) + 0.5f);
    }

    struct Shape {
        int w, h;
    };
    static constexpr Shape kShapes[] = {{960, 640}, {1280, 600}, {800, 800}};
    // The dialogs scale with the visible height, so a tall shape makes them
    // wider than the screen by design; they are looked at in the wide one.
    static constexpr Shape kDialogShapes[] = {{960, 640}, {1280, 600}};
    static std::string shapeName(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
};

// The seats' names and coins, the room title and the header's numbers, after
// the deal. The names keep their fixed font size on a plate drawn at 0.8, so
// their floor is lower; the plate carries the contrast.
TEST_F(ReadabilityTest, TheTableLabelsAreTallClearAndInsideTheScreen) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shapeName(shape));
        ASSERT_TRUE(drawInto(shape.w, shape.h));
        auto* table = dynamic_cast<GameScene*>(open(GameScene::createScene(1010)));
        ASSERT_NE(table, nullptr);
        runFor(1.5);
        ASSERT_NE(node("lmshake/lscore"), nullptr) << "the coin captions come with the deal";
        // The names: a system font of fixed size on the plates drawn at 0.8.
        const Floor names{[](const eng::Label* l) { return l->kind() == eng::Label::Kind::SystemFont && l->name().empty(); },
                          9};
        expectReadable(table, 11, 4.5, {names});
        eng::Node* panel = table->headerBar()->childByTag(GameScene::kInfoPanelTag);
        expectInside(panel);
        expectInside(panel->childByName("title"), panel);
        // The title ends before the bottom cards begin (they would be drawn
        // over its last glyph).
        const eng::Rect title = worldBox(panel->childByName("title"));
        int cards = 0;
        for (eng::Node* card : panel->children()) {
            if (card->name() != "landlordcardbg") continue;
            ++cards;
            EXPECT_LT(title.origin.x + title.size.width, worldBox(card).origin.x);
        }
        EXPECT_EQ(cards, 3);
        saveShot("readability-table-" + shapeName(shape));
    }
}

// The settlement: its title inside the screen and every number readable; the
// other seats' coins keep the small fixed cells of their map, drawn filling
// them, so their floor is the cells' height on the screen.
TEST_F(ReadabilityTest, TheSettlementIsInsideTheScreenAndItsNumbersRead) {
    for (const Shape& shape : kDialogShapes) {
        for (int change : {16000, -8800}) {
            SCOPED_TRACE(testing::Message() << shapeName(shape) << " change " << change);
            ASSERT_TRUE(drawInto(shape.w, shape.h));
            open(eng::create<eng::Scene>());
            DetialDialog::Show(500, 2, 4, 2, 2, 0, 1, 1, 1, -8000, -8000, change, 2000, 20000, 3000, nullptr);
            eng::Node* layer = sceneChild("detaillayer");
            ASSERT_NE(layer, nullptr);
            eng::Node* bg = layer->childByName("detailbg");
            expectInside(bg);
            // The title and the ornament stand on the panel's top edge.
            expectInside(spriteShowing(bg, change > 0 ? "img_text_win.png" : "img_text_fail.png"));
            expectClearOfEdges(spriteShowing(bg, "img_tk_ding.png"));
            const float scale = eng::Director::instance().visibleSize().height / 640;
            // The other seats' coins: cells 14 high at 0.8 on strips at 0.8,
            // their digits filling the cells.
            const Floor seatCoins{[scale](const eng::Label* l) { return worldBox(l).size.height < 10 * scale; },
                                  7};
            expectReadable(layer, 11 * scale, 4.5, {seatCoins});
            saveShot("readability-settlement-" + shapeName(shape) + (change > 0 ? "-won" : "-lost"));
            tapNode(layer->childByName("nextbtn"));
            ASSERT_EQ(sceneChild("detaillayer"), nullptr);
        }
    }
}

// The lobby's own labels, the coins-video dialog (its title clear of its
// subtitle) and the rules page (its text inside its border), and the quick
// start button whole inside the screen.
TEST_F(ReadabilityTest, TheLobbyAndItsPagesReadAndNothingIsCut) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shapeName(shape));
        ASSERT_TRUE(drawInto(shape.w, shape.h));
        openLobby();
        ASSERT_NE(lobby, nullptr);
        expectReadable(lobby, 12, 4.5);
        std::vector<eng::Node*> quick;
        collect(lobby, [](eng::Node* n) { return n->name() == "quickstart"; }, quick);
        ASSERT_EQ(quick.size(), 1u);
        expectInside(quick.front());
        expectClearOfEdges(quick.front());
        saveShot("readability-lobby-" + shapeName(shape));

        // The endgame level list: passed, open and locked levels' numbers.
        for (int L = 1; L <= 3; ++L) ASSERT_EQ(ddzProject::manager_OpenPlayMode(MainScene::getRoomID(L)), 0);
        openLobby();
        ASSERT_TRUE(tap("middlenode/entries/endingroom"));
        frames(1);
        ASSERT_TRUE(lobby->crackPanel()->isVisible());
        expectReadable(lobby->crackPanel(), 12, 4.5);
        saveShot("readability-levels-" + shapeName(shape));

        // The room list: every room button whole inside the screen.
        openLobby();
        ASSERT_TRUE(tap("middlenode/entries/normalroom"));
        frames(1);
        int rooms = 0;
        for (eng::Node* n : lobby->happyPanel()->children())
            if (dynamic_cast<eng::Button*>(n) && n->tag() >= 1 && n->tag() <= 4) {
                ++rooms;
                expectInside(n);
            }
        EXPECT_EQ(rooms, 4);
        saveShot("readability-rooms-" + shapeName(shape));
    }
    for (const Shape& shape : kDialogShapes) {
        SCOPED_TRACE(shapeName(shape));
        ASSERT_TRUE(drawInto(shape.w, shape.h));
        openLobby();
        ASSERT_NE(lobby, nullptr);
        WatchADGoldDialog::Show();
        eng::Node* video = sceneChild("watchadgoldlayer");
        ASSERT_NE(video, nullptr);
        eng::Node* vbg = video->childByName("WatchADimgBg");
        expectInside(vbg);
        // The title drawn on the panel lies clear of the tips and the amount.
        for (const char* picture : {"WatchADGold/imgTips_1.png", "WatchADGold/imgGoldNum.png",
                                    "WatchADGold/imgTips_2.png"}) {
            SCOPED_TRACE(picture);
            expectPlainBehind(spriteShowing(vbg, picture));
        }
        saveShot("readability-coinsvideo-" + shapeName(shape));
        tapNode(vbg->childByName("closebtn"));
        runFor(0.3);
        ASSERT_EQ(sceneChild("watchadgoldlayer"), nullptr);

        RuleDialog::Show();
        eng::Node* rules = sceneChild("rulelayer");
        ASSERT_NE(rules, nullptr);
        eng::Node* rbg = rules->children().front();
        expectInside(rbg);
        expectReadable(rbg, 12, 4.5);
        // The text lies on the plain face, clear of the border.
        expectPlainBehind(rbg->childByName("textarea")->childByName("text"));
        saveShot("readability-rules-" + shapeName(shape));
        tapNode(rbg->childByName("closebtn"));
        runFor(0.3);
        ASSERT_EQ(sceneChild("rulelayer"), nullptr);
    }
}

}  // namespace
