// Recognition, play values and wild-card readings on arbitrary card arrays,
// counts and wild values. Besides no crash and no sanitizer report: a
// recognised type is a type code, the per-type recogniser agrees with it, and
// a reading keeps the natural cards and the count.
#include <cstring>
#include <vector>

#include "fuzz_support.h"

namespace {

using Recogniser = int (*)(int, const CCard*, int);

int Single(int n, const CCard* c, int) { return CGame_Base::IsCheckType_Single(n, c); }
int Rocket(int n, const CCard* c, int) { return CGame_Base::IsCheckType_KingBomb(n, c); }

// Indexed by CardsType.
constexpr Recogniser kRecognisers[15] = {
    nullptr,
    Single,
    CGame_Base::IsCheckType_Double,
    CGame_Base::IsCheckType_Three,
    CGame_Base::IsCheckType_Three1,
    CGame_Base::IsCheckType_SingeS,
    CGame_Base::IsCheckType_DoubleS,
    CGame_Base::IsCheckType_ThreeS,
    CGame_Base::IsCheckType_ThreeD,
    CGame_Base::IsCheckType_FourD,
    CGame_Base::IsCheckType_Bomb,
    Rocket,
    CGame_Base::IsCheckType_Three2,
    CGame_Base::IsCheckType_ThreeTD,
    CGame_Base::IsCheckType_FourTD,
};

// Real values and deck colours: colour 5 is the readings' own.
bool DeckLike(int n, const CCard* cards) {
    for (int i = 0; i < n; ++i) {
        if (!IsCardValue(cards[i].value) || cards[i].color < CC_Spade || cards[i].color > CC_Joker) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int n = in.ConsumeIntegralInRange<int>(-2, MAX_PLAY_CARDS + 3);
    const int wild = fuzz::AnyWild(in);
    const int forced = in.ConsumeIntegralInRange<int>(-2, 16);
    // Exactly the room the count asks for (at most a hand): a rule that read
    // past n, or past 20 for a count it should refuse, meets the sanitizer.
    const int room = std::clamp(n, 1, static_cast<int>(MAX_PLAY_CARDS));
    std::vector<CCard> cards(static_cast<std::size_t>(room));
    for (CCard& c : cards) c = fuzz::AnyCard(in);
    const std::vector<CCard> original = cards;

    std::vector<CCard> work = cards;
    const int type = CGame_Base::CheckCardsType(n, work.data(), static_cast<signed char>(wild),
                                                static_cast<signed char>(forced));
    fuzz::Check(type == CT_Invalid || (type >= CT_Single && type <= CT_FourTD), "recognition answered no type code");
    if (n < 1 || n > MAX_PLAY_CARDS) {
        fuzz::Check(type == CT_Invalid, "a bad count was recognised");
        fuzz::Check(std::memcmp(work.data(), original.data(), sizeof(CCard) * cards.size()) == 0,
                    "a bad count touched the cards");
        return 0;
    }
    if (type != CT_Invalid && EffectiveWild(static_cast<signed char>(wild)) == 0 && DeckLike(n, original.data())) {
        // Without wild cards the recogniser of the type must agree (the wild
        // value as recognition gets it, narrowed to its signed char).
        std::vector<CCard> sorted = original;
        CGame_Base::SortCards(n, sorted.data(), 0);
        fuzz::Check(kRecognisers[type](n, sorted.data(), 0) == 0, "the type's recogniser disagrees");
    }

    std::vector<CCard> out(MAX_PLAY_CARDS);
    for (int t = -1; t <= 15; ++t) {
        work = original;
        CGame_Base::CarculateCardsValue(t, n, work.data(), wild);
        work = original;
        CGame_Base::CheckCardsType2(n, work.data(), static_cast<signed char>(wild), static_cast<signed char>(t),
                                    out.data());
        work = original;
        if (CGame_Base::ChangeLaiCards_byType(t, n, work.data(), out.data(), wild) == 0 && DeckLike(n, original.data())) {
            // Natural cards stay as they are; wild ones become colour 5.
            int wilds = 0;
            for (int i = 0; i < n; ++i) wilds += out[i].color == CC_Wild ? 1 : 0;
            int natural = 0;
            for (int i = 0; i < n; ++i) natural += work[i].value != EffectiveWild(wild) ? 1 : 0;
            fuzz::Check(n - wilds >= natural, "a reading lost natural cards");
        }
    }

    // The per-type recognisers and readings on the cards in the card order.
    std::vector<CCard> sorted = original;
    const int w = EffectiveWild(wild);
    CGame_Base::SortCards(n, sorted.data(), w);
    for (int t = 1; t <= 14; ++t) {
        if (kRecognisers[t](n, sorted.data(), w) != 0) continue;
        using Reading = int (*)(int, const CCard*, CCard*, int);
        static constexpr Reading kReadings[15] = {
            nullptr,
            nullptr,
            CGame_Base::ChangeLaizhiCards_Double,
            CGame_Base::ChangeLaizhiCards_Three,
            CGame_Base::ChangeLaizhiCards_Three1,
            CGame_Base::ChangeLaizhiCards_Singles,
            CGame_Base::ChangeLaizhiCards_DoubleS,
            CGame_Base::ChangeLaizhiCards_ThreeS,
            CGame_Base::ChangeLaizhiCards_ThreeD,
            CGame_Base::ChangeLaizhiCards_FourD,
            CGame_Base::ChangeLaizhiCards_Bomb,
            nullptr,
            CGame_Base::ChangeLaizhiCards_Three2,
            CGame_Base::ChangeLaizhiCards_ThreeTD,
            CGame_Base::ChangeLaizhiCards_FourTD,
        };
        if (kReadings[t] != nullptr) kReadings[t](n, sorted.data(), out.data(), w);
    }
    CGame_Base::GetThreeCardsValue(n, sorted.data());
    for (int k = 0; k <= 5; ++k) CGame_Base::caltulateTheSameValue(n, sorted.data(), k, 0);
    CGame_Base::CarculateBombCardsValue(in.ConsumeIntegral<int>(), in.ConsumeIntegralInRange<int>(-1, 2), wild);
    CGame_Base::CarculateCardsValue2(in.ConsumeIntegralInRange<int>(-2, 16), n, in.ConsumeIntegral<int>());
    return 0;
}
