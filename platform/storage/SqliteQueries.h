#pragma once
// Small SQLite steps shared by the stores built on SQLite (the settings store, the leaderboard
// service's store). `rc` receives SQLite's result code; SQLITE_OK when the statement ran.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::sqlite {

/// Runs a statement that returns at most one row and hands back its first column as text ("" when
/// there is no row); nullopt when it did not run.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc);
/// The same, read as an integer (0 when there is no row).
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& rc);
/// Runs SQL without results; false with SQLite's message in `error` when it fails.
bool Exec(sqlite3* db, const char* sql, std::string& error);

/// Renames a damaged database and its -wal and -shm companions to `<name>.corrupt-<UTC time>[-n]`,
/// never over an earlier one. The companions must go too: a stale WAL beside a fresh file would be
/// replayed into it. False with the reason in `ec` when the file itself cannot be moved.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::error_code& ec);

}  // namespace platform::sqlite
