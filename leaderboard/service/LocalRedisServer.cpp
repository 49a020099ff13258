/*
 * Runs a redis-server child process on a loopback port and removes it again with its folder. Start
 * finds the program, makes a temporary folder, then picks a port, spawns the child and polls it
 * with PING until it answers. The object returned owns the process and the folder, and its
 * destructor ends the first before deleting the second.
 */
#include "leaderboard/service/LocalRedisServer.h"

#include <hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; it hands the child our own environment.
extern char** environ;

namespace tarnhold::leaderboard {

namespace {

bool Answers(int port) {
    // 200000 microseconds, so connecting and the PING may each take 0.2 s before the attempt
    // counts as unanswered.
    timeval tv{0, 200000};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port, tv);
    bool ok = false;
    if (c && !c->err) {
        redisSetTimeout(c, tv);
        if (auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"))) {
            // A ready server answers PING with a status reply; an error reply does not count as
            // ready.
            ok = reply->type == REDIS_REPLY_STATUS;
            freeReplyObject(reply);
        }
    }
    if (c) redisFree(c);
    return ok;
}

bool Exited(pid_t pid) {
    int status = 0;
    // WNOHANG makes this a poll: waitpid gives 0 while the child runs and its pid once it has
    // ended, which also reaps it.
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // sin_port is still 0 from the initialisation, which asks the kernel for a free port;
    // getsockname then tells which one. On failure the result stays 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

std::filesystem::path LocalRedisServer::Program() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        // For "/usr/bin:/bin" the first round takes 8 characters from 0 and the second starts at
        // 9. There end is npos, and substr cuts the oversized length at the end of the text.
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / "redis-server";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

std::unique_ptr<LocalRedisServer> LocalRedisServer::Start(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<LocalRedisServer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const std::filesystem::path program = Program();
    if (program.empty()) return fail("redis-server is not installed");
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char folderTemplate[] = "/tmp/tarnhold-redis-XXXXXX";
    if (!mkdtemp(folderTemplate)) return fail("cannot create a folder for redis-server");
    const std::filesystem::path folder = folderTemplate;

    // Another process may take the port between FreeLoopbackPort and redis binding it; try again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int port = FreeLoopbackPort();
        if (port == 0) continue;
        // An empty save rule and no append-only file keep data off the disk. Without daemonizing,
        // the spawned pid stays that of the server itself, which kill and waitpid rely on.
        std::vector<std::string> args = {program.string(), "--port", std::to_string(port), "--bind", "127.0.0.1",
                                         "--save", "", "--appendonly", "no", "--dir", folder.string(),
                                         "--daemonize", "no", "--loglevel", "warning", "--logfile", (folder / "redis.log").string()};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change until the spawn is done.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) break;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until && !Exited(pid)) {
            // Uses new because the constructor is private and out of make_unique's reach. From
            // here the object owns the process and the folder.
            if (Answers(port)) return std::unique_ptr<LocalRedisServer>(new LocalRedisServer(pid, port, folder));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return fail("redis-server did not start on a loopback port");
}

LocalRedisServer::~LocalRedisServer() {
    kill(m_pid, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    bool gone = false;
    // Exited is asked before the clock, so gone holds the latest answer when the loop ends. A
    // child already reaped is not signalled or waited for again.
    while (!(gone = Exited(m_pid)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!gone) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(m_folder, ec);
}

}  // namespace tarnhold::leaderboard
