#include "platform/storage/DataFolder.h"

#include "platform/log/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kOption = "--data-dir";

std::optional<std::filesystem::path> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return std::filesystem::path(found->pw_dir);
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> DataFolder::FromArguments(std::span<const char* const> args) {
    std::optional<std::filesystem::path> found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) continue;
        std::string_view arg = args[i];
        std::string_view value;
        if (arg == kOption) {
            if (i + 1 >= args.size() || !args[i + 1] || std::string_view(args[i + 1]).empty()) {
                Log::Error("--data-dir needs a folder; using the default data folder");
                continue;
            }
            value = args[++i];
        } else if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=') {
            value = arg.substr(kOption.size() + 1);
            if (value.empty()) {
                Log::Error("--data-dir= needs a folder; using the default data folder");
                continue;
            }
        } else {
            continue;
        }
        found = std::filesystem::path(value);  // the last one wins, as with most tools
    }
    return found;
}

std::filesystem::path DataFolder::Default() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / kFolderName;
        Log::Warning("XDG_DATA_HOME '{}' is not absolute; ignoring it", xdg);
    }
    if (std::optional<std::filesystem::path> home = HomeFolder())
        return *home / ".local" / "share" / kFolderName;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    Log::Warning("No home folder found; keeping game data in {}", (temp / kFolderName).string());
    return temp / kFolderName;
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overrideFolder) {
    return overrideFolder ? *overrideFolder : Default();
}

std::filesystem::path DataFolder::SettingsFile(const std::optional<std::filesystem::path>& folder) {
    return Resolve(folder) / kSettingsFileName;
}

}  // namespace platform
