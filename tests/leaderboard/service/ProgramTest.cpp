// The tarnhold-leaderboard program as an operator starts it.
#include <httplib.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable. It passes the test's own environment on
// to the child.
extern char** environ;

namespace {

// A pid of -1 means nothing was started. The caller must reap the process with Wait and close out,
// the read end of the pipe to the child's standard output.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child Spawn(std::vector<std::string> args) {
    args.insert(args.begin(), TARNHOLD_LEADERBOARD_PROGRAM);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child, in the order they are added. Standard output goes to the
    // pipe and error messages are discarded.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change until posix_spawn has
    // returned. The list must end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds this write end, a child that exits without printing would not give
    // FirstLine an end of file.
    close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// The first line of the program's output, waiting at most 10 s for it.
std::string FirstLine(int fd) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline is checked regularly. On end of file or
        // timeout the caller gets the part read so far, possibly nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line.push_back(c);
    }
    return line;
}

// Exit status, waiting at most 10 s; -1 if it did not end (it is killed then).
int Wait(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        // Death by a signal also gives -1, so a result of 0 proves a normal exit.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    // Reaps the killed child so that no zombie is left behind.
    waitpid(pid, &status, 0);
    return -1;
}

TEST(LeaderboardProgram, SaysWhereItListensOnLoopbackServesAndStopsOnSigterm) {
    const auto folder = std::filesystem::temp_directory_path() / ("tarnhold-lb-program-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // Port 0 lets the system choose a free port, which the test then reads from the first output
    // line. Waiting for that line also ensures that the server is listening before the client
    // connects.
    Child child = Spawn({"--public-key", "main", "--port", "0", "--data-dir", folder.string()});
    ASSERT_GT(child.pid, 0);
    const std::string line = FirstLine(child.out);
    const std::string prefix = "listening on 127.0.0.1:";
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    const std::string port = line.substr(prefix.size());
    // Checked first because std::stoi throws on text without a number.
    ASSERT_TRUE(!port.empty() && port.find_first_not_of("0123456789") == std::string::npos) << line;
    httplib::Client client("127.0.0.1", std::stoi(port));
    client.set_read_timeout(5, 0);
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(Wait(child.pid), 0);
    close(child.out);
    EXPECT_TRUE(std::filesystem::exists(folder / "leaderboard.db"));
    std::filesystem::remove_all(folder);
}

TEST(LeaderboardProgram, ABadCommandLineExitsWithTwo) {
    // The cases are no public key at all, a key with braces, a port above 65535, a Redis address
    // without a port, and an unknown option.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"--public-key", "a{b}"}, {"--port", "70000", "--public-key", "k"},
                                          {"--public-key", "k", "--redis", "nohostport"}, {"--public-key", "k", "--frobnicate"}}) {
        Child child = Spawn(args);
        ASSERT_GT(child.pid, 0);
        // The empty case needs its own message, since back() must not be called on an empty
        // vector.
        EXPECT_EQ(Wait(child.pid), 2) << (args.empty() ? "no arguments" : args.back());
        close(child.out);
    }
}

}  // namespace
