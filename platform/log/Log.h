#pragma once
// Engine log: information, warning and error lines through spdlog.
//
// Everything the game reports goes through here ("No Empty Tile Found", engine misuse, bad data).
// A global switch turns all output off (the framework's log switches use it); a CaptureLog
// records every line while it lives, for tests, whether output is on or off.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(args)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(args)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...)); }

    /// The global on/off switch for printed output. On by default. Captures see every line regardless.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
};

/// Records every log line written while it exists (nesting allowed). Main thread only.
class CaptureLog {
public:
    CaptureLog();
    ~CaptureLog();
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    /// True when some line of the level (any level when omitted) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { m_lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> m_lines;
};

}  // namespace platform
