/*
 * Keeps devices and entries in one SQLite file through a single connection. The constructor opens
 * and checks the file, moves an unusable one aside and starts a new one, then prepares the
 * statements that later calls reuse. A call that reads or writes data locks m_mutex, binds its
 * values, steps its statement and resets it through Use, so calls run one at a time. A failed step
 * ends in a StoreError with SQLite's message.
 */
#include "leaderboard/service/SqliteLeaderboardStore.h"
#include "platform/storage/SqliteQueries.h"

#include "leaderboard/service/ServiceLog.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <optional>
#include <system_error>

namespace tarnhold::leaderboard {

namespace {

// SQLite leaves the handle null after a failed open only when it could not allocate it.
std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

using platform::sqlite::Exec;
using platform::sqlite::QueryInt;
using platform::sqlite::QueryText;

// Ties are broken by identity so that both back ends agree (a Redis sorted set orders equal
// scores by member); the index covers both orders.
constexpr const char* kSchema =
    "CREATE TABLE devices (identity TEXT PRIMARY KEY NOT NULL, issued INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE entries (board TEXT NOT NULL, identity TEXT NOT NULL, username TEXT NOT NULL,"
    "  score INTEGER NOT NULL, extra TEXT NOT NULL, updated INTEGER NOT NULL,"
    "  PRIMARY KEY (board, identity)) WITHOUT ROWID;"
    "CREATE INDEX entries_rank ON entries (board, score, identity);";

// Decides what the constructor does with the file: Damaged has it moved aside and replaced,
// Blocked leaves it in place and gives up.
enum class Failure { None, Damaged, Blocked };

// Holds either an open db, which the receiver must close, or a null db with a failure and its
// reason.
struct Opened {
    sqlite3* db = nullptr;
    Failure failure = Failure::None;
    std::string reason;
};

// SQLite wants the handle closed even after a failed open. Callers build the reason as an
// argument, so the error text is read before the close.
Opened Fail(sqlite3* db, Failure failure, std::string reason) {
    if (db) sqlite3_close_v2(db);
    return {nullptr, failure, std::move(reason)};
}

Opened FailFrom(sqlite3* db, int rc, const std::string& what) {
    return Fail(db, IsBusy(rc) ? Failure::Blocked : Failure::Damaged, fmt::format("{}: {}", what, ErrorText(db)));
}

Opened OpenFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Asked before the open, because SQLITE_OPEN_CREATE makes a missing file and the answer would
    // then be yes in both cases.
    bool existed = std::filesystem::exists(file, ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return Fail(db, existed ? Failure::Damaged : Failure::Blocked, fmt::format("cannot open: {}", ErrorText(db)));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    // SQLite reads the file lazily, so a file that is no database at all can pass the open and
    // fail only at this first query. A sound database answers with the single word ok.
    std::optional<std::string> check = QueryText(db, "PRAGMA quick_check;", rc);
    if (!check) return FailFrom(db, rc, "integrity check failed");
    if (*check != "ok") {
        // Cut and flattened so that the report fits on one log line.
        constexpr std::size_t kReportLength = 160;
        if (check->size() > kReportLength) *check = check->substr(0, kReportLength) + "...";
        for (char& c : *check)
            if (c == '\n') c = ' ';
        return Fail(db, Failure::Damaged, "integrity check: " + *check);
    }
    // Each query runs only if the one before it succeeded, so rc and SQLite's message still belong
    // to the first failure when FailFrom reads them.
    std::optional<std::int64_t> appId = QueryInt(db, "PRAGMA application_id;", rc);
    std::optional<std::int64_t> version = appId ? QueryInt(db, "PRAGMA user_version;", rc) : std::nullopt;
    std::optional<std::int64_t> tables = version ? QueryInt(db, "SELECT count(*) FROM sqlite_schema;", rc) : std::nullopt;
    if (!tables) return FailFrom(db, rc, "cannot read the header");
    // A new file has application_id 0 and no tables. With tables present, 0 means that another
    // program made the file, and the next check refuses it.
    bool fresh = *appId == 0 && *tables == 0;
    if (!fresh && *appId != SqliteLeaderboardStore::kApplicationId)
        return Fail(db, Failure::Damaged, fmt::format("not a leaderboard file (application_id {})", *appId));
    if (!fresh && *version > SqliteLeaderboardStore::kSchemaVersion)
        return Fail(db, Failure::Damaged, fmt::format("written by a newer version (schema {}, this build knows {})",
                                                      *version, SqliteLeaderboardStore::kSchemaVersion));

    // Same trade as the settings store: a commit is in the operating system's hands when the call
    // returns; only power loss before the next checkpoint can take it.
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode = WAL;", rc);
    if (!mode) return FailFrom(db, rc, "cannot switch to WAL");
    if (*mode != "wal") ServiceLogger().warn("Leaderboard: {} keeps journal mode '{}'", file.string(), *mode);
    std::string error;
    if (!Exec(db, "PRAGMA synchronous = NORMAL;", error))
        return Fail(db, Failure::Damaged, "cannot set synchronous mode: " + error);

    if (fresh) {
        // Tables and header numbers are committed together. If the tables could land alone, the
        // next start would find application_id 0 with tables present and reject the file as
        // foreign. BEGIN IMMEDIATE takes the write lock at once, not at the first CREATE.
        std::string create = fmt::format("BEGIN IMMEDIATE; {} PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT;",
                                         kSchema, SqliteLeaderboardStore::kApplicationId,
                                         SqliteLeaderboardStore::kSchemaVersion);
        if (!Exec(db, create.c_str(), error)) {
            std::string ignored;
            Exec(db, "ROLLBACK;", ignored);
            rc = sqlite3_errcode(db);
            return Fail(db, IsBusy(rc) ? Failure::Blocked : Failure::Damaged, "cannot create the tables: " + error);
        }
    }
    return {db, Failure::None, {}};
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so text may go away before the step. Parameter
// numbers start at 1, unlike the column numbers in ColumnText.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The blob pointer is null for an empty value, hence the fallback. The size is asked for after the
// pointer, the order SQLite documents, and keeps zero bytes inside the text.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const void* bytes = sqlite3_column_blob(stmt, column);
    return std::string(bytes ? static_cast<const char*>(bytes) : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

// Owns the connection and the prepared statements. They carry bindings and a cursor between calls,
// so they may be used only while m_mutex is held.
struct SqliteLeaderboardStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* addIdentity = nullptr;
    sqlite3_stmt* hasIdentity = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* topDescending = nullptr;
    sqlite3_stmt* topAscending = nullptr;

    explicit Impl(sqlite3* database) : db(database) {
        Prepare(addIdentity, "INSERT INTO devices (identity, issued) VALUES (?1, ?2) ON CONFLICT DO NOTHING;");
        Prepare(hasIdentity, "SELECT 1 FROM devices WHERE identity = ?1;");
        // One row per board and identity: a second upload replaces the first entirely, even when
        // its score is lower.
        Prepare(put,
                "INSERT INTO entries (board, identity, username, score, extra, updated) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                "ON CONFLICT (board, identity) DO UPDATE SET username = excluded.username, score = excluded.score, "
                "extra = excluded.extra, updated = excluded.updated;");
        // Score and identity run in the same direction in both queries, so entries_rank can be
        // walked backwards here and forwards for the ascending one, without a sort.
        Prepare(topDescending,
                "SELECT username, score, extra FROM entries WHERE board = ?1 ORDER BY score DESC, identity DESC LIMIT ?2;");
        Prepare(topAscending,
                "SELECT username, score, extra FROM entries WHERE board = ?1 ORDER BY score ASC, identity ASC LIMIT ?2;");
    }
    ~Impl() {
        for (sqlite3_stmt* stmt : {addIdentity, hasIdentity, put, topDescending, topAscending}) sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Prepare(sqlite3_stmt*& stmt, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(fmt::format("cannot prepare a statement: {}", ErrorText(db)));
    }

    // Resets the statement when the scope ends, so no read lock outlives the call.
    struct Use {
        sqlite3_stmt* stmt;
        ~Use() {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    };

    // The message is built before unwinding reaches Use, so the reset cannot change the error text
    // first.
    [[noreturn]] void Throw(const char* what, int rc) const {
        throw StoreError(fmt::format("{} failed: {} (code {})", what, ErrorText(db), rc));
    }
};

SqliteLeaderboardStore::SqliteLeaderboardStore(const std::filesystem::path& file) : m_file(file) {
    if (file.empty()) throw StoreError("no leaderboard file given");
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) throw StoreError(fmt::format("cannot create folder {}: {}", file.parent_path().string(), ec.message()));
    Opened opened = OpenFile(file);
    // Only a damaged file is moved. A blocked one stays where it is and ends in the throw below,
    // so a file that another process is using is not taken from it. Fail has already closed the
    // handle, which matters where open files cannot be renamed.
    if (opened.failure == Failure::Damaged) {
        std::filesystem::path movedTo;
        if (!platform::sqlite::MoveAside(file, movedTo, ec))
            throw StoreError(fmt::format("{} is unusable ({}) and cannot be moved aside: {}", file.string(),
                                         opened.reason, ec.message()));
        ServiceLogger().error("Leaderboard: {} is unusable ({}); moved it to {} and started a fresh leaderboard", file.string(),
                      opened.reason, movedTo.string());
        // A second failure of either kind is not retried and throws below.
        opened = OpenFile(file);
    }
    if (!opened.db) throw StoreError(fmt::format("cannot use {}: {}", file.string(), opened.reason));
    m_impl = std::make_unique<Impl>(opened.db);
}

SqliteLeaderboardStore::~SqliteLeaderboardStore() = default;

bool SqliteLeaderboardStore::AddIdentity(const std::string& identity) {
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* stmt = m_impl->addIdentity;
    // Declared after the lock, so it is destroyed first and the statement is reset while the mutex
    // is still held.
    Impl::Use use{stmt};
    BindText(stmt, 1, identity);
    sqlite3_bind_int64(stmt, 2, NowSeconds());
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) m_impl->Throw("recording an identity", rc);
    // ON CONFLICT DO NOTHING also ends in SQLITE_DONE, so the change count tells a new identity
    // (1) from a known one (0). The mutex keeps another call's count from slipping in between.
    return sqlite3_changes(m_impl->db) == 1;
}

bool SqliteLeaderboardStore::HasIdentity(const std::string& identity) {
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* stmt = m_impl->hasIdentity;
    Impl::Use use{stmt};
    BindText(stmt, 1, identity);
    int rc = sqlite3_step(stmt);
    // A row means the identity is known and SQLITE_DONE that it is not; other codes are failures
    // and must not pass for "unknown".
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) m_impl->Throw("looking up an identity", rc);
    return rc == SQLITE_ROW;
}

void SqliteLeaderboardStore::Put(const std::string& board, const std::string& identity, const std::string& username,
                                 std::int32_t score, const std::string& extra) {
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* stmt = m_impl->put;
    Impl::Use use{stmt};
    BindText(stmt, 1, board);
    BindText(stmt, 2, identity);
    BindText(stmt, 3, username);
    sqlite3_bind_int(stmt, 4, score);
    BindText(stmt, 5, extra);
    sqlite3_bind_int64(stmt, 6, NowSeconds());
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) m_impl->Throw("storing an entry", rc);
}

std::vector<Entry> SqliteLeaderboardStore::Top(const std::string& board, bool ascending, int limit) {
    std::vector<Entry> out;
    // SQLite takes a negative LIMIT as no limit, so such a value must not reach the query.
    if (limit <= 0) return out;
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* stmt = ascending ? m_impl->topAscending : m_impl->topDescending;
    Impl::Use use{stmt};
    BindText(stmt, 1, board);
    sqlite3_bind_int(stmt, 2, limit);
    int rc;
    // The loop also ends on an error, which the check after it turns into a throw, so a list cut
    // short by a failure is never returned.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Entry entry;
        entry.rank = static_cast<int>(out.size()) + 1;
        entry.username = ColumnText(stmt, 0);
        entry.score = sqlite3_column_int(stmt, 1);
        entry.extra = ColumnText(stmt, 2);
        out.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) m_impl->Throw("reading a leaderboard", rc);
    return out;
}

void SqliteLeaderboardStore::Ping() {
    // Uses the same connection as the other calls, so it waits for a running one to finish.
    std::lock_guard lock(m_mutex);
    int rc = 0;
    if (!QueryText(m_impl->db, "SELECT 1;", rc)) m_impl->Throw("reaching the leaderboard file", rc);
}

}  // namespace tarnhold::leaderboard
