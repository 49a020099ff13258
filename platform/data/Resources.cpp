/*
 * Turns folder and file names into paths under a movable content root, reads and parses the JSON
 * files there, and keeps the loaded records. The header's templates resolve a path, ask Slot for
 * its cache entry, and only when that is empty list the folder or read the file and fill the
 * entry. The root and the cache are function-local statics shared by every call, with no lock
 * around them. Failures are logged and come back as an empty optional.
 */
#include "platform/data/Resources.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#ifndef TARNHOLD_CONTENT_DIR
#define TARNHOLD_CONTENT_DIR "content/resources"
#endif

namespace platform {

namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = TARNHOLD_CONTENT_DIR;
    return root;
}

// The type is part of the key, so one file read as two record types has two entries. The void
// pointer still destroys its object correctly, because shared_ptr remembers the deleter of the
// type it was made from.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    return cache;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasJsonExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
    return ext == ".json";
}

std::string_view WithoutTrailingSlashes(std::string_view path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
    return path;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

std::filesystem::path Resources::Root() { return RootPath(); }

std::filesystem::path Resources::FolderPath(std::string_view folder) {
    std::string_view trimmed = WithoutTrailingSlashes(folder);
    // The empty case returns the root itself, since appending an empty path would add a trailing
    // separator.
    return trimmed.empty() ? RootPath() : RootPath() / trimmed;
}

std::filesystem::path Resources::FilePath(std::string_view path) {
    std::filesystem::path file = RootPath() / WithoutTrailingSlashes(path);
    // Appends instead of replacing an extension, so a name with a dot survives: "v1.2" becomes
    // "v1.2.json".
    if (!HasJsonExtension(file)) file += ".json";
    return file;
}

// Walks both names in step, taking a run of digits as one number and anything else as one
// character. "Level 2" against "Level 10" compares "2" with "10" and the shorter run wins.
bool Resources::NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    int zerosTie = 0;  // equal numbers with different leading zeros: decided only if nothing else is
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            std::size_t startA = i;
            std::size_t startB = j;
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t valueA = i;
            std::size_t valueB = j;
            while (i < a.size() && IsDigit(a[i])) ++i;
            while (j < b.size() && IsDigit(b[j])) ++j;
            std::string_view numberA = a.substr(valueA, i - valueA);
            std::string_view numberB = b.substr(valueB, j - valueB);
            // With leading zeros skipped, the longer run is the larger number, and equal lengths
            // compare as text. Nothing is converted, so long runs cannot overflow.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (int c = numberA.compare(numberB); c != 0) return c < 0;
            // Only the first difference in zeros counts: "a1" sorts before "a01", but "a01b" still
            // comes before "a1c" because the letters decide first.
            if (zerosTie == 0 && (valueA - startA) != (valueB - startB))
                zerosTie = (valueA - startA) < (valueB - startB) ? -1 : 1;
            continue;
        }
        char ca = Lower(a[i]);
        char cb = Lower(b[j]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return j < b.size();
    if (zerosTie != 0) return zerosTie < 0;
    // Reached by names that differ at most in letter case; byte order keeps the result from
    // depending on the directory's order.
    return a < b;
}

std::optional<std::vector<std::filesystem::path>> Resources::JsonFiles(std::string_view folder) {
    std::filesystem::path path = FolderPath(folder);
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one entry whose type cannot be read is passed over without
        // ending the listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && HasJsonExtension(it->path())) files.push_back(it->path());
    }
    if (ec) Log::Error("Resources: could not list all of {}: {}", path.string(), ec.message());
    std::sort(files.begin(), files.end(), [](const auto& x, const auto& y) {
        return NaturalLess(x.filename().string(), y.filename().string());
    });
    return files;
}

std::optional<JsonValue> Resources::ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read {}", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    JsonResult<JsonValue> parsed = ParseJson(text.str());
    if (!parsed) {
        Log::Error("Resources: skipped {}: {}", file.string(), parsed.Error());
        return std::nullopt;
    }
    return std::move(parsed).Value();
}

void Resources::ReportBadRecord(const std::filesystem::path& file, std::string_view typeName,
                                const std::string& error) {
    Log::Error("Resources: skipped {} (not a valid {}): {}", file.string(), typeName, error);
}

void Resources::ReportMissingFolder(const std::filesystem::path& folder) {
    Log::Error("Resources: no folder {}", folder.string());
}

std::shared_ptr<const void>& Resources::Slot(std::type_index type, const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Indexing creates an empty entry on first use, and a failed load leaves it empty, so the next
    // call tries again. LoadAll holds one of these references while adding others, which works
    // because std::map never moves its elements on insertion.
    return Cache()[{type, (ec ? path : absolute).lexically_normal().string()}];
}

std::string Resources::TypeLabel(const std::type_info& type) { return DemangledName(type); }

}  // namespace platform
