// The settings store on arbitrary bytes: decoded directly (what a well-formed file
// holds encodes and decodes back to itself), then written as the store's file and
// read through the store, whose reads and one write must work whatever the
// file held; a file the store refused is kept aside, never overwritten.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_engine.h"
#include "fuzz_support.h"
#include "platform/file_utils.h"
#include "services/settings_store.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    eng::SettingsStore::Entries entries;
    std::string why;
    const bool wellFormed = eng::SettingsStore::decode(bytes, entries, why);
    if (wellFormed) {
        // What was read writes back to a file that reads the same.
        eng::SettingsStore::Entries again;
        fuzz::Check(eng::SettingsStore::decode(eng::SettingsStore::encode(entries), again, why), "an encoded store does not decode");
        fuzz::Check(again.size() == entries.size() &&
                        std::equal(again.begin(), again.end(), entries.begin(),
                                   [](const auto& a, const auto& b) {
                                       return a.first == b.first && a.second.type == b.second.type && a.second.bytes == b.second.bytes;
                                   }),
                    "a store does not read back what it wrote");
    }

    const std::string& dir = fuzz::ScratchDir("settings");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::FileUtils::instance().setWritableDir(dir);
    const std::string file = dir + "/" + eng::SettingsStore::kFileName;
    {
        std::ofstream f(file, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    eng::SettingsStore& store = eng::SettingsStore::instance();
    store.reload();
    for (const auto& [key, entry] : entries) {
        store.getBool(key, false);
        store.getInt(key, 0);
        store.getString(key, "");
        store.getBlob(key, "");
        char blob[16];
        store.readBlob(key, blob, sizeof blob);
    }
    store.getInt("absent", 7);
    fuzz::Check(store.setInt("fuzz.written", 42), "a write after loading failed");
    fuzz::Check(store.getInt("fuzz.written", 0) == 42, "a written value does not read back");
    if (!wellFormed && !bytes.empty()) {
        fuzz::Check(ReadFile(file + ".corrupt") == bytes, "a refused file was not kept aside");
    }
    store.reload();
    fuzz::Check(store.getInt("fuzz.written", 0) == 42, "a written value was not persisted");
    return 0;
}
