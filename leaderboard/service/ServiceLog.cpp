/*
 * A function-local static sets the logger up once and reuses one already registered as
 * "leaderboard", because spdlog throws on a duplicate name.
 */
#include "leaderboard/service/ServiceLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace tarnhold::leaderboard {

spdlog::logger& ServiceLogger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        if (auto existing = spdlog::get("leaderboard")) return existing;
        return spdlog::stderr_color_mt("leaderboard");
    }();
    return *logger;
}

}  // namespace tarnhold::leaderboard
