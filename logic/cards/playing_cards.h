// One seat's hand: its cards, its last play, the cards a computer player's
// look-ahead has taken out tentatively, and the breakdown of the hand into
// bombs, planes, straights, pair straights, triples, pairs and singles, with the
// two numbers derived from it (plays needed to go out, hand strength).
//
// Every change of the cards ends with FlushCardsTable(), which rebuilds all
// counts and tables from the cards alone. The rebuild runs several times per
// computer move, so everything lives in fixed arrays inside the object and
// nothing is allocated.
//
// Layout: the fields follow one another without padding (a packed plain
// structure), the counts and tables are signed bytes. Because of that, the card
// arrays (m_Cards, m_LastCards, m_WillCards) and the int fields are NOT aligned
// for their type: never take a CCard* or int* (or a reference) to them and
// never hand m_Cards itself to a card rule. Assigning whole cards
// (`x = hand.m_Cards[i]`, `hand.m_Cards[i] = x`) binds a misaligned reference
// in the assignment operator; initialising a copy (`CCard c = hand.m_Cards[i];`)
// or going field by field (`hand.m_Cards[i].value`) is fine. CopyCards /
// CardAt read the hand into aligned cards, SetCards / SetCardAt write it.
//
// Return conventions: 0 done / found, -1 refused / not found; the take
// operations answer the CardsType of the play they built or -1. Bad input (a
// count outside 0..20, a card that is not in the hand, a marked or unknown
// value, an index outside a table) is refused with -1 and changes nothing.
#pragma once

#include <cstdint>

#include "cards/card_rules.h"

#pragma pack(push, 1)

class PlayingCards : public CGame_Base {
public:
    // Table capacities.
    static constexpr int kMaxBombs = 5;
    static constexpr int kMaxThrees = 6;
    static constexpr int kMaxPlanes = 3;
    static constexpr int kMaxStraights = 3;
    static constexpr int kStraightRowLen = 17;
    static constexpr int kMaxPairStraights = 3;
    static constexpr int kPairStraightRowLen = 16;
    static constexpr int kMaxPairs = 10;
    static constexpr int kMaxSingles = 17;
    static constexpr int kMaxExchange = 17;

    // ---- The hand ----------------------------------------------------------

    signed char m_nCardsCount;            // cards in the hand, 0..20
    CCard m_Cards[MAX_PLAY_CARDS];        // the hand, in the card order with m_laiziValue

    // ---- Counts and combination tables (rebuilt by FlushCardsTable) --------

    signed char tts_Value_num[18];        // cards held per value (index = value)
    signed char tts_Same_num[5];          // [k]: values held exactly k times (1..4)
    signed char tts_KingBomb;             // 1: both jokers (the rocket)
    signed char tts_BigKing;              // 1: big joker without the small one
    signed char tts_SmallKing;            // 1: small joker without the big one
    signed char tts_Card2_num;            // every 2 of the hand, a bomb of 2s included
    signed char tts_Bomb_num;
    signed char tts_Bomb[kMaxBombs][2];   // {value, wild cards completing it (0..3)}
    signed char tts_Three_num;
    signed char tts_Three[kMaxThrees][2]; // {value, wild cards completing it (0..2)}
    signed char tts_ThreeShun_num;
    signed char tts_ThreeShun[kMaxPlanes][2];  // planes {lowest, highest value}
    signed char tts_SingleShun_num;
    signed char tts_SingleShun[kMaxStraights][kStraightRowLen];  // one value per card, ended by 0
    signed char tts_DoubleShun_num;
    signed char tts_DoubleShun[kMaxPairStraights][kPairStraightRowLen];  // one value per card, ended by 0
    signed char tts_Two_num;
    signed char tts_Two[kMaxPairs][2];    // {value, partner value}: {v,v}, {v,wild} or {wild,wild}
    signed char tts_One_num;
    signed char tts_One[kMaxSingles];     // singles
    signed char tts_Exchange_num;
    signed char tts_Exchange[kMaxExchange];  // values the deal's strong-card swap may hand over
    signed char tts_Laizi_num;            // wild cards in the hand

    int m_laiziValue;                     // the round's wild value, 0 for none

    // ---- Play records ------------------------------------------------------

    signed char m_ThreePlayed;            // 1 once a bare triple was played this round
    signed char m_SingleShunPlayed;       // 1 once a straight was played this round
    signed char m_LastCount;              // the seat's last play (0 after a pass)
    CCard m_LastCards[MAX_PLAY_CARDS];
    signed char m_WillCount;              // cards taken out tentatively
    CCard m_WillCards[MAX_PLAY_CARDS];
    signed char m_GrabScore;              // the seat's bid
    int m_LastPlayValue;                  // value of the seat's move in this trick, 0 after a pass
    int m_PlayNum;                        // plays needed to go out
    // The computer farmers' notes between moves. A play value runs up to
    // about 10,000, so the memo's value is a whole int.
    signed char m_PartnerShowHand;        // 1: the partner's finishing plan holds back for this seat
    signed char m_MemoType;               // a play meant before bombing instead, -1 none
    signed char m_MemoCount;              // its card count
    int m_MemoValue;                      // the value that play must beat
    int m_CardsPower;                     // hand strength
    int m_BombPlayed;                     // bombs and rockets played this round
    int m_PlayTimes;                      // plays made this round

private:
    // Where each tentatively taken card stood in the hand when it was taken,
    // so that undoing the look-ahead gives back the hand in its exact order
    // (the card order does not fix the colours of equal cards by itself).
    signed char m_WillSlots[MAX_PLAY_CARDS];

public:
    // An empty hand: every field 0. The name is not used.
    explicit PlayingCards(const char* name = nullptr);

    // ---- Reset, rebuild, counts --------------------------------------------

    // Resets the seat for a new deal: clears the cards (the count is left for
    // the deal to set), the play records, the table counts and the wild value.
    void NewGame();
    // Rebuilds every count and table from m_nCardsCount, m_Cards and
    // m_laiziValue. 0; -1 when the hand is unusable (a count outside 0..20, a
    // value outside 3..17, more cards of a value than one deck holds): the
    // cards are left alone and every table is emptied.
    int FlushCardsTable();
    // Test seam: with the memo off (for the calling thread), every rebuild
    // works the hand out afresh and remembers nothing; on again, it answers
    // from what it remembered before. On by default.
    static void UseRebuildMemo(bool on);
    // Test seam: with the count decomposition off (for the calling thread),
    // every hand is decomposed through the card lists, so that the two can be
    // compared. On by default.
    static void UseCountDecomposition(bool on);
    // Test seam: with the cross-check on (for the calling thread), every hand
    // worked out afresh is worked out once more through the card lists alone
    // and the two compared byte for byte. *compared and *differed: the hands
    // compared and the ones that differed since it was last turned on;
    // *keptWild: how many of the compared hands kept wild cards in the
    // working list (the straights then read them).
    static void CrossCheckDecomposition(bool on);
    static void CrossCheckTotals(long* compared, long* differed, long* keptWild = nullptr);
    // Test seam: with the undo snapshots off (for the calling thread), undoing
    // a trial always rebuilds the hand instead of restoring the bytes its last
    // rebuild left. On by default.
    static void UseUndoSnapshots(bool on);
    // Puts the hand in the card order with m_laiziValue.
    void SortCards2();
    // Bomb table ascending by strength when wild cards are involved; -1 when
    // there was nothing to sort, 0 when sorted.
    int SortLaiziBomb();
    // m_PlayNum and m_CardsPower from the tables; answers m_PlayNum.
    int CarculateCardNum();
    // The tables to the diagnostic log.
    void PrintDebugCountdata();

    // Copies the hand (the last play) into an aligned array of 20; answers
    // the count.
    int CopyCards(CCard* out) const;
    int CopyLastCards(CCard* out) const;
    // Card i of the hand (any slot 0..19), {0, 0} outside.
    CCard CardAt(int i) const;
    // Writes card i of the hand (slot 0..19; nothing outside). The count and
    // the tables stay as they are.
    void SetCardAt(int i, CCard c);
    // Writes n cards as the hand (n 0..20) and rebuilds the tables; the result
    // of FlushCardsTable, or -1 (hand untouched) for a bad count or array.
    int SetCards(int n, const CCard* cards);

    // True when the n cards already stand in the card order with wild value w
    // (natural cards ascending, then the wild cards) and none is marked.
    static bool InCardOrder(const CCard* cards, int n, int w);
    // Puts the cards in the card order unless they already are: sorting a
    // sorted list again would only turn its block of wild cards round. True
    // when it sorted.
    static bool SortIfNeeded(CCard* cards, int n, int w);

    // ---- Straights and pair straights (used by the decomposition) ----------

    // Takes straights of five out of a copy of the list into the straight
    // table (at most three rows), then lengthens the rows by the cards left.
    void GetSinglesCards(int n, CCard* cards);
    // Joins rows that continue one another, taking spare cards from the list
    // (taken cards get the value 101).
    void GetSingles_cards_combin(int n, CCard* cards);
    // Rows ascending by their first entry; -1 with fewer than two rows.
    int SortSingles();
    // Takes pair straights out of a copy of the list into their table.
    void GetDoubleS_cards(int n, CCard* cards);
    // The highest value straight row k covers (wild cards read as the values
    // they fill); -1 for k outside 0..2 or a row without an end in 5..14.
    signed char GetSingles_cards_max(signed char k);
    // Appends v at the end of row k (positions 5..14); -1 when there is none.
    int GetSingles_cards_install(signed char k, signed char v);

    // ---- Taking plays ------------------------------------------------------
    //
    // Each writes the play to out (room for 20), its size to *count and
    // answers its CardsType; -1 leaves *count alone and changes nothing.
    // Indexes are table positions, the ..._for_value forms take a card value.

    int Get_Single_Cards(int* count, CCard* out, int index);
    int Get_One_Cards(int* count, CCard* out, int value);
    int Get_Double_Cards(int* count, CCard* out, int index);
    int Get_Double_Cards_for_value(int* count, CCard* out, int value);
    int Get_Three_Cards(int* count, CCard* out, int index);
    int Get_Three_Cards_for_value(int* count, CCard* out, int value);
    int Get_Three1_Cards(int* count, CCard* out, int index);
    int Get_Three1_Cards_for_value(int* count, CCard* out, int value);
    int Get_Three2_Cards(int* count, CCard* out, int index);
    int Get_Three2_Cards_for_value(int* count, CCard* out, int value);
    int Get_SingleS_Cards(int* count, CCard* out, int index);
    int Get_DoubleS_Cards(int* count, CCard* out, int index);
    int Get_ThreeS_Cards(int* count, CCard* out, int index);
    int Get_ThreeD1_Cards(int* count, CCard* out, int index);
    int Get_ThreeD2_Cards(int* count, CCard* out, int index);
    int Get_Bomb_Cards(int* count, CCard* out, int index);
    int Get_KingBomb_Cards(int* count, CCard* out, int unused);
    int Get_FourD_Cards(int* count, CCard* out, int index);
    int Get_FourTD_Cards(int* count, CCard* out, int index);
    // The whole hand when it is one play (of the forced type, with wild cards).
    // Its reading depends on the value counts, the wild value and the forced
    // type alone, so recent readings are remembered per thread (the rebuild
    // leaves its own there too).
    int Get_Current_All_Cards(int* count, CCard* out, int forcedType);
    // One card per listed value, each into its own position ({0,0} for a value
    // not held); *count = k; answers the type of the k cards, -1 when they are
    // no play. -1 and nothing written for k outside 1..20 or missing arrays.
    int Get_TSArray_Cards(int* count, CCard* out, int k, int* values);

    // ---- Committing and tentative plays ------------------------------------

    // True when the `count` (1..20) cards are all in the hand, each a card of
    // its own (by colour and value): the cards play() would take.
    bool Holds(int count, const CCard* cards) const;
    // Commits a play of `count` (1..20) cards that are all in the hand: records
    // it as the last play, updates the round's play records, takes the cards
    // out and rebuilds. Drops the tentative list without putting it back. 0;
    // -1 and nothing changed when a card is not in the hand or the count is bad.
    int play(int count, CCard* cards);
    // Takes the cards out tentatively (calls stack up to 20 cards in all). 0;
    // -1 and nothing changed when a card is not in the hand or the tentative
    // list would pass 20.
    int Will_play(int count, CCard* cards);
    // Puts every tentatively taken card back, the hand in its order from
    // before; 0, -1 when nothing was taken.
    int Will_Un_play();
    // True when the cards, the wild value and every byte the rebuild writes
    // are those the hand's last rebuild in play() or Will_Un_play() left (so
    // that a trial and its undo would give them back unchanged).
    bool AsLastRebuilt() const;
    // Empties the tentative list (count, cards and slots) as an undo leaves
    // it, without putting anything back.
    void ClearTentative();

    // ---- Statistics --------------------------------------------------------

    signed char GetCountsingles_Count(int i);
    int GetCountsingles_Value(int i);
    int GetCountsDoubleS_Count(int i);
    int GetCountsDoubleS_Value(int i);
    int GetCountsThreeS_num_Count(int i);
    int GetCountsThreeS_num_Value(int i, int type);
    int Get_one_card_shenyu();
    int Get_two_card_shenyu();
    int Get_small_one_card_shenyu();
    int Get_Double_Cards_Bylaizi(int* n, CCard* out, int value);
    int GetWillPlayingCards(int start, int k, CCard* out);
    int CanExchangeCardsIndex(int flag);
    int getCardValueIndex(int value);

private:
    // The decomposition into combination tables. It indexes the count tables
    // by card value, so only FlushCardsTable runs it, after refusing any hand
    // with a value outside the cards.
    void CarculatemyCards();
    // The wild value as the rules read it: m_laiziValue when it is 3..14, else 0.
    int Wild() const;
    void StoreCards(int n, const CCard* cards);
    // The bytes of m_Cards (see the layout note above).
    const unsigned char* HandBytes() const;
    unsigned char* HandBytes();
    void ClearTables();
    // The undo's snapshot of the hand's last rebuild (playing_cards_take.cpp).
    void RememberRebuild() const;
    bool RestoreRebuild(int n, const CCard* cards);
    // The rebuild's memo (see FlushCardsTable): the tables of a hand rebuilt
    // lately with these value counts and wild value, or false.
    bool RecallTables(uint64_t key);
    void RememberTables(uint64_t key) const;
    // Triples, pairs and singles from what the decomposition left, then the
    // free wild cards.
    void ShareLeftovers(const CCard* rest, int n);
    void ShareLeftoverCounts(const int left[18]);
    // The decomposition from step 9 on, worked out on the counts per value
    // instead of card lists; true (it always answers).
    bool DecomposeByCounts();
    void SinglesByCounts(const int cnt[18]);
    void JoinRowsByCounts(int cnt[18]);
    bool JoinRowsByCountsOnce(int a, int b, int cnt[18]);
    void PairStraightsByCounts(const int cnt[18]);
    // Steps 12 to 20 on the counts L of the working list (the wild cards at
    // the wild value), with the straight and pair-straight steps that place
    // wild cards when `wildLeft` (the list keeps some).
    void DecomposeRestByCounts(const int L[18], bool wildLeft);
    void SinglesWildByCounts(const int cnt[18]);
    void PairStraightsWildByCounts(const int cnt[18]);
    void JoinRowsWildByCounts(int cnt[18]);
    bool JoinRowsWildByCountsOnce(int a, int b, int cnt[18]);
    // The list without one card per entry of every straight row; new count.
    int RemoveRowCards(CCard* list, int n) const;
    // One card of the hand per entry of straight row `row`; its length or -1.
    int TakeRowCards(int row, CCard* out, const CCard* hand, int n) const;
    int StraightTop(int row, const CCard* hand, int n) const;
    bool RowContinues(int a, int b, const CCard* hand, int n) const;
    // Joins row b into row a; true when b left the table. A join that would
    // leave a row that is no straight is undone (false).
    bool JoinRows(int a, int b, CCard* list, int n, const CCard* hand, int handCount);
    bool JoinRowsUnchecked(int a, int b, CCard* list, int n, const CCard* hand, int handCount);
    bool RowIsStraight(int row, const CCard* hand, int n) const;
    void ShareCounts(int* singles, int* pairs) const;

    static int DropMarked(CCard* list, int n);
    static bool MarkFirst(CCard* list, int n, int value);
    static bool RemoveFromHand(CCard* hand, int* n, int count, const CCard* cards,
                               signed char* slots);
};

#pragma pack(pop)

// The layout is fixed: a packed sequence of the fields above.
static_assert(sizeof(PlayingCards) == 754, "PlayingCards must stay packed");
