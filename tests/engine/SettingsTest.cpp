// The stored settings: typed reads, persistence, durability against a killed process, and
// damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The store's file in a scratch folder.
struct StoreFolder : engine::testing::TempFolder {
    StoreFolder() : TempFolder("holeshot-settings") {}
    fs::path file() const { return *this / "settings.db"; }
};

// Opens a store on `file` with the log's echo switched off. A store can still log after it is
// opened, so the tests declare the log first and it outlives the store.
std::unique_ptr<SettingsStore> Open(const fs::path& file, Log& log) {
    log.SetEcho(false);
    return std::make_unique<SettingsStore>(OpenSqliteSettings(file, log));
}

TEST(Settings, TypedReadsAndDefaults) {
    // Made without a file, so this test is about the typed reads alone.
    SettingsStore s;
    s.SetInt("TOVRA_COINS", 120);
    s.SetFloat("GlobalVolume", 0.5f);
    s.SetString("PP_1_Desktop_Left", "LeftArrow");
    s.SetString("Empty", "");

    EXPECT_EQ(s.GetInt("TOVRA_COINS"), 120);
    EXPECT_EQ(s.GetFloat("GlobalVolume"), 0.5f);
    EXPECT_EQ(s.GetString("PP_1_Desktop_Left"), "LeftArrow");
    // Another type than the key holds, or a missing key, gives the caller's default.
    EXPECT_EQ(s.GetFloat("TOVRA_COINS", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("TOVRA_COINS", "none"), "none");
    EXPECT_EQ(s.GetInt("GlobalVolume", 7), 7);
    EXPECT_EQ(s.GetInt("PP_1_Desktop_Left", 3), 3);
    EXPECT_EQ(s.GetInt("Missing", 9), 9);
    EXPECT_EQ(s.GetString("Missing"), "");
    EXPECT_TRUE(s.HasKey("Empty"));
    EXPECT_FALSE(s.HasKey("Missing"));

    s.SetFloat("TOVRA_COINS", 1.5f);  // a write may change the type
    // The key holds 1.5 as a float now. The old 120 is gone and the float is not converted, so an
    // int read gives the default.
    EXPECT_EQ(s.GetInt("TOVRA_COINS", 0), 0);
    s.DeleteKey("TOVRA_COINS");
    EXPECT_FALSE(s.HasKey("TOVRA_COINS"));
    s.DeleteAll();
    EXPECT_EQ(s.size(), 0u);
}

TEST(Settings, ValuesSurviveClosingAndReopening) {
    StoreFolder dir;
    Log log;
    {
        auto s = Open(dir.file(), log);
        s->SetInt("WordsFound", 42);
        // 0.25 has an exact binary form, so the value read back can be compared with plain
        // equality.
        s->SetFloat("GlobalVolume", 0.25f);
        s->SetString("Track_01_Lead", "AAA,65432,BBB,70000");
        s->SetString("Gone", "x");
        // Deleted before the close, so the reopened store shows whether the removal reached the
        // file as well.
        s->DeleteKey("Gone");
    }
    auto s = Open(dir.file(), log);
    EXPECT_EQ(s->GetInt("WordsFound"), 42);
    EXPECT_EQ(s->GetFloat("GlobalVolume"), 0.25f);
    EXPECT_EQ(s->GetString("Track_01_Lead"), "AAA,65432,BBB,70000");
    EXPECT_FALSE(s->HasKey("Gone"));
    s->DeleteAll();
    // Closes the store before the next one opens, so the size of 0 is read from the file and not
    // from this object.
    s.reset();
    EXPECT_EQ(Open(dir.file(), log)->size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

// A child process writes without end and reports each finished round through a pipe. The parent
// kills it in the middle of that, reopens the file and compares it with the last report.
TEST(Settings, AProcessKilledWhileWritingLosesNothingItCommitted) {
    StoreFolder dir;
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        Log log;
        auto s = Open(dir.file(), log);
        // Ends only by the kill or a failed report. The report comes after both writes, so a
        // reported i means that Counter and its Key are both stored.
        for (int i = 1;; ++i) {
            s->SetInt("Counter", i);
            // The names go round Key0 to Key49, so by the 300th report each has been written six
            // times and all fifty must exist.
            s->SetString("Key" + std::to_string(i % 50), std::to_string(i));
            // Tell the parent which value is committed.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent's copy of the write end has to go, or the second read loop would never see the
    // end of the pipe after the child has died.
    close(pipefd[1]);
    int committed = 0, got = 0;
    while (committed < 300 && read(pipefd[0], &got, sizeof got) == sizeof got) committed = got;
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so its file handles and locks are released before the store
    // is opened again.
    waitpid(child, &status, 0);
    // Whatever the child reported before it died was written.
    while (read(pipefd[0], &got, sizeof got) == sizeof got) committed = got;
    close(pipefd[0]);
    ASSERT_GE(committed, 300);

    Log log;
    auto s = Open(dir.file(), log);
    EXPECT_GE(s->GetInt("Counter"), committed);
    // The child may die after storing a new Counter but before reporting it. If the last report
    // was 412, the file may hold 412 or 413, and nothing else.
    EXPECT_LE(s->GetInt("Counter"), committed + 1);
    for (int k = 0; k < 50; ++k) EXPECT_TRUE(s->HasKey("Key" + std::to_string(k)));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST(Settings, DamagedFilesAreMovedAsideAndTheGameStartsWithDefaults) {
    // A good store of `rows` strings of `length` characters, closed.
    auto fill = [](const fs::path& file, int rows, std::size_t length) {
        // Both locals end with the call, so the file is closed before a case damages it.
        Log log;
        auto s = Open(file, log);
        for (int i = 0; i < rows; ++i) s->SetString("K" + std::to_string(i), std::string(length, 'v'));
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"garbage", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"text file", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "coins=12\nvolume=1\n"; }},
        {"truncated database",
         [&](const fs::path& f) {
             // 2000 strings of 100 characters are at least 200,000 bytes, so cutting the file to a
             // third keeps its start but loses many pages that the rest depends on.
             fill(f, 2000, 100);
             const auto size = fs::file_size(f);
             ASSERT_GT(size, 8192u);
             fs::resize_file(f, size / 3);
         }},
        {"one damaged page",
         [&](const fs::path& f) {
             // 40 strings of 300 characters are 12,000 bytes, enough to reach past the 4096 bytes
             // that the next step skips.
             fill(f, 40, 300);
             // Opened for both reading and writing, since an output stream alone would empty the
             // file first.
             std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
             // With SQLite's default page size of 4096 bytes this is the start of the second page.
             // The first page, with the file header, stays good, so the damage is not visible from
             // the header.
             out.seekp(4096);
             out << std::string(512, '\xff');
         }},
    };
    for (const auto& c : cases) {
        StoreFolder dir;
        c.damage(dir.file());
        Log log;
        auto s = Open(dir.file(), log);
        s->SetInt("After", 1);
        EXPECT_EQ(s->GetInt("After"), 1) << c.what;
        // The whole recovery is one warning, whichever way the file was damaged.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << c.what;
        EXPECT_TRUE(log.Contains("moved to")) << c.what;
        int aside = 0;
        // A match at position 0 means the name starts with the prefix, so the new settings.db
        // itself is not counted.
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find("settings.db.damaged-") == 0 &&
                e.path().extension() != ".db-wal")
                ++aside;
        EXPECT_GE(aside, 1) << c.what << ": the bad file must be kept";
        // Closed before the reopening, so that After = 1 has to come from the new file.
        s.reset();
        Log again;
        EXPECT_EQ(Open(dir.file(), again)->GetInt("After"), 1) << c.what << ": the new store is a good one";
    }
}

TEST(Settings, ValuesOfAnUnknownFormAreSkippedWithALine) {
    StoreFolder dir;
    Log log;
    { Open(dir.file(), log)->SetInt("Good", 1); }
    {
        // Someone edited the file by hand: a float row holding text, and a kind we never write.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file().c_str(), &db), SQLITE_OK);
        // Written straight through SQLite, because the store's own setters would not produce such
        // rows.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO settings VALUES('Odd', 1, 'text');"
                               "INSERT INTO settings VALUES('Strange', 9, 3);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The hand-made connection is closed first, so it can't hold the file while the store
        // loads it.
        sqlite3_close(db);
    }
    auto s = Open(dir.file(), log);
    // The two odd rows must not cost the good one: they are skipped one by one and the file stays
    // in use.
    EXPECT_EQ(s->GetInt("Good"), 1);
    EXPECT_FALSE(s->HasKey("Odd"));
    EXPECT_FALSE(s->HasKey("Strange"));
    EXPECT_TRUE(log.Contains("value(s) of an unknown form were ignored"));
}

TEST(Settings, AFolderThatCannotHoldTheFileFallsBackToMemory) {
    StoreFolder dir;
    // A path can't lead through a regular file, so opening fails even for root, whom folder
    // permissions would not stop. The temporary stream closes at the end of this statement, so the
    // file is there before the store opens.
    std::ofstream(dir.path() / "blocker") << "a file where a folder should be";
    Log log;
    auto s = Open(dir.path() / "blocker" / "settings.db", log);
    // Writes and reads must go on working with no file behind them.
    s->SetInt("Coins", 3);
    EXPECT_EQ(s->GetInt("Coins"), 3);
    EXPECT_TRUE(log.Contains("changes are kept in memory"));
}

}  // namespace
