#pragma once
// The stored-settings store: 32-bit int, float and string values by key, on SQLite.
//
// Every call reads or writes the database at once; nothing is cached, so two stores on the same
// file (or a store reopened after a crash) see each other's writes. A write has reached the
// operating system when the call returns, so it survives the process being killed right after.
//
//   auto& store = engine.AddService<platform::SettingsStore>(platform::DataFolder::SettingsFile());
//   store.SetInt("Storage Cash", 500);
//   int cash = store.GetInt("Storage Cash");           // 500, also after a restart
//
// Main thread only (one SQLite connection, statements reused).

#include "platform/core/Engine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SettingsStore : public EngineService {
public:
    /// Opens (or creates, with its folders) the store file. A file that is corrupt, unreadable or
    /// not a settings store is renamed to `<name>.corrupt-<UTC time>` with an error line and a fresh
    /// store starts in its place. When even that fails (no permission, full disk) the store logs an
    /// error and keeps its values in memory only: IsPersistent() reads false. Never throws.
    explicit SettingsStore(const std::filesystem::path& file);
    /// A store in memory only, for tests and headless tools.
    SettingsStore();
    ~SettingsStore() override;
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Same as the constructors, for code that keeps the store itself; never returns null.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<SettingsStore> OpenInMemory();

    /// A key holds one value of one type. Reading a missing key, or a key that holds another type,
    /// gives `defaultValue`. Keys are compared byte for byte (case-sensitive); any text is allowed.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Replaces whatever the key held, of any type. A failed write (disk full, read-only file)
    /// logs an error naming the key and leaves the old value.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Every key, sorted byte-wise.
    std::vector<std::string> Keys() const;

    /// The file behind the store; empty for an in-memory store.
    const std::filesystem::path& File() const;
    /// False for an in-memory store, including one that fell back after the file could not be used.
    bool IsPersistent() const;

    /// Written into `PRAGMA application_id`, so a foreign SQLite file is recognised and moved aside.
    static constexpr std::int32_t kApplicationId = 0x54524e48;  // "TRNH"
    /// Schema version in `PRAGMA user_version`; migrations run forward from any older one.
    static constexpr int kSchemaVersion = 2;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
