/*
 * Checks a web address and hands it to an external program. OpenURL first asks IsOpenableUrl, logs
 * an escaped excerpt when the answer is no, and otherwise spawns the opener and leaves waiting for
 * it to a detached thread. The program name is a function-local static that SetUrlOpener replaces
 * and the next OpenURL copies.
 */
#include "platform/device/Application.h"

#include "platform/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {

namespace {

std::string& Opener() {
    static std::string program = "xdg-open";
    return program;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A refused address comes from outside: a newline in it would forge a log line, and stray bytes
// would make the log invalid text.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal "\x0a" in the address cannot be mistaken for
        // an escaped newline.
        if (u < 0x20 || u >= 0x7f || c == '\\') out += fmt::format("\\x{:02x}", u);
        else out += c;
    }
    return out;
}

}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;  // controls, spaces and anything outside ASCII
    }
    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Drops user information before the host: "user@host:80" leaves "host:80". With the last '@'
    // taken, what remains holds none.
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        // The bracket must close and enclose something, so "[]" is refused.
        return close != std::string_view::npos && close > 1;  // an IPv6 literal
    }
    // The host is what precedes the port; ":80" has none and is refused.
    return !authority.substr(0, authority.find(':')).empty();
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Application::OpenURL: refused '{}': only http and https addresses are opened",
                     Printable(url.substr(0, 200)));
        return false;
    }
    std::string program = Opener();
    // The view need not end in a null character and argv wants writable pointers, so both strings
    // are local copies that outlive the spawn call.
    std::string argument(url);
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself, which is why strerror gets this value and not errno.
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error("Application::OpenURL: could not start '{}': {}", program, std::strerror(error));
        return false;
    }
    // The opener exits on its own; collect it off the main thread so it leaves no zombie.
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        // Without a thread, WNOHANG keeps this a single check that does not stall the caller until
        // the opener exits.
        waitpid(pid, nullptr, WNOHANG);
    }
    return true;
}

void Application::SetUrlOpener(std::string program) {
    if (program.empty()) {
        Log::Warning("Application::SetUrlOpener: empty program refused");
        return;
    }
    Opener() = std::move(program);
}

const std::string& Application::UrlOpener() { return Opener(); }

}  // namespace platform
