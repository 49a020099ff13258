/*
 * Runs one-value SQL queries in a single call and moves a damaged database file out of the way.
 * QueryInt builds on QueryText and both report through `rc`, while Exec copies SQLite's message
 * out before freeing it. No state is kept between calls.
 */
#include "platform/storage/SqliteQueries.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace platform::sqlite {

// Steps the statement once, so later rows are not read. A step that gives neither a row nor the
// end leaves its code in `rc` and yields nullopt. A NULL column reads as "", just like no row.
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

namespace {

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

}  // namespace

bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::error_code& ec) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    std::string target = base;
    // Tries base, then base-1, base-2 and so on until a name is free, so two moves within one
    // second keep both files.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = fmt::format("{}-{}", base, n);
    std::filesystem::rename(file, target, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code companionError;
        std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, companionError)) {
            // The suffix goes after the new name, so the moved database keeps its own WAL beside
            // it. A failure here does not change the result.
            std::filesystem::rename(companion, target + suffix, companionError);
            if (companionError) std::filesystem::remove(companion, companionError);
        }
    }
    movedTo = target;
    return true;
}

}  // namespace platform::sqlite
