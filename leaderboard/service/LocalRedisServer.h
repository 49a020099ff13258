#pragma once
// A private redis-server on a free loopback port, for the service's tests and benchmarks and for
// trying the Redis back end on one machine. Nothing is persisted; the process ends with the object.
//
//   auto redis = LocalRedisServer::Start(&error);   // null when redis-server is not installed
//   RedisLeaderboardStore store({.address = redis->Address()});

#include "leaderboard/service/RedisLeaderboardStore.h"

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarnhold::leaderboard {

class LocalRedisServer {
public:
    /// The redis-server program found in PATH, or empty.
    static std::filesystem::path Program();
    /// Starts redis-server and waits (at most 5 s) until it answers; null with `error` set otherwise.
    static std::unique_ptr<LocalRedisServer> Start(std::string* error);
    /// Stops the server (SIGTERM, then SIGKILL after 2 s) and waits for it.
    ~LocalRedisServer();
    LocalRedisServer(const LocalRedisServer&) = delete;
    LocalRedisServer& operator=(const LocalRedisServer&) = delete;

    RedisAddress Address() const { return {"127.0.0.1", m_port}; }
    int Port() const { return m_port; }

private:
    LocalRedisServer(pid_t pid, int port, std::filesystem::path folder) : m_pid(pid), m_port(port), m_folder(std::move(folder)) {}
    pid_t m_pid;
    int m_port;
    std::filesystem::path m_folder;
};

/// A TCP port on 127.0.0.1 that was free a moment ago (bound to port 0, then released).
int FreeLoopbackPort();

}  // namespace tarnhold::leaderboard
