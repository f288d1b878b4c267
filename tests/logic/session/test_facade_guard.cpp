// The facade's guard, its argument checks and its refusals: nothing answers
// anything but a refusal before the logic is ready, and bad input changes
// nothing.
#include <climits>
#include <functional>

#include "test_facade_support.h"

namespace {

using ft::Cards;
using ft::FacadeTest;
using ft::HandOf;
using ft::SameCards;

// Calls facade operations in states where they must say no, and checks both the refusal value and
// what stayed as it was. The tests without a fixture manage the session themselves: one ends it,
// another starts it on a path that is no folder. The FacadeRefusals tests begin in a dealt round
// with the user as landlord and to lead, swap in small known hands with SetHand, and read the
// result back through HandOf, GetWhoCurrentPlay and GetCardsCount. The last two tests use
// FacadeTest directly, because they need the time before a landlord is fixed, or no deal at all.
TEST(FacadeGuard, EveryGuardedOperationRefusesWithoutASession) {
    // An earlier test in the same process may have left a session running. The fatal assertion
    // below matters: with a live session the table would run real operations instead of meeting
    // the guard.
    ddzProject::UnInit();
    ASSERT_EQ(ddzProject::Session(), nullptr);
    // The arguments point at real storage, so a refusal in the table comes from the missing
    // session and not from a null pointer.
    CCard cards[MAX_PLAY_CARDS] = {{0, 3}};
    CCard* p = nullptr;
    int table[18] = {};
    // Shared by reference between the CardsPrompt and PlayingCards rows, which take the count as
    // an in-out argument.
    int count = 1;
    ddzModeToDoCheckInfo rules{};
    // The call is stored and run later, so building the table touches nothing and operations with
    // different signatures fit one loop.
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    const Case cases[] = {
        {"NewGame", [] { return ddzProject::NewGame(); }, DDZ_FAIL},
        {"GetCards", [&] { return ddzProject::GetCards(&p, &p, &p); }, DDZ_FAIL},
        {"GetCardsCount", [] { return ddzProject::GetCardsCount(1); }, DDZ_FAIL},
        {"GetLandlordCards", [&] { return ddzProject::GetLandlordCards(&p); }, DDZ_FAIL},
        {"GetLaiziCardsValue", [] { return ddzProject::GetLaiziCardsValue(); }, DDZ_FAIL},
        {"GetWhoCurrentPlay", [] { return ddzProject::GetWhoCurrentPlay(); }, DDZ_FAIL},
        {"GetMyCurrentMustOutCards", [] { return ddzProject::GetMyCurrentMustOutCards(); }, DDZ_FAIL},
        {"GetMyCurrentCardsTable", [&] { return ddzProject::GetMyCurrentCardsTable(table); }, DDZ_FAIL},
        {"GetGrabLandlordFrist", [] { return ddzProject::GetGrabLandlordFrist(); }, DDZ_FAIL},
        {"GetAICallLord", [] { return ddzProject::GetAICallLord(0); }, DDZ_FAIL},
        {"SetMyGrabLandlord", [] { return ddzProject::SetMyGrabLandlord(1); }, DDZ_FAIL},
        {"CheckisDecideLord", [] { return ddzProject::CheckisDecideLord(); }, DDZ_FAIL},
        {"GetIsHaveCallLord", [] { return ddzProject::GetIsHaveCallLord(); }, DDZ_FAIL},
        {"DecisionCallDouble", [] { return ddzProject::DecisionCallDouble(0); }, DDZ_FAIL},
        {"GetCurrentMultiples", [] { return ddzProject::GetCurrentMultiples(); }, DDZ_FAIL},
        {"CheckingCards", [&] { return ddzProject::CheckingCards(1, cards); }, DDZ_FAIL},
        {"CheckingCardsOnlyCheckType", [&] { return ddzProject::CheckingCardsOnlyCheckType(1, cards); }, DDZ_FAIL},
        {"ChangeLaiziCards", [&] { return ddzProject::ChangeLaiziCards(1, cards, 2, cards); }, DDZ_FAIL},
        {"CardsPrompt", [&] { return ddzProject::CardsPrompt(&count, cards); }, DDZ_FAIL},
        {"MyCurrentCardsPrompt", [&] { return ddzProject::MyCurrentCardsPrompt(cards, 0); }, DDZ_FAIL},
        {"PlayingCards", [&] { return ddzProject::PlayingCards(&count, cards, AUTO_PLAY_USER, -1); }, DDZ_FAIL},
        {"CheckCurrentPlayEnd", [] { return ddzProject::CheckCurrentPlayEnd(); }, DDZ_FAIL},
        {"CurrentPlayAbort", [] { return ddzProject::CurrentPlayAbort(); }, DDZ_FAIL},
        {"manager_DataEntryTryGold", [] { return ddzProject::manager_DataEntryTryGold(10); }, DDZ_FAIL},
        {"getPlayGameCount", [] { return ddzProject::getPlayGameCount(0); }, DDZ_FAIL},
        {"getExp", [] { return ddzProject::getExp(); }, DDZ_FAIL},
        {"manager_SetMyInfo", [] { return ddzProject::manager_SetMyInfo("x", 1); }, DDZ_FAIL},
        {"manager_SetCurrentPlayMode", [] { return ddzProject::manager_SetCurrentPlayMode(1010); }, DDZ_FAIL},
        {"getGameInfo", [&] { return ddzProject::getGameInfo(1010, &rules); }, DDZ_FAIL},
        {"manager_OpenPlayMode", [] { return ddzProject::manager_OpenPlayMode(4020); }, DDZ_FAIL},
        {"manager_GetPlayMode", [] { return ddzProject::manager_GetPlayMode(4010); }, DDZ_FAIL},
        {"GetRenWuTry", [] { return ddzProject::GetRenWuTry(701); }, DDZ_FAIL},
        {"GetRenWuUsed", [] { return ddzProject::GetRenWuUsed(701); }, DDZ_FAIL},
        {"manager_GetddzRenWuUsed", [] { return ddzProject::manager_GetddzRenWuUsed(701); }, DDZ_FAIL},
        {"manager_GetddzLianXuUsed", [] { return ddzProject::manager_GetddzLianXuUsed(0); }, DDZ_FAIL},
        {"manager_GetddzLianXuTry", [] { return ddzProject::manager_GetddzLianXuTry(); }, DDZ_FAIL},
        {"manager_ExchangeNoteCard", [] { return ddzProject::manager_ExchangeNoteCard(1); }, DDZ_FAIL},
        {"manager_CheckAwardModeUsed", [] { return ddzProject::manager_CheckAwardModeUsed(1); }, DDZ_FAIL},
        {"manager_GetNoteCardIsUsed", [] { return ddzProject::manager_GetNoteCardIsUsed(0); }, DDZ_FAIL},
        // The listed exceptions answer 0.
        {"GetRenWuPlayCount", [] { return ddzProject::GetRenWuPlayCount(701); }, 0},
        {"GetRenWuGold", [] { return ddzProject::GetRenWuGold(701); }, 0},
        {"GetTSOutCardType", [] { return ddzProject::GetTSOutCardType(); }, 0},
        {"manager_DataEntryTryNoteCard", [] { return ddzProject::manager_DataEntryTryNoteCard(2414); }, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.name;
    // Neither refused call that received the count's address may have written to it.
    EXPECT_EQ(count, 1);

    UserInfo_st info{};
    EXPECT_EQ(ddzProject::manager_GetPlayerInfo(&info, 1), -1);
    Manager_Account account;
    // The fill makes the later zero checks meaningful: a field the call left alone would still
    // hold the pattern, not 0.
    std::memset(&account, 0x5A, sizeof account);
    EXPECT_EQ(ddzProject::manager_GetPlayEndAccount(&account), DDZ_FAIL);
    EXPECT_EQ(account.m_BottomBaseScore, 0);  // cleared even when refused
    EXPECT_EQ(account.m_RightRemanderScore, 0);
}

TEST(FacadeGuard, ValidateCardTypePassesOnlyPlayTypes) {
    // Both edges are covered: 1 and 14 come back unchanged, while 0 and 15 turn into -1, as do the
    // negative values.
    for (int t = -3; t <= 16; ++t) EXPECT_EQ(ValidateCardType(t), (t >= 1 && t <= 14) ? t : -1) << t;
}

TEST(FacadeStart, AnUnusableFolderStillStartsTheLogicButSavesNothing) {
    // No fixture runs here, so the clock pinned now has to be released at the end of the test.
    PinClock(ft::kT0);
    // A regular file where the folder should be: the database cannot be opened.
    char pattern[] = "/tmp/ddz-facade-file-XXXXXX";
    // mkstemp creates the file and overwrites the X characters in place, so pattern must be a
    // writable array and holds the real path from here on.
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    // The -1 reports the storage, not the logic: the session exists all the same, as the next
    // check shows.
    EXPECT_EQ(ddzProject::Init(pattern), -1);
    EXPECT_NE(ddzProject::Session(), nullptr);
    // 0 is the real answer for a seat that has been dealt nothing; without a session the same call
    // answers DDZ_FAIL.
    EXPECT_EQ(ddzProject::GetCardsCount(1), 0);  // guarded operations work
    EXPECT_EQ(ddzProject::manager_DataEntryTryGold(5), -1);  // the save is refused
    EXPECT_EQ(ft::UserCoins(), ft::kDefaultCoins + 5);          // but the coins changed in memory
    EXPECT_EQ(ddzProject::Init(nullptr), -1);
    // Undone by hand in this order: the session ends first, then the folder setting is reset and
    // the file that stood in for the folder is removed.
    ddzProject::UnInit();
    SetTempFloder(nullptr);
    unlink(pattern);
    UnpinClock();
}

// Starts each test from the same position: mode 1010, landlord decided, the user to play.
class FacadeRefusals : public FacadeTest {
protected:
    // The base set-up goes first because dealing needs its session. The size check is fatal, and a
    // fatal failure here keeps the test body from running on a wrong position. The 20 cards are
    // the 17 dealt plus the 3 bottom cards.
    void SetUp() override {
        FacadeTest::SetUp();
        Deal(1010);
        UserLandlord();  // the user holds 20 cards and leads
        hand_ = HandOf(SEAT_CENTER);
        ASSERT_EQ(hand_.size(), 20u);
    }
    // A copy of the hand as dealt. It does not follow later SetHand calls, so tests that replace
    // the hand take their own snapshot.
    std::vector<CCard> hand_;
};

TEST_F(FacadeRefusals, SelectionsOutsideTheUsersHandSizeAreRefused) {
    std::vector<CCard> buffer(hand_);
    // Padded to 24 so that the counts 21 and 24 still have cards behind them; the refusal is then
    // about the count and not about memory past the end.
    buffer.resize(24, CCard{0, 3});
    int n = 0;
    for (int count : {0, -1, 21, 24, INT_MIN}) {
        EXPECT_EQ(ddzProject::CheckingCards(count, buffer.data()), DDZ_FAIL) << count;
        EXPECT_EQ(ddzProject::CheckingCardsOnlyCheckType(count, buffer.data()), DDZ_FAIL) << count;
        // The count parameter is narrower here, hence the cast. 21, 24 and -1 survive it, but
        // INT_MIN keeps only its low byte and arrives as 0, which is refused as well.
        EXPECT_EQ(ddzProject::ChangeLaiziCards(static_cast<signed char>(count), buffer.data(), 2, buffer.data()),
                  DDZ_FAIL)
            << count;
        // CardsPrompt can write a new count through the pointer, so each value is loaded afresh
        // and compared after the refusal.
        n = count;
        EXPECT_EQ(ddzProject::CardsPrompt(&n, buffer.data()), DDZ_FAIL) << count;
        EXPECT_EQ(n, count);
    }
    // The count is a valid 1 in these calls, which leaves the null pointer as the only reason to
    // refuse.
    EXPECT_EQ(ddzProject::CheckingCards(1, nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::CheckingCardsOnlyCheckType(1, nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::ChangeLaiziCards(1, nullptr, 2, buffer.data()), DDZ_FAIL);
    EXPECT_EQ(ddzProject::ChangeLaiziCards(1, buffer.data(), 2, nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::CardsPrompt(nullptr, buffer.data()), DDZ_FAIL);
    // The loop left INT_MIN in n; without this reset the count alone would explain the refusal.
    n = 1;
    EXPECT_EQ(ddzProject::CardsPrompt(&n, nullptr), DDZ_FAIL);

    // The user's check is bounded by the user's hand, not 20: with 5 cards
    // left, 6 is refused. The readers of any seat's play are not.
    SetHand(SEAT_CENTER, "3,4,5,6,7");
    // Six cards despite the name. The first five match the hand and pass as a straight; asking for
    // all six exceeds the five-card hand in CheckingCards, while CheckingCardsOnlyCheckType still
    // sees the straight 3 to 8.
    const std::vector<CCard> five = Cards("3,4,5,6,7,8");
    EXPECT_EQ(ddzProject::CheckingCards(5, five.data()), CT_SingleS);
    EXPECT_EQ(ddzProject::CheckingCards(6, five.data()), DDZ_FAIL);
    EXPECT_EQ(ddzProject::CheckingCardsOnlyCheckType(6, five.data()), CT_SingleS);
}

TEST_F(FacadeRefusals, CheckingLeavesTheCallersCardsAsTheyWere) {
    SetHand(SEAT_CENTER, "3,3,9,9,K");
    const std::vector<CCard> pair = {CCard{1, 9}, CCard{0, 9}};
    // The calls get a copy, so that pair remains as the reference to compare with.
    std::vector<CCard> asked = pair;
    EXPECT_EQ(ddzProject::CheckingCards(2, asked.data()), CT_Double);
    EXPECT_TRUE(SameCards(asked, pair));
    EXPECT_EQ(ddzProject::CheckingCardsOnlyCheckType(2, asked.data()), CT_Double);
    EXPECT_TRUE(SameCards(asked, pair));
    // Both cards are in the hand, so the -1 is about the combination: a 3 and a K form no play.
    const std::vector<CCard> none = Cards("3,K");
    EXPECT_EQ(ddzProject::CheckingCards(2, none.data()), -1);
}

TEST_F(FacadeRefusals, UserPlaysThatAreNoSelectionOfTheHandChangeNothing) {
    SetHand(SEAT_CENTER, "3,4,5,6,7,9,9");
    const std::vector<CCard> before = HandOf(SEAT_CENTER);
    // The count is kept apart from the cards so that a row can claim more or fewer than it lists,
    // such as one card with a count of 21.
    struct Case {
        const char* name;
        std::vector<CCard> cards;
        int count;
    };
    // Each row breaks one condition. The two nines in the hand differ in colour, so naming colour
    // 0 twice asks for a card that is there once; likewise the only 3 is not of colour 3.
    const Case cases[] = {
        {"a card not in the hand", Cards("8"), 1},
        {"one card twice", {CCard{0, 9}, CCard{0, 9}}, 2},
        {"a colour the hand lacks", {CCard{3, 3}}, 1},
        {"no cards", Cards("3"), 0},
        {"a negative count", Cards("3"), -5},
        {"more than the hand", Cards("3,4,5,6,7,9,9,10"), 8},
        {"more than 20", Cards("3"), 21},
        {"not a play", Cards("3,9"), 2},
    };
    for (const Case& c : cases) {
        std::vector<CCard> buffer = c.cards;
        buffer.resize(MAX_PLAY_CARDS);
        int n = c.count;
        // The count is passed by address and so reloaded for each row. Hand and turn are checked
        // after each refusal, since the rows share one round and a change would spoil those that
        // follow.
        EXPECT_EQ(ddzProject::PlayingCards(&n, buffer.data(), SEAT_CENTER, -1), -1) << c.name;
        EXPECT_TRUE(SameCards(HandOf(SEAT_CENTER), before)) << c.name;
        EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), SEAT_CENTER) << c.name;
    }
    int n = 1;
    EXPECT_EQ(ddzProject::PlayingCards(nullptr, hand_.data(), SEAT_CENTER, -1), DDZ_FAIL);
    EXPECT_EQ(ddzProject::PlayingCards(&n, nullptr, SEAT_CENTER, -1), DDZ_FAIL);
    // Shows that the refusals left the round playable: the pair is still in the hand and it is
    // still the user's turn.
    EXPECT_EQ(UserPlays("9,9"), CT_Double);  // a real play still goes through
}

TEST_F(FacadeRefusals, MovesOutOfTurnAreRefusedOrGoToTheSeatToPlay) {
    SetHand(SEAT_CENTER, "3,4,5,6,7,9,9,J");
    const std::vector<CCard> before = HandOf(SEAT_CENTER);
    // The user is to play: no computer moves in the user's place.
    for (int seat : {0, 2, 3, 7, -1, 1001}) {
        EXPECT_EQ(ComputerMoves(seat), -1) << seat;
        EXPECT_TRUE(SameCards(HandOf(SEAT_CENTER), before)) << seat;
        EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), SEAT_CENTER) << seat;
    }
    // Moves the turn on to the right seat, which the second half of the test depends on.
    ASSERT_EQ(UserPlays("3"), CT_Single);
    ASSERT_EQ(ddzProject::GetWhoCurrentPlay(), SEAT_RIGHT);
    // A computer's turn: the user's play and the user's automatic play are
    // refused, the wrong computer's seat plays for the right one.
    EXPECT_EQ(UserPlays("4"), -1);
    CCard cards[MAX_PLAY_CARDS] = {};
    int n = 0;
    EXPECT_EQ(ddzProject::PlayingCards(&n, cards, AUTO_PLAY_USER, -1), -1);
    // A number that is no seat is refused even while a computer is to play, unlike the other
    // computer's seat below.
    EXPECT_EQ(ComputerMoves(7), -1);
    const int rightBefore = ddzProject::GetCardsCount(SEAT_RIGHT);
    const int leftBefore = ddzProject::GetCardsCount(SEAT_LEFT);
    // Left is asked but right is to play, so right makes the move: the turn passes to left, whose
    // card count stays the same. Right's count may stay equal too, because a pass is a valid
    // answer and returns 0, not -1.
    EXPECT_NE(ComputerMoves(SEAT_LEFT), -1);
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), SEAT_LEFT);
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_LEFT), leftBefore);
    EXPECT_LE(ddzProject::GetCardsCount(SEAT_RIGHT), rightBefore);
}

TEST_F(FacadeRefusals, NullOutPointersAndUnknownArgumentsAreRefused) {
    CCard* p = nullptr;
    // One pointer is null in each of the three calls, so every position is tested by itself.
    EXPECT_EQ(ddzProject::GetCards(nullptr, &p, &p), DDZ_FAIL);
    EXPECT_EQ(ddzProject::GetCards(&p, nullptr, &p), DDZ_FAIL);
    EXPECT_EQ(ddzProject::GetCards(&p, &p, nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::GetLandlordCards(nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::GetMyCurrentCardsTable(nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::getGameInfo(1010, nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::manager_GetPlayEndAccount(nullptr), DDZ_FAIL);
    EXPECT_EQ(ddzProject::manager_GetPlayerInfo(nullptr, 1), -1);
    EXPECT_EQ(ddzProject::MyCurrentCardsPrompt(nullptr, 0), DDZ_FAIL);
    EXPECT_GE(ddzProject::MyCurrentCardsPrompt(nullptr, 1), 0);  // counting writes nothing
    for (int seat : {-1, 3, 100}) EXPECT_EQ(ddzProject::GetCardsCount(seat), -1) << seat;
    // Kept because an accepted answer can raise the multiple; a refused kind must not.
    const int multiple = ddzProject::GetCurrentMultiples();
    for (int kind : {-1, 3, 1002}) EXPECT_EQ(ddzProject::SetMyGrabLandlord(kind), -1) << kind;
    EXPECT_EQ(ddzProject::GetCurrentMultiples(), multiple);
    // Kinds 0 to 3 are the valid ones, so 4 is the first value past the range.
    for (int kind : {-1, 4, 99}) EXPECT_EQ(ddzProject::getPlayGameCount(kind), -1) << kind;
}

TEST_F(FacadeTest, NoMoveBeforeTheLandlordNorAfterTheWinner) {
    Deal(1010);
    CCard cards[MAX_PLAY_CARDS] = {};
    int n = 0;
    // The deal alone gives nobody the turn; it is set once the landlord is decided.
    EXPECT_EQ(ddzProject::GetWhoCurrentPlay(), -1);
    EXPECT_EQ(ddzProject::PlayingCards(&n, cards, AUTO_PLAY_USER, -1), -1);
    for (int seat : {0, 1, 2, 3}) EXPECT_EQ(ComputerMoves(seat), -1) << seat;
    EXPECT_EQ(ddzProject::CheckCurrentPlayEnd(), -1);  // empty of nothing: no winner yet

    UserLandlord();
    // Set after the landlord is decided, because the landlord also receives the bottom cards; a
    // hand set earlier would not stay at these five.
    SetHand(SEAT_CENTER, "3,4,5,6,7");
    ASSERT_EQ(UserPlays("3,4,5,6,7"), CT_SingleS);
    ASSERT_EQ(ddzProject::CheckCurrentPlayEnd(), SEAT_CENTER);
    // The round is over, so the farmers' counts must stay at these values however often a computer
    // is asked to move.
    const int left = ddzProject::GetCardsCount(SEAT_LEFT);
    const int right = ddzProject::GetCardsCount(SEAT_RIGHT);
    for (int seat : {0, 2, 3}) EXPECT_EQ(ComputerMoves(seat), -1) << seat;
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_LEFT), left);
    EXPECT_EQ(ddzProject::GetCardsCount(SEAT_RIGHT), right);
}

// Ids that are no exchange, and an activation without a card-counter item,
// are refused and take nothing.
TEST_F(FacadeTest, DormantOffersRefuseWhatIsNoOffer) {
    for (int id : {701, 751, 2010, 4051}) {
        EXPECT_EQ(ddzProject::manager_CheckAwardModeUsed(id), DDZ_FAIL) << id;
    }
    EXPECT_EQ(ddzProject::manager_ExchangeNoteCard(1), DDZ_FAIL);
    // A refusal code does not prove that nothing was charged, so the balance is compared with the
    // starting coins.
    EXPECT_EQ(ft::UserCoins(), ft::kDefaultCoins);
}

}  // namespace
