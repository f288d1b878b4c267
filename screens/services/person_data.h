// The user's profile over the engine's key-value settings store: the settings
// switches, name, sex and age, the gift-pack flags and the timed perks (card
// counter, fortune god, endgame guides, lucky-wheel time, first-clear record,
// savings pot). It holds no coins: those live in the player record and are
// read and added through the facade. Every setter and perk change writes the
// store at once. Main thread.
//
// The perks are kept in three blobs of little-endian 32-bit ints at fixed byte
// offsets, every other byte 0:
//   "User_Date"    32 bytes: 4 check time, 8 time left, 12 wheel spin, 16 first clear
//   "Fortune_Data" 64 bytes: 6 level, 10 last collect, 14 collected that day
//   "RARCK_GUIDE"  32 bytes: 6 guides owned
// A blob shorter than its layout gives 0 for every field it does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PersonData {
public:
    static constexpr int kMaxGoldAdd = 1000000;
    static constexpr int kMaxSaveGold = 100000;
    static constexpr int kDaySeconds = 86400;

    // Blob layouts.
    static constexpr std::size_t kCardCounterSize = 32;
    static constexpr std::size_t kCardCounterCheckAt = 4, kCardCounterLeftAt = 8, kWheelAt = 12, kFirstClearAt = 16;
    static constexpr std::size_t kFortuneSize = 64;
    static constexpr std::size_t kFortuneLevelAt = 6, kFortuneLastAt = 10, kFortuneTodayAt = 14;
    static constexpr std::size_t kGuideSize = 32;
    static constexpr std::size_t kGuideCountAt = 6;

    static PersonData* getInstance();
    // Reads the store (switches, gift flags, age, the three blobs), pushes the
    // music and effects switches into the sound manager and has the facade save
    // the player record once. Run once at launch, after the facade's Init.
    void init();

    bool getPlayMusic() const { return m_PlayMusic; }
    void setPlayMusic(bool on);
    bool getPlayEffect() const { return m_PlayEffect; }
    void setPlayEffect(bool on);
    bool getShake() const { return m_Shake; }
    void setShake(bool on);
    bool getSex() const { return m_Sex; }
    void setSex(bool male);

    // The stored name; a fresh install stores and answers the host's default name.
    std::string getName();
    void setName(const std::string& name);
    int getAge() const { return m_Age; }
    void setAge(int age);

    std::string GetDataForKey(const std::string& key, const std::string& defaultBlob);
    void SetDataForKey(const std::string& key, const std::string& blob);
    void SaveNoteCardInfo();
    void LoadNoteCardInfo();
    void SaveFortuneInfo();
    void LoadFortuneInfo();
    void SaveCrarckGuideInfo();
    void LoadCrarckGuideInfo();

    int getCurTime() const;

    // Adds n coins (0..1,000,000) through the facade and answers its result; -1
    // for any other n, changing nothing.
    int addGoldCount(int n);
    // The user's coins, or the facade's negative answer.
    int getGoldCount();
    int getExp();

    void BuyNoteCard(int days);
    int getNoteCardIsUse();

    int getFortuneGod() const { return m_HaveFortuneGod; }
    int buyFortuneGod();
    int getFortuneTime();
    int getCanGetGold(int claim);

    void buyCrarckGuide(int n);
    int useCrarckGuide();
    int getCrarckGuide() const { return m_CrarckGuide; }

    bool getBuyLimited() const { return m_isBuyLimited; }
    void setBuyLimited(bool bought);
    bool getBuyNewPlayer() const { return m_isBuyNewPlayer; }
    void setBuyNewPlayer(bool bought);
    bool getBuyFestival() const { return m_isBuyFestival; }
    void setBuyFestival(bool bought);

    void RequestByGoodsInfo(int goodsId, const std::string& name, int extra, int granted);

    int getCurSaveGoldCount();
    // A negative n empties the pot; otherwise it grows by n up to 100,000.
    // Growth (the one-second tick's) changes the pot in memory; the store is
    // written every kPotTicksPerWrite growths, and whenever it matters: a
    // scene left, the app sent to the background, a claim, a round's end
    // (`flush`). Emptying writes at once.
    void addCurSaveGoldCount(int n);
    static constexpr int kPotTicksPerWrite = 60;
    // Writes what waits in memory (the pot); a no-op when nothing does.
    static void flush();
    // Pays the pot into the coins; the pot is emptied by what the facade really
    // credited, so a refused credit leaves it as it was.
    void removeAllSaveGoldCount();
    // Takes n from the pot (never below 0) without paying anything: the pot
    // that a reward answer has already credited.
    void reduceCurSaveGoldCount(int n);

    int getTurnRaffleTime();
    void setTurnRaffleTime();

    void setRarckCount(int playModeType);
    int getRarckCount() const { return m_RarckCount; }

    // Adds n coins and answers how many the user's coins really rose by (0 when
    // refused or when the coins cannot be read).
    int creditGold(int n);

    // Forgets everything read (all zero again), as on a fresh start; tests.
    static void resetForTests();

private:
    // The blobs' layouts: each member at its byte offset.
    struct BlobField {
        std::size_t offset;
        int32_t PersonData::*member;
    };
    static const BlobField kCardCounterFields[4];
    static const BlobField kFortuneFields[3];
    static const BlobField kGuideFields[1];

    PersonData() = default;
    template <std::size_t N>
    void saveBlob(const char* key, std::size_t size, const BlobField (&fields)[N]);
    // Answers whether a blob was stored; the members of an absent one become 0.
    template <std::size_t N>
    bool loadBlob(const char* key, const BlobField (&fields)[N]);
    void setSwitch(bool& member, bool value, const char* key);
    void writeSaveGold(int64_t pot, bool now = true);
    int m_potTicksUnwritten = 0;

    bool m_PlayMusic = false;
    bool m_PlayEffect = false;
    bool m_Shake = false;
    bool m_Sex = false;
    int32_t m_NoteCardLeft = 0;
    int32_t m_NoteCardCheckTime = 0;
    int32_t m_HaveFortuneGod = 0;
    int32_t m_LastGetGoldTime = 0;
    int32_t m_PendingGetGoldTime = 0;
    int32_t m_TodayGetGold = 0;
    int32_t m_PendingTodayGold = 0;
    int32_t m_CanGetGold = 0;
    int32_t m_CrarckGuide = 0;
    bool m_isBuyLimited = false;
    bool m_isBuyNewPlayer = false;
    bool m_isBuyFestival = false;
    int32_t m_Age = 0;
    int32_t m_TurnRaffleTime = 0;
    int32_t m_RarckCount = 0;
};
