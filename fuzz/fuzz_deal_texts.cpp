// The deal-text loaders (card pair texts, card letter texts, whole scripted
// deal records) and the play-plan reader on arbitrary text. No hand ever
// holds more than 20 cards; a laid-out scripted deal holds the 54 cards of
// the deck once each; the plan stays a terminated text inside its buffer and
// no move reads more than 20 values.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "fuzz_support.h"
#include "cards/utils.h"
#include "fuzz_table.h"
#include "table/game.h"

namespace {

// Cuts the text to leave room for the terminator: ten characters into a field of eight keep seven
// and a zero. The capacity must be at least 1, or `capacity - 1` wraps round.
void Fill(char* field, std::size_t capacity, const std::string& text) {
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

void CheckCounts(fuzz::Table& t) {
    for (const PlayingCards& h : t.hands) {
        fuzz::Check(h.m_nCardsCount >= 0 && h.m_nCardsCount <= MAX_PLAY_CARDS, "a loaded hand holds more than 20 cards");
    }
}

// Runs the plan functions in turn on one buffer: count the moves, read each, remove one, then
// check what is left against the hands. The later steps see the text as the earlier ones changed
// it.
void Plan(FuzzedDataProvider& in, fuzz::Table& t) {
    char plan[kDealPlan2TextSize + 8];
    // The eight bytes after the plan keep their 'X', since `Fill` clears only the plan's own size;
    // the last loop looks there for stray writes.
    std::memset(plan, 'X', sizeof plan);
    Fill(plan, kDealPlan2TextSize, in.ConsumeRandomLengthString(kDealPlan2TextSize + 20));
    const char* end = plan + kDealPlan2TextSize;
    const int moves = fuzz::Table::GetTSOutCardOutshuCount(plan);
    fuzz::Check(moves >= 0 && moves < static_cast<int>(kDealPlan2TextSize), "a plan counted more moves than it can hold");
    // Asks for indexes just outside the counted range too: with 3 moves it runs from -1 to 4.
    for (int i = -1; i <= moves + 1; ++i) {
        int values[MAX_PLAY_CARDS];
        // Starts outside the accepted range, so a reader that leaves the count unset fails the
        // check below.
        int count = -5;
        char* moveStart = nullptr;
        char* nextStart = nullptr;
        fuzz::Table::GetTSOutCardOutcardByshuIndex(plan, i, values, &count, &moveStart, &nextStart);
        fuzz::Check(count >= 0 && count <= MAX_PLAY_CARDS, "a move read more than 20 values");
        // The end itself is accepted, as a pointer one past the last byte of the plan.
        fuzz::Check(moveStart == nullptr || (moveStart >= plan && moveStart <= end), "a move starts outside the plan");
        fuzz::Check(nextStart == nullptr || (nextStart >= plan && nextStart <= end), "the next move starts outside the plan");
    }
    fuzz::Table::TSOutCardRemovedIndex(plan, in.ConsumeIntegralInRange<int>(-1, moves + 1));
    // The search stops at the plan's own size, so a terminator beyond it would not count.
    fuzz::Check(std::memchr(plan, '\0', kDealPlan2TextSize) != nullptr, "removing a move lost the plan's end");
    t.TSOutCardChecked(plan, in.ConsumeIntegralInRange<int>(-1, 3));
    fuzz::Check(std::memchr(plan, '\0', kDealPlan2TextSize) != nullptr, "checking a plan lost its end");
    for (std::size_t i = kDealPlan2TextSize; i < sizeof plan; ++i) fuzz::Check(plan[i] == 'X', "the plan was written past its buffer");
}

// Fills a deal record with arbitrary text and lets the table lay it out. A refused deal is checked
// only for hand sizes; an accepted one must use the full deck.
void ScriptedDeal(FuzzedDataProvider& in, fuzz::Table& t) {
    TSMustWinCard tse;
    tse.whoLord = static_cast<int8_t>(in.ConsumeIntegralInRange<int>(-2, 3));
    tse.checkbomb = static_cast<int8_t>(in.ConsumeIntegralInRange<int>(-1, 2));
    Fill(tse.pleftCard, kDealHandTextSize, in.ConsumeRandomLengthString(80));
    Fill(tse.pcenterCard, kDealHandTextSize, in.ConsumeRandomLengthString(80));
    Fill(tse.prightCard, kDealHandTextSize, in.ConsumeRandomLengthString(80));
    Fill(tse.pLordCard, kDealBottomTextSize, in.ConsumeRandomLengthString(20));
    Fill(tse.plordOutcard, kDealPlanTextSize, in.ConsumeRandomLengthString(80));
    Fill(tse.plordOutcard2, kDealPlan2TextSize, in.ConsumeRandomLengthString(90));
    // Hands start empty, so the counts checked later come from this deal alone.
    for (PlayingCards& h : t.hands) h.NewGame();
    // The deal draws from the logic's random source: pinned, so a finding replays.
    PinClock(1710072000);
    SetMyRandCounter(0);
    t.ResetAllCards();
    if (t.ShuffleCardsTS_to_UserCheck(&tse) != 0) {
        CheckCounts(t);
        return;
    }
    // The set drops duplicates while the total counts them. Three hands of 17 and 3 more cards
    // make 54, so one card dealt twice leaves at most 53 in the set and the comparison with the
    // deck fails.
    std::set<std::pair<int, int>> seen;
    int total = 0;
    for (PlayingCards& h : t.hands) {
        CCard cards[MAX_PLAY_CARDS];
        const int n = h.CopyCards(cards);
        fuzz::Check(n == 17, "a laid-out deal gave a seat other than 17 cards");
        for (int i = 0; i < n; ++i) seen.insert({cards[i].color, cards[i].value});
        total += n;
    }
    for (const CCard& c : t.m_LordCards) seen.insert({c.color, c.value});
    total += 3;
    std::set<std::pair<int, int>> deck;
    for (const CCard& c : fuzz::Deck()) deck.insert({c.color, c.value});
    fuzz::Check(total == MAX_DECK_CARDS && seen == deck, "a laid-out deal is not the deck once");
}

}  // namespace

// The first number drawn picks the target: 0 and 1 the two text loaders, 2 a scripted deal, 3 the
// play plan. Changing the order or ranges of the draws changes what a saved input means.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Table t(0);
    const int what = in.ConsumeIntegralInRange<int>(0, 3);
    if (what <= 1) {
        std::string texts[4];
        const char* given[4];
        for (int i = 0; i < 4; ++i) {
            texts[i] = in.ConsumeRandomLengthString(200);
            // About one pointer in eight is null, and so is each one drawn after the input runs
            // out, because the provider then answers the low end of the range. The others point
            // into `texts`, which must stay unchanged while they are used.
            given[i] = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? nullptr : texts[i].c_str();
        }
        for (PlayingCards& h : t.hands) h.NewGame();
        if (what == 0) t.TestPreserShuffleCards(given[0], given[1], given[2], given[3]);
        else t.TestPreserShuffleCards2(given[0], given[1], given[2], given[3]);
        CheckCounts(t);
        for (PlayingCards& h : t.hands) h.FlushCardsTable();
        // Zeroed first, so a terminator is present even when the conversion is given a size of 0.
        char out[kDealPairTextSize] = {};
        fuzz::Table::TestPreserShuffleCards3(out, texts[0].c_str(), in.ConsumeIntegralInRange<std::size_t>(0, sizeof out));
        fuzz::Check(std::memchr(out, '\0', sizeof out) != nullptr, "a token conversion lost the text's end");
        fuzz::Table::CardStringtoNum(texts[1].c_str());
    } else if (what == 2) {
        ScriptedDeal(in, t);
    } else {
        for (int s = 0; s < 3; ++s) {
            // Each seat draws from a fresh deck, so two hands may share a card, and a hand may
            // also be empty.
            std::vector<CCard> deck = fuzz::Deck();
            const std::vector<CCard> cards = fuzz::Draw(in, deck, in.ConsumeIntegralInRange<int>(0, MAX_PLAY_CARDS));
            t.hands[s].NewGame();
            t.hands[s].SetCards(static_cast<int>(cards.size()), cards.data());
        }
        Plan(in, t);
    }
    return 0;
}
