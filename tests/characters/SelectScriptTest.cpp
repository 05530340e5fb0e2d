// The whole program: a headless run of the character selection driven by the script beside
// this file ends in "Main" with the dragged-to character unlocked and chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Runs the program and returns its standard output, with the exit code in code. Standard error is
// thrown away so that log lines cannot mix with the JSON report, which the caller parses whole.
std::string RunGame(const std::string& args, int& code) {
    auto r = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " " + args + " 2>/dev/null");
    code = r.code;
    return r.out;
}

// Opens the database in the program's data directory, so the test can prepare settings for a run
// and read back what it stored. Each call makes a new store owned by the caller.
std::unique_ptr<engine::SettingsStore> Open(const fs::path& dir, engine::Log& log) {
    return std::make_unique<engine::SettingsStore>(engine::OpenSqliteSettings(dir / "settings.db", log));
}

TEST(SelectScript, DragOneLeftUnlockAndSelectEndsInMainWithTheIndexStored) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/holeshot-chars-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    engine::Log log;
    log.SetEcho(false);
    {
        // The store lives in its own block so that it is closed before the program opens the same
        // database.
        auto store = Open(dir, log);
        store->SetInt("TOVRA_COINS", 120);
        store->Flush();
    }
    const fs::path script = fs::path(__FILE__).parent_path() / "select_next.txt";
    int code = -1;
    const std::string out = RunGame("--headless --scene CharacterSelection --frames 100 --report json --input-script " +
                                    script.string() + " --data-dir " + dir.string(),
                                code);
    ASSERT_EQ(code, 0) << out;
    const auto report = nlohmann::json::parse(out);
    EXPECT_EQ(report["scene"], "Main");
    {
        auto store = Open(dir, log);
        // The default of -1 keeps a missing key apart from a stored index.
        EXPECT_EQ(store->GetInt("TOVRA_CURRENT_CHARACTER", -1), 1);
        EXPECT_EQ(store->GetInt("CUBERT"), 1) << "the second character of data/characters.json";
        // The purse started at 120 and the character costs 50, which leaves 70.
        EXPECT_EQ(store->GetInt("TOVRA_COINS"), 70);
    }
    fs::remove_all(dir);
}

}  // namespace
