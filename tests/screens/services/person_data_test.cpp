/*
 * Drives the PersonData singleton through its getters and setters, then checks its answers, the
 * raw blobs in the settings store and the coin balance of the game session. Time comes from a
 * pinned clock that starts at noon, so waits and day changes are exact sums. The tests call init()
 * before they rely on stored state, and restart() shows what survives in the store rather than in
 * memory. Ending the session with ddzProject::UnInit() makes coin credits fail, which shows what
 * is kept when a payment is refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "screens/screen_fixture.h"
#include "screens/services/audio_manager.h"
#include "screens/services/person_data.h"

namespace {

using screen_test::kNoon;
constexpr int64_t kDay = 86400;

class PersonDataTest : public screen_test::ScreenFixture {
protected:
    // Fetched anew on each call, so no test carries a pointer across the reset in restart().
    PersonData* pd() { return PersonData::getInstance(); }
    eng::SettingsStore& kv() { return eng::SettingsStore::instance(); }
    // The app closed and started again: memory forgotten, the store read anew.
    void restart() {
        // The order matters: the object is dropped first, the store is reloaded next, and init()
        // then fills a new object from what was stored.
        PersonData::resetForTests();
        kv().reload();
        pd()->init();
    }
    // Puts four bytes together, low byte first, whatever the host's byte order or the field's
    // alignment. The blob must hold offset + 4 bytes, since the index is not checked.
    static int32_t at(const std::string& blob, std::size_t offset) {
        uint32_t u = 0;
        // The cast to uint8_t keeps a byte such as 0xBF from being sign-extended over the higher
        // bytes.
        for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(blob[offset + i])) << (8 * i);
        return static_cast<int32_t>(u);
    }
    // The blob's bytes outside the given fields are all zero.
    static void expectZeroOutside(const std::string& blob, std::initializer_list<std::size_t> fields) {
        for (std::size_t i = 0; i < blob.size(); ++i) {
            bool inField = false;
            for (std::size_t f : fields) inField |= i >= f && i < f + 4;
            if (!inField) EXPECT_EQ(blob[i], 0) << "byte " << i;
        }
    }
    // Builds a blob of exactly `size` bytes, zero outside the fields. A field that crosses the end
    // is cut: offset 12 in a 14-byte blob writes two of its four bytes.
    static std::string le(std::initializer_list<std::pair<std::size_t, int32_t>> fields, std::size_t size) {
        std::string b(size, '\0');
        for (auto [off, v] : fields)
            for (int i = 0; i < 4 && off + i < size; ++i) b[off + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
        return b;
    }
};

TEST_F(PersonDataTest, FreshInstallDefaultsAndTheFirstNameIsStored) {
    // Before init everything reads off and zero.
    EXPECT_FALSE(pd()->getPlayMusic());
    EXPECT_EQ(pd()->getAge(), 0);
    // Switched off first, so that finding it on after init() proves that init() set it.
    AudioManager::getInstance()->setIsBgMusicOn(false);
    pd()->init();
    EXPECT_TRUE(pd()->getPlayMusic());
    EXPECT_TRUE(pd()->getPlayEffect());
    EXPECT_TRUE(pd()->getShake());
    EXPECT_TRUE(pd()->getSex());
    EXPECT_EQ(pd()->getAge(), 20);
    EXPECT_FALSE(pd()->getBuyFestival() || pd()->getBuyLimited() || pd()->getBuyNewPlayer());
    EXPECT_EQ(pd()->getNoteCardIsUse(), 0);
    EXPECT_EQ(pd()->getFortuneGod(), 0);
    EXPECT_EQ(pd()->getCrarckGuide(), 0);
    EXPECT_EQ(pd()->getRarckCount(), 0);
    EXPECT_EQ(pd()->getTurnRaffleTime(), 0);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 0);
    EXPECT_TRUE(AudioManager::getInstance()->getIsBgMusicOn());   // pushed in by init

    // The absent key has to be checked before getName(), because that first read is what stores
    // the default name.
    EXPECT_FALSE(kv().contains("NAME_INFO"));
    EXPECT_EQ(pd()->getName(), "Velkaro");
    EXPECT_EQ(kv().getString("NAME_INFO", ""), "Velkaro");
    pd()->setName("阿明");
    EXPECT_EQ(pd()->getName(), "阿明");
}

TEST_F(PersonDataTest, SwitchesWriteOnlyWhenTheyChangeAndSurviveARestart) {
    pd()->init();
    // Both values equal the defaults set by init(), so no key may appear in the store.
    pd()->setPlayMusic(true);
    pd()->setShake(true);
    EXPECT_FALSE(kv().contains("music_key"));
    EXPECT_FALSE(kv().contains("shake_key"));
    pd()->setShake(false);
    // The fallback is true, so false can come only from a stored value.
    EXPECT_FALSE(kv().getBool("shake_key", true));
    pd()->setPlayEffect(false);
    pd()->setSex(false);
    pd()->setBuyFestival(true);
    pd()->setAge(33);
    restart();
    EXPECT_FALSE(pd()->getShake());
    EXPECT_FALSE(pd()->getPlayEffect());
    EXPECT_FALSE(AudioManager::getInstance()->getIsEffectOn());
    EXPECT_FALSE(pd()->getSex());
    EXPECT_TRUE(pd()->getBuyFestival());
    EXPECT_EQ(pd()->getAge(), 33);
}

TEST_F(PersonDataTest, BlobsHoldLittleEndianFieldsAtTheirOffsetsAndNothingElse) {
    pd()->init();
    pd()->BuyNoteCard(7);
    pd()->setTurnRaffleTime();
    // The record is kept as the given number plus one, so 4030 is stored as 4031.
    pd()->setRarckCount(4030);
    std::string user = kv().getBlob("User_Date", "");
    ASSERT_EQ(user.size(), 32u);
    EXPECT_EQ(at(user, 4), kNoon);
    // Seven days are held as seconds: 7 * 86400 = 604800.
    EXPECT_EQ(at(user, 8), 7 * kDay);
    EXPECT_EQ(at(user, 12), kNoon);
    EXPECT_EQ(at(user, 16), 4031);
    EXPECT_EQ(uint8_t(user[16]), 0xBF);   // 4031 = 0x0FBF, low byte first
    EXPECT_EQ(uint8_t(user[17]), 0x0F);
    expectZeroOutside(user, {4, 8, 12, 16});

    EXPECT_EQ(pd()->buyFortuneGod(), 1);
    std::string fortune = kv().getBlob("Fortune_Data", "");
    ASSERT_EQ(fortune.size(), 64u);
    // This blob's fields start at offset 6: the level, then the time of the last collection at 10
    // and the day's total at 14.
    EXPECT_EQ(at(fortune, 6), 1);
    EXPECT_EQ(at(fortune, 10), kNoon);
    EXPECT_EQ(at(fortune, 14), 0);
    expectZeroOutside(fortune, {6, 10, 14});

    pd()->buyCrarckGuide(3);
    std::string guide = kv().getBlob("RARCK_GUIDE", "");
    ASSERT_EQ(guide.size(), 32u);
    EXPECT_EQ(at(guide, 6), 3);
    expectZeroOutside(guide, {6});

    // Written and read back: the same members.
    restart();
    EXPECT_EQ(pd()->getNoteCardIsUse(), 7 * kDay);
    EXPECT_EQ(pd()->getRarckCount(), 4031);
    // The clock has not moved since the spin, so the full wait of 60 seconds is left.
    EXPECT_EQ(pd()->getTurnRaffleTime(), 60);
    EXPECT_EQ(pd()->getFortuneGod(), 1);
    EXPECT_EQ(pd()->getCrarckGuide(), 3);
}

TEST_F(PersonDataTest, ShortOrForeignBlobsReadOnlyTheFieldsTheyHold) {
    // 14 bytes: the check time (4-7) and the time left (8-11) are there; the
    // wheel (12-15) is cut and reads 0, as does the first-clear record.
    kv().setBlob("User_Date", le({{4, int32_t(kNoon)}, {8, 5000}, {12, 0x7FFFFFFF}}, 14));
    // Bytes 6 and 7 are present and hold the 2, yet a partly stored field must read 0.
    kv().setBlob("Fortune_Data", le({{6, 2}}, 8));   // the level cut after two bytes
    kv().setBlob("RARCK_GUIDE", std::string(3, '\x7F'));
    kv().setInt("Fortune_Data_unrelated", 1);
    pd()->init();
    // The stored check time equals the pinned time, so nothing is charged and the 5000 seconds
    // come back whole.
    EXPECT_EQ(pd()->getNoteCardIsUse(), 5000);
    EXPECT_EQ(pd()->getTurnRaffleTime(), 0);
    EXPECT_EQ(pd()->getRarckCount(), 0);
    EXPECT_EQ(pd()->getFortuneGod(), 0);
    EXPECT_EQ(pd()->getCrarckGuide(), 0);
    // A key of another type is no blob.
    kv().setInt("User_Date", 99);
    restart();
    EXPECT_EQ(pd()->getNoteCardIsUse(), 0);
}

TEST_F(PersonDataTest, CardCounterRunsOnTheWallClock) {
    pd()->init();
    // Zero or negative days are ignored and do not even create the blob.
    pd()->BuyNoteCard(0);
    pd()->BuyNoteCard(-3);
    EXPECT_FALSE(kv().contains("User_Date"));
    pd()->BuyNoteCard(7);
    PinClock(kNoon + 3 * kDay);
    // Reading also charges: 7 - 3 = 4 days are left and the check time moves to now, so the next
    // read counts only from here.
    EXPECT_EQ(pd()->getNoteCardIsUse(), 4 * kDay);
    EXPECT_EQ(at(kv().getBlob("User_Date", ""), 4), kNoon + 3 * kDay);
    // The clock set back: time left unchanged, nothing written.
    PinClock(kNoon + kDay);
    EXPECT_EQ(pd()->getNoteCardIsUse(), 4 * kDay);
    EXPECT_EQ(at(kv().getBlob("User_Date", ""), 4), kNoon + 3 * kDay);
    // Time passed while the app was closed is charged at launch.
    PinClock(kNoon + 5 * kDay);
    restart();
    // Read from the blob because getNoteCardIsUse() would do the charging itself and hide whether
    // init() had.
    EXPECT_EQ(at(kv().getBlob("User_Date", ""), 8), 2 * kDay);
    PinClock(kNoon + 8 * kDay);
    // Three days passed with two left: the time stops at 0 and the check time is cleared too.
    EXPECT_EQ(pd()->getNoteCardIsUse(), 0);
    std::string user = kv().getBlob("User_Date", "");
    EXPECT_EQ(at(user, 4), 0);
    EXPECT_EQ(at(user, 8), 0);
    // A huge purchase saturates instead of wrapping round to nothing.
    pd()->BuyNoteCard(1000000);
    EXPECT_GT(pd()->getNoteCardIsUse(), 0);
}

TEST_F(PersonDataTest, WheelWaitsSixtySecondsThenNeedsAVideoUntilMidnight) {
    pd()->init();
    pd()->setTurnRaffleTime();
    EXPECT_EQ(pd()->getTurnRaffleTime(), 60);
    PinClock(kNoon + 59);
    EXPECT_EQ(pd()->getTurnRaffleTime(), 1);
    PinClock(kNoon + 60);
    // -1 means the wait is over but the day is still that of the last spin; 0 means no spin today.
    EXPECT_EQ(pd()->getTurnRaffleTime(), -1);
    PinClock(kNoon + 12 * 3600 - 1);   // 23:59:59
    EXPECT_EQ(pd()->getTurnRaffleTime(), -1);
    PinClock(kNoon + 12 * 3600);       // local midnight
    EXPECT_EQ(pd()->getTurnRaffleTime(), 0);
    // A spin later than now on the same day: a wait of more than 60 seconds.
    PinClock(kNoon - 100);
    // 60 - (-100) = 160, as the spin lies 100 seconds ahead of the clock.
    EXPECT_EQ(pd()->getTurnRaffleTime(), 160);
}

TEST_F(PersonDataTest, CoinsGoThroughTheFacadeWithinTheirBounds) {
    pd()->init();
    const int start = coins();
    ASSERT_GE(start, 0);
    // One million is the largest amount accepted in a single call; a refusal returns -1 and leaves
    // the coins alone.
    EXPECT_EQ(pd()->addGoldCount(1000000), 0);
    EXPECT_EQ(coins(), start + 1000000);
    EXPECT_EQ(pd()->addGoldCount(1000001), -1);
    EXPECT_EQ(pd()->addGoldCount(-500), -1);
    EXPECT_EQ(coins(), start + 1000000);
    EXPECT_GE(pd()->getExp(), 0);
    // creditGold() returns the amount really credited, so 0 tells its caller that nothing was
    // paid.
    EXPECT_EQ(pd()->creditGold(250), 250);
    EXPECT_EQ(pd()->creditGold(-1), 0);
    ddzProject::UnInit();
    EXPECT_EQ(pd()->addGoldCount(10), -1);
    EXPECT_EQ(pd()->creditGold(10), 0);
}

TEST_F(PersonDataTest, SavingsPotStaysWithinItsBoundsAndIsEmptiedOnlyByWhatWasCredited) {
    pd()->init();
    // Written straight into the store after init(), and still seen by the next call. 99995 + 10
    // would be 100005, so the pot stops at its cap of 100000.
    kv().setInt("SaveMoney_Data", 99995);
    pd()->addCurSaveGoldCount(10);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 100000);
    pd()->addCurSaveGoldCount(10);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 100000);
    const int start = coins();
    pd()->removeAllSaveGoldCount();
    EXPECT_EQ(coins(), start + 100000);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 0);
    pd()->removeAllSaveGoldCount();   // an empty pot pays nothing
    EXPECT_EQ(coins(), start + 100000);

    pd()->addCurSaveGoldCount(300);
    // A negative amount brings the pot to 0, not to 299.
    pd()->addCurSaveGoldCount(-1);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 0);
    kv().setInt("SaveMoney_Data", -50);   // a stored pot below 0 comes back within bounds
    pd()->addCurSaveGoldCount(10);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 0);

    // The facade refuses the coins: the pot is kept, not lost.
    pd()->addCurSaveGoldCount(5000);
    ddzProject::UnInit();
    pd()->removeAllSaveGoldCount();
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 5000);

    // Taking from the pot pays no coins, so it works without a session, and asking for more than
    // is there stops at 0.
    pd()->reduceCurSaveGoldCount(3000);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 2000);
    pd()->reduceCurSaveGoldCount(9000);
    EXPECT_EQ(pd()->getCurSaveGoldCount(), 0);
}

TEST_F(PersonDataTest, FortuneGodAccruesByTicksWithinTheDailyCap) {
    const int64_t nine = kNoon - 3 * 3600;   // 09:00
    PinClock(nine);
    pd()->init();
    // -2 stands for no fortune god owned.
    EXPECT_EQ(pd()->getFortuneTime(), -2);
    EXPECT_EQ(pd()->buyFortuneGod(), 1);
    PinClock(nine + 599);
    // A tick lasts 600 seconds, so one second is left after 599.
    EXPECT_EQ(pd()->getFortuneTime(), 1);
    EXPECT_EQ(pd()->getCanGetGold(1), 500);   // not due: the rate, nothing paid
    PinClock(nine + 25 * 60);
    EXPECT_EQ(pd()->getFortuneTime(), 0);
    const int start = coins();
    // 25 minutes hold two full ticks: 2 * 500 = 1000. The collection time becomes 09:25, not
    // 09:20, so the 5 minutes beyond the second tick are not carried over.
    EXPECT_EQ(pd()->getCanGetGold(1), 1000);
    EXPECT_EQ(coins(), start + 1000);
    EXPECT_EQ(at(kv().getBlob("Fortune_Data", ""), 10), nine + 25 * 60);
    EXPECT_EQ(at(kv().getBlob("Fortune_Data", ""), 14), 1000);

    // 9,999 collected yesterday: the first tick of today is 600 s after midnight.
    PinClock(kNoon + 12 * 3600 + 5 * 60);   // 00:05:00 the next day
    kv().setBlob("Fortune_Data", le({{6, 1}, {10, int32_t(kNoon)}, {14, 9999}}, 64));
    restart();
    // The wait runs from midnight, not from yesterday's noon collection, which would be long due.
    // Yesterday's total of 9999 no longer blocks payment.
    EXPECT_EQ(pd()->getFortuneTime(), 299);
    // Two days later the whole cap is due.
    PinClock(kNoon + 3 * kDay);
    EXPECT_EQ(pd()->getFortuneTime(), 0);
    // The 12 hours since midnight alone make 72 ticks, or 36000 at 500 each, which the cap cuts to
    // 9999.
    EXPECT_EQ(pd()->getCanGetGold(0), 9999);
    // The clock went back: nothing today, the day total reset.
    PinClock(kNoon - 10);
    EXPECT_EQ(pd()->getFortuneTime(), -1);
    EXPECT_EQ(at(kv().getBlob("Fortune_Data", ""), 14), 0);
    EXPECT_EQ(pd()->buyFortuneGod(), 2);
    // Level 2 is the highest, so a further purchase is refused.
    EXPECT_EQ(pd()->buyFortuneGod(), -1);
}

TEST_F(PersonDataTest, AFortuneClaimTheFacadeRefusesIsNotRecordedAsCollected) {
    pd()->init();
    pd()->buyFortuneGod();
    PinClock(kNoon + 1200);
    ddzProject::UnInit();
    // The result is the amount due for two ticks, not proof of payment; the unchanged collection
    // time below shows that the claim stays open.
    EXPECT_EQ(pd()->getCanGetGold(1), 1000);
    EXPECT_EQ(at(kv().getBlob("Fortune_Data", ""), 10), kNoon);   // still due later
}

TEST_F(PersonDataTest, FirstClearRecordGuidesAndGoods) {
    pd()->init();
    pd()->setRarckCount(4030);
    restart();
    EXPECT_EQ(pd()->getRarckCount(), 4031);
    // The stored 4031 makes 4030 count as cleared, while 4040 is still ahead.
    EXPECT_FALSE(4030 > pd()->getRarckCount());
    EXPECT_TRUE(4040 > pd()->getRarckCount());

    EXPECT_EQ(pd()->useCrarckGuide(), -1);
    pd()->buyCrarckGuide(1);
    EXPECT_EQ(pd()->useCrarckGuide(), 0);
    EXPECT_EQ(pd()->getCrarckGuide(), 0);

    const int start = coins();
    // A last argument of 0 delivers nothing for any id from 0 to 13.
    for (int id = 0; id <= 13; ++id) pd()->RequestByGoodsInfo(id, "", 0, 0);
    EXPECT_EQ(coins(), start);
    EXPECT_EQ(pd()->getNoteCardIsUse(), 0);
    EXPECT_EQ(pd()->getCrarckGuide(), 0);
    EXPECT_FALSE(pd()->getBuyNewPlayer());
    pd()->RequestByGoodsInfo(1, "", 0, 1);
    EXPECT_EQ(coins(), start + 60000);
    pd()->RequestByGoodsInfo(9, "", 0, 1);
    // Goods 9 adds 400000 coins to the earlier 60000, together with the festival flag and seven
    // days of the card.
    EXPECT_EQ(coins(), start + 460000);
    EXPECT_TRUE(pd()->getBuyFestival());
    EXPECT_EQ(pd()->getNoteCardIsUse(), 7 * kDay);
    pd()->RequestByGoodsInfo(10, "", 2000000000, 1);   // far above 1,000,000: refused
    EXPECT_EQ(coins(), start + 460000);
    // -1 delivers just as 1 does, so a result is not judged by its sign.
    pd()->RequestByGoodsInfo(12, "", 0, -1);
    EXPECT_EQ(pd()->getCrarckGuide(), 1);
}

}  // namespace
