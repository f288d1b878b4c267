// Shared by the fuzz targets: reading cards, hands and tables out of the
// fuzzer's bytes, a stop that makes a broken invariant a finding, and a
// scratch folder for the targets that write files.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cards/card_rules.h"

namespace fuzz {

// A broken invariant: print it and abort, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// One card: mostly a real deck card, sometimes any colour and value at all
// (markers, emptied slots, negative and huge numbers).
inline CCard AnyCard(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<int>(0, 7) != 0) {
        const int v = in.ConsumeIntegralInRange<int>(CV_Min, CV_BigJoker);
        return {v >= CV_SmallJoker ? CC_Joker : in.ConsumeIntegralInRange<int>(0, 3), v};
    }
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return {in.ConsumeIntegralInRange<int>(-1, 6), in.ConsumeIntegralInRange<int>(-2, 19)};
        case 1: return {0, in.PickValueInArray({0, 101, 1001, 18, 2})};
        default: return {in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()};
    }
}

// A wild value: mostly 0 or 3..14, sometimes any small or huge number.
inline int AnyWild(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return 0;
        case 1:
        case 2: return in.ConsumeIntegralInRange<int>(CV_Min, CV_A);
        default: return in.ConsumeIntegral<int32_t>();
    }
}

// The 54 cards of one deck in their fixed order.
inline std::vector<CCard> Deck() {
    std::vector<CCard> deck;
    for (int v = CV_Min; v <= CV_Two; ++v) {
        for (int c = CC_Spade; c <= CC_Diamond; ++c) deck.push_back({c, v});
    }
    deck.push_back({CC_Joker, CV_SmallJoker});
    deck.push_back({CC_Joker, CV_BigJoker});
    return deck;
}

// Takes n cards out of `pool` at positions the bytes choose (distinct cards
// when the pool is a deck).
inline std::vector<CCard> Draw(FuzzedDataProvider& in, std::vector<CCard>& pool, int n) {
    std::vector<CCard> out;
    for (int i = 0; i < n && !pool.empty(); ++i) {
        const std::size_t k = in.ConsumeIntegralInRange<std::size_t>(0, pool.size() - 1);
        out.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return out;
}

// Multiset containment: every one of the n cards of `part` is a card of its
// own in `whole`.
inline bool Within(const CCard* part, int n, const CCard* whole, int m) {
    std::vector<bool> used(static_cast<std::size_t>(std::max(m, 0)), false);
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (int k = 0; k < m && !found; ++k) {
            if (!used[k] && whole[k].color == part[i].color && whole[k].value == part[i].value) {
                used[k] = true;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

// A folder of this process, in memory when the machine has /dev/shm.
inline const std::string& ScratchDir(const char* tag) {
    static const std::string dir = [tag] {
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        return base + "/ddz-fuzz-" + tag + "-" + std::to_string(getpid());
    }();
    return dir;
}

}  // namespace fuzz
