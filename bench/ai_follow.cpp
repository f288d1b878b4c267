// Speed of the computer players' follow: AutoGetCards on fixed following
// positions for each role and table type (the median time per call over the
// repetitions), and a whole
// round played by the computers' rules through the facade without the save of
// the player record at its end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "ai_table.h"
#include "cards/playing_cards.h"
#include "session/ddz_project.h"
#include "table/game.h"

namespace {

struct FollowPosition {
    const char* name;
    int seat;  // 2 landlord, 0 next farmer, 1 pre farmer
    const char* left;
    const char* center;
    const char* right;
    const char* table;
    int by;
};

// Mid-round hands (13 to 17 cards) with one play on the table.
constexpr const char* kLeft = "3,4,4,5,6,7,8,9,9,10,J,J,Q,K,A,2,N,";
constexpr const char* kCenter = "3,3,5,5,6,6,7,7,8,8,10,10,Q,Q,K,A,2,";
constexpr const char* kRight = "3,4,5,6,7,8,9,9,9,10,J,J,K,K,A,A,2,2,M,4,";
const FollowPosition kPositions[] = {
    {"lord/single", 2, kLeft, kCenter, kRight, "8,", 1},
    {"lord/pair", 2, kLeft, kCenter, kRight, "6,6,", 1},
    {"lord/triple+1", 2, kLeft, kCenter, kRight, "7,7,7,3,", 1},
    {"lord/straight", 2, kLeft, kCenter, kRight, "3,4,5,6,7,", 0},
    {"lord/bomb", 2, kLeft, kCenter, kRight, "5,5,5,5,", 1},
    {"next/single", 0, kLeft, kCenter, kRight, "7,", 2},
    {"next/pair", 0, kLeft, kCenter, kRight, "5,5,", 2},
    {"next/triple", 0, kLeft, kCenter, kRight, "6,6,6,", 2},
    {"next/pair straight", 0, "3,3,4,4,5,5,9,9,10,10,J,J,K,2,", kCenter, kRight, "6,6,7,7,8,8,", 2},
    {"pre/single", 1, kLeft, kCenter, kRight, "9,", 2},
    {"pre/pair", 1, kLeft, kCenter, kRight, "4,4,", 2},
    {"pre/partner's single", 1, kLeft, kCenter, kRight, "J,", 0},
    {"pre/plane", 1, kLeft, "3,3,3,4,4,4,8,8,8,9,9,9,K,A,", kRight, "5,5,5,6,6,6,", 2},
};

void BM_FollowPosition(benchmark::State& state) {
    const FollowPosition& p = kPositions[state.range(0)];
    BenchTable table;
    if (!table.Lay(p.left, p.center, p.right, p.table, p.by)) {
        state.SkipWithError("position not laid out");
        return;
    }
    int count = 0;
    CCard out[MAX_PLAY_CARDS];
    int answered = 0;
    for (auto _ : state) {
        const int r = table.AutoGetCards(p.seat, table.m_currentPlayCardsType, &count, out);
        benchmark::DoNotOptimize(r);
        answered = r;
    }
    state.SetLabel(std::string(p.name) + (answered == CT_Invalid ? " (pass)" : ""));
}
BENCHMARK(BM_FollowPosition)
    ->DenseRange(0, static_cast<int>(std::size(kPositions)) - 1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// One round through the facade with every seat played by the computers' rules
// (the user's seat hosted, its bids alternating), the round account settled,
// the record not saved. The moves made; 0 for a deal nobody called, -1 when
// the mode was refused.
int PlayRound(int mode, bool userCalls) {
    if (ddzProject::manager_SetCurrentPlayMode(mode) != 0 || ddzProject::NewGame() != 0) return -1;
    g_ddzsaveonend = 0;
    ddzProject::GetGrabLandlordFrist();
    static constexpr int kBidders[4] = {SEAT_CENTER, SEAT_RIGHT, SEAT_LEFT, SEAT_CENTER};
    for (int i = 0; i < 4 && ddzProject::CheckisDecideLord() == -1; ++i) {
        if (i == 3 && !userCalls) break;
        if (kBidders[i] == SEAT_CENTER) ddzProject::SetMyGrabLandlord(userCalls ? 1 : 0);
        else ddzProject::GetAICallLord(kBidders[i]);
    }
    if (ddzProject::CheckisDecideLord() == -1) return 0;
    int moves = 0;
    for (; moves < 300 && ddzProject::CheckCurrentPlayEnd() == -1; ++moves) {
        const int seat = ddzProject::GetWhoCurrentPlay();
        int count = 0;
        CCard cards[MAX_PLAY_CARDS];
        ddzProject::PlayingCards(&count, cards, seat == SEAT_CENTER ? AUTO_PLAY_USER : seat, -1);
    }
    return moves;
}

void BM_ComputerRound(benchmark::State& state) {
    char dir[] = "/tmp/ddz-bench-follow-XXXXXX";
    if (mkdtemp(dir) == nullptr || ddzProject::Init(dir) != 0) {
        state.SkipWithError("no scratch folder");
        return;
    }
    long moves = 0, rounds = 0;
    for (auto _ : state) {
        const int made = PlayRound(static_cast<int>(state.range(0)), rounds % 2 == 0);
        if (made < 0) {
            state.SkipWithError("mode refused");
            break;
        }
        moves += made;
        rounds += made > 0 ? 1 : 0;
    }
    if (rounds > 0) state.counters["moves/round"] = static_cast<double>(moves) / static_cast<double>(rounds);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_ComputerRound)->Arg(1010)->Arg(8001)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
