#pragma once
// The static face of the stored-settings store that game code calls:
//
//   platform::StoredSettings::SetInt("Storage Cash", 500);
//   int cash = platform::StoredSettings::GetInt("Storage Cash", 0);
//
// Each call goes to the SettingsStore service of the current engine, straight to the database.
// Without an engine or without that service, reads give the default (one error line, not one per
// call) and writes are dropped with an error line naming the key. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class SettingsStore;

class StoredSettings {
public:
    /// Missing key, or a key holding another type: `defaultValue`.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// The store the calls go to now, or nullptr.
    static SettingsStore* Current();
};

}  // namespace platform
