// The table's fixed layout: background, container nodes, the three seat panels
// with their computer sexes and names, the clock of day and the multiple
// caption beside a seat.
#include <cstdio>
#include <cstdlib>

#include "screens/services/logic_helpers.h"
#include "screens/services/person_data.h"
#include "screens/services/words.h"
#include "screens/table/game_scene.h"

namespace {

// Seats start out as farmers, and headIconEx can swap the picture later. It tests sex == 0 where
// this tests sex == 1, so the two agree only for the values 0 and 1 that playersInfo stores.
const char* farmerPicture(int sex) { return sex == 1 ? "img_ddz_tx_bnm.png" : "img_ddz_tx_gnm.png"; }

// One seat's panel: the avatar frame with the picture and the role badge, and
// the info plate with the coin icon and the name.
struct PanelSpec {
    // The four names are search keys: headIconEx looks up frame, photo and badge, while gamgeEnd
    // and showEvScore look up the plate. A spelling changed only here makes those lookups come
    // back null, and the update is silently skipped.
    const char* frame;   // "lpshake"
    const char* photo;   // "lphoto"
    const char* badge;   // "lLevel"
    const char* plate;   // "lmshake"
    eng::Vec2 frameAnchor, framePos;
    bool badgeRight;
    eng::Vec2 plateAnchor, platePos;
    bool mirrored;
    float coinX, nameX;
};

// Frame and plate both hang on the table itself, so the frame's 0.4 scale shrinks the photo and
// badge but not the plate, which has its own 0.8.
void buildPanel(eng::Node* table, const PanelSpec& s, int sex, const std::string& name) {
    eng::Sprite* frame = eng::Sprite::createWithFrameName("img_ddz_txbg.png");
    frame->setScale(0.4f);
    frame->setAnchorPoint(s.frameAnchor);
    frame->setPosition(s.framePos);
    frame->setName(s.frame);
    table->addChild(frame);
    const eng::Size fs = frame->contentSize();

    eng::Sprite* photo = eng::Sprite::create();
    photo->setFrame(farmerPicture(sex));
    photo->setPosition(fs.width / 2 - 2, fs.height / 2 + 8);
    photo->setName(s.photo);
    frame->addChild(photo);

    eng::Sprite* badge = eng::Sprite::createWithFrameName("img_zi_nm.png");
    badge->setScale(1.2f);
    const float by = fs.height / 2 - badge->contentSize().height / 2 - 5;
    badge->setPosition(s.badgeRight ? fs.width - 10 : 10, by);
    badge->setName(s.badge);
    frame->addChild(badge);

    eng::Sprite* plate = eng::Sprite::createWithFrameName("img_ddz_tx_bg.png");
    plate->setScale(0.8f);
    plate->setAnchorPoint(s.plateAnchor);
    plate->setPosition(s.platePos);
    plate->setFlippedX(s.mirrored);
    plate->setName(s.plate);
    table->addChild(plate);
    const eng::Size ps = plate->contentSize();

    eng::Sprite* coin = eng::Sprite::createWithFrameName("img_jinbi.png");
    coin->setScale(0.6f);
    coin->setPosition(s.coinX, ps.height / 2 - 5);
    plate->addChild(coin);

    eng::Label* label = eng::Label::createWithSystemFont(name, "", 14);
    label->setTextColor({180, 150, 135, 255});
    // Pinned by the top left corner, so names of different lengths all start at nameX.
    label->setAnchorPoint({0, 1});
    label->setPosition(s.nameX, ps.height - 5);
    plate->addChild(label);
}

}  // namespace

// bottomUI must run first: it creates m_topBar and m_headerBar, which tdDialog uses without a null
// check and the toggle from topDownFunc slides.
void GameScene::showUI() {
    bottomUI();
    playersInfo();
    tdDialog();
    topDownFunc();
}

void GameScene::bottomUI() {
    const float w = m_visibleSize.width, h = m_visibleSize.height;
    eng::Sprite* background = eng::Sprite::create("GameRoom/imgBg.png");
    background->setPosition(w / 2, h / 2);
    addChild(background, -1);

    // The flag has to match where the bars start: the header on the top edge and visible, the top
    // bar 67 above it and hidden. switchFunc reads only this flag to decide which way to slide.
    m_headerShown = true;
    m_topBar = eng::create<eng::Node>();
    m_topBar->setVisible(false);
    m_topBar->setPosition(w / 2, h + 67);
    addChild(m_topBar);
    m_headerBar = eng::create<eng::Node>();
    m_headerBar->setPosition(w / 2, h);
    addChild(m_headerBar);
    m_baseNode = eng::create<eng::Node>();
    m_baseNode->setAnchorPoint({0, 0});
    m_baseNode->setPosition(0, 0);
    addChild(m_baseNode, 50);
    m_faceUpNode = eng::create<eng::Node>();
    m_faceUpNode->setAnchorPoint({0, 0});
    m_faceUpNode->setPosition(0, 0);
    addChild(m_faceUpNode);
}

void GameScene::playersInfo() {
    const float layerHeight = contentSize().height;
    // The platform's generator, seeded from the (logic's) clock: the sexes of
    // the computers at this table.
    std::srand(static_cast<unsigned>(screens::Now()));
    // The generator gives 0 or 1 here. The seed must come before this draw and the one for the
    // right seat, or both would follow whatever state the generator was left in.
    m_leftSex = std::rand() % 2;
    buildPanel(this,
               {"lpshake", "lphoto", "lLevel", "lmshake", {0, 1}, Pos(20, 30), false, {0, 1}, Pos(0, 100), false, 25,
                50},
               m_leftSex, UseName::getRandName(m_leftSex));

    // Reduced to exactly 0 or 1, because the picture choices compare with those two values.
    PersonData* profile = PersonData::getInstance();
    m_userSex = profile->getSex() ? 1 : 0;
    buildPanel(this,
               {"cpshake", "cphoto", "cLevel", "cmshake", {0, 1}, {20, layerHeight / 3 + 130}, false, {0, 1},
                {0, layerHeight / 3 + 70}, false, 25, 50},
               m_userSex, profile->getName());

    m_rightSex = std::rand() % 2;
    // The right seat is anchored at its top right corner, so frame and plate extend leftwards from
    // their x. Its coin and name offsets are larger than the left seat's, to suit the mirrored
    // plate.
    buildPanel(this,
               {"rpshake", "rphoto", "rLevel", "rmshake", {1, 1}, Pos(950, 30), true, {1, 1}, Pos(960, 100), true, 35,
                60},
               m_rightSex, UseName::getRandName(m_rightSex));
}

// Needs the status strip already tagged under m_topBar, so tdDialog calls it only after adding the
// strip. The direct timeToString call fills the label at once instead of leaving it blank until
// the first tick a second later.
void GameScene::showSystemTime() {
    eng::Node* bar = m_topBar->childByTag(kStatusStripTag);
    if (!bar) return;
    m_dayTimeLabel = eng::Label::createWithCharMap("", "img_time_nub.png", 22, 27, '0');
    m_dayTimeLabel->setPosition(bar->contentSize().width / 2, 20);
    bar->addChild(m_dayTimeLabel);
    timeToString();
    schedule(this, &GameScene::systemTimeChange, 1.0f);
}

void GameScene::systemTimeChange(float) { timeToString(); }

int64_t GameScene::getCurTime() const { return screens::Now(); }

// Seats are 0 left, 1 the user, 2 right; another number leaves the label unplaced. The caption
// stays until something removes "showmul", as showToHideOfLR does half a second after showing a
// word.
void GameScene::showCardMul(int seat) {
    char text[16];
    std::snprintf(text, sizeof text, ": %d", 2);
    eng::Label* label = eng::Label::createWithCharMap(text, "img_beishu_nub.png", 27, 47, '0');
    label->setScale(0.8f);
    label->setName("showmul");
    addChild(label, 10);
    const float w = label->contentSize().width, W = m_visibleSize.width, H = m_visibleSize.height;
    if (seat == 1)
        label->setPosition(W / 2 + 60, 310);
    else if (seat == 2)
        label->setPosition(760 - w / 2, H - 185);
    else if (seat == 0)
        label->setPosition(w / 2 + 200, H - 185);
}
