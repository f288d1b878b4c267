// The deal patterns: over many pinned clocks every record names real cards at
// most once each, fits its fields, deals as distinct cards, and gives the
// scripted computer plans that use exactly its cards in valid plays; plus the
// particular shapes of single patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/playing_cards.h"
#include "cards/utils.h"
#include "table/game.h"

namespace {

class PatternTable : public CGame {
public:
    PatternTable() {
        pLeftCards = &left;
        pCenterCards = &center;
        pRightCards = &right;
        // The ordinary deal resets the deck before a pattern runs; the wild
        // value draw reads it.
        ResetAllCards();
    }
    int CheckisDecideLord() override { return 0; }

    PlayingCards left;
    PlayingCards center;
    PlayingCards right;
};

using Values = std::vector<int>;

// An independent reading of a letter text: tokens ended by commas.
Values Letters(const std::string& text) {
    Values out;
    std::string token;
    for (char c : text) {
        if (c != ',') {
            token += c;
            continue;
        }
        if (token == "M") out.push_back(17);
        else if (token == "N") out.push_back(16);
        else if (token == "2") out.push_back(15);
        else if (token == "A") out.push_back(14);
        else if (token == "K") out.push_back(13);
        else if (token == "Q") out.push_back(12);
        else if (token == "J") out.push_back(11);
        else out.push_back(std::stoi(token));
        token.clear();
    }
    EXPECT_TRUE(token.empty()) << "text after the last comma: " << text;
    return out;
}

std::vector<Values> Moves(const std::string& plan) {
    std::vector<Values> out;
    std::string move;
    for (char c : plan) {
        if (c == ';') {
            out.push_back(Letters(move));
            move.clear();
        } else {
            move += c;
        }
    }
    EXPECT_TRUE(move.empty()) << "text after the last semicolon: " << plan;
    return out;
}

Values Sorted(Values v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::string Str(const Values& v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + " ";
    return s;
}

int Count(const Values& v, int value) { return static_cast<int>(std::count(v.begin(), v.end(), value)); }

// The play type of a move, its cards given distinct colours.
int MoveType(const Values& move, int wild) {
    CCard cards[MAX_PLAY_CARDS];
    std::map<int, int> colour;
    int n = 0;
    for (int v : move) {
        if (n == MAX_PLAY_CARDS) return CT_Invalid;
        cards[n++] = CCard{v >= 16 ? CC_Joker : colour[v]++, v};
    }
    return CGame_Base::CheckCardsType(n, cards, static_cast<signed char>(wild), 0);
}

enum class Kind { Classic, Wild, Weak };

struct Generator {
    const char* name;
    int (CGame::*fn)(TSMustWinCard*);
    Kind kind;
};

const Generator kGenerators[] = {
    {"classic 1", &CGame::GetMustWinCard_for_type1, Kind::Classic},
    {"classic 2", &CGame::GetMustWinCard_for_type2, Kind::Classic},
    {"classic 3", &CGame::GetMustWinCard_for_type3, Kind::Classic},
    {"classic 4", &CGame::GetMustWinCard_for_type4, Kind::Classic},
    {"classic 6", &CGame::GetMustWinCard_for_type6, Kind::Classic},
    {"classic 7", &CGame::GetMustWinCard_for_type7, Kind::Classic},
    {"wild 1", &CGame::GetLaiziMustWinCard_for_type1, Kind::Wild},
    {"wild 2", &CGame::GetLaiziMustWinCard_for_type2, Kind::Wild},
    {"wild 3", &CGame::GetLaiziMustWinCard_for_type3, Kind::Wild},
    {"wild 4", &CGame::GetLaiziMustWinCard_for_type4, Kind::Wild},
    {"wild 5", &CGame::GetLaiziMustWinCard_for_type5, Kind::Wild},
    {"wild 6", &CGame::GetLaiziMustWinCard_for_type6, Kind::Wild},
    {"wild 7", &CGame::GetLaiziMustWinCard_for_type7, Kind::Wild},
    {"weak 1", &CGame::GetNormalChaCards_for_type1, Kind::Weak},
    {"weak 2", &CGame::GetNormalChaCards_for_type2, Kind::Weak},
    {"weak 3", &CGame::GetNormalChaCards_for_type3, Kind::Weak},
};

constexpr int kClocks = 300;
constexpr int64_t kClockBase = 1700000000;

// One generated record, read back.
struct Record {
    TSMustWinCard raw;
    int wild = 0;
    Values left, center, right, bottom;
    std::vector<Values> plan, plan2;
    const Values& machine() const { return raw.whoLord == SEAT_LEFT ? left : right; }
    const Values& other() const { return raw.whoLord == SEAT_LEFT ? right : left; }
};

Record Generate(const Generator& g, int64_t clock) {
    PinClock(clock);
    PatternTable t;
    t.m_ddz_version_for_ddz = g.kind == Kind::Wild ? DDZ_VERSION_LAIZI : DDZ_VERSION_NORMAL;
    Record r;
    std::memset(&r.raw, 0x5A, sizeof(r.raw));  // a stale record: the pattern starts afresh
    EXPECT_EQ(0, (t.*g.fn)(&r.raw));
    UnpinClock();
    r.wild = t.m_current_laiziValue;
    r.left = Letters(r.raw.pleftCard);
    r.center = Letters(r.raw.pcenterCard);
    r.right = Letters(r.raw.prightCard);
    r.bottom = Letters(r.raw.pLordCard);
    r.plan = Moves(r.raw.plordOutcard);
    r.plan2 = Moves(r.raw.plordOutcard2);
    return r;
}

template <std::size_t N>
bool Terminated(const char (&text)[N]) {
    return std::memchr(text, '\0', N) != nullptr;
}

// Every deal kind, over many clocks: the record names real cards, no card
// more often than a deck holds it, texts within their fields, and it loads as
// distinct real cards.
TEST(DealPatterns, EveryRecordNamesAtMostOneDeck) {
    for (const Generator& g : kGenerators) {
        SCOPED_TRACE(g.name);
        for (int i = 0; i < kClocks; ++i) {
            SCOPED_TRACE(i);
            const Record r = Generate(g, kClockBase + i * 7919);
            ASSERT_TRUE(Terminated(r.raw.pleftCard) && Terminated(r.raw.pcenterCard) &&
                        Terminated(r.raw.prightCard) && Terminated(r.raw.pLordCard) &&
                        Terminated(r.raw.plordOutcard) && Terminated(r.raw.plordOutcard2));
            for (const char* text : {r.raw.pleftCard, r.raw.pcenterCard, r.raw.prightCard}) {
                EXPECT_LE(std::strlen(text), 51u);
            }
            Values all;
            for (const Values* v : {&r.left, &r.center, &r.right, &r.bottom}) {
                EXPECT_LE(v->size(), 17u);
                all.insert(all.end(), v->begin(), v->end());
            }
            for (int x : all) ASSERT_TRUE(x >= CV_Min && x <= CV_BigJoker) << x;
            for (int x = CV_Min; x <= CV_Two; ++x) EXPECT_LE(Count(all, x), 4) << x;
            EXPECT_LE(Count(all, CV_SmallJoker), 1);
            EXPECT_LE(Count(all, CV_BigJoker), 1);

            PatternTable t;
            ASSERT_EQ(0, t.TestPreserShuffleCards2(r.raw.pleftCard, r.raw.pcenterCard,
                                                   r.raw.prightCard, r.raw.pLordCard));
            std::set<std::pair<int, int>> seen;
            for (const PlayingCards* h : {&t.left, &t.center, &t.right}) {
                for (int k = 0; k < h->m_nCardsCount; ++k) {
                    const CCard c = h->m_Cards[k];
                    EXPECT_TRUE(c.value >= 16 ? c.color == CC_Joker : c.color <= 3);
                    EXPECT_TRUE(seen.insert({c.color, c.value}).second);
                }
            }
            for (std::size_t k = 0; k < r.bottom.size(); ++k) {
                EXPECT_TRUE(seen.insert({t.m_LordCards[k].color, t.m_LordCards[k].value}).second);
            }
        }
    }
}

// The scripted computer's plans use exactly its cards (the landlord plan also
// the bottom cards), each card once, in moves that are valid plays.
TEST(DealPatterns, MachinePlansPlayExactlyTheMachineCards) {
    for (const Generator& g : kGenerators) {
        if (g.kind == Kind::Weak) continue;
        SCOPED_TRACE(g.name);
        std::set<std::string> invalid;
        for (int i = 0; i < kClocks; ++i) {
            SCOPED_TRACE(i);
            const Record r = Generate(g, kClockBase + i * 7919);
            ASSERT_TRUE(r.raw.whoLord == SEAT_LEFT || r.raw.whoLord == SEAT_RIGHT);
            EXPECT_EQ(1, r.raw.checkbomb);
            EXPECT_EQ(17u, r.machine().size());
            EXPECT_EQ(3u, r.bottom.size());
            EXPECT_LT(r.other().size(), 17u);
            if (g.kind == Kind::Wild) {
                EXPECT_TRUE(r.wild >= CV_Min && r.wild <= CV_A) << r.wild;
            }
            Values used, used2;
            for (const Values& m : r.plan) used.insert(used.end(), m.begin(), m.end());
            for (const Values& m : r.plan2) used2.insert(used2.end(), m.begin(), m.end());
            Values withBottom = r.machine();
            withBottom.insert(withBottom.end(), r.bottom.begin(), r.bottom.end());
            EXPECT_EQ(Sorted(r.machine()), Sorted(used)) << r.raw.plordOutcard;
            EXPECT_EQ(Sorted(withBottom), Sorted(used2)) << r.raw.plordOutcard2;
            for (const auto* plan : {&r.plan, &r.plan2}) {
                for (const Values& m : *plan) {
                    if (MoveType(m, r.wild) == CT_Invalid) invalid.insert(Str(m));
                }
            }
        }
        for (const std::string& m : invalid) ADD_FAILURE() << "not a valid play: " << m;
    }
}

TEST(DealPatterns, WeakRecordsScriptNoSeat) {
    for (const Generator& g : kGenerators) {
        if (g.kind != Kind::Weak) continue;
        SCOPED_TRACE(g.name);
        for (int i = 0; i < kClocks; ++i) {
            const Record r = Generate(g, kClockBase + i * 7919);
            EXPECT_EQ(-1, r.raw.whoLord);
            EXPECT_EQ(-1, r.raw.checkbomb);
            EXPECT_STREQ("", r.raw.pLordCard);
            EXPECT_STREQ("", r.raw.plordOutcard);
            EXPECT_STREQ("", r.raw.plordOutcard2);
            // The user's cards are singles; no text names a joker twice.
            for (int x : r.center) EXPECT_EQ(1, Count(r.center, x));
        }
    }
}

// The same clock gives the same record: a deal replays exactly.
TEST(DealPatterns, SameClockSameRecord) {
    for (const Generator& g : kGenerators) {
        SCOPED_TRACE(g.name);
        const Record a = Generate(g, kClockBase + 12345);
        const Record b = Generate(g, kClockBase + 12345);
        EXPECT_EQ(0, std::memcmp(&a.raw, &b.raw, sizeof(a.raw)));
        EXPECT_EQ(a.wild, b.wild);
    }
}

TEST(DealPatterns, NullRecordIsRefused) {
    PatternTable t;
    t.m_ddz_version_for_ddz = DDZ_VERSION_LAIZI;
    for (const Generator& g : kGenerators) EXPECT_EQ(-1, (t.*g.fn)(nullptr)) << g.name;
}

// Without the wild-card rules no wild value can be drawn: the patterns that
// draw one leave an empty record instead of writing cards of value 0.
TEST(DealPatterns, WildPatternsWithoutAWildDrawLeaveAnEmptyRecord) {
    for (auto fn : {&CGame::GetLaiziMustWinCard_for_type1, &CGame::GetLaiziMustWinCard_for_type2,
                    &CGame::GetLaiziMustWinCard_for_type3, &CGame::GetLaiziMustWinCard_for_type4,
                    &CGame::GetLaiziMustWinCard_for_type5}) {
        PinClock(kClockBase);
        PatternTable t;
        t.m_ddz_version_for_ddz = DDZ_VERSION_NORMAL;
        TSMustWinCard rec;
        std::memset(&rec, 0x5A, sizeof(rec));
        EXPECT_EQ(-1, (t.*fn)(&rec));
        UnpinClock();
        EXPECT_EQ(-1, rec.whoLord);
        EXPECT_STREQ("", rec.pleftCard);
        EXPECT_STREQ("", rec.prightCard);
        EXPECT_STREQ("", rec.pcenterCard);
        EXPECT_STREQ("", rec.plordOutcard);
    }
}

// ---- Shapes of single patterns ----------------------------------------------

// Runs the generator over many clocks and hands each record to `check`.
template <typename F>
void ForEachRecord(const Generator& g, F check) {
    for (int i = 0; i < kClocks; ++i) {
        SCOPED_TRACE(i);
        check(Generate(g, kClockBase + i * 7919));
    }
}

const Generator& Gen(const char* name) {
    for (const Generator& g : kGenerators) {
        if (std::strcmp(g.name, name) == 0) return g;
    }
    throw std::runtime_error(name);
}

TEST(DealPatternShapes, SeatChoiceWritesTheMachineText) {
    std::set<int> seats;
    ForEachRecord(Gen("classic 1"), [&](const Record& r) {
        seats.insert(r.raw.whoLord);
        EXPECT_EQ(17u, (r.raw.whoLord == SEAT_LEFT ? r.left : r.right).size());
    });
    EXPECT_EQ((std::set<int>{SEAT_LEFT, SEAT_RIGHT}), seats);
}

TEST(DealPatternShapes, Classic1) {
    bool sawQueenPlane = false;
    ForEachRecord(Gen("classic 1"), [&](const Record& r) {
        const int v = r.machine()[0];
        EXPECT_EQ(0, std::strncmp(r.raw.plordOutcard, "M,;", 3));
        // The side texts scan every second value from v + 2.
        EXPECT_EQ(15, r.other()[0]);
        EXPECT_EQ(16, r.center[0]);
        EXPECT_EQ(15, r.center[1]);
        for (std::size_t k = 1; k < r.other().size(); ++k) EXPECT_EQ(0, (r.other()[k] - v) % 2);
        if (v == 12) {
            sawQueenPlane = true;
            Values aces(r.other().begin() + 1, r.other().end());
            EXPECT_LE(aces.size(), 2u);
            for (int x : aces) EXPECT_EQ(14, x);
        }
        // The two pairs always differ: a pair takes a value with three free.
        EXPECT_NE(r.machine()[13], r.machine()[15]);
    });
    EXPECT_TRUE(sawQueenPlane);
}

TEST(DealPatternShapes, Classic2TriplesSplitWithTheBottom) {
    ForEachRecord(Gen("classic 2"), [&](const Record& r) {
        const Values& h = r.machine();
        const int t1 = r.bottom[0], t2 = r.bottom[1];
        EXPECT_EQ(t2, r.bottom[2]);
        EXPECT_NE(t1, t2);
        EXPECT_EQ((Values{15, 15, 15, 17, t1, t2, t2}), Values(h.end() - 7, h.end()));
        EXPECT_EQ(4, Count(h, t2) + Count(r.bottom, t2));
        EXPECT_EQ("", std::string(r.raw.pcenterCard));
    });
}

TEST(DealPatternShapes, Classic3WithLowStraightHasBombsOfThreesAndFours) {
    bool saw = false;
    ForEachRecord(Gen("classic 3"), [&](const Record& r) {
        if (r.machine()[0] != 5) return;
        saw = true;
        const int b1 = r.machine()[11], b2 = r.machine()[15];
        EXPECT_EQ((std::set<int>{3, 4}), (std::set<int>{b1, b2}));
        EXPECT_EQ(2, Count(r.bottom, b2));
    });
    EXPECT_TRUE(saw);
}

TEST(DealPatternShapes, Classic4OtherComputerGetsTheFreeKings) {
    int checked = 0;
    ForEachRecord(Gen("classic 4"), [&](const Record& r) {
        const int v = r.machine()[0];
        if (Count(r.bottom, 13) != 0) return;
        ++checked;
        const std::string other = r.raw.whoLord == SEAT_LEFT ? r.raw.prightCard : r.raw.pleftCard;
        EXPECT_EQ(v <= 8 ? "K,K,K,2," : "K,K,2,", other) << v;
    });
    EXPECT_GT(checked, 0);
}

TEST(DealPatternShapes, Classic7HighestPairLeadsThePlans) {
    ForEachRecord(Gen("classic 7"), [&](const Record& r) {
        const Values& h = r.machine();
        const int g1 = h[8], g2 = h[11], g3 = h[13];
        int hi = std::max({g1, g2, g3});
        // The landlord plan plays (H, H) alone; H is the highest pair.
        bool found = false;
        for (const Values& m : r.plan2) found = found || m == Values{hi, hi};
        EXPECT_TRUE(found) << r.raw.plordOutcard2;
        // The hand text keeps the pairs in their drawn order.
        EXPECT_EQ(h[9], g1);
        EXPECT_EQ(h[12], g2);
        EXPECT_EQ(h[14], g3);
        // For the plans G1 and G3 change places when G1 is lower, then the
        // front pair and G2 when the front one is lower; the plane's wings are
        // the pair then last (F) and the pair then in the middle (E), so
        // pairs drawn 5, 8, 6 give wings 5, 5, 6, 6.
        int H = g1, E = g2, F = g3;
        if (H < F) std::swap(H, F);
        if (H < E) std::swap(H, E);
        EXPECT_EQ(hi, H);
        const Values wingsEnd{F, F, E, E};
        for (const auto* plan : {&r.plan, &r.plan2}) {
            int planes = 0;
            for (const Values& m : *plan) {
                if (m.size() != 10) continue;
                ++planes;
                EXPECT_EQ(wingsEnd, Values(m.end() - 4, m.end()))
                    << g1 << " " << g2 << " " << g3 << ": " << r.raw.plordOutcard;
            }
            EXPECT_EQ(1, planes);
        }
    });
}

// The weak deal's pool goes to the two computers, each text holding at most
// 17 cards; a card is left to the random deal only once the left text is
// full.
void ExpectPoolShared(const Record& r, const Values& pool) {
    Values shared = r.left;
    shared.insert(shared.end(), r.right.begin(), r.right.end());
    EXPECT_LE(r.left.size(), 17u);
    EXPECT_LE(r.right.size(), 17u);
    if (r.left.size() < 17) {
        EXPECT_EQ(Sorted(pool), Sorted(shared)) << r.raw.pleftCard << " | " << r.raw.prightCard;
    } else {
        const Values all = Sorted(pool);
        const Values got = Sorted(shared);
        EXPECT_TRUE(std::includes(all.begin(), all.end(), got.begin(), got.end()));
    }
}

TEST(DealPatternShapes, WeakHands) {
    ForEachRecord(Gen("weak 1"), [&](const Record& r) {
        EXPECT_STREQ("J,Q,K,A,", r.raw.pcenterCard);
        ExpectPoolShared(r, Values{16, 17, 10, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13,
                                   14, 14, 14, 15, 15, 15, 15});
    });
    std::set<std::string> users2, users3;
    ForEachRecord(Gen("weak 2"), [&](const Record& r) {
        users2.insert(r.raw.pcenterCard);
        const int v = r.center[0] - 1;
        EXPECT_EQ((Values{v + 1, v + 2, v + 3, v + 4}), r.center);
        ExpectPoolShared(r, Values{v, v, v, v, v + 3, v + 3, v + 3, v + 5, v + 5, v + 5, v + 5,
                                   15, 15, 16, 17});
    });
    EXPECT_TRUE(users2.count("4,5,6,7,"));
    EXPECT_EQ(7u, users2.size());
    ForEachRecord(Gen("weak 3"), [&](const Record& r) {
        users3.insert(r.raw.pcenterCard);
        const int v = r.center[0];
        ExpectPoolShared(r, Values{v + 1, v + 1, v + 1, v + 4, v + 4, v + 4, v + 4, v + 7, v + 7,
                                   v + 7, v + 9, v + 9, v + 9, v + 9, 17, 15, 15, 15});
    });
    EXPECT_EQ((std::set<std::string>{"3,4,5,6,8,9,10,J,", "4,5,6,7,9,10,J,Q,",
                                     "5,6,7,8,10,J,Q,K,"}),
              users3);
}

// Cards of one value over the four texts of a record.
int Named(const Record& r, int value) {
    return Count(r.left, value) + Count(r.center, value) + Count(r.right, value) +
           Count(r.bottom, value);
}

TEST(DealPatternShapes, WildValues) {
    ForEachRecord(Gen("wild 1"), [&](const Record& r) {
        // Two wild cards complete the triples; the straight may hold a third;
        // the others go to the other computer first, then to the user.
        Values all = r.machine();
        all.insert(all.end(), r.bottom.begin(), r.bottom.end());
        const int held = Count(all, r.wild);
        EXPECT_TRUE(held == 2 || held == 3) << held;
        EXPECT_EQ(1, Count(r.other(), r.wild));
        EXPECT_EQ(held == 2 ? 1 : 0, Count(r.center, r.wild));
    });
    bool sawFullWild = false;
    ForEachRecord(Gen("wild 2"), [&](const Record& r) {
        // Two wild cards of their own, plus the straights' cards of W; when
        // both straights hold W the machine has all four and no side gets one.
        const int v = r.machine()[0];
        const int inS1 = r.wild >= v && r.wild <= v + 4;
        const int inS2 = r.wild >= 10;
        sawFullWild = sawFullWild || (inS1 && inS2);
        EXPECT_EQ(2 + inS1 + inS2, Count(r.machine(), r.wild));
        if (inS1 && inS2) {
            EXPECT_EQ(0, Count(r.other(), r.wild) + Count(r.center, r.wild));
        }
        EXPECT_EQ(4, Named(r, r.wild));
    });
    EXPECT_TRUE(sawFullWild);
    ForEachRecord(Gen("wild 3"), [&](const Record& r) {
        const Values& h = r.machine();
        const int v = h[0];
        EXPECT_TRUE(r.wild < v || r.wild > v + 2) << r.wild;
        EXPECT_EQ(r.wild, h[5]);
        const int d = h[8];
        if (v == 11) {
            EXPECT_LE(d, 10);
        }
        if (r.wild == CV_A) {
            // No ace is handed out as an ace; one each as the wild card.
            EXPECT_EQ(1, Count(r.other(), CV_A));
            EXPECT_EQ(1, Count(r.center, CV_A));
        }
    });
    ForEachRecord(Gen("wild 4"), [&](const Record& r) {
        const int v = r.machine()[9];
        EXPECT_NE(v, r.wild);
        EXPECT_NE(v + 1, r.wild);
        // The one wild card of the machine completes (D, D, D, W): W is none
        // of the drawn groups, in the hand or among the bottom cards.
        EXPECT_EQ(1, Count(r.machine(), r.wild));
        EXPECT_EQ(0, Count(r.bottom, r.wild));
        EXPECT_EQ(0, std::strncmp(r.raw.pcenterCard, "2,2,", 4));
        EXPECT_EQ(0, std::strncmp(r.raw.whoLord == SEAT_LEFT ? r.raw.prightCard : r.raw.pleftCard, "2,2,", 4));
    });
    ForEachRecord(Gen("wild 5"), [&](const Record& r) {
        EXPECT_EQ(4, Count(r.machine(), r.wild));
        EXPECT_EQ(0, Count(r.machine(), 16) + Count(r.machine(), 17));
    });
    ForEachRecord(Gen("wild 6"), [&](const Record& r) {
        EXPECT_EQ(r.machine()[11], r.wild);
        EXPECT_EQ(4, Count(r.machine(), r.wild));
        EXPECT_LE(r.wild, 8);
    });
    ForEachRecord(Gen("wild 7"), [&](const Record& r) {
        EXPECT_EQ(0, Count(r.machine(), r.wild) + Count(r.bottom, r.wild));
        const int lo = std::min(r.machine()[0], r.machine()[4]);
        const int hi = std::max(r.machine()[0], r.machine()[4]);
        for (const auto* plan : {&r.plan, &r.plan2}) {
            ASSERT_GE(plan->size(), 2u);
            EXPECT_EQ((Values{lo, lo, lo, lo}), (*plan)[plan->size() - 2]);
            EXPECT_EQ((Values{hi, hi, hi, hi}), (*plan)[plan->size() - 1]);
        }
    });
}

// ---- The draws, replayed ----------------------------------------------------
//
// An independent replay of two patterns from the same pinned clock: the draw
// rule with its attempt count, the seat choice, the side texts and the plan
// variants must give the generator's texts exactly, so a rigged deal replays
// card for card.

class DrawReplay {
public:
    DrawReplay() {
        for (int& c : free_) c = 4;
    }
    void Take(int v, int n = 1) {
        if (v >= CV_Min && v <= CV_Two) free_[v] -= n;
    }
    int Free(int v) const { return free_[v]; }
    void Exclude(int w) { excluded_ = w; }
    void NewKind() { attempts_ = 0; }
    // Draws r % m + b until a value has `need` free cards; from the fifth
    // attempt of the kind the lowest such value 3..14 replaces the draw.
    int Draw(int m, int b, int need, int take) {
        for (;;) {
            int c = GetMyRand() % m + b;
            const bool late = ++attempts_ > 4;
            if (late) {
                for (int x = CV_Min; x <= CV_A; ++x) {
                    if (x != excluded_ && free_[x] >= need) {
                        c = x;
                        break;
                    }
                }
            }
            if (c == excluded_) continue;
            if (free_[c] >= need) {
                Take(c, take);
                if (late) ++lateTakes_;
                return c;
            }
        }
    }
    void Give(Values& side, int v) {
        side.push_back(v);
        Take(v);
    }
    void GiveIfFree(Values& side, int v) {
        if (v >= CV_Min && v <= CV_Two && free_[v] > 0) Give(side, v);
    }
    int lateTakes() const { return lateTakes_; }

private:
    int free_[18];
    int attempts_ = 0;
    int excluded_ = 0;
    int lateTakes_ = 0;
};

std::string Text(const Values& values) {
    std::string s;
    for (int v : values) {
        switch (v) {
            case 17: s += "M,"; break;
            case 16: s += "N,"; break;
            case 15: s += "2,"; break;
            case 14: s += "A,"; break;
            case 13: s += "K,"; break;
            case 12: s += "Q,"; break;
            case 11: s += "J,"; break;
            default: s += std::to_string(v) + ","; break;
        }
    }
    return s;
}

std::string PlanText(std::initializer_list<Values> moves) {
    std::string s;
    for (const Values& m : moves) s += Text(m) + ";";
    return s;
}

Values Join(std::initializer_list<Values> parts) {
    Values out;
    for (const Values& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Values Run(int from, int to) {
    Values out;
    for (int x = from; x <= to; ++x) out.push_back(x);
    return out;
}

Values Same(int v, int n) { return Values(static_cast<std::size_t>(n), v); }

struct Expected {
    int whoLord = -1;
    int wild = 0;
    std::string left, center, right, bottom, plan, plan2;
};

Expected ReplayClassic1(int64_t clock, int* lateTakes) {
    PinClock(clock);
    DrawReplay d;
    Expected e;
    const int v = GetMyRand() % 10 + 3;
    d.Take(v, 3);
    d.Take(v + 1, 3);
    d.Take(15, 2);
    d.NewKind();
    const int B = d.Draw(12, 3, 4, 4);
    d.NewKind();
    const int P1 = d.Draw(11, 3, 3, 2);
    const int P2 = d.Draw(11, 3, 3, 2);
    d.NewKind();
    const int S1 = d.Draw(12, 3, 2, 1);
    const int S2 = d.Draw(12, 3, 2, 1);
    const int S3 = d.Draw(12, 3, 2, 1);
    const Values plane{v, v + 1, v, v + 1, v, v + 1};
    const Values hand = Join({plane, {15, 15, 17}, Same(B, 4), Same(P1, 2), Same(P2, 2)});
    // The seat is drawn before the side texts are written.
    const bool left = (GetMyRand() & 1) != 0;
    Values other, user;
    d.Give(other, 15);
    for (int x = v + 2; x <= 14; x += 2) {
        d.GiveIfFree(other, x);
        d.GiveIfFree(other, x);
    }
    d.Give(user, 16);
    d.Give(user, 15);
    for (int x = v + 2; x <= 14; x += 2) {
        d.GiveIfFree(user, x);
        d.GiveIfFree(user, x);
    }
    e.whoLord = left ? SEAT_LEFT : SEAT_RIGHT;
    (left ? e.left : e.right) = Text(hand);
    (left ? e.right : e.left) = Text(other);
    e.center = Text(user);
    e.bottom = Text({S1, S2, S3});
    const int f = GetMyRand() % 3;
    const int L = std::min(P1, P2), H = std::max(P1, P2);
    const Values planeS = Join({plane, {S1, S2}});
    const Values planeL = Join({plane, Same(L, 2)});
    if (f != 0) {
        e.plan = PlanText({{17}, planeL, Same(H, 2), Same(15, 2), Same(B, 4)});
        e.plan2 = PlanText({planeS, Same(L, 2), Same(H, 2), Same(15, 2), {S3}, {17}, Same(B, 4)});
    } else {
        e.plan = PlanText({{17}, Same(H, 2), Same(15, 2), planeL, Same(B, 4)});
        e.plan2 = PlanText({planeS, {S3}, {17}, Same(L, 2), Same(H, 2), Same(15, 2), Same(B, 4)});
    }
    *lateTakes += d.lateTakes();
    UnpinClock();
    return e;
}

Expected ReplayWild1(int64_t clock, int* lateTakes) {
    PinClock(clock);
    Expected e;
    // The wild value: a card of the ordered deck drawn until it is 3..14.
    int W = 0;
    while (W == 0) {
        const int i = GetMyRand() % 54;
        const int value = i < 52 ? 3 + i / 4 : 16 + (i - 52);
        if (value <= 14) W = value;
    }
    e.wild = W;
    DrawReplay d;
    d.Exclude(W);
    const int v = GetMyRand() % 5 + 3;
    for (int x = v; x <= v + 6; ++x) d.Take(x);
    d.NewKind();
    const int T1 = d.Draw(12, 3, 4, 3);
    d.Take(W);
    const int T2 = d.Draw(12, 3, 4, 3);
    d.Take(W);
    d.Take(15, 2);
    const int P = d.Draw(12, 3, 2, 2);  // the attempt count goes on from the triples
    const Values low = Join({Same(std::min(T1, T2), 3), {W}});
    const Values high = Join({Same(std::max(T1, T2), 3), {W}});
    const Values hand = Join({Run(v + 2, v + 6), {17}, Same(T1, 3), {W}, Same(T2, 3), {W},
                              {15, 15, P}});
    const bool left = (GetMyRand() & 1) != 0;
    Values other, user;
    d.Give(other, 16);
    d.Give(other, 15);
    d.GiveIfFree(other, W);
    d.Give(user, 15);
    d.GiveIfFree(user, W);
    e.whoLord = left ? SEAT_LEFT : SEAT_RIGHT;
    (left ? e.left : e.right) = Text(hand);
    (left ? e.right : e.left) = Text(other);
    e.center = Text(user);
    e.bottom = Text({v, v + 1, P});
    const int h = GetMyRand() % 3;
    if (h != 0) {
        e.plan = PlanText({Same(15, 2), Run(v + 2, v + 6), {P}, {17}, low, high});
    } else {
        e.plan = PlanText({{P}, {17}, Run(v + 2, v + 6), Same(15, 2), low, high});
    }
    const int o = GetMyRand() % 3;
    if (o != 0) {
        e.plan2 = PlanText({Same(P, 2), Same(15, 2), Run(v, v + 6), {17}, high, low});
    } else {
        e.plan2 = PlanText({Run(v, v + 6), Same(P, 2), Same(15, 2), {17}, high, low});
    }
    *lateTakes += d.lateTakes();
    UnpinClock();
    return e;
}

void ExpectReplayed(const Record& r, const Expected& e) {
    EXPECT_EQ(e.whoLord, r.raw.whoLord);
    EXPECT_EQ(e.wild, r.wild);
    EXPECT_EQ(e.left, r.raw.pleftCard);
    EXPECT_EQ(e.center, r.raw.pcenterCard);
    EXPECT_EQ(e.right, r.raw.prightCard);
    EXPECT_EQ(e.bottom, r.raw.pLordCard);
    EXPECT_EQ(e.plan, r.raw.plordOutcard);
    EXPECT_EQ(e.plan2, r.raw.plordOutcard2);
}

TEST(DealPatternDraws, Classic1ReplaysCardForCard) {
    int late = 0;
    for (int i = 0; i < kClocks; ++i) {
        SCOPED_TRACE(i);
        const int64_t clock = kClockBase + i * 7919;
        const Expected e = ReplayClassic1(clock, &late);
        ExpectReplayed(Generate(Gen("classic 1"), clock), e);
        if (::testing::Test::HasFailure()) return;
    }
    // Groups taken by the lowest-value rule after four attempts did occur.
    EXPECT_GT(late, 0);
}

TEST(DealPatternDraws, Wild1ReplaysCardForCard) {
    int late = 0;
    for (int i = 0; i < kClocks; ++i) {
        SCOPED_TRACE(i);
        const int64_t clock = kClockBase + i * 7919;
        const Expected e = ReplayWild1(clock, &late);
        ExpectReplayed(Generate(Gen("wild 1"), clock), e);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(late, 0);
}

}  // namespace
