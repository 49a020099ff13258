/*
 * Reads a folder of JSON files into linked character and add-on definitions and keeps one library
 * per folder. Load calls Read, which builds the add-ons, then the characters that name them, then
 * sets each add-on's owner, and last copies the finished records so that ResetToAuthored can put
 * them back. A file with an error is logged and skipped while the rest still load. Icons and
 * meshes are resolved during the read, so SetAssetResolvers has to be called before the first Load
 * of a folder.
 */
#include "characters/data/QvCharacterLibrary.h"

#include "platform/data/Json.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Quorvel::Characters {
namespace {

// A function-local static is built on first use, so the resolvers can be set or read at any point
// of start-up.
QvCharacterLibrary::Assets& AssetResolvers() {
    static QvCharacterLibrary::Assets assets;
    return assets;
}

// An empty name, or a resolver that was never set, gives an empty sprite and no error.
platform::Sprite ResolveIcon(const std::string& name) {
    const auto& resolve = AssetResolvers().icon;
    return name.empty() || !resolve ? platform::Sprite{} : resolve(name);
}

platform::MeshPtr ResolveMesh(const std::string& name) {
    const auto& resolve = AssetResolvers().mesh;
    return name.empty() || !resolve ? nullptr : resolve(name);
}

// The strings are names still to be resolved: Read turns CharacterAddons into pointers by looking
// up add-on file names without their extension.
struct CharacterFile {
    int Id = 1;
    std::string Icon;
    int Cost = 20;
    int AdCountToUnlock = 1;
    bool IsLocked = true;
    bool IsSelected = false;
    std::string CharacterTemplate;
    std::vector<std::string> CharacterAddons;
    TARNHOLD_JSON_RECORD(CharacterFile, Id, Icon, Cost, AdCountToUnlock, IsLocked, IsSelected, CharacterTemplate,
                         CharacterAddons)
};

// One flat record serves all the kinds. The mesh fields are used for hair alone and the full-torso
// fields for torsos alone; in a file of another kind they are read and then ignored.
struct AddonFile {
    std::string AddonType;
    int Id = 1;
    std::string Icon;
    int Cost = 20;
    int AdCountToUnlock = 1;
    bool IsLocked = true;
    bool IsSelected = false;
    bool UniversalAddon = true;
    int Character = 0;  // the owner's Id; 0 for none
    std::string FullHairMesh;
    std::string HalfHairMesh;
    bool IsFullTorso = false;
    std::vector<std::string> AddonsToDisableOnFullTorso{"Legs"};
    std::vector<std::string> AddonsToEnableOnNoFullTorso{"Legs"};
    TARNHOLD_JSON_RECORD(AddonFile, AddonType, Id, Icon, Cost, AdCountToUnlock, IsLocked, IsSelected, UniversalAddon,
                         Character, FullHairMesh, HalfHairMesh, IsFullTorso, AddonsToDisableOnFullTorso,
                         AddonsToEnableOnNoFullTorso)
};

std::optional<platform::JsonValue> ReadFile(const std::filesystem::path& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that does not open has its fail bit set without end-of-file, which this test catches.
    // An empty file passes and is left to the parser.
    if (!in && !in.eof()) {
        platform::Log::Error("Characters: {}: cannot be read", label);
        return std::nullopt;
    }
    platform::JsonResult<platform::JsonValue> parsed = platform::ParseJson(text.str());
    if (!parsed) {
        platform::Log::Error("Characters: {}: {}", label, parsed.Error());
        return std::nullopt;
    }
    return std::move(parsed).Value();
}

// Zero passes. ReadPriced chains these calls with ||, so it stops at the first bad field: with Id
// -1 and Cost -5 only the Id is logged.
bool NonNegative(const std::string& label, const char* field, int value) {
    if (value >= 0) return true;
    platform::Log::Error("Characters: {}: {} must not be negative (it is {})", label, field, value);
    return false;
}

/// The file's record when it reads and its Id, price and advertisement count are not negative;
/// otherwise one error line naming the file and the field.
template <class File>
std::optional<File> ReadPriced(const platform::JsonValue& json, const std::string& label) {
    platform::JsonResult<File> read = platform::FromJsonValue<File>(json);
    if (!read) {
        platform::Log::Error("Characters: {}: {}", label, read.Error());
        return std::nullopt;
    }
    const File& f = read.Value();
    if (!NonNegative(label, "Id", f.Id) || !NonNegative(label, "Cost", f.Cost) ||
        !NonNegative(label, "AdCountToUnlock", f.AdCountToUnlock))
        return std::nullopt;
    // `f` refers into `read`, so the value is moved out only after the last check has used it.
    return std::move(read).Value();
}

/// The price and state every character and add-on file carries, onto its record.
template <class Record, class File>
void TakePriceAndState(Record& record, const File& f) {
    // Works for both record types because they share these field names. Whatever else a file
    // holds, such as UniversalAddon or the template, is left to the caller.
    record.Id = f.Id;
    record.Icon = ResolveIcon(f.Icon);
    record.Cost = f.Cost;
    record.AdCountToUnlock = f.AdCountToUnlock;
    record.IsLocked = f.IsLocked;
    record.IsSelected = f.IsSelected;
}

bool KindList(const std::string& label, const char* field, const std::vector<std::string>& names,
              std::vector<QvCharacterAddonsType>& kinds) {
    // A torso definition starts with Legs in both lists, so the old content has to go first: a
    // file that lists only "Gloves" then gives Gloves and not Legs plus Gloves, and an empty list
    // gives no kinds. After a false return the list may be half filled, and the caller drops the
    // whole add-on.
    kinds.clear();
    for (const std::string& name : names) {
        QvCharacterAddonsType kind{};
        if (!AddonKindFromName(name, kind)) {
            platform::Log::Error("Characters: {}: {} names \"{}\", which is no add-on kind", label, field, name);
            return false;
        }
        kinds.push_back(kind);
    }
    return true;
}

}  // namespace

void QvCharacterLibrary::SetAssetResolvers(Assets assets) { AssetResolvers() = std::move(assets); }

QvCharacterLibrary& QvCharacterLibrary::Load(std::string_view folder) {
    // The libraries live until the program ends, and the map holds them by pointer, so a returned
    // reference stays valid when other folders are loaded.
    static std::map<std::string, std::unique_ptr<QvCharacterLibrary>, std::less<>> libraries;
    // Normalising lets different spellings share a library: "Data/../Characters" and "Characters"
    // end in the same key.
    std::string key = (platform::Resources::Root() / std::string(folder)).lexically_normal().string();
    auto& slot = libraries[key];
    if (!slot) slot = std::make_unique<QvCharacterLibrary>();
    // Read sets m_loaded only when it reaches its end. A missing folder returns before anything is
    // stored, so the next Load tries again on a library that is still empty.
    if (!slot->m_loaded) slot->Read(std::string(folder));
    return *slot;
}

void QvCharacterLibrary::Read(const std::string& folder) {
    std::string addonFolder = folder;
    // "Characters" becomes "Characters/Addons/", and an empty folder becomes "Addons/" with no
    // leading slash.
    if (!addonFolder.empty() && addonFolder.back() != '/') addonFolder += '/';
    addonFolder += "Addons/";
    std::optional<std::vector<std::filesystem::path>> characterFiles = platform::Resources::JsonFiles(folder);
    if (!characterFiles) {
        platform::Log::Error("Characters: the folder \"{}\" does not exist", folder);
        return;
    }
    // Unlike the character folder, the add-on folder may be missing; that simply means there are
    // no add-ons.
    std::vector<std::filesystem::path> addonFiles =
        platform::Resources::JsonFiles(addonFolder).value_or(std::vector<std::filesystem::path>{});

    // Add-ons first, by file name, so characters can name them; owners are set once the
    // characters exist.
    std::map<std::string, QvCharacterAddonSo*> addonsByName;
    // Pairs each add-on with its owner's Id. The raw pointers survive the later move into
    // m_addons, because that moves ownership and not the object.
    std::vector<std::pair<QvCharacterAddonSo*, int>> owners;
    for (const std::filesystem::path& file : addonFiles) {
        const std::string name = file.stem().string();
        const std::string label = addonFolder + file.filename().string();
        std::optional<platform::JsonValue> json = ReadFile(file, label);
        if (!json) continue;
        if (!json->is_object()) {
            platform::Log::Error("Characters: {}: expected an object", label);
            continue;
        }
        auto kindMember = json->find("AddonType");
        QvCharacterAddonsType kind{};
        // The kind is needed before the full record is read, since it decides which class to
        // create and which defaults apply.
        if (kindMember == json->end() || !kindMember->is_string() ||
            !AddonKindFromName(kindMember->get<std::string>(), kind)) {
            platform::Log::Error("Characters: {}: AddonType must name an add-on kind (\"Hat\", \"Hair\", ...)", label);
            continue;
        }
        std::unique_ptr<QvCharacterAddonSo> addon = MakeAddonDefinition(kind);
        // The kind's defaults under whatever the file says.
        const QvCharacterAddon& defaults = addon->CharacterAddon;
        // The file's values are laid over the kind's own defaults. A Hair file without
        // AdCountToUnlock gets 2 from its definition instead of the 1 in AddonFile, and one that
        // says 3 keeps 3, because update overwrites keys already present.
        platform::JsonValue merged = {{"Cost", defaults.Cost},
                                      {"AdCountToUnlock", defaults.AdCountToUnlock},
                                      {"UniversalAddon", defaults.UniversalAddon}};
        merged.update(*json);
        std::optional<AddonFile> read = ReadPriced<AddonFile>(merged, label);
        if (!read) continue;
        const AddonFile& f = *read;
        QvCharacterAddon& record = addon->CharacterAddon;
        // AddonType is not copied from the file, as MakeAddonDefinition has already set it.
        TakePriceAndState(record, f);
        record.UniversalAddon = f.UniversalAddon;
        if (auto* hair = dynamic_cast<QvCharacterHairAddonSo*>(addon.get())) {
            hair->FullHairMesh = ResolveMesh(f.FullHairMesh);
            hair->HalfHairMesh = ResolveMesh(f.HalfHairMesh);
        }
        if (auto* torso = dynamic_cast<QvCharacterTorsoAddonSo*>(addon.get())) {
            torso->IsFullTorso = f.IsFullTorso;
            if (!KindList(label, "AddonsToDisableOnFullTorso", f.AddonsToDisableOnFullTorso,
                          torso->AddonsToDisableOnFullTorso) ||
                !KindList(label, "AddonsToEnableOnNoFullTorso", f.AddonsToEnableOnNoFullTorso,
                          torso->AddonsToEnableOnNoFullTorso))
                continue;
        }
        // The add-on is registered only once all its checks have passed, so a rejected file leaves
        // nothing in the name map, the owner list or the library. The seven characters of the
        // prefix are cut off again by substr(7) in the owner error below.
        addon->assetName = "Addons/" + name;
        addonsByName[name] = addon.get();
        owners.emplace_back(addon.get(), f.Character);
        // Moving empties `addon`, so the raw pointers above have to be taken first.
        m_addons.push_back(std::move(addon));
    }

    for (const std::filesystem::path& file : *characterFiles) {
        const std::string label = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + file.filename().string();
        std::optional<platform::JsonValue> json = ReadFile(file, label);
        if (!json) continue;
        std::optional<CharacterFile> read = ReadPriced<CharacterFile>(*json, label);
        if (!read) continue;
        const CharacterFile& f = *read;
        // FindCharacter sees the characters accepted so far, so the first good file with an Id
        // keeps it. A file that was rejected does not use up its Id.
        if (FindCharacter(f.Id)) {
            platform::Log::Error("Characters: {}: Id {} is already another character's", label, f.Id);
            continue;
        }
        auto character = std::make_unique<QvCharacterDataSo>();
        QvCharacterData& record = character->CharacterData;
        TakePriceAndState(record, f);
        record.CharacterTemplate = platform::Template{f.CharacterTemplate};
        // One unknown add-on name drops the whole character. The flag is needed because a
        // `continue` inside the inner loop would skip only that name.
        bool good = true;
        for (std::size_t i = 0; i < f.CharacterAddons.size(); ++i) {
            auto found = addonsByName.find(f.CharacterAddons[i]);
            if (found == addonsByName.end()) {
                platform::Log::Error("Characters: {}: CharacterAddons[{}] names \"{}\", which is no add-on of {}", label,
                                     i, f.CharacterAddons[i], addonFolder);
                good = false;
                break;
            }
            record.CharacterAddons.push_back(found->second);
        }
        if (!good) continue;
        character->assetName = file.stem().string();
        m_characters.push_back(std::move(character));
        // The view keeps plain pointers, which stay valid when m_characters grows because only the
        // owning pointers move. Filling it here is what lets the Id check above and the owner
        // lookup below find this character.
        m_characterView.push_back(m_characters.back().get());
    }

    for (auto& [addon, ownerId] : owners) {
        // Id 0 stands for no owner. An Id that matches no character is logged, and the add-on
        // stays in the library with a null Character.
        if (ownerId == 0) continue;
        QvCharacterDataSo* owner = FindCharacter(ownerId);
        if (!owner)
            platform::Log::Error("Characters: {}{}.json: Character {} is no character of {}", addonFolder,
                                 addon->assetName.substr(7), ownerId, folder);
        addon->SetCharacter(owner);
    }
    for (auto& addon : m_addons) m_addonView.push_back(addon.get());
    // The copies are taken after the owners are set; taken earlier, they would hold null owners
    // and ResetToAuthored would wipe the links.
    for (QvCharacterDataSo* character : m_characterView) m_authoredCharacters.push_back(character->CharacterData);
    for (QvCharacterAddonSo* addon : m_addonView) m_authoredAddons.push_back(addon->CharacterAddon);
    // Set even when single files were rejected, so those are not read again by a later Load.
    m_loaded = true;
}

// Ids are looked up within a kind, so hat 1 and legs 1 can exist side by side. If two add-ons
// share both kind and Id, the one loaded first is returned.
QvCharacterAddonSo* QvCharacterLibrary::FindAddon(QvCharacterAddonsType type, int id) const {
    for (QvCharacterAddonSo* addon : m_addonView)
        if (addon->AddonType() == type && addon->Id() == id) return addon;
    return nullptr;
}

QvCharacterDataSo* QvCharacterLibrary::FindCharacter(int id) const {
    for (QvCharacterDataSo* character : m_characterView)
        if (character->CharacterData.Id == id) return character;
    return nullptr;
}

// Each copy belongs to the view entry at the same index, so views and copies must keep the same
// order and length. The records are overwritten in place, which leaves pointers to the definitions
// valid. Hair meshes and full-torso settings lie outside the copied record and are not touched.
void QvCharacterLibrary::ResetToAuthored() {
    for (std::size_t i = 0; i < m_characterView.size(); ++i) m_characterView[i]->CharacterData = m_authoredCharacters[i];
    for (std::size_t i = 0; i < m_addonView.size(); ++i) m_addonView[i]->CharacterAddon = m_authoredAddons[i];
}

std::unique_ptr<QvCharacterAddonSo> MakeAddonDefinition(QvCharacterAddonsType type) {
    switch (type) {
        case QvCharacterAddonsType::Torso: return std::make_unique<QvCharacterTorsoAddonSo>();
        case QvCharacterAddonsType::Legs: return std::make_unique<QvCharacterLegsAddonSo>();
        case QvCharacterAddonsType::Gloves: return std::make_unique<QvCharacterGlovesAddonSo>();
        case QvCharacterAddonsType::Hat: return std::make_unique<QvCharacterHatsAddonSo>();
        case QvCharacterAddonsType::Glasses: return std::make_unique<QvCharacterGlassesAddonSo>();
        case QvCharacterAddonsType::BackPack: return std::make_unique<QvCharacterBackPackAddonSo>();
        case QvCharacterAddonsType::Hair: return std::make_unique<QvCharacterHairAddonSo>();
        case QvCharacterAddonsType::Shoes: return std::make_unique<QvCharacterShoesAddonSo>();
        case QvCharacterAddonsType::EyeBrows: return std::make_unique<QvCharacterEyeBrowsAddonSo>();
    }
    // A value that is no kind gets the base class, whose default record calls itself a hat.
    return std::make_unique<QvCharacterAddonSo>();
}

}  // namespace Quorvel::Characters
