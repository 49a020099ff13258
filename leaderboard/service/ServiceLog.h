#pragma once
// The service's own log, on standard error: standard output belongs to whoever runs the service
// (the program's listening line, the game's bot lines).

#include <spdlog/logger.h>

namespace tarnhold::leaderboard {

/// Thread-safe; created on first use.
spdlog::logger& ServiceLogger();

}  // namespace tarnhold::leaderboard
