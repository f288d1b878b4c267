// The help page: a full page with the coin count (its plus button opens the
// shop over the page) and three tabs -- common questions (a fixed text), the
// rules (a text that scrolls) and customer service (contact rows drawn as
// pictures, with a call button). The back button (or the back key) removes
// the page at once. No screen of the game opens it.
//
// Named nodes: layer "helplayer"; on it "backbtn", "coinbar" (its label
// "coins" and its "plusbtn"), the tab menu "tabmenu" ("issueitem",
// "ruleitem", "serviceitem") and the panel "helpbg" with the service frames
// (tags 1 and 2) and the pages "issuenode", "rulenode", "servicenode"; the
// questions and rules pages hold a scroll view (tag 1) with the text "text",
// the service page the call button "callbtn" with its number "number".
// Main thread.
#pragma once

#include "nodes/geometry.h"
#include "nodes/node.h"
#include "screens/dialogs/dialog.h"

namespace eng {
class MenuItem;
class Sprite;
}  // namespace eng

class HelpDialog : public Dialog {
public:
    static constexpr const char* kLayer = "helplayer";
    static constexpr const char* kPanel = "helpbg";

    static bool isOpen;
    static float screenWidth, screenHeight;
    static eng::WeakRef<eng::Node> issueNode, ruleNode, serviceNode;
    static eng::WeakRef<eng::MenuItem> issueMenuItem, ruleMenuItem, serviceMenuItem;
    // True while that tab is not the current one.
    static bool isIssueSelected, isRuleSelected, isServiceSelected;
    static eng::WeakRef<eng::Sprite> issueSp, ruleSp, serviceSp;
    static eng::WeakRef<eng::Sprite> issuePressedSp, rulePressedSp, servicePressdSp;
    static eng::WeakRef<eng::Sprite> issueNormalSp, ruleNormalSp, serviceNormalSp;

    static void Show(Callback callback);
    static void issue();
    static void rule();
    static void service();
    static void showIssue(float s);
    static void showRule(float s);
    static void showService(float s);

    static eng::Vec2 topPos(float x, float y);
    // (x - 29, panel height + 91 - y) on the panel "helpbg".
    static eng::Vec2 middlePos(float x, float y);
    static eng::Vec2 middlePos(float px, float py, float x, float y, const eng::Node* parent);

protected:
    ~HelpDialog() override;
};
