#pragma once
// The stored-settings store: 32-bit int, float and string values by key, on SQLite.
//
// A read always sees the last write. The writes made during one engine frame (between the store's
// OnFrameStart and OnFrameEnd) are grouped: they wait in the store until the frame's end, a key
// written several times is written once, and they form one transaction, committed at the frame's
// end; reads in the frame are answered from what waits. A game
// action (a purchase, a move, a merge, a win) happens inside one frame, so after a crash the file
// holds either all of its writes or none of them, and a frame's writes survive the process being
// killed once that frame has ended. Writes made outside a frame (start-up, quitting, tests and
// tools driving the store by hand) are committed one by one when the call returns. Another store on
// the same file sees a frame's writes once it is committed.
//
// When the file cannot take a commit (full disk, I/O error, read-only folder, a lock held
// elsewhere) nothing is lost and nothing is moved: the store rolls the file back to its last
// commit, carries on in memory with every value of this run, reports "progress cannot be saved:
// ..." (SaveProblem(), and the log), and tries the file again every few seconds at a frame's end.
// Only a file that is damaged or not ours is moved aside; one written by a newer build is never
// touched.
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
    /// Opens (or creates, with its folders) the store file. A file that is corrupt, not a settings
    /// store or has an impossible header (a negative schema version) is renamed to
    /// `<name>.corrupt-<UTC time>` with an error line and a fresh store starts in its place. A
    /// file that cannot be used for another reason (full disk, read-only folder, I/O error, busy,
    /// a newer schema) stays where it is: its values are read into memory when they can be, the
    /// store plays on in memory (IsPersistent() false, SaveProblem() says why) and, unless the file
    /// is newer or could not be read, tries to save there again later. Never throws.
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

    /// Commits the writes of the frame so far (also done at the frame's end and on destruction).
    /// False when the commit failed and the store went on in memory.
    bool Flush();
    /// Tries now to write this run's values to the file after it refused them; true when the
    /// store is saving to its file again.
    bool RetrySaving();
    /// Empty while values reach the file (or for a store meant to live in memory); otherwise
    /// "progress cannot be saved: <reason>", fit to show the player.
    const std::string& SaveProblem() const;

    void OnFrameStart() override;
    void OnFrameEnd() override;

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
