// The live modes replay unchanged: the same pinned-clock rounds in every mode a
// screen can choose (the rooms, the wild-card rooms and the endgame levels),
// played through the session the way the table drives it, with every
// selection, every move and every settlement folded into one line a round and
// compared with the table below.
//
// The dormant contests and the unlimited-doubling mode set themselves up on
// every mode selection and step in at every deal, every settlement and every
// leaving; this table was taken from the session before they were built, so a
// difference here means they leaked into a live mode.
//
// When a change elsewhere legitimately changes the live play (the computer
// players' rules, the endgame levels' deals), take the table again from that
// change without the dormant modes' hooks: run this test with
// DDZ_GOLDEN_PRINT=1 and paste the printed rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "session/single_game.h"

namespace {

// Base for the pinned time. A block adds its mode to it, so mode 1010 runs at 1767226610 and mode
// 4010 at 1767229610, while the block that switches rooms uses the base itself. Changing it moves
// all blocks to other clock values, and kGolden was taken with this one.
constexpr int64_t kClock = 1767225600;  // a fixed day
// Upper bound on the moves of one round, so a round that keeps reporting "not over" still ends and
// gives a row instead of hanging the test.
constexpr int kMaxMoves = 400;
// Counts deals in total, the first one included: after 20 deals without a lord, Round gives up and
// writes its row without any play.
constexpr int kMaxRedeals = 20;

// Running 32-bit FNV-1a hash that squeezes a round's deals, calls and moves into one number. The
// result depends on the order of the Add calls as well as on the values, so swapping two Add calls
// in Runner changes the moves column even when the play is the same.
class Digest {
public:
    // Feeds eight bytes per value, lowest first, whatever the size of the caller's type. The fixed
    // width keeps neighbouring values from running together, and the shifts make the result
    // independent of the machine's byte order. A negative int is widened with its sign, so -1 goes
    // in as eight 0xFF bytes.
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= static_cast<uint32_t>((v >> (8 * i)) & 0xFF);
            // The multiplication is unsigned and wraps modulo 2^32, which the hash relies on.
            h_ *= 16777619u;
        }
    }
    uint32_t Value() const { return h_; }

private:
    // The FNV-1a starting value. Round assigns a new Digest to get back to it.
    uint32_t h_ = 2166136261u;
};

// Drives one session through consecutive rounds. Round is the entry point: it selects the mode,
// deals, calls Bid, Double and Move as needed, and appends one text row. The session is kept
// between rounds, so coins, game counts and grade carry over and the order of the Round calls is
// part of the result.
struct Runner {
    std::unique_ptr<SingleGame> game = std::make_unique<SingleGame>();
    std::vector<std::string> rows;
    // Digest of the current round only. Bid, Double and Move add to it, and Round resets it and
    // prints its value.
    Digest moves;

    // The bidding as the table asks it: the user first, then right, left and
    // the user again; false when nobody called.
    bool Bid() {
        // Opens the bidding before any seat answers. Round makes the same call on the path that
        // leaves during the bidding.
        game->GetGrabLordFrist();
        static constexpr int kOrder[4] = {1, 2, 0, 1};
        // Seat 1 is the user and stands twice in the order, so the user is asked again only if the
        // first three answers settled nothing.
        for (int seat : kOrder) {
            if (seat == 1) {
                // The user's answer is drawn: an even number gives 1, an odd one 0. It is not
                // added to the digest, so it shows there only through what follows from it. An
                // extra GetMyRand call anywhere in this driver may shift later draws and with them
                // the rows.
                game->SetmyGrabLord(GetMyRand() % 2 == 0 ? 1 : 0);
            } else {
                moves.Add(game->GetAICallLord(seat));
            }
            // Asked after each answer, since one call may already settle the matter. 0 means go on
            // asking, 1 means a lord is decided, and any other value ends the bidding without one,
            // which makes Round deal again.
            const int state = game->CheckisDecideLord();
            if (state != 0) return state == 1;
        }
        // Reached only when all four answers left the state at 0. Anything but 1 now counts as
        // nobody having called.
        return game->CheckisDecideLord() == 1;
    }

    // The doubling step between the bidding and the first move. The user doubles when the draw is
    // a multiple of 4, passing 2 to the same setter that takes 0 or 1 in Bid. Seats 0 and 2 then
    // decide in that order, and their answers go into the digest.
    void Double() {
        if (GetMyRand() % 4 == 0) game->SetmyGrabLord(2);
        moves.Add(game->DecisionCallDouble(0));
        moves.Add(game->DecisionCallDouble(2));
    }

    // One move of the seat to play (the user's hand by the computer's rules);
    // false once the round is over or cannot go on.
    bool Move() {
        const int seat = game->m_nCurrentPlayer;
        // A seat outside 0 to 2 ends the round before CardsPlaying is called, so nothing is added
        // to the digest for this attempt.
        if (seat < 0 || seat > 2) return false;
        CCard cards[MAX_PLAY_CARDS] = {};
        int count = 0;
        // Seat 1 is replaced by AUTO_PLAY_USER so that the user's hand is played automatically.
        // The digest still records the real seat number.
        const int r = game->CardsPlaying(&count, cards, seat == 1 ? AUTO_PLAY_USER : seat, -1);
        // Seat, result and count go in before the result is tested, so a failed call (-1) also
        // leaves its mark on the digest.
        moves.Add(seat);
        moves.Add(r);
        moves.Add(count);
        // Packs a card into one number: value 5 with color 2 gives 42. Two different cards cannot
        // collide as long as color stays within 0 to 7. The MAX_PLAY_CARDS bound keeps the loop
        // inside the array even if count is larger, and a count of zero or less adds no cards.
        for (int i = 0; count > 0 && i < count && i < MAX_PLAY_CARDS; ++i) moves.Add(cards[i].value * 8 + cards[i].color);
        if (r == -1) return false;
        // -1 means the round is still running. Any other value makes this return false, which ends
        // the move loop in Round.
        return game->CheckisCurrentPlayEnd() == -1;
    }

    // leaveAfter: -1 plays the round out; 0 leaves during the bidding (after
    // the user's first bid); n > 0 leaves after n moves.
    void Round(int mode, int index, int leaveAfter) {
        // Starts every row's hash afresh, so a difference in one round does not by itself alter
        // the hashes after it. Later rows can still change through the state the session carries
        // over.
        moves = Digest();
        const int selected = game->SetGamePlayMode(mode);
        // Read after the mode selection, so it includes what selecting the mode does to the coins.
        // Level 4030 starts from 10000, yet its rows show 9500 and then 9000.
        const int coinsAtSelection = game->Get_Score();
        bool dealt = false;
        for (int attempt = 0; attempt < kMaxRedeals && !dealt; ++attempt) {
            game->NewGame();
            // All three hands are hashed right after the deal, before anyone bids. Deals thrown
            // away because nobody called are therefore part of the digest too.
            for (int seat = 0; seat < 3; ++seat) {
                PlayingCards* hand = game->GetUserClassForFlags(seat);
                for (int i = 0; i < hand->m_nCardsCount; ++i) moves.Add(hand->CardAt(i).value * 8 + hand->CardAt(i).color);
            }
            moves.Add(game->m_current_laiziValue);
            // Zero means this round has no bidding and goes straight to play. The same check
            // further down skips the doubling. It is tested before leaveAfter, so in such a mode a
            // leaveAfter of 0 would not make the user bid.
            if (game->CheckisCrarck() == 0) {
                dealt = true;
            } else if (leaveAfter == 0) {
                // The user calls once and the bidding is left there: no other seat is asked and
                // CheckisDecideLord is not consulted. Setting dealt only ends the deal loop; the
                // play below is skipped because leaveAfter is 0.
                game->GetGrabLordFrist();
                game->SetmyGrabLord(1);
                dealt = true;
            } else {
                dealt = Bid();
            }
        }
        // A negative m_nCurrentLord means no seat became lord, so there is nothing to play. The
        // row is written all the same.
        if (leaveAfter != 0 && game->m_nCurrentLord >= 0) {
            if (game->CheckisCrarck() != 0) Double();
            // With leaveAfter 5 the loop makes at most five moves, i from 0 to 4. With -1 only
            // kMaxMoves or the end of the round stops it.
            for (int i = 0; i < kMaxMoves && (leaveAfter < 0 || i < leaveAfter); ++i) {
                if (!Move()) break;
            }
        }
        // Leaving is called for every leaveAfter of 0 or more, even if Move ended the round before
        // the moves were used up. In the row "1010 r5" it takes the user from 24800 to 23300
        // coins. A round played out gets no closing call here.
        if (leaveAfter >= 0) moves.Add(game->CurrentPlayAbort());

        const SingleGame& g = *game;
        char line[512];
        // The twelve acct numbers follow the argument order, m_BottomBaseScore to
        // m_RightRemanderScore. They can be checked by hand: in the first "1010 r1" row the user
        // has 80000 coins, gains 16000 and pays the sixth number, 1600, which gives coins=94400.
        // The last pair, lvl, is the setting of this mode and of mode + 10, which for a level is
        // the next level's number. Any change to this format, even a space, makes all rows differ
        // from kGolden.
        std::snprintf(line, sizeof line,
                      "%d r%d sel=%d coins0=%d lord=%d win=%d mult=%d moves=%08x acct=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d "
                      "coins=%d games=%d/%d wins=%d/%d high=%d grade=%d lvl=%d/%d",
                      mode, index, selected, coinsAtSelection, g.m_nCurrentLord, g.m_WinnerSeat,
                      g.m_CurrentMultipleCount, moves.Value(), g.m_BottomBaseScore, g.m_MultipleCount,
                      g.m_BombMultiCount, g.m_springCount, g.m_UnspringCount, g.m_VerbScore, g.m_LeftScoreCount,
                      g.m_LeftRemanderScore, g.m_CenterScoreCount, g.m_CenterRemanderScore, g.m_RightScoreCount,
                      g.m_RightRemanderScore, g.Get_Score(), g.m_PlayCount, g.m_AllPlayCount, g.m_WinCount,
                      g.m_AllWinCount, g.m_HighRoomWinCount, g.m_Grade, game->GetOpenAndClosePlayMode(mode),
                      game->GetOpenAndClosePlayMode(mode + 10));
        rows.push_back(line);
    }
};

// Every live mode in a fresh session on its own pinned clock, so that a
// change of one mode's play shows in that mode's rows only.
std::vector<std::string> PlayGoldenRounds() {
    struct Block {
        int mode;
        int coins;
    };
    // Starting coins for each room. Some sessions run dry on purpose of the numbers: mode 1020
    // starts with 250000 and loses all of it in its first round, so its later rows also cover
    // rounds begun with no coins.
    static constexpr Block kRooms[] = {{1010, 80000}, {1020, 250000}, {1030, 400000},
                                       {1040, 900000}, {8001, 20000},  {8002, 900000}};
    std::vector<std::string> rows;
    // Collects a block's rows and releases the clock. It pairs with the PinClock at the start of
    // the block, so a new block needs both; without this call the pinned time would outlast the
    // block.
    auto finish = [&](Runner& runner) {
        rows.insert(rows.end(), runner.rows.begin(), runner.rows.end());
        UnpinClock();
    };
    for (const Block& b : kRooms) {
        // Pinned before the session is created, so that whatever the session takes from the time,
        // from its construction on, is the same in every run.
        PinClock(kClock + b.mode);
        Runner runner;
        runner.game->Init();
        // Must come before the first Round, which reports the coins as coins0. Later rounds go on
        // with what the previous one left: "1010 r1" ends with 94400 and "1010 r2" starts with it.
        runner.game->Set_Score(b.coins);
        for (int i = 1; i <= 3; ++i) runner.Round(b.mode, i, -1);
        runner.Round(b.mode, 4, 5);  // leaves after five moves
        runner.Round(b.mode, 5, 0);  // leaves during the bidding
        // A full round after two early departures, so that anything a departure leaves behind in
        // the session shows up in normal play.
        runner.Round(b.mode, 6, -1);
        finish(runner);
    }
    // Eleven levels, 4010 to 4110 in steps of 10, with two rows each: one round played out and one
    // left after three moves.
    for (int level = 4010; level <= 4110; level += 10) {
        PinClock(kClock + level);
        Runner runner;
        runner.game->Init();
        runner.game->Set_Score(10000);
        // Sets the level's entry to 1 before it is selected. The rows show it as the first lvl
        // number, 1/0.
        runner.game->SetOpenAndClosePlayMode(level, 1);
        runner.Round(level, 1, -1);
        runner.Round(level, 2, 3);
        finish(runner);
    }
    // Switching between the rooms from round to round, the way a player moves
    // between the lobby's rooms.
    PinClock(kClock);
    Runner runner;
    runner.game->Init();
    runner.game->Set_Score(700000);
    // Modes 1010 and 8001 each come up twice, so the mode alone does not identify a row here; the
    // running index does.
    static constexpr int kSequence[] = {1010, 8002, 1040, 8001, 1020, 1030, 8001, 1010};
    int index = 0;
    for (int mode : kSequence) {
        ++index;
        // Rounds 3 and 6 are left after four moves and the others are played out, so mode changes
        // follow both kinds of ending. These eight rows come last, after 36 for the rooms and 22
        // for the levels, 66 in all, and kGolden must keep that order.
        runner.Round(mode, index, index % 3 == 0 ? 4 : -1);
    }
    finish(runner);
    return rows;
}

// clang-format off
const char* const kGolden[] = {
    "1010 r1 sel=0 coins0=80000 lord=0 win=1 mult=32 moves=9d689e2a acct=500,32,1,1,1,1600,-32000,0,16000,94400,16000,87885 coins=94400 games=1/1 wins=1/1 high=0 grade=2 lvl=0/0",
    "1010 r2 sel=0 coins0=94400 lord=0 win=1 mult=8 moves=43523750 acct=500,8,1,1,1,400,-8000,21711,4000,98000,4000,10638 coins=98000 games=2/2 wins=2/2 high=0 grade=4 lvl=0/0",
    "1010 r3 sel=0 coins0=98000 lord=1 win=2 mult=64 moves=1ec80248 acct=500,64,1,1,1,3200,32000,50511,-64000,30800,32000,39438 coins=30800 games=3/3 wins=2/2 high=0 grade=5 lvl=0/0",
    "1010 r4 sel=0 coins0=30800 lord=1 win=0 mult=4 moves=faa94d46 acct=500,12,1,1,1,0,3000,53511,-6000,24800,3000,42438 coins=24800 games=4/4 wins=2/2 high=0 grade=5 lvl=0/0",
    "1010 r5 sel=0 coins0=24800 lord=1 win=0 mult=2 moves=51edc045 acct=500,3,1,1,1,0,750,54261,-1500,23300,750,43188 coins=23300 games=5/5 wins=2/2 high=0 grade=5 lvl=0/0",
    "1010 r6 sel=0 coins0=23300 lord=0 win=1 mult=32 moves=c4817d3c acct=500,32,2,1,1,3200,-64000,0,32000,52100,32000,71988 coins=52100 games=6/6 wins=3/3 high=0 grade=7 lvl=0/0",
    "1020 r1 sel=0 coins0=250000 lord=1 win=2 mult=64 moves=04530c08 acct=1000,64,2,1,1,12800,125000,200559,-250000,0,125000,197298 coins=0 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "1020 r2 sel=0 coins0=0 lord=0 win=1 mult=8 moves=8e35bc4b acct=1000,8,2,1,1,1600,-32000,166959,16000,14400,16000,211698 coins=14400 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "1020 r3 sel=0 coins0=14400 lord=0 win=0 mult=8 moves=7bb9a30b acct=1000,8,2,1,1,1600,28800,194959,-14400,0,-14400,196498 coins=0 games=3/3 wins=1/1 high=0 grade=4 lvl=0/0",
    "1020 r4 sel=0 coins0=0 lord=1 win=0 mult=64 moves=e5e4c5cc acct=1000,384,1,1,1,0,1,194960,-1,0,1,196499 coins=0 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "1020 r5 sel=0 coins0=0 lord=1 win=0 mult=2 moves=aa4eb02c acct=1000,3,1,1,1,0,1,194961,-1,0,1,196500 coins=0 games=5/5 wins=1/1 high=0 grade=4 lvl=0/0",
    "1020 r6 sel=0 coins0=0 lord=1 win=0 mult=64 moves=72651f9c acct=1000,64,1,2,1,12800,1,188562,-1,0,1,190101 coins=0 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "1030 r1 sel=0 coins0=400000 lord=0 win=0 mult=4 moves=5d748420 acct=2000,4,2,1,1,1600,32000,371114,-16000,382400,-16000,310622 coins=382400 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "1030 r2 sel=0 coins0=382400 lord=0 win=2 mult=8 moves=94c572ab acct=2000,8,2,1,1,3200,-64000,303914,32000,411200,32000,339422 coins=411200 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "1030 r3 sel=0 coins0=411200 lord=0 win=0 mult=8 moves=76758473 acct=2000,8,2,1,1,3200,64000,364714,-32000,376000,-32000,304222 coins=376000 games=3/3 wins=1/1 high=0 grade=4 lvl=0/0",
    "1030 r4 sel=0 coins0=376000 lord=1 win=0 mult=8 moves=4e3a5206 acct=2000,24,1,1,1,0,24000,388714,-48000,328000,24000,328222 coins=328000 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "1030 r5 sel=0 coins0=328000 lord=1 win=0 mult=2 moves=258b5dcc acct=2000,3,1,1,1,0,3000,391714,-6000,322000,3000,331222 coins=322000 games=5/5 wins=1/1 high=0 grade=4 lvl=0/0",
    "1030 r6 sel=0 coins0=322000 lord=0 win=2 mult=16 moves=ecccf906 acct=2000,16,2,1,1,6400,-128000,257314,64000,379600,64000,388822 coins=379600 games=6/6 wins=2/2 high=0 grade=6 lvl=0/0",
    "1040 r1 sel=0 coins0=900000 lord=0 win=2 mult=32 moves=f00361e7 acct=3000,32,2,2,1,38400,-768000,0,384000,1245600,384000,1024964 coins=1245600 games=1/1 wins=1/1 high=1 grade=2 lvl=0/0",
    "1040 r2 sel=0 coins0=1245600 lord=1 win=1 mult=64 moves=db2bd159 acct=3000,64,1,1,1,19200,-192000,424181,384000,1610400,-192000,813764 coins=1610400 games=2/2 wins=2/2 high=2 grade=4 lvl=0/0",
    "1040 r3 sel=0 coins0=1610400 lord=0 win=0 mult=8 moves=97005093 acct=3000,8,2,1,1,4800,96000,1115381,-48000,1557600,-48000,760964 coins=1557600 games=3/3 wins=2/2 high=2 grade=5 lvl=0/0",
    "1040 r4 sel=0 coins0=1557600 lord=1 win=0 mult=8 moves=1e04c3d0 acct=3000,24,1,1,1,0,36000,1151381,-72000,1485600,36000,796964 coins=1485600 games=4/4 wins=2/2 high=2 grade=5 lvl=0/0",
    "1040 r5 sel=0 coins0=1485600 lord=1 win=0 mult=2 moves=0716cc6d acct=3000,3,1,1,1,0,4500,1155881,-9000,1476600,4500,801464 coins=1476600 games=5/5 wins=2/2 high=2 grade=5 lvl=0/0",
    "1040 r6 sel=0 coins0=1476600 lord=1 win=2 mult=64 moves=a42830a2 acct=3000,64,1,1,1,19200,192000,1328681,-384000,1073400,192000,974264 coins=1073400 games=6/6 wins=2/2 high=2 grade=6 lvl=0/0",
    "8001 r1 sel=0 coins0=20000 lord=0 win=0 mult=16 moves=81ca33de acct=500,16,1,1,1,800,16000,96911,-8000,11200,-8000,67777 coins=11200 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "8001 r2 sel=0 coins0=11200 lord=0 win=2 mult=32 moves=58c9d4b1 acct=500,32,1,2,1,3200,-64000,29711,32000,40000,32000,96577 coins=40000 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "8001 r3 sel=0 coins0=40000 lord=1 win=2 mult=64 moves=f451faa3 acct=500,64,1,1,1,3200,20000,48111,-40000,0,20000,114977 coins=0 games=3/3 wins=1/1 high=0 grade=4 lvl=0/0",
    "8001 r4 sel=0 coins0=0 lord=1 win=0 mult=32 moves=8d7549c1 acct=500,96,1,1,1,0,1,48112,-1,0,1,114978 coins=0 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "8001 r5 sel=0 coins0=0 lord=1 win=0 mult=2 moves=39a8ee0a acct=500,3,1,1,1,0,1,48113,-1,0,1,114979 coins=0 games=5/5 wins=1/1 high=0 grade=4 lvl=0/0",
    "8001 r6 sel=0 coins0=0 lord=0 win=0 mult=4 moves=6ab3ba2e acct=500,4,2,1,1,400,1,47914,-1,0,1,114780 coins=0 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "8002 r1 sel=0 coins0=900000 lord=1 win=0 mult=64 moves=3bd20ed7 acct=1000,64,1,1,1,6400,64000,644946,-128000,765600,64000,633384 coins=765600 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "8002 r2 sel=0 coins0=765600 lord=0 win=2 mult=8 moves=ebb1f762 acct=1000,8,4,1,1,3200,-64000,577746,32000,794400,32000,662184 coins=794400 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "8002 r3 sel=0 coins0=794400 lord=0 win=2 mult=8 moves=87b073d2 acct=1000,8,2,1,1,1600,-32000,544146,16000,808800,16000,676584 coins=808800 games=3/3 wins=2/2 high=0 grade=5 lvl=0/0",
    "8002 r4 sel=0 coins0=808800 lord=1 win=0 mult=32 moves=d1820d07 acct=1000,192,1,1,1,0,96000,640146,-192000,616800,96000,772584 coins=616800 games=4/4 wins=2/2 high=0 grade=5 lvl=0/0",
    "8002 r5 sel=0 coins0=616800 lord=1 win=0 mult=2 moves=5b66c3e8 acct=1000,3,1,1,1,0,1500,641646,-3000,613800,1500,774084 coins=613800 games=5/5 wins=2/2 high=0 grade=5 lvl=0/0",
    "8002 r6 sel=0 coins0=613800 lord=0 win=2 mult=4 moves=6883fcc4 acct=1000,4,1,1,1,400,-8000,633246,4000,617400,4000,777684 coins=617400 games=6/6 wins=3/3 high=0 grade=7 lvl=0/0",
    "4010 r1 sel=0 coins0=10000 lord=1 win=2 mult=1 moves=320f0ee4 acct=500,1,4,1,1,0,0,85613,0,10000,0,74851 coins=10000 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4010 r2 sel=0 coins0=10000 lord=1 win=-1 mult=1 moves=c82e8158 acct=500,1,1,1,1,0,0,85613,0,10000,0,74851 coins=10000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4020 r1 sel=0 coins0=10000 lord=1 win=0 mult=1 moves=92ec8caa acct=500,1,1,1,1,0,0,82250,0,10000,0,79978 coins=10000 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4020 r2 sel=0 coins0=10000 lord=1 win=-1 mult=1 moves=a3ae17cb acct=500,1,1,1,1,0,0,82250,0,10000,0,79978 coins=10000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4030 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=659bb2a0 acct=500,1,1,1,1,0,0,83924,0,9500,0,70424 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4030 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=84262cf6 acct=500,1,1,1,1,0,0,83924,0,9000,0,70424 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4040 r1 sel=0 coins0=9500 lord=1 win=0 mult=1 moves=a629eb96 acct=500,1,2,1,1,0,0,86906,0,9500,0,72319 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4040 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=535708e6 acct=500,1,1,1,1,0,0,86906,0,9000,0,72319 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4050 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=01cdcceb acct=500,1,1,1,1,0,0,84727,0,9500,0,70437 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4050 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=b17187de acct=500,1,1,1,1,0,0,84727,0,9000,0,70437 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4060 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=8c8c9853 acct=500,1,1,1,1,0,0,84538,0,9500,0,71478 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4060 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=c5ec5729 acct=500,1,1,1,1,0,0,84538,0,9000,0,71478 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4070 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=3d072239 acct=500,1,1,1,1,0,0,87190,0,9500,0,79534 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4070 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=cc15683f acct=500,1,1,1,1,0,0,87190,0,9000,0,79534 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4080 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=8357e6c0 acct=500,1,1,1,1,0,0,88932,0,9500,0,72516 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4080 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=9b00d587 acct=500,1,1,1,1,0,0,88932,0,9000,0,72516 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4090 r1 sel=0 coins0=9500 lord=1 win=0 mult=1 moves=1ac84cb0 acct=500,1,1,1,1,0,0,88168,0,9500,0,72461 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4090 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=f454546a acct=500,1,1,1,1,0,0,88168,0,9000,0,72461 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4100 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=de573f00 acct=500,1,1,1,1,0,0,81544,0,9500,0,78542 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4100 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=f92f8ff9 acct=500,1,1,1,1,0,0,81544,0,9000,0,78542 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "4110 r1 sel=0 coins0=9500 lord=1 win=2 mult=1 moves=c1644c6f acct=500,1,2,1,1,0,0,82146,0,9500,0,76396 coins=9500 games=1/1 wins=0/0 high=0 grade=0 lvl=1/0",
    "4110 r2 sel=0 coins0=9000 lord=1 win=-1 mult=1 moves=42c2de26 acct=500,1,2,1,1,0,0,82146,0,9000,0,76396 coins=9000 games=2/2 wins=0/0 high=0 grade=0 lvl=1/0",
    "1010 r1 sel=0 coins0=700000 lord=1 win=0 mult=32 moves=c2789415 acct=500,32,1,1,1,1600,16000,22553,-32000,666400,16000,89417 coins=666400 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "8002 r2 sel=0 coins0=666400 lord=0 win=2 mult=32 moves=5d0289d7 acct=1000,32,1,1,1,3200,-64000,455353,32000,695200,32000,618217 coins=695200 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "1040 r3 sel=0 coins0=695200 lord=1 win=0 mult=16 moves=39ec6b14 acct=3000,96,1,1,1,0,144000,1199353,-288000,407200,144000,762217 coins=407200 games=3/3 wins=1/1 high=0 grade=3 lvl=0/0",
    "8001 r4 sel=0 coins0=407200 lord=0 win=1 mult=32 moves=c21e70ae acct=500,32,1,1,1,1600,-32000,0,16000,421600,16000,22969 coins=421600 games=4/4 wins=2/2 high=0 grade=5 lvl=0/0",
    "1020 r5 sel=0 coins0=421600 lord=0 win=0 mult=4 moves=260cf95a acct=1000,4,4,2,1,3200,64000,155411,-32000,386400,-32000,47769 coins=386400 games=5/5 wins=2/2 high=0 grade=6 lvl=0/0",
    "1030 r6 sel=0 coins0=386400 lord=1 win=0 mult=8 moves=c0c4724c acct=2000,24,1,1,1,0,24000,429411,-48000,338400,24000,321769 coins=338400 games=6/6 wins=2/2 high=0 grade=6 lvl=0/0",
    "8001 r7 sel=0 coins0=338400 lord=1 win=1 mult=16 moves=16904be5 acct=500,16,1,1,1,800,-8000,420611,16000,353600,-8000,312969 coins=353600 games=7/7 wins=3/3 high=0 grade=8 lvl=0/0",
    "1010 r8 sel=0 coins0=353600 lord=1 win=0 mult=128 moves=8d497ab3 acct=500,128,1,1,1,6400,64000,66166,-128000,219200,64000,65862 coins=219200 games=8/8 wins=3/3 high=0 grade=9 lvl=0/0",
};
// clang-format on

TEST(DormantGolden, LiveModesSettleExactlyAsBefore) {
    const std::vector<std::string> rows = PlayGoldenRounds();
    const char* print = std::getenv("DDZ_GOLDEN_PRINT");
    // Only an unset or empty variable turns printing off; a value of 0 prints as well. Printing
    // does not replace the comparison, which still runs afterwards.
    if (print != nullptr && *print != '\0') {
        // Writes the row as a ready array entry with indent, quotes and trailing comma. No
        // escaping is needed because the rows contain neither quotes nor backslashes.
        for (const std::string& row : rows) std::printf("    \"%s\",\n", row.c_str());
    }
    const std::size_t golden = sizeof kGolden / sizeof kGolden[0];
    // This has to be an ASSERT: the loop below indexes rows up to the size of the table and would
    // read past the end if fewer rows came back.
    ASSERT_EQ(rows.size(), golden) << "rerun with DDZ_GOLDEN_PRINT=1 to see the rows";
    // EXPECT lets the loop go on after a mismatch, so one run lists every row that differs. Since
    // rows[i] is a std::string, the text is compared and not the pointers.
    for (std::size_t i = 0; i < golden; ++i) EXPECT_EQ(rows[i], kGolden[i]) << "row " << i;
}

// The rounds replay: a second run gives the same rows.
TEST(DormantGolden, RoundsReplayOnAPinnedClock) { EXPECT_EQ(PlayGoldenRounds(), PlayGoldenRounds()); }

}  // namespace
