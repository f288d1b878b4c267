/*
 * Keeps the profile in one object with the settings store behind it. init loads the fields once;
 * after that a change sets its field and then writes the store, as a single key or as a whole blob
 * built from a table of offsets. The timed perks keep the time of their last check and work out
 * what has passed when asked, so no timer runs here. Coins go through addGoldCount, and creditGold
 * compares the balance before and after, which lets its callers tell a refused credit from a paid
 * one.
 */
#include "screens/services/person_data.h"

#include <algorithm>
#include <ctime>

#include "screens/services/audio_manager.h"
#include "screens/services/host_bridge.h"
#include "screens/services/logic_helpers.h"
#include "services/settings_store.h"
#include "session/ddz_project.h"

namespace {

constexpr const char* kMusicKey = "music_key";
constexpr const char* kSoundKey = "sound_key";
constexpr const char* kShakeKey = "shake_key";
constexpr const char* kSexKey = "sex_key";
constexpr const char* kNameKey = "NAME_INFO";
constexpr const char* kAgeKey = "AGE_INFO";
constexpr const char* kFestivalKey = "BUY_FESTIVAL";
constexpr const char* kNewPlayerKey = "BUY_NEWPLAYER";
constexpr const char* kLimitedKey = "BU_LIMITED";
constexpr const char* kSaveGoldKey = "SaveMoney_Data";
constexpr const char* kCardCounterKey = "User_Date";
constexpr const char* kFortuneKey = "Fortune_Data";
constexpr const char* kGuideKey = "RARCK_GUIDE";

constexpr int kFortuneTick = 600;

PersonData* g_instance = nullptr;

eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

// Saturates instead of wrapping: sums are made in 64 bits and cut to the 32-bit range that the
// fields and blobs can hold.
int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Little-endian 32-bit ints at byte offsets of a blob.
void putInt(std::string& blob, std::size_t at, int32_t value) {
    // The blob must already reach at + 4 bytes, since nothing here checks or grows it. The value
    // 0x01020304 is stored as the bytes 04 03 02 01.
    auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The field at `at`, or 0 when the blob is too short to hold it.
int32_t getInt(const std::string& blob, std::size_t at) {
    if (blob.size() < at + 4) return 0;
    uint32_t u = 0;
    // Without the unsigned char step, a byte of 0x80 or more could be sign-extended and set the
    // bits of the higher bytes too.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(blob[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

// Coins for each full kFortuneTick of 600 seconds. Levels other than 2 get the lower rate and cap.
int fortuneRate(int level) { return level == 2 ? 1000 : 500; }
// The cap is no multiple of the rate: at level 1 twenty ticks would make 10000, which is cut to
// 9999.
int fortuneCap(int level) { return level == 2 ? 19999 : 9999; }

// Seconds since local midnight, plus one.
int secondsIntoLocalDay(int64_t now) {
    // The added second makes midnight 1 rather than 0, so 00:09:59 gives 600 and already counts as
    // a full tick.
    std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + 1;
}

}  // namespace

PersonData* PersonData::getInstance() {
    if (!g_instance) g_instance = new PersonData();
    return g_instance;
}

void PersonData::resetForTests() {
    // Assigns over the object in place, so pointers already taken from getInstance stay valid.
    if (g_instance) *g_instance = PersonData();
}

// The switches are read before they are pushed to the audio manager. The closing addGoldCount(0)
// adds no coins but does reach the facade, because 0 is within the accepted range.
void PersonData::init() {
    m_PlayMusic = store().getBool(kMusicKey, true);
    m_PlayEffect = store().getBool(kSoundKey, true);
    m_Shake = store().getBool(kShakeKey, true);
    m_Sex = store().getBool(kSexKey, true);
    m_isBuyFestival = store().getBool(kFestivalKey, false);
    m_isBuyNewPlayer = store().getBool(kNewPlayerKey, false);
    m_isBuyLimited = store().getBool(kLimitedKey, false);
    AudioManager::getInstance()->setIsBgMusicOn(m_PlayMusic);
    AudioManager::getInstance()->setIsEffectOn(m_PlayEffect);
    m_Age = store().getInt(kAgeKey, 20);
    LoadNoteCardInfo();
    LoadFortuneInfo();
    LoadCrarckGuideInfo();
    addGoldCount(0);
}

// ---- switches, identity ------------------------------------------------------

void PersonData::setSwitch(bool& member, bool value, const char* key) {
    // An unchanged value is not written, so a key never set keeps answering with the default that
    // init passes.
    if (member == value) return;
    member = value;
    store().setBool(key, value);
}

void PersonData::setPlayMusic(bool on) { setSwitch(m_PlayMusic, on, kMusicKey); }
void PersonData::setPlayEffect(bool on) { setSwitch(m_PlayEffect, on, kSoundKey); }
void PersonData::setShake(bool on) { setSwitch(m_Shake, on, kShakeKey); }
void PersonData::setSex(bool male) { setSwitch(m_Sex, male, kSexKey); }
void PersonData::setBuyLimited(bool bought) { setSwitch(m_isBuyLimited, bought, kLimitedKey); }
void PersonData::setBuyNewPlayer(bool bought) { setSwitch(m_isBuyNewPlayer, bought, kNewPlayerKey); }
void PersonData::setBuyFestival(bool bought) { setSwitch(m_isBuyFestival, bought, kFestivalKey); }

std::string PersonData::getName() {
    std::string name = store().getString(kNameKey, "");
    // An empty stored name counts as no name, so setting "" brings the default back at the next
    // read.
    if (name.empty()) {
        name = CalGetPhoneName();
        setName(name);
    }
    return name;
}

void PersonData::setName(const std::string& name) { store().setString(kNameKey, name); }

void PersonData::setAge(int age) {
    m_Age = age;
    store().setInt(kAgeKey, age);
}

// ---- blobs ---------------------------------------------------------------------

std::string PersonData::GetDataForKey(const std::string& key, const std::string& defaultBlob) {
    return store().getBlob(key, defaultBlob);
}

void PersonData::SetDataForKey(const std::string& key, const std::string& blob) { store().setBlob(key, blob); }

// Saving and loading share these tables, so both use the same offsets. A new field needs four
// bytes of its own inside the blob's size, as putInt does not check.
const PersonData::BlobField PersonData::kCardCounterFields[4] = {
    {kCardCounterCheckAt, &PersonData::m_NoteCardCheckTime},
    {kCardCounterLeftAt, &PersonData::m_NoteCardLeft},
    {kWheelAt, &PersonData::m_TurnRaffleTime},
    {kFirstClearAt, &PersonData::m_RarckCount}};
const PersonData::BlobField PersonData::kFortuneFields[3] = {
    {kFortuneLevelAt, &PersonData::m_HaveFortuneGod},
    {kFortuneLastAt, &PersonData::m_LastGetGoldTime},
    {kFortuneTodayAt, &PersonData::m_TodayGetGold}};
const PersonData::BlobField PersonData::kGuideFields[1] = {{kGuideCountAt, &PersonData::m_CrarckGuide}};

template <std::size_t N>
void PersonData::saveBlob(const char* key, std::size_t size, const BlobField (&fields)[N]) {
    // The blob is rebuilt from zeros and replaces the stored one whole. Saving a wheel spin
    // therefore also rewrites the card counter and the first clear from their fields, which must
    // be loaded by then.
    std::string blob(size, '\0');
    for (const BlobField& f : fields) putInt(blob, f.offset, this->*f.member);
    SetDataForKey(key, blob);
}

template <std::size_t N>
bool PersonData::loadBlob(const char* key, const BlobField (&fields)[N]) {
    std::string blob = GetDataForKey(key, "");
    // Runs for an absent blob as well, where getInt gives 0 and so clears every listed member.
    for (const BlobField& f : fields) this->*f.member = getInt(blob, f.offset);
    return !blob.empty();
}

void PersonData::SaveNoteCardInfo() { saveBlob(kCardCounterKey, kCardCounterSize, kCardCounterFields); }

void PersonData::LoadNoteCardInfo() {
    // Charges the time that passed while the app was closed.
    if (loadBlob(kCardCounterKey, kCardCounterFields)) getNoteCardIsUse();
}

void PersonData::SaveFortuneInfo() { saveBlob(kFortuneKey, kFortuneSize, kFortuneFields); }
void PersonData::LoadFortuneInfo() { loadBlob(kFortuneKey, kFortuneFields); }
void PersonData::SaveCrarckGuideInfo() { saveBlob(kGuideKey, kGuideSize, kGuideFields); }
void PersonData::LoadCrarckGuideInfo() { loadBlob(kGuideKey, kGuideFields); }

// Times are kept as 32-bit seconds to fit the blob fields; a later clock stays at INT32_MAX.
int PersonData::getCurTime() const { return clamp32(screens::Now()); }

// ---- coins ---------------------------------------------------------------------

int PersonData::addGoldCount(int n) {
    if (n < 0 || n > kMaxGoldAdd) return -1;
    return ddzProject::manager_DataEntryTryGold(n);
}

int PersonData::getGoldCount() {
    UserInfo_st info{};
    int r = ddzProject::manager_GetPlayerInfo(&info, 1);
    return r < 0 ? r : info.m_Score;
}

int PersonData::getExp() {
    UserInfo_st info{};
    int r = ddzProject::manager_GetPlayerInfo(&info, 1);
    return r < 0 ? r : info.m_Grade;
}

int PersonData::creditGold(int n) {
    // The balance decides, not the facade's result: 500 before and 600 after a credit of 100
    // answers 100. The answer stays within 0 to n, and max(n, 0) keeps the upper bound from
    // falling below the lower one.
    int before = getGoldCount();
    addGoldCount(n);
    int after = getGoldCount();
    if (before < 0 || after < 0) return 0;
    return static_cast<int>(std::clamp<int64_t>(int64_t{after} - before, 0, std::max(n, 0)));
}

// ---- card counter --------------------------------------------------------------

void PersonData::BuyNoteCard(int days) {
    if (days < 1) return;
    if (m_NoteCardLeft < 0) m_NoteCardLeft = 0;
    // Days add to the time still left: 7 days are 604800 more seconds, held at INT32_MAX.
    m_NoteCardLeft = clamp32(int64_t{m_NoteCardLeft} + int64_t{days} * kDaySeconds);
    m_NoteCardCheckTime = getCurTime();
    SaveNoteCardInfo();
}

// Charges the time since the last check and answers the seconds left. With 100 left, checked at
// 1000 and asked at 1030, it keeps 70 and moves the check time to 1030, so the same 30 seconds are
// not charged twice.
int PersonData::getNoteCardIsUse() {
    if (m_NoteCardLeft <= 0) return 0;
    int now = getCurTime();
    // Nothing is charged or saved until the clock has caught up with the last check.
    if (m_NoteCardCheckTime > now) return m_NoteCardLeft;   // the clock went back
    int32_t left = clamp32(int64_t{m_NoteCardLeft} + m_NoteCardCheckTime - now);
    if (left <= 0) {
        m_NoteCardLeft = 0;
        m_NoteCardCheckTime = 0;
        SaveNoteCardInfo();
        return 0;
    }
    m_NoteCardLeft = left;
    m_NoteCardCheckTime = now;
    SaveNoteCardInfo();
    return m_NoteCardLeft;
}

// ---- fortune god ---------------------------------------------------------------

int PersonData::buyFortuneGod() {
    // Two purchases at most, each raising the level by one. Only the first starts the clock; the
    // second keeps the last collection time, so time not yet collected is then paid at the level 2
    // rate.
    if (m_HaveFortuneGod >= 2) return -1;
    m_HaveFortuneGod += 1;
    if (m_HaveFortuneGod == 1) {
        m_LastGetGoldTime = getCurTime();
        m_TodayGetGold = 0;
    }
    SaveFortuneInfo();
    return m_HaveFortuneGod;
}

// Answers -2 without a fortune god, -1 when nothing can be collected now, the seconds still to
// wait, or 0 when coins are ready. On 0 the amount is in m_CanGetGold and the new state in the
// pending fields, which getCanGetGold makes real on a claim.
int PersonData::getFortuneTime() {
    m_PendingGetGoldTime = 0;
    m_PendingTodayGold = 0;
    if (m_HaveFortuneGod == 0) return -2;
    const int now = getCurTime();
    if (m_LastGetGoldTime > now) {
        m_TodayGetGold = 0;
        SaveFortuneInfo();
        return -1;
    }
    const int rate = fortuneRate(m_HaveFortuneGod);
    const int cap = fortuneCap(m_HaveFortuneGod);
    const long days = screens::DaysBetween(m_LastGetGoldTime, now);
    int64_t amount = 0;
    int64_t dayTotal = 0;
    if (days == 0) {
        if (m_TodayGetGold >= cap) return -1;
        // Same day: 599 seconds answer a wait of 1. At level 1, 1250 seconds make two full ticks,
        // so 1000 coins.
        int64_t e = int64_t{now} - m_LastGetGoldTime;
        if (e <= kFortuneTick - 1) return static_cast<int>(kFortuneTick - e);
        int64_t a = (e / kFortuneTick) * rate;
        if (m_TodayGetGold + a >= cap) {
            // Pays only up to the day's cap: with 9800 collected and 500 earned at level 1, the
            // amount is 199 and the day's total 9999.
            amount = cap - m_TodayGetGold;
            dayTotal = cap;
        } else {
            amount = a;
            dayTotal = m_TodayGetGold + a;
        }
    } else if (days == 1) {
        const int s = secondsIntoLocalDay(now);
        if (m_TodayGetGold >= cap) {
            if (s <= kFortuneTick - 1) return kFortuneTick - s;
            // Yesterday was paid in full, so only the ticks since midnight count, and they open
            // the new day's total.
            amount = std::min<int64_t>(int64_t{s / kFortuneTick} * rate, cap);
            dayTotal = amount;
        } else {
            // What yesterday could still have paid. In the first minutes after midnight it is paid
            // alone, and today's total starts at 0.
            const int64_t rest = int64_t{cap} - m_TodayGetGold;
            if (s <= kFortuneTick - 1) {
                amount = rest;
                dayTotal = 0;
            } else {
                const int64_t a = int64_t{s / kFortuneTick} * rate;
                if (rest + a < cap) {
                    // At level 1 with 6000 collected yesterday, the rest is 3999. Half an hour
                    // into today adds 1500, so 5499 are paid and only the 1500 count towards
                    // today.
                    amount = rest + a;
                    dayTotal = a;
                } else {
                    // One collection pays no more than one cap. Yesterday's rest is used first,
                    // and what remains of the payment counts as today's.
                    amount = cap;
                    dayTotal = cap - rest;
                }
            }
        }
    } else {
        // After two or more days the payment is one full cap, however long the gap, and today's
        // total starts at 0.
        amount = cap;
        dayTotal = 0;
    }
    // Only noted here, so asking without claiming does not move the stored collection time.
    m_PendingGetGoldTime = now;
    m_PendingTodayGold = clamp32(dayTotal);
    m_CanGetGold = clamp32(std::min<int64_t>(amount, cap));
    return 0;
}

int PersonData::getCanGetGold(int claim) {
    // Cleared first because getFortuneTime sets it only when it answers 0.
    m_CanGetGold = 0;
    // With nothing ready the answer is the coins per tick, not an amount to collect, so callers
    // need getFortuneTime to tell the two apart.
    if (getFortuneTime() != 0) return fortuneRate(m_HaveFortuneGod);
    if (claim > 0) {
        // The collection is recorded only when the coins were credited, so a
        // refused credit leaves them to be collected later.
        if (m_CanGetGold > 0 && creditGold(m_CanGetGold) <= 0) return m_CanGetGold;
        // Moves the start of the next wait to the moment getFortuneTime measured, and saves it
        // with the new day's total.
        m_LastGetGoldTime = m_PendingGetGoldTime;
        m_TodayGetGold = m_PendingTodayGold;
        SaveFortuneInfo();
    }
    return m_CanGetGold;
}

// ---- endgame guides ------------------------------------------------------------

void PersonData::buyCrarckGuide(int n) {
    // A negative stored count is lifted to 0 first, so a purchase is not eaten up by it.
    if (m_CrarckGuide < 0) m_CrarckGuide = 0;
    m_CrarckGuide = clamp32(int64_t{m_CrarckGuide} + n);
    SaveCrarckGuideInfo();
}

int PersonData::useCrarckGuide() {
    // Answers -1 with no guide left and 0 once one has been taken and saved.
    if (m_CrarckGuide < 1) return -1;
    m_CrarckGuide -= 1;
    SaveCrarckGuideInfo();
    return 0;
}

// ---- goods -----------------------------------------------------------------------

void PersonData::RequestByGoodsInfo(int goodsId, const std::string& /*name*/, int extra, int granted) {
    // Collects the coins of the goods and adds them once at the end, after any perks. With granted
    // at 0, as the bridge functions pass it, nothing is changed.
    int64_t coins = 0;
    const bool grant = granted > 0;
    switch (goodsId) {
    case 1: coins = 60000; break;
    case 2: coins = 220000; break;
    case 3: coins = 350000; break;
    case 4:
        if (grant) BuyNoteCard(7);
        break;
    case 5:
        if (grant) buyFortuneGod();
        break;
    case 6:
        if (grant) buyCrarckGuide(3);
        break;
    case 7:
        coins = 2000;
        if (grant) setBuyNewPlayer(true);
        break;
    case 8:
        coins = 500000;
        if (grant) setBuyLimited(true);
        break;
    case 9:
        coins = 400000;
        if (grant) {
            BuyNoteCard(7);
            setBuyFestival(true);
        }
        break;
    // Summed in 64 bits so that a large extra cannot overflow: an extra of 5000 makes 225000.
    case 10: coins = int64_t{extra} + 220000; break;
    case 11: coins = 100000; break;
    case 12:
        coins = 100000;
        if (granted != 0) {
            BuyNoteCard(2);
            buyCrarckGuide(1);
        }
        break;
    default: break;
    }
    // addGoldCount refuses more than kMaxGoldAdd, so an amount above that adds nothing rather than
    // being cut down.
    if (granted != 0 && coins > 0) addGoldCount(clamp32(coins));
}

// ---- savings pot ---------------------------------------------------------------

int PersonData::getCurSaveGoldCount() { return store().getInt(kSaveGoldKey, 0); }

void PersonData::writeSaveGold(int64_t pot, bool now) {
    // Each pot change passes through this clamp of 0 to kMaxSaveGold, so callers can hand in sums
    // below or above the range.
    store().setInt(kSaveGoldKey, static_cast<int>(std::clamp<int64_t>(pot, 0, kMaxSaveGold)),
                   now ? eng::SettingsStore::Write::Now : eng::SettingsStore::Write::Later);
    // An immediate write starts the count of growths afresh; a later one leaves it running.
    if (now) m_potTicksUnwritten = 0;
}

void PersonData::addCurSaveGoldCount(int n) {
    if (n < 0) {
        writeSaveGold(0);
        return;
    }
    // A tick a second would rewrite the whole store a second for ever: the pot
    // grows in memory and reaches the file now and then, and when it matters.
    const bool now = ++m_potTicksUnwritten >= kPotTicksPerWrite;
    // With 60 growths per write, the first 59 ask for a later write and the 60th for an immediate
    // one.
    writeSaveGold(int64_t{getCurSaveGoldCount()} + n, now);
}

void PersonData::flush() {
    getInstance()->m_potTicksUnwritten = 0;
    store().flush();
}

void PersonData::removeAllSaveGoldCount() {
    int pot = getCurSaveGoldCount();
    if (pot <= 0) return;
    // Credit comes before the pot is reduced: a pot of 3000 with 3000 credited ends at 0, and with
    // nothing credited it is not touched.
    int credited = creditGold(pot);
    if (credited > 0) writeSaveGold(int64_t{pot} - credited);
}

void PersonData::reduceCurSaveGoldCount(int n) {
    if (n <= 0) return;
    // Taking 500 from a pot of 300 leaves 0, by the clamp in writeSaveGold.
    writeSaveGold(int64_t{getCurSaveGoldCount()} - n);
}

// ---- lucky wheel, first clear ----------------------------------------------------

int PersonData::getTurnRaffleTime() {
    // Answers 0 when no spin is recorded or the last one was on an earlier day. On the same day,
    // 45 seconds after a spin it answers 15, and from 60 seconds on it answers -1.
    if (m_TurnRaffleTime == 0) return 0;
    const int now = getCurTime();
    if (screens::DaysBetween(m_TurnRaffleTime, now) > 0) return 0;
    const int64_t waited = int64_t{now} - m_TurnRaffleTime;
    if (waited < 60) return clamp32(60 - waited);
    return -1;
}

void PersonData::setTurnRaffleTime() {
    m_TurnRaffleTime = getCurTime();
    // The spin time lives in the card counter's blob, so that blob is the one to save.
    SaveNoteCardInfo();
}

void PersonData::setRarckCount(int playModeType) {
    // Stored one higher, so mode 0 becomes 1 and differs from the 0 of a record never made.
    // getRarckCount answers the raised number.
    m_RarckCount = clamp32(int64_t{playModeType} + 1);
    SaveNoteCardInfo();
}
