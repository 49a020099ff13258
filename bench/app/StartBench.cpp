// Start to the first interactive frame as a player's launch takes it: the whole `tarnhold` process,
// from exec to exit, running a scenario of one frame. The scenario's first step runs only once the
// home screen's controls take presses, so the run covers loading, that frame, and quitting.
//
//   BM_StartToInteractive/display:offscreen   --headless --script one-frame.json --screenshot out.png
//                                             (the screenshot draws on the software rasteriser)
//   BM_StartToInteractive/display:headless    --headless --script one-frame.json
//
// Goals on the development machine: offscreen at most 0.5 s, headless at most 0.1 s (wall clock).
// Each repetition is one launch; the aggregates are over 10 launches. The save is a returning
// player's: one untimed launch first lays it down, and warms the driver's shader cache the way a
// player's first launch does. Counter "cpu_s" is the processor time the launch used (all its
// threads), which a loaded machine inflates less than the wall clock.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kOneFrameScenario = R"({"steps": [{"frames": 1}]})";

struct Launch {
    bool ok = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    std::string error;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The program straight from exec, without a shell in between; its output goes nowhere, as the
// log's cost to a terminal is not the game's.
Launch Run(const std::vector<std::string>& arguments) {
    Launch launch;
    std::vector<char*> argv;
    std::string program = TARNHOLD_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = arguments;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        launch.error = "cannot start " + program;
        return launch;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        launch.error = "lost the game's process";
        return launch;
    }
    launch.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    launch.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    launch.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!launch.ok) launch.error = "the game failed (status " + std::to_string(status) + ")";
    return launch;
}

void BM_StartToInteractive(benchmark::State& state, bool offscreen) {
    const fs::path folder = fs::temp_directory_path() / (offscreen ? "tarnhold-bench-launch-offscreen" : "tarnhold-bench-launch-headless");
    // Each repetition comes back here; only the first lays down a fresh save.
    static bool prepared[2] = {false, false};
    const bool fresh = !prepared[offscreen ? 1 : 0];
    prepared[offscreen ? 1 : 0] = true;
    if (fresh) fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path scenario = folder / "one-frame.json";
    std::ofstream(scenario) << kOneFrameScenario;
    std::vector<std::string> arguments = {"--headless", "--data-dir", (folder / "data").string(), "--script", scenario.string()};
    if (offscreen) {
        arguments.push_back("--screenshot");
        arguments.push_back((folder / "out.png").string());
    }
    if (fresh) {
        if (Launch first = Run(arguments); !first.ok) {
            state.SkipWithError(first.error.c_str());
            return;
        }
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const Launch launch = Run(arguments);
        if (!launch.ok) {
            state.SkipWithError(launch.error.c_str());
            break;
        }
        state.SetIterationTime(launch.wallSeconds);
        cpu += launch.cpuSeconds;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

// Ten launches, each timed once; their median, min and max are what is reported.
void TenLaunches(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(10)
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max)
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartToInteractive, display:offscreen, true)->Apply(TenLaunches);
BENCHMARK_CAPTURE(BM_StartToInteractive, display:headless, false)->Apply(TenLaunches);
