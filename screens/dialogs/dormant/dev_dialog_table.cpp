// The dialogs `ddz --dialog NAME` opens: one line each.
#include "screens/dialogs/dormant/dev_dialogs.h"
#include "screens/dialogs/dormant/csy_dialog.h"
#include "screens/dialogs/dormant/exchange_dialog.h"
#include "screens/dialogs/dormant/game_over_dialog.h"
#include "screens/dialogs/dormant/gift_offers.h"
#include "screens/dialogs/dormant/help_dialog.h"
#include "screens/dialogs/dormant/luck_flip_dialog.h"
#include "screens/dialogs/dormant/shop_dialog.h"
#include "services/log.h"

namespace dev_dialogs {

namespace {
// What "next round" does over the lobby: there is no round to go on with.
void nextRound(eng::Node*) { eng::logf(eng::LogPriority::Info, "DialogApp", "next round asked"); }
}  // namespace

const std::vector<Entry>& entries() {
    // Round values: base 500, multiples 1 2 1 2, sexes, landlord seat, the
    // changes (left, right, user) and the coins after (left, user, right).
    static const std::vector<Entry> table = {
        {"gameover-win", "the old round result after a won round (the user landlord)",
         [] { GameOverDialog::Show(0, 500, 1, 2, 1, 2, 0, 1, 1, 1, -2000, -2000, 4000, 8000, 24000, 6000, nextRound); }},
        {"gameover-lose", "the old round result after a lost round (a farmer), with the lucky flip",
         [] { GameOverDialog::Show(0, 500, 1, 2, 1, 2, 0, 1, 0, 0, 4000, -2000, -2000, 14000, 18000, 6000, nextRound); }},
        {"luckflip", "the lucky flip after losing 2000 coins",
         [] { LuckFlipDialog::Show(0, 500, 1, 2, 1, 2, 0, 1, 0, 0, 4000, -2000, -2000, 14000, 18000, 6000, nextRound); }},
        {"exchange", "the exchange-code page", [] { ExchageDialog::Show(nullptr); }},
        {"festival", "the festival gift pack", [] { FestivalGift::Show(nullptr); }},
        {"timelimit", "the limited-time gift pack", [] { TimelimitGift::Show(nullptr); }},
        {"newhand", "the new-player gift pack", [] { NewHandGift::Show(nullptr); }},
        {"casualplay", "the casual-play gift pack", [] { CasualPlayGift::Show(nullptr); }},
        {"shop", "the shop on its coin tab", [] { ShopDialog::Show(nullptr); }},
        {"help", "the help page on its questions tab (its plus button opens the shop)", [] { HelpDialog::Show(nullptr); }},
        {"csy", "the fortune-god collector", [] { CsyDialog::Show(nullptr); }},
        {"csybuy", "the fortune-god purchase offer", [] { CsyBuyDialog::Show(); }},
    };
    return table;
}

}  // namespace dev_dialogs
