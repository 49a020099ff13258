/*
 * Works out which folder holds the game's data and keeps a second process out of it. FromArguments
 * yields an optional override, which Resolve prefers over the environment's answer from Default,
 * and SettingsFile adds the file name. None of these touch the disk to create anything;
 * DataFolderLock::Acquire does, then holds the folder through an open descriptor. That descriptor
 * is the lock, so it has one owner at a time and closing it lets the folder go.
 */
#include "platform/storage/DataFolder.h"

#include "platform/log/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kOption = "--data-dir";

std::optional<std::filesystem::path> HomeFolder() {
    // An empty HOME counts as unset; otherwise the data path would come out relative to the
    // working directory.
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error: the call returns 0 and leaves `found` null. The
    // strings lie in `buffer`, so the path is copied out before returning.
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
            // Steps over the value as well, so that it is not examined as an option itself.
            value = args[++i];
        } else if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=') {
            // The option has 10 characters, so `--data-dir=/tmp/x` is cut at 11 and gives
            // `/tmp/x`. `--data-dirs` shares the prefix but has no `=` at index 10 and is passed
            // over.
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
    // A HOME of /home/user gives /home/user/.local/share/tarnhold.
    if (std::optional<std::filesystem::path> home = HomeFolder())
        return *home / ".local" / "share" / kFolderName;
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    Log::Warning("No home folder found; keeping game data in {}", (temp / kFolderName).string());
    return temp / kFolderName;
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overrideFolder) {
    // Default runs only without an override, so its warnings do not appear when the folder was
    // given.
    return overrideFolder ? *overrideFolder : Default();
}

std::filesystem::path DataFolder::SettingsFile(const std::optional<std::filesystem::path>& folder) {
    return Resolve(folder) / kSettingsFileName;
}

DataFolderLock::Outcome DataFolderLock::Acquire(const std::filesystem::path& folder, DataFolderLock& lock,
                                                std::string* error) {
    auto say = [&](std::string text) {
        if (error) *error = std::move(text);
    };
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, the open below fails and
    // supplies the reason.
    std::filesystem::create_directories(folder, ec);
    // Reading is enough for flock. O_CLOEXEC stops a program started by the game from inheriting
    // the descriptor and holding the folder after the game has ended.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        say(fmt::format("cannot open the data folder {}: {}", folder.string(), std::strerror(errno)));
        return Outcome::NoFolder;
    }
    // The lock belongs to this one opening of the folder, so a second Acquire in the same process
    // is refused too, even with the same `lock`. On failure `lock` keeps what it held.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close may change errno.
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            say(fmt::format("another copy of the game is already running on the data folder {}", folder.string()));
            return Outcome::HeldElsewhere;
        }
        say(fmt::format("cannot lock the data folder {}: {}", folder.string(), std::strerror(why)));
        return Outcome::NoFolder;
    }
    // Lets go of any folder `lock` held before, which would otherwise leave its descriptor open.
    lock = DataFolderLock();
    lock.m_fd = fd;
    return Outcome::Locked;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Moving onto itself would close the descriptor and then keep its number as if still held.
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

}  // namespace platform
