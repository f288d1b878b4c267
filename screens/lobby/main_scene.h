// The lobby: a top bar with the player's name and coins, the avatar and the
// entries in the middle (classic rooms, endgame levels, rules, sign-in,
// missions, lucky wheel, savings pot), quick start at the bottom, and the three
// panels the entries open (the classic rooms, the wild-card rooms that no button
// opens, the endgame levels). A new lobby is built each time a screen returns
// to it.
//
// Layout: positions are design points of the 960 x 640 page measured from its
// top-left corner; `topPos` maps them onto the screen, `middlePos` into the
// entries' container, which is scaled by s = H / 640.
//
// Named nodes: layer "mainlayer"; "topnode" with "myname" and "coinshake" ->
// "mainscoreshow" (the coin label); "middlenode" with "myphotoshake" ->
// "myphoto" and the container "entries" holding "normalroom", "endingroom",
// "rule", "login", "task", "turntable", "bank"; "quickstart" in "bottomnode";
// the panels "DDZ_HAPPLY_GAME", "DDZ_LAIZI_GAME" and "DDZ_CRACK_GAME" (their
// back buttons "backbtn", rooms and levels by tag).
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "nodes/scene.h"

namespace eng {
class Scene;
class Button;
}  // namespace eng

class MainScene : public eng::Layer {
public:
    using Callback = std::function<void(eng::Node*)>;

    // The lobby dialogs built in other units. An empty slot opens nothing and
    // writes one log line; each dialog's unit fills its slot once.
    struct Links {
        std::function<void(int day, bool, Callback)> signIn;   // LoginDialog::Show
        std::function<void(Callback)> missions;               // MissionDialog::Show
        std::function<void(Callback)> wheel;                  // TurnRaffleDialog::Show
        std::function<void(Callback)> savingsPot;             // SaveMoneyDialog::Show
        std::function<void(bool fromLobby, Callback)> settings;   // SetDialog::Show
        std::function<void(Callback)> profile;                // PersonInfoDialog::Show
        std::function<void(const std::string&, int)> fortuneTime;   // CsyDialog::changeTime
    };
    static Links& links();

    static constexpr const char* kHappyPanel = "DDZ_HAPPLY_GAME";
    static constexpr const char* kLaiziPanel = "DDZ_LAIZI_GAME";
    static constexpr const char* kCrackPanel = "DDZ_CRACK_GAME";
    static constexpr float kQuickStartFade = 0.1f;

    // A new scene holding a new lobby layer named "mainlayer".
    static eng::Scene* createScene();
    bool init() override;

    // The table scene for a PlayModeType (above 99) or a CrackLevel (99 or
    // less): every way from the lobby to the table goes through here.
    static eng::Scene* tableScene(int modeOrLevel);

    // ---- coins, the pot, notifications ----
    // Rewrites the coin label of the live lobby; nothing when there is none.
    static void RefreshGoldCount(int type);
    void refreshData(eng::Node* unused);
    void checkAddSaveGold(float dt);
    static std::string timeToString(int seconds);

    // ---- the fortune-god timer (fortune_timer.cpp) ----
    // While the perk is active: sets the fortune widgets from the time to the
    // next payout and runs the one-second tick, one keyed schedule however
    // often the lobby is refreshed.
    void timeReduceUI();
    void timeReduce(float dt);
    void changeFortuneState(int fortuneTime, int flag);
    static constexpr const char* kFortuneTick = "fortunetick";
    // The lobby's hooks in the reward refresh; set by every lobby and at launch.
    static void registerHooks();

    // ---- layout ----
    eng::Vec2 topPos(float x, float y) const;
    eng::Vec2 middlePos(float x, float y, const eng::Node* node) const;

    // ---- rooms and table entry ----
    void happyClick();
    void perverseClick();
    void happyType();
    void perverseType();
    void pubicPart(eng::Node* panel);
    void limitRoom(int room, const std::string& modeName, eng::Node* panel, bool pressed);
    void roomLimit(int room, eng::Button* button);
    void roomTip(int kind);
    void happlePlay(const std::string& panelName, int room);
    void jumpToScene(int mode);
    void quickStart();

    // ---- endgame levels ----
    void endingClick();
    void endingType();
    static int getRoomID(int level);
    int endingPlay(const std::string& modeName, int level, int queryOnly);
    void levelTapped(int level, eng::Node* button);

    // ---- read side, for tests ----
    eng::Node* middleNode() const { return m_middleNode; }
    eng::Node* bottomNode() const { return m_bottomNode; }
    eng::Node* happyPanel() const { return m_happyPanel; }
    eng::Node* laiziPanel() const { return m_laiziPanel; }
    eng::Node* crackPanel() const { return m_crackPanel; }
    float scaleFactor() const { return m_scale; }
    static eng::Node* topNode();

protected:
    MainScene() = default;
    ~MainScene() override;

private:
    void buildTopBar();
    void buildMiddle();
    void buildBottom();
    void showPanel(eng::Node* panel);
    void signInPopup();
    void openSignIn(int day);

    float m_visibleWidth = 0, m_visibleHeight = 0;
    eng::Node* m_middleNode = nullptr;
    eng::Node* m_bottomNode = nullptr;
    eng::Node* m_happyPanel = nullptr;
    eng::Node* m_laiziPanel = nullptr;
    eng::Node* m_crackPanel = nullptr;
    float m_scale = 1;
    eng::Node* m_topBar = nullptr;
    int m_signInDay = 0;
    eng::Node* m_fortuneLabel = nullptr;   // the timer's label: not part of this lobby
};
