// Self-play through the facade, with the round's invariants checked after
// every bid and move. The checker keeps its own account of the round (the
// cards played, the play to beat, the trick, the bombs, each seat's plays) and
// compares the facade's answers against it.
#include "selfplay.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "logic.h"

namespace {

constexpr int kMaxRedeals = 50;
constexpr int kMaxMoves = 400;   // a round of 54 cards ends far earlier
constexpr long kMaxMessages = 20;

// A real deck card: colours 0..3 for 3..2, colour 4 for the jokers.
bool IsDeckCard(const CCard& c) {
    if (c.value >= CV_Min && c.value <= CV_Two) return c.color >= CC_Spade && c.color <= CC_Diamond;
    if (c.value == CV_SmallJoker || c.value == CV_BigJoker) return c.color == CC_Joker;
    return false;
}

int CardKey(const CCard& c) { return c.value * 5 + c.color; }

const char* SeatName(int seat) {
    switch (seat) {
        case SEAT_LEFT: return "left";
        case SEAT_CENTER: return "user";
        case SEAT_RIGHT: return "right";
        default: return "none";
    }
}
constexpr int kKeys = 18 * 5;

bool IsContest(int mode) { return CGame::CheckisGeague1(mode) == 0 || CGame::CheckisZhiYingDaJiangGame(mode) == 0; }
bool IsUnlimitedDoubling(int mode) { return CGame::CheckisWuXianFangBeiGame(mode) == 0; }

// The coins a contest round pays on top of its settlement: the prize of the
// final rank, once all the contest's rounds are played. Only the second and
// third ranks are paid in coins (a first place is paid in call credit or a
// counter, and where it would be coins it is withheld in the final round);
// the session records what it paid as the prize of the last round. 0 in
// every other round and mode.
int64_t ContestPrizeDue(int mode) {
    const SingleGame* game = ddzProject::Session();
    if (!IsContest(mode) || game == nullptr) return 0;
    using F = SingleGame::ContestField;
    const int rank = game->Contest(F::kContestUserRank);
    const bool lastRound = game->Contest(F::kContestRoundsPlayed) == game->Contest(F::kContestRounds) &&
                       game->Contest(F::kContestUserOut) != 0;
    return lastRound && (rank == 2 || rank == 3) ? game->Contest(F::kContestPrize) : 0;
}

// What a dormant mode's entry takes: elite cards and award tickets for the
// contests, a stake for unlimited doubling, coins for every round.
void PrepareDormantEntry() {
    SingleGame* game = ddzProject::Session();
    if (game == nullptr) return;
    if (game->Get_EliteCard() < 3) game->Set_EliteCard(3);
    if (game->Get_AwardsTickets() < 3) game->Set_AwardsTickets(3);
    UserInfo_st info{};
    if (ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER) == 0 && info.m_Score < 20000) {
        ddzProject::manager_DataEntryTryGold(20000 - info.m_Score);
    }
}

// The sizes of each level's preset deal: the left's, the user's before the
// bottom cards and the right's hand; every level has 3 bottom cards.
struct LevelSizes {
    int mode, left, user, right;
};
constexpr LevelSizes kLevelSizes[] = {
    {4010, 11, 13, 9}, {4020, 7, 13, 14}, {4030, 6, 17, 17}, {4040, 7, 13, 10},  {4050, 10, 16, 9}, {4060, 7, 8, 15},
    {4070, 17, 13, 3}, {4080, 10, 14, 4}, {4090, 7, 11, 15}, {4100, 16, 16, 16}, {4110, 1, 12, 7},
};
constexpr int kLevelBottom = 3;

const LevelSizes* FindLevelSizes(int mode) {
    for (const LevelSizes& l : kLevelSizes) {
        if (l.mode == mode) return &l;
    }
    return nullptr;
}

// An endgame level with a deal of its own; the other endgame ids are refused
// at the selection.
bool IsPlayableLevel(int mode) { return CGame::CheckisCrarck1(mode) == 0 && CGame::HasCrarckPreset(mode) == 0; }

// A seat's cards as the facade shows them; only the first `count` are read
// (ReadHands writes them), so the rest is left unwritten.
struct Hand {
    int count = 0;
    CCard cards[MAX_PLAY_CARDS];
};

// The same count and, card by card, the same colour and value. Each card's
// two fields are compared as one word and every card is compared (no early
// way out), so the loop is a few vector steps.
bool SameCards(const Hand& a, const Hand& b) {
    if (a.count != b.count) return false;
    uint64_t diff = 0;
    for (int i = 0; i < a.count; ++i) {
        uint64_t x = 0, y = 0;
        std::memcpy(&x, &a.cards[i], sizeof x);
        std::memcpy(&y, &b.cards[i], sizeof y);
        diff |= x ^ y;
    }
    return diff == 0;
}

class RoundChecker {
public:
    RoundChecker(const SelfPlayOptions& options, int index, SelfPlayTotals* totals)
        : options_(options), index_(index), totals_(totals) {}

    bool Play();

private:
    // A level round: entry, preset deal, the user landlord at once, moves,
    // and the level's own settlement.
    bool PlayLevel();
    bool CheckLevelDeal(const LevelSizes& sizes);
    void CheckLevelSettlement(int winner, const int coinsBefore[3]);
    // The poll after the end answers the same winner and nothing moves.
    void CheckEndIsFinal(int winner);
    void CheckCounted(bool userSideWon);
    // The moves from the landlord's lead to the end; false (a violation) when
    // the round did not end.
    bool PlayOut();

    void Violation(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void ReadHands(Hand hands[3]);
    bool CheckDeal();
    // The bidding; false when nobody called (the table deals again).
    bool Bid();
    void Double();
    // One move of the seat to play; false when the round cannot go on.
    bool Move();
    void PrintMove(int seat, int answer, int count, const CCard* cards) const;
    void CheckSettlement(int winner, const int coinsBefore[3]);
    void CheckUnlimitedDoubling(const Manager_Account& a, bool userSideWon, const int coinsBefore[3]);
    // The round's line; `prize`, the coins a contest's last round paid on
    // top of the settlement, is shown when there is one.
    void PrintRound(const Manager_Account& a, int winner, bool userSideWon, int userAfter, int64_t prize = 0);
    int Coins(int seat);
    // The session's count of computer moves it turned into passes.
    static int RefusedSoFar();

    const SelfPlayOptions& options_;
    int index_;
    SelfPlayTotals* totals_;

    int wild_ = 0;
    int lord_ = -1;
    int multiple_ = 1;
    int expectedSeat_ = -1;
    int winner_ = -1;
    int scriptedSeat_ = -1;  // the scripted computer of the deal, -1 none
    // The play to beat: type -1 on a free lead.
    int tableType_ = CT_Invalid;
    int tableCount_ = 0;
    int tableValue_ = 0;
    int lastValue_[3] = {1, 1, 1};
    int steps_ = 0;
    int bombs_ = 0;
    int plays_[3] = {0, 0, 0};
    bool played_[kKeys] = {};
    int playedCount_ = 0;
    int userCoinsAtDeal_ = 0;
    int64_t playsTotalBefore_ = 0;
    int64_t winsTotalBefore_ = 0;
    // The cards of the deal: a whole deck in a room, the preset in a level.
    int dealtTotal_ = MAX_DECK_CARDS;
    bool level_ = false;
    // A level's record before its selection: the user's coins, the level's
    // state, the next level's state and the milestone of level 4050.
    int levelCoinsBefore_ = 0;
    int levelState_ = 0;
    int nextState_ = 0;
    int milestone4050_ = 0;
    // The hands before and after a move, the two in turn; handsRead_: the
    // current ones were read after the last move and stand for the next.
    Hand hands_[2][3];
    int current_ = 0;
    bool handsRead_ = false;
};

void RoundChecker::Violation(const char* format, ...) {
    ++totals_->violations;
    if (totals_->violations > kMaxMessages || options_.err == nullptr) return;
    std::fprintf(options_.err, "violation in round %d (mode %d): ", index_, options_.mode);
    va_list args;
    va_start(args, format);
    std::vfprintf(options_.err, format, args);
    va_end(args);
    std::fputc('\n', options_.err);
}

void RoundChecker::ReadHands(Hand hands[3]) {
    CCard* views[3] = {nullptr, nullptr, nullptr};
    if (ddzProject::GetCards(&views[0], &views[1], &views[2]) != 0) {
        Violation("GetCards refused");
        for (int s = 0; s < 3; ++s) hands[s] = Hand{};
        return;
    }
    for (int s = 0; s < 3; ++s) {
        int n = ddzProject::GetCardsCount(s);
        if (n < 0 || n > MAX_PLAY_CARDS) {
            Violation("seat %d holds %d cards", s, n);
            n = std::clamp(n, 0, static_cast<int>(MAX_PLAY_CARDS));
        }
        hands[s].count = n;
        std::copy(views[s], views[s] + n, hands[s].cards);
    }
}

int RoundChecker::RefusedSoFar() {
    const SingleGame* game = ddzProject::Session();
    return game == nullptr ? 0 : game->m_RefusedAutoMoves;
}

int RoundChecker::Coins(int seat) {
    UserInfo_st info{};
    if (ddzProject::manager_GetPlayerInfo(&info, seat) != 0) {
        Violation("no player information for seat %d", seat);
        return 0;
    }
    return info.m_Score;
}

// 17 cards to each seat and 3 bottom cards: the 54 cards of one deck.
bool RoundChecker::CheckDeal() {
    Hand hands[3];
    ReadHands(hands);
    CCard* bottom = nullptr;
    if (ddzProject::GetLandlordCards(&bottom) != 0 || bottom == nullptr) {
        Violation("no bottom cards");
        return false;
    }
    bool seen[kKeys] = {};
    int total = 0;
    bool ok = true;
    auto add = [&](const CCard& c, const char* where) {
        if (!IsDeckCard(c)) {
            Violation("%s holds no deck card (%d,%d)", where, c.color, c.value);
            ok = false;
            return;
        }
        if (seen[CardKey(c)]) {
            Violation("card (%d,%d) dealt twice", c.color, c.value);
            ok = false;
        }
        seen[CardKey(c)] = true;
        ++total;
    };
    for (int s = 0; s < 3; ++s) {
        if (hands[s].count != 17) {
            Violation("seat %d dealt %d cards", s, hands[s].count);
            ok = false;
        }
        for (int i = 0; i < hands[s].count; ++i) add(hands[s].cards[i], "a hand");
    }
    for (int i = 0; i < 3; ++i) add(bottom[i], "the bottom");
    if (total != MAX_DECK_CARDS) {
        Violation("%d cards dealt", total);
        ok = false;
    }
    return ok;
}

bool RoundChecker::Bid() {
    if (ddzProject::GetGrabLandlordFrist() != 1) Violation("the user is not the first bidder");
    static constexpr int kOrder[4] = {SEAT_CENTER, SEAT_RIGHT, SEAT_LEFT, SEAT_CENTER};
    bool userFirstYes = false;
    int lastYes = -1;
    int yeses = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == 3 && !userFirstYes) break;
        const int seat = kOrder[i];
        bool yes = false;
        if (seat == SEAT_CENTER) {
            yes = GetMyRand() % 2 == 0;
            if (i == 0) userFirstYes = yes;
            ddzProject::SetMyGrabLandlord(yes ? 1 : 0);
        } else {
            const int a = ddzProject::GetAICallLord(seat);
            if (a != 0 && a != 1) Violation("computer bid answered %d", a);
            yes = a == 1;
        }
        if (yes) {
            lastYes = seat;
            ++yeses;
        }
        lord_ = ddzProject::CheckisDecideLord();
        if (lord_ != -1) break;
    }
    if (lord_ == -1) {
        if (lastYes != -1) Violation("bidding over with a call but no landlord");
        return false;
    }
    if (lord_ != lastYes) Violation("landlord %d is not the last caller %d", lord_, lastYes);
    if (ddzProject::GetIsHaveCallLord() != lastYes) Violation("last caller misreported");
    multiple_ = 1 << yeses;
    if (ddzProject::GetCurrentMultiples() != multiple_) {
        Violation("multiple %d after %d calls", ddzProject::GetCurrentMultiples(), yeses);
        multiple_ = ddzProject::GetCurrentMultiples();
    }
    if (ddzProject::GetWhoCurrentPlay() != lord_) Violation("the landlord does not lead");

    // The bottom cards went to the landlord; no card was lost or doubled.
    Hand hands[3];
    ReadHands(hands);
    if (hands[lord_].count != 20) Violation("landlord holds %d cards", hands[lord_].count);
    bool seen[kKeys] = {};
    int total = 0;
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < hands[s].count; ++i) {
            const CCard c = hands[s].cards[i];
            if (!IsDeckCard(c) || seen[CardKey(c)]) Violation("hand %d card (%d,%d) after the bottom", s, c.color, c.value);
            else seen[CardKey(c)] = true;
            ++total;
        }
    }
    CCard* bottom = nullptr;
    ddzProject::GetLandlordCards(&bottom);
    for (int i = 0; bottom != nullptr && i < 3; ++i) {
        bool inHand = false;
        for (int k = 0; k < hands[lord_].count; ++k) {
            inHand = inHand || CGame_Base::QUICK_CMPDATA(hands[lord_].cards[k], bottom[i]) == 0;
        }
        if (!inHand) Violation("bottom card (%d,%d) not in the landlord's hand", bottom[i].color, bottom[i].value);
    }
    if (total != MAX_DECK_CARDS) Violation("%d cards in the hands after the bottom", total);
    return true;
}

void RoundChecker::Double() {
    if (GetMyRand() % 4 == 0) {
        if (ddzProject::SetMyGrabLandlord(2) != 0) Violation("the user's double refused");
        multiple_ *= 2;
    }
    for (int seat : {SEAT_LEFT, SEAT_RIGHT}) {
        const int d = ddzProject::DecisionCallDouble(seat);
        if (d == 1) multiple_ *= 2;
        else if (d != 0) Violation("computer double answered %d", d);
    }
    if (ddzProject::GetCurrentMultiples() != multiple_) {
        Violation("multiple %d, expected %d", ddzProject::GetCurrentMultiples(), multiple_);
        multiple_ = ddzProject::GetCurrentMultiples();
    }
}

void RoundChecker::PrintMove(int seat, int answer, int count, const CCard* cards) const {
    std::fprintf(options_.out, "  seat %d: %d", seat, answer);
    for (int i = 0; i < count && i < MAX_PLAY_CARDS; ++i) std::fprintf(options_.out, " %d.%d", cards[i].color, cards[i].value);
    std::fputc('\n', options_.out);
}

bool RoundChecker::Move() {
    const int seat = ddzProject::GetWhoCurrentPlay();
    if (seat != expectedSeat_) {
        Violation("seat %d to play, expected %d", seat, expectedSeat_);
        if (seat < 0 || seat > 2) return false;
    }
    // The hands the last move left, read after it, stand for the hands
    // before this one: nothing but read-only questions ran in between.
    Hand* before = hands_[current_];
    Hand* after = hands_[current_ ^ 1];
    if (!handsRead_) ReadHands(before);
    handsRead_ = false;
    int coinsBefore[3];
    for (int s = 0; s < 3; ++s) coinsBefore[s] = Coins(s);

    CCard cards[MAX_PLAY_CARDS] = {};
    int count = tableCount_;
    const int refusedBefore = RefusedSoFar();
    const int r = ddzProject::PlayingCards(&count, cards, seat == SEAT_CENTER ? AUTO_PLAY_USER : seat, -1);
    ++totals_->moves;
    if (options_.moves && options_.out != nullptr) PrintMove(seat, r, count, cards);
    const int refusedNow = RefusedSoFar() - refusedBefore;
    if (refusedNow < 0 || refusedNow > 1) Violation("one move counted %d refusals", refusedNow);
    if (refusedNow > 0) {
        totals_->refused += refusedNow;
        if (count != PASS_COUNT) Violation("a refused move of seat %d still played cards", seat);
    }
    if (r == -1) {
        Violation("move of seat %d refused", seat);
        return false;
    }
    ReadHands(after);

    for (int s = 0; s < 3; ++s) {
        if (s == seat) continue;
        if (!SameCards(after[s], before[s])) Violation("seat %d's hand changed on seat %d's move", s, seat);
    }

    if (count == PASS_COUNT) {
        if (r != 0) Violation("a pass answered %d", r);
        if (after[seat].count != before[seat].count) Violation("seat %d lost cards on a pass", seat);
        lastValue_[seat] = 0;
    } else if (count < 1 || count > MAX_PLAY_CARDS) {
        Violation("seat %d played %d cards", seat, count);
        return false;
    } else {
        // The cards shown are the cards that left the hand.
        if (before[seat].count - after[seat].count != count) {
            Violation("seat %d shows %d cards but lost %d", seat, count, before[seat].count - after[seat].count);
        }
        int held[kKeys] = {};
        for (int i = 0; i < before[seat].count; ++i) ++held[CardKey(before[seat].cards[i])];
        for (int i = 0; i < after[seat].count; ++i) --held[CardKey(after[seat].cards[i])];
        for (int i = 0; i < count; ++i) {
            const CCard c = cards[i];
            if (!IsDeckCard(c) || held[CardKey(c)] <= 0) {
                Violation("seat %d played (%d,%d), not from its hand", seat, c.color, c.value);
                continue;
            }
            --held[CardKey(c)];
            if (played_[CardKey(c)]) Violation("card (%d,%d) played twice", c.color, c.value);
            played_[CardKey(c)] = true;
            ++playedCount_;
        }

        // Recognised, and beating the play on the table.
        CCard copy[MAX_PLAY_CARDS];
        std::copy(cards, cards + count, copy);
        // A follower's cards read as the table's play; a free lead as the
        // play the mover named (cards with a wild card may read several ways).
        const int readAs = tableType_ == CT_Invalid ? r : tableType_;
        const int type = CGame_Base::CheckCardsType(count, copy, static_cast<signed char>(wild_),
                                                    static_cast<signed char>(readAs));
        if (type != r) Violation("seat %d's play reads as %d, the table says %d", seat, type, r);
        const int value = CGame_Base::CarculateCardsValue(r, count, copy, wild_);
        bool beats = false;
        if (tableType_ == CT_Invalid) beats = value > 0;
        else if (r == CT_KingBomb) beats = tableType_ != CT_KingBomb;
        else if (r == CT_Bomb) beats = tableType_ != CT_KingBomb && (tableType_ != CT_Bomb || value > tableValue_);
        else beats = r == tableType_ && count == tableCount_ && value > tableValue_;
        if (!beats) {
            Violation("seat %d's play (type %d, %d cards, value %d) does not beat (type %d, %d cards, value %d)",
                      seat, r, count, value, tableType_, tableCount_, tableValue_);
        }
        tableType_ = r;
        tableCount_ = count;
        tableValue_ = value;
        lastValue_[seat] = value;
        ++plays_[seat];
        // The stake doubles for the rocket and for four cards of one value;
        // a bomb completed by a wild card does not count.
        const bool fourOfAKind = count == 4 && cards[0].value == cards[1].value &&
                                 cards[0].value == cards[2].value && cards[0].value == cards[3].value;
        if (r == CT_KingBomb || (r == CT_Bomb && fourOfAKind)) ++bombs_;
    }

    ++steps_;
    const int next = (seat + 1) % 3;
    expectedSeat_ = next;
    if (ddzProject::GetWhoCurrentPlay() != next) {
        Violation("turn went from %d to %d", seat, ddzProject::GetWhoCurrentPlay());
    }
    // The trick ends when the two seats other than the one to play passed.
    if (steps_ > 2 && lastValue_[(next + 1) % 3] == 0 && lastValue_[(next + 2) % 3] == 0) {
        tableType_ = CT_Invalid;
        tableValue_ = 0;
    }
    if (next == SEAT_CENTER && ddzProject::GetMyCurrentMustOutCards() != (tableType_ == CT_Invalid ? 0 : -1)) {
        Violation("free lead misreported for the user");
    }

    int inHands = 0;
    for (int s = 0; s < 3; ++s) inHands += after[s].count;
    if (inHands + playedCount_ != dealtTotal_) {
        Violation("%d cards in hands and %d played", inHands, playedCount_);
    }

    const int w = ddzProject::CheckCurrentPlayEnd();
    if (w == -1) {
        for (int s = 0; s < 3; ++s) {
            if (after[s].count == 0) Violation("seat %d's hand is empty but the round goes on", s);
        }
        current_ ^= 1;
        handsRead_ = true;
        return true;
    }
    if (w != seat) Violation("winner %d, but seat %d moved last", w, seat);
    for (int s = 0; s < 3; ++s) {
        if ((s == w) != (after[s].count == 0)) Violation("round over with seat %d holding %d cards", s, after[s].count);
    }
    winner_ = w;
    CheckSettlement(w, coinsBefore);
    return false;
}

void RoundChecker::CheckEndIsFinal(int winner) {
    if (ddzProject::CheckCurrentPlayEnd() != winner) Violation("a second end poll changed the winner");
    const int seat = ddzProject::GetWhoCurrentPlay();
    CCard cards[MAX_PLAY_CARDS] = {};
    int count = 0;
    if (ddzProject::PlayingCards(&count, cards, seat == SEAT_CENTER ? AUTO_PLAY_USER : seat, -1) != -1) {
        Violation("a move after the end was accepted");
    }
}

void RoundChecker::CheckSettlement(int winner, const int coinsBefore[3]) {
    if (level_) {
        CheckLevelSettlement(winner, coinsBefore);
        return;
    }
    CheckEndIsFinal(winner);

    Manager_Account a{};
    if (ddzProject::manager_GetPlayEndAccount(&a) != 0) {
        Violation("no round account");
        return;
    }
    const bool landlordWon = winner == lord_;
    const bool userSideWon = landlordWon == (lord_ == SEAT_CENTER);
    const int farmer1 = (lord_ + 1) % 3;
    const int farmer2 = (lord_ + 2) % 3;

    ddzModeToDoCheckInfo rules{};
    ddzProject::getGameInfo(options_.mode, &rules);
    if (IsUnlimitedDoubling(options_.mode)) {
        CheckUnlimitedDoubling(a, userSideWon, coinsBefore);
        return;
    }
    // A contest's final stage plays for the stage base.
    const bool stageBase = IsContest(options_.mode) && a.m_BottomBaseScore == rules.m_StageBaseScore;
    if (a.m_BottomBaseScore != rules.m_BaseScore && !stageBase) {
        Violation("base %d, the mode says %d", a.m_BottomBaseScore, rules.m_BaseScore);
    }
    if (a.m_MultipleCount != multiple_) Violation("account multiple %d, the round's %d", a.m_MultipleCount, multiple_);
    const int bombFactor = 1 << std::min(bombs_, 30);
    if (a.m_BombMultiCount != bombFactor) Violation("bomb factor %d after %d bombs", a.m_BombMultiCount, bombs_);
    Hand hands[3];
    ReadHands(hands);
    const bool spring = landlordWon ? (hands[farmer1].count == 17 && hands[farmer2].count == 17) : plays_[lord_] == 1;
    if (a.m_springCount != (spring ? 2 : 1)) Violation("spring factor %d, expected %d", a.m_springCount, spring ? 2 : 1);
    if (a.m_UnspringCount != 1) Violation("further factor %d", a.m_UnspringCount);

    const int64_t stake = int64_t{a.m_BottomBaseScore} * a.m_MultipleCount * a.m_BombMultiCount * a.m_springCount *
                          a.m_UnspringCount;
    const int userAfter = Coins(SEAT_CENTER);
    const int change[3] = {a.m_LeftScoreCount, a.m_CenterScoreCount, a.m_RightScoreCount};
    const int remainder[3] = {a.m_LeftRemanderScore, a.m_CenterRemanderScore, a.m_RightRemanderScore};
    // The account holds the user's coins after the settlement; a contest's
    // last round may pay the prize of the final rank on top, and nothing
    // else moves the user's coins.
    const int settled = a.m_CenterRemanderScore;
    const int64_t prize = int64_t{userAfter} - settled;
    const int64_t due = ContestPrizeDue(options_.mode);
    if (due < 0 || due > 30000) Violation("contest prize of %lld coins recorded", static_cast<long long>(due));
    if (userAfter != std::min<int64_t>(INT32_MAX, settled + due)) {
        Violation("user's coins %d, the account says %d and the contest prize due is %lld", userAfter, settled,
                  static_cast<long long>(due));
    }
    for (int s = 0; s < 3; ++s) {
        if (remainder[s] < 0) Violation("seat %d ends with %d coins", s, remainder[s]);
    }
    if (userAfter < 0) Violation("the user ends with %d coins", userAfter);
    if (Coins(SEAT_LEFT) != a.m_LeftRemanderScore || Coins(SEAT_RIGHT) != a.m_RightRemanderScore) {
        Violation("computer coins differ from the account");
    }

    const int64_t s0 = coinsBefore[SEAT_CENTER];
    if (s0 != userCoinsAtDeal_) Violation("the user's coins moved during the round: %d at the deal, %lld before the last move",
                                          userCoinsAtDeal_, static_cast<long long>(s0));
    if (settled > 0) {
        // The user could pay: the stake moves between the sides, the fee is
        // paid by all three.
        if (int64_t{change[0]} + change[1] + change[2] != 0) {
            Violation("changes %d,%d,%d do not sum to zero", change[0], change[1], change[2]);
        }
        if (stake <= INT32_MAX) {
            const int fee = static_cast<int>(static_cast<float>(stake) * 0.1f);
            if (a.m_VerbScore != fee) Violation("fee %d for stake %lld", a.m_VerbScore, static_cast<long long>(stake));
            const int64_t lordChange = landlordWon ? 2 * stake : -2 * stake;
            if (change[lord_] != lordChange || change[farmer1] != -lordChange / 2 || change[farmer2] != -lordChange / 2) {
                Violation("changes %d,%d,%d for stake %lld", change[0], change[1], change[2], static_cast<long long>(stake));
            }
        }
        // Coins stop at the top of their range (a computer of a room without
        // a ceiling gets there after some 100,000 rounds).
        if (settled != std::min<int64_t>(INT32_MAX, s0 + change[SEAT_CENTER] - a.m_VerbScore)) {
            Violation("user's coins %d after %lld %+d - %d", settled, static_cast<long long>(s0), change[SEAT_CENTER],
                      a.m_VerbScore);
        }
        for (int s : {SEAT_LEFT, SEAT_RIGHT}) {
            const int64_t expect = std::clamp<int64_t>(int64_t{coinsBefore[s]} + change[s] - a.m_VerbScore, 0, INT32_MAX);
            if (remainder[s] != expect) Violation("seat %d's coins %d, expected %lld", s, remainder[s], static_cast<long long>(expect));
        }
    } else {
        // The user could not pay: he loses what he has, at least 1 coin.
        const int64_t lost = s0 <= 1 ? 1 : s0;
        if (change[SEAT_CENTER] != -lost) Violation("user who cannot pay changes by %d with %lld coins", change[SEAT_CENTER], static_cast<long long>(s0));
    }

    PrintRound(a, winner, userSideWon, userAfter, prize);
}

// An unlimited-doubling round moves no coins: the user's stake became the pot
// at the selection; a lost round loses it, a won one keeps it for the next
// deal, and the computers' coins stay.
void RoundChecker::CheckUnlimitedDoubling(const Manager_Account& a, bool userSideWon, const int coinsBefore[3]) {
    const SingleGame* game = ddzProject::Session();
    const int pot = game == nullptr ? -1 : game->GetWuXianFangBeiPot();
    if (pot < 0) Violation("pot %d", pot);
    if (!userSideWon && pot != 0) Violation("a lost round keeps a pot of %d", pot);
    if (!userSideWon && a.m_CenterScoreCount > 0) Violation("a lost round shows a gain of %d", a.m_CenterScoreCount);
    if (userSideWon && a.m_CenterScoreCount != 0) Violation("a won round shows a change of %d", a.m_CenterScoreCount);
    if (a.m_BottomBaseScore != 1) Violation("unlimited-doubling base %d", a.m_BottomBaseScore);
    if (a.m_LeftScoreCount != 0 || a.m_RightScoreCount != 0) Violation("computers' changes %d,%d", a.m_LeftScoreCount, a.m_RightScoreCount);
    const int userAfter = Coins(SEAT_CENTER);
    if (userAfter != coinsBefore[SEAT_CENTER] || userAfter != userCoinsAtDeal_) Violation("the user's coins moved in the round");
    for (int s : {SEAT_LEFT, SEAT_RIGHT}) {
        if (Coins(s) != coinsBefore[s]) Violation("seat %d's coins moved in the round", s);
    }
    PrintRound(a, winner_, userSideWon, userAfter);
}

void RoundChecker::CheckCounted(bool userSideWon) {
    if (ddzProject::getPlayGameCount(0) != playsTotalBefore_ + 1) Violation("games in total not counted");
    if (ddzProject::getPlayGameCount(1) != winsTotalBefore_ + (userSideWon ? 1 : 0)) Violation("wins in total miscounted");
}

void RoundChecker::PrintRound(const Manager_Account& a, int winner, bool userSideWon, int userAfter, int64_t prize) {
    const int change[3] = {a.m_LeftScoreCount, a.m_CenterScoreCount, a.m_RightScoreCount};
    CheckCounted(userSideWon);

    if (!options_.quiet && options_.out != nullptr) {
        // Seats by name, the changes labelled: the user is the centre seat 1,
        // so "winner=left" is a round the user lost.
        std::fprintf(options_.out,
                     "round %d: mode=%d landlord=%s multiple=%d winner=%s (user %s) changes left=%+d user=%+d "
                     "right=%+d fee=%d user coins %d -> %d",
                     index_, options_.mode, SeatName(lord_), a.m_MultipleCount, SeatName(winner),
                     userSideWon ? "won" : "lost", change[0], change[1], change[2], a.m_VerbScore, userCoinsAtDeal_,
                     userAfter);
        if (prize != 0) std::fprintf(options_.out, " with a contest prize of %lld", static_cast<long long>(prize));
        std::fputc('\n', options_.out);
    }
}

bool RoundChecker::PlayOut() {
    expectedSeat_ = lord_;
    handsRead_ = false;
    for (int i = 0; i < kMaxMoves; ++i) {
        if (!Move()) break;
    }
    if (winner_ == -1) Violation("the round did not end");
    return winner_ != -1;
}

bool RoundChecker::Play() {
    if (IsPlayableLevel(options_.mode)) return PlayLevel();
    bool dealt = false;
    for (int attempt = 0; attempt < kMaxRedeals && !dealt; ++attempt) {
        if (options_.dormant) PrepareDormantEntry();
        if (ddzProject::manager_SetCurrentPlayMode(options_.mode) != 0) return false;
        if (ddzProject::NewGame() != 0) {
            Violation("NewGame refused");
            return true;
        }
        // Read after the deal: a round start may load the stored record in
        // place of the one in memory (the store was busy at the start), and
        // the totals go on from the stored ones.
        playsTotalBefore_ = ddzProject::getPlayGameCount(0);
        winsTotalBefore_ = ddzProject::getPlayGameCount(1);
        if (!options_.save) g_ddzsaveonend = 0;
        if (CGame::CheckisBreaktoEnd(options_.mode) == 0) {
            const int task = ddzProject::GetTSOutCardType();
            if (task < 201 || task > 209) Violation("break-to-end task %d", task);
        }
        const SingleGame* game = ddzProject::Session();
        scriptedSeat_ = game != nullptr ? game->m_TSWhoLord : -1;
        wild_ = ddzProject::GetLaiziCardsValue();
        if (wild_ != 0 && (wild_ < CV_Min || wild_ > CV_A)) Violation("wild value %d", wild_);
        if (!CheckDeal()) return true;
        // Before the landlord is fixed nobody moves.
        CCard probe[MAX_PLAY_CARDS] = {};
        int probeCount = 0;
        if (ddzProject::PlayingCards(&probeCount, probe, AUTO_PLAY_USER, -1) != -1) Violation("a move before the landlord");
        dealt = Bid();
        if (!dealt) ++totals_->redeals;
    }
    if (!dealt) {
        Violation("nobody called in %d deals", kMaxRedeals);
        return true;
    }
    Double();
    userCoinsAtDeal_ = Coins(SEAT_CENTER);

    if (!PlayOut()) return true;
    ++totals_->rounds;
    const bool lordWon = winner_ == lord_;
    if (scriptedSeat_ >= 0 && scriptedSeat_ <= 2) {
        const bool sideWon = (scriptedSeat_ == lord_) == lordWon;
        ++totals_->scripted;
        if (sideWon) ++totals_->scriptedWon;
        if (scriptedSeat_ == lord_) {
            ++totals_->scriptedLord;
            if (lordWon) ++totals_->scriptedLordWon;
        }
    } else if (lordWon) {
        ++totals_->lordWon;
    }
    return true;
}

// A level's preset: the sizes as dealt (the user holding the bottom cards
// already), no card twice, only deck cards, the bottom cards in the user's
// hand, no scripted computer and no wild card. (The soak script reads a
// round-1 message with "dealt" in a level as a checker that cannot take the
// preset and skips the level; these messages say "at the deal" so that a
// broken level deal fails the soak.)
bool RoundChecker::CheckLevelDeal(const LevelSizes& sizes) {
    Hand hands[3];
    ReadHands(hands);
    bool ok = true;
    const int expected[3] = {sizes.left, sizes.user + kLevelBottom, sizes.right};
    bool seen[kKeys] = {};
    dealtTotal_ = 0;
    for (int s = 0; s < 3; ++s) {
        if (hands[s].count != expected[s]) {
            Violation("seat %d holds %d cards at the deal, the level's preset %d", s, hands[s].count, expected[s]);
            ok = false;
        }
        for (int i = 0; i < hands[s].count; ++i) {
            const CCard c = hands[s].cards[i];
            if (!IsDeckCard(c) || seen[CardKey(c)]) {
                Violation("seat %d holds (%d,%d) at the deal: twice, or no deck card", s, c.color, c.value);
                ok = false;
            } else {
                seen[CardKey(c)] = true;
            }
        }
        dealtTotal_ += hands[s].count;
    }
    CCard* bottom = nullptr;
    if (ddzProject::GetLandlordCards(&bottom) != 0 || bottom == nullptr) {
        Violation("no bottom cards");
        return false;
    }
    for (int i = 0; i < kLevelBottom; ++i) {
        bool inHand = false;
        for (int k = 0; k < hands[SEAT_CENTER].count; ++k) {
            inHand = inHand || CGame_Base::QUICK_CMPDATA(hands[SEAT_CENTER].cards[k], bottom[i]) == 0;
        }
        if (!inHand) Violation("bottom card (%d,%d) not in the user's hand", bottom[i].color, bottom[i].value);
    }
    if (scriptedSeat_ != -1) Violation("a scripted computer (seat %d) in a level", scriptedSeat_);
    if (wild_ != 0) Violation("wild value %d in a level", wild_);
    return ok;
}

bool RoundChecker::PlayLevel() {
    level_ = true;
    const LevelSizes* sizes = FindLevelSizes(options_.mode);
    SingleGame* game = ddzProject::Session();
    if (sizes == nullptr || game == nullptr) return false;
    const int mode = options_.mode;
    const int next = mode + 10;
    // What a player does before a level: open it in the lobby's list, and
    // hold the entry fee (a level not yet passed takes it at every entry).
    if (ddzProject::manager_GetPlayMode(mode) == 0 && ddzProject::manager_OpenPlayMode(mode) != 0) {
        Violation("level %d could not be opened", mode);
    }
    if (game->Get_Score() < kCrackEntryFee) game->Set_Score(20000);

    levelCoinsBefore_ = Coins(SEAT_CENTER);
    levelState_ = ddzProject::manager_GetPlayMode(mode);
    nextState_ = next <= PLAYMODE_CRACK_LAST ? ddzProject::manager_GetPlayMode(next) : 0;
    milestone4050_ = game->GetRenWuIsFinsh(4050);
    playsTotalBefore_ = ddzProject::getPlayGameCount(0);
    winsTotalBefore_ = ddzProject::getPlayGameCount(1);
    if (ddzProject::manager_SetCurrentPlayMode(mode) != 0) return false;
    // Levels 4010 and 4020 are free, a passed level too; the others cost the fee.
    const bool free = mode == 4010 || mode == 4020 || levelState_ == 2 || levelState_ == 3;
    const int fee = free ? 0 : kCrackEntryFee;
    userCoinsAtDeal_ = Coins(SEAT_CENTER);
    if (userCoinsAtDeal_ != levelCoinsBefore_ - fee) {
        Violation("entry of level %d in state %d took %d coins, not %d", mode, levelState_,
                  levelCoinsBefore_ - userCoinsAtDeal_, fee);
    }
    const bool pending = !Manage_PlayUserInfo::SavesEnabled();
    if (ddzProject::NewGame() != 0) {
        Violation("NewGame refused");
        return true;
    }
    if (pending && Manage_PlayUserInfo::SavesEnabled()) {
        // The stored record came in at this round start and paid the entry
        // itself: the level's bookkeeping starts from it.
        userCoinsAtDeal_ = levelCoinsBefore_ = Coins(SEAT_CENTER);
        levelState_ = ddzProject::manager_GetPlayMode(mode);
        nextState_ = next <= PLAYMODE_CRACK_LAST ? ddzProject::manager_GetPlayMode(next) : 0;
        milestone4050_ = game->GetRenWuIsFinsh(4050);
        playsTotalBefore_ = ddzProject::getPlayGameCount(0);
        winsTotalBefore_ = ddzProject::getPlayGameCount(1);
    }
    if (!options_.save) g_ddzsaveonend = 0;
    scriptedSeat_ = game->m_TSWhoLord;
    wild_ = ddzProject::GetLaiziCardsValue();
    if (!CheckLevelDeal(*sizes)) return true;

    // No bidding: the user is the landlord and leads at once, at multiple 1.
    lord_ = ddzProject::CheckisDecideLord();
    if (lord_ != SEAT_CENTER) Violation("landlord %d in a level", lord_);
    for (int seat : {SEAT_LEFT, SEAT_RIGHT}) {
        if (ddzProject::GetAICallLord(seat) != 0) Violation("seat %d bid in a level", seat);
    }
    if (ddzProject::CheckisDecideLord() != SEAT_CENTER) Violation("a bid moved the landlord of a level");
    multiple_ = ddzProject::GetCurrentMultiples();
    if (multiple_ != 1) Violation("multiple %d in a level", multiple_);
    if (ddzProject::GetWhoCurrentPlay() != SEAT_CENTER) Violation("the user does not lead the level");
    lord_ = SEAT_CENTER;

    if (!PlayOut()) return true;
    ++totals_->rounds;
    ++totals_->levels;
    if (winner_ == SEAT_CENTER) ++totals_->levelsWon;
    return true;
}

// A level moves no coins at its end (the fee was paid at the entry) and
// counts the game; a won level is marked passed and opens the next one, but
// only while the next one is still locked.
void RoundChecker::CheckLevelSettlement(int winner, const int coinsBefore[3]) {
    CheckEndIsFinal(winner);
    Manager_Account a{};
    if (ddzProject::manager_GetPlayEndAccount(&a) != 0) {
        Violation("no round account");
        return;
    }
    const bool userWon = winner == SEAT_CENTER;
    if (a.m_LeftScoreCount != 0 || a.m_CenterScoreCount != 0 || a.m_RightScoreCount != 0 || a.m_VerbScore != 0) {
        Violation("a level moved coins: changes %d,%d,%d fee %d", a.m_LeftScoreCount, a.m_CenterScoreCount,
                  a.m_RightScoreCount, a.m_VerbScore);
    }
    const int userAfter = Coins(SEAT_CENTER);
    if (userAfter != userCoinsAtDeal_ || coinsBefore[SEAT_CENTER] != userCoinsAtDeal_) {
        Violation("the user's coins moved in a level: %d at the deal, %d after", userCoinsAtDeal_, userAfter);
    }
    if (a.m_CenterRemanderScore != userAfter) Violation("user's coins %d, the account says %d", userAfter, a.m_CenterRemanderScore);
    for (int s : {SEAT_LEFT, SEAT_RIGHT}) {
        const int remainder = s == SEAT_LEFT ? a.m_LeftRemanderScore : a.m_RightRemanderScore;
        if (Coins(s) != coinsBefore[s] || remainder != coinsBefore[s]) Violation("seat %d's coins moved in a level", s);
    }
    CheckCounted(userWon);

    const int mode = options_.mode;
    const int next = mode + 10;
    const bool opensNext = userWon && next <= PLAYMODE_CRACK_LAST && nextState_ == 0;
    const int stateWant = opensNext && levelState_ < 2 ? 3 : levelState_;
    const int nextWant = opensNext ? 1 : nextState_;
    const int milestoneWant = opensNext && next == 4060 && milestone4050_ == 0 ? 1 : milestone4050_;
    const int stateNow = ddzProject::manager_GetPlayMode(mode);
    const int nextNow = next <= PLAYMODE_CRACK_LAST ? ddzProject::manager_GetPlayMode(next) : 0;
    SingleGame* game = ddzProject::Session();
    const int milestoneNow = game == nullptr ? -1 : game->GetRenWuIsFinsh(4050);
    if (stateNow != stateWant) Violation("level %d in state %d after the round, expected %d", mode, stateNow, stateWant);
    if (nextNow != nextWant) Violation("next level %d in state %d after the round, expected %d", next, nextNow, nextWant);
    if (milestoneNow != milestoneWant) Violation("milestone 4050 at %d, expected %d", milestoneNow, milestoneWant);

    if (!options_.quiet && options_.out != nullptr) {
        std::fprintf(options_.out,
                     "round %d: mode=%d level winner=%s (user %s) state %d -> %d next %d -> %d user coins %d -> %d\n",
                     index_, mode, SeatName(winner), userWon ? "won" : "lost", levelState_, stateNow, nextState_,
                     nextNow, levelCoinsBefore_, userAfter);
    }
}

}  // namespace

bool PlaySelfPlayRound(const SelfPlayOptions& options, int index, SelfPlayTotals* totals) {
    RoundChecker round(options, index, totals);
    return round.Play();
}

bool IsDormantSelfPlayMode(int mode) {
    return IsContest(mode) || IsUnlimitedDoubling(mode) || CGame::CheckisBreaktoEnd(mode) == 0;
}

int RunSelfPlay(const SelfPlayOptions& options, SelfPlayTotals* totals) {
    if (IsDormantSelfPlayMode(options.mode) && !options.dormant) {
        if (options.err != nullptr) std::fprintf(options.err, "mode %d is dormant: add --dormant\n", options.mode);
        return -1;
    }
    if (options.pinClock) PinClock(options.clock);
    int result = 0;
    // The game goes on after every answer of Init, so the rounds do too:
    // after -1 each round start tries the stored record again.
    RecordFate fate;
    fate.start = ddzProject::Init(options.dir.c_str());
    const int failedBefore = ddzProject::manager_GetFailedSaveCount();
    int played = 0;
    for (int i = 1; result == 0 && i <= options.rounds; ++i) {
        const bool pending = !Manage_PlayUserInfo::SavesEnabled();
        if (!PlaySelfPlayRound(options, i, totals)) {
            if (options.err != nullptr) std::fprintf(options.err, "mode %d refused\n", options.mode);
            result = -1;
        }
        if (pending && Manage_PlayUserInfo::SavesEnabled()) fate.loadedAtRound = i;
        played = i;
    }
    fate.rounds = played;
    fate.loaded = Manage_PlayUserInfo::SavesEnabled();
    fate.savingWorks = ddzProject::manager_GetSaveState() == 1;
    fate.failedSaves = ddzProject::manager_GetFailedSaveCount() - failedBefore;
    if (options.err != nullptr) std::fprintf(options.err, "%s\n", RecordFateLine(fate).c_str());
    if (options.pinClock) UnpinClock();
    return result;
}

std::string RecordFateLine(const RecordFate& fate) {
    std::string line = "record: ";
    switch (fate.start) {
        case kRecordWhole: line += "loaded whole (or none stored: a new one made)"; break;
        case kRecordRecovered: line += "recovered (the row as stored kept in table2001_kept)"; break;
        case kRecordReset: line += "reset (nothing could be read: a new record started)"; break;
        default:
            line += "could not be used at the start (busy, unreadable or unwritable)";
            if (fate.loadedAtRound > 0) {
                line += "; loaded at the start of round " + std::to_string(fate.loadedAtRound);
            } else if (!fate.loaded) {
                line += "; still not loaded after " + std::to_string(fate.rounds) + " rounds: nothing saved";
            } else {
                line += "; the stored record is read";
            }
            break;
    }
    if (fate.loaded) line += fate.savingWorks ? "; saving on" : "; saving off";
    if (fate.failedSaves > 0) line += "; " + std::to_string(fate.failedSaves) + " saves failed";
    return line;
}

std::string SelfPlaySummary(const SelfPlayTotals& totals) {
    char line[256];
    int n = std::snprintf(line, sizeof line, "rounds=%d moves=%ld refused=%ld violations=%ld", totals.rounds,
                          totals.moves, totals.refused, totals.violations);
    if (totals.scripted > 0 && n > 0 && n < static_cast<int>(sizeof line)) {
        n += std::snprintf(line + n, sizeof line - n,
                           " scripted=%ld won=%ld as-landlord=%ld won=%ld other-landlords-won=%ld", totals.scripted,
                           totals.scriptedWon, totals.scriptedLord, totals.scriptedLordWon, totals.lordWon);
    }
    if (totals.levels > 0 && n > 0 && n < static_cast<int>(sizeof line)) {
        std::snprintf(line + n, sizeof line - n, " levels=%ld user-won=%ld", totals.levels, totals.levelsWon);
    }
    return line;
}
