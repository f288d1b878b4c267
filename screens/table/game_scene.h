// The table scene: one GameScene layer is the whole playing screen. It shows
// the round as the logic has it (hands, played cards, counts, seats), takes the
// user's touches on the hand, runs every timer of the table as an action or a
// schedule on itself, and reaches the logic only through the facade.
//
// Coordinates are the table's, origin at the bottom-left; W and H are the
// visible width and height read once at set-up. `Pos(x, y)` turns a position
// measured from the top-left into (x, H - y), the second coordinate cut to a
// whole number.
//
// Nodes that other steps find again carry names (seat panels "lpshake",
// "cpshake", "rpshake" with "lphoto"/"lLevel"..., plates "lmshake"... with their
// coin captions "lscore"..., badges "playerLeftCardBg"/"playerRightCardBg",
// words "callLandlord"..., strips "hostingbg"/"ybqshake") or tags (status strip
// 100 on the top bar, info panel 101 on the header). The round flow (bids,
// turns, clocks, end of round) is built on these operations.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "events/events.h"
#include "nodes/scene.h"
#include "screens/services/card_sprite.h"
#include "session/ddz_project.h"
#include "sprites/sprite.h"
#include "text/label.h"
#include "widgets/button.h"
#include "widgets/progress_bar.h"

// The round's wild value as read from the session at round start, 0 before the
// deal and in rounds without wild cards.
extern int g_tableWildValue;

class GameScene : public eng::Layer {
public:
    using Callback = std::function<void(eng::Node*)>;

    // What the table asks of screens built elsewhere (the leave-table
    // confirmation, the settings dialog, the lobby's savings-pot tick). Each
    // slot is empty until that screen registers itself; see `links()`.
    struct Links {
        // Shows the leave-table confirmation for the mode; the callback runs when
        // the user confirms, before the dialog goes back to the lobby.
        std::function<void(int mode, Callback onConfirm)> leaveDialog;
        // Shows the settings dialog (fromLobby false: on the table).
        std::function<void(bool fromLobby, Callback)> settingsDialog;
        // The lobby's savings-pot tick; empty: 10 coins into the pot.
        std::function<void(float)> potTick;
        // A new lobby scene; empty: see goToLobby.
        std::function<eng::Scene*()> lobby;
        // The wild-card reading chooser: the readings' number, types and rows,
        // and the callback run when a row is chosen with the chosen type.
        // Empty: a play with several readings is submitted as the check read it.
        std::function<void(int n, const int* types, const CCard (*rows)[20], std::function<void(int)> chosen)>
            readingChooser;
        // The endgame result page (won, mode, retry, next). Empty: the table
        // logs it and waits; nothing is dealt without the player's button.
        std::function<void(int won, int mode, Callback retry, Callback next)> endgameResult;
    };
    static Links& links();

    // Hand card metrics of the hit test and the layouts.
    static constexpr float kCardWidth = 126, kCardHeight = 171, kStrip = 40;
    static constexpr float kHandY = 85;
    // The row of the bid, double and play buttons; the seconds of a turn's clock.
    static constexpr float kButtonRowY = 230;
    static constexpr int kTurnSeconds = 10;
    static constexpr int kStatusStripTag = 100, kInfoPanelTag = 101, kLevelNumberTag = 20;
    static constexpr int kTopBarInTag = 101, kHeaderOutTag = 201, kTopBarOutTag = 102, kHeaderInTag = 202;
    static constexpr float kGuardHeight = 171, kGuardWidth = 960;

    // A new scene holding a new table for a PlayModeType (above 99) or a
    // CrackLevel (99 or less); an empty scene when the table cannot be made.
    static eng::Scene* createScene(int modeOrLevel);
    // The table itself, set up; null when its set-up fails.
    static GameScene* create(int modeOrLevel);
    // The set-up; false only when the layer's own set-up fails.
    virtual bool init(int modeOrLevel);

    static int getCrackID(int level);
    eng::Vec2 Pos(int x, int y) const;
    // Anchor of a seat's turn clock (kind 0), word (1) or count badge (2).
    eng::Vec2 getPostionOfWord(int kind, int seat) const;
    // Stops the running turn clock; the button passes itself (null: nothing).
    void deleteAlarm(eng::Node* button);
    void initListener();
    void doKeyListener();
    // Opens the leave-table confirmation.
    void backMainScene();
    // Replaces the running scene by the lobby: Links::lobby, else the lobby
    // scene when its pictures are loaded (the game), else a fresh table on the
    // last table's mode when `orFreshTable`, else nothing (false).
    static bool goToLobby(bool orFreshTable);
    eng::Vec2 midPos(float a, float b, float c, float d, eng::Node* node) const;

    // ---- a round at the table ----
    // Starts a round: clears the table, deals through the facade and shows the
    // hands. The first one runs 1 s after the table opens.
    void NewGameStart2();
    void AutoPlayLastCard(int flag);
    void playGameAgainClear();

    // ---- bidding and doubling ----
    void CallLordManage();
    void PlayerCallLord();
    void callLandlord();
    void AICallLord(int seat);
    void playerCallEnd(int yes, const std::string& other, eng::Node* parent, int doubling);
    bool CallLordEnd(int yes);
    void shuffLordCards();
    void CallDoubelManage();
    void PlayerCallDouble();
    void doubleGold();
    void AICallDouble(int seat);
    bool CallDoubleEnd();
    void showMultiple(int n, eng::Vec2 point);

    // ---- turns ----
    void PlayCardManage();
    void AIPlayCards(int seat);
    void PlayerPlayCards();
    int PlayerPromptCards();
    void PlayerHosting(int on);
    void hostingPlayCard();
    void playCardSound(int type, const CCard* cards, int sex);
    void PlayCardTypeAni(int type);
    void deletePlayCard(int seat);
    int PlayGameRun2();

    // ---- play controls and the user's play ----
    void playCardFunc();
    void GreaterFunc();
    void playerPlayEnd(eng::Node* parent);
    int MyPlayGames(int play);
    void ForcePlayCard();
    int LaiziCardsChange(int count, CCard* cards, int type);
    void LaiziCardsChange(int seat, int count, CCard* cards, int type);
    int selectLaiType(int count, CCard* cards, int type, int forcedType);
    void resetPos();

    // ---- turn clock ----
    void timeReduceUI(int seat, int seconds);
    // The turn clock's tick.
    void timeReduce(float dt);

    // ---- end of round ----
    int gamgeEnd();
    // What each seat's coins really moved by in the settled round: the stake
    // and the table fee together (the account's changes are the stake alone).
    // The computers' from their coins at the deal; the user's by the account's
    // rule: the fee is paid on top of the change unless the user could not pay
    // and was left at 0, whose change is then all that moved.
    struct SeatChanges {
        int left, right, center;
    };
    static SeatChanges settledChanges(const Manager_Account& account, int leftAtDeal, int rightAtDeal);
    void showLoseCard(int winner);
    void showLandlordCard(int faceUp);
    void showDialogMul(int change, int which);

    // ---- seat panels and captions ----
    void showUI();
    void bottomUI();
    void playersInfo();
    void showSystemTime();
    void systemTimeChange(float dt);
    int64_t getCurTime() const;
    void showCardMul(int seat);

    // ---- status strip, top bar, seat captions ----
    void tdDialog();
    void topDownFunc();
    void switchFunc();
    void timeToString();
    // The clock text of an hour and minute, "HH:MM".
    static std::string clockText(int hour, int minute);
    void showBattery();
    void batteryChange(float dt);
    void showEvScore();
    void showText(int seat, int kind, eng::Vec2 position);
    void showToHideOfLR(int seat, int kind, eng::Vec2 position);
    void deleteWord(const std::string& name);
    void headIconEx(int seat, int role);
    void checkAddSaveGold(float dt);
    // The node name of a seat word kind 0..6, "" for any other.
    static const char* wordName(int kind);

    // ---- hands and played cards ----
    void PrintNowCards(int mode);
    void myCardPostion(int endgame);
    eng::ActionPtr oddCardMove(int count, int middle, int index, float step, eng::ActionPtr fallback);
    eng::ActionPtr evenCardMove(int count, int middle, int index, float step, eng::ActionPtr fallback);
    void dealCard();
    void playCardAction();
    void deleteDealCard(CardSprite* card);
    void deleteDealCard(std::vector<CardSprite*>& cards);
    void remainCard();
    void remainingCardAction(CardSprite* card, int index);
    void AIPlayRealCard(int seat, const CCard* cards, int count, int type);
    void showLeftCards();
    void showRightCards();
    void turnOver(int seat, const CCard* cards);
    void showLRCount(const std::string& name, int count, eng::Vec2 position);
    void showCardCount(int seat);

    // ---- touch selection ----
    bool onTouchBegan(const eng::Touch& touch);
    void onTouchMoved(const eng::Touch& touch);
    void onTouchEnded(const eng::Touch& touch);
    void onTouchCancelled(const eng::Touch& touch);
    int findCard(eng::Vec2 point, bool unused);
    void move(const eng::Touch& touch);
    void touchEndControl();

    // ---- overlay strip ----
    void Greater(int hosting);

    // ---- wild-card pick show (wild_show.cpp) ----
    // Five backs shuffled three times, the middle one turned to the round's
    // wild card, which flies into the info panel's wild slot (4.5 s in all).
    void selectLaiZiRun();
    // Lays out five new backs and starts one shuffle.
    void selectLaiZi();
    // Answers 0; nothing calls it.
    int selectNormalType(int count, CCard* cards, int type);

    // ---- card counter (note_card.cpp) ----
    // Round start at a room: the counter button, and the strip (hidden) while
    // the perk runs; earlier ones are removed first.
    void noteCardInit();
    // A new strip with its slide button and numbers (an earlier one goes).
    void noteCards();
    // The strip's numbers: flag 1 the computers' cards by rank, 0 a full deck.
    void updateNoteCard(int flag);
    // After a move at a room with the perk running: updateNoteCard(1).
    void refreshNoteCard();
    // The offer's buy step: 500 coins, seven days, a strip shown at once; too
    // few coins or a refused charge: the "not enough coins" toast, no perk.
    void noteCardPurchase();
    const std::vector<eng::Label*>& noteCardLabels() const { return m_noteCardLabels; }

    // ---- endgame level extras ----
    // The level's clock on the info panel (tag 10), ticking every second.
    static constexpr int kLevelSeconds = 90, kLevelClockTag = 10;
    void timeReduceEndingUI(int seconds);
    void timeReduceEnding(float dt);
    // Takes the cards a computer just played out of its face-up hand.
    void endingShowLR(int seat, const CCard* cards, int count);
    // The tips button ("endingpackbtn"): the tips pack, or the solution guide
    // when a guide is owned (one is spent).
    void endingPack();
    int levelSeconds() const { return m_levelSeconds; }

    // ---- read side, for the round flow and tests ----
    int playMode() const { return m_playMode; }
    int crackLevel() const { return m_crackLevel; }
    bool isEndgame() const { return m_playMode > 4009 && m_playMode <= 4100; }
    bool headerShown() const { return m_headerShown; }
    int leftSex() const { return m_leftSex; }
    int rightSex() const { return m_rightSex; }
    int userSex() const { return m_userSex; }
    eng::Size visibleSize() const { return m_visibleSize; }
    const std::vector<CardSprite*>& handCards() const { return m_handCards; }
    const std::vector<CardSprite*>& selectedCards() const { return m_selectedCards; }
    const std::vector<CardSprite*>& leftPlayed() const { return m_leftPlayed; }
    const std::vector<CardSprite*>& rightPlayed() const { return m_rightPlayed; }
    const std::vector<CardSprite*>& leftFaceUp() const { return m_leftFaceUp; }
    const std::vector<CardSprite*>& rightFaceUp() const { return m_rightFaceUp; }
    eng::Node* topBar() const { return m_topBar; }
    eng::Node* headerBar() const { return m_headerBar; }
    eng::Node* faceUpNode() const { return m_faceUpNode; }
    eng::Label* dayTimeLabel() const { return m_dayTimeLabel; }
    eng::Label* batteryLabel() const { return m_batteryLabel; }
    eng::ProgressBar* batteryBar() const { return m_batteryBar; }
    eng::Label* leftCountLabel() const { return m_leftCountLabel; }
    eng::Label* rightCountLabel() const { return m_rightCountLabel; }
    const std::vector<CardSprite*>& centerPlayed() const { return m_centerPlayed; }
    bool hosting() const { return m_hosting; }
    eng::Sprite* clockSprite() const { return m_clockSprite; }
    eng::Label* clockLabel() const { return m_clockLabel; }
    int clockShown() const { return m_clockShown; }
    int aiDelay() const { return m_aiDelay; }
    int curSeat() const { return m_curSeat; }
    int baseScore() const { return m_baseScore; }
    // Rounds dealt at this table so far (the first is 1).
    int roundNumber() const { return m_roundNumber; }
    int totalMul() const { return m_totalMul; }
    int grabMul() const { return m_grabMul; }
    int doubleMul() const { return m_doubleMul; }
    int bombMul() const { return m_bombMul; }
    // Moves the computers refused by the session this table has seen (a sound
    // table keeps it at 0).
    int refusedMoves() const { return m_refusedMoves; }

protected:
    GameScene() = default;
    ~GameScene() override;

private:
    // A card node of the table: colour, value and the round's wild value.
    CardSprite* makeCard(const CCard& card);
    void logCard(const CCard& card);
    // The computers' face-up hands at an endgame table (left seat 0, right 2).
    void showFaceUpHand(int seat, const CCard* cards, int count);
    // Removes every node of the list from the table and empties it.
    void clearCards(std::vector<CardSprite*>& cards);
    // The world-space lower-left corner of a hand card's hit rectangle.
    eng::Vec2 cardCorner(const CardSprite* card) const;
    // A table button of the round: pictures (atlas frames), word picture at its
    // centre with its pressed form while held ("01" before ".png" unless
    // given), centre at (x, y), acting on release.
    eng::Button* roundButton(const char* name, const char* normal, const char* pressed, const char* disabled,
                             const char* word, float x, float y, std::function<void(eng::Button*)> action,
                             const char* pressedWord = nullptr);
    // Runs `fn` on the table after `seconds`.
    void after(float seconds, std::function<void()> fn);
    // After a computer's bid or double: the next seat's clock, and its turn at
    // once for the user, after the think delay for a computer.
    void nextBidSeat(void (GameScene::*manage)());
    // The clock's time-out actions for the user.
    void clockTimeOut();
    void playTimeOut();
    void settlementStep(int winner, int lord);
    void endgameResultStep(int winner);
    // The level's result page with the table's retry and next-level callbacks.
    void showEndgameResult(int won);
    // Stops what is left of a round: its pending steps, the turn clock,
    // hosting, the user's buttons and the seats' words.
    void stopRound();
    int seatSex(int seat) const { return seat == 0 ? m_leftSex : seat == 1 ? m_userSex : m_rightSex; }

    int m_firstBidder = 0;
    int m_firstCalled = 0;
    int m_curSeat = 0;
    int m_turnCount = 0;
    int m_lordCalled = 0;
    int m_leftWarned = 0, m_rightWarned = 0;
    eng::Size m_visibleSize;
    eng::Label* m_clockLabel = nullptr;
    eng::Sprite* m_clockSprite = nullptr;
    int m_clockCount = 0;
    int m_clockShown = 0;
    int m_aiDelay = 0;
    CardSprite* m_touchCard = nullptr;
    std::vector<CardSprite*> m_handCards;
    std::vector<CardSprite*> m_selectedCards;
    eng::Vec2 m_touchNow, m_touchStart, m_touchMove;
    std::vector<CardSprite*> m_sweptCards;
    bool m_headerShown = false;
    eng::Node* m_topBar = nullptr;
    eng::Node* m_headerBar = nullptr;
    eng::Node* m_baseNode = nullptr;
    eng::Sprite* m_noteCardOn = nullptr;
    eng::Sprite* m_noteCardOff = nullptr;
    std::vector<eng::Label*> m_noteCardLabels;
    std::vector<CardSprite*> m_leftPlayed, m_rightPlayed, m_centerPlayed;
    eng::Sprite* m_countBadge = nullptr;
    eng::Label* m_leftCountLabel = nullptr;
    eng::Label* m_rightCountLabel = nullptr;
    int m_doubleMul = 0;
    int m_baseScore = 0;
    int m_bombMul = 0;
    int m_grabMul = 0;
    int m_totalMul = 0;
    int m_leftSex = 0, m_rightSex = 0, m_userSex = 0;
    std::vector<CardSprite*> m_leftFaceUp, m_rightFaceUp;
    eng::Node* m_faceUpNode = nullptr;
    int m_playMode = 0;
    int m_levelSeconds = 0;
    int m_crackLevel = 0;
    eng::Label* m_dayTimeLabel = nullptr;
    eng::Label* m_batteryLabel = nullptr;
    eng::ProgressBar* m_batteryBar = nullptr;
    bool m_hosting = false;
    int m_refusedMoves = 0;
    int m_roundNumber = 0;
    // The computers' coins when the round was dealt.
    int m_leftCoinsAtDeal = 0, m_rightCoinsAtDeal = 0;
};

// Hand orders: SortCard ascending by value while no landlord is decided and
// descending once one is; EndingSortCard always ascending.
bool SortCard(CardSprite* a, CardSprite* b);
bool EndingSortCard(CardSprite* a, CardSprite* b);
