/*
 * Passes requests from the screens out to the engine's host or to PersonData, and brings the
 * host's reward answer back in. An answer through the native is posted to the main queue, while
 * one through the engine's reward handler calls the same method directly. There the awaited video
 * is released first, then coins are credited for the types that pay them, and last the dialogs
 * hear how much really arrived.
 */
#include "screens/services/host_bridge.h"

#include "screens/dialogs/dialog.h"
#include "screens/services/person_data.h"
#include "services/host.h"
#include "services/log.h"
#include "services/main_queue.h"

namespace {
constexpr const char* kTag = "bridge";
constexpr const char* kNativeTag = "JniCallCplus";
}  // namespace

void CallShowToast(const std::string& text) {
    eng::logf(eng::LogPriority::Debug, kTag, "CallShowToast: %s", text.c_str());
    eng::logf(eng::LogPriority::Debug, kTag, "showToast");
    eng::host().showToast(text);
}

void ShowAdVideo(int type, int count) { eng::host().showRewardedVideo(type, count); }

void CallAdPoint(int point) { eng::host().reportAdPoint(point); }

void CallBuyDiamondcount(int goodsId) {
    eng::logf(eng::LogPriority::Debug, kTag, "CallBuyDiamondcount %d", goodsId);
    // The last argument, granted, is 0, so this request adds neither coins nor perks.
    PersonData::getInstance()->RequestByGoodsInfo(goodsId, "", 0, 0);
}

void CallBuyWithSdk(int goodsId, int /*unused*/) { PersonData::getInstance()->RequestByGoodsInfo(goodsId, "", 0, 0); }

std::string CallGetChannelID() { return ""; }

std::string CallGetVersion() {
    static const std::string version = "1.0.0";
    return version;
}

std::string CalGetPhoneName() { return "Velkaro"; }

void CallPhone() {}

int CallGetPowerPercent() { return 100; }

void CallEditUserInfo(int /*unused*/) {}
void CallSetPayType(int /*unused*/) {}
std::string CallPayTalkingId() { return ""; }
std::string CallGetExchangeCode() { return ""; }
std::string CallOrderId() { return ""; }
void CallExitGame() {}
void CallMoreGame() {}
void CallExchangeCode() {}

// ---- the reward answer -----------------------------------------------------------

JniCallCplus* JniCallCplus::_instance = nullptr;

JniCallCplus* JniCallCplus::getInstance() {
    if (!_instance) _instance = new JniCallCplus();
    return _instance;
}

void JniCallCplus::install() {
    eng::setRewardHandler([](int type, int count) { getInstance()->getRewardsType(type, count); });
}

void JniCallCplus::getRewardsType(int type, int count) {
    eng::logf(eng::LogPriority::Debug, kTag, "iType=====%d", type);
    eng::logf(eng::LogPriority::Debug, kTag, "iCnt=====%d", count);
    // Type 0 ends here, before the awaited video is released, so nothing is credited or refreshed.
    if (type == RT_None) return;
    // The video awaited has its answer: video buttons may ask again.
    Dialog::videoAnswered(type);
    int credited = 0;
    bool refused = false;
    if (type == RT_Coins || type == RT_SignIn || type == RT_SavingsPot || type == RT_Mission ||
        type == RT_Settlement) {
        // A pot answer pays at most what the pot still holds: a second answer
        // for a pot already paid out finds it (nearly) empty.
        if (type == RT_SavingsPot && count > 0 && count <= PersonData::kMaxGoldAdd) {
            // An answer of 5000 against a pot of 3200 becomes 3200. A count outside 1 to
            // kMaxGoldAdd skips this cap, and creditGold then adds nothing for it.
            const int pot = PersonData::getInstance()->getCurSaveGoldCount();
            if (count > pot) count = pot > 0 ? pot : 0;
        }
        credited = PersonData::getInstance()->creditGold(count);
        // A count of 0 is no refusal. Types that pay no coins here, such as the wheel, keep
        // refused false and report 0 credited as a success.
        refused = count != 0 && credited == 0;
        if (refused) eng::logf(eng::LogPriority::Warn, kTag, "reward %d of %d coins not credited", type, count);
    }
    Dialog::RefreshGoldCount(type, credited, !refused);
    if (type != RT_Settlement) Dialog::refreshLobbyCoins(type);
}

namespace host_natives {

void getRewardsType(int type, int count) {
    eng::logf(eng::LogPriority::Info, kNativeTag, "iType result = %d", type);
    eng::logf(eng::LogPriority::Info, kNativeTag, "iCnt result = %d", count);
    // Both numbers are captured by value, because this call may have returned before the main
    // thread runs the task.
    eng::MainQueue::instance().post([type, count] { JniCallCplus::getInstance()->getRewardsType(type, count); });
}

void exitConfirm() { eng::logf(eng::LogPriority::Debug, kNativeTag, "exitConfirm"); }
void orderfaild() {}
void payShowAll() {}
void payFailed() {}
void dxInit() {}
void woInit() {}

}  // namespace host_natives
