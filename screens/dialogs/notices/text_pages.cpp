// The three text pages: one pattern, three sets of values.
#include "core/director.h"
#include "screens/dialogs/dialog_frame.h"
#include "screens/dialogs/notices/notices.h"
#include "screens/services/words.h"
#include "text/label.h"
#include "services/log.h"
#include "widgets/scroll_view.h"

bool RuleDialog::isOpen = false;
bool ForbitNoticeDialog::isOpen = false;
bool GreenStateDialog::isOpen = false;

namespace {

// The values in which the pages differ. The Show functions fill it by position, so a field moved
// or inserted here has to be moved in all three of them.
struct TextPage {
    const char* logName;
    const char* layerName;
    const char* title;
    const char* textKey;
    bool scrolls;          // the text inside the scroll area (else on the background)
    // Height of the scroll area's content, against a visible height of 470: 890 leaves 420 to
    // scroll, 510 leaves 40.
    float innerHeight;
};

constexpr float kAreaWidth = 970, kAreaHeight = 470;

// isOpen is the calling class's own static flag, so each of the three pages is tracked separately
// although they share this code.
void showPage(const TextPage& page, bool& isOpen) {
    dialog_frame::DialogLayer* layer = dialog_frame::openDialog(page.logName, page.layerName, isOpen);
    if (!layer) return;
    eng::Sprite* bg = dialog_frame::addBackground(layer, "", "MainScene/imgRuleBg.png", eng::PictureSource::File,
                                                  {0, 0}, dialog_frame::BackgroundScale::Frame);
    const eng::Size size = bg->contentSize();

    eng::Sprite* title = eng::Sprite::create(page.title);
    title->setPosition(size.width / 2, size.height - 50);
    bg->addChild(title);

    eng::WeakRef<eng::Node> weakLayer(layer);
    // The close handler runs after showPage has returned. The flag is a static member, so a
    // pointer to it is still valid then.
    bool* flag = &isOpen;
    eng::Button* close = dialog_frame::makeCloseButton("btn_normal_x.png", "btn_pressed_x.png",
                                                       eng::PictureSource::Frame, [weakLayer, flag] {
                                                           dialog_frame::closeAnimated(weakLayer.get(), *flag, true);
                                                       });
    close->setAnchorPoint({1, 0.5f});
    close->setPosition(size.width - 20, size.height - 63);
    close->setName("closebtn");
    bg->addChild(close);

    eng::ScrollView* area = eng::ScrollView::create();
    area->setDirection(eng::ScrollView::Direction::Vertical);
    area->setBounceEnabled(true);
    area->setContentSize({kAreaWidth, kAreaHeight});
    area->setAnchorPoint({0, 0});
    area->setPosition(20, 15);
    area->setName("textarea");
    bg->addChild(area);

    eng::Label* text = eng::Label::createWithTTF(YInternationWords::chineseWord(page.textKey), "font/ChillRoundF.ttf", 18);
    text->setTextColor(notices::kTextColour);
    text->setName("text");
    if (page.scrolls) {
        text->setDimensions({880, 880});
        text->setAnchorPoint({0, 1});
        // The anchor is the top left corner, so the 880 high text fills the content from 0 to 880
        // and leaves 10 free at the top of the rule page's 890.
        text->setPosition(35, 880);
        area->addChild(text);
    } else {
        // Here the text is a child of the background, so it stays in place when the area is
        // dragged. It hangs from 100 below the top edge and wraps at a width of 880.
        text->setDimensions({880, 500});
        text->setAnchorPoint({0.5f, 1});
        text->setPosition(size.width / 2, size.height - 100);
        bg->addChild(text);
    }
    area->setInnerContainerSize({kAreaWidth, page.innerHeight});
}

}  // namespace

void RuleDialog::Show() {
    showPage({"RuleDialog", "rulelayer", "MainScene/imgRuleTitle.png", "rule", true, 890}, isOpen);
}

// The notice page reads the key "GreenState" and the healthy-play page the key
// "ForbitNotice": the texts are written under the key each page reads, so the
// notice page shows the notice and the healthy-play page the healthy-play advice.
void ForbitNoticeDialog::Show() {
    showPage({"ForbitNoticeDialog", "forbitnoticelayer", "MainScene/imgForbitNoticeTitle.png", "GreenState", false, 510},
             isOpen);
}

void GreenStateDialog::Show() {
    showPage({"GreenStateDialog", "greenstatelayer", "MainScene/imgGreenStateTitle.png", "ForbitNotice", false, 510},
             isOpen);
}
