// The computer players' AutoGetCards on arbitrary legal table states: three
// hands of distinct deck cards (the landlord up to 20, the farmers up to 17),
// classic or wild-card rules, a free lead or a recognised play of cards no
// hand holds lying on the table, and any seat to move. A move is made of the
// seat's own cards, and no move changes a hand.
#include <cstring>
#include <vector>

#include "cards/playing_cards.h"
#include "fuzz_support.h"
#include "fuzz_table.h"
#include "table/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Table t(1);
    const bool wildRules = in.ConsumeBool();
    t.m_GamePlayMode = wildRules ? 8001 : in.PickValueInArray({1010, 1020, 1030, 1040});
    t.m_ddz_version_for_ddz = wildRules ? DDZ_VERSION_LAIZI : DDZ_VERSION_NORMAL;
    t.m_current_laiziValue = wildRules ? in.ConsumeIntegralInRange<int>(CV_Min, CV_A) : 0;
    t.m_nCurrentLord = in.ConsumeIntegralInRange<int>(0, 2);
    const int seat = in.ConsumeIntegralInRange<int>(0, 2);
    t.m_nCurrentPlayer = seat;

    std::vector<CCard> deck = fuzz::Deck();
    for (int s = 0; s < 3; ++s) {
        const int most = s == t.m_nCurrentLord ? MAX_PLAY_CARDS : 17;
        const int n = in.ConsumeIntegralInRange<int>(1, most);
        const std::vector<CCard> cards = fuzz::Draw(in, deck, n);
        PlayingCards& h = t.hands[s];
        h.NewGame();
        h.m_laiziValue = t.m_current_laiziValue;
        fuzz::Check(h.SetCards(static_cast<int>(cards.size()), cards.data()) == 0, "a dealt hand was refused");
    }

    // The play on the table: cards no hand holds, laid by one of the other seats.
    t.m_currentPlayCardsType = CT_Invalid;
    t.m_currentPlayCardsCount = 0;
    t.m_currentPlayCardsValue = 0;
    if (in.ConsumeBool() && !deck.empty()) {
        const int k = in.ConsumeIntegralInRange<int>(1, std::min<int>(MAX_PLAY_CARDS, static_cast<int>(deck.size())));
        std::vector<CCard> play = fuzz::Draw(in, deck, k);
        const int type = CGame_Base::CheckCardsType(k, play.data(), static_cast<signed char>(t.m_current_laiziValue), 0);
        if (type != CT_Invalid) {
            t.m_currentPlayCardsType = type;
            t.m_currentPlayCardsCount = k;
            t.m_currentPlayCardsValue = CGame_Base::CarculateCardsValue(type, k, play.data(), t.m_current_laiziValue);
            const int by = (seat + in.ConsumeIntegralInRange<int>(1, 2)) % 3;
            t.hands[by].m_LastPlayValue = t.m_currentPlayCardsValue;
            if (by == (seat + 1) % 3) t.hands[(seat + 2) % 3].m_LastPlayValue = 0;
        }
    }

    CCard before[3][MAX_PLAY_CARDS];
    int counts[3];
    for (int s = 0; s < 3; ++s) counts[s] = t.hands[s].CopyCards(before[s]);

    std::vector<CCard> out(MAX_PLAY_CARDS, CCard{-7, -7});
    int count = 0;
    const int r = t.AutoGetCards(seat, t.m_currentPlayCardsType, &count, out.data());
    for (int s = 0; s < 3; ++s) {
        CCard after[MAX_PLAY_CARDS];
        const int n = t.hands[s].CopyCards(after);
        fuzz::Check(n == counts[s] && std::memcmp(after, before[s], sizeof(CCard) * static_cast<std::size_t>(n)) == 0,
                    "a computer's decision changed a hand");
    }
    if (r == -1) return 0;
    fuzz::Check(r >= CT_Single && r <= CT_FourTD, "a move answered no type code");
    fuzz::Check(count >= 1 && count <= counts[seat], "a move of more cards than the seat holds");
    fuzz::Check(fuzz::Within(out.data(), count, before[seat], counts[seat]), "a move holds a card not in the seat's hand");
    return 0;
}
