#pragma once
// The application's dealings with the rest of the system. Main thread only.

#include <string>
#include <string_view>

namespace platform {

class Application {
public:
    /// Hands a web address to the system's opener (default "xdg-open", looked up on PATH), which
    /// shows it in the user's browser. Only http:// and https:// addresses with a host, made of
    /// printable ASCII without spaces, are opened; anything else is refused with a log line. The
    /// address reaches the opener as one argument of its own, with no shell in between, so no
    /// character in it can run a command. Returns whether the opener was started; does not wait
    /// for it.
    static bool OpenURL(std::string_view url);

    /// Whether OpenURL would accept the address.
    static bool IsOpenableUrl(std::string_view url);

    /// The program OpenURL starts, a name found on PATH or a path (for tests and other desktops).
    static void SetUrlOpener(std::string program);
    static const std::string& UrlOpener();
};

}  // namespace platform
