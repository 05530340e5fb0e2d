#include "engine/settings/SqliteSettings.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "holeshot";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "holeshot";
    return fs::current_path() / "holeshot-data";
}

namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

class SqliteBackend final : public SettingsBackend {
public:
    SqliteBackend(sqlite3* db, fs::path file, Log& log) : db_(db), file_(std::move(file)), log_(log) {
        Prepare(upsert_,
                "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
        Prepare(erase_, "DELETE FROM settings WHERE key = ?1");
    }
    ~SqliteBackend() override {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(erase_);
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

    void LoadAll(std::unordered_map<std::string, SettingValue>& into) override {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &st, nullptr) != SQLITE_OK) {
            Fail("reading");
            return;
        }
        int skipped = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int kind = sqlite3_column_int(st, 1);
            const int type = sqlite3_column_type(st, 2);
            if (!k) { ++skipped; continue; }
            if (kind == kInt && type == SQLITE_INTEGER) {
                into[k] = static_cast<int>(sqlite3_column_int64(st, 2));
            } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                into[k] = static_cast<float>(sqlite3_column_double(st, 2));
            } else if (kind == kString && type == SQLITE_TEXT) {
                into[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
            } else {
                ++skipped;
            }
        }
        sqlite3_finalize(st);
        if (skipped)
            log_.Warning("Stored settings: " + std::to_string(skipped) +
                         " value(s) of an unknown form were ignored in " + file_.string());
    }

    void Write(const std::string& key, const SettingValue& value) override {
        if (!upsert_) return;
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, kInt);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert_, 2, kFloat);
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert_, 2, kString);
            sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) Fail("writing \"" + key + "\"");
    }

    void Erase(const std::string& key) override {
        if (!erase_) return;
        sqlite3_reset(erase_);
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(erase_) != SQLITE_DONE) Fail("deleting \"" + key + "\"");
    }

    void EraseAll() override {
        if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("deleting all");
    }

    void Flush() override {
        if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail("flushing");
    }

private:
    void Prepare(sqlite3_stmt*& st, const char* sql) {
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            st = nullptr;
            Fail("preparing");
        }
    }
    void Fail(const std::string& what) {
        // One line per kind of failure is enough; the game goes on with the values in memory.
        if (++failures_ > 3) return;
        log_.Error("Stored settings: " + what + " failed in " + file_.string() + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    fs::path file_;
    Log& log_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    int failures_ = 0;
};

// Keeps values in memory only; used when no file can be opened at all.
class MemoryBackend final : public SettingsBackend {
public:
    void LoadAll(std::unordered_map<std::string, SettingValue>&) override {}
    void Write(const std::string&, const SettingValue&) override {}
    void Erase(const std::string&) override {}
    void EraseAll() override {}
    void Flush() override {}
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens the file and checks that it is a sound store of ours; returns the open handle or null.
sqlite3* TryOpen(const fs::path& file, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    bool ok = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=NORMAL");
    if (ok && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
        ok = sqlite3_step(st) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
    } else {
        ok = false;
    }
    ok = ok && Exec(db,
                    "CREATE TABLE IF NOT EXISTS settings ("
                    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
    // A table of that name with another shape is someone else's file.
    ok = ok && sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings LIMIT 1", -1, &st, nullptr) == SQLITE_OK;
    if (st) sqlite3_finalize(st);
    if (!ok) {
        why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::unique_ptr<SettingsBackend> OpenSqliteSettings(const fs::path& file, Log& log) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string why;
    if (sqlite3* db = TryOpen(file, why)) return std::make_unique<SqliteBackend>(db, file, log);

    if (fs::exists(file, ec)) {
        fs::path aside = file;
        aside += ".damaged-" + Stamp();
        for (int n = 2; fs::exists(aside, ec); ++n) {
            aside = file;
            aside += ".damaged-" + Stamp() + "-" + std::to_string(n);
        }
        fs::rename(file, aside, ec);
        for (const char* side : {"-wal", "-shm"}) {
            fs::path from = file, to = aside;
            from += side;
            to += side;
            std::error_code ignore;
            if (fs::exists(from, ignore)) fs::rename(from, to, ignore);
        }
        if (ec) {
            log.Error("Stored settings at " + file.string() + " are unreadable (" + why +
                      ") and could not be moved aside: " + ec.message() + "; using defaults for this run.");
            return std::make_unique<MemoryBackend>();
        }
        log.Warning("Stored settings at " + file.string() + " were unreadable (" + why + "); moved to " +
                    aside.string() + " and starting with defaults.");
        if (sqlite3* db = TryOpen(file, why)) return std::make_unique<SqliteBackend>(db, file, log);
    }
    log.Error("Stored settings cannot be kept at " + file.string() + " (" + why +
              "); using defaults for this run.");
    return std::make_unique<MemoryBackend>();
}

}  // namespace engine
