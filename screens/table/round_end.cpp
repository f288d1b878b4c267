// The end of a round at the table (the session settles it inside the winning
// move): the table is cleared, hosting goes off and the coins are refreshed;
// a second later the losers' hands turn face up and the settlement opens, whose
// callback deals the next round. An endgame level opens its result instead.
// Also the info panel's bottom cards and multiple, used by the whole round.
#include <algorithm>
#include <cstdint>
#include <string>

#include "screens/dialogs/settlement_dialog.h"
#include "screens/services/char_map_text.h"
#include "screens/services/save_notice.h"
#include "screens/table/game_scene.h"
#include "services/log.h"

namespace {
constexpr const char* kTag = "GameScene";
constexpr float kSettlementSeconds = 1.0f;
constexpr float kEndgameResultSeconds = 0.5f;
constexpr float kLoserHandsSeconds = 0.2f;
constexpr int kLastLevel = 10;
}  // namespace

int GameScene::gamgeEnd() {
    const int winner = ddzProject::CheckCurrentPlayEnd();
    const int lord = ddzProject::CheckisDecideLord();
    if (winner == -1) return -1;
    save_notice::Tell();  // the end poll saved the round
    for (auto* list : {&m_rightFaceUp, &m_leftFaceUp}) {
        for (CardSprite* c : *list) m_faceUpNode->removeChild(c);
        list->clear();
    }
    for (int seat = 0; seat < 3; ++seat)
        if (seat != winner) deletePlayCard(seat);
    if (isEndgame()) {
        after(kEndgameResultSeconds, [this, winner] { endgameResultStep(winner); });
        return 0;
    }
    eng::logf(eng::LogPriority::Debug, kTag, "win win win= %d", winner);
    AutoPlayLastCard(0);
    PlayerHosting(0);
    struct Plate {
        int seat;
        const char *plate, *label;
    } plates[] = {{1, "cmshake", "cscore"}, {0, "lmshake", "lscore"}, {2, "rmshake", "rscore"}};
    for (const Plate& p : plates) {
        UserInfo_st info{};
        ddzProject::manager_GetPlayerInfo(&info, p.seat);
        if (eng::Node* plate = childByName(p.plate))
            if (auto* label = dynamic_cast<eng::Label*>(plate->childByName(p.label)))
                label->setText(screens::CharMapNumber(info.m_Score, '0'));
    }
    after(kSettlementSeconds, [this, winner, lord] { settlementStep(winner, lord); });
    return winner;
}

void GameScene::settlementStep(int winner, int lord) {
    showLoseCard(winner);
    Manager_Account account{};
    ddzProject::manager_GetPlayEndAccount(&account);
    if (account.m_UnspringCount < account.m_springCount) showDialogMul(1, 4);
    const struct {
        const char* format;
        int value;
    } lines[] = {{"m_BottomBaseScore = %d", account.m_BottomBaseScore},
                 {"m_MultipleCount = %d", account.m_MultipleCount},
                 {"m_BombMultiCount = %d", account.m_BombMultiCount},
                 {"m_springCount = %d", account.m_springCount},
                 {"m_UnspringCount = %d", account.m_UnspringCount},
                 {"m_VerbScore = %d", account.m_VerbScore},
                 {"m_LeftScoreCount = %d", account.m_LeftScoreCount},
                 {"m_RightScoreCount = %d", account.m_RightScoreCount},
                 {"m_CenterScoreCount = %d", account.m_CenterScoreCount},
                 {"m_CenterRemanderScore = %d", account.m_CenterRemanderScore},
                 {"m_LeftRemanderScore = %d", account.m_LeftRemanderScore},
                 {"m_RightRemanderScore = %d", account.m_RightRemanderScore}};
    for (const auto& line : lines) eng::logf(eng::LogPriority::Debug, kTag, line.format, line.value);
    eng::WeakRef<GameScene> self = this;
    // The page shows what the coins beside each change really moved by.
    const SeatChanges moved = settledChanges(account, m_leftCoinsAtDeal, m_rightCoinsAtDeal);
    DetialDialog::Show(m_baseScore, account.m_springCount, m_bombMul, m_doubleMul, m_grabMul, m_leftSex, m_rightSex,
                       m_userSex, lord, moved.left, moved.right, moved.center, account.m_LeftRemanderScore,
                       account.m_CenterRemanderScore, account.m_RightRemanderScore, [self](eng::Node*) {
                           if (GameScene* table = self.get()) table->NewGameStart2();
                       });
}

GameScene::SeatChanges GameScene::settledChanges(const Manager_Account& account, int leftAtDeal, int rightAtDeal) {
    auto clamp = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    SeatChanges moved{};
    moved.left = clamp(int64_t{account.m_LeftRemanderScore} - leftAtDeal);
    moved.right = clamp(int64_t{account.m_RightRemanderScore} - rightAtDeal);
    // Coins left above 0: the change and the fee were both paid. Left at 0:
    // the user could not pay, lost what he had (the change) and no fee.
    moved.center = account.m_CenterRemanderScore > 0
                       ? clamp(int64_t{account.m_CenterScoreCount} - account.m_VerbScore)
                       : account.m_CenterScoreCount;
    return moved;
}

void GameScene::showLoseCard(int winner) {
    after(kLoserHandsSeconds, [this, winner] {
        CCard *left = nullptr, *center = nullptr, *right = nullptr;
        if (ddzProject::GetCards(&left, &center, &right) != 0) return;
        if (winner == 1) {
            turnOver(0, left);
            turnOver(2, right);
        } else if (winner == 2) {
            clearCards(m_rightPlayed);
            turnOver(0, left);
        } else if (winner == 0) {
            clearCards(m_leftPlayed);
            turnOver(2, right);
        }
    });
}

void GameScene::endgameResultStep(int winner) {
    m_playMode = getCrackID(m_crackLevel);
    const bool won = winner == 1;
    // Level states only move forward in the record; there is no level after
    // the last one to open.
    if (won && m_crackLevel >= 1 && m_crackLevel < kLastLevel)
        ddzProject::manager_OpenPlayMode(getCrackID(m_crackLevel + 1));
    showEndgameResult(won ? 1 : 0);
}

void GameScene::showLandlordCard(int faceUp) {
    eng::Node* panel = m_headerBar ? m_headerBar->childByTag(kInfoPanelTag) : nullptr;
    if (!panel) return;
    const int slots = g_tableWildValue > 0 ? 4 : 3;
    // Every bottom card of an earlier showing goes first: a redeal or a new
    // round would otherwise pile backs on the panel.
    while (eng::Node* old = panel->childByName("landlordcardbg")) panel->removeChild(old);
    for (int i = 0; i < 4; ++i) panel->removeChildByName("landlordcardfront" + std::to_string(i));
    CCard* bottom = nullptr;
    if (faceUp && ddzProject::GetLandlordCards(&bottom) != 0) bottom = nullptr;
    for (int i = 0; i < slots; ++i) {
        CardSprite* card = nullptr;
        if (faceUp && i < 3 && bottom)
            card = CardSprite::create(bottom[i].color, bottom[i].value, g_tableWildValue);
        else
            card = CardSprite::create(6, 0, 0);
        if (!card) continue;
        card->setName(faceUp ? "landlordcardfront" + std::to_string(i) : std::string("landlordcardbg"));
        card->setScale(0.32f);
        const float x = slots == 3 ? 200.0f + 50.0f * (i - 1) : 180.0f + 45.0f * (i - 1);
        card->setPosition(x, panel->contentSize().height / 2);
        panel->addChild(card);
    }
}

void GameScene::showDialogMul(int change, int which) {
    eng::Node* panel = m_headerBar ? m_headerBar->childByTag(kInfoPanelTag) : nullptr;
    auto* beishu = panel ? dynamic_cast<eng::Label*>(panel->childByName("beishu")) : nullptr;
    auto* difen = panel ? dynamic_cast<eng::Label*>(panel->childByName("difen")) : nullptr;
    if (change == 0) {
        if (beishu) beishu->setText(std::to_string(m_totalMul));
        if (difen) difen->setText(std::to_string(m_baseScore));
        return;
    }
    if (which == 1)
        m_grabMul *= 2;
    else if (which == 2)
        m_doubleMul *= 2;
    else if (which == 3)
        m_bombMul *= 2;
    m_totalMul *= 2;
    if (beishu) beishu->setText(std::to_string(m_totalMul));
}
