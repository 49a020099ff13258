#include "platform/storage/SqliteQueries.h"

#include <cstdlib>

namespace platform::sqlite {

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

}  // namespace platform::sqlite
