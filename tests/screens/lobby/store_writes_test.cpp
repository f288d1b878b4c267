// The settings store under the savings pot's one-second tick: a minute of the
// lobby fills the pot by 600 coins in memory with at most one write of the
// store (not sixty), and the pot reaches the file whenever it matters: the
// lobby left for a table, the app sent to the background, a claim, a round's
// end.
#include <gtest/gtest.h>

#include "core/application.h"
#include "lobby_harness.h"
#include "services/settings_store.h"

namespace {

using lobby_test::LobbyHarness;

class StoreWritesTest : public LobbyHarness {
protected:
    eng::SettingsStore& store = eng::SettingsStore::instance();
    // What the file holds, as a fresh process would read it.
    int storedPot() {
        eng::SettingsStore::Entries entries;
        std::string why, bytes;
        {
            FILE* f = std::fopen(store.filePath().c_str(), "rb");
            if (!f) return -1;
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
            std::fclose(f);
        }
        if (!eng::SettingsStore::decode(bytes, entries, why)) return -2;
        auto it = entries.find("SaveMoney_Data");
        if (it == entries.end()) return 0;
        int v = 0;
        std::memcpy(&v, it->second.bytes.data(), 4);
        return v;
    }
};

TEST_F(StoreWritesTest, AMinuteOfTheLobbyWritesTheStoreAtMostOnce) {
    setCoins(5000);
    openLobby();
    frames(1);
    const int pot = PersonData::getInstance()->getCurSaveGoldCount();
    const std::size_t writes = store.writeCount();
    runFor(59.5);
    EXPECT_EQ(PersonData::getInstance()->getCurSaveGoldCount(), pot + 590);
    EXPECT_LE(store.writeCount() - writes, 1u);
    runFor(1);
    EXPECT_LE(store.writeCount() - writes, 2u);
    EXPECT_EQ(storedPot(), pot + 600) << "a minute's pot is on file";

    // Backgrounded: the pot waiting in memory is written before the loop stops.
    runFor(5);
    struct App : eng::Application {
        bool launch() override { return true; }
    } app;
    app.enterBackground();
    EXPECT_EQ(storedPot(), pot + 650);
    app.enterForeground();

    // Leaving the lobby for a table writes it too.
    runFor(3);
    ASSERT_TRUE(tap("bottomnode/quickstart"));
    frames(2);
    ASSERT_NE(runningTable(), nullptr);
    EXPECT_EQ(storedPot(), PersonData::getInstance()->getCurSaveGoldCount());
    EXPECT_GE(storedPot(), pot + 680);

    // A claim pays and empties the pot on file at once.
    runFor(2);
    PersonData::getInstance()->removeAllSaveGoldCount();
    EXPECT_EQ(storedPot(), 0);
}

}  // namespace
