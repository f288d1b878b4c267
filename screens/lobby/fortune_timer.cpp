// The lobby's fortune-god timer: once a second, while the perk is active, the
// time to the next payout goes to the collector (when it is open); at zero
// the tick stops and tells the collector that coins are due. A collection
// posts "refresh_data", whose refresh starts the tick again for the next
// payout.
#include "screens/lobby/main_scene.h"

#include "screens/services/person_data.h"
#include "services/log.h"
#include "text/label.h"
#include "widgets/widget.h"

namespace {
void tellCollector(const std::string& text, int ready) {
    if (MainScene::links().fortuneTime) MainScene::links().fortuneTime(text, ready);
}
}  // namespace

void MainScene::timeReduceUI() {
    const int t = PersonData::getInstance()->getFortuneTime();
    changeFortuneState(t, 0);
    if (t < 1) return;
    if (auto* label = dynamic_cast<eng::Label*>(m_fortuneLabel)) label->setText(timeToString(t));
    // Keyed: a refresh while the tick runs replaces it and keeps its phase.
    schedule([this](float dt) { timeReduce(dt); }, 1.0f, kFortuneTick);
}

void MainScene::timeReduce(float) {
    const int t = PersonData::getInstance()->getFortuneTime();
    if (t > 0) {
        const std::string text = timeToString(t);
        if (auto* label = dynamic_cast<eng::Label*>(m_fortuneLabel)) label->setText(text);
        tellCollector(text, 0);
        return;
    }
    changeFortuneState(t, 0);
    unschedule(kFortuneTick);
    // Coins are due; a day's allowance used up (or no perk) stops the tick too.
    if (t == 0) tellCollector("00:00", 1);
}

void MainScene::changeFortuneState(int fortuneTime, int) {
    eng::Node* top = m_topBar;
    if (!top) return;
    // The god's button lights while coins are due; the lobby has no such
    // widgets today, so this changes nothing until they are added.
    if (auto* god = dynamic_cast<eng::Widget*>(top->childByName("GOD_BTN"))) god->setBright(fortuneTime == 0);
    if (eng::Node* shake = top->childByName("SHAKE_NAME")) shake->setVisible(fortuneTime == 0);
}
