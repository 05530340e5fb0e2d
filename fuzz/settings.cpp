// The stored settings opened on any bytes: a damaged or foreign file is set aside and the store
// still reads and writes.
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::Scratch() / "settings";
    std::filesystem::remove_all(dir);  // files set aside by the last input
    std::filesystem::create_directories(dir);
    const auto file = dir / "settings.db";
    fuzz::WriteScratch("settings/settings.db", data, size);
    engine::SettingsStore store(engine::OpenSqliteSettings(file, fuzz::QuietLog()));
    for (const auto& key : store.Keys()) (void)store.GetString(key, store.GetInt(key) ? "" : "none");
    store.SetString("Fuzz", "written");
    store.SetInt("FuzzCount", static_cast<int>(store.size()));
    if (store.GetString("Fuzz") != "written") __builtin_trap();
    store.Flush();
    return 0;
}
