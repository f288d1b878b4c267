/*
 * Paints its pictures in memory and puts them in the texture cache, then builds one scene from
 * nodes that look them up by key, so the painting has to come first. launch hands the scene to the
 * director and keeps only weak references to the nodes used later. A finished touch on the button
 * leads to clicked, which updates the counter, the sprite and the toast. The touch and key
 * callbacks capture this, so the application object must outlive them.
 */
#include "host/demo_app.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "actions/actions.h"
#include "core/director.h"
#include "events/events.h"
#include "nodes/scene.h"
#include "platform/file_utils.h"
#include "services/host.h"
#include "sprites/sprite.h"
#include "text/fonts.h"
#include "text/label.h"
#include "textures/texture_cache.h"
#include "widgets/button.h"

namespace ddzhost {

namespace {

constexpr int kCellW = 20, kCellH = 32;

// A w x h picture of one colour with a border of another.
void framedPicture(const std::string& key, int w, int h, eng::Color4 fill, eng::Color4 border) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The border is 4 pixels wide: at w = 120 it covers columns 0..3 and 116..119.
            bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            eng::Color4 c = edge ? border : fill;
            // Pixels lie row by row, four bytes each: x = 5, y = 2 at w = 120 starts at byte (2 *
            // 120 + 5) * 4 = 980.
            uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    eng::TextureCache::instance().add(key, w, h, std::move(px));
}

// The digits 0 to 9 in cells of kCellW x kCellH, drawn with the system font
// (empty cells when no font opens: the label then shows blanks).
void digitsPicture(const std::string& key) {
    std::vector<uint8_t> px(static_cast<std::size_t>(kCellW) * 10 * kCellH * 4, 0);
    if (TTF_Font* font = eng::Fonts::instance().font(eng::kSystemFontFile, 28)) {
        for (int d = 0; d < 10; ++d) {
            char text[2] = {static_cast<char>('0' + d), 0};
            SDL_Surface* g = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 220, 60, 255});
            // A digit that cannot be drawn leaves its cell transparent, and the others keep their
            // places.
            if (!g) continue;
            // RGBA32 puts the bytes in the order r, g, b, a on any machine, which is what the copy
            // below relies on.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(g);
            if (!rgba) continue;
            // Centres the glyph in its cell: digit 3 with a width of 16 starts at 60 + 2 = 62. A
            // glyph 38 high gets oy = -3, so its top rows fall outside.
            int ox = d * kCellW + (kCellW - rgba->w) / 2, oy = (kCellH - rgba->h) / 2;
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x) {
                    int tx = ox + x, ty = oy + y;
                    // Without this clip a wide digit would spill into its neighbour's cell and a
                    // tall one would be written outside px.
                    if (tx < d * kCellW || tx >= (d + 1) * kCellW || ty < 0 || ty >= kCellH) continue;
                    // Rows are stepped by pitch, because a surface may pad its rows beyond w * 4
                    // bytes.
                    const uint8_t* s = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                    uint8_t* p = &px[(static_cast<std::size_t>(ty) * kCellW * 10 + tx) * 4];
                    for (int k = 0; k < 4; ++k) p[k] = s[k];
                }
            SDL_FreeSurface(rgba);
        }
    }
    eng::TextureCache::instance().add(key, kCellW * 10, kCellH, std::move(px));
}

}  // namespace

bool DemoApp::launch() {
    eng::Director& d = eng::Director::instance();
    d.setFrameInterval(1.0 / 60.0);
    d.setDesignResolution(960, 640, eng::ResolutionPolicy::FixedWidth);
    eng::FileUtils::instance().setSearchPaths({"ui", "raw", "sound/boy", "sound", "sound/grils"});

    framedPicture("demo/card.png", 120, 160, {250, 250, 245, 255}, {200, 30, 40, 255});
    framedPicture("demo/button.png", 200, 70, {40, 90, 200, 255}, {20, 40, 120, 255});
    framedPicture("demo/button01.png", 200, 70, {90, 150, 250, 255}, {20, 40, 120, 255});
    digitsPicture("demo/digits.png");

    eng::Size v = d.visibleSize();
    auto* scene = eng::create<eng::Scene>();
    scene->addChild(eng::create<eng::ColourLayer>(eng::Color4{20, 90, 50, 255}));

    eng::Sprite* card = eng::Sprite::create("demo/card.png");
    card->setPosition(v.width * 0.25f, v.height / 2);
    scene->addChild(card, 1, "card");
    // The scene graph holds the node; this reference is weak and must be tested before use.
    sprite_ = card;

    eng::Label* title =
        eng::Label::createWithTTF("欢迎来到斗地主", eng::kSystemFontFile, 44);
    title->setPosition(v.width / 2, v.height - 90);
    title->setTextColor({255, 255, 255, 255});
    scene->addChild(title, 1, "title");

    eng::Button* button = eng::Button::create(eng::PictureSource::File, "demo/button.png", "demo/button01.png");
    button->setPosition(v.width * 0.65f, v.height / 2);
    eng::Label* caption = eng::Label::createWithSystemFont("点我", "", 30);
    // The position is relative to the button: (100, 35) is the middle of its 200 x 70 picture.
    caption->setPosition(100, 35);
    button->addChild(caption);
    button->addTouchEventListener([this](eng::Widget*, eng::TouchPhase phase) {
        // Only the end of a touch counts, so one press with its earlier phases adds a single
        // click.
        if (phase == eng::TouchPhase::Ended) clicked();
    });
    scene->addChild(button, 1, "button");
    button_ = button;

    // The first cell stands for '0' and the next ones follow in character order, so the picture
    // must hold the digits in sequence.
    eng::Label* count = eng::Label::createWithCharMap("0", "demo/digits.png", kCellW, kCellH, '0');
    count->setPosition(v.width * 0.65f, v.height / 2 - 90);
    scene->addChild(count, 1, "count");
    counter_ = count;

    auto keys = eng::KeyListener::make();
    keys->onReleased = [this](int code) {
        if (code != eng::kKeyBack) return;
        ++backKeys_;
        eng::host().showToast("返回键");
    };
    // The listener is registered with the scene as its node, so the scene has to exist by now.
    d.events().addKeyListener(keys, scene);

    d.runWithScene(scene);
    return true;
}

// These return null once the node is gone, so a caller has to check.
eng::Button* DemoApp::button() const { return button_.get(); }
eng::Sprite* DemoApp::sprite() const { return sprite_.get(); }
eng::Label* DemoApp::counter() const { return counter_.get(); }

void DemoApp::clicked() {
    ++clicks_;
    // The click is counted even when the label or the sprite no longer exists; just their updates
    // are skipped.
    if (eng::Label* l = counter_.get()) l->setText(std::to_string(clicks_));
    // The target is absolute and starts from the present angle: a sprite resting at 90 turns to
    // 180 in 0.3 seconds.
    if (eng::Sprite* s = sprite_.get()) s->runAction(eng::rotateTo(0.3, s->rotation() + 90));
    eng::host().showToast("点击了 " + std::to_string(clicks_) + " 次");
}

}  // namespace ddzhost
