/*
 * Shows the player's page over the whole screen and writes profile changes back to PersonData.
 * Show opens the layer, adds one container for the card and one for the goods list, fills both and
 * leaves the card visible; perInfo and prop then only switch visibility. The sex boxes and
 * setUserInfo store a change first and then update the nodes, which they find by name from the
 * running scene or through the static weak references. Closing removes the page and copies name,
 * avatar and coins into the lobby. The static state serves one page at a time.
 */
#include "screens/dialogs/person_info_dialog.h"

#include <algorithm>
#include <cstdio>

#include "core/director.h"
#include "nodes/scene.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/services/host_bridge.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "session/ddz_project.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/progress_bar.h"
#include "widgets/scroll_view.h"

namespace df = dialog_frame;

bool PersonInfoDialog::isOpen = false;
// Both sizes are 0 until Show reads them from the director; topPos and the card's scale depend on
// them.
float PersonInfoDialog::screenWidth = 0;
float PersonInfoDialog::screenHeight = 0;
eng::WeakRef<eng::Node> PersonInfoDialog::perInfoNode;
eng::WeakRef<eng::Node> PersonInfoDialog::propNode;
// The two flags tell which switch may run next, not which page is shown: after perInfo() the card
// is visible, this flag is false and isPropSelected is true.
bool PersonInfoDialog::isPerInfoSelected = false;
bool PersonInfoDialog::isPropSelected = false;
eng::WeakRef<eng::Label> PersonInfoDialog::progressLb;
eng::WeakRef<eng::Sprite> PersonInfoDialog::maleIcon;
eng::WeakRef<eng::Sprite> PersonInfoDialog::femaleIcon;
eng::WeakRef<eng::MenuItem> PersonInfoDialog::maleMenuItem;
eng::WeakRef<eng::MenuItem> PersonInfoDialog::femaleMenuItem;
// Tells setUserInfo what its text is: 0 for a name, any other value for an age. It has to be set
// before that call.
int PersonInfoDialog::changInfoType = 0;

PersonInfoDialog::~PersonInfoDialog() = default;

namespace {

constexpr const char* kTag = "PersonInfoDialog";
constexpr const char* kPerInfoNode = "personinfonode";
constexpr const char* kPropNode = "propnode";
constexpr const char* kPhotoFrame = "personinfophotoshake";
constexpr const char* kPhoto = "personinfophoto";
constexpr float kMaleAvatarScale = 1.42f, kFemaleAvatarScale = 1.45f;
// The lobby's avatar button scales.
constexpr float kLobbyMaleScale = 0.53f, kLobbyFemaleScale = 0.56f;
// Shown when the stored age lies outside kMinAge to kMaxAge; the stored value itself is left as it
// is.
constexpr int kDefaultAge = 20;

// The lower bound of each level's experience; level 19 is open above.
constexpr int kLevelFloor[PersonInfoDialog::kLevels] = {
    0,      300,     1000,    2000,    4000,     6000,     10000,    20000,    50000,    100000,
    200000, 500000, 1000000, 2000000, 5000000, 10000000, 20000000, 50000000, 100000000};
// The top level has no next floor to subtract from, so this stands in as its span.
constexpr int kTopSpan = 100000000;

constexpr eng::Color4 kTitleColour{156, 35, 15, 255};
constexpr eng::Color4 kLevelColour{206, 103, 52, 255};
constexpr eng::Color4 kLossColour{25, 13, 255, 255};
constexpr eng::Color4 kNameColour{74, 46, 20, 255};
constexpr eng::Color4 kPropTextColour{177, 119, 58, 255};

eng::Label* systemLabel(const std::string& text, eng::Color4 colour, const char* name) {
    eng::Label* l = eng::Label::createWithSystemFont(text, "", 20);
    l->setTextColor(colour);
    l->setName(name);
    return l;
}

eng::Sprite* frameSprite(const char* frame, const char* name = "") {
    eng::Sprite* s = eng::Sprite::createWithFrameName(frame);
    s->setName(name);
    return s;
}

// One step of a node path under `from`, logging the step that is missing.
eng::Node* step(eng::Node* from, const char* name) {
    // A null `from` is passed on as null without a log line, so in a nested chain only the first
    // missing name is reported and the rest falls through.
    eng::Node* n = from ? from->childByName(name) : nullptr;
    if (from && !n) eng::logf(eng::LogPriority::Debug, kTag, "no node \"%s\" under \"%s\"", name, from->name().c_str());
    return n;
}

eng::Node* runningChild(const char* name) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    return scene ? step(scene, name) : nullptr;
}

// The card of the page on the running scene, each step checked.
eng::Node* card() { return step(step(runningChild(PersonInfoDialog::kLayer), kPerInfoNode), PersonInfoDialog::kCard); }

// Puts the avatar of `male` into the photo frame in place of the one it shows.
void putAvatar(eng::Node* frame, bool male) {
    if (!frame) return;
    // The old avatar carries the same name and has to go first, or the two pictures would lie on
    // top of each other.
    frame->removeChildByName(kPhoto);
    eng::Sprite* avatar = frameSprite(male ? PersonInfoDialog::kMaleAvatar : PersonInfoDialog::kFemaleAvatar, kPhoto);
    avatar->setScale(male ? kMaleAvatarScale : kFemaleAvatarScale);
    const eng::Size fs = frame->contentSize();
    avatar->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(avatar);
    (male ? PersonInfoDialog::maleIcon : PersonInfoDialog::femaleIcon) = avatar;
}

// The box of the stored sex selected, the other one not.
void showSexBoxes() {
    // Reads the stored sex, not the box that was tapped, so a change has to be stored before this
    // is called.
    const bool male = PersonData::getInstance()->getSex();
    if (eng::MenuItem* m = PersonInfoDialog::maleMenuItem.get()) male ? m->select() : m->unselect();
    if (eng::MenuItem* f = PersonInfoDialog::femaleMenuItem.get()) male ? f->unselect() : f->select();
}

// The lobby's top bar and avatar after the page closes.
void refreshLobby() {
    eng::Node* lobby = runningChild("mainlayer");
    if (!lobby) return;
    PersonData* person = PersonData::getInstance();
    eng::Node* top = step(lobby, "topnode");
    // A dynamic_cast of null gives null, so a missing node and a node of another type are both
    // skipped, and the remaining items are still refreshed.
    if (auto* name = dynamic_cast<eng::Label*>(step(top, "myname"))) name->setText(person->getName());
    const bool male = person->getSex();
    if (auto* photo = dynamic_cast<eng::Button*>(step(step(step(lobby, "middlenode"), "myphotoshake"), "myphoto"))) {
        const char* avatar = male ? PersonInfoDialog::kMaleAvatar : PersonInfoDialog::kFemaleAvatar;
        photo->loadPictures(eng::PictureSource::Frame, avatar, avatar);
        photo->setScale(male ? kLobbyMaleScale : kLobbyFemaleScale);
    }
    if (auto* coins = dynamic_cast<eng::Label*>(step(step(top, "coinshake"), "mainscoreshow")))
        coins->setText(std::to_string(person->getGoldCount()));
}

void closePage(const eng::WeakRef<eng::Node>& layer) {
    // The page goes first; the lobby is then looked up on the running scene. If no "mainlayer" is
    // there, the refresh does nothing.
    df::removeNow(layer.get(), PersonInfoDialog::isOpen);
    refreshLobby();
}

std::string number(int n) { return std::to_string(n); }

}  // namespace

// ---- levels, win rate, input checks ------------------------------------------

PersonInfoDialog::Level PersonInfoDialog::levelOf(int experience) {
    // Negative experience counts as 0, which keeps the progress below from going negative.
    // Example: 1500 lies between the floors 1000 and 2000, so it gives level 3, span 1000 and
    // progress 500.
    const int e = std::max(experience, 0);
    // Starts at the top level. The loop compares with the next floor and so stops one entry early;
    // if no floor lies above e, the top level stands.
    int i = kLevels - 1;
    for (int k = 0; k + 1 < kLevels; ++k) {
        if (e < kLevelFloor[k + 1]) {
            i = k;
            break;
        }
    }
    Level l{};
    l.level = i + 1;
    l.span = i + 1 < kLevels ? kLevelFloor[i + 1] - kLevelFloor[i] : kTopSpan;
    l.progress = e - kLevelFloor[i];
    int unit = 100;
    l.unitKey = "bai";
    // Whole-number division, so "> 1" asks for at least two of the unit. A span of 30000 becomes 3
    // "wan", 10000 becomes 10 "qian", and 1000 stays at 10 "bai".
    if (l.span / 10000 > 1) {
        unit = 10000;
        l.unitKey = "wan";
    } else if (l.span / 1000 > 1) {
        unit = 1000;
        l.unitKey = "qian";
    }
    l.units = l.span / unit;
    // The bar starts at 3 percent, not at 0, and the progress fills the other 97: 500 of 1000
    // gives 51.5. The clamp matters on the top level, where progress can exceed the span once the
    // experience passes 200000000.
    const double p = static_cast<double>(l.progress) / l.span * 97.0 + 3.0;
    l.percent = static_cast<float>(std::clamp(p, 0.0, 100.0));
    return l;
}

std::string PersonInfoDialog::experienceText(const Level& level) {
    // The two numbers have different scales: progress is written in full, the span in its unit.
    // For 1500 experience that is "500/10" followed by the "bai" word.
    return number(level.progress) + "/" + number(level.units) + YInternationWords::chineseWord(level.unitKey);
}

int PersonInfoDialog::winRate(int games, int wins) {
    // Also keeps a games count of 0 away from the division below.
    if (games <= 0 || wins <= 0) return 0;
    // Wins are capped at the games, so the result stays within 100. The product is taken in 64
    // bits because an int overflows above 21474836 wins. The fraction is cut off: 2 wins in 3
    // games give 66.
    return static_cast<int>(static_cast<int64_t>(std::min(wins, games)) * 100 / games);
}

int PersonInfoDialog::parseAge(const std::string& text) {
    // Three characters at most, so the sum below cannot overflow. Signs and spaces are refused by
    // the digit check, while leading zeros pass: "018" reads as 18.
    if (text.empty() || text.size() > 3) return -1;
    int age = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        age = age * 10 + (c - '0');
    }
    return age >= kMinAge && age <= kMaxAge ? age : -1;
}

bool PersonInfoDialog::validName(const std::string& text) {
    int chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Length of the UTF-8 sequence, taken from its first byte: 0x41 gives 1, 0xE4 gives 3. A
        // continuation byte such as 0x80 in first place gives 0 and the text is refused.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The second test refuses a sequence cut off at the end of the text, and keeps the loop
        // over the following bytes inside the string.
        if (len == 0 || i + len > text.size()) return false;
        // Control characters, line breaks among them, are refused; the name is shown on a
        // single-line label.
        if (len == 1 && (c < 0x20 || c == 0x7F)) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += len;
        // Counts characters, not bytes: a three-byte character adds 1.
        if (++chars > kMaxNameChars) return false;
    }
    return chars > 0;
}

// ---- layout ------------------------------------------------------------------

eng::Vec2 PersonInfoDialog::topPos(float x, float y) { return {x, screenHeight - y}; }

eng::Vec2 PersonInfoDialog::middlePos(float x, float y) {
    // The card is looked up on the running scene at each call; without one its height counts as 0,
    // and the result is then just 91 - y.
    const eng::Node* c = card();
    return {x, (c ? c->contentSize().height : 0) + 91 - y};
}

eng::Vec2 PersonInfoDialog::middlePos(float a, float b, float c, float d, const eng::Node* node) {
    return df::middlePos(a, b, c, d, node);
}

// ---- the page ----------------------------------------------------------------

void PersonInfoDialog::Show(Callback callback) {
    eng::logf(eng::LogPriority::Debug, "Dialog", "PersonInfoDialog");
    sharedCallback = std::move(callback);
    df::DialogLayer* layer = df::openDialog(nullptr, kLayer, isOpen);
    if (!layer) return;
    const eng::Size visible = eng::Director::instance().visibleSize();
    // Has to come before the first topPos call and before showPerInfo, which both work from these
    // sizes.
    screenWidth = visible.width;
    screenHeight = visible.height;

    // The page pictures cover the screen also when it is taller than they are.
    for (const char* page : {"img_ddz_tybg03.png", "img_ddz_tybg02.png"}) {
        eng::Sprite* bg = frameSprite(page);
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        const eng::Size ps = bg->contentSize();
        // Width and height are stretched separately and never below 1: a picture 960 wide on a
        // screen 1200 wide gets 1.25 across. The size check avoids a division by zero.
        if (ps.width > 0 && ps.height > 0)
            bg->setScale(std::max(1.0f, screenWidth / ps.width), std::max(1.0f, screenHeight / ps.height));
        layer->addChild(bg, 0);
    }
    eng::Sprite* band = frameSprite("img_ddz_tybg01.png", "topband");
    band->setAnchorPoint({0, 1});
    band->setPosition(topPos(0, 0));
    if (band->contentSize().width > 0) band->setScaleX(std::max(1.0f, screenWidth / band->contentSize().width));
    layer->addChild(band, 1);

    eng::Node* per = eng::create<eng::Node>();
    per->setName(kPerInfoNode);
    per->setPosition(0, 0);
    layer->addChild(per, 0);
    perInfoNode = per;
    eng::Node* props = eng::create<eng::Node>();
    props->setName(kPropNode);
    props->setPosition(0, 0);
    layer->addChild(props, 0);
    propNode = props;

    eng::WeakRef<eng::Node> weakLayer(layer);
    eng::Button* back =
        eng::Button::create(eng::PictureSource::Frame, "btn_normal_back.png", "btn_pressed_back.png", "btn_normal_back.png");
    back->setAnchorPoint({0, 1});
    back->setPosition(topPos(15, 8));
    back->setName("backbtn");
    back->addTouchEventListener([weakLayer](eng::Widget*, eng::TouchPhase phase) {
        // Acts when the touch ends on the button, not when it begins.
        if (phase == eng::TouchPhase::Ended) closePage(weakLayer);
    });
    layer->addChild(back, 1);
    // The back key leaves the page as its back button does.
    df::onBackKey(layer, [weakLayer] { closePage(weakLayer); });

    eng::Sprite* bar = frameSprite("img_sc_bg08.png", "coinbar");
    bar->setAnchorPoint({0, 1});
    bar->setPosition(topPos(123, 15));
    layer->addChild(bar, 1);
    const eng::Size bs = bar->contentSize();
    eng::Sprite* icon = eng::Sprite::create("GameRoom/imgCardIcon.png");
    icon->setScale(0.7f);
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(-7, bs.height / 2);
    bar->addChild(icon, 1);
    // The picture's characters start at '0', and the minus sign comes before that, so a negative
    // count is raised to 0.
    eng::Label* coins =
        eng::Label::createWithCharMap(number(std::max(PersonData::getInstance()->getGoldCount(), 0)), "img_difen_nub.png", 17, 21, '0');
    coins->setAnchorPoint({0, 1});
    coins->setPosition(52, bs.height - 11);
    coins->setName("coins");
    bar->addChild(coins, 0);

    // perInfo returns at once unless this flag is set, and it was left false if the page was last
    // closed with the card showing. Setting it makes each opening start on the card.
    isPerInfoSelected = true;
    perInfo();
    showProp();
    showPerInfo();
}

void PersonInfoDialog::showPerInfo() {
    eng::Node* page = perInfoNode.get();
    if (!page) return;
    // Makes a repeated call replace the card instead of adding a second one of the same name,
    // which the lookups by name could not tell apart.
    page->removeChildByName(kCard);
    PersonData* person = PersonData::getInstance();

    // The card follows the screen's height, kept within its width, and its
    // elements keep the card's proportions: at the design height all is at
    // scale 1; a taller screen enlarges card and elements alike instead of
    // stretching the elements past the card's right edge.
    eng::Sprite* cardBg = frameSprite("img_grxx_bg.png", kCard);
    const float cardWidth = cardBg->contentSize().width;
    float cardScale = screenHeight / 640;
    // The smaller of the two scales wins. On a screen 1100 by 960 the height asks for 1.5, but a
    // card 900 wide is held to (1100 - 20) / 900 = 1.2, which leaves 10 free at each side.
    if (cardWidth > 0) cardScale = std::min(cardScale, (screenWidth - 20) / cardWidth);
    cardBg->setPosition(screenWidth / 2, screenHeight / 2 - 26);
    cardBg->setScale(cardScale);
    page->addChild(cardBg);
    // Measures from this card directly, so it does not depend on finding the card on the running
    // scene as middlePos(x, y) does.
    const auto at = [cardBg](float x, float y) { return middlePos(0, 91, x, y, cardBg); };
    // Anchors the node at its top left corner, so the positions passed in are those of upper left
    // corners.
    const auto place = [cardBg](eng::Node* n, eng::Vec2 p) {
        n->setAnchorPoint({0, 1});
        n->setPosition(p);
        cardBg->addChild(n);
    };

    eng::Sprite* frame = frameSprite("img_grxx_txk.png", kPhotoFrame);
    place(frame, at(69, 142));
    putAvatar(frame, person->getSex());

    const Level level = levelOf(person->getExp());
    place(systemLabel(YInternationWords::chineseWord("ch"), kTitleColour, "title"), at(86, 419));
    place(systemLabel(YInternationWords::getExpName(level.level), kLevelColour, "levelname"), at(144, 420));

    // setUserInfo finds the label again through these two names; change them in both places. The
    // same holds for the two age names below.
    eng::Sprite* nameBox = frameSprite("img_grxx_mz_bg.png", "PERSONUSERPARENT");
    place(nameBox, at(380, 152));
    eng::Label* name = systemLabel(person->getName(), kNameColour, "PERSONUSERNAME");
    name->setAnchorPoint({0, 0.5f});
    name->setPosition(12, nameBox->contentSize().height / 2);
    nameBox->addChild(name);

    eng::Sprite* barBg = frameSprite("img_grxx_djt_bg.png", "expbarbg");
    place(barBg, at(125, 479));
    const eng::Size bb = barBg->contentSize();
    eng::ProgressBar* bar = eng::ProgressBar::create(frameSprite("img_grxx_djt.png"));
    // Together these two settings make the bar grow from its left end, in width alone.
    bar->setMidpoint({0, 1});
    bar->setChangeRate({1, 0});
    bar->setAnchorPoint({0, 1});
    bar->setPosition(0, bb.height);
    bar->setPercentage(level.percent);
    bar->setName("expbar");
    barBg->addChild(bar);
    eng::Label* text = systemLabel(experienceText(level), {255, 255, 255, 255}, "exptext");
    text->setPosition(bb.width / 2, bb.height / 2);
    barBg->addChild(text);
    progressLb = text;
    eng::Sprite* expIcon = frameSprite("img_grxx_exp.png");
    expIcon->setPosition(-12, bb.height / 2 + 5);
    barBg->addChild(expIcon);

    const int games = std::max(ddzProject::getPlayGameCount(0), 0);
    // std::clamp needs its upper bound not below its lower one, which is why games is raised to 0
    // first. Wins held within games also keep the losses, games - wins, from going negative.
    const int wins = std::clamp(ddzProject::getPlayGameCount(1), 0, games);
    place(frameSprite("img_text_sl.png"), at(382, 419));
    // ':' follows '9' in the character order, so it picks the picture's cell right after the ten
    // digits.
    eng::Label* rate = eng::Label::createWithCharMap(number(winRate(games, wins)) + ":", "img_grxx_nub.png", 17, 19, '0');
    rate->setName("winrate");
    place(rate, at(491, 421));
    eng::Label* winLabel = systemLabel(number(wins) + YInternationWords::chineseWord("win"), kLevelColour, "wins");
    place(winLabel, at(621, 419));
    // The separator and the losses are placed from the measured width of the wins text, so a
    // longer number pushes them to the right. The wins label hangs from its top edge; half its
    // height down is its middle.
    const eng::Vec2 wp = winLabel->position();
    const eng::Size ws = winLabel->contentSize();
    eng::Sprite* separator = frameSprite("img_text_qh.png", "separator");
    separator->setAnchorPoint({0, 0.5f});
    separator->setPosition(wp.x + ws.width + 5, wp.y - ws.height / 2);
    cardBg->addChild(separator);
    eng::Label* lossLabel = systemLabel(number(games - wins) + YInternationWords::chineseWord("lose"), kLossColour, "losses");
    place(lossLabel, {separator->positionX() + separator->contentSize().width + 5, wp.y});

    eng::Sprite* sexPanel = frameSprite("img_grxx_bg02.png", "sexpanel");
    place(sexPanel, at(323, 377));
    place(frameSprite("img_text_nan.png"), at(436, 309));
    place(frameSprite("img_text_nv.png"), at(568, 309));
    eng::MenuItem* male = eng::MenuItem::create(eng::PictureSource::Frame, "img_grxx_xz_bg.png", "img_grxx_xz.png",
                                                [](eng::MenuItem*) { maleIconFunc(); });
    eng::MenuItem* female = eng::MenuItem::create(eng::PictureSource::Frame, "img_grxx_xz_bg.png", "img_grxx_xz.png",
                                                  [](eng::MenuItem*) { femaleIconFunc(); });
    male->setName("malebox");
    female->setName("femalebox");
    for (auto [item, x] : {std::pair{male, 385.0f}, std::pair{female, 526.0f}}) {
        item->setAnchorPoint({0, 1});
        item->setPosition(at(x, 306));
    }
    // The references have to point at the new boxes before showSexBoxes runs, since it reaches the
    // boxes through them.
    maleMenuItem = male;
    femaleMenuItem = female;
    showSexBoxes();
    eng::Menu* menu = eng::Menu::create({male, female});
    menu->setAnchorPoint({0, 0});
    // With the menu at the card's origin, the positions given to its items above count as card
    // coordinates.
    menu->setPosition(0, 0);
    menu->setName("sexmenu");
    cardBg->addChild(menu);

    place(frameSprite("img_text_nl.png"), at(382, 241));
    eng::Sprite* ageBox = frameSprite("img_grxx_nl_bg.png", "PERSONUSERAGEPARENT");
    place(ageBox, at(490, 231));
    int age = person->getAge();
    if (age < kMinAge || age > kMaxAge) age = kDefaultAge;   // a stored value no editor accepts
    eng::Label* ageLabel = eng::Label::createWithCharMap(number(age), "img_grxx_nub01.png", 14, 18, '0');
    ageLabel->setAnchorPoint({0, 0.5f});
    ageLabel->setPosition(14, ageBox->contentSize().height / 2);
    ageLabel->setName("PERSONUSERAGE");
    ageBox->addChild(ageLabel);
}

void PersonInfoDialog::showProp() {
    eng::Node* page = propNode.get();
    if (!page) return;
    page->removeAllChildren();
    eng::ScrollView* view = eng::ScrollView::create();
    view->setDirection(eng::ScrollView::Direction::Vertical);
    view->setBounceEnabled(true);
    view->setTag(1);
    view->setAnchorPoint({0, 0});
    view->setPosition(0, 0);
    view->setContentSize({960, screenHeight - 65});
    view->setInnerContainerSize({view->contentSize().width, 572});
    page->addChild(view);

    struct Row {
        const char* icon;
        const char* name;
        const char* textKey;
        int goods;
    } rows[] = {{"img_sc_bg_jpq.png", "img_sc_zi_jpq.png", "ts", 4},
                {"img_sc_bg_cs.png", "img_sc_zi_csy.png", "dj", 5},
                {"img_sc_bg_cjjn.png", "img_sc_zi_cjjn.png", "sl", 6}};
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        eng::Sprite* row = frameSprite("btn_normal_rw_bg03.png");
        row->setAnchorPoint({0, 1});
        row->setTag(i);
        // Row tops lie 138 apart: 552, 414 and 276, within the content height of 572.
        row->setPosition(36, static_cast<float>((4 - i) * 138));
        view->addChild(row);
        const eng::Size rs = row->contentSize();
        eng::Sprite* plate = frameSprite("img_grxx_dj_bg.png");
        plate->setPosition(230, rs.height / 2);
        row->addChild(plate);
        eng::Sprite* icon = frameSprite(r.icon);
        icon->setScale(0.5f);
        icon->setPosition(80, rs.height / 2);
        row->addChild(icon);
        eng::Sprite* name = frameSprite(r.name);
        name->setPosition(plate->contentSize().width / 2, plate->contentSize().height / 2);
        plate->addChild(name);
        eng::Label* first = eng::Label::createWithSystemFont(YInternationWords::chineseWord(r.textKey), "", 18);
        first->setTextColor(kPropTextColour);
        first->setPosition(400, rs.height / 2);
        row->addChild(first);
        eng::Label* second = eng::Label::createWithSystemFont(number(4), "", 18);
        second->setTextColor(kPropTextColour);
        second->setPosition(440, rs.height / 2);
        row->addChild(second);
        // The rows array ends with this function, so the handler takes the number by value.
        const int goods = r.goods;
        eng::Button* buy = df::makeButton("btn_normal_huang_little.png", "btn_pressed_huang_little.png", "",
                                          eng::PictureSource::Frame, {"img_zi_buy.png", eng::PictureSource::Frame, ""},
                                          [goods] { CallBuyDiamondcount(goods); });
        buy->setPosition(rs.width - buy->contentSize().width + 20, rs.height / 2);
        buy->setName("buybtn");
        row->addChild(buy);
    }
}

void PersonInfoDialog::perInfo() {
    // Nothing to do while the card is already shown; otherwise the flags change places along with
    // the visibility, which arms prop() for the next switch.
    if (!isPerInfoSelected) return;
    isPerInfoSelected = false;
    isPropSelected = true;
    if (eng::Node* per = perInfoNode.get()) per->setVisible(true);
    if (eng::Node* props = propNode.get()) props->setVisible(false);
}

void PersonInfoDialog::prop() {
    if (!isPropSelected) return;
    isPropSelected = false;
    isPerInfoSelected = true;
    if (eng::Node* per = perInfoNode.get()) per->setVisible(false);
    if (eng::Node* props = propNode.get()) props->setVisible(true);
}

void PersonInfoDialog::publicFunc(int male) {
    // Only a tap on the page that is shown acts.
    eng::Node* frame = step(card(), kPhotoFrame);
    // Without a card on the running scene the tap ends here, before anything is stored.
    if (!frame) return;
    PersonData* person = PersonData::getInstance();
    const bool toMale = male == 1;
    // Stored only when it differs. The boxes and the avatar are set again either way, so they
    // match the stored value after a repeated tap too.
    if (person->getSex() != toMale) person->setSex(toMale);
    showSexBoxes();
    putAvatar(frame, toMale);
}

void PersonInfoDialog::maleIconFunc() { publicFunc(1); }

void PersonInfoDialog::femaleIconFunc() { publicFunc(0); }

bool PersonInfoDialog::setUserInfo(const std::string& text) {
    eng::logf(eng::LogPriority::Debug, kTag, "setUserInfo = %s", text.c_str());
    eng::Node* c = card();
    // Without a card the text is refused before it is checked, and the stored profile stays
    // unchanged.
    if (!c) return false;
    PersonData* person = PersonData::getInstance();
    if (changInfoType == 0) {
        if (!validName(text)) {
            eng::logf(eng::LogPriority::Info, kTag, "name refused: empty, longer than %d characters or not text", kMaxNameChars);
            return false;
        }
        person->setName(text);
        // The name is stored by now, so a label that cannot be found is skipped and the result is
        // still true.
        if (auto* label = dynamic_cast<eng::Label*>(step(step(c, "PERSONUSERPARENT"), "PERSONUSERNAME"))) label->setText(text);
        return true;
    }
    const int age = parseAge(text);
    // parseAge answers -1 for a refusal, and in that case neither the stored age nor the label
    // changes.
    if (age < 0) {
        eng::logf(eng::LogPriority::Info, kTag, "age refused: not a whole number from %d to %d", kMinAge, kMaxAge);
        return false;
    }
    person->setAge(age);
    if (auto* label = dynamic_cast<eng::Label*>(step(step(c, "PERSONUSERAGEPARENT"), "PERSONUSERAGE")))
        label->setText(number(age));
    return true;
}
