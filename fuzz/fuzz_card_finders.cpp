// The play finders on arbitrary hands: every type, need, value to beat and
// wild value. A play found is made of the hand's own cards, no more than the
// need, and a refused search writes nothing.
#include <cstring>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int type = in.ConsumeIntegralInRange<int>(-2, 16);
    const int count = in.ConsumeIntegralInRange<int>(-2, MAX_PLAY_CARDS + 3);
    const int need = in.ConsumeIntegralInRange<int>(-2, MAX_PLAY_CARDS + 3);
    const int value = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 300) : in.ConsumeIntegral<int>();
    const int wild = fuzz::AnyWild(in);
    const bool asHeld = in.ConsumeBool();
    const int room = std::clamp(count, 1, static_cast<int>(MAX_PLAY_CARDS));
    std::vector<CCard> hand(static_cast<std::size_t>(room));
    for (CCard& c : hand) c = fuzz::AnyCard(in);
    if (in.ConsumeBool()) CGame_Base::SortCards(room, hand.data(), EffectiveWild(wild));
    const std::vector<CCard> before = hand;

    // The out array has exactly the room of a hand.
    std::vector<CCard> out(MAX_PLAY_CARDS, CCard{-7, -7});
    const int r = asHeld ? CGame_Base::Search_Cards_byTypeAsHeld(type, count, hand.data(), need, out.data(), value, wild)
                         : CGame_Base::Search_Cards_byType(type, count, hand.data(), need, out.data(), value, wild);
    fuzz::Check(r == -1 || r == type, "a finder answered another type");
    if (count < 0 || count > MAX_PLAY_CARDS) {
        fuzz::Check(r == -1, "a bad count found a play");
        fuzz::Check(std::memcmp(hand.data(), before.data(), sizeof(CCard) * hand.size()) == 0, "a bad count sorted the hand");
    }
    if (r == -1) return 0;
    fuzz::Check(need >= 1 && need <= count, "a play found for a need the hand cannot give");
    for (int i = need; i < MAX_PLAY_CARDS; ++i) {
        fuzz::Check(out[i].color == -7 && out[i].value == -7, "a finder wrote past the need");
    }
    fuzz::Check(fuzz::Within(out.data(), need, before.data(), count), "a play found holds a card not in the hand");
    return 0;
}
