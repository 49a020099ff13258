#pragma once
// The single-machine back end: one SQLite file in the data folder.
//
// The file follows the settings store's rules: WAL with synchronous=NORMAL (a written entry
// survives the process being killed once the request is answered), `PRAGMA quick_check` on open,
// its own application_id and schema version; a file that is corrupt, foreign or from a newer
// build is moved aside to `<name>.corrupt-<UTC time>` with an error line and a fresh file starts.
// All statements bind their values; no request text is ever part of SQL.

#include "leaderboard/service/LeaderboardStore.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace tarnhold::leaderboard {

class SqliteLeaderboardStore final : public LeaderboardStore {
public:
    /// File name inside the data folder.
    static constexpr const char* kFileName = "leaderboard.db";
    static constexpr std::int32_t kApplicationId = 0x544e4c42;  // "TNLB"
    static constexpr int kSchemaVersion = 1;

    /// Opens or creates `file` (and its folders). Throws StoreError when the file cannot be used
    /// even after moving a damaged one aside (no permission, in use, disk full).
    explicit SqliteLeaderboardStore(const std::filesystem::path& file);
    ~SqliteLeaderboardStore() override;

    bool AddIdentity(const std::string& identity) override;
    bool HasIdentity(const std::string& identity) override;
    void Put(const std::string& board, const std::string& identity, const std::string& username,
             std::int32_t score, const std::string& extra) override;
    std::vector<Entry> Top(const std::string& board, bool ascending, int limit) override;
    void Ping() override;
    const char* Name() const override { return "sqlite"; }

    const std::filesystem::path& File() const { return m_file; }

private:
    struct Impl;
    std::filesystem::path m_file;
    std::mutex m_mutex;  // one connection, its statements reused by every worker in turn
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tarnhold::leaderboard
