#include "platform/storage/SettingsStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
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
    Damaged,  // corrupt, unreadable, foreign, or written by a newer build: move aside and start over
    Blocked,  // in use or no permission on the folder: leave the file alone, keep values in memory
};

struct OpenResult {
    sqlite3* db = nullptr;
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs a statement that returns at most one row and hands back its first column as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::string> out;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out = std::string();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return out;
}

std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& rc) {
    std::optional<std::string> text = QueryText(db, sql, rc);
    if (!text) return std::nullopt;
    return text->empty() ? 0 : std::strtoll(text->c_str(), nullptr, 10);
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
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

bool Migrate(sqlite3* db, int fromVersion, std::string& error) {
    if (fromVersion >= SettingsStore::kSchemaVersion) return true;
    if (!Exec(db, "BEGIN IMMEDIATE;", error)) return false;
    for (int v = fromVersion; v < SettingsStore::kSchemaVersion; ++v) {
        if (!Exec(db, kMigrations[v], error)) {
            std::string ignored;
            Exec(db, "ROLLBACK;", ignored);
            error = fmt::format("migration {} -> {}: {}", v, v + 1, error);
            return false;
        }
    }
    std::string pragmas = fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {};",
                                      SettingsStore::kApplicationId, SettingsStore::kSchemaVersion);
    if (!Exec(db, pragmas.c_str(), error) || !Exec(db, "COMMIT;", error)) {
        std::string ignored;
        Exec(db, "ROLLBACK;", ignored);
        return false;
    }
    return true;
}

OpenResult Fail(sqlite3* db, OpenFailure failure, std::string reason) {
    if (db) sqlite3_close_v2(db);
    return {nullptr, failure, std::move(reason)};
}

// A failure from the database itself: a busy file is in use elsewhere and must not be touched;
// anything else means the file cannot be trusted.
OpenResult FailFrom(sqlite3* db, int rc, const std::string& what) {
    OpenFailure failure = IsBusy(rc) ? OpenFailure::Blocked : OpenFailure::Damaged;
    return Fail(db, failure, fmt::format("{}: {}", what, ErrorText(db)));
}

OpenResult OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    bool existed = std::filesystem::exists(file, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // A file we cannot open at all is damaged for our purposes; a missing one we could not
        // create points at the folder, which moving things aside would not fix.
        return Fail(db, existed ? OpenFailure::Damaged : OpenFailure::Blocked,
                    fmt::format("cannot open: {}", ErrorText(db)));
    }
    sqlite3_extended_result_codes(db, 1);
    // Another instance of the game holding a write lock briefly must not look like corruption.
    sqlite3_busy_timeout(db, 2000);

    std::optional<std::string> check = QueryText(db, "PRAGMA quick_check;", rc);
    if (!check) return FailFrom(db, rc, "integrity check failed");
    if (*check != "ok") {
        // The report can list every damaged page; the first few words say enough for the log.
        constexpr std::size_t kReportLength = 160;
        if (check->size() > kReportLength) *check = check->substr(0, kReportLength) + "...";
        for (char& c : *check)
            if (c == '\n') c = ' ';
        return Fail(db, OpenFailure::Damaged, "integrity check: " + *check);
    }

    std::optional<std::int64_t> appId = QueryInt(db, "PRAGMA application_id;", rc);
    std::optional<std::int64_t> version = appId ? QueryInt(db, "PRAGMA user_version;", rc) : std::nullopt;
    std::optional<std::int64_t> tables =
        version ? QueryInt(db, "SELECT count(*) FROM sqlite_schema;", rc) : std::nullopt;
    if (!tables) return FailFrom(db, rc, "cannot read the header");

    if (*appId == 0 && *tables == 0) {
        // Brand new (or empty) file: it becomes ours below.
    } else if (*appId != SettingsStore::kApplicationId) {
        return Fail(db, OpenFailure::Damaged,
                    fmt::format("not a settings store (application_id {})", *appId));
    } else if (*version > SettingsStore::kSchemaVersion) {
        // Opening a newer layout with older code could mangle it; moving it aside keeps it intact.
        return Fail(db, OpenFailure::Damaged,
                    fmt::format("written by a newer version (schema {}, this build knows {})", *version,
                                SettingsStore::kSchemaVersion));
    }

    // WAL with synchronous=NORMAL: a commit is appended to the -wal file with write() before
    // sqlite3_step returns, so it sits in the operating system's page cache and survives the process
    // being killed at any later moment. Only the fsync is deferred to checkpoints, which matters for
    // power loss or a kernel crash alone; FULL would buy that with an fsync per write.
    std::string error;
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL;", rc);
    if (!mode) return FailFrom(db, rc, "cannot switch to WAL");
    if (*mode != "wal") Log::Warning("Settings: {} keeps journal mode '{}'", file.string(), *mode);
    if (!Exec(db, "PRAGMA synchronous = NORMAL;", error))
        return Fail(db, OpenFailure::Damaged, "cannot set synchronous mode: " + error);

    if (!Migrate(db, static_cast<int>(*version), error)) {
        rc = sqlite3_errcode(db);
        return Fail(db, IsBusy(rc) ? OpenFailure::Blocked : OpenFailure::Damaged, error);
    }
    return {db, OpenFailure::None, {}};
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Renames the file and its WAL companions to `<name>.corrupt-<time>[-n]`. The companions must go
// too: a stale -wal beside a fresh file would be replayed into it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    std::error_code ec;
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = fmt::format("{}-{}", base, n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error("Settings: cannot move {} aside: {}", file.string(), ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::rename(companion, target + suffix, ec);
            if (ec) std::filesystem::remove(companion, ec);
        }
    }
    movedTo = target;
    return true;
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

}  // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    std::filesystem::path file;
    bool persistent = false;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* keys = nullptr;

    explicit Impl(sqlite3* database) : db(database) {
        if (!db) return;
        Prepare(get, "SELECT type, value FROM settings WHERE key = ?1;");
        Prepare(has, "SELECT 1 FROM settings WHERE key = ?1;");
        Prepare(set,
                "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value;");
        Prepare(remove, "DELETE FROM settings WHERE key = ?1;");
        Prepare(clear, "DELETE FROM settings;");
        Prepare(keys, "SELECT key FROM settings ORDER BY key;");
    }
    ~Impl() {
        for (sqlite3_stmt* stmt : {get, has, set, remove, clear, keys}) sqlite3_finalize(stmt);
        if (db) sqlite3_close_v2(db);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Prepare(sqlite3_stmt*& stmt, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            Log::Error("Settings: cannot prepare '{}': {}", sql, ErrorText(db));
    }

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

    static void BindKey(sqlite3_stmt* stmt, std::string_view key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }

    void ReportFailure(const char* what, std::string_view key, int rc) const {
        Log::Error("Settings: {} '{}' failed in {}: {} (code {})", what, key,
                   persistent ? file.string() : std::string("memory"), ErrorText(db), rc);
    }

    // Calls `read` with the row's value column when the key holds a value of `type`.
    template <class F>
    void Read(std::string_view key, ValueType type, F&& read) const {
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

    template <class Bind>
    void Write(std::string_view key, ValueType type, Bind&& bindValue) {
        if (!set) return;
        Use use{set};
        BindKey(set, key);
        sqlite3_bind_int(set, 2, static_cast<int>(type));
        bindValue(set);
        int rc = sqlite3_step(set);
        if (rc != SQLITE_DONE) ReportFailure("writing", key, rc);
    }

    void Run(sqlite3_stmt* stmt, const char* what, std::string_view key) {
        if (!stmt) return;
        Use use{stmt};
        if (sqlite3_bind_parameter_count(stmt) > 0) BindKey(stmt, key);
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) ReportFailure(what, key, rc);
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
        result = OpenFile(file);
    }
    if (result.failure == OpenFailure::Damaged) {
        std::filesystem::path movedTo;
        if (MoveAside(file, movedTo)) {
            Log::Error("Settings: {} is unusable ({}); moved it to {} and started a fresh store",
                       file.string(), result.reason, movedTo.string());
            result = OpenFile(file);
        }
    }
    if (result.db) {
        m_impl = std::make_unique<Impl>(result.db);
        m_impl->file = file;
        m_impl->persistent = true;
        return;
    }
    Log::Error("Settings: cannot use {} ({}); settings are kept in memory for this run and will not be saved",
               file.string(), result.reason);
    m_impl = std::make_unique<Impl>(OpenMemory());
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    return std::make_unique<SettingsStore>(file);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() { return std::make_unique<SettingsStore>(); }

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::int32_t out = defaultValue;
    m_impl->Read(key, ValueType::Int, [&](sqlite3_stmt* stmt) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            out = static_cast<std::int32_t>(v);
    });
    return out;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    float out = defaultValue;
    m_impl->Read(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
        // SQLite stores NaN as NULL.
        out = sqlite3_column_type(stmt, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                          : static_cast<float>(sqlite3_column_double(stmt, 1));
    });
    return out;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string out(defaultValue);
    m_impl->Read(key, ValueType::String, [&](sqlite3_stmt* stmt) {
        const void* bytes = sqlite3_column_blob(stmt, 1);
        int size = sqlite3_column_bytes(stmt, 1);
        out.assign(bytes ? static_cast<const char*>(bytes) : "", static_cast<std::size_t>(size));
    });
    return out;
}

void SettingsStore::SetInt(std::string_view key, std::int32_t value) {
    m_impl->Write(key, ValueType::Int, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    m_impl->Write(key, ValueType::Float, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_double(stmt, 3, static_cast<double>(value));
    });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    m_impl->Write(key, ValueType::String, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool SettingsStore::HasKey(std::string_view key) const {
    Impl& impl = *m_impl;
    if (!impl.has) return false;
    Impl::Use use{impl.has};
    Impl::BindKey(impl.has, key);
    int rc = sqlite3_step(impl.has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl.ReportFailure("looking up", key, rc);
    return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(std::string_view key) { m_impl->Run(m_impl->remove, "deleting", key); }

void SettingsStore::DeleteAll() { m_impl->Run(m_impl->clear, "deleting", "every key"); }

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> out;
    Impl& impl = *m_impl;
    if (!impl.keys) return out;
    Impl::Use use{impl.keys};
    int rc;
    while ((rc = sqlite3_step(impl.keys)) == SQLITE_ROW) {
        const void* bytes = sqlite3_column_blob(impl.keys, 0);
        out.emplace_back(bytes ? static_cast<const char*>(bytes) : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(impl.keys, 0)));
    }
    if (rc != SQLITE_DONE) impl.ReportFailure("listing", "keys", rc);
    return out;
}

const std::filesystem::path& SettingsStore::File() const {
    static const std::filesystem::path none;
    return m_impl->persistent ? m_impl->file : none;
}

bool SettingsStore::IsPersistent() const { return m_impl->persistent; }

}  // namespace platform
