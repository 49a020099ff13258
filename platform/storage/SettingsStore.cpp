#include "platform/storage/SettingsStore.h"
#include "platform/storage/SqliteQueries.h"

#include "platform/log/Log.h"
#include "platform/storage/StoreFaults.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace platform {

namespace {

// Stored in the `type` column so that a key read as another type gives the default.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// Why we could not use a file as it stands.
enum class OpenFailure {
    None,
    Damaged,  // corrupt, foreign, or with an impossible header: move aside and start over
    Blocked,  // full disk, I/O error, no permission, in use: leave the file alone, keep values in memory
    Newer,    // written by a newer build: never touch it, this run is not saved
};

struct OpenResult {
    sqlite3* db = nullptr;
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

// How long a store that cannot save waits before it tries the file again.
constexpr auto kRetryInterval = std::chrono::seconds(10);

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Only these say the bytes themselves are wrong. Everything else (full disk, I/O error, read-only
// folder, another process holding a lock) is about the file's surroundings and may pass.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

OpenFailure FailureOf(int rc) { return IsDamage(rc) ? OpenFailure::Damaged : OpenFailure::Blocked; }

using sqlite::Exec;
using sqlite::QueryInt;
using sqlite::QueryText;

void Rollback(sqlite3* db) {
    std::string ignored;
    if (db && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK;", ignored);
}

// Forward-only: migration N turns a file of user_version N into one of N + 1. Version 0 is an empty
// file. The first layout let SQLite's own storage class stand for the type, which made a float
// that happened to be whole (3.0) indistinguishable from an int once read back through other tools,
// so version 2 stores the type beside the value.
constexpr const char* kMigrations[] = {
    // 0 -> 1
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);",
    // 1 -> 2
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO settings (key, type, value) SELECT key,"
    "  CASE typeof(value) WHEN 'integer' THEN 0 WHEN 'real' THEN 1 ELSE 2 END,"
    "  CASE typeof(value) WHEN 'integer' THEN value WHEN 'real' THEN value ELSE CAST(value AS TEXT) END"
    "  FROM prefs WHERE value IS NOT NULL;"
    "DROP TABLE prefs;",
};
static_assert(std::size(kMigrations) == SettingsStore::kSchemaVersion);

constexpr const char* kSettingsTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";

bool Migrate(sqlite3* db, int fromVersion, std::string& error) {
    if (fromVersion >= SettingsStore::kSchemaVersion) return true;
    if (!Exec(db, "BEGIN IMMEDIATE;", error)) return false;
    for (int v = fromVersion; v < SettingsStore::kSchemaVersion; ++v) {
        if (!Exec(db, kMigrations[v], error)) {
            Rollback(db);
            error = fmt::format("migration {} -> {}: {}", v, v + 1, error);
            return false;
        }
    }
    std::string pragmas = fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};",
                                      SettingsStore::kApplicationId, SettingsStore::kSchemaVersion);
    if (!Exec(db, pragmas.c_str(), error) || !Exec(db, "COMMIT;", error)) {
        Rollback(db);
        return false;
    }
    return true;
}

OpenResult Fail(sqlite3* db, OpenFailure failure, std::string reason) {
    if (db) sqlite3_close_v2(db);
    return {nullptr, failure, std::move(reason)};
}

OpenResult FailFrom(sqlite3* db, int rc, const std::string& what) {
    return Fail(db, FailureOf(rc), fmt::format("{}: {}", what, ErrorText(db)));
}

std::optional<std::int64_t> CountSettingsTables(sqlite3* db, int& rc) {
    return QueryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings';", rc);
}

// Looks at the header of an open file: is it ours, and can this build read it?
OpenResult CheckHeader(sqlite3* db, std::int64_t& version) {
    int rc = SQLITE_OK;
    std::optional<std::int64_t> appId = QueryInt(db, "PRAGMA application_id;", rc);
    std::optional<std::int64_t> userVersion = appId ? QueryInt(db, "PRAGMA user_version;", rc) : std::nullopt;
    std::optional<std::int64_t> tables =
        userVersion ? QueryInt(db, "SELECT count(*) FROM sqlite_schema;", rc) : std::nullopt;
    if (!tables) return FailFrom(db, rc, "cannot read the header");
    version = *userVersion;
    if (*appId == 0 && *tables == 0) return {db, OpenFailure::None, {}};  // brand new: becomes ours
    if (*appId != SettingsStore::kApplicationId)
        return Fail(db, OpenFailure::Damaged, fmt::format("not a settings store (application_id {})", *appId));
    // No build ever wrote a negative version; the header is damaged.
    if (version < 0) return Fail(db, OpenFailure::Damaged, fmt::format("impossible schema version {}", version));
    if (version > SettingsStore::kSchemaVersion)
        return Fail(db, OpenFailure::Newer,
                    fmt::format("the save was written by a newer version of the game (schema {}, this build "
                                "knows {}); it is kept as it is",
                                version, SettingsStore::kSchemaVersion));
    return {db, OpenFailure::None, {}};
}

OpenResult OpenFile(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             StoreFaults::VfsName());
    if (rc != SQLITE_OK) return FailFrom(db, rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    // Another connection holding a write lock briefly must not look like a failure.
    sqlite3_busy_timeout(db, 2000);

    // The full check, not the quick one: a file whose keys are out of order in their tree reads back
    // keys that a lookup then cannot find, and only the full check walks the tree's order. The store
    // is small, so it costs a few milliseconds at start.
    std::optional<std::string> check = QueryText(db, "PRAGMA integrity_check;", rc);
    if (!check) return FailFrom(db, rc, "integrity check failed");
    if (*check != "ok") {
        // The report can list every damaged page; the first few words say enough for the log.
        constexpr std::size_t kReportLength = 160;
        if (check->size() > kReportLength) *check = check->substr(0, kReportLength) + "...";
        for (char& c : *check)
            if (c == '\n') c = ' ';
        return Fail(db, OpenFailure::Damaged, "integrity check: " + *check);
    }

    std::int64_t version = 0;
    if (OpenResult header = CheckHeader(db, version); header.failure != OpenFailure::None) return header;

    // WAL with synchronous=NORMAL: a commit is appended to the -wal file with write() before
    // sqlite3_step returns, so it sits in the operating system's page cache and survives the process
    // being killed at any later moment. Only the fsync is deferred to checkpoints, which matters for
    // power loss or a kernel crash alone; FULL would buy that with an fsync per commit.
    // A settings table with other columns can be neither read nor written. Checked before anything is
    // written, so a file moved aside is the file as it was found.
    if (version == SettingsStore::kSchemaVersion) {
        std::optional<std::int64_t> tables =
            CountSettingsTables(db, rc);
        if (!tables) return FailFrom(db, rc, "cannot read the schema");
        sqlite3_stmt* probe = nullptr;
        rc = *tables == 0 ? SQLITE_OK
                          : sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings LIMIT 0;", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            std::string reason = "the settings table has other columns: " + ErrorText(db);
            return Fail(db, (rc & 0xff) == SQLITE_ERROR ? OpenFailure::Damaged : FailureOf(rc), reason);
        }
    }

    std::string error;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL;", rc);
    if (!mode) return FailFrom(db, rc, "cannot switch to WAL");
    if (*mode != "wal") Log::Warning("Settings: {} keeps journal mode '{}'", file.string(), *mode);
    if (!Exec(db, "PRAGMA synchronous = NORMAL;", error))
        return Fail(db, OpenFailure::Blocked, "cannot set synchronous mode: " + error);

    if (!Migrate(db, static_cast<int>(version), error)) {
        rc = sqlite3_errcode(db);
        // A migration that fails on its own SQL means the tables are not what the version says.
        bool damaged = IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR;
        return Fail(db, damaged ? OpenFailure::Damaged : OpenFailure::Blocked, error);
    }
    // A file of the right version whose table went missing would otherwise fail every write.
    std::optional<std::int64_t> hasTable =
        CountSettingsTables(db, rc);
    if (!hasTable) return FailFrom(db, rc, "cannot read the schema");
    if (*hasTable == 0) {
        if (!Exec(db, kSettingsTable, error)) return FailFrom(db, sqlite3_errcode(db), "cannot repair the settings table");
        Log::Warning("Settings: {} had no settings table; created an empty one", file.string());
    }
    return {db, OpenFailure::None, {}};
}

// Opens the file for use, moving a damaged one aside first.
OpenResult OpenOrReplace(const std::filesystem::path& file) {
    OpenResult result = OpenFile(file);
    if (result.failure != OpenFailure::Damaged) return result;
    std::filesystem::path movedTo;
    std::error_code ec;
    if (!sqlite::MoveAside(file, movedTo, ec)) {
        Log::Error("Settings: cannot move {} aside: {}", file.string(), ec.message());
        return result;
    }
    Log::Error("Settings: {} is unusable ({}); moved it to {} and started a fresh store", file.string(),
               result.reason, movedTo.string());
    return OpenFile(file);
}

sqlite3* OpenMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error("Settings: cannot open an in-memory store: {}", ErrorText(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::string error;
    if (!Migrate(db, 0, error)) Log::Error("Settings: cannot set up the in-memory store: {}", error);
    return db;
}

// Copies every row of `from` into `to` (whose table is emptied first) in one transaction.
bool CopyRows(sqlite3* from, sqlite3* to, std::string& error) {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    bool ok = sqlite3_prepare_v2(from, "SELECT key, type, value FROM settings;", -1, &read, nullptr) == SQLITE_OK;
    if (!ok) error = ErrorText(from);
    ok = ok && Exec(to, "BEGIN IMMEDIATE; DELETE FROM settings;", error);
    if (ok && sqlite3_prepare_v2(to, "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3);", -1, &write,
                                 nullptr) != SQLITE_OK) {
        error = ErrorText(to);
        ok = false;
    }
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_value(write, column + 1, sqlite3_column_value(read, column));
        if (sqlite3_step(write) != SQLITE_DONE) {
            error = ErrorText(to);
            ok = false;
        }
        sqlite3_reset(write);
    }
    if (ok && rc != SQLITE_DONE) {
        error = ErrorText(from);
        ok = false;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    ok = ok && Exec(to, "COMMIT;", error);
    if (!ok) Rollback(to);
    return ok;
}

std::string UriPath(const std::filesystem::path& file) {
    std::string out = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else out += c;
    }
    return out;
}

// Reads a save we may not write (read-only folder, full disk) into `memory`. A read-only folder
// cannot hold the WAL's shared-memory file; a file closed cleanly has no WAL content, so it can be
// read as immutable then.
bool ReadSnapshot(const std::filesystem::path& file, sqlite3* memory, std::string& error) {
    std::error_code ec;
    // A failed open can leave an empty -wal behind; only one with frames in it holds values.
    std::uintmax_t walSize = std::filesystem::file_size(file.string() + "-wal", ec);
    bool walLeft = !ec && walSize > 0;
    for (bool immutable : {false, true}) {
        if (immutable && walLeft) break;
        std::string uri = UriPath(file) + (immutable ? "?immutable=1" : "");
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::int64_t version = 0;
        if (rc == SQLITE_OK) {
            OpenResult header = CheckHeader(db, version);
            db = header.db;  // closed by CheckHeader when it failed
            if (!db) {
                error = header.reason;
                // Not ours or not readable by this build: nothing to take from it.
                if (header.failure != OpenFailure::Blocked) return false;
                continue;
            }
            if (version == SettingsStore::kSchemaVersion && CopyRows(db, memory, error)) {
                sqlite3_close_v2(db);
                return true;
            }
            if (version != SettingsStore::kSchemaVersion) error = "an older layout cannot be read in place";
        } else {
            error = ErrorText(db);
        }
        sqlite3_close_v2(db);
    }
    return false;
}

}  // namespace

namespace {

// One SQLite connection with its statements, prepared once.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;

    explicit Connection(sqlite3* database) : db(database) {
        if (!db) return;
        Prepare(get, "SELECT type, value FROM settings WHERE key = ?1;");
        Prepare(has, "SELECT 1 FROM settings WHERE key = ?1;");
        Prepare(set,
                "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value;");
        Prepare(remove, "DELETE FROM settings WHERE key = ?1;");
        Prepare(clear, "DELETE FROM settings;");
        Prepare(keys, "SELECT key FROM settings ORDER BY key;");
        Prepare(begin, "BEGIN IMMEDIATE;");
        Prepare(commit, "COMMIT;");
    }
    ~Connection() {
        for (sqlite3_stmt* stmt : {get, has, set, remove, clear, keys, begin, commit}) sqlite3_finalize(stmt);
        if (db) sqlite3_close_v2(db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Prepare(sqlite3_stmt*& stmt, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            Log::Error("Settings: cannot prepare '{}': {}", sql, ErrorText(db));
    }
};

// Resets the statement when the scope ends, so its read lock never outlives the call.
struct Use {
    sqlite3_stmt* stmt;
    ~Use() {
        if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
};

// Bound without a copy: every statement is reset and its bindings cleared (Use) before the text
// it was given goes away.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind NULL, not an empty text.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) { BindText(stmt, 1, key); }

// Runs a prepared statement without rows; false with SQLite's message when it fails.
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
    if (!stmt) {
        error = "the statement could not be prepared";
        return false;
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) return true;
    error = ErrorText(db);
    return false;
}

// One write, delete or clear, kept as data so that the store can replay the writes of a frame in
// memory should the file refuse their commit. The strings keep their memory from frame to frame.
struct Change {
    enum class Kind { Write, Remove, RemoveAll };
    Kind kind = Kind::Write;
    ValueType type = ValueType::Int;
    std::string key;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
    // False while the change waits in the frame's list for the frame's end.
    bool applied = true;
};

const char* WhatOf(Change::Kind kind) { return kind == Change::Kind::Write ? "writing" : "deleting"; }
std::string_view KeyOf(const Change& change) {
    return change.kind == Change::Kind::RemoveAll ? std::string_view("every key") : std::string_view(change.key);
}

int Apply(Connection& c, const Change& change) {
    switch (change.kind) {
        case Change::Kind::Write: {
            if (!c.set) return SQLITE_MISUSE;
            Use use{c.set};
            BindKey(c.set, change.key);
            sqlite3_bind_int(c.set, 2, static_cast<int>(change.type));
            switch (change.type) {
                case ValueType::Int: sqlite3_bind_int64(c.set, 3, change.integer); break;
                case ValueType::Float: sqlite3_bind_double(c.set, 3, change.real); break;
                case ValueType::String: BindText(c.set, 3, change.text); break;
            }
            return sqlite3_step(c.set);
        }
        case Change::Kind::Remove: {
            if (!c.remove) return SQLITE_MISUSE;
            Use use{c.remove};
            BindKey(c.remove, change.key);
            return sqlite3_step(c.remove);
        }
        case Change::Kind::RemoveAll: {
            if (!c.clear) return SQLITE_MISUSE;
            Use use{c.clear};
            return sqlite3_step(c.clear);
        }
    }
    return SQLITE_MISUSE;
}

}  // namespace

struct SettingsStore::Impl {
    std::unique_ptr<Connection> conn;
    std::filesystem::path file;
    bool persistent = false;
    // Set while the file cannot take our writes; the values live in memory meanwhile.
    std::string problem;
    // False when trying again could overwrite a save we never read (or one a newer build wrote).
    bool canRetry = false;
    std::chrono::steady_clock::time_point nextRetry;
    bool inFrame = false;
    bool inTransaction = false;
    // The writes of the open transaction, to replay in memory should its commit fail: the first
    // `uncommittedCount` entries, one per key (a later write of a key takes its entry), after at
    // most one clear at the front. Entries past the count are kept for their memory.
    std::vector<Change> uncommitted;
    std::size_t uncommittedCount = 0;
    // Some of those entries have not reached SQLite yet. Inside a frame a change only takes its
    // entry; the entries go to SQLite when the frame ends (or when something must read SQLite
    // itself), so a key written many times in one frame (the coins, at every strike of a big
    // battle) is written once. The commit is at the frame's end either way, so nothing is kept
    // longer away from the file than before.
    bool unapplied = false;

    explicit Impl(sqlite3* database) : conn(std::make_unique<Connection>(database)) {}

    const char* Where() const { return persistent ? file.c_str() : "memory"; }

    void ReportFailure(const char* what, std::string_view key, int rc) const {
        Log::Error("Settings: {} '{}' failed in {}: {} (code {})", what, key, Where(), ErrorText(conn->db), rc);
    }

    // Calls `read` with the row's value column when the key holds a value of `type`.
    template <class F>
    void Read(std::string_view key, ValueType type, F&& read) const {
        sqlite3_stmt* get = conn->get;
        if (!get) return;
        Use use{get};
        BindKey(get, key);
        int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) {
            if (sqlite3_column_int(get, 0) == static_cast<int>(type)) read(get);
        } else if (rc != SQLITE_DONE) {
            ReportFailure("reading", key, rc);
        }
    }

    // The entry a change of `key` is written into: the key's own entry in the open transaction, or
    // a fresh one at the end. A clear makes every earlier entry moot.
    Change& EntryFor(Change::Kind kind, std::string_view key) {
        if (kind == Change::Kind::RemoveAll) {
            uncommittedCount = 0;
        } else {
            for (std::size_t i = 0; i < uncommittedCount; ++i) {
                Change& entry = uncommitted[i];
                if (entry.kind != Change::Kind::RemoveAll && entry.key == key) {
                    entry.kind = kind;
                    return entry;
                }
            }
        }
        if (uncommittedCount == uncommitted.size()) uncommitted.emplace_back();
        Change& entry = uncommitted[uncommittedCount++];
        entry.kind = kind;
        entry.key.assign(key);
        return entry;
    }

    // The frame's changes take the kept entries in the order they come, so a long text (the quests')
    // may land on an entry that never held one: it takes the memory of an entry whose text is not
    // in use instead of growing its own.
    void RoomForText(Change& change, std::size_t size) {
        if (change.text.capacity() >= size) return;
        for (std::size_t i = 0; i < uncommitted.size(); ++i) {
            Change& other = uncommitted[i];
            const bool inUse =
                i < uncommittedCount && other.kind == Change::Kind::Write && other.type == ValueType::String;
            if (&other != &change && !inUse && other.text.capacity() >= size) {
                change.text.swap(other.text);
                return;
            }
        }
    }

    // Whether the frame's list decides what a read of `key` answers: it touched the key last, or it
    // cleared the store and has not written the key since. `write` is then its write of the key
    // (of whatever type), or null for a delete or a clear. False: SQLite knows.
    bool Decides(std::string_view key, const Change*& write) const {
        write = nullptr;
        bool cleared = false;
        for (std::size_t i = 0; i < uncommittedCount; ++i) {
            const Change& entry = uncommitted[i];
            if (entry.kind == Change::Kind::RemoveAll) {
                cleared = true;
            } else if (entry.key == key) {
                if (entry.kind == Change::Kind::Write) write = &entry;
                return true;
            }
        }
        return cleared;
    }

    // Hands the changes still waiting in the frame's list to SQLite: into the frame's transaction
    // for a file, one by one for memory. A change the file refuses sends the store to memory with
    // every change of the frame, as a refused write always did.
    void ApplyPending() {
        if (!unapplied) return;
        unapplied = false;
        if (persistent && !inTransaction) {
            std::string error;
            if (!Run(conn->db, conn->begin, error)) {
                FallBackToMemory("cannot begin a write: " + error);
                return;
            }
            inTransaction = true;
        }
        for (std::size_t i = 0; i < uncommittedCount; ++i) {
            Change& change = uncommitted[i];
            if (change.applied) continue;
            change.applied = true;
            const int rc = Apply(*conn, change);
            if (rc == SQLITE_DONE) continue;
            ReportFailure(WhatOf(change.kind), KeyOf(change), rc);
            if (persistent) {
                FallBackToMemory(fmt::format("{} '{}': {}", WhatOf(change.kind), KeyOf(change), ErrorText(conn->db)));
                return;
            }
        }
        // In memory the list was only the frame's waiting room.
        if (!persistent) uncommittedCount = 0;
    }

    // Every change goes through here. Inside a frame it waits in the frame's list (ApplyPending);
    // outside, it is written at once. When the file refuses it, the store carries on in memory with
    // the change applied. `fill` writes the value into the change.
    template <class Fill>
    void Mutate(const char* what, Change::Kind kind, std::string_view key, const Fill& fill) {
        if (!conn->db) return;
        if (inFrame) {
            Change& change = EntryFor(kind, key);
            fill(change);
            change.applied = false;
            unapplied = true;
            return;
        }
        ApplyPending();
        // Outside a transaction the entry is only the change's carrier: nothing waits to be replayed.
        const std::size_t countBefore = uncommittedCount;
        Change& change = EntryFor(kind, key);
        fill(change);
        change.applied = true;
        const int rc = Apply(*conn, change);
        if (rc == SQLITE_DONE) {
            if (!inTransaction) uncommittedCount = countBefore;
            return;
        }
        ReportFailure(what, key, rc);
        if (!persistent) {
            uncommittedCount = countBefore;
            return;
        }
        FallBackToMemory(fmt::format("{} '{}': {}", what, key, ErrorText(conn->db)));
    }

    bool Commit() {
        const bool wasPersistent = persistent;
        ApplyPending();
        if (wasPersistent && !persistent) return false;  // the file refused a change of the frame
        if (!inTransaction) return true;
        inTransaction = false;
        std::string error;
        if (Run(conn->db, conn->commit, error)) {
            uncommittedCount = 0;
            return true;
        }
        FallBackToMemory("cannot commit: " + error);
        return false;
    }

    // The file stays as it was at the last commit; this run's values, including the changes not yet
    // committed, continue in memory.
    void FallBackToMemory(const std::string& reason) {
        if (!persistent) return;
        Rollback(conn->db);
        inTransaction = false;
        sqlite3* memory = OpenMemory();
        std::string error;
        canRetry = memory && CopyRows(conn->db, memory, error);
        if (!canRetry) Log::Error("Settings: cannot take the saved values into memory: {}", error);
        auto fresh = std::make_unique<Connection>(memory);
        for (std::size_t i = 0; i < uncommittedCount; ++i) Apply(*fresh, uncommitted[i]);
        uncommittedCount = 0;
        unapplied = false;
        conn = std::move(fresh);
        persistent = false;
        SetProblem(reason);
    }

    void SetProblem(const std::string& reason) {
        problem = "progress cannot be saved: " + reason;
        nextRetry = std::chrono::steady_clock::now() + kRetryInterval;
        Log::Error("Settings: {} ({}); playing on in memory{}", problem, file.string(),
                   canRetry ? ", trying again later" : "");
    }

    bool RetrySaving() {
        if (persistent) return true;
        if (!canRetry || file.empty()) return false;
        nextRetry = std::chrono::steady_clock::now() + kRetryInterval;
        OpenResult result = OpenOrReplace(file);
        if (result.failure == OpenFailure::Newer) canRetry = false;
        std::string error = result.reason;
        if (result.db && CopyRows(conn->db, result.db, error)) {
            conn = std::make_unique<Connection>(result.db);
            persistent = true;
            problem.clear();
            Log::Info("Settings: progress is saved again in {}", file.string());
            return true;
        }
        if (result.db) sqlite3_close_v2(result.db);
        Log::Warning("Settings: still cannot save to {}: {}", file.string(), error);
        return false;
    }
};

SettingsStore::SettingsStore() : m_impl(std::make_unique<Impl>(OpenMemory())) {}

SettingsStore::SettingsStore(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    OpenResult result;
    if (file.empty()) {
        // SQLite would quietly open a private temporary file, which looks saved but is not.
        result = {nullptr, OpenFailure::Blocked, "no file name given"};
    } else if (ec) {
        result = {nullptr, OpenFailure::Blocked,
                  fmt::format("cannot create folder {}: {}", file.parent_path().string(), ec.message())};
    } else {
        result = OpenOrReplace(file);
    }
    if (result.db) {
        m_impl = std::make_unique<Impl>(result.db);
        m_impl->file = file;
        m_impl->persistent = true;
        return;
    }
    m_impl = std::make_unique<Impl>(OpenMemory());
    m_impl->file = file;
    if (file.empty()) {
        Log::Error("Settings: no file given; settings are kept in memory for this run and will not be saved");
        return;
    }
    // Play on with what the file holds, when it can be read at all; only then may a later retry
    // write this run's values back over it.
    std::string readError;
    bool exists = std::filesystem::exists(file, ec);
    if (result.failure == OpenFailure::Newer) {
        m_impl->canRetry = false;
    } else if (!exists) {
        m_impl->canRetry = true;
    } else if (m_impl->conn->db && ReadSnapshot(file, m_impl->conn->db, readError)) {
        m_impl->canRetry = true;
        Log::Info("Settings: read the saved values from {}", file.string());
    } else {
        m_impl->canRetry = false;
        Log::Error("Settings: cannot read {} ({}); it is left as it is", file.string(), readError);
    }
    m_impl->SetProblem(result.reason);
    Log::Error("Settings: cannot use {}; settings are kept in memory for now", file.string());
}

SettingsStore::~SettingsStore() {
    if (m_impl) m_impl->Commit();
}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    return std::make_unique<SettingsStore>(file);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() { return std::make_unique<SettingsStore>(); }

void SettingsStore::OnFrameStart() { m_impl->inFrame = true; }

void SettingsStore::OnFrameEnd() {
    m_impl->inFrame = false;
    m_impl->Commit();
    if (!m_impl->persistent && m_impl->canRetry && std::chrono::steady_clock::now() >= m_impl->nextRetry)
        m_impl->RetrySaving();
}

bool SettingsStore::Flush() { return m_impl->Commit(); }

bool SettingsStore::RetrySaving() { return m_impl->RetrySaving(); }

const std::string& SettingsStore::SaveProblem() const { return m_impl->problem; }

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (const Change* write = nullptr; m_impl->Decides(key, write))
        return write && write->type == ValueType::Int ? static_cast<std::int32_t>(write->integer) : defaultValue;
    std::int32_t out = defaultValue;
    m_impl->Read(key, ValueType::Int, [&](sqlite3_stmt* stmt) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            out = static_cast<std::int32_t>(v);
    });
    return out;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (const Change* write = nullptr; m_impl->Decides(key, write)) {
        if (!write || write->type != ValueType::Float) return defaultValue;
        // As SQLite gives it back: any NaN comes out as the quiet one.
        return std::isnan(write->real) ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(write->real);
    }
    float out = defaultValue;
    m_impl->Read(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
        // SQLite stores NaN as NULL.
        out = sqlite3_column_type(stmt, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                          : static_cast<float>(sqlite3_column_double(stmt, 1));
    });
    return out;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Change* write = nullptr; m_impl->Decides(key, write))
        return write && write->type == ValueType::String ? write->text : std::string(defaultValue);
    std::string out(defaultValue);
    m_impl->Read(key, ValueType::String, [&](sqlite3_stmt* stmt) {
        const void* bytes = sqlite3_column_blob(stmt, 1);
        int size = sqlite3_column_bytes(stmt, 1);
        out.assign(bytes ? static_cast<const char*>(bytes) : "", static_cast<std::size_t>(size));
    });
    return out;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    m_impl->Mutate("writing", Change::Kind::Write, key, [value](Change& c) {
        c.type = ValueType::Int;
        c.integer = value;
    });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    m_impl->Mutate("writing", Change::Kind::Write, key, [value](Change& c) {
        c.type = ValueType::Float;
        c.real = static_cast<double>(value);
    });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    m_impl->Mutate("writing", Change::Kind::Write, key, [this, value](Change& c) {
        c.type = ValueType::String;
        m_impl->RoomForText(c, value.size());
        c.text.assign(value);
    });
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (const Change* write = nullptr; m_impl->Decides(key, write)) return write != nullptr;
    Connection& c = *m_impl->conn;
    if (!c.has) return false;
    Use use{c.has};
    BindKey(c.has, key);
    int rc = sqlite3_step(c.has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) m_impl->ReportFailure("looking up", key, rc);
    return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(std::string_view key) {
    m_impl->Mutate("deleting", Change::Kind::Remove, key, [](Change&) {});
}

void SettingsStore::DeleteAll() {
    m_impl->Mutate("deleting", Change::Kind::RemoveAll, "every key", [](Change&) {});
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> out;
    m_impl->ApplyPending();
    Connection& c = *m_impl->conn;
    if (!c.keys) return out;
    Use use{c.keys};
    int rc;
    while ((rc = sqlite3_step(c.keys)) == SQLITE_ROW) {
        const void* bytes = sqlite3_column_blob(c.keys, 0);
        out.emplace_back(bytes ? static_cast<const char*>(bytes) : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(c.keys, 0)));
    }
    if (rc != SQLITE_DONE) m_impl->ReportFailure("listing", "keys", rc);
    return out;
}

const std::filesystem::path& SettingsStore::File() const {
    static const std::filesystem::path none;
    return m_impl->persistent ? m_impl->file : none;
}

bool SettingsStore::IsPersistent() const { return m_impl->persistent; }

}  // namespace platform
