// One seat's hand: FlushCardsTable and the take operations on hands drawn
// from the deck, then a sequence of takes, tentative plays, commits and
// statistics with arbitrary indexes and values. A play taken is made of the
// hand's own cards; the hand never holds more than 20 real cards; the tables
// rebuild from every hand the operations leave.
#include <vector>

#include "cards/playing_cards.h"
#include "fuzz_support.h"

namespace {

using Take = int (PlayingCards::*)(int*, CCard*, int);
// The listed methods share one signature, so a single drawn index can pick any of them. A take
// with this signature joins the test by being added here, since kTakeCount follows the array.
constexpr Take kTakes[] = {
    &PlayingCards::Get_Single_Cards,          &PlayingCards::Get_One_Cards,
    &PlayingCards::Get_Double_Cards,          &PlayingCards::Get_Double_Cards_for_value,
    &PlayingCards::Get_Three_Cards,           &PlayingCards::Get_Three_Cards_for_value,
    &PlayingCards::Get_Three1_Cards,          &PlayingCards::Get_Three1_Cards_for_value,
    &PlayingCards::Get_Three2_Cards,          &PlayingCards::Get_Three2_Cards_for_value,
    &PlayingCards::Get_SingleS_Cards,         &PlayingCards::Get_DoubleS_Cards,
    &PlayingCards::Get_ThreeS_Cards,          &PlayingCards::Get_ThreeD1_Cards,
    &PlayingCards::Get_ThreeD2_Cards,         &PlayingCards::Get_Bomb_Cards,
    &PlayingCards::Get_KingBomb_Cards,        &PlayingCards::Get_FourD_Cards,
    &PlayingCards::Get_FourTD_Cards,          &PlayingCards::Get_Current_All_Cards,
    &PlayingCards::Get_Double_Cards_Bylaizi,
};
constexpr int kTakeCount = sizeof kTakes / sizeof kTakes[0];

// Five draws in six stay within -2..20, which covers the slots 0..19 of a full hand and steps just
// past both ends; the sixth gives any int at all.
int AnyIndex(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange<int>(0, 5) != 0 ? in.ConsumeIntegralInRange<int>(-2, 20)
                                                     : in.ConsumeIntegral<int>();
}

void CheckHand(PlayingCards& hand) {
    // The count is checked before CopyCards runs, because the array below has room for
    // MAX_PLAY_CARDS cards and no more.
    fuzz::Check(hand.m_nCardsCount >= 0 && hand.m_nCardsCount <= MAX_PLAY_CARDS, "hand count outside 0..20");
    CCard cards[MAX_PLAY_CARDS];
    const int n = hand.CopyCards(cards);
    fuzz::Check(RealCards(n, cards), "hand holds no card");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The order of the draws gives an input its meaning: a draw added or moved makes a saved input
    // decode to a different hand and different steps.
    FuzzedDataProvider in(data, size);
    std::vector<CCard> deck = fuzz::Deck();
    const int n = in.ConsumeIntegralInRange<int>(0, MAX_PLAY_CARDS);
    const std::vector<CCard> drawn = fuzz::Draw(in, deck, n);
    PlayingCards hand;
    hand.NewGame();
    // One run in four sets any int directly, without passing it through EffectiveWild.
    hand.m_laiziValue = in.ConsumeIntegralInRange<int>(0, 3) == 0 ? in.ConsumeIntegral<int>() : EffectiveWild(fuzz::AnyWild(in));
    // Draw removes each card from the deck as it takes it, so the hand has no duplicates and no
    // invented cards. A refusal is therefore a failure here, also for n = 0.
    fuzz::Check(hand.SetCards(n, drawn.data()) == 0, "a hand from the deck was refused");
    CheckHand(hand);

    // Once the bytes run out, FuzzedDataProvider answers the low end of every range, so further
    // steps would only repeat the first take.
    for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step) {
        // The hand is copied before the operation, as the answer has to be compared with what was
        // held when the call began.
        CCard held[MAX_PLAY_CARDS];
        const int heldCount = hand.CopyCards(held);
        // Both start values are marks: no deck card is {-7, -7}, so a slot counted but not written
        // fails Within, and a count still at -5 shows that nothing was stored.
        std::vector<CCard> out(MAX_PLAY_CARDS, CCard{-7, -7});
        int count = -5;
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
            case 0:
            case 1:
            case 2: {
                const Take take = kTakes[in.ConsumeIntegralInRange<int>(0, kTakeCount - 1)];
                const int r = (hand.*take)(&count, out.data(), AnyIndex(in));
                // A refused take must leave the count alone; its output cards are not looked at.
                if (r == -1) {
                    fuzz::Check(count == -5, "a refused take wrote the count");
                    break;
                }
                // This bound must come before Within, which reads count entries of out. With an
                // empty hand heldCount is 0, no count passes, and so each take has to refuse.
                fuzz::Check(count >= 1 && count <= heldCount, "a take answered a count the hand cannot give");
                // Cards are matched one to one: a hand with a single spade 5 fails a take that
                // lists that card twice.
                fuzz::Check(fuzz::Within(out.data(), count, held, heldCount), "a take holds a card not in the hand");
                if (in.ConsumeBool()) fuzz::Check(hand.play(count, out.data()) == 0, "a taken play could not be played");
                break;
            }
            case 3: {
                const int k = in.ConsumeIntegralInRange<int>(-2, MAX_PLAY_CARDS + 2);
                // The size is clamped but k is passed on as drawn: -2 comes with 1 value and 22
                // comes with 20.
                std::vector<int> values(static_cast<std::size_t>(std::clamp(k, 1, static_cast<int>(MAX_PLAY_CARDS))));
                for (int& v : values) v = in.ConsumeIntegralInRange<int>(-1, 18);
                hand.Get_TSArray_Cards(&count, out.data(), k, values.data());
                break;
            }
            case 4: {
                // A tentative play of cards from the hand (or not), then maybe back.
                const int k = in.ConsumeIntegralInRange<int>(0, MAX_PLAY_CARDS + 1);
                // At least one element is kept so that pick has real storage when k is 0.
                // Positions in held may repeat, so the same card can be asked for twice.
                std::vector<CCard> pick(static_cast<std::size_t>(std::max(k, 1)));
                for (CCard& c : pick) c = in.ConsumeBool() && heldCount > 0 ? held[in.ConsumeIntegralInRange<int>(0, heldCount - 1)]
                                                                          : fuzz::AnyCard(in);
                hand.Will_play(k, pick.data());
                // Half of the tentative plays stay in place, so the following steps also run on a
                // hand in that state.
                if (in.ConsumeBool()) hand.Will_Un_play();
                break;
            }
            case 5: {
                const int k = in.ConsumeIntegralInRange<int>(-1, MAX_PLAY_CARDS + 1);
                std::vector<CCard> pick(static_cast<std::size_t>(std::max(k, 1)));
                for (CCard& c : pick) c = in.ConsumeBool() && heldCount > 0 ? held[in.ConsumeIntegralInRange<int>(0, heldCount - 1)]
                                                                          : fuzz::AnyCard(in);
                // Holds is asked first because play may change the hand. For k of -1 or 0 it is
                // not called and the expected answer is false, so play has to refuse.
                const bool holds = k >= 1 && hand.Holds(k, pick.data());
                const int r = hand.play(k, pick.data());
                fuzz::Check((r == 0) == holds, "play disagrees with Holds");
                break;
            }
            case 6: {
                // The answers are ignored here; the calls have to survive any index and leave a
                // hand that passes CheckHand.
                const int i = AnyIndex(in);
                hand.GetCountsingles_Count(i);
                hand.GetCountsingles_Value(i);
                hand.GetCountsDoubleS_Count(i);
                hand.GetCountsDoubleS_Value(i);
                hand.GetCountsThreeS_num_Count(i);
                hand.GetCountsThreeS_num_Value(i, AnyIndex(in));
                hand.Get_one_card_shenyu();
                hand.Get_two_card_shenyu();
                hand.Get_small_one_card_shenyu();
                hand.CanExchangeCardsIndex(AnyIndex(in));
                hand.getCardValueIndex(AnyIndex(in));
                // The cast keeps the low eight bits: -2..20 pass unchanged, while 300 arrives as
                // 44.
                hand.GetSingles_cards_max(static_cast<signed char>(AnyIndex(in)));
                hand.CarculateCardNum();
                hand.SortLaiziBomb();
                break;
            }
            default: {
                const int start = AnyIndex(in);
                const int k = in.ConsumeIntegralInRange<int>(-2, MAX_PLAY_CARDS + 2);
                hand.GetWillPlayingCards(start, k, out.data());
                break;
            }
        }
        // Each case ends here, so the hand is checked after refused operations too.
        CheckHand(hand);
    }
    // Whatever the operations left rebuilds.
    hand.Will_Un_play();
    // The tentative play is taken back first, so the rebuild starts from the hand without one
    // pending.
    fuzz::Check(hand.FlushCardsTable() == 0, "the tables do not rebuild from the hand left");
    return 0;
}
