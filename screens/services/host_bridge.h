// The boundary to the host activity. Outward: the bridge functions every screen
// may call (toasts, rewarded videos, ad points, purchase requests that grant
// nothing, fixed answers and empty stubs), all through the engine's Host.
// Inward: the host's reward answer, which may come on a thread of the host's
// and is applied on the main thread, and the activity's other natives.
#pragma once

#include <string>

// RewardType: what a rewarded video pays.
enum RewardType : int {
    RT_None = 0,
    RT_Coins = 1,          // coins video
    RT_SignIn = 2,         // sign-in bonus
    RT_SavingsPot = 3,     // savings-pot payout
    RT_Wheel = 4,          // wheel spin
    RT_Mission = 5,        // mission bonus
    RT_Settlement = 6,     // settlement bonus
};

// AdPointId: when an ad may be shown.
enum AdPointId : int {
    AP_LobbyDialogClosed = 1,
    AP_ResultButton = 2,
};

void CallShowToast(const std::string& text);
void ShowAdVideo(int type, int count);
void CallAdPoint(int point);
void CallBuyDiamondcount(int goodsId);
void CallBuyWithSdk(int goodsId, int unused);
std::string CallGetChannelID();
std::string CallGetVersion();
std::string CalGetPhoneName();
void CallPhone();
int CallGetPowerPercent();
void CallEditUserInfo(int unused);
void CallSetPayType(int unused);
std::string CallPayTalkingId();
std::string CallGetExchangeCode();
std::string CallOrderId();
void CallExitGame();
void CallMoreGame();
void CallExchangeCode();

// The library's side of the reward answer.
class JniCallCplus {
public:
    static JniCallCplus* getInstance();
    // On the main thread: credits types 1, 2, 3, 5 and 6, refreshes the dialog
    // that asked, then the lobby's coin label (every type but 0 and 6). A credit
    // the facade refuses shows no success toast.
    void getRewardsType(int type, int count);

    // Makes this the handler of the engine's reward answers (eng::deliverReward),
    // so a host that answers through the engine reaches getRewardsType.
    static void install();

    static JniCallCplus* _instance;

private:
    JniCallCplus() = default;
};

// The natives the host calls. The reward answer may be called from any thread:
// it logs and hands the answer to the main thread, in arrival order.
namespace host_natives {
void getRewardsType(int type, int count);
void exitConfirm();
void orderfaild();
void payShowAll();
void payFailed();
void dxInit();
void woInit();
}  // namespace host_natives
