// Play plans of the scripted computer: counting, reading, removing and checking
// the moves of a plan text ("3,4,5,6,7,;K,K,;"). The plan is edited in place;
// it always lives in a writable text field of the scripted-deal record.
#include <cstring>

#include "cards/playing_cards.h"
#include "table/game.h"

namespace {

// Where move i of the plan starts: after the i-th semicolon, or after the last
// semicolon there is when the plan has fewer moves.
char* MoveStart(char* plan, int i) {
    char* p = plan;
    for (int skipped = 0; skipped < i; ++skipped) {
        char* semi = std::strchr(p, ';');
        if (semi == nullptr) break;
        p = semi + 1;
    }
    return p;
}

}  // namespace

int CGame::GetTSOutCardOutshuCount(char* plan) {
    if (plan == nullptr) return 0;
    int moves = 0;
    for (const char* p = plan; *p != '\0'; ++p) {
        if (*p == ';') ++moves;
    }
    return moves;
}

int CGame::GetTSOutCardOutcardByshuIndex(char* plan, int i, int* values, int* count,
                                         char** moveStart, char** nextStart) {
    if (count != nullptr) *count = 0;
    if (plan == nullptr || values == nullptr || count == nullptr || i < 0) return -1;

    char* start = MoveStart(plan, i);
    char token[kDealTokenMax + 1] = {};
    int tokenLen = 0;
    int n = 0;
    char* p = start;
    for (; *p != '\0' && *p != ';'; ++p) {
        if (*p == ',') {
            // A move names at most one hand's cards; further values are dropped.
            if (n < kDealHandCardsMax) values[n++] = CardStringtoNum(token);
            tokenLen = 0;
            token[0] = '\0';
        } else if (tokenLen < kDealTokenMax) {
            // Characters beyond the longest token are cut, never written past
            // the token buffer.
            token[tokenLen++] = *p;
            token[tokenLen] = '\0';
        }
    }
    *count = n;
    if (moveStart != nullptr) *moveStart = start;
    if (nextStart != nullptr) *nextStart = (*p == ';') ? p + 1 : p;
    return 0;
}

int CGame::TSOutCardRemovedIndex(char* plan, int i) {
    if (plan == nullptr || i < 0) return -1;
    // Move i must exist, that is: i semicolons before it and its own after it.
    char* start = plan;
    for (int skipped = 0; skipped < i; ++skipped) {
        char* semi = std::strchr(start, ';');
        if (semi == nullptr) return 0;
        start = semi + 1;
    }
    char* end = std::strchr(start, ';');
    if (end == nullptr) return 0;
    ++end;
    std::memmove(start, end, std::strlen(end) + 1);
    return 0;
}

int CGame::TSOutCardChecked(char* plan, int seat) {
    PlayingCards* hand = GetUserClassForFlags(seat);
    if (plan == nullptr || hand == nullptr) return -1;

    // Moves 0 .. moves-1 end with their semicolon; index `moves` is whatever
    // text follows the last semicolon, which is checked the same way.
    int i = 0;
    for (;;) {
        const int moves = GetTSOutCardOutshuCount(plan);
        if (i > moves) break;
        int values[kDealHandCardsMax] = {};
        int n = 0;
        char* start = nullptr;
        GetTSOutCardOutcardByshuIndex(plan, i, values, &n, &start, nullptr);
        if (i == moves && *start == '\0') break;

        CCard cards[MAX_PLAY_CARDS];
        int got = 0;
        const int type = (n > 0) ? hand->Get_TSArray_Cards(&got, cards, n, values) : CT_Invalid;
        if (type >= 1) {
            ++i;
            continue;
        }
        // The move cannot be played from this hand: drop it and check the plan
        // again from its first move.
        const std::size_t before = std::strlen(plan);
        TSOutCardRemovedIndex(plan, i);
        if (std::strlen(plan) == before) {
            // Nothing could be removed (text without its semicolon): drop the
            // rest of the plan instead of checking the same text forever.
            *start = '\0';
            return 0;
        }
        i = 0;
    }
    return 0;
}
