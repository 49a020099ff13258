#pragma once
// Where the game keeps what it writes (the settings database).
//
// Order: `--data-dir DIR` (or `--data-dir=DIR`) on the command line, else `$XDG_DATA_HOME/tarnhold`
// when that variable holds an absolute path, else `~/.local/share/tarnhold`. The folder is not
// created here; SettingsStore creates it when it opens its file.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class DataFolder {
public:
    /// File name of the settings database inside the data folder.
    static constexpr std::string_view kSettingsFileName = "settings.db";
    /// Folder name below the XDG data home.
    static constexpr std::string_view kFolderName = "tarnhold";

    /// The `--data-dir` value among `args` (argv without argv[0] is fine too), or nothing. A
    /// `--data-dir` without a value is reported and ignored. A relative value is taken as given,
    /// relative to the working directory.
    static std::optional<std::filesystem::path> FromArguments(std::span<const char* const> args);
    /// The folder from the environment: XDG data home, else the home folder (from $HOME, else the
    /// password database), else the system temporary folder with a warning.
    static std::filesystem::path Default();
    /// `overrideFolder` when set, else Default().
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideFolder = std::nullopt);
    /// `folder` / kSettingsFileName; `folder` defaults to Resolve().
    static std::filesystem::path SettingsFile(const std::optional<std::filesystem::path>& folder = std::nullopt);
};

/// An exclusive hold on a data folder for the life of the object, so that two game processes never
/// write one save over each other. The lock is on the folder itself (flock), so it works in a
/// read-only folder too and goes away with the process however it ends.
class DataFolderLock {
public:
    enum class Outcome { Locked, HeldElsewhere, NoFolder };

    /// Creates the folder when missing and takes the lock without waiting. HeldElsewhere: another
    /// process has it. NoFolder: the folder cannot be created or opened (the store then says so
    /// itself and plays on in memory); `error` says why in both failing cases.
    static Outcome Acquire(const std::filesystem::path& folder, DataFolderLock& lock, std::string* error = nullptr);

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace platform
