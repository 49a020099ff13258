/*
 * Loads the tower, environment and render pipeline definitions from JSON and checks their values,
 * and checks the level files without keeping them. Problems go as labelled lines into the caller's
 * DefinitionReport, and loading carries on with the next file or entry, so one run can show many
 * mistakes. Towers and levels are read through Resources::Load, environments and pipelines through
 * ReadJson. The enemy tower catalogues have to be loaded before CheckLevelFiles, which tests the
 * tower on each occupied tile against them.
 */
#include "content/Definitions.h"

#include "platform/core/Templates.h"
#include "platform/data/Resources.h"
#include "platform/log/Log.h"
#include "battlefield/TileSavingSystem.h"
#include "levels/LevelSo.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

// The renderer knows nothing of files; its configuration reads as a plain record here, the mesh
// detail by name.
namespace platform {
namespace {
// Serves both directions, writing and reading. A detail without a row here would leave the JSON
// untouched when written and could not be read back.
constexpr std::array<std::pair<MeshDetail, const char*>, 3> kMeshDetailNames{
    {{MeshDetail::High, "high"}, {MeshDetail::Medium, "medium"}, {MeshDetail::Low, "low"}}};
}  // namespace

void to_json(JsonValue& json, const MeshDetail& detail) {
    for (const auto& [value, name] : kMeshDetailNames)
        if (value == detail) json = name;
}

// The name must match exactly, so "High" is refused. A value that is no string and a string that
// matches no row both end at the same failure.
void from_json(const JsonValue& json, MeshDetail& detail) {
    if (json.is_string())
        for (const auto& [value, name] : kMeshDetailNames)
            if (json.get<std::string>() == name) {
                detail = value;
                return;
            }
    json_detail::FailExpected("\"high\", \"medium\" or \"low\"", json);
}

TARNHOLD_JSON_RECORD_NON_INTRUSIVE(RenderPipelineSettings, name, msaaSamples, renderScale, particleBudget, outlineScale,
                                   bloomDivisor, meshDetail)
}  // namespace platform

namespace tarnhold::content {
namespace {

// Adds the slash only where the folder lacks one: "Levels" and "/data/Levels/a.json" give
// "Levels/a.json". An empty folder gives the bare file name.
std::string FileLabel(std::string_view folder, const std::filesystem::path& file) {
    std::string label(folder);
    if (!label.empty() && label.back() != '/') label += '/';
    return label + file.filename().string();
}

// The label doubles as the path given to Resources::Load, and CheckLevelFiles passes its label
// there directly. Changing the label's format would therefore change which file is loaded.
std::string RelativePath(std::string_view folder, const std::filesystem::path& file) {
    return FileLabel(folder, file);
}

const char* KindName(TowerType kind) { return kind == TowerType::DinoTower ? "DinoTower (1)" : "AgentTower (0)"; }

// An empty result means the error is already in the report, so callers just skip the file and add
// nothing of their own.
std::optional<platform::JsonValue> ReadJson(const std::filesystem::path& path, const std::string& label, DefinitionReport& report) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.Add(label + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    platform::JsonResult<platform::JsonValue> parsed = platform::ParseJson(text.str());
    if (!parsed) {
        report.Add(label + ": " + parsed.Error());
        return std::nullopt;
    }
    return std::move(parsed).Value();
}


}  // namespace

// Bounds far beyond any shipped definition, so that a typo cannot stall or flood a battle.
constexpr float kMaxSpawnSeconds = 3600.0f;
// The limits are inclusive: 1000 agents pass and 1001 are refused.
constexpr int kMaxAgentsAtATime = 1000;
constexpr int kMaxTowerLevel = 1000;

// Logs before moving, because the line's content can't be relied on once it has been moved into
// the list.
void DefinitionReport::Add(std::string line) {
    platform::Log::Error("Definitions: {}", line);
    errors.push_back(std::move(line));
}

// Relies on the towers being sorted by towerId, as LoadTowerCatalogue leaves them. Ids 1, 2, 4
// give 2, and a list that starts at 2 gives 0.
int TowerCatalogue::ContiguousLevels() const {
    int level = 0;
    for (const TowerSo* so : towers) {
        if (so->towerData.towerId != level + 1) break;
        ++level;
    }
    return level;
}

// Keeps only the definitions that pass every check, sorted by level. A null `templates` skips the
// template name checks, and the rest still run.
TowerCatalogue LoadTowerCatalogue(std::string_view folder, TowerType kind, const platform::TemplateRegistry* templates,
                                  DefinitionReport& report) {
    TowerCatalogue catalogue;
    std::optional<std::vector<std::filesystem::path>> files = platform::Resources::JsonFiles(folder);
    if (!files) {
        report.Add(std::string(folder) + ": folder is missing");
        return catalogue;
    }
    std::map<int, std::string> seenLevels;
    for (const std::filesystem::path& file : *files) {
        const std::string label = FileLabel(folder, file);
        const TowerSo* so = platform::Resources::Load<TowerSo>(RelativePath(folder, file));
        if (!so) {
            report.Add(label + ": does not read as a tower definition (see the error above for the field)");
            continue;
        }
        const TowerData& d = so->towerData;
        // Cleared by any failed check, but the checks go on, so one pass reports all the faulty
        // fields of a file.
        bool good = true;
        auto fail = [&](const std::string& field, const std::string& what) {
            report.Add(label + ": towerData." + field + " " + what);
            good = false;
        };
        if (d.towerType != kind) fail("towerType", std::string("must be ") + KindName(kind) + " in this folder");
        // The duplicate lookup runs only for ids of 1 or more, so an id of 0 gets one message
        // rather than two.
        if (d.towerId < 1) fail("towerId", "must be 1 or more, is " + std::to_string(d.towerId));
        else if (auto it = seenLevels.find(d.towerId); it != seenLevels.end())
            fail("towerId", std::to_string(d.towerId) + " is also used by " + it->second);
        if (d.towerHealth <= 0) fail("towerHealth", "must be above 0, is " + std::to_string(d.towerHealth));
        if (d.agentHealth <= 0) fail("agentHealth", "must be above 0, is " + std::to_string(d.agentHealth));
        // A definition whose units do no harm, or never come, makes a battle that is never decided.
        if (d.agentDamage <= 0) fail("agentDamage", "must be above 0, is " + std::to_string(d.agentDamage));
        if (d.towerDamage < 0) fail("towerDamage", "must be 0 or more, is " + std::to_string(d.towerDamage));
        if (d.attackReward < 0) fail("attackReward", "must be 0 or more, is " + std::to_string(d.attackReward));
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. 0 fails and 3600 passes.
        if (!(d.spawnInSeconds > 0.0f && d.spawnInSeconds <= kMaxSpawnSeconds))
            fail("spawnInSeconds", "must be above 0 and at most " + std::to_string(static_cast<int>(kMaxSpawnSeconds)));
        if (d.maxAgentsAtATime < 1 || d.maxAgentsAtATime > kMaxAgentsAtATime)
            fail("maxAgentsAtATime", "must be 1 to " + std::to_string(kMaxAgentsAtATime));
        if (d.towerId > kMaxTowerLevel) fail("towerId", "must be at most " + std::to_string(kMaxTowerLevel));
        if (templates) {
            if (!d.towerTemplate.IsSet() || !templates->Has(d.towerTemplate.name))
                fail("towerTemplate", "names no registered template: \"" + d.towerTemplate.name + "\"");
            if (!d.agentToSpawn.IsSet() || !templates->Has(d.agentToSpawn.name))
                fail("agentToSpawn", "names no registered template: \"" + d.agentToSpawn.name + "\"");
        }
        if (!good) continue;
        // Only an accepted file claims its level. A rejected one doesn't make a later valid file
        // with the same towerId count as a duplicate.
        seenLevels.emplace(d.towerId, label);
        catalogue.towers.push_back(so);
    }
    std::stable_sort(catalogue.towers.begin(), catalogue.towers.end(),
                     [](const TowerSo* a, const TowerSo* b) { return a->towerData.towerId < b->towerData.towerId; });
    // Accepted ids are distinct and at least 1, so the two counts differ exactly when there is a
    // gap. Ids 1, 2, 4 give 2 against 3, and level 3 is reported. Only the first gap is named, and
    // a file rejected above can be what caused it. The towers past the gap stay in the catalogue.
    const int contiguous = catalogue.ContiguousLevels();
    if (contiguous != static_cast<int>(catalogue.towers.size()))
        report.Add(std::string(folder) + ": towerId levels must run from 1 without gaps; level " + std::to_string(contiguous + 1) +
                   " is missing");
    return catalogue;
}

// Returns the valid records in id order. An empty `isSceneKnown` skips the check of the scene
// name, and gaps between ids are not reported.
std::vector<EnvironmentRecord> LoadEnvironmentRecords(const std::function<bool(std::string_view)>& isSceneKnown,
                                                      DefinitionReport& report) {
    std::vector<EnvironmentRecord> records;
    std::optional<std::vector<std::filesystem::path>> files = platform::Resources::JsonFiles(kEnvironmentsFolder);
    if (!files) {
        report.Add(std::string(kEnvironmentsFolder) + ": folder is missing");
        return records;
    }
    std::set<int> ids;
    for (const std::filesystem::path& file : *files) {
        const std::string label = FileLabel(kEnvironmentsFolder, file);
        std::optional<platform::JsonValue> json = ReadJson(platform::Resources::Root() / kEnvironmentsFolder / file.filename(), label, report);
        if (!json) continue;
        EnvironmentRecord record;
        const platform::JsonValue& j = *json;
        // The order of the tests matters: the key is looked up only in an object that holds it,
        // and converted below only once it is known to be an integer.
        if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) {
            report.Add(label + ": id must be an integer");
            continue;
        }
        record.id = j["id"].get<int>();
        if (record.id < 1) {
            report.Add(label + ": id must be 1 or more, is " + std::to_string(record.id));
            continue;
        }
        // The id is taken here, before the scene name is checked, so a second file with this id is
        // reported even if the first is dropped further down.
        if (!ids.insert(record.id).second) {
            report.Add(label + ": id " + std::to_string(record.id) + " is used by another environment");
            continue;
        }
        if (!j.contains("sceneName") || !j["sceneName"].is_string() || j["sceneName"].get<std::string>().empty()) {
            report.Add(label + ": sceneName must be a non-empty string");
            continue;
        }
        record.sceneName = j["sceneName"].get<std::string>();
        if (isSceneKnown && !isSceneKnown(record.sceneName)) {
            report.Add(label + ": sceneName \"" + record.sceneName + "\" is not a registered scene");
            continue;
        }
        // The icon is optional: when it is absent or not a string, the record keeps its default
        // and nothing is reported.
        if (j.contains("icon") && j["icon"].is_string()) record.icon = j["icon"].get<std::string>();
        records.push_back(std::move(record));
    }
    std::sort(records.begin(), records.end(), [](const EnvironmentRecord& a, const EnvironmentRecord& b) { return a.id < b.id; });
    return records;
}

// Returns nothing, so its only result is the lines added to the report. The ids from 1 to
// `maxLevelId` must each have a file, while a higher id is accepted without complaint.
void CheckLevelFiles(int maxLevelId, int maxEnvironmentId, const TowerCatalogue& enemyAgents, const TowerCatalogue& enemyDinos,
                     DefinitionReport& report) {
    std::optional<std::vector<std::filesystem::path>> files = platform::Resources::JsonFiles(kLevelsFolder);
    if (!files) {
        report.Add(std::string(kLevelsFolder) + ": folder is missing");
        return;
    }
    std::map<int, std::string> ids;
    for (const std::filesystem::path& file : *files) {
        const std::string label = FileLabel(kLevelsFolder, file);
        const LevelSo* level = platform::Resources::Load<LevelSo>(label);
        if (!level) {
            report.Add(label + ": does not read as a level definition (see the error above for the field)");
            continue;
        }
        // Unlike its namesake in LoadTowerCatalogue, this rejects nothing, and the remaining
        // checks of the level still run.
        auto fail = [&](const std::string& field, const std::string& what) { report.Add(label + ": " + field + " " + what); };
        if (auto it = ids.find(level->id); it != ids.end()) fail("id", std::to_string(level->id) + " is also used by " + it->second);
        else ids.emplace(level->id, label);
        if (level->environmentId < 1 || level->environmentId > maxEnvironmentId)
            fail("environmentId", "must be an environment id from 1 to " + std::to_string(maxEnvironmentId) + ", is " +
                                      std::to_string(level->environmentId));
        // Together with the range and duplicate checks below, the right count means that each tile
        // id from 1 to kTilesPerBase appears exactly once.
        if (static_cast<int>(level->tiles.size()) != kTilesPerBase)
            fail("tiles", "must hold " + std::to_string(kTilesPerBase) + " records, holds " + std::to_string(level->tiles.size()));
        std::set<int> tileIds;
        int towers = 0;
        for (std::size_t i = 0; i < level->tiles.size(); ++i) {
            const std::string field = "tiles[" + std::to_string(i) + "]";
            const TileInfo& t = level->tiles[i];
            if (t.tileId < 1 || t.tileId > kTilesPerBase) fail(field + ".tileId", "must be from 1 to " + std::to_string(kTilesPerBase));
            else if (!tileIds.insert(t.tileId).second) fail(field + ".tileId", std::to_string(t.tileId) + " appears twice");
            // The tower fields of an empty tile are ignored, so they may hold anything.
            if (t.isEmpty) continue;
            ++towers;
            const TowerCatalogue& catalogue = t.towerType == TowerType::DinoTower ? enemyDinos : enemyAgents;
            // Compares with the unbroken run of levels, not the catalogue's size. If the catalogue
            // holds 1, 2 and 4, a tile asking for level 4 is reported.
            if (t.towerId < 1 || t.towerId > catalogue.ContiguousLevels())
                fail(field + ".towerId", "names a tower level the enemy catalogue does not have: " + std::to_string(t.towerId));
        }
        // A layout without towers would be won the moment the battle starts.
        if (towers == 0) fail("tiles", "hold no tower");
    }
    for (int id = 1; id <= maxLevelId; ++id)
        if (!ids.contains(id)) report.Add(std::string(kLevelsFolder) + ": no level has id " + std::to_string(id));
}

// A quality that is missing, unreadable or out of range leaves its slot as RenderPipelineAssets
// initialises it, and the other slots are still filled.
RenderPipelineAssets LoadRenderPipelines(DefinitionReport& report) {
    RenderPipelineAssets assets;
    const std::string label = kRenderPipelinesFile;
    std::optional<platform::JsonValue> json = ReadJson(platform::Resources::Root() / kRenderPipelinesFile, label, report);
    if (!json) return assets;
    if (!json->is_object()) {
        report.Add(label + ": must be an object with \"low\", \"medium\" and \"high\"");
        return assets;
    }
    // Each key is paired with a pointer into `assets`, so writing through `slot` fills the
    // returned object although the pairs themselves are copies.
    for (auto [key, slot] : {std::pair{"low", &assets.low}, std::pair{"medium", &assets.medium}, std::pair{"high", &assets.high}}) {
        auto it = json->find(key);
        if (it == json->end()) {
            report.Add(label + ": " + key + " is missing");
            continue;
        }
        platform::JsonResult<platform::RenderPipelineSettings> read = platform::FromJsonValue<platform::RenderPipelineSettings>(*it);
        if (!read) {
            report.Add(label + ": " + key + ": " + read.Error());
            continue;
        }
        const platform::RenderPipelineSettings& settings = read.Value();
        // The error count stands in for a success flag. A renderScale of 3 raises it by one, so
        // the comparison below fails and the slot is not written.
        const std::size_t before = report.errors.size();
        // A copy: lambdas may not name a structured binding before C++20's clang.
        const std::string name = key;
        auto fail = [&](const char* field, const std::string& what) { report.Add(label + ": " + name + "." + field + " " + what); };
        if (settings.msaaSamples != 1 && settings.msaaSamples != 2 && settings.msaaSamples != 4 && settings.msaaSamples != 8)
            fail("msaaSamples", "must be 1, 2, 4 or 8, is " + std::to_string(settings.msaaSamples));
        if (!(settings.renderScale >= 0.25f && settings.renderScale <= 2.0f))
            fail("renderScale", "must be from 0.25 to 2, is " + std::to_string(settings.renderScale));
        if (settings.particleBudget < 0) fail("particleBudget", "must not be negative, is " + std::to_string(settings.particleBudget));
        if (!(settings.outlineScale >= 0.0f && settings.outlineScale <= 4.0f))
            fail("outlineScale", "must be from 0 to 4, is " + std::to_string(settings.outlineScale));
        if (settings.bloomDivisor < 2 || settings.bloomDivisor > 8)
            fail("bloomDivisor", "must be from 2 to 8, is " + std::to_string(settings.bloomDivisor));
        if (report.errors.size() == before) *slot = settings;
    }
    return assets;
}

}  // namespace tarnhold::content
