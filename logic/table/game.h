// The card table: the deck, the bottom cards, the three seats' hands, the play
// lying on the table, the play mode, the round's wild value, the rules version
// and the state of a scripted deal. The card rules and the player record are
// its two bases; the session derives from it and owns the one instance.
//
// Every method of the table is declared in this one class, grouped by area:
// they work on the same fields and call each other across areas.
#pragma once

#include <cstdint>

#include "cards/card_rules.h"
#include "record/player_record.h"
#include "table/deal_texts.h"

class PlayingCards;  // one seat's hand

// Seat numbers; the next seat to play is (seat + 1) mod 3.
enum SeatFlag : int {
    SEAT_LEFT = 0,    // left computer
    SEAT_CENTER = 1,  // the user
    SEAT_RIGHT = 2,   // right computer
};

// The rules in force: classic (mode ids 1000..1999) or wild-card (8000..8999).
enum ddzVersionType : int {
    DDZ_VERSION_NORMAL = 1001,
    DDZ_VERSION_LAIZI = 1002,
};

// The play mode before any choice.
constexpr int kPlayModeNone = 5000;
// Ints of the dormant contests' state, kept here and used only by the session.
constexpr int kContestStateSize = 32;

class CGame : public CGame_Base, public Manage_PlayUserInfo {
public:
    // The landlord is fixed (1), not yet (0) or nobody called (-1). The
    // session implements it; the table itself never asks.
    virtual int CheckisDecideLord() = 0;

    // ---- Card table ----------------------------------------------------------

    CGame();

    // Writes the 54 cards of the deck in their fixed order: per value 3..15
    // the colours 0..3, then the small and the big joker.
    void ResetAllCards();
    // The hand of seat 0, 1 or 2; null for any other seat.
    PlayingCards* GetUserClassForFlags(int seat);
    // The other farmer's hand: the seat that is neither `seat` nor the
    // landlord. Null when `seat` is the landlord or either seat is not 0..2.
    PlayingCards* GetOtherUserClassForFlags(int seat);
    // The three hands and the bottom cards to the diagnostic log.
    void TestDebugPrintCards();
    // Clears the hint cursor value and the wild value; 0.
    int NewGame();

    // Play-mode predicates: 0 yes, -1 no. Without an argument they test
    // m_GamePlayMode.
    int CheckisCrarck();                     // an endgame level
    static int CheckisCrarck1(int mode);     // 4010, 4020, ..., 4210
    int CheckisGeague();                     // a league contest
    static int CheckisGeague1(int mode);     // 3010, 3020, ..., 3090
    static int CheckisBreaktoEnd(int mode);  // 2011..2069 but the multiples of 10
    static int CheckisTSProccess(int mode);  // the break-to-end ids
    static int CheckisWuXianFangBeiGame(int mode);   // unlimited doubling: 6001..6003
    static int CheckisZhiYingDaJiangGame(int mode);  // prize contests: 7001..7008

    // ---- Play legality -------------------------------------------------------

    // The CardsType of the n cards when they may be played now against the
    // play on the table, else -1. `forced` (a wild-card reading chosen by the
    // user, or -1) counts only on a free lead. Sorts the caller's cards in
    // place with the round's wild value.
    int CheckCards(int n, CCard* cards, int forced);

    // ---- Hints for the user --------------------------------------------------
    //
    // The user's hint button and the completion of a touch selection. Two
    // cursors (m_PromptValue, m_PromptType) step repeated calls through the
    // candidates; the computer players reset them to 0 and 1 at every move.
    // Hands and selections are only copied as bytes, so the user's own hand
    // array may be passed although it is not aligned for CCard.

    // The next play to suggest from the user's hand (`count` must be the
    // user's card count; the array is put in the card order in place): when
    // following, the next play that beats the table (then bombs, the rocket,
    // and round again); on a free lead, the next play of the type being
    // stepped through. With `test` non-zero only the count is answered and the
    // cycle is not moved. The number of cards written to `out` (room for 20),
    // 0 when there is nothing.
    int GetMyCurrentCardsPrompt(int count, CCard* hand, CCard* out, int test);
    // The free-lead part of the hint; the number of cards written to `out`.
    int GetMyCurrentCardsPrompt2(int count, CCard* hand, CCard* out);
    // The finder of `type` with the round's wild value, on the hand as it is
    // (no sorting); the type, or -1.
    int SearchCardByTypeforPrompt(int type, int count, CCard* hand, int need, CCard* out, int value);
    // Completes a touched selection that is no play into a straight or pair
    // straight from the user's hand (starting at the lowest touched card) or,
    // for six or more touched cards, from the selection itself. The number of
    // cards written to `out` (8, 6, 5 or the table's count), -1 for none.
    // `selection` is working space.
    int GetUnNormalCurrentCardsPrompt(int count, CCard* selection, CCard* out);

    // ---- Dealing -------------------------------------------------------------
    //
    // The random deal of an ordinary round and the bottom cards. The deal
    // leaves the hands unsorted and unanalysed; the ordinary deal (below,
    // ShuffleCards) does that.

    // Shuffles the deck in place: each position swapped with a drawn one; 54.
    int ShuffleCardsNormal();
    // Resets and shuffles the deck, deals 17 cards to each seat in turn (left,
    // user, right) and the last three as bottom cards, draws the wild value.
    // With `exchange` non-zero the user's strong cards are first exchanged for
    // weak cards of the computers (CheckAndExChangePlayerCard).
    void ShuffleCards1(int exchange);
    // m_current_laiziValue: 0 under the classic rules; under the wild-card
    // rules the value (3..14) of a deck card drawn at random.
    void GetRandLaiziCardValue();
    // Exchanges the user's jokers, bombs, surplus twos, straight tops and one
    // card of a pair straight, plane or triple for cards of the list (`count`
    // computer cards, left and right interleaved), then gives the list to the
    // left (even positions) and right (odd positions) seats. 0; -1 for a
    // missing list or hand or a count outside 0..34.
    int CheckAndExChangePlayerCard(int count, CCard* list);
    // Exchanges the user's first card of `value` for the first card of the
    // list of a value from the user's exchange list (the small joker with
    // `flag` set); nothing when either is missing. 0.
    int ExChangeCard(int value, int count, CCard* list, int flag);
    // Gives the bottom cards to m_nCurrentLord (a hand that already holds them
    // is left alone), analyses the three hands, and switches the scripted
    // computer that became landlord to its landlord plan. Without a dealt
    // round (HasDeal) and three real bottom cards nothing is handed out: the
    // tables are only rebuilt.
    void DealingLord();
    // Whether the round has been dealt: every hand holds cards. False before
    // the first deal, after a deal that gave nothing (an endgame id without a
    // preset) and once a hand has gone out.
    bool HasDeal() const;


    // ---- Deal texts ----------------------------------------------------------
    //
    // Loaders of prepared deals into pLeftCards, pCenterCards, pRightCards and
    // m_LordCards. Any text may be null: a null hand text leaves that hand
    // with 0 cards, a null bottom text leaves m_LordCards as they are. After
    // loading, equal cards are spread over the colours in a fixed order (left,
    // user, right, bottom) and jokers get colour 4. The hands' counts are set;
    // they are neither sorted nor analysed (callers run FlushCardsTable).
    // A text that names more cards than its place holds (MAX_PLAY_CARDS for a
    // hand, 3 for the bottom), holds a number field or token longer than
    // kDealTokenMax characters, or is malformed is refused whole: that hand
    // keeps 0 cards, the bottom cards stay as they were, and the answer is -1.
    // 0 when every given text was loaded.

    // Card pair texts: "(colour,value)" groups.
    int TestPreserShuffleCards(const char* left, const char* center, const char* right,
                               const char* bottom);
    // Card letter texts ("3,4,K,M,"), every card loaded at colour 0 before the
    // colours are spread.
    int TestPreserShuffleCards2(const char* left, const char* center, const char* right,
                                const char* bottom);
    // Appends the colour-0 group of one letter token to the pair text `out`
    // (room for outSize bytes): "K" gives "(0,13)", "10" gives "(0,10)", any
    // other token stands as it is ("" gives "(0,)", a card of value 0). 0, or
    // -1 with `out` unchanged when the token is null or too long, or the group
    // does not fit.
    static int TestPreserShuffleCards3(char* out, const char* token,
                                       std::size_t outSize = kDealPairTextSize);
    // The value of one letter token: "M" 17, "N" 16, "2" 15, "A" 14, "K" 13,
    // "Q" 12, "J" 11, else the decimal number (0 for no number, or null).
    static int CardStringtoNum(const char* token);
    // Deals a small fixed test layout through TestPreserShuffleCards2.
    int TestDebugShuffleCards();

    // Deal patterns. Each fills the scripted-deal record from scratch (every
    // text written into the record's own arrays) and answers 0; -1 for a null
    // record. The machine-wins patterns choose the scripted computer's seat
    // (0 or 2), its 17 cards, the 3 bottom cards, a few fixed cards for the
    // other seats and its two plans, and set checkbomb to 1. The weak-hand
    // patterns fix a few weak cards for the user and hand strong ones to the
    // computers; they leave whoLord and checkbomb at -1 and write no plan.
    int GetMustWinCard_for_type1(TSMustWinCard* tse);
    int GetMustWinCard_for_type2(TSMustWinCard* tse);
    int GetMustWinCard_for_type3(TSMustWinCard* tse);
    int GetMustWinCard_for_type4(TSMustWinCard* tse);
    int GetMustWinCard_for_type6(TSMustWinCard* tse);
    int GetMustWinCard_for_type7(TSMustWinCard* tse);
    int GetNormalChaCards_for_type1(TSMustWinCard* tse);
    int GetNormalChaCards_for_type2(TSMustWinCard* tse);
    int GetNormalChaCards_for_type3(TSMustWinCard* tse);
    // Wild-card rules: each also sets m_current_laiziValue (3..14). All but
    // type 6 and 7 draw it with GetRandLaiziCardValue, which needs the
    // wild-card rules in force and the deck in its reset order; without a
    // usable draw they answer -1 with an empty record.
    int GetLaiziMustWinCard_for_type1(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type2(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type3(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type4(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type5(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type6(TSMustWinCard* tse);
    int GetLaiziMustWinCard_for_type7(TSMustWinCard* tse);


    // ---- Scripted deals ------------------------------------------------------
    //
    // The ordinary deal of every round outside the endgame levels: a scripted
    // deal on the play mode's quota (a machine-wins deal, or a weak deal for
    // the user), else the random deal. A scripted deal is laid out from
    // m_TSMustWinCard; m_pTSOutCard then points at a plan text inside it.

    // The ordinary deal: the hands end with the round's wild value, sorted and
    // analysed; the bottom cards sorted.
    void ShuffleCards();
    // 0 when a scripted deal was laid out, -1 when the deal is to be random.
    int ShuffleCardsTS(int unused);
    // The quota of the current play mode: at most `win` machine-wins deals in
    // each window of `count` games; 0.
    int GetShuffleCards_probability(int& win, int& count);
    // Fill m_TSMustWinCard with a pattern chosen by the games played today and
    // answer it (null when the pattern could not be built): classic and
    // wild-card machine-wins deals, a weak deal.
    TSMustWinCard* GetNormalMustWinCards_ForMachine();
    TSMustWinCard* GetLaiziMustWinCards_ForMachine();
    TSMustWinCard* GetNormalChaCards_For_User();
    // Lays out a record: its fixed cards, the rest of the deck shuffled and
    // dealt to the places left. 0; -1 ("system error" to the log) when a fixed
    // text is refused, names a card the deck does not hold, or gives a seat
    // more than 17 cards.
    int ShuffleCardsTS_to_UserCheck(TSMustWinCard* tse);
    // Clears fours and the rocket from two hands by exchanges between them
    // (at most six passes); the hands' wild value is set to 0. Always 0.
    int ShuffleCardsTS_to_CheckNoBomb(PlayingCards* a, PlayingCards* b, int mode);

    // Play plan texts, edited in place. A move is the text up to its
    // semicolon; the plan has as many moves as semicolons.
    // The number of moves.
    static int GetTSOutCardOutshuCount(char* plan);
    // The values of move i (at most 20; tokens cut at 31 characters, a token
    // without its comma dropped) and their number. moveStart receives where
    // move i begins, nextStart the text after its semicolon; either may be
    // null. With fewer moves the read starts after the last semicolon. 0; -1
    // (count 0) for a null plan, array or count or a negative index.
    static int GetTSOutCardOutcardByshuIndex(char* plan, int i, int* values, int* count,
                                             char** moveStart, char** nextStart);
    // Removes move i with its semicolon; nothing when there is no move i. 0;
    // -1 for a null plan or a negative index.
    static int TSOutCardRemovedIndex(char* plan, int i);
    // Removes every move that the seat's hand cannot play as one play; text
    // after the last semicolon that the hand cannot play is dropped. 0; -1 for
    // a null plan or a seat without a hand.
    int TSOutCardChecked(char* plan, int seat);


    // ---- Endgame levels ------------------------------------------------------
    //
    // Each level (m_GamePlayMode 4010, 4020, ... 4110) deals the same preset
    // hands every time, the user is its landlord, and the computers answer by
    // the level's own rules before falling back on their normal play.

    // Deals the preset of m_GamePlayMode (no scripted computer, wild value 0,
    // the hands analysed): 0; -1 for an id without a preset, whose deal
    // leaves all three hands empty (count 0) and the bottom cards unchanged.
    int CrarckShuffleCards();
    // 0 when the mode has a preset deal (4010 .. 4110), else -1.
    static int HasCrarckPreset(int mode);
    // A computer's move in an endgame level: the special cases, then the
    // rule of the level. A rule's move that would not beat the table is
    // answered as a pass.
    int AutoGetCarckCards(int seat, int tableType, int* count, CCard* out);
    // The rules of levels 4010 .. 4110 in order; each answers -1 at once
    // outside its own level.
    int AutoGetCarckCards1(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards2(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards3(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards4(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards5(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards6(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards7(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards8(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards9(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards10(int seat, int tableType, int* count, CCard* out);
    int AutoGetCarckCards11(int seat, int tableType, int* count, CCard* out);

    // ---- Computer players ----------------------------------------------------
    //
    // A move is answered as its CardsType, with its cards in `out` (room for
    // MAX_PLAY_CARDS) and their number in `*count`; -1 is a pass, and then
    // neither is to be read. No move changes a seat's cards.

    // The move of `seat` against the table's type. Resets the hint cursors
    // first, also when it then passes.
    int AutoGetCards(int seat, int tableType, int* count, CCard* out);
    // The computer players' special cases for the seat's hand; -1 none applies.
    int AI_Patch(int* count, CCard* out, int seat);
    // The normal move outside endgame levels.
    int AutoGetNormalCards(int seat, int tableType, int* count, CCard* out);
    // The answer to the play on the table, by the seat's role.
    int AutoGetNormalCards_Gen(int seat, int tableType, int* count, CCard* out);
    // 1 when the computer seat calls or grabs the landlord, 0 when it does not.
    int DecisionGrabLord(int seat);

    // Leading: the role rules in order, else the seat's lowest card.
    int CardsPrompt(int* count, CCard* out, int seat);
    // The family of the seat's lowest card that is not in a bomb (1 singles,
    // 2 pairs, 6 pair straights, 5 straights, 13 planes, 3 triples, 10 only
    // bombs, -1 none), or a farmer's guard code against a one-play landlord.
    int CardsPrompt_type(int seat);
    // A farmer's first combination (planes, pair straights, straights,
    // triples, pairs, in that order) when the landlord's whole hand is one
    // play of another type; -1 otherwise.
    int CardsPrompt_type_patch1(int seat);
    // A bomb of the seat stronger than `value` once the planned play in
    // count/cards is set aside: 10 with the bomb in count/cards, else -1.
    int CheckCardsInBomb(int* count, CCard* cards, int seat, int value);

    // The rules below are asked by the dispatch above; each answers -1 when
    // it does not apply, and the dispatch goes on.

    // Special cases, in the order AI_Patch asks them (AI_Patch10 is the
    // landlord's hold, asked by the normal move; AI_Patch5 by nobody).
    int AI_Patch1(int* count, CCard* out, int seat);
    int AI_Patch2(int* count, CCard* out, int seat);
    int AI_Patch3(int* count, CCard* out, int seat);
    int AI_Patch4(int* count, CCard* out, int seat);
    int AI_Patch5(int* count, CCard* out, int seat);
    int AI_Patch6(int* count, CCard* out, int seat);
    int AI_Patch7(int* count, CCard* out, int seat);
    int AI_Patch8(int* count, CCard* out, int seat);
    int AI_Patch9(int* count, CCard* out, int seat);
    int AI_Patch10(int* count, CCard* out, int seat);
    int AI_Patch11(int* count, CCard* out, int seat);
    // The scripted computer's plan.
    int AI_Patch_TSCard(int* count, CCard* out, int seat);

    // The landlord's follow.
    int AutoGetNormalCards_Gen_lord(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_lord_onecard(int seat, int tableType, int* count, CCard* out, int mode);
    int AutoGetNormalCards_Gen_lord_Patch(int seat);
    int AutoGetNormalCards_Gen_lord_follow_Pre(int seat, int tableType, int* count, CCard* out);
    // The farmers' follows.
    int AutoGetNormalCards_Gen_next(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_pre(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_next_onecard(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_pre_onecard(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_preand_next_showhandle(int seat, int tableType, int* count, CCard* out, int mode);
    int AutoGetNormalCards_Gen_preand_next_patch(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_next_follow_partner(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_pre_follow_partner(int seat, int tableType, int* count, CCard* out);
    // The farmers' follow by table type.
    int AutoGetNormalCards_Gen_pre_Patch(int seat, int tableType, int* count, CCard* out);
    int AutoGetNormalCards_Gen_next_Patch(int seat, int tableType, int* count, CCard* out);

    // Leads by role.
    int CardsPrompt_normal_next(int* count, CCard* out, int seat);
    int CardsPrompt_normal_next_onecard(int* count, CCard* out, int seat);
    int CardsPrompt_normal_pre(int* count, CCard* out, int seat);
    int CardsPrompt_normal_pre_onecard(int* count, CCard* out, int seat);
    // The farmers' finishing plan: value 0 a free lead; 1 a lead while a play
    // is on the table (can the hand be finished?); 2 or more a plan whose
    // first play beats the table above the value. Writes the partner's
    // m_PartnerShowHand when it reaches its choice.
    int CardsPrompt_preand_next_Patch1(int* count, CCard* out, int seat, int value);
    int CardsPrompt_loard(int* count, CCard* out, int seat);
    int CardsPrompt_loard_onecard(int* count, CCard* out, int seat);
    // The landlord's finishing plan: with a value of 1 or more and a play on
    // the table its first play beats the table above the value when the hand
    // has one; otherwise, and with value 0, the plan starts from the whole
    // hand and answers a lead. Writes nothing.
    int CardsPrompt_loard_Patch1(int* count, CCard* out, int seat, int value);

    // ---- Fields --------------------------------------------------------------

    CCard m_AllCards[MAX_DECK_CARDS];  // the deck; dealing reads it front to back
    CCard m_LordCards[3];              // the bottom cards
    PlayingCards* pLeftCards;          // seat 0; the hands belong to the session
    PlayingCards* pCenterCards;        // seat 1, the user
    PlayingCards* pRightCards;         // seat 2
    int32_t m_nCurrentLord;            // landlord's seat, -1 none yet
    int32_t m_nCurrentPlayer;          // seat to play, -1 none
    int32_t m_currentPlayCardsType;    // CardsType on the table, -1 a free lead
    int32_t m_currentPlayCardsCount;   // its card count
    int32_t m_currentPlayCardsValue;   // its play value
    int32_t m_GamePlayMode;            // current play mode id
    int8_t m_TSDealsGiven;             // scripted deals given in the current quota window
    TSMustWinCard m_TSMustWinCard;     // the one scripted-deal record
    int8_t m_TSWhoLord;                // scripted computer's seat, -1 none
    char* m_pTSOutCard;                // its current plan, inside m_TSMustWinCard; null none
    int32_t m_PromptValue;             // hint cursor: value
    int32_t m_PromptType;              // hint cursor: play type
    int32_t m_ContestState[kContestStateSize];  // the session's dormant contests only
    int32_t m_current_laiziValue;      // the round's wild value: 0 none, else 3..14
    int32_t m_ddz_version_for_ddz;     // ddzVersionType of the rules in force
    // The count and value of the last play, kept when the table becomes free
    // (the session then sets m_currentPlayCardsValue to 0): the level rules
    // read them on a free lead. -1 before the round's first play.
    int32_t m_freeLeadLastCount;
    int32_t m_freeLeadLastValue;

protected:
    // Not virtual: the table is only ever destroyed as the session that
    // derives from it, never through a pointer to the table.
    ~CGame();
};
