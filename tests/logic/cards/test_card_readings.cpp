// Wild-card readings.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cards/card_rules.h"
#include "logic/test_card_notation.h"

namespace {

// Checks how wild cards are turned into the concrete cards of a play type, called a reading here.
// Fixed rows pin the exact positions and colours, random plays check that a reading keeps the
// natural cards and is a natural play of its type, and junk input checks the bounds. The tests
// reach readings by three routes: the single reading functions, the dispatcher
// ChangeLaiCards_byType, and the chooser CheckCardsType2, which also tests whether the cards fit
// the type. Output buffers are filled with this sentinel beforehand, so a slot still holding it
// was not written and a changed one past the end shows an overrun.
constexpr CCard kSentinel{77, 777};

// A star can also stand on the wild value itself: with wild 8, "8s 8h" reads as "8h 8*", one card
// passed through with its colour and one written by the reading. The order of the input cards
// matters, because it decides which wild card is which after sorting.
struct ReadingCase {
    int type;
    const char* cards;
    int wild;
    const char* expected;  // * marks a wild card written as another value
};

// Worked out by hand, positions and colours included: the write order of
// each reading followed by the exchange sort fixes where equal cards land.
const ReadingCase kReadingCases[] = {
    {CT_Double, "5s 8h", 8, "5s 5*"},
    {CT_Double, "8s 8h", 8, "8h 8*"},
    {CT_Double, "2s 8h", 8, "2s 2*"},
    {CT_Three, "5s 8h 8c", 8, "5s 5* 5*"},
    {CT_Three, "8s 8h 8c", 8, "8* 8* 8*"},
    {CT_Three, "7s 7h 8c", 8, "7s 7h 7*"},
    {CT_Bomb, "5s 8h 8c 8d", 8, "5s 5* 5* 5*"},
    {CT_Bomb, "8s 8h 8c 8d", 8, "8d 8c 8h 8s"},
    {CT_Bomb, "sj 8h 8c 8d", 8, "sj sj* sj* sj*"},
    {CT_Three1, "5s 6h 8c 8d", 8, "5s 6* 6* 6h"},
    {CT_Three1, "5s 5h 6c 8d", 8, "5s 5h 5* 6c"},
    {CT_Three1, "5s 8h 8c 8d", 8, "5s 8d 8c 8h"},
    {CT_Three1, "5s 5h 5c 8d", 8, "5s 5h 5c 8d"},
    {CT_Three1, "5s sj 8c 8d", 8, "5s 5* 5* sj"},
    {CT_Three2, "5s 5h 8c 8d 8s", 8, "5s 5h 8s 8d 8c"},
    {CT_Three2, "9s 9h 8c 8d 8s", 8, "8d 8c 9* 9s 9h"},
    {CT_Three2, "5s 8h 8c 8d 8s", 8, "5s 5* 5* 8c 8h"},
    {CT_Three2, "5s 9h 8c 8d 8s", 8, "5s 5* 9* 9h 9*"},
    {CT_Three2, "5s 5h 9s 9h 8c", 8, "5s 5h 9* 9s 9h"},
    {CT_SingleS, "3s 5h 7c 8d 8s", 8, "3s 4* 5h 6* 7c"},
    {CT_SingleS, "Qs Kh Ac 8d 8s", 8, "10* J* Qs Kh Ac"},
    {CT_SingleS, "10s Jh Qc Kd 8s", 8, "10s Jh Qc Kd A*"},
    {CT_SingleS, "Js Qh Kc Ad 8s", 8, "10* Js Qh Kc Ad"},
    {CT_DoubleS, "3s 3h 4c 4d 8s 8h", 8, "3s 3h 4c 4d 5* 5*"},
    {CT_DoubleS, "Ks Kh Ac Ad 8s 8h", 8, "Q* Q* Ks Kh Ac Ad"},
    {CT_DoubleS, "7s 7h 9c 9d 8s 8h 8c 8d", 8, "7s 7h 8* 8* 9c 9d 10* 10*"},
    {CT_ThreeS, "7s 7h 7c 9s 9h 8s 8h 8c 8d", 8, "7s 7h 7c 8d 8c 8h 9s 9h 9*"},
    {CT_ThreeS, "3s 3h 3c 8s 8h 8c", 8, "3s 3h 3c 4* 4* 4*"},
    {CT_ThreeS, "As Ah Ac 8s 8h 8c", 8, "K* K* K* As Ah Ac"},
    {CT_ThreeD, "3s 3h 3c 5d 6s 8s 8h 8c", 8, "3s 3h 3c 4* 4* 4* 5d 6s"},
    {CT_ThreeD, "5d 6s As Ah Ac 8s 8h 8c", 8, "5d 6s K* K* K* Ac As Ah"},
    {CT_ThreeD, "3s 3h 3c 7s 7h 7c 8s 8h 8c 9s 9h Qs", 12, "3s 3h 3c 7s 7h 7c 8s 8h 8c 9s 9h 9*"},
    {CT_ThreeTD, "5s 5h 6s 6h 6c 7s 7h 7c 8s 8h", 8, "5s 5h 6c 6s 6h 7c 7s 7h 8* 8*"},
    {CT_FourD, "5s 6s 6h 8s 8h 8c", 8, "5s 6s 6h 6* 6* 8s"},
    {CT_FourD, "5s 6s 8s 8h 8c 8d", 8, "5s 6s 6* 6* 6* 8s"},
    {CT_FourTD, "5s 5h 6s 6h 7s 7h 8s 8h", 8, "5s 5h 5* 5* 6s 6h 7s 7h"},
    {CT_FourTD, "5s 5h 6s 6h 8s 8h 8c 8d", 8, "5s 5h 6s 6h 8d 8c 8h 8s"},
};

// Each row is checked twice, first through the dispatcher against the hand-made result, then
// through the chooser against the dispatcher run on sorted cards. The second half needs no
// expected strings of its own.
TEST(CardReadings, ReadingTable) {
    for (const ReadingCase& c : kReadingCases) {
        std::vector<CCard> cards = ParseCards(c.cards);
        const int n = static_cast<int>(cards.size());
        // Two spare slots follow the n cards, so a reading that writes one or two cards too many
        // is seen instead of running off the buffer.
        std::vector<CCard> out(n + 2, kSentinel);
        ASSERT_EQ(CGame_Base::ChangeLaiCards_byType(c.type, n, cards.data(), out.data(), c.wild), 0)
            << c.cards;
        EXPECT_EQ(ShowCards(out.data(), n), c.expected) << "type " << c.type << " \"" << c.cards << "\"";
        EXPECT_TRUE(CGame_Base::QUICK_CMPDATA(out[n], kSentinel) == 0 &&
                    CGame_Base::QUICK_CMPDATA(out[n + 1], kSentinel) == 0);

        // The chooser sorts the cards before the reading sorts them again;
        // wild cards among themselves rotate at every sort, so its reading is
        // the reading of the sorted cards.
        std::vector<CCard> chooser = ParseCards(c.cards);
        // One sort more or less changes the result: with wild 8, "8s 8h 8c 3d" sorts to "3d 8c 8h
        // 8s", and sorting that again gives "3d 8s 8h 8c". Comparing the chooser with the table's
        // expected text would therefore fail on rows with several wild cards.
        std::vector<CCard> sorted = chooser;
        CGame_Base::SortCards(n, sorted.data(), c.wild);
        std::vector<CCard> fromChooser(n, kSentinel), fromSorted(n, kSentinel);
        ASSERT_EQ(CGame_Base::CheckCardsType2(n, chooser.data(), static_cast<signed char>(c.wild),
                                              static_cast<signed char>(c.type), fromChooser.data()),
                  0)
            << c.cards;
        ASSERT_EQ(CGame_Base::ChangeLaiCards_byType(c.type, n, sorted.data(), fromSorted.data(), c.wild), 0);
        EXPECT_EQ(ShowCards(fromChooser.data(), n), ShowCards(fromSorted.data(), n)) << c.cards;
    }
}

// A refusal must leave the output as it was, so a caller can try a type and keep its buffer when
// the answer is -1.
TEST(CardReadings, NoReadingWritesNothing) {
    struct NoReading {
        int type;
        const char* cards;
        int wild;
    };
    const NoReading cases[] = {
        {CT_Double, "5 8", 0},       // no wild value
        {CT_Double, "5 5", 8},       // no wild card
        {CT_Single, "8", 8},         // single and rocket have no reading
        {CT_KingBomb, "sj bj", 8},
        {0, "5 8", 8},
        {15, "5 8", 8},
        {-1, "5 8", 8},
        {CT_Double, "5 8", 15},      // not a wild value
        {CT_Double, "5 8", -8},
    };
    for (const NoReading& c : cases) {
        std::vector<CCard> cards = ParseCards(c.cards);
        const int n = static_cast<int>(cards.size());
        std::vector<CCard> out(n, kSentinel);
        EXPECT_EQ(CGame_Base::ChangeLaiCards_byType(c.type, n, cards.data(), out.data(), c.wild), -1)
            << c.cards;
        // The whole buffer is compared, which also catches a reading that writes some cards and
        // only then gives up.
        for (const CCard& o : out) EXPECT_EQ(CGame_Base::QUICK_CMPDATA(o, kSentinel), 0) << c.cards;
    }

    // The chooser refuses a play without a wild card whatever the type, and
    // the types it does not read this way.
    for (int type = -1; type <= 16; ++type) {
        // These cards are a natural triple with a pair, so even CT_Three2 has to be refused here,
        // purely because no card has the wild value 9.
        std::vector<CCard> cards = ParseCards("5 5 5 6 6");
        std::vector<CCard> out(5, kSentinel);
        EXPECT_EQ(CGame_Base::CheckCardsType2(5, cards.data(), 9, static_cast<signed char>(type), out.data()), -1);
        for (const CCard& o : out) EXPECT_EQ(CGame_Base::QUICK_CMPDATA(o, kSentinel), 0);
    }
    for (const int type : std::vector<int>{-1, 0, CT_Single, CT_KingBomb, 15}) {
        // Two wild 9s do hold a wild card, so the refusal has to come from the type asked for.
        std::vector<CCard> cards = ParseCards("9 9");
        std::vector<CCard> out(2, kSentinel);
        EXPECT_EQ(CGame_Base::CheckCardsType2(2, cards.data(), 9, static_cast<signed char>(type), out.data()), -1);
    }
    // A set that is not the type asked for.
    std::vector<CCard> cards = ParseCards("3 5 9 8");
    std::vector<CCard> out(4, kSentinel);
    // Three different natural cards and one wild card reach a pair at best, never the three alike
    // that CT_Three1 needs.
    EXPECT_EQ(CGame_Base::CheckCardsType2(4, cards.data(), 8, CT_Three1, out.data()), -1);
    EXPECT_EQ(CGame_Base::QUICK_CMPDATA(out[0], kSentinel), 0);
}

// Input and output are the same array here, with a row taken from the table above. A reading that
// stored its first cards before it had taken in all of the input would lose natural cards such as
// 9h.
TEST(CardReadings, OutputMayBeTheInput) {
    std::vector<CCard> cards = ParseCards("5s 9h 8c 8d 8s");
    ASSERT_EQ(CGame_Base::ChangeLaiCards_byType(CT_Three2, 5, cards.data(), cards.data(), 8), 0);
    EXPECT_EQ(ShowCards(cards.data(), 5), "5s 5* 9* 9h 9*");
}

// ---- Property: readings of random plays with wild cards --------------------

// A random natural play of the type from one deck (at most four of a value,
// one of each joker), as values.
std::vector<int> RandomPlay(int type, std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<int> v;
    // Indexed by card value, up to CV_BigJoker. It keeps kickers away from values already in the
    // play, which holds every value to four cards and each joker to one.
    int used[18] = {};
    auto add = [&](int value, int k) {
        for (int i = 0; i < k; ++i) {
            v.push_back(value);
            ++used[value];
        }
    };
    // `k` cards of some value not in the play yet (kickers), or -1.
    auto kicker = [&](int k, bool jokers) {
        // After fifty failed draws the kicker is left out and the play comes out short. That does
        // no harm, since the test tries each play against all the types and skips those that do
        // not fit.
        for (int tries = 0; tries < 50; ++tries) {
            const int value = pick(CV_Min, jokers ? CV_BigJoker : CV_Two);
            // With room for only one of each joker, a request for a pair can never be met by
            // jokers, whatever the flag says.
            const int room = value >= CV_SmallJoker ? 1 : 4;
            if (used[value] == 0 && k <= room) {
                add(value, k);
                return;
            }
        }
    };
    switch (type) {
        case CT_Double: add(pick(3, 15), 2); break;
        case CT_Three: add(pick(3, 15), 3); break;
        case CT_Three1: add(pick(3, 15), 3); kicker(1, true); break;
        case CT_Three2: add(pick(3, 15), 3); kicker(2, false); break;
        case CT_Bomb: add(pick(3, 15), 4); break;
        case CT_SingleS: {
            const int len = pick(5, 12);
            // The upper bound keeps the top card at 14, the ace: five cards start at 10 at the
            // latest (10 to 14), and twelve cards can only start at 3. The runs of pairs and
            // triples below use the same bound.
            const int low = pick(3, 15 - len);
            for (int i = 0; i < len; ++i) add(low + i, 1);
            break;
        }
        case CT_DoubleS: {
            const int len = pick(3, 10);
            const int low = pick(3, 15 - len);
            for (int i = 0; i < len; ++i) add(low + i, 2);
            break;
        }
        case CT_ThreeS:
        case CT_ThreeD:
        case CT_ThreeTD: {
            // These limits hold a play to twenty cards with its wings counted: 6 triples make 18
            // cards, 5 triples with a single each make 20, and 4 triples with a pair each make 20.
            const int maxLen = type == CT_ThreeS ? 6 : type == CT_ThreeD ? 5 : 4;
            const int len = pick(2, maxLen);
            const int low = pick(3, 15 - len);
            for (int i = 0; i < len; ++i) add(low + i, 3);
            for (int i = 0; i < len && type != CT_ThreeS; ++i) kicker(type == CT_ThreeD ? 1 : 2, type == CT_ThreeD);
            break;
        }
        // Only the first single may be a joker, because a four with both jokers is no play; the
        // recognition table has "3 3 3 3 sj bj" as invalid.
        case CT_FourD: add(pick(3, 15), 4); kicker(1, true); kicker(1, false); break;
        case CT_FourTD: add(pick(3, 15), 4); kicker(2, false); kicker(2, false); break;
        default: break;
    }
    return v;
}

using Recogniser = int (*)(int, const CCard*, int);

// Gives the test for one type alone, so a play can be checked against that type even when
// CheckCardsType settles on another that it tries earlier. CT_Bomb is served by the default
// branch, as is any type not listed.
Recogniser NaturalTest(int type) {
    switch (type) {
        case CT_Double: return CGame_Base::IsCheckType_Double;
        case CT_Three: return CGame_Base::IsCheckType_Three;
        case CT_Three1: return CGame_Base::IsCheckType_Three1;
        case CT_Three2: return CGame_Base::IsCheckType_Three2;
        case CT_SingleS: return CGame_Base::IsCheckType_SingeS;
        case CT_DoubleS: return CGame_Base::IsCheckType_DoubleS;
        case CT_ThreeS: return CGame_Base::IsCheckType_ThreeS;
        case CT_ThreeD: return CGame_Base::IsCheckType_ThreeD;
        case CT_ThreeTD: return CGame_Base::IsCheckType_ThreeTD;
        case CT_FourD: return CGame_Base::IsCheckType_FourD;
        case CT_FourTD: return CGame_Base::IsCheckType_FourTD;
        default: return CGame_Base::IsCheckType_Bomb;
    }
}

// Colour is ignored, so wild cards written as a value count together with the natural cards of
// that value.
int CountOf(const std::vector<CCard>& cards, int value) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const CCard& c) { return c.value == value; }));
}

// k consecutive values from 3 to A each held at least three times, k = n / 4.
bool HasWingRun(const std::vector<CCard>& cards) {
    // In a plane with single wings each triple brings one extra card, so a quarter of the cards
    // gives the number of triples: 12 cards need a run of 3.
    const int k = static_cast<int>(cards.size()) / 4;
    for (int low = CV_Min; low + k - 1 <= CV_A; ++low) {
        bool ok = true;
        for (int v = low; v < low + k; ++v) ok = ok && CountOf(cards, v) >= 3;
        if (ok) return true;
    }
    return false;
}

// Each round builds a natural play, turns some cards into wild cards and asks for a reading as
// each of the twelve types, not only the one it was built from. An accepted reading must account
// for every input card and then pass as a natural play, or match one of the named exceptions.
TEST(CardReadings, RandomPlaysReadAsNaturalPlaysOfTheirType) {
    const int kTypes[] = {CT_Double, CT_Three, CT_Three1, CT_Three2, CT_SingleS, CT_DoubleS, CT_ThreeS,
                          CT_ThreeD, CT_ThreeTD, CT_FourD, CT_FourTD, CT_Bomb};
    // The fixed seed repeats the same plays from run to run. Distributions and shuffle are left to
    // the standard library, though, so another library may draw different plays and different
    // counts.
    std::mt19937 rng(20240611);
    std::map<int, int> readings;        // type -> readings checked
    std::map<std::string, int> excused;  // documented exception -> times seen
    for (int round = 0; round < 6000; ++round) {
        const int w = std::uniform_int_distribution<int>(CV_Min, CV_A)(rng);
        const int type = kTypes[round % 12];
        std::vector<int> values = RandomPlay(type, rng);
        if (values.empty() || values.size() > MAX_PLAY_CARDS) continue;

        // Turn some cards into wild cards (cards of value w), within one deck.
        std::shuffle(values.begin(), values.end(), rng);
        // Cards that already have the wild value count towards the wanted number: with one present
        // and three wanted, two more are turned. If there are already enough, nothing changes.
        int natW = static_cast<int>(std::count(values.begin(), values.end(), w));
        const int want = std::uniform_int_distribution<int>(1, 4)(rng);
        for (size_t i = 0; i < values.size() && natW < want; ++i) {
            // Jokers are never turned. Turning only takes cards away from other values and stops
            // at four wild cards at most, so the play still fits into one deck.
            if (values[i] != w && values[i] < CV_SmallJoker) {
                values[i] = w;
                ++natW;
            }
        }
        if (natW == 0 || natW > 4) continue;
        std::vector<CCard> play;
        int colour[18] = {};
        // Cards of a value get colours 0, 1, 2, 3 in turn, so no two cards are equal and none has
        // CC_Wild. The checks below rely on both to tell passed-through cards from written ones.
        for (const int v : values) play.push_back({v >= CV_SmallJoker ? CC_Joker : colour[v]++, v});
        const int n = static_cast<int>(play.size());

        for (const int t : kTypes) {
            std::vector<CCard> cards = play;
            std::vector<CCard> out(n + 1, kSentinel);
            const int r = CGame_Base::CheckCardsType2(n, cards.data(), static_cast<signed char>(w),
                                                      static_cast<signed char>(t), out.data());
            // The chooser and forced recognition agree.
            std::vector<CCard> forcedCards = play;
            // Recognition gets a fresh copy, because the chooser has already sorted its own and
            // both calls should start from the same cards.
            const int forced = CGame_Base::CheckCardsType(n, forcedCards.data(), static_cast<signed char>(w),
                                                          static_cast<signed char>(t));
            // Bombs and the rocket win over a forced type, so such an answer says nothing about t.
            // For example "5 5 8 8" with wild 8 is a bomb even when CT_Three1 is forced, and the
            // comparison is skipped.
            if (forced != CT_Bomb && forced != CT_KingBomb) {
                ASSERT_EQ(forced == t, r == 0) << "type " << t << " on " << ShowCards(play.data(), n) << " w " << w;
            }
            if (r != 0) continue;
            ++readings[t];
            const std::string where = "type " + std::to_string(t) + " on " + ShowCards(cards.data(), n) +
                                      " w " + std::to_string(w) + " -> " + ShowCards(out.data(), n);

            // Exactly n cards, every natural card kept, every wild card
            // either unchanged or written as colour 5.
            ASSERT_EQ(CGame_Base::QUICK_CMPDATA(out[n], kSentinel), 0) << where;
            // Works as a tally: each natural card strikes out one output card of the same value
            // and colour, and what is left over must be the wild cards, equal in number.
            std::vector<CCard> rest(out.begin(), out.begin() + n);
            int wildIn = 0;
            for (const CCard& c : cards) {
                if (c.value == w) {
                    ++wildIn;
                    continue;
                }
                auto it = std::find_if(rest.begin(), rest.end(), [&](const CCard& o) {
                    return CGame_Base::QUICK_CMPDATA(o, c) == 0;
                });
                ASSERT_TRUE(it != rest.end()) << "natural " << ShowCards(&c, 1) << " lost: " << where;
                // Striking the match out stops one output card from standing for two input cards.
                rest.erase(it);
            }
            ASSERT_EQ(static_cast<int>(rest.size()), wildIn) << where;
            for (const CCard& o : rest) {
                // Jokers are allowed as written values because three wild cards beside a joker are
                // read as copies of it: "sj 8h 8c 8d" becomes "sj sj* sj* sj*". A written card may
                // also carry the wild value itself, told apart only by its colour.
                const bool written = o.color == CC_Wild && o.value >= CV_Min && o.value <= CV_BigJoker;
                const bool unchanged = o.value == w && o.color != CC_Wild;
                ASSERT_TRUE(written || unchanged) << where;
            }

            // The reading is a natural play of the type, except where the
            // rules themselves say otherwise:
            std::vector<CCard> reading(out.begin(), out.begin() + n);
            int most = 0;
            for (int v = CV_Min; v <= CV_BigJoker; ++v) most = std::max(most, CountOf(reading, v));
            // Called with no wild value and no forced type, so the written cards have to hold up
            // as the values they now show.
            const int natural = CGame_Base::CheckCardsType(n, reading.data(), 0, 0);
            if (natural == t) continue;
            if (NaturalTest(t)(n, reading.data(), 0) == 0) {
                // A natural play of the type that a type tried earlier also
                // fits (20 cards can be a plane with single wings and with
                // pair wings at once).
                ++excused["earlier type fits too"];
                continue;
            }
            if (t == CT_Bomb && reading[0].value >= CV_SmallJoker) {
                // Three wild cards with a joker are a bomb of four jokers.
                ++excused["joker bomb"];
                continue;
            }
            if (most > 4) {
                // A wild card standing for a value all four of whose cards
                // are in the play: no deck holds the reading, so no natural
                // rule can accept it.
                ++excused["five of a value"];
                continue;
            }
            // An example is 3 3 3 4 4 4 5 5 5 9 9 9: twelve cards need three triples in a row, and
            // 3, 4, 5 provide them, yet the natural rule refuses the play because of the extra
            // triple.
            if (t == CT_ThreeD && HasWingRun(reading)) {
                // The natural rule refuses wings holding a triple (or a run
                // longer than the play needs); with wild cards any run of
                // n/4 triples counts.
                ++excused["wing triple"];
                continue;
            }
            if (t == CT_FourTD && most == 4 && CountOf(reading, reading[0].value) % 2 == 0) {
                // With wild cards a second four counts as two pairs.
                bool paired = true;
                // Eight cards split four and four pass this, while four, three and one do not and
                // go on to the failure below. Recognition without wild cards calls "3 3 3 3 4 4 4
                // 4" a CT_ThreeD, hence the exception.
                for (int v = CV_Min; v <= CV_Two; ++v) paired = paired && CountOf(reading, v) % 2 == 0;
                if (paired) {
                    ++excused["two fours"];
                    continue;
                }
            }
            FAIL() << "natural type " << natural << ": " << where;
        }
    }
    // Guards against an empty success: if the chooser and forced recognition both refused nearly
    // everything, the checks above would hardly run and would still pass.
    for (const int t : kTypes) EXPECT_GT(readings[t], 50) << "too few readings of type " << t;
    // The exceptions are only recorded with the test result; no limit is set on how often they
    // occur.
    for (const auto& [why, times] : excused) RecordProperty(why, times);
}

// ---- Bounds: any input, exactly n cards ------------------------------------

TEST(CardReadings, AnyInputWritesExactlyNCards) {
    using Reading = int (*)(int, const CCard*, CCard*, int);
    // Called directly, these do not judge whether the cards fit: for any count from 1 to
    // MAX_PLAY_CARDS they must return 0 and fill n slots, even with a wild value outside the valid
    // range.
    const Reading readings[] = {
        CGame_Base::ChangeLaizhiCards_Double, CGame_Base::ChangeLaizhiCards_Three,
        CGame_Base::ChangeLaizhiCards_Three1, CGame_Base::ChangeLaizhiCards_Three2,
        CGame_Base::ChangeLaizhiCards_Singles, CGame_Base::ChangeLaizhiCards_DoubleS,
        CGame_Base::ChangeLaizhiCards_ThreeS, CGame_Base::ChangeLaizhiCards_ThreeD,
        CGame_Base::ChangeLaizhiCards_ThreeTD, CGame_Base::ChangeLaizhiCards_FourD,
        CGame_Base::ChangeLaizhiCards_FourTD, CGame_Base::ChangeLaizhiCards_Bomb,
    };
    std::mt19937 rng(7);
    // One junk value is used per round, taken in turn: values just outside the card range, the two
    // markers, and the int limits, which would upset code that indexes or calculates with a value
    // unchecked.
    const int junk[] = {0, -1, 1, 18, 101, 1001, INT_MAX, INT_MIN};
    for (int round = 0; round < 3000; ++round) {
        const int n = std::uniform_int_distribution<int>(1, MAX_PLAY_CARDS)(rng);
        const int w = std::uniform_int_distribution<int>(-1, 16)(rng);
        std::vector<CCard> cards(n);
        for (CCard& c : cards) {
            const int r = std::uniform_int_distribution<int>(0, 9)(rng);
            c.color = std::uniform_int_distribution<int>(0, 5)(rng);
            // Out of ten draws three give the wild value, six a card from 3 to 17 and one the junk
            // value, so most sets mix wild, ordinary and impossible cards.
            c.value = r < 3 ? w : r < 9 ? std::uniform_int_distribution<int>(3, 17)(rng) : junk[round % 8];
        }
        for (const Reading read : readings) {
            std::vector<CCard> out(n + 1, kSentinel);
            ASSERT_EQ(read(n, cards.data(), out.data(), w), 0);
            ASSERT_EQ(CGame_Base::QUICK_CMPDATA(out[n], kSentinel), 0);
            // No input card has the value 777, so a sentinel found here can only be a slot the
            // reading left out.
            for (int i = 0; i < n; ++i) ASSERT_NE(CGame_Base::QUICK_CMPDATA(out[i], kSentinel), 0);
        }
        for (int type = -1; type <= 15; ++type) {
            // Each type starts from its own copy, so whatever a call does to the order of the
            // cards cannot reach the next type.
            std::vector<CCard> copy = cards;
            std::vector<CCard> out(n + 1, kSentinel);
            const int r = CGame_Base::ChangeLaiCards_byType(type, n, copy.data(), out.data(), w);
            ASSERT_EQ(CGame_Base::QUICK_CMPDATA(out[n], kSentinel), 0);
            if (r == 0) {
                for (int i = 0; i < n; ++i) ASSERT_NE(CGame_Base::QUICK_CMPDATA(out[i], kSentinel), 0);
            }
            // The result is not checked; the call only has to get through cards and types that
            // make no sense.
            CGame_Base::CarculateCardsValue(type, n, copy.data(), w);
        }
    }
}

TEST(CardReadings, BadCountsAreRefused) {
    std::vector<CCard> one = {{CC_Heart, 8}};
    std::vector<CCard> out = {kSentinel};
    // The arrays hold a single card, so a count has to be refused before any card is touched. 21
    // is one more than the twenty-card run of pairs that recognition accepts.
    for (const int n : {-1, 0, 21, 1000, INT_MAX, INT_MIN}) {
        EXPECT_EQ(CGame_Base::ChangeLaiCards_byType(CT_Double, n, one.data(), out.data(), 8), -1);
        EXPECT_EQ(CGame_Base::CheckCardsType2(n, one.data(), 8, CT_Double, out.data()), -1);
        // The single readings can be called without the dispatcher, so they have to check the
        // count themselves.
        EXPECT_EQ(CGame_Base::ChangeLaizhiCards_ThreeTD(n, one.data(), out.data(), 8), -1);
        EXPECT_EQ(CGame_Base::QUICK_CMPDATA(out[0], kSentinel), 0);
    }
    // The count is in range in these calls, so the null pointer itself has to be noticed before it
    // is used.
    EXPECT_EQ(CGame_Base::ChangeLaiCards_byType(CT_Double, 1, one.data(), nullptr, 8), -1);
    EXPECT_EQ(CGame_Base::ChangeLaiCards_byType(CT_Double, 1, nullptr, out.data(), 8), -1);
    EXPECT_EQ(CGame_Base::CheckCardsType2(1, one.data(), 8, CT_Double, nullptr), -1);
}

}  // namespace
