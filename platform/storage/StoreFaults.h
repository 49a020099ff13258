#pragma once
// A test hook for the settings store's file: it counts the writes SQLite makes to the database and
// its journal, and can make the Nth of them (and every later one) fail as a full disk would, or kill
// the process right before it, as a power cut or a killed app would.
//
// Off unless asked for, in which case the store opens its file through a thin wrapper around the
// operating system's file layer. A test process calls Set(); the game picks up the environment
// variable TARNHOLD_STORE_FAULTS at its first store open:
//   "count"          count only; the total is logged when the process ends normally
//   "kill:N"         SIGKILL just before the Nth write
//   "full:N"         the Nth and every later write fail with "database or disk is full"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

class StoreFaults {
public:
    enum class Kind { None, Count, Kill, Full };
    struct Plan {
        Kind kind = Kind::None;
        std::int64_t at = 0;  ///< 1-based write number for Kill and Full
    };

    /// "count", "kill:N" or "full:N" (N >= 1); nothing for anything else.
    static std::optional<Plan> Parse(std::string_view text);
    static void Set(Plan plan);
    static Plan Current();
    /// Writes seen since the plan was set.
    static std::int64_t Writes();
    /// The SQLite file layer the store opens files with: nullptr (the default) unless a plan is set.
    static const char* VfsName();
};

}  // namespace platform
