#pragma once
// The game's definition files under content/resources/, loaded and checked.
//
//   Towers/Agent/, Towers/Dino/            the player's tower catalogues, one file per level
//   Towers/EnemyAgent/, Towers/EnemyDino/  the enemy's
//   Levels Data/                           one file per level (read by the level loader)
//   Environments/                          the environment records: id, scene name, icon name
//   Graphics/Render Pipelines.json         the renderer's Low, Medium and High configurations
//
// Every check names the file and the field it found wrong, logs it as an error and collects it,
// so a broken file is never silently dropped: the game keeps running on the files that are good.

#include "battlefield/TowerData.h"
#include "battlefield/TowerType.h"
#include "platform/render/RenderFrame.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TemplateRegistry;
}

namespace tarnhold::content {

inline constexpr const char* kAgentTowersFolder = "Towers/Agent/";
inline constexpr const char* kDinoTowersFolder = "Towers/Dino/";
inline constexpr const char* kEnemyAgentTowersFolder = "Towers/EnemyAgent/";
inline constexpr const char* kEnemyDinoTowersFolder = "Towers/EnemyDino/";
inline constexpr const char* kLevelsFolder = "Levels Data/";
inline constexpr const char* kEnvironmentsFolder = "Environments/";
inline constexpr const char* kRenderPipelinesFile = "Graphics/Render Pipelines.json";

/// Tiles per base; level layouts name enemy tiles 1 to kTilesPerBase.
inline constexpr int kTilesPerBase = 15;
/// Highest id of the hand-made level sequence.
inline constexpr int kMaxLevelId = 30;
/// Highest environment id.
inline constexpr int kMaxEnvironmentId = 3;

/// Problems found while loading, one line each: "<file>: <field> <what is wrong>".
struct DefinitionReport {
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
    /// Logs the line as an error and keeps it.
    void Add(std::string line);
};

/// One tower catalogue: the definitions of one kind and side, sorted by level.
struct TowerCatalogue {
    std::vector<const TowerSo*> towers;
    /// Highest level such that every level from 1 to it is present.
    int ContiguousLevels() const;
};

/// Loads a catalogue folder and checks each file: it must read, name the folder's kind, have a
/// level of 1 or more seen in no other file, health above 0, a spawn interval above 0, and
/// templates that `templates` knows (skipped when `templates` is null). Levels must run from 1
/// without gaps. Files that fail stay out of the catalogue.
TowerCatalogue LoadTowerCatalogue(std::string_view folder, TowerType kind, const platform::TemplateRegistry* templates,
                                  DefinitionReport& report);

/// An environment record as stored: `icon` names a sprite of content/art (EnvironmentIconSprite
/// by the record's id when the name is not known).
struct EnvironmentRecord {
    int id = 0;
    std::string sceneName;
    std::string icon;
};

/// Every environment record, checked: ids 1 and up without repeats, a scene name that
/// `isSceneKnown` accepts (skipped when it is empty).
std::vector<EnvironmentRecord> LoadEnvironmentRecords(const std::function<bool(std::string_view)>& isSceneKnown,
                                                      DefinitionReport& report);

/// Checks the level files: each reads as a level (LevelSo), names an environment from 1 to
/// maxEnvironmentId, holds kTilesPerBase tile records with ids 1 to kTilesPerBase once each and at
/// least one tower, and names only towers the enemy catalogues have; ids run from 1 to
/// `maxLevelId` without gaps or repeats.
void CheckLevelFiles(int maxLevelId, int maxEnvironmentId, const TowerCatalogue& enemyAgents,
                     const TowerCatalogue& enemyDinos, DefinitionReport& report);

/// The renderer's configuration of each quality profile.
struct RenderPipelineAssets {
    std::optional<platform::RenderPipelineSettings> low, medium, high;
};

/// Reads kRenderPipelinesFile: an object with "low", "medium" and "high", each a configuration
/// (name, msaaSamples 1/2/4/8, renderScale 0.25..2, particleBudget >= 0, outlineScale 0..4,
/// bloomDivisor 2..8, meshDetail "high", "medium" or "low"; an absent member keeps
/// RenderPipelineSettings' default). A profile that is missing or has a bad member stays unset.
RenderPipelineAssets LoadRenderPipelines(DefinitionReport& report);

}  // namespace tarnhold::content
