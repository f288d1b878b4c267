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

constexpr int64_t kClock = 1767225600;  // a fixed day
constexpr int kMaxMoves = 400;
constexpr int kMaxRedeals = 20;

class Digest {
public:
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= static_cast<uint32_t>((v >> (8 * i)) & 0xFF);
            h_ *= 16777619u;
        }
    }
    uint32_t Value() const { return h_; }

private:
    uint32_t h_ = 2166136261u;
};

struct Runner {
    std::unique_ptr<SingleGame> game = std::make_unique<SingleGame>();
    std::vector<std::string> rows;
    Digest moves;

    // The bidding as the table asks it: the user first, then right, left and
    // the user again; false when nobody called.
    bool Bid() {
        game->GetGrabLordFrist();
        static constexpr int kOrder[4] = {1, 2, 0, 1};
        for (int seat : kOrder) {
            if (seat == 1) {
                game->SetmyGrabLord(GetMyRand() % 2 == 0 ? 1 : 0);
            } else {
                moves.Add(game->GetAICallLord(seat));
            }
            const int state = game->CheckisDecideLord();
            if (state != 0) return state == 1;
        }
        return game->CheckisDecideLord() == 1;
    }

    void Double() {
        if (GetMyRand() % 4 == 0) game->SetmyGrabLord(2);
        moves.Add(game->DecisionCallDouble(0));
        moves.Add(game->DecisionCallDouble(2));
    }

    // One move of the seat to play (the user's hand by the computer's rules);
    // false once the round is over or cannot go on.
    bool Move() {
        const int seat = game->m_nCurrentPlayer;
        if (seat < 0 || seat > 2) return false;
        CCard cards[MAX_PLAY_CARDS] = {};
        int count = 0;
        const int r = game->CardsPlaying(&count, cards, seat == 1 ? AUTO_PLAY_USER : seat, -1);
        moves.Add(seat);
        moves.Add(r);
        moves.Add(count);
        for (int i = 0; count > 0 && i < count && i < MAX_PLAY_CARDS; ++i) moves.Add(cards[i].value * 8 + cards[i].color);
        if (r == -1) return false;
        return game->CheckisCurrentPlayEnd() == -1;
    }

    // leaveAfter: -1 plays the round out; 0 leaves during the bidding (after
    // the user's first bid); n > 0 leaves after n moves.
    void Round(int mode, int index, int leaveAfter) {
        moves = Digest();
        const int selected = game->SetGamePlayMode(mode);
        const int coinsAtSelection = game->Get_Score();
        bool dealt = false;
        for (int attempt = 0; attempt < kMaxRedeals && !dealt; ++attempt) {
            game->NewGame();
            for (int seat = 0; seat < 3; ++seat) {
                PlayingCards* hand = game->GetUserClassForFlags(seat);
                for (int i = 0; i < hand->m_nCardsCount; ++i) moves.Add(hand->CardAt(i).value * 8 + hand->CardAt(i).color);
            }
            moves.Add(game->m_current_laiziValue);
            if (game->CheckisCrarck() == 0) {
                dealt = true;
            } else if (leaveAfter == 0) {
                game->GetGrabLordFrist();
                game->SetmyGrabLord(1);
                dealt = true;
            } else {
                dealt = Bid();
            }
        }
        if (leaveAfter != 0 && game->m_nCurrentLord >= 0) {
            if (game->CheckisCrarck() != 0) Double();
            for (int i = 0; i < kMaxMoves && (leaveAfter < 0 || i < leaveAfter); ++i) {
                if (!Move()) break;
            }
        }
        if (leaveAfter >= 0) moves.Add(game->CurrentPlayAbort());

        const SingleGame& g = *game;
        char line[512];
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
    static constexpr Block kRooms[] = {{1010, 80000}, {1020, 250000}, {1030, 400000},
                                       {1040, 900000}, {8001, 20000},  {8002, 900000}};
    std::vector<std::string> rows;
    auto finish = [&](Runner& runner) {
        rows.insert(rows.end(), runner.rows.begin(), runner.rows.end());
        UnpinClock();
    };
    for (const Block& b : kRooms) {
        PinClock(kClock + b.mode);
        Runner runner;
        runner.game->Init();
        runner.game->Set_Score(b.coins);
        for (int i = 1; i <= 3; ++i) runner.Round(b.mode, i, -1);
        runner.Round(b.mode, 4, 5);  // leaves after five moves
        runner.Round(b.mode, 5, 0);  // leaves during the bidding
        runner.Round(b.mode, 6, -1);
        finish(runner);
    }
    for (int level = 4010; level <= 4110; level += 10) {
        PinClock(kClock + level);
        Runner runner;
        runner.game->Init();
        runner.game->Set_Score(10000);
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
    static constexpr int kSequence[] = {1010, 8002, 1040, 8001, 1020, 1030, 8001, 1010};
    int index = 0;
    for (int mode : kSequence) {
        ++index;
        runner.Round(mode, index, index % 3 == 0 ? 4 : -1);
    }
    finish(runner);
    return rows;
}

// clang-format off
const char* const kGolden[] = {
    "1010 r1 sel=0 coins0=80000 lord=0 win=0 mult=32 moves=51d57aab acct=500,32,1,2,1,3200,64000,66320,-32000,44800,-32000,38285 coins=44800 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "1010 r2 sel=0 coins0=44800 lord=0 win=2 mult=32 moves=87531a23 acct=500,32,2,1,1,3200,-64000,0,32000,73600,32000,67085 coins=73600 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "1010 r3 sel=0 coins0=73600 lord=0 win=0 mult=16 moves=a9054cd1 acct=500,16,1,2,1,1600,32000,68206,-16000,56000,-16000,49485 coins=56000 games=3/3 wins=1/1 high=0 grade=4 lvl=0/0",
    "1010 r4 sel=0 coins0=56000 lord=1 win=0 mult=16 moves=60efb67f acct=500,48,1,1,1,0,12000,80206,-24000,32000,12000,61485 coins=32000 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "1010 r5 sel=0 coins0=32000 lord=1 win=0 mult=2 moves=08712f9f acct=500,3,1,1,1,0,750,6317,-1500,30500,750,62235 coins=30500 games=5/5 wins=1/1 high=0 grade=4 lvl=0/0",
    "1010 r6 sel=0 coins0=30500 lord=0 win=0 mult=4 moves=ce9c08e3 acct=500,4,2,2,1,800,16000,53580,-8000,21700,-8000,53435 coins=21700 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "1020 r1 sel=0 coins0=250000 lord=1 win=2 mult=64 moves=04530c08 acct=1000,64,2,1,1,12800,125000,200559,-250000,0,125000,197298 coins=0 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "1020 r2 sel=0 coins0=0 lord=0 win=0 mult=8 moves=1817be01 acct=1000,8,1,2,1,1600,1,199760,-1,0,1,196499 coins=0 games=2/2 wins=0/0 high=0 grade=2 lvl=0/0",
    "1020 r3 sel=0 coins0=0 lord=0 win=0 mult=8 moves=90fed9d3 acct=1000,8,2,2,1,3200,1,198161,-1,0,1,194900 coins=0 games=3/3 wins=0/0 high=0 grade=3 lvl=0/0",
    "1020 r4 sel=0 coins0=0 lord=1 win=0 mult=64 moves=e5e4c5cc acct=1000,384,1,1,1,0,1,198162,-1,0,1,194901 coins=0 games=4/4 wins=0/0 high=0 grade=3 lvl=0/0",
    "1020 r5 sel=0 coins0=0 lord=1 win=0 mult=2 moves=aa4eb02c acct=1000,3,1,1,1,0,1,198163,-1,0,1,194902 coins=0 games=5/5 wins=0/0 high=0 grade=3 lvl=0/0",
    "1020 r6 sel=0 coins0=0 lord=1 win=1 mult=64 moves=f4683751 acct=1000,64,1,2,1,12800,-128000,57363,256000,243200,-128000,54102 coins=243200 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "1030 r1 sel=0 coins0=400000 lord=0 win=0 mult=4 moves=fbf52c64 acct=2000,4,2,2,1,3200,64000,401514,-32000,364800,-32000,293022 coins=364800 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "1030 r2 sel=0 coins0=364800 lord=0 win=2 mult=8 moves=eac587f7 acct=2000,8,2,1,1,3200,-64000,334314,32000,393600,32000,321822 coins=393600 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "1030 r3 sel=0 coins0=393600 lord=0 win=0 mult=8 moves=5462b2e3 acct=2000,8,2,2,1,6400,128000,455914,-64000,323200,-64000,251422 coins=323200 games=3/3 wins=1/1 high=0 grade=4 lvl=0/0",
    "1030 r4 sel=0 coins0=323200 lord=1 win=0 mult=8 moves=35a9eafa acct=2000,24,1,1,1,0,24000,479914,-48000,275200,24000,275422 coins=275200 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "1030 r5 sel=0 coins0=275200 lord=1 win=0 mult=2 moves=258b5dcc acct=2000,3,1,1,1,0,3000,482914,-6000,269200,3000,278422 coins=269200 games=5/5 wins=1/1 high=0 grade=4 lvl=0/0",
    "1030 r6 sel=0 coins0=269200 lord=0 win=0 mult=16 moves=1c7ba97a acct=2000,16,1,2,1,6400,128000,604514,-64000,198800,-64000,208022 coins=198800 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "1040 r1 sel=0 coins0=900000 lord=0 win=2 mult=32 moves=dfc7c2b1 acct=3000,32,2,1,1,19200,-384000,283137,192000,1072800,192000,852164 coins=1072800 games=1/1 wins=1/1 high=1 grade=2 lvl=0/0",
    "1040 r2 sel=0 coins0=1072800 lord=0 win=0 mult=4 moves=46da870f acct=3000,4,1,2,1,2400,48000,928737,-24000,1046400,-24000,825764 coins=1046400 games=2/2 wins=1/1 high=1 grade=3 lvl=0/0",
    "1040 r3 sel=0 coins0=1046400 lord=1 win=1 mult=64 moves=870c1781 acct=3000,64,1,2,1,38400,-384000,506337,768000,1776000,-384000,403364 coins=1776000 games=3/3 wins=2/2 high=2 grade=5 lvl=0/0",
    "1040 r4 sel=0 coins0=1776000 lord=1 win=0 mult=32 moves=057ca02b acct=3000,192,1,1,1,0,288000,1394337,-576000,1200000,288000,1291364 coins=1200000 games=4/4 wins=2/2 high=2 grade=5 lvl=0/0",
    "1040 r5 sel=0 coins0=1200000 lord=1 win=0 mult=2 moves=610ca6c5 acct=3000,3,1,1,1,0,4500,1398837,-9000,1191000,4500,1295864 coins=1191000 games=5/5 wins=2/2 high=2 grade=5 lvl=0/0",
    "1040 r6 sel=0 coins0=1191000 lord=0 win=0 mult=32 moves=c7ed945b acct=3000,32,1,2,1,19200,384000,1763637,-192000,979800,-192000,1084664 coins=979800 games=6/6 wins=2/2 high=2 grade=6 lvl=0/0",
    "8001 r1 sel=0 coins0=20000 lord=0 win=0 mult=16 moves=99db6796 acct=500,16,1,2,1,1600,32000,112111,-16000,2400,-16000,58977 coins=2400 games=1/1 wins=0/0 high=0 grade=1 lvl=0/0",
    "8001 r2 sel=0 coins0=2400 lord=0 win=2 mult=32 moves=3fb585e1 acct=500,32,1,2,1,3200,-64000,44911,32000,31200,32000,87777 coins=31200 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "8001 r3 sel=0 coins0=31200 lord=1 win=1 mult=64 moves=c338f3ce acct=500,64,2,2,1,12800,-128000,0,256000,274400,-128000,0 coins=274400 games=3/3 wins=2/2 high=0 grade=5 lvl=0/0",
    "8001 r4 sel=0 coins0=274400 lord=1 win=0 mult=16 moves=4d3ca2a7 acct=500,48,1,1,1,0,12000,45624,-24000,250400,12000,67061 coins=250400 games=4/4 wins=2/2 high=0 grade=5 lvl=0/0",
    "8001 r5 sel=0 coins0=250400 lord=1 win=0 mult=2 moves=53a0a96c acct=500,3,1,1,1,0,750,46374,-1500,248900,750,67811 coins=248900 games=5/5 wins=2/2 high=0 grade=5 lvl=0/0",
    "8001 r6 sel=0 coins0=248900 lord=0 win=0 mult=8 moves=fe806d1f acct=500,8,1,2,1,800,16000,61574,-8000,240100,-8000,59011 coins=240100 games=6/6 wins=2/2 high=0 grade=6 lvl=0/0",
    "8002 r1 sel=0 coins0=900000 lord=1 win=1 mult=64 moves=d0113f02 acct=1000,64,1,2,1,12800,-128000,446546,256000,1143200,-128000,434984 coins=1143200 games=1/1 wins=1/1 high=0 grade=2 lvl=0/0",
    "8002 r2 sel=0 coins0=1143200 lord=0 win=0 mult=8 moves=15795b74 acct=1000,8,2,2,1,3200,64000,1007346,-32000,1108000,-32000,899784 coins=1108000 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "8002 r3 sel=0 coins0=1108000 lord=0 win=0 mult=8 moves=23360bfc acct=1000,8,1,2,1,1600,32000,1037746,-16000,1090400,-16000,882184 coins=1090400 games=3/3 wins=1/1 high=0 grade=4 lvl=0/0",
    "8002 r4 sel=0 coins0=1090400 lord=1 win=0 mult=32 moves=5f9af7c0 acct=1000,192,1,1,1,0,96000,1133746,-192000,898400,96000,978184 coins=898400 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "8002 r5 sel=0 coins0=898400 lord=1 win=0 mult=2 moves=5b66c3e8 acct=1000,3,1,1,1,0,1500,1135246,-3000,895400,1500,979684 coins=895400 games=5/5 wins=1/1 high=0 grade=4 lvl=0/0",
    "8002 r6 sel=0 coins0=895400 lord=0 win=0 mult=4 moves=40c1a064 acct=1000,4,1,2,1,800,16000,1150446,-8000,886600,-8000,970884 coins=886600 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "4010 r1 sel=0 coins0=10000 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,85613,0,10000,0,74851 coins=10000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4010 r2 sel=0 coins0=10000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,85613,0,10000,0,74851 coins=10000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4020 r1 sel=0 coins0=10000 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,82250,0,10000,0,79978 coins=10000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4020 r2 sel=0 coins0=10000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,82250,0,10000,0,79978 coins=10000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4030 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,83924,0,9500,0,70424 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4030 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,83924,0,9000,0,70424 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4040 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,86906,0,9500,0,72319 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4040 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,86906,0,9000,0,72319 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4050 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,84727,0,9500,0,70437 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4050 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,84727,0,9000,0,70437 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4060 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,84538,0,9500,0,71478 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4060 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,84538,0,9000,0,71478 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4070 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,87190,0,9500,0,79534 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4070 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,87190,0,9000,0,79534 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4080 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,88932,0,9500,0,72516 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4080 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,88932,0,9000,0,72516 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4090 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,88168,0,9500,0,72461 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4090 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,88168,0,9000,0,72461 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4100 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,81544,0,9500,0,78542 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4100 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,81544,0,9000,0,78542 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4110 r1 sel=0 coins0=9500 lord=-1 win=-1 mult=1 moves=9be17165 acct=0,1,1,1,1,0,0,82146,0,9500,0,76396 coins=9500 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "4110 r2 sel=0 coins0=9000 lord=-1 win=-1 mult=1 moves=6debb9fd acct=0,1,1,1,1,0,0,82146,0,9000,0,76396 coins=9000 games=0/0 wins=0/0 high=0 grade=0 lvl=1/0",
    "1010 r1 sel=0 coins0=700000 lord=1 win=1 mult=32 moves=60323919 acct=500,32,1,2,1,3200,-32000,0,64000,760800,-32000,39817 coins=760800 games=1/1 wins=1/1 high=0 grade=2 lvl=0/0",
    "8002 r2 sel=0 coins0=760800 lord=0 win=0 mult=32 moves=0d307010 acct=1000,32,2,2,1,12800,256000,780960,-128000,620000,-128000,399017 coins=620000 games=2/2 wins=1/1 high=0 grade=3 lvl=0/0",
    "1040 r3 sel=0 coins0=620000 lord=1 win=0 mult=16 moves=39ec6b14 acct=3000,96,1,1,1,0,144000,924960,-288000,332000,144000,1143017 coins=332000 games=3/3 wins=1/1 high=0 grade=3 lvl=0/0",
    "8001 r4 sel=0 coins0=332000 lord=0 win=0 mult=32 moves=36a5322f acct=500,32,1,2,1,3200,64000,67247,-32000,296800,-32000,0 coins=296800 games=4/4 wins=1/1 high=0 grade=4 lvl=0/0",
    "1020 r5 sel=0 coins0=296800 lord=0 win=0 mult=4 moves=260cf95a acct=1000,4,4,2,1,3200,64000,128047,-32000,261600,-32000,79411 coins=261600 games=5/5 wins=1/1 high=0 grade=5 lvl=0/0",
    "1030 r6 sel=0 coins0=261600 lord=1 win=0 mult=8 moves=4c4fb19e acct=2000,24,1,1,1,0,24000,402047,-48000,213600,24000,353411 coins=213600 games=6/6 wins=1/1 high=0 grade=5 lvl=0/0",
    "8001 r7 sel=0 coins0=213600 lord=1 win=1 mult=16 moves=71c54c0a acct=500,16,1,2,1,1600,-16000,384447,32000,244000,-16000,335811 coins=244000 games=7/7 wins=2/2 high=0 grade=7 lvl=0/0",
    "1010 r8 sel=0 coins0=244000 lord=1 win=1 mult=128 moves=e20a02b9 acct=500,128,1,2,1,12800,-128000,0,256000,487200,-128000,0 coins=487200 games=8/8 wins=3/3 high=0 grade=9 lvl=0/0",
};
// clang-format on

TEST(DormantGolden, LiveModesSettleExactlyAsBefore) {
    const std::vector<std::string> rows = PlayGoldenRounds();
    const char* print = std::getenv("DDZ_GOLDEN_PRINT");
    if (print != nullptr && *print != '\0') {
        for (const std::string& row : rows) std::printf("    \"%s\",\n", row.c_str());
    }
    const std::size_t golden = sizeof kGolden / sizeof kGolden[0];
    ASSERT_EQ(rows.size(), golden) << "rerun with DDZ_GOLDEN_PRINT=1 to see the rows";
    for (std::size_t i = 0; i < golden; ++i) EXPECT_EQ(rows[i], kGolden[i]) << "row " << i;
}

// The rounds replay: a second run gives the same rows.
TEST(DormantGolden, RoundsReplayOnAPinnedClock) { EXPECT_EQ(PlayGoldenRounds(), PlayGoldenRounds()); }

}  // namespace
