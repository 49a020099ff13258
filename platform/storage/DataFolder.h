#pragma once
// Where the game keeps what it writes (the settings database).
//
// Order: `--data-dir DIR` (or `--data-dir=DIR`) on the command line, else `$XDG_DATA_HOME/tarnhold`
// when that variable holds an absolute path, else `~/.local/share/tarnhold`. The folder is not
// created here; SettingsStore creates it when it opens its file.

#include <filesystem>
#include <optional>
#include <span>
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

}  // namespace platform
