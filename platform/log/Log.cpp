#include "platform/log/Log.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {
namespace {

bool g_enabled = true;
std::vector<CaptureLog*> g_captures;

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (CaptureLog* capture : g_captures) capture->m_lines.push_back({level, std::string(text)});
    if (!g_enabled) return;
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", text); break;
        case LogLevel::Warning: spdlog::warn("{}", text); break;
        case LogLevel::Error: spdlog::error("{}", text); break;
    }
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Log::IsEnabled() { return g_enabled; }

CaptureLog::CaptureLog() { g_captures.push_back(this); }
CaptureLog::~CaptureLog() { std::erase(g_captures, this); }

bool CaptureLog::Contains(std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

bool CaptureLog::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

}  // namespace platform
