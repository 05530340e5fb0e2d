/*
 * Keeps the settings in one SQLite table of key, kind and value. OpenSqliteSettings tests the file
 * with TryOpen, moves a damaged one aside and hands the result to SqliteBackend, which also
 * accepts having no connection yet. Each change goes into pending_, and Drain tries to write the
 * whole queue in one transaction through WriteQueue, reopening the file first if need be. A
 * failure keeps the queue and sets a back-off, which Flush ignores. Values read only on a reopen
 * wait in late_ until the store asks for them with TakeLateValues.
 */
#include "engine/settings/SqliteSettings.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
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

// These numbers are stored in the file's kind column, so renumbering them would make existing rows
// load wrongly or be skipped.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };
using Clock = std::chrono::steady_clock;

// A write waits this long for another writer before it counts as failed: a frame must not stall.
constexpr int kBusyMilliseconds = 4;
constexpr Clock::duration kFirstRetry = std::chrono::seconds(1), kLastRetry = std::chrono::seconds(30);

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// What opening found. Only a damaged file is moved aside; a passing fault (busy, locked, full,
// read-only, I/O) leaves it alone.
struct Opened {
    sqlite3* db = nullptr;
    bool damaged = false;
    std::string why;
};

// Closes db in every case, since sqlite3_open_v2 can hand back a handle even when it fails.
Opened Refuse(sqlite3* db, int rc, bool damaged, std::string why = {}) {
    // Keeps the primary code of an extended one: SQLITE_CORRUPT_VTAB, 267, becomes 11,
    // SQLITE_CORRUPT.
    rc &= 0xff;
    Opened r;
    r.damaged = damaged || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
    // The message belongs to the connection, so it is copied before the close.
    r.why = !why.empty() ? std::move(why) : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return r;
}

// The first column of the first row of `sql`, or the error code.
int FirstText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    const auto* first = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    // sqlite3_finalize frees the column's memory, so the text is copied first. A NULL column or no
    // row gives an empty string.
    text = first ? reinterpret_cast<const char*>(first) : "";
    const int done = sqlite3_finalize(st);
    // sqlite3_finalize repeats the error of a failed step, so `done` carries it.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : done;
}

// Opens the file and checks that it is a sound store of ours.
Opened TryOpen(const fs::path& file, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return Refuse(db, rc, false);
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    std::string text;
    // Under WAL, NORMAL syncs at checkpoints rather than at each commit, which keeps commits
    // short; Flush asks for a checkpoint.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=NORMAL"))
        return Refuse(db, sqlite3_errcode(db), false);
    if ((rc = FirstText(db, "PRAGMA quick_check", text)) != SQLITE_OK) return Refuse(db, rc, false);
    // quick_check gives the single row "ok" for a sound file, otherwise rows describing the
    // damage, of which the first is reported. rc is SQLITE_OK here, so the explicit true is what
    // marks the file as damaged.
    if (text != "ok") {
        text = text.substr(0, 200);  // one log line
        std::replace(text.begin(), text.end(), '\n', ' ');
        return Refuse(db, rc, true, "quick check: " + text);
    }
    // A plain SQLITE_ERROR means the statement does not fit the schema, for example because an
    // index is already named settings, so the file counts as foreign. Busy, full or I/O codes do
    // not.
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS settings ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID"))
        return Refuse(db, sqlite3_errcode(db), sqlite3_errcode(db) == SQLITE_ERROR);
    // A view or a table of another shape under that name is someone else's file.
    if ((rc = FirstText(db, "SELECT type FROM sqlite_master WHERE name = 'settings'", text)) != SQLITE_OK)
        return Refuse(db, rc, false);
    if (text != "table") return Refuse(db, rc, true, "\"settings\" is a " + text + ", not our table");
    sqlite3_stmt* st = nullptr;
    // Preparing alone checks that the three columns exist; the statement is never stepped. A
    // missing column gives SQLITE_ERROR, which marks the file as foreign.
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings LIMIT 1", -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return Refuse(db, rc, rc == SQLITE_ERROR);
    return {db, false, {}};
}

// Reads every row; false when the table cannot be read.
bool ReadAll(sqlite3* db, std::unordered_map<std::string, SettingValue>& into, int& skipped) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const int kind = sqlite3_column_int(st, 1);
        const int type = sqlite3_column_type(st, 2);
        // A row without a key, or whose stored type does not fit its kind, is counted and left
        // out; the others still load.
        if (!k) {
            ++skipped;
        } else if (kind == kInt && type == SQLITE_INTEGER) {
            into[k] = static_cast<int>(sqlite3_column_int64(st, 2));
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // An integer under the float kind is converted, so a stored 3 loads as 3.0f.
            into[k] = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (kind == kString && type == SQLITE_TEXT) {
            into[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            ++skipped;
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// The store's file. Every change is queued and written in one transaction; when the file fails
// (busy, full, read-only, gone) the queue is kept and tried again on a later change after a
// back-off, so a passing fault neither loses a change nor stalls a frame.
class SqliteBackend final : public SettingsBackend {
public:
    SqliteBackend(Opened opened, fs::path file, int flags, Log& log)
        : db_(opened.db), file_(std::move(file)), flags_(flags), log_(log) {
        if (!db_) Failed(opened.why);
    }
    ~SqliteBackend() override {
        // The last attempt ignores the back-off; what is still queued afterwards ends with the
        // process, hence the error line.
        Flush();
        if (!pending_.empty() || eraseAll_)
            log_.Error("Stored settings: " + std::to_string(pending_.size() + eraseAll_) +
                       " change(s) of this run could not be written to " + file_.string() + ".");
        if (!db_) return;
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

    void LoadAll(std::unordered_map<std::string, SettingValue>& into) override {
        int skipped = 0;
        if (db_) {
            if (!ReadAll(db_, into, skipped)) Failed(sqlite3_errmsg(db_));
        } else {
            // The file is busy or out of reach: read what it holds without taking part in its
            // locking, or else adopt its values once it opens.
            sqlite3* ro = nullptr;
            // immutable=1 makes SQLite skip locking and change detection, so it can read a file
            // that another process has locked.
            const std::string uri = "file:" + file_.string() + "?mode=ro&immutable=1";
            // If even this fails, lateLoad_ tells Reopen to collect the values later.
            lateLoad_ = !(sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                              SQLITE_OK &&
                          ReadAll(ro, into, skipped));
            sqlite3_close(ro);
        }
        if (skipped)
            log_.Warning("Stored settings: " + std::to_string(skipped) +
                         " value(s) of an unknown form were ignored in " + file_.string());
    }
    bool TakeLateValues(std::unordered_map<std::string, SettingValue>& into) override {
        if (late_.empty()) return false;
        into = std::move(late_);
        // A moved-from map has unspecified contents; clearing it keeps the same values from being
        // handed over twice.
        late_.clear();
        return true;
    }

    void Write(const std::string& key, const SettingValue& value) override {
        // There is one entry per key: setting a key to 5, then 6, then erasing it while the file
        // is busy leaves a single nullopt.
        pending_[key] = value;
        Drain(false);
    }
    void Erase(const std::string& key) override {
        pending_[key] = std::nullopt;
        Drain(false);
    }
    void EraseAll() override {
        // Queued changes are older than the erase and would be wiped by it. Later writes queue up
        // again and run after the DELETE in WriteQueue.
        pending_.clear();
        eraseAll_ = true;
        Drain(false);
    }
    void Flush() override {
        Drain(true);
        // A checkpoint kept from finishing by a reader is done by a later one; the data is safe.
        if (db_ && !faulty_) sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    }

private:
    // There is no timer: a queue left by a failure is tried again only by the first change after
    // nextTry_ or by a Flush, which passes `now`.
    void Drain(bool now) {
        if (pending_.empty() && !eraseAll_) return;
        const Clock::time_point t = Clock::now();
        if (!now && t < nextTry_) return;
        std::string why;
        const std::size_t count = pending_.size() + eraseAll_;
        if (WriteQueue(why)) {
            pending_.clear();
            eraseAll_ = false;
            if (faulty_)
                log_.Info("Stored settings: " + file_.string() + " works again; " + std::to_string(count) +
                          " change(s) kept in memory were written.");
            faulty_ = false;
            retry_ = Clock::duration::zero();
            return;
        }
        // retry_ is zero after a success, so the clamp lifts it to 1 s; further failures give 2,
        // 4, 8, 16 and then 30 s, as 32 is cut.
        retry_ = std::clamp(retry_ * 2, kFirstRetry, kLastRetry);
        nextTry_ = t + retry_;
        Failed(why);
    }

    void Failed(const std::string& why) {
        if (faulty_) return;  // one line per spell of trouble
        faulty_ = true;
        log_.Warning("Stored settings: cannot use " + file_.string() + " for now (" + why +
                     "); the file is left as it is and changes are kept in memory until it can be written.");
    }

    bool WriteQueue(std::string& why) {
        if (!db_ && !Reopen(why)) return false;
        // IMMEDIATE takes the write lock up front, so another writer makes this line fail rather
        // than a statement halfway through the queue.
        bool ok = Exec(db_, "BEGIN IMMEDIATE");
        // The erase goes first, since pending_ holds only changes made after it.
        if (ok && eraseAll_) ok = Exec(db_, "DELETE FROM settings");
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
            ok = it->second ? Upsert(it->first, *it->second) : Delete(it->first);
        if (ok && Exec(db_, "COMMIT")) return true;
        // Read before the ROLLBACK, which would replace the message. After a failed BEGIN there is
        // nothing to roll back, and that second error is ignored.
        why = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        return false;
    }

    bool Reopen(std::string& why) {
        Opened o = TryOpen(file_, flags_);
        if (!o.db) {
            why = o.why;
            return false;
        }
        db_ = o.db;
        if (lateLoad_) {
            int skipped = 0;
            std::unordered_map<std::string, SettingValue> found;
            if (ReadAll(db_, found, skipped)) {
                lateLoad_ = false;
                // The queue has not been written yet, so the file still shows old values. Those it
                // is about to erase or overwrite are dropped, or they would replace newer ones in
                // memory.
                if (eraseAll_) found.clear();
                for (const auto& [k, v] : pending_) found.erase(k);
                late_ = std::move(found);
            }
        }
        return true;
    }

    bool Step(sqlite3_stmt* st) {
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        return ok;
    }
    bool Upsert(const std::string& key, const SettingValue& value) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                               -1, &st, nullptr) != SQLITE_OK)
            return false;
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(st, 2, kInt);
            sqlite3_bind_int64(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(st, 2, kFloat);
            // A finite float widens to double exactly, so the cast in ReadAll gives back the same
            // value.
            sqlite3_bind_double(st, 3, *f);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(st, 2, kString);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        return Step(st);
    }
    bool Delete(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) return false;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return Step(st);
    }

    sqlite3* db_;
    fs::path file_;
    int flags_;
    Log& log_;
    std::map<std::string, std::optional<SettingValue>> pending_;  // nullopt: erase the key
    bool eraseAll_ = false;
    bool lateLoad_ = false;  // the file's values were never read
    std::unordered_map<std::string, SettingValue> late_;
    bool faulty_ = false;
    Clock::duration retry_{};
    Clock::time_point nextTry_{};
};

// Keeps values in memory only; used when a damaged file cannot even be moved aside.
class MemoryBackend final : public SettingsBackend {
public:
    // Loads nothing, so the store's own map starts empty and alone holds this run's values.
    void LoadAll(std::unordered_map<std::string, SettingValue>&) override {}
    void Write(const std::string&, const SettingValue&) override {}
    void Erase(const std::string&) override {}
    void EraseAll() override {}
    void Flush() override {}
};

std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the file and its journal files to a new "<file>.damaged-<stamp>" name.
bool MoveAside(const fs::path& file, fs::path& aside, std::error_code& ec) {
    aside = file;
    aside += ".damaged-" + Stamp();
    // A second file damaged within the same second gets "-2", then "-3", since rename would
    // replace an existing file.
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged-" + Stamp() + "-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    // An old journal left behind would be paired by name with the new database. Either side file
    // may be absent, and errors here do not change the result.
    for (const char* side : {"-wal", "-shm"}) {
        fs::path from = file, to = aside;
        from += side;
        to += side;
        std::error_code ignore;
        if (fs::exists(from, ignore)) fs::rename(from, to, ignore);
    }
    return !ec;
}

}  // namespace

std::unique_ptr<SettingsBackend> OpenSqliteSettings(const fs::path& file, Log& log, SqliteAccess access) {
    const int flags = access == SqliteAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::error_code ec;
    if (access == SqliteAccess::ReadWrite) fs::create_directories(file.parent_path(), ec);
    Opened opened = TryOpen(file, flags);
    if (opened.damaged && fs::exists(file, ec)) {
        fs::path aside;
        if (!MoveAside(file, aside, ec)) {
            log.Error("Stored settings at " + file.string() + " are unreadable (" + opened.why +
                      ") and could not be moved aside: " + ec.message() + "; using defaults for this run.");
            return std::make_unique<MemoryBackend>();
        }
        log.Warning("Stored settings at " + file.string() + " were unreadable (" + opened.why + "); moved to " +
                    aside.string() + " and starting with defaults.");
        opened = TryOpen(file, flags);
    }
    return std::make_unique<SqliteBackend>(std::move(opened), file, flags, log);
}

}  // namespace engine
