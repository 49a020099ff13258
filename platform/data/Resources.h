#pragma once
// Definition assets: plain records read from JSON files under the content root.
//
//   std::vector<const LevelSo*> levels = platform::Resources::LoadAll<LevelSo>("Levels Data/");
//   const QuestSo* quest = platform::Resources::Load<QuestSo>("Quests/Daily Merge");
//
// - The root defaults to the build's content folder (TARNHOLD_CONTENT_DIR, i.e.
//   content/resources); SetRoot moves it, for tests and tools. Folder and file paths are relative
//   to the root; a trailing "/" and a missing ".json" are fine.
// - LoadAll reads every *.json file directly in the folder (not in subfolders) in natural order of
//   the file names: runs of digits compare by value, so "Level 2" comes before "Level 10"; letters
//   compare ignoring ASCII case; remaining ties fall back to byte order. The order is the same on
//   every file system.
// - A record converts through `static T FromJson(const platform::JsonValue&)` when T has one, else
//   through its from_json (TARNHOLD_JSON_RECORD). A file that does not parse or convert is skipped
//   with an error line naming the file and the field; the others still load.
// - Loaded once per (type, file or folder) and kept: the pointers are shared, read-only and stay
//   valid until the process ends, also across SetRoot. A folder that does not exist gives an empty
//   list and an error line, and is looked at again on the next call.
// Main thread only.

#include "platform/data/Json.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    /// Every record of the folder in natural file-name order; see above.
    template <class T>
    static std::vector<const T*> LoadAll(std::string_view folder);
    /// One file; nullptr (with an error line) when it is missing or does not parse or convert.
    template <class T>
    static const T* Load(std::string_view path);

    /// Definitions are small and handed out as plain pointers that callers may keep for good, so
    /// nothing is ever released: this only exists so that callers can say when they are done.
    static void UnloadUnused() {}

    /// The *.json files directly in `folder` (relative to the root), in the order LoadAll uses.
    /// nullopt when the folder does not exist.
    static std::optional<std::vector<std::filesystem::path>> JsonFiles(std::string_view folder);
    /// The order of LoadAll on two file names.
    static bool NaturalLess(std::string_view a, std::string_view b);

private:
    template <class T>
    struct FolderEntry {
        std::vector<std::shared_ptr<const void>> owned;
        std::vector<const T*> view;
    };
    template <class T>
    static std::unique_ptr<const T> ReadRecord(const std::filesystem::path& file);

    static std::filesystem::path FolderPath(std::string_view folder);
    static std::filesystem::path FilePath(std::string_view path);
    /// Logs and returns nothing when the file cannot be read or parsed.
    static std::optional<JsonValue> ReadJsonFile(const std::filesystem::path& file);
    static void ReportBadRecord(const std::filesystem::path& file, std::string_view typeName,
                                const std::string& error);
    static void ReportMissingFolder(const std::filesystem::path& folder);
    /// The cache slot for (type, absolute path); empty when nothing is cached yet.
    static std::shared_ptr<const void>& Slot(std::type_index type, const std::filesystem::path& path);
    static std::string TypeLabel(const std::type_info& type);
};

template <class T>
std::unique_ptr<const T> Resources::ReadRecord(const std::filesystem::path& file) {
    std::optional<JsonValue> json = ReadJsonFile(file);
    if (!json) return nullptr;
    JsonResult<T> record = FromJsonValue<T>(*json);
    if (!record) {
        ReportBadRecord(file, TypeLabel(typeid(T)), record.Error());
        return nullptr;
    }
    return std::make_unique<const T>(std::move(record).Value());
}

template <class T>
std::vector<const T*> Resources::LoadAll(std::string_view folder) {
    std::filesystem::path path = FolderPath(folder);
    std::shared_ptr<const void>& slot = Slot(typeid(FolderEntry<T>), path);
    if (!slot) {
        std::optional<std::vector<std::filesystem::path>> files = JsonFiles(folder);
        if (!files) {
            ReportMissingFolder(path);
            return {};
        }
        auto entry = std::make_shared<FolderEntry<T>>();
        // Through each file's own slot: a file already loaded on its own is not read again, and one
        // loaded later by name (a check of every file, say) finds the folder's record.
        for (const std::filesystem::path& file : *files) {
            std::shared_ptr<const void>& fileSlot = Slot(typeid(T), file);
            if (!fileSlot) {
                std::unique_ptr<const T> record = ReadRecord<T>(file);
                if (!record) continue;
                fileSlot = std::shared_ptr<const T>(std::move(record));
            }
            entry->view.push_back(static_cast<const T*>(fileSlot.get()));
            entry->owned.push_back(fileSlot);
        }
        slot = std::move(entry);
    }
    return static_cast<const FolderEntry<T>*>(slot.get())->view;
}

template <class T>
const T* Resources::Load(std::string_view path) {
    std::filesystem::path file = FilePath(path);
    std::shared_ptr<const void>& slot = Slot(typeid(T), file);
    if (!slot) {
        std::unique_ptr<const T> record = ReadRecord<T>(file);
        if (!record) return nullptr;
        slot = std::shared_ptr<const T>(std::move(record));
    }
    return static_cast<const T*>(slot.get());
}

}  // namespace platform
