// The chaos driver over the facade. It keeps its own account of where every
// card of the deal is (the hands, the bottom, the cards played) and compares
// what the facade shows against it after every call.
#include "chaos.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <random>
#include <vector>

#include "logic.h"
#include "selfplay.h"

namespace {

// Drives one facade session through a seeded run of calls and counts broken rules as violations.
// Run holds a View from Look, makes one step through Call (random arguments) or Drive (the next
// step of a round), then looks again. When Call answers true, the old and new views must be equal.
// CheckView tests the new view and moves the card account in played_ forward, so the views must
// reach it in order; NewDeal, Start and Resync reset that account when the cards change wholesale.
// StoredRow reads the database back, for CheckSaved after a save and for Restart across two
// sessions.
constexpr long kMaxMessages = 20;
// CardKey gives value * 5 + colour, so the 90 slots cover values 0 to 17 with colours 0 to 4.
constexpr int kKeys = 18 * 5;
// Both ends of the range the pinned clock may reach; the jumps in Call are clamped to it.
constexpr int64_t kClockLow = 946684800;    // 2000-01-01
constexpr int64_t kClockHigh = 4102444800;  // 2100-01-01

// The literal bounds in AnyMode and LegitimateRound, Int(0, 5), follow the length of this array
// and must change with it. LegitimateRound plays whole rounds in these modes.
constexpr int kRoomModes[] = {1010, 1020, 1030, 1040, 8001, 8002};
// AnyMode draws from these with Int(0, 13), so the 14 entries and that bound belong together.
constexpr int kOtherModes[] = {5000, 4010, 4020, 4210, 3010, 3090, 2011, 2069, 6001, 6003, 7001, 7008, 1000, 8000};

// Built once, on the first call: the values from CV_Min to CV_Two in four colours, then the two
// jokers, which carry a colour of their own. The account loops over this list, so a card missing
// from the hands is still looked at.
const std::vector<CCard>& DeckCards() {
    static const std::vector<CCard> deck = [] {
        std::vector<CCard> d;
        for (int v = CV_Min; v <= CV_Two; ++v) {
            for (int c = CC_Spade; c <= CC_Diamond; ++c) d.push_back({c, v});
        }
        d.push_back({CC_Joker, CV_SmallJoker});
        d.push_back({CC_Joker, CV_BigJoker});
        return d;
    }();
    return deck;
}

// Colour 2 with value 3 gives 3 * 5 + 2 = 17. Keys are distinct and inside the tables just for
// deck cards, so a card shown by the facade has to pass IsDeckCard before its key is used as an
// index.
int CardKey(const CCard& c) { return c.value * 5 + c.color; }
bool IsDeckCard(const CCard& c) {
    if (c.value >= CV_Min && c.value <= CV_Two) return c.color >= CC_Spade && c.color <= CC_Diamond;
    if (c.value == CV_SmallJoker || c.value == CV_BigJoker) return c.color == CC_Joker;
    return false;
}

// What the facade shows of the session.
struct View {
    int counts[3] = {0, 0, 0};
    std::vector<CCard> hands[3];
    CCard bottom[3] = {};
    int wild = 0, who = 0, lord = 0, lastCaller = 0, multiple = 0, mustOut = 0, winner = 0;
    int64_t coins[3] = {0, 0, 0};
    int exp = 0;
    int games[4] = {0, 0, 0, 0};

    // Sizes are compared before the cards, so that the index i is valid in both hands. Order
    // counts too: the same cards in another order make the views differ. The bottom shares the
    // loop over s because it also has three entries.
    bool operator==(const View& o) const {
        for (int s = 0; s < 3; ++s) {
            if (counts[s] != o.counts[s] || coins[s] != o.coins[s] || hands[s].size() != o.hands[s].size()) return false;
            for (std::size_t i = 0; i < hands[s].size(); ++i) {
                if (CGame_Base::QUICK_CMPDATA(hands[s][i], o.hands[s][i]) != 0) return false;
            }
            if (CGame_Base::QUICK_CMPDATA(bottom[s], o.bottom[s]) != 0) return false;
        }
        return wild == o.wild && who == o.who && lord == o.lord && lastCaller == o.lastCaller &&
               multiple == o.multiple && mustOut == o.mustOut && winner == o.winner && exp == o.exp &&
               std::equal(games, games + 4, o.games);
    }
};

class Chaos {
public:
    Chaos(const ChaosOptions& options, ChaosTotals* totals)
        : options_(options), totals_(totals), rng_(options.seed), clock_(options.clock) {}

    int Run();

private:
    // The format attribute lets the compiler check the arguments against the text; the positions
    // are 2 and 3 because the hidden this pointer is argument 1.
    void Violation(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

    View Look();
    void CheckView(const View& v);
    void Resync(const View& v);
    bool StoredRow(std::vector<unsigned char>* bytes);
    void CheckSaved(const char* what);
    bool Start();
    void Restart();

    int AnyCount();
    int AnySeat();
    int AnyMode();
    long AnyCoins();
    CCard AnyCard(const View& v);
    void AnySelection(const View& v, int count, CCard* cards);

    // One adversarial call; answers true when it was a refusal that must
    // leave the view as it was.
    bool Call(const View& before, int* answer);
    // One step of the round under way, as a screen would make it (a deal, a
    // bid in turn, the move of the seat to play), so that the adversarial
    // calls meet every phase of a round.
    int Drive(const View& before);
    void NewDeal(int r);
    void LegitimateRound();

    // Held by reference, so the options must outlive the driver; RunChaos keeps both within one
    // call.
    const ChaosOptions& options_;
    ChaosTotals* totals_;
    std::mt19937_64 rng_;
    // The driver's own copy of the pinned time. It survives a restart, because Start pins it
    // again.
    int64_t clock_;
    // False until a deal is known; CheckView then tests just the counts and coins.
    bool dealt_ = false;
    // Indexed by CardKey: true once the card has left the hands. playedCount_ is the number of
    // true entries and has to be updated together with it.
    bool played_[kKeys] = {};
    int playedCount_ = 0;
    int rounds_ = 0;
    // Position in the bidding order of Drive, set back to 0 by NewDeal.
    int bidStep_ = 0;
    int lastOp_ = -1;  // the kind of the last adversarial call, for messages
    // Marks that Init has not been called yet, so that Start stores just the first answer and
    // later restarts leave it alone.
    static constexpr int kNoStart = INT_MIN;
    int startAnswer_ = kNoStart;  // the first Init's answer
};

void Chaos::Violation(const char* format, ...) {
    // Counted before the limit is looked at, so the total stays exact after the messages stop. The
    // violations of whole rounds are added to the same total and so use up the same 20 messages.
    // The call number printed is that of the calls completed: a violation found inside Call shows
    // one less than the same call would in CheckView.
    ++totals_->violations;
    if (totals_->violations > kMaxMessages || options_.err == nullptr) return;
    std::fprintf(options_.err, "chaos violation after call %ld (seed %llu): ", totals_->calls,
                 static_cast<unsigned long long>(options_.seed));
    va_list args;
    va_start(args, format);
    std::vfprintf(options_.err, format, args);
    va_end(args);
    std::fputc('\n', options_.err);
}

View Chaos::Look() {
    View v;
    CCard* views[3] = {nullptr, nullptr, nullptr};
    // When GetCards fails the hands stay empty, while the counts are still asked for seat by seat.
    const bool cards = ddzProject::GetCards(&views[0], &views[1], &views[2]) == 0;
    for (int s = 0; s < 3; ++s) {
        v.counts[s] = ddzProject::GetCardsCount(s);
        // The count is itself under test, so it is clamped before it bounds the copy. The raw
        // value stays in counts, where CheckView can report it.
        const int n = std::clamp(v.counts[s], 0, static_cast<int>(MAX_PLAY_CARDS));
        // The cards are copied out of the facade's arrays, so the view keeps the old state for
        // comparison after the next call has changed them.
        if (cards && views[s] != nullptr) v.hands[s].assign(views[s], views[s] + n);
        UserInfo_st info{};
        // A failed lookup is stored as -1, which CheckView then reports as negative coins.
        v.coins[s] = ddzProject::manager_GetPlayerInfo(&info, s) == 0 ? info.m_Score : -1;
    }
    CCard* bottom = nullptr;
    if (ddzProject::GetLandlordCards(&bottom) == 0 && bottom != nullptr) std::copy(bottom, bottom + 3, v.bottom);
    v.wild = ddzProject::GetLaiziCardsValue();
    v.who = ddzProject::GetWhoCurrentPlay();
    v.lord = ddzProject::CheckisDecideLord();
    v.lastCaller = ddzProject::GetIsHaveCallLord();
    v.multiple = ddzProject::GetCurrentMultiples();
    v.mustOut = ddzProject::GetMyCurrentMustOutCards();
    v.winner = ddzProject::CheckCurrentPlayEnd();
    v.exp = ddzProject::getExp();
    for (int k = 0; k < 4; ++k) v.games[k] = ddzProject::getPlayGameCount(k);
    return v;
}

// After a legitimate round (or a restart) the account starts again from what
// the facade shows: the cards not in a hand (nor the bottom, before the
// landlord is fixed) count as played.
void Chaos::Resync(const View& v) {
    // Starts with the whole deck played and clears what can be seen. With hands of 10, 8 and 5
    // cards in a round under way, 23 entries are cleared and playedCount_ becomes 31.
    std::fill(std::begin(played_), std::end(played_), true);
    int inHands = 0;
    for (int s = 0; s < 3; ++s) {
        for (const CCard& c : v.hands[s]) {
            if (IsDeckCard(c)) played_[CardKey(c)] = false;
            ++inHands;
        }
    }
    // A lord of -1 means that no landlord is fixed yet. The bottom cards are then in no hand and
    // would otherwise count as played.
    if (v.lord == -1) {
        for (const CCard& c : v.bottom) {
            if (IsDeckCard(c)) played_[CardKey(c)] = false;
        }
    }
    playedCount_ = 0;
    for (const CCard& c : DeckCards()) playedCount_ += played_[CardKey(c)] ? 1 : 0;
    // inHands counts cards outside the deck too, so a hand of junk still turns the card checks on.
    dealt_ = inHands > 0;
}

// Has a side effect: once the landlord is fixed it records newly played cards. It has to see the
// view after each call, or a card that left a hand and came back between two looks would go
// unnoticed.
void Chaos::CheckView(const View& v) {
    for (int s = 0; s < 3; ++s) {
        if (v.counts[s] < 0 || v.counts[s] > MAX_PLAY_CARDS) Violation("seat %d holds %d cards", s, v.counts[s]);
        if (v.coins[s] < 0) Violation("seat %d has %lld coins", s, static_cast<long long>(v.coins[s]));
    }
    if (!dealt_) return;
    // Cards that left a hand since the last look were played; none twice.
    int where[kKeys] = {};
    for (int s = 0; s < 3; ++s) {
        for (const CCard& c : v.hands[s]) {
            if (!IsDeckCard(c)) {
                Violation("seat %d holds no deck card (%d,%d)", s, c.color, c.value);
                // Stops here because CardKey of such a card could lie outside the table.
                return;
            }
            ++where[CardKey(c)];
        }
    }
    // Before the landlord is fixed nothing can have been played, so hands and bottom together must
    // show the whole deck. Afterwards the bottom is left out: its cards would count a second time
    // beside the landlord's hand.
    if (v.lord == -1) {
        if (playedCount_ != 0) Violation("%d cards played before the landlord is fixed", playedCount_);
        for (const CCard& c : v.bottom) {
            if (!IsDeckCard(c)) {
                Violation("the bottom holds no deck card (%d,%d)", c.color, c.value);
                return;
            }
            ++where[CardKey(c)];
        }
    } else {
        for (const CCard& c : DeckCards()) {
            const int k = CardKey(c);
            if (where[k] == 0 && !played_[k]) {
                played_[k] = true;  // it left a hand: played
                ++playedCount_;
            } else if (where[k] > 0 && played_[k]) {
                // Such a card gets 1 from the hand and 1 from played_, so its sum of 2 also fails
                // the loop at the end.
                Violation("card (%d,%d) is back in a hand after it was played", c.color, c.value);
            }
            if (played_[k]) ++where[k];
        }
    }
    for (const CCard& c : DeckCards()) {
        if (where[CardKey(c)] != 1) {
            Violation("card (%d,%d) shows %d times between the hands, the bottom and the plays", c.color, c.value,
                      where[CardKey(c)]);
            // One message is enough: a single misplaced card often upsets the sum of another, for
            // instance one shown twice in the place of one shown nowhere.
            return;
        }
    }
}

// Answers true only when a row exists for the session's GUID and decrypts to exactly one record.
// It needs a live session, both for the key and for the comparison that follows in CheckSaved.
bool Chaos::StoredRow(std::vector<unsigned char>* bytes) {
    const SingleGame* game = ddzProject::Session();
    if (game == nullptr || g_ddzmanager_dbflename == nullptr) return false;
    sqlite3* db = nullptr;
    // A separate read-only connection sees what has been committed to the file, not what the
    // session holds in memory.
    bool ok = sqlite3_open_v2(g_ddzmanager_dbflename, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT md5 FROM table2001 WHERE guid=?", -1, &st, nullptr) == SQLITE_OK;
    std::string text;
    if (ok) {
        // strnlen stops at the end of the field, so a GUID that fills it without a terminator is
        // not read past.
        const std::string key(game->m_UserGUID, strnlen(game->m_UserGUID, sizeof game->m_UserGUID));
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // ok changes its meaning here, from "the statement is ready" to "a row was found".
        ok = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            // Copied at once, because SQLite's pointer is valid just until the next step or the
            // finalize. A NULL column becomes an empty text, and with several rows the last one is
            // used.
            text = t != nullptr ? reinterpret_cast<const char*>(t) : "";
            ok = true;
        }
    }
    // Reached on failure as well: finalizing a null statement does nothing, and a handle from a
    // failed open still has to be closed.
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!ok) return false;
    bytes->assign(kPlayerRecordSize + 1, 0);
    int capacity = static_cast<int>(kPlayerRecordSize + 1);
    DecryptionData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), bytes->data(), &capacity);
    // capacity goes in as the room in the buffer and comes back as the length written; any length
    // but one whole record counts as unreadable.
    if (capacity != static_cast<int>(kPlayerRecordSize)) return false;
    bytes->resize(kPlayerRecordSize);
    return true;
}

void Chaos::CheckSaved(const char* what) {
    const SingleGame* game = ddzProject::Session();
    if (game == nullptr) return;
    std::vector<unsigned char> stored;
    if (!StoredRow(&stored)) {
        Violation("%s reported a save, but the stored row cannot be read as one record", what);
        return;
    }
    // The whole record is compared byte for byte, so a field that changed in memory after the save
    // shows up as well as one stored wrongly.
    if (std::memcmp(stored.data(), game->RecordBytes(), kPlayerRecordSize) != 0) {
        Violation("%s reported a save, but the stored row differs from the record", what);
        return;
    }
    ++totals_->savesChecked;
}

// Pins the clock before Init, so that the session begins at the driver's time, and empties the
// card account. The answer is true for a record that was whole, recovered or reset.
bool Chaos::Start() {
    PinClock(clock_);
    const int r = ddzProject::Init(options_.dir.c_str());
    dealt_ = false;
    playedCount_ = 0;
    std::fill(std::begin(played_), std::end(played_), false);
    if (startAnswer_ == kNoStart) startAnswer_ = r;
    return r == kRecordWhole || r == kRecordRecovered || r == kRecordReset;
}

void Chaos::Restart() {
    std::vector<unsigned char> stored;
    // Read before UnInit, because StoredRow takes its key from the running session.
    const bool hadRow = StoredRow(&stored);
    ddzProject::UnInit();
    if (ddzProject::NewGame() != DDZ_FAIL) Violation("NewGame answered after UnInit");
    ++totals_->restarts;
    if (!Start()) {
        // A folder that could not be used at the first start may still be
        // busy or failing; one that could must stay usable.
        if (startAnswer_ != -1) Violation("Init on the same folder failed after a restart");
        return;
    }
    if (!hadRow) return;
    // What was stored is what the new session holds: the coins, the totals
    // and the experience (the daily counters may start a new day).
    Player_Manarger_DB_Base record;
    // The stored bytes are laid over a record object, so that both sides are read through the same
    // accessors.
    std::memcpy(record.RecordBytes(), stored.data(), kPlayerRecordSize);
    const SingleGame* game = ddzProject::Session();
    if (game == nullptr) return;
    if (game->Get_Score() != record.Get_Score() || game->m_AllPlayCount != record.m_AllPlayCount ||
        game->m_AllWinCount != record.m_AllWinCount || game->m_Grade != record.m_Grade) {
        Violation("a restart loaded coins %d, games %d, wins %d, experience %d; stored were %d, %d, %d, %d",
                  game->Get_Score(), game->m_AllPlayCount, game->m_AllWinCount, game->m_Grade, record.Get_Score(),
                  record.m_AllPlayCount, record.m_AllWinCount, record.m_Grade);
    }
}

// One draw in six ranges widely, one takes an edge value and four give a count that fits a hand.
// The result may exceed the arrays in Call, which is why AnySelection clamps it for itself.
int Chaos::AnyCount() {
    switch (Int(0, 5)) {
        case 0: return Int(-1, 1000);
        case 1: return std::array{-1, 0, 21, 54, 255, 1000}[Int(0, 5)];
        default: return Int(1, MAX_PLAY_CARDS);
    }
}

int Chaos::AnySeat() {
    // Seats are 0 to 2, so 3 is the first one past the end.
    if (Chance(70)) return Int(0, 3);
    return std::array{-1, 4, 5, 99, AUTO_PLAY_USER, INT_MIN, INT_MAX}[Int(0, 6)];
}

int Chaos::AnyMode() {
    // Half of the draws start from a room mode, and a fifth of those may move by one: 1010 can
    // turn into 1009 or 1011. Another 35 percent lie on or next to an id of kOtherModes, and the
    // last 15 percent are any int.
    if (Chance(50)) return kRoomModes[Int(0, 5)] + (Chance(80) ? 0 : Int(-1, 1));
    if (Chance(70)) return kOtherModes[Int(0, 13)] + Int(-1, 1);
    return Int(INT_MIN, INT_MAX);
}

long AnyLong(std::mt19937_64& rng) { return static_cast<long>(rng()); }

long Chaos::AnyCoins() {
    switch (Int(0, 4)) {
        case 0: return Int(-1000, 1000);
        // The last two lie just outside 32 bits: cut down to an int, -2147483649 would turn into
        // 2147483647 and 4294967296 into 0.
        case 1: return std::array<long, 6>{LONG_MIN, LONG_MAX, INT_MIN, INT_MAX, -2147483648L - 1, 4294967296L}[Int(0, 5)];
        case 2: return AnyLong(rng_);
        default: return Int(0, 200000);
    }
}

// Six draws in ten take a card of the user and two one of a random seat. Kind 8 stays near the
// valid colours and values, kind 9 goes far outside. When the hand drawn from is empty, the choice
// ends at the last line, so a card is returned before any deal too.
CCard Chaos::AnyCard(const View& v) {
    const int kind = Int(0, 9);
    if (kind < 6 && !v.hands[SEAT_CENTER].empty()) return v.hands[SEAT_CENTER][Int(0, static_cast<int>(v.hands[SEAT_CENTER].size()) - 1)];
    if (kind < 8) {
        const int s = Int(0, 2);
        if (!v.hands[s].empty()) return v.hands[s][Int(0, static_cast<int>(v.hands[s].size()) - 1)];
    }
    if (kind == 8) return {Int(-2, 6), Int(-2, 19)};
    return {Int(INT_MIN, INT_MAX), std::array{0, 101, 1001, 18, -1, INT_MAX}[Int(0, 5)]};
}

void Chaos::AnySelection(const View& v, int count, CCard* cards) {
    // The clamp covers the writes into cards alone. The caller still hands the raw count to the
    // facade, so a count of 1000 arrives with just MAX_PLAY_CARDS cards filled in.
    const int n = std::clamp(count, 0, static_cast<int>(MAX_PLAY_CARDS));
    if (Chance(30) && !v.hands[SEAT_CENTER].empty()) {
        // A real selection: distinct cards of the user's hand.
        std::vector<CCard> hand = v.hands[SEAT_CENTER];
        std::shuffle(hand.begin(), hand.end(), rng_);
        // Shuffling a copy keeps the cards distinct; positions beyond the size of the hand are
        // filled with random ones.
        for (int i = 0; i < n; ++i) cards[i] = i < static_cast<int>(hand.size()) ? hand[i] : AnyCard(v);
        return;
    }
    for (int i = 0; i < n; ++i) cards[i] = AnyCard(v);
}

bool Chaos::Call(const View& before, int* answer) {
    // Every array handed over has exactly the room the facade documents, on
    // the heap, so that a read or write past it meets the sanitizer.
    std::vector<CCard> cards(MAX_PLAY_CARDS);
    std::vector<CCard> out(MAX_PLAY_CARDS);
    // Calls that save compare this with the count afterwards: a save that failed is no save to
    // look for in the database.
    const int failsBefore = Manage_PlayUserInfo::FailedSaveCount();
    auto expectFail = [&](int r, const char* what) {
        if (r != DDZ_FAIL) Violation("%s answered %d, not a refusal", what, r);
    };
    int r = 0;
    // True means that the view must not change, either because the call was refused or because it
    // just reads. It stays false where a change is allowed.
    bool refusal = false;
    const int op = Int(0, 39);
    switch (op) {
        case 0:
            if (Chance(30)) NewDeal(r = ddzProject::NewGame());
            break;
        case 1: {
            CCard* a = nullptr;
            CCard* b = nullptr;
            CCard* c = nullptr;
            // A bit mask with at least one bit set. A value of 5 passes null for the first and
            // third pointers and a real one for the second.
            const int nulls = Int(1, 7);
            r = ddzProject::GetCards((nulls & 1) ? nullptr : &a, (nulls & 2) ? nullptr : &b, (nulls & 4) ? nullptr : &c);
            expectFail(r, "GetCards with a null pointer");
            refusal = true;
            break;
        }
        case 2: r = ddzProject::GetCardsCount(AnySeat()); refusal = true; break;
        case 3:
            r = ddzProject::GetLandlordCards(nullptr);
            expectFail(r, "GetLandlordCards(null)");
            refusal = true;
            break;
        case 4: {
            std::vector<int> table(18);
            r = Chance(50) ? ddzProject::GetMyCurrentCardsTable(table.data()) : ddzProject::GetMyCurrentCardsTable(nullptr);
            refusal = true;
            break;
        }
        case 5:
        case 6:
        case 7: r = ddzProject::GetAICallLord(AnySeat()); break;
        case 8:
        case 9:
        case 10: {
            const int kind = Chance(80) ? Int(0, 2) : std::array{-1, 3, 4, INT_MIN, INT_MAX}[Int(0, 4)];
            r = ddzProject::SetMyGrabLandlord(kind);
            // Only kinds 0 to 2 are bids. A valid kind may still be refused, out of turn for
            // example, so no answer is demanded for it.
            refusal = kind < 0 || kind > 2;
            if (refusal) expectFail(r, "SetMyGrabLandlord of no kind");
            break;
        }
        case 11: r = ddzProject::DecisionCallDouble(AnySeat()); break;
        case 12: {
            const int n = AnyCount();
            AnySelection(before, n, cards.data());
            r = Chance(90) ? ddzProject::CheckingCards(n, cards.data()) : ddzProject::CheckingCards(n, nullptr);
            refusal = true;
            break;
        }
        case 13: {
            const int n = AnyCount();
            AnySelection(before, n, cards.data());
            r = ddzProject::CheckingCardsOnlyCheckType(n, Chance(90) ? cards.data() : nullptr);
            refusal = true;
            break;
        }
        case 14: {
            const int n = AnyCount();
            AnySelection(before, n, cards.data());
            // The cast folds large counts into the range of a signed char: 255 arrives as -1 and
            // 1000 as -24.
            r = ddzProject::ChangeLaiziCards(static_cast<signed char>(n), Chance(90) ? cards.data() : nullptr,
                                             static_cast<signed char>(Int(-2, 16)), Chance(90) ? out.data() : nullptr);
            refusal = true;
            break;
        }
        case 15: {
            int n = AnyCount();
            AnySelection(before, n, cards.data());
            r = ddzProject::CardsPrompt(Chance(90) ? &n : nullptr, Chance(90) ? cards.data() : nullptr);
            refusal = true;
            break;
        }
        case 16: {
            const int flag = Chance(80) ? Int(0, 1) : Int(INT_MIN, INT_MAX);
            r = ddzProject::MyCurrentCardsPrompt(Chance(85) ? out.data() : nullptr, flag);
            refusal = true;
            break;
        }
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22: {
            // A move: mostly the one to play, by the computer's rules or with
            // a selection; else any seat, any count, null pointers.
            int seat = AnySeat();
            int n = AnyCount();
            if (Chance(50)) {
                // Half of the moves are aimed at the seat whose turn it is; without this nearly
                // all would be refused for the seat alone. For the user, AUTO_PLAY_USER is
                // preferred over the plain seat.
                seat = before.who == SEAT_CENTER ? (Chance(70) ? AUTO_PLAY_USER : SEAT_CENTER) : before.who;
                if (Chance(20)) n = PASS_COUNT;
            }
            if (Chance(10)) n = PASS_COUNT;
            AnySelection(before, n, cards.data());
            const int forced = Chance(80) ? -1 : Int(-2, 16);
            int* count = Chance(95) ? &n : nullptr;
            CCard* pointer = Chance(95) ? cards.data() : nullptr;
            r = ddzProject::PlayingCards(count, pointer, seat, forced);
            if (r != DDZ_FAIL) ++totals_->moves;
            if (count == nullptr || pointer == nullptr) expectFail(r, "PlayingCards with a null pointer");
            // Just a refused move must leave the view alone; an accepted one changes the hand or
            // the turn.
            refusal = r == DDZ_FAIL;
            break;
        }
        case 23: r = ddzProject::CheckCurrentPlayEnd(); refusal = true; break;
        case 24:
            if (Chance(20)) {
                r = ddzProject::CurrentPlayAbort();
                // Looked up whatever the answer was, as long as no save failed during the call.
                if (Manage_PlayUserInfo::FailedSaveCount() == failsBefore) CheckSaved("CurrentPlayAbort");
            }
            break;
        case 25: {
            Manager_Account account{};
            r = ddzProject::manager_GetPlayEndAccount(Chance(70) ? &account : nullptr);
            refusal = true;
            break;
        }
        case 26: {
            UserInfo_st info{};
            r = ddzProject::manager_GetPlayerInfo(Chance(80) ? &info : nullptr, AnySeat());
            refusal = true;
            break;
        }
        case 27: {
            if (!Chance(30)) break;
            const long n = AnyCoins();
            const int64_t coins = before.coins[SEAT_CENTER];
            r = ddzProject::manager_DataEntryTryGold(n);
            // The coins are negated instead of n, since -LONG_MIN would overflow. With 500 coins a
            // payment of -501 must be refused, while for -500 either answer is accepted.
            if (n < 0 && static_cast<int64_t>(n) < -coins) {
                expectFail(r, "a payment larger than the coins");
                refusal = true;
            } else if (r == 0) {
                CheckSaved("manager_DataEntryTryGold");
            }
            break;
        }
        case 28: r = ddzProject::getPlayGameCount(Int(-2, 5)) + ddzProject::getExp(); refusal = true; break;
        case 29: r = ddzProject::manager_SetMyInfo(Chance(50) ? nullptr : "name", Chance(70) ? Int(0, 1) : Int(INT_MIN, INT_MAX)); break;
        case 30:
            r = ddzProject::manager_SetCurrentPlayMode(AnyMode());
            refusal = r == DDZ_FAIL;
            break;
        case 31: {
            ddzModeToDoCheckInfo info{};
            r = ddzProject::getGameInfo(AnyMode(), Chance(80) ? &info : nullptr);
            refusal = true;
            break;
        }
        case 32: {
            const int mode = AnyMode();
            if (Chance(20)) {
                r = ddzProject::manager_OpenPlayMode(mode);
                refusal = r == DDZ_FAIL;
                if (r == 0 && Manage_PlayUserInfo::FailedSaveCount() == failsBefore) CheckSaved("manager_OpenPlayMode");
            } else {
                r = ddzProject::manager_GetPlayMode(mode);
                refusal = true;
            }
            break;
        }
        case 33: {
            // Ids from 0 to 40 or from 700 to 740 in most draws, otherwise any int.
            const int id = Chance(70) ? Int(0, 40) + 700 * Int(0, 1) : Int(INT_MIN, INT_MAX);
            switch (Int(0, 4)) {
                case 0: r = ddzProject::GetRenWuTry(id); refusal = true; break;
                case 1: r = ddzProject::GetRenWuPlayCount(id) + ddzProject::GetRenWuGold(id); refusal = true; break;
                case 2: r = ddzProject::GetRenWuUsed(id); refusal = r == DDZ_FAIL; break;
                default: r = ddzProject::manager_GetddzRenWuUsed(id); refusal = r == DDZ_FAIL; break;
            }
            break;
        }
        case 34: {
            const int flag = Chance(80) ? Int(0, 1) : Int(INT_MIN, INT_MAX);
            r = ddzProject::manager_GetddzLianXuUsed(flag) + ddzProject::manager_GetddzLianXuTry();
            // Flag 1 is the one value that may change the view; with any other the pair of calls
            // counts as read-only.
            refusal = flag != 1;
            break;
        }
        case 35:
            switch (Int(0, 4)) {
                case 0: r = ddzProject::GetTSOutCardType(); refusal = true; break;
                case 1: r = ddzProject::manager_ExchangeNoteCard(Int(-3, 10)); break;
                case 2: r = ddzProject::manager_CheckAwardModeUsed(AnyMode()); break;
                case 3: r = ddzProject::manager_GetNoteCardIsUsed(Int(-2, 5)); refusal = true; break;
                default:
                    if (Chance(30)) {
                        r = ddzProject::manager_DataEntryTryNoteCard(Chance(50) ? 2414 + Int(-2, 3) : AnyLong(rng_));
                        if (r == 0 && Manage_PlayUserInfo::FailedSaveCount() == failsBefore) CheckSaved("manager_DataEntryTryNoteCard");
                    }
                    break;
            }
            break;
        case 36: {
            // The clock jumps: hours or days on, or back, now and then by years.
            static constexpr int64_t kJumps[] = {3600, 86400, 3 * 86400, -86400, -3600, 400LL * 86400, -400LL * 86400, 1};
            clock_ = std::clamp<int64_t>(clock_ + kJumps[Int(0, 7)], kClockLow, kClockHigh);
            PinClock(clock_);
            break;
        }
        case 37:
            r = ddzProject::SetDeviceGuid(nullptr);
            expectFail(r, "SetDeviceGuid(null)");
            refusal = true;
            break;
        case 38: r = ValidateCardType(Int(-3, 20)); refusal = true; break;
        default:
            // Only op 39 gets here, and 3 percent of those restart: about one restart in 1300
            // calls of this method.
            if (Chance(3)) Restart();
            break;
    }
    *answer = r;
    // Drive does not set this. The message that prints it depends on refusal, which Call alone can
    // make true, so the kind shown belongs to the call just made.
    lastOp_ = op;
    return refusal;
}

void Chaos::NewDeal(int r) {
    // A refused NewGame leaves the old deal in place, so the account must stay as it is.
    if (r != 0) return;
    dealt_ = true;
    bidStep_ = 0;
    playedCount_ = 0;
    std::fill(std::begin(played_), std::end(played_), false);
}

int Chaos::Drive(const View& before) {
    if (!dealt_ || before.winner != -1) {
        // Nine times in ten nothing happens, so that the adversarial calls also meet the time
        // before a deal and after the end of a round.
        if (!Chance(10)) return 0;
        const int r = ddzProject::NewGame();
        NewDeal(r);
        return r;
    }
    if (before.lord == -1) {
        // A screen asks who bids first before the bids (the bidding does
        // not end without it), then bids in turn.
        static constexpr int kOrder[5] = {-1, SEAT_CENTER, SEAT_RIGHT, SEAT_LEFT, SEAT_CENTER};
        // The question and four bids are used up without a landlord, so the cards are dealt again.
        if (bidStep_ >= 5) {
            const int r = ddzProject::NewGame();
            NewDeal(r);
            return r;
        }
        // The step advances even when the bid is refused, as it may be after an adversarial call
        // has already bid for that seat. The bidding therefore cannot hang on one seat.
        const int seat = kOrder[bidStep_++];
        if (seat == -1) return ddzProject::GetGrabLandlordFrist();
        return seat == SEAT_CENTER ? ddzProject::SetMyGrabLandlord(Chance(70) ? 1 : 0) : ddzProject::GetAICallLord(seat);
    }
    std::vector<CCard> cards(MAX_PLAY_CARDS);
    int n = 0;
    // A count of 0 with an empty buffer leaves the choice of cards to the facade, and for the user
    // AUTO_PLAY_USER asks for the same.
    const int r = ddzProject::PlayingCards(&n, cards.data(), before.who == SEAT_CENTER ? AUTO_PLAY_USER : before.who, -1);
    if (r != DDZ_FAIL) ++totals_->moves;
    return r;
}

void Chaos::LegitimateRound() {
    SelfPlayOptions options;
    options.dir = options_.dir;
    options.mode = kRoomModes[Int(0, 5)];
    options.quiet = true;
    options.out = nullptr;
    options.err = options_.err;
    // Enough coins to enter the room.
    ddzModeToDoCheckInfo rules{};
    ddzProject::getGameInfo(options.mode, &rules);
    UserInfo_st info{};
    ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER);
    // The self-play checker's settlement sums do not model coins stopping at
    // the top of their range, which the adversarial calls reach: bring them
    // down first.
    if (info.m_Score > 100000000) {
        // A balance of 2,000,000,000 gets a payment of -1,999,000,000 and ends at 1,000,000. It is
        // read again, because the room limits below are tested against the new amount.
        ddzProject::manager_DataEntryTryGold(1000000L - info.m_Score);
        ddzProject::manager_GetPlayerInfo(&info, SEAT_CENTER);
    }
    // Brings the balance to 5000 above the minimum: with 1000 coins and a minimum of 3000 it adds
    // 7000, giving 8000.
    if (info.m_Score < rules.m_MinScore) ddzProject::manager_DataEntryTryGold(static_cast<long>(rules.m_MinScore) - info.m_Score + 5000);
    // A maximum of 0 is taken as no upper limit. Too many coins for the drawn room move the round
    // to mode 1010.
    if (rules.m_MaxScore > 0 && info.m_Score > rules.m_MaxScore) options.mode = 1010;
    SelfPlayTotals round;
    const bool played = PlaySelfPlayRound(options, ++rounds_, &round);
    totals_->violations += round.violations;
    totals_->rounds += round.rounds;
    if (played && round.rounds > 0 && Manage_PlayUserInfo::FailedSaveCount() == 0) CheckSaved("the end of a round");
    // The checker dealt and played without this account knowing. Without the new start, the next
    // CheckView would report its cards as back in a hand after they were played.
    Resync(Look());
}

int Chaos::Run() {
    // Goes on after every answer of Init, as the game does.
    Start();
    // Taken after Start, so the final figure covers the failures during the calls and not those of
    // the first Init.
    const int failedBefore = ddzProject::manager_GetFailedSaveCount();
    View view = Look();
    // Brings the account in line with whatever cards the session shows after Init, before the
    // first check.
    Resync(view);
    for (long i = 0; i < options_.calls; ++i) {
        // True once in roundEvery steps on average: with 2000 and 200000 calls, about 100 rounds.
        if (options_.roundEvery > 0 && Int(1, options_.roundEvery) == 1) {
            LegitimateRound();
            // The round has changed coins, cards and counters; against the old view the next
            // read-only call would look like a change.
            view = Look();
        }
        int answer = 0;
        bool refusal = false;
        if (Chance(30)) answer = Drive(view);
        else refusal = Call(view, &answer);
        ++totals_->calls;
        if (answer == DDZ_FAIL) ++totals_->refused;
        const View now = Look();
        if (refusal && !(now == view)) Violation("a refused or read-only call (kind %d, answer %d) changed what the facade shows", lastOp_, answer);
        CheckView(now);
        if (dealt_ && now.lord != -1) ++totals_->checkedInPlay;
        // The checked view becomes the starting point of the next step, so a change is reported
        // once and not again after each later call.
        view = now;
    }
    RecordFate fate;
    fate.start = startAnswer_;
    fate.rounds = rounds_;
    // The fate is gathered before UnInit, while the session it describes still exists.
    fate.loaded = Manage_PlayUserInfo::SavesEnabled();
    fate.savingWorks = ddzProject::manager_GetSaveState() == 1;
    fate.failedSaves = ddzProject::manager_GetFailedSaveCount() - failedBefore;
    if (options_.err != nullptr) std::fprintf(options_.err, "%s\n", RecordFateLine(fate).c_str());
    ddzProject::UnInit();
    // The pin reaches beyond this object, so it is released for whatever the process runs next,
    // such as another test.
    UnpinClock();
    return 0;
}

}  // namespace

// Adds to the totals without clearing them, so several runs can share one set; the limit on
// messages is then shared as well.
int RunChaos(const ChaosOptions& options, ChaosTotals* totals) {
    Chaos chaos(options, totals);
    return chaos.Run();
}

std::string ChaosSummary(const ChaosTotals& t) {
    char line[200];
    // snprintf is bound to the size of line, so a text longer than 199 characters would be cut and
    // not run past the buffer.
    std::snprintf(line, sizeof line, "calls=%ld refused=%ld moves=%ld in-play=%ld rounds=%ld restarts=%ld saves=%ld violations=%ld", t.calls,
                  t.refused, t.moves, t.checkedInPlay, t.rounds, t.restarts, t.savesChecked, t.violations);
    return line;
}
