// The player's profile: a full page with a back button and the coins along the
// top, and the personal card -- avatar, title and level name from the
// experience, name, experience bar, win rate, wins and losses, the sex check
// boxes (which switch the avatar) and the age. A props page with three buy
// rows is built hidden beside it. Back removes the page at once and refreshes
// the lobby's name, avatar and coins. Main thread.
//
// Named nodes: layer "personinfolayer"; on it "backbtn", "coinbar" (its label
// "coins"), the personal page "personinfonode" and the props page "propnode";
// the card "personinfobg" holds "personinfophotoshake" (the avatar
// "personinfophoto" in it), "title", "levelname", "PERSONUSERPARENT" ->
// "PERSONUSERNAME", "expbarbg" (-> "expbar", "exptext"), "winrate", "wins",
// "losses", "sexmenu" (-> "malebox", "femalebox") and "PERSONUSERAGEPARENT" ->
// "PERSONUSERAGE"; the props page holds the scroll view (tag 1) with the rows
// by tag 0..2, each with its "buybtn".
#pragma once

#include <string>

#include "nodes/geometry.h"
#include "nodes/node.h"
#include "screens/dialogs/dialog.h"

namespace eng {
class Label;
class MenuItem;
class Sprite;
}  // namespace eng

class PersonInfoDialog : public Dialog {
public:
    static bool isOpen;
    static float screenWidth, screenHeight;
    // The two pages and the nodes the page changes while it is open. Weak
    // handles: once the page has gone they read null.
    static eng::WeakRef<eng::Node> perInfoNode, propNode;
    static bool isPerInfoSelected, isPropSelected;
    static eng::WeakRef<eng::Label> progressLb;
    static eng::WeakRef<eng::Sprite> maleIcon, femaleIcon;
    static eng::WeakRef<eng::MenuItem> maleMenuItem, femaleMenuItem;
    // 0: setUserInfo sets the name, otherwise the age.
    static int changInfoType;

    static void Show(Callback callback);
    static void showPerInfo();
    static void showProp();
    static void perInfo();
    static void prop();
    static void publicFunc(int male);
    static void maleIconFunc();
    static void femaleIconFunc();
    // Sets the name or the age (changInfoType) from a text; false, changing
    // nothing, for a text that is no valid name or age.
    static bool setUserInfo(const std::string& text);

    static eng::Vec2 topPos(float x, float y);
    // (x, card height + 91 - y) on the card "personinfobg".
    static eng::Vec2 middlePos(float x, float y);
    static eng::Vec2 middlePos(float a, float b, float c, float d, const eng::Node* node);

    // ---- the experience levels ----
    static constexpr int kLevels = 19;
    struct Level {
        int level;        // 1..19
        int progress;     // experience past the level's lower bound
        int span;         // the level's width
        int units;        // span in the unit below, truncated
        const char* unitKey;   // "wan", "qian" or "bai"
        float percent;    // bar percentage, 3 at a level just entered, within 0..100
    };
    // A negative experience (a failed read) counts as 0.
    static Level levelOf(int experience);
    // "p/units" followed by the unit's text.
    static std::string experienceText(const Level& level);
    // Truncated wins x 100 / games; 0 without games.
    static int winRate(int games, int wins);

    // Names and ages a profile accepts.
    static constexpr int kMinAge = 1, kMaxAge = 120;
    static constexpr int kMaxNameChars = 12;
    // A name of 1 to kMaxNameChars characters of well-formed UTF-8 without
    // control characters.
    static bool validName(const std::string& text);
    // A whole decimal number within the age range, no sign, blanks or other
    // characters; -1 otherwise.
    static int parseAge(const std::string& text);

    static constexpr const char* kLayer = "personinfolayer";
    static constexpr const char* kCard = "personinfobg";
    static constexpr const char* kMaleAvatar = "img_ddz_tx_bnm.png";
    static constexpr const char* kFemaleAvatar = "img_ddz_tx_gnm.png";

protected:
    ~PersonInfoDialog() override;
};
