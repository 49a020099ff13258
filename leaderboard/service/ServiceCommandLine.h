#pragma once
// The command line of tarnhold-leaderboard:
//
//   tarnhold-leaderboard --public-key KEY [--public-key KEY2 ...] [--port PORT] [--bind ADDR]
//                        [--data-dir DIR | --redis HOST:PORT]
//
// --port 0 (the default) picks a free port; --bind defaults to 127.0.0.1; --data-dir defaults to
// the game's data folder; --redis switches from the SQLite file to a Redis server.

#include "leaderboard/service/LeaderboardServer.h"

#include <span>
#include <string>

namespace tarnhold::leaderboard {

struct ServiceCommandLine {
    ServerOptions server;
    StoreConfig store;
    bool help = false;
    std::string error;  ///< set when the line cannot be used; names the offending argument
};

ServiceCommandLine ParseServiceCommandLine(std::span<const char* const> args);

/// The --help text.
std::string ServiceUsage();

}  // namespace tarnhold::leaderboard
