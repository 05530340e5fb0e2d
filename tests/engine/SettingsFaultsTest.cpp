// The stored settings under passing faults (another process holding the file, a read-only
// folder, a full disk) and a second game on one data folder: progress stays intact, nothing is
// moved aside, and the changes land once the fault goes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/settings/DataFolderLock.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/testing/RunProgram.h"
#include "engine/testing/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks that a SQLite settings store rides out faults that pass. Each fault gets its own small
// tmpfs: a first store writes good progress and closes, the fault begins, and a second store opens
// under it, must still read that progress and takes many changes. Then the fault ends, a flush
// writes the changes, and a third store reads them back from the file. The last test covers two
// processes on one data folder, where the lock held here must turn the game away until it is
// released.
bool AnythingMovedAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

// A small tmpfs on `dir` for the life of the helper (we run as root here and in CI).
struct SmallDisk {
    explicit SmallDisk(const fs::path& d) : dir(d) {
        fs::create_directories(dir);
        // A failed mount is only recorded here; the test reads `mounted` and skips, since the
        // faults need a disk of their own.
        mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH lets the unmount go through even if a file on the disk is still open, as
        // after an assertion that leaves the test early.
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }
    bool Remount(unsigned long flags) {
        // A remount changes the flags of the mounted disk in place, so the files on it stay.
        return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | flags, "size=256k") == 0;
    }
    fs::path dir;
    bool mounted = false;
};

// One passing fault: `begin` starts it on a folder holding good progress, `end` lifts it.
struct Fault {
    const char* what;
    // Returns whether the fault really took hold; the test stops if it did not, as its checks
    // would then prove nothing.
    std::function<bool(SmallDisk&, const fs::path& file)> begin;
    std::function<void(SmallDisk&)> end;
    SqliteAccess access = SqliteAccess::ReadWrite;
};

TEST(SettingsFaults, APassingFaultKeepsTheProgressAndTheChangesLandOnceItGoes) {
    // Shared by the first two faults through their captures: `begin` opens the connection, `end`
    // closes it and sets it back to null.
    sqlite3* holder = nullptr;
    const Fault faults[] = {
        {"another process holds the write lock",
         [&](SmallDisk&, const fs::path& file) {
             // The transaction is left open on purpose, as its lock lasts until the COMMIT in
             // `end`.
             return sqlite3_open(file.c_str(), &holder) == SQLITE_OK &&
                    sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
         },
         [&](SmallDisk&) {
             sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(holder);
             holder = nullptr;
         }},
        {"another process holds the file exclusively",
         [&](SmallDisk&, const fs::path& file) {
             // In exclusive locking mode SQLite keeps the file lock after the COMMIT, so here it
             // is closing the connection that lets go of it.
             return sqlite3_open(file.c_str(), &holder) == SQLITE_OK &&
                    sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr,
                                 nullptr) == SQLITE_OK;
         },
         [&](SmallDisk&) {
             sqlite3_close(holder);
             holder = nullptr;
         }},
        {"a read-only folder", [](SmallDisk& disk, const fs::path&) { return disk.Remount(MS_RDONLY); },
         [](SmallDisk& disk) { ASSERT_TRUE(disk.Remount(0)); }},
        {"the store opened read-only", [](SmallDisk&, const fs::path&) { return true; }, [](SmallDisk&) {},
         SqliteAccess::ReadOnly},
        {"a full disk",
         [](SmallDisk& disk, const fs::path&) {
             // Writes 4096-byte blocks until one no longer fits. Flushing after each block makes
             // the full disk show at once, not later from the stdio buffer.
             std::FILE* f = std::fopen((disk.dir / "filler").c_str(), "wb");
             const std::string block(4096, 'f');
             while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
             }
             if (f) std::fclose(f);
             return f != nullptr;
         },
         [](SmallDisk& disk) { fs::remove(disk.dir / "filler"); }},
    };
    for (const auto& fault : faults) {
        const engine::testing::TempFolder scratch("holeshot-faults");
        // Declared after `scratch`, so it is destroyed first: the disk is unmounted before the
        // folder that holds it is removed.
        SmallDisk disk(scratch / "disk");
        if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (not root?): " << fault.what;
        const fs::path file = disk.dir / "settings.db";
        Log log;
        log.SetEcho(false);
        {
            // This store closes at the end of the block, so the progress is in the file before the
            // fault begins.
            SettingsStore s(OpenSqliteSettings(file, log));
            s.SetInt("Total", 46);
            s.SetString("Name", "Ada");
        }
        ASSERT_TRUE(fault.begin(disk, file)) << fault.what;
        {
            SettingsStore s(OpenSqliteSettings(file, log, fault.access));
            EXPECT_EQ(s.GetInt("Total"), 46) << fault.what;
            EXPECT_EQ(s.GetString("Name"), "Ada") << fault.what;
            // 20 values of 20,000 characters make 400,000 bytes, more than the whole 256 KiB disk
            // (262,144 bytes) can hold. Total is rewritten each round and ends at 47 + 19 = 66.
            for (int i = 0; i < 20; ++i) {
                s.SetString("Big" + std::to_string(i), std::string(20000, 'b'));
                s.SetInt("Total", 47 + i);
            }
            EXPECT_EQ(s.GetInt("Total"), 66) << fault.what;
            // Forty changes were made under the fault, yet it is reported once and not for each
            // failed write.
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << fault.what;
            EXPECT_TRUE(log.Contains("left as it is")) << fault.what;
            fault.end(disk);
            // The checks from here on expect the changes to reach the file, which a store opened
            // read-only can't do.
            if (fault.access == SqliteAccess::ReadOnly) continue;
            // The big values would not fit on the disk even without the fault, so they go before
            // the flush; Total = 66 is what has to land.
            for (int i = 0; i < 20; ++i) s.DeleteKey("Big" + std::to_string(i));
            s.Flush();  // tries the file at once, whatever the back-off
            EXPECT_TRUE(log.Contains("works again")) << fault.what;
        }
        EXPECT_FALSE(AnythingMovedAside(disk.dir)) << fault.what;
        // A fresh log, because the first one already holds the fault's warning and reopening must
        // add none.
        Log again;
        again.SetEcho(false);
        SettingsStore s(OpenSqliteSettings(file, again));
        EXPECT_EQ(s.GetInt("Total"), 66) << fault.what << ": the changes made during the fault were written";
        EXPECT_EQ(s.GetString("Name"), "Ada") << fault.what;
        EXPECT_FALSE(s.HasKey("Big0")) << fault.what;
        EXPECT_EQ(again.Count(LogLevel::Warning) + again.Count(LogLevel::Error), 0u) << fault.what;
        log.Clear();
    }
}

TEST(SettingsFaults, ASecondGameOnOneDataFolderIsRefusedAndNamesTheHolder) {
    const engine::testing::TempFolder dir("holeshot-lock");
    std::string why;
    // The lock is taken by this test's own process, so the game started below is the second one on
    // the folder.
    auto lock = DataFolderLock::Take(dir.path(), why);
    ASSERT_TRUE(lock) << why;
    // Standard error is joined to the output so that the refusal can be found in r.out wherever
    // the game prints it.
    const auto r = engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " --headless --frames 10 --data-dir " +
                                       dir.string() + " 2>&1");
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find("in use by another running game (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir / "settings.db")) << "the refused game must not touch the store";
    // Frees the folder, so the same command that was refused with code 3 now has to run its ten
    // frames and exit with 0.
    lock.reset();
    EXPECT_EQ(engine::testing::RunProgram(std::string(HOLESHOT_BINARY) + " --headless --frames 10 --data-dir " +
                                  dir.string() + " 2>/dev/null")
                  .code,
              0);
}

}  // namespace
