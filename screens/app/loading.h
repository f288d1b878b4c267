// The first scene: a white splash of 5.1 s, then the loading page whose bar
// rises while the game's 28 atlases load in the background, then the lobby.
//
// The bar climbs 0.6 per cent every 0.1 s, 5 per tick once every atlas is in,
// and stops at 95; the lobby replaces the page on the first tick that sees 95
// with every atlas in. Every load request completes, found or not (a missing
// atlas is logged and counted as done), so the hand-off always comes.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "nodes/scene.h"
#include "text/label.h"
#include "textures/texture.h"
#include "widgets/progress_bar.h"

class Loading : public eng::ColourLayer {
public:
    // The atlas of the playing cards, and what the player is told when it
    // cannot be loaded (a broken install: the tables would show no card).
    static constexpr const char* kCardsAtlas = "cards";
    static constexpr const char* kCardsMissingToast = "牌面图片缺失，请重新安装游戏";
    static constexpr float kSplashSeconds = 5.1f;
    static constexpr float kLoadDelay = 0.5f;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kSlowStep = 0.6f, kFastStep = 5.0f, kTop = 95.0f;
    static constexpr int kGlowTag = 10;

    static eng::Scene* createScene();
    bool init() override;

    // The 28 atlases, in the order they are asked for.
    static const std::vector<std::string>& atlasNames();

    // (x, H / 2 + 319.5 - y): the page centred vertically on the screen.
    static eng::Vec2 middlePos(float H, float x, float y);

    void initLogo();
    void initStart();
    void loadImage();
    void updateProgress(float dt);
    // The completion of atlas `index`: its frames when the picture came (a log
    // line when not), and one more load counted.
    void atlasLoaded(int index, const eng::TexturePtr& texture);

    // ---- read side ----
    eng::ProgressBar* progressBar() const { return m_progress; }
    eng::Label* percentLabel() const { return m_percent; }
    int loadedCount() const { return m_loaded; }
    bool allLoaded() const { return m_allLoaded; }
    int failedCount() const { return m_failed; }

protected:
    Loading();
    ~Loading() override;

private:
    eng::ProgressBar* m_progress = nullptr;
    eng::Label* m_percent = nullptr;
    int m_loaded = 0;
    bool m_allLoaded = false;
    int m_failed = 0;
    bool m_pageBuilt = false;
};
