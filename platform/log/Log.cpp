/*
 * Hands each line to the living CaptureLogs, then to an spdlog logger if output is on. The switch
 * and the capture list are shared by the whole process and have no lock.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {
namespace {

bool g_enabled = true;
std::vector<CaptureLog*> g_captures;

// The log goes to standard error: standard output belongs to what a program promises to print
// (the bot's one line per level, a benchmark's JSON, --help).
spdlog::logger& Logger() {
    // Built at the first printed line and kept. The registry is asked first because spdlog throws
    // when a name is registered twice.
    static std::shared_ptr<spdlog::logger> logger = [] {
        std::shared_ptr<spdlog::logger> made = spdlog::get("tarnhold");
        if (!made) made = spdlog::stderr_color_mt("tarnhold");
        return made;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Comes before the g_enabled test so that captures also record while output is off.
    for (CaptureLog* capture : g_captures) capture->m_lines.push_back({level, std::string(text)});
    if (!g_enabled) return;
    switch (level) {
        // The text goes in as an argument, not as the format, so braces inside it print as they
        // are.
        case LogLevel::Info: Logger().info("{}", text); break;
        case LogLevel::Warning: Logger().warn("{}", text); break;
        case LogLevel::Error: Logger().error("{}", text); break;
    }
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::IsEnabled() { return g_enabled; }

CaptureLog::CaptureLog() { g_captures.push_back(this); }
// Removal is by address, so captures may end in any order.
CaptureLog::~CaptureLog() { std::erase(g_captures, this); }

bool CaptureLog::Contains(std::string_view text) const {
    // An empty text matches any line, but with no lines recorded the answer is still false.
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool CaptureLog::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

}  // namespace platform
