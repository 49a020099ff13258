/*
 * Takes a snapshot of the running game as JSON and supplies the lookup and dump helpers that other
 * dumps share. DumpState gathers stored values, the game manager's figures, both bases' tiles,
 * units, audio, controls, panels and loaded scenes, then lets the meta, character and leaderboard
 * dumps add their own keys to the same object. Controls and panels are found by object name
 * through FindControl and FindNamedObject, which prefer an object on show to a hidden one. Missing
 * objects mostly appear as null, false or an empty array rather than as errors.
 */
#include "app/automation/StateDump.h"

#include "app/automation/CharacterDump.h"
#include "app/automation/LeaderboardDump.h"
#include "app/automation/MetaDump.h"

#include "battlefield/EnemyBase.h"
#include "battlefield/PlayerBase.h"
#include "battlefield/Tile.h"
#include "battlefield/TileSavingSystem.h"
#include "battlefield/Tower.h"
#include "device/FpsCounter.h"
#include "device/GraphicalSettings.h"
#include "game/GameManager.h"
#include "kit/flow/QvGameManager.h"
#include "kit/flow/QvLevelManager.h"
#include "kit/ui/QvUIButtonBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/BonusMultiplier.h"
#include "units/Agent.h"

#include <algorithm>

namespace tarnhold::app {

namespace {

using platform::StoredSettings;

// Pairs a stored integer's key with the value to report when nothing is stored under it, so
// "Storage Cash" reads 25 before it is first written. The array size below must follow the number
// of rows: with fewer than 14, the leftover entries would have an empty key and add a stray member
// to the dump.
struct IntKey {
    std::string_view key;
    int defaultValue;
};

// The game controller's stored values with the defaults its accessors read them with.
constexpr std::array<IntKey, 14> kStoredInts = {{
    {"GameManagerFirstTime", 0},
    {"CurrentLevelId", 1},
    {"CurrentLevelNumber", 1},
    {"ReachedToMaxLevel", 0},
    {"PassedLevelCount", 0},
    {"EnvironmentId", 1},
    {"NextEnvironmentId", 2},
    {"LevelCounter", 1},
    {"Storage Cash", 25},
    {"AddATowerCost", 25},
    {"AddDTowerCost", 25},
    {"ShowAddAgentButton", 0},
    {"TutorialCount", 0},
    {"Sound", 1},
}};
// Kept out of the integer table because it is stored as a float and needs GetFloat.
constexpr std::string_view kLevelProgressKey = "LevelProgress";
constexpr float kLevelProgressDefault = 0.2f;

Json TileEntry(const Tile& tile) {
    Json entry;
    entry["tileId"] = tile.GetId();
    const Tower* tower = nullptr;
    if (platform::GameObject* container = tile.GetContainerObject()) tower = container->GetComponent<Tower>();
    // Three cases end in a null tower: a tile with no container object, a container without a
    // Tower component, and a tower that is no longer alive.
    if (tower && tower->IsAlive()) {
        const TowerData& data = tower->GetTowerData();
        entry["tower"] = {{"towerType", static_cast<int>(data.towerType)},
                          {"towerId", data.towerId},
                          {"health", tower->CurrentHealth()}};
    } else {
        entry["tower"] = nullptr;
    }
    return entry;
}

Json TilesOf(const Base* base) {
    Json tiles = Json::array();
    if (!base) return tiles;
    // Empty references are left out, so a position in the result need not match the position in
    // the base; tileId identifies the tile.
    for (const platform::Ref<Tile>& ref : base->tiles)
        if (const Tile* tile = ref.Get()) tiles.push_back(TileEntry(*tile));
    return tiles;
}

// [x, y, width, height] in screen pixels, origin top left; null for an element without a rectangle.
Json ScreenRectOf(const platform::Component* element) {
    const platform::RectTransform* rect = element ? element->GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return nullptr;
    const platform::UiRect r = rect->GetScreenRect();
    return Json::array({r.min.x, r.min.y, r.Size().x, r.Size().y});
}

// A tutorial hand: shown or not, and its fingertip (the pivot) on screen.
Json HandEntry(const platform::Engine& engine, std::string_view name) {
    const platform::GameObject* hand = FindNamedObject(engine, name);
    const platform::RectTransform* rect = hand ? hand->GetComponent<platform::RectTransform>() : nullptr;
    // Only a hand without a rectangle, or no hand at all, gives null coordinates. A hidden hand
    // still reports its position, since the name lookup returns hidden objects too.
    if (!rect) return {{"visible", false}, {"x", nullptr}, {"y", nullptr}};
    const glm::vec2 tip = rect->GetScreenPosition();
    return {{"visible", hand->IsActiveInHierarchy()}, {"x", tip.x}, {"y", tip.y}};
}

const char* AntialiasingName(platform::AntialiasingMode mode) {
    // There is no default case, so a compiler can warn when an enumerator is added; the return
    // after the switch covers values outside the enumeration.
    switch (mode) {
        case platform::AntialiasingMode::None: return "None";
        case platform::AntialiasingMode::Fast: return "FXAA";
        case platform::AntialiasingMode::Subpixel: return "SMAA";
    }
    return "Unknown";
}

const char* QualityName(platform::AntialiasingQuality quality) {
    switch (quality) {
        case platform::AntialiasingQuality::Low: return "Low";
        case platform::AntialiasingQuality::Medium: return "Medium";
        case platform::AntialiasingQuality::High: return "High";
    }
    return "Unknown";
}

Json DumpGraphics(const platform::Engine& engine) {
    Json graphics;
    graphics["profile"] = std::string(ProfileName(GraphicalSettings::CurrentProfile()));
    const platform::Camera* camera = platform::Camera::Main();
    // Without a main camera both keys are still written, as null, so the shape of the object stays
    // the same.
    if (camera) {
        graphics["antialiasing"] = {{"mode", AntialiasingName(camera->renderData.antialiasing)},
                                    {"quality", QualityName(camera->renderData.antialiasingQuality)}};
        graphics["postProcessing"] = camera->renderData.postProcessing;
    } else {
        graphics["antialiasing"] = nullptr;
        graphics["postProcessing"] = nullptr;
    }
    const FpsCounter* counter = engine.FindObjectOfType<FpsCounter>();
    // No counter and a counter without a reading both give null, which keeps them apart from a
    // measured 0.
    graphics["fps"] = counter && counter->LastFps() ? Json(*counter->LastFps()) : Json(nullptr);
    return graphics;
}

}  // namespace

// Walks the engine's objects in order and returns the first live match that is shown. If there is
// none, the first live hidden match is returned, and null when no live object has the name. A
// result is therefore not proof that the object is visible, and callers test that themselves.
platform::GameObject* FindNamedObject(const platform::Engine& engine, std::string_view name) {
    // Pages of a screen may each hold a control of one name (the shop's add-on tabs each have their
    // buy button): the one on show is the one a player means.
    platform::GameObject* hidden = nullptr;
    for (platform::GameObject* object : engine.AllObjects()) {
        if (!object->IsAlive() || object->GetName() != name) continue;
        if (object->IsActiveInHierarchy()) return object;
        if (!hidden) hidden = object;
    }
    return hidden;
}

platform::Button* FindControl(const platform::Engine& engine, std::string_view name) {
    // Several objects may share a name (a label beside its button, the Replay control of both win
    // panels): take the first shown one with a button, else the first with a button.
    platform::Button* hidden = nullptr;
    for (platform::GameObject* object : engine.AllObjects()) {
        if (!object->IsAlive() || object->GetName() != name) continue;
        // A framework button names the interface button it answers, which may sit elsewhere.
        platform::Button* button = nullptr;
        if (auto* kitButton = object->GetComponent<Quorvel::UI::QvUIButtonBase>(); kitButton && kitButton->button)
            button = kitButton->button.Get();
        // The button a framework button names takes precedence, then one on the object itself,
        // then one below it. An object that leads to no button is passed over, so a label with the
        // same name cannot be taken for the control.
        if (!button) button = object->GetComponent<platform::Button>();
        if (!button) button = object->GetComponentInChildren<platform::Button>(true);
        if (!button) continue;
        // Both objects are tested because the button may sit elsewhere: a shown object whose
        // button is hidden is only a fallback.
        if (object->IsActiveInHierarchy() && button->GetGameObject().IsActiveInHierarchy()) return button;
        if (!hidden) hidden = button;
    }
    return hidden;
}

Json DumpControls(const platform::Engine& engine, std::span<const std::string_view> names) {
    Json controls = Json::object();
    for (std::string_view name : names) {
        const platform::Button* button = FindControl(engine, name);
        // The button lies on the named object or below it, so its own object being shown covers both.
        bool visible = button && button->GetGameObject().IsActiveInHierarchy();
        // Each requested name gets an entry, even if nothing was found. The visible test in front
        // of the interactable query also keeps a null button from being dereferenced, and it makes
        // a hidden control count as not interactable. The rectangle is read for a hidden button
        // too and is null only without a button or its rectangle.
        controls[std::string(name)] = {{"visible", visible},
                                       {"interactable", visible && button->IsInteractableInHierarchy()},
                                       {"rect", ScreenRectOf(button)}};
    }
    return controls;
}

Json DumpPanels(const platform::Engine& engine, std::span<const std::string_view> names) {
    Json panels = Json::object();
    for (std::string_view name : names) {
        const platform::GameObject* object = FindNamedObject(engine, name);
        // A panel that does not exist and one that is hidden both read false.
        panels[std::string(name)] = object != nullptr && object->IsActiveInHierarchy();
    }
    return panels;
}

Json DumpStored() {
    Json stored;
    for (const IntKey& k : kStoredInts) stored[std::string(k.key)] = StoredSettings::GetInt(k.key, k.defaultValue);
    stored[std::string(kLevelProgressKey)] = StoredSettings::GetFloat(kLevelProgressKey, kLevelProgressDefault);
    std::string tiles = StoredSettings::GetString(TileSavingSystem::kTilesDataKey, "");
    // With exceptions off, text that is not JSON comes back as a discarded value, and the raw text
    // is then dumped as a string. So [1] appears as an array, while the broken [1 appears as the
    // string "[1", which leaves a damaged save visible in the dump.
    Json parsed = Json::parse(tiles, nullptr, /*allow_exceptions=*/false);
    stored[TileSavingSystem::kTilesDataKey] = parsed.is_discarded() ? Json(tiles) : parsed;
    return stored;
}

Json DumpFramework() {
    using Quorvel::Flow::QvGameManager;
    const Quorvel::Flow::QvLevelManager* levels = Quorvel::Flow::QvLevelManager::Instance();
    // The four figures are static and need no instance; the level state belongs to the level
    // manager and is null while there is none. It is written as the enumerator's number, so
    // reordering that enumeration changes the dump.
    return {{"Points", QvGameManager::Points()},
            {"WinCount", QvGameManager::WinCount()},
            {"CurrentLevel", QvGameManager::CurrentLevel()},
            {"LevelNumber", QvGameManager::LevelNumber()},
            {"LevelState", levels ? Json(static_cast<int>(levels->LevelState())) : Json(nullptr)}};
}

Json DumpState(platform::Engine& engine, std::string_view startupScene) {
    Json state;
    state["stored"] = DumpStored();
    state["framework"] = DumpFramework();

    // The manager can be absent, and then its four values are null. InLevelCash is static and is
    // reported either way.
    GameManager* manager = GameManager::Instance().Get();
    state["PlayerTowers"] = manager ? Json(manager->PlayerTowers) : Json(nullptr);
    state["EnemyTowers"] = manager ? Json(manager->EnemyTowers) : Json(nullptr);
    state["FastForward"] = manager ? Json(manager->FastForward) : Json(nullptr);
    state["GameEndTriggered"] = manager ? Json(manager->GameEndTriggered) : Json(nullptr);
    state["InLevelCash"] = GameManager::InLevelCash;
    state["timeScale"] = platform::Time::TimeScale();
    const platform::SettingsStore* store = StoredSettings::Current();
    // An empty string means either that there is no store or that it reports no problem.
    state["saveProblem"] = store ? store->SaveProblem() : std::string();

    const Base* playerBase = manager ? manager->PlayerBase().Get() : nullptr;
    const Base* enemyBase = manager ? manager->EnemyBase().Get() : nullptr;
    // The manager's own reference comes first; the search covers a missing manager as well as one
    // whose base is not set.
    if (!playerBase) playerBase = engine.FindObjectOfType<PlayerBase>();
    if (!enemyBase) enemyBase = engine.FindObjectOfType<EnemyBase>();
    state["playerTiles"] = TilesOf(playerBase);
    state["enemyTiles"] = TilesOf(enemyBase);

    int playerUnits = 0;
    int enemyUnits = 0;
    for (const Agent* agent : engine.FindObjectsOfType<Agent>()) {
        // An agent object can still exist with its health used up, so only those above 0 count as
        // units.
        if (agent->Health() <= 0.0f) continue;
        (agent->IsEnemy() ? enemyUnits : playerUnits) += 1;
    }
    state["units"] = {{"player", playerUnits}, {"enemy", enemyUnits}};

    int audibleSources = 0;
    for (const platform::AudioSource* source : engine.FindObjectsOfType<platform::AudioSource>())
        audibleSources += source->IsAudible() ? 1 : 0;
    state["audio"] = {{"audibleSources", audibleSources}};
    // "bonus" is written only when such an object is found, so unlike the other keys it can be
    // missing altogether. With several, the last one found wins.
    for (const BonusMultiplier* bonus : engine.FindObjectsOfType<BonusMultiplier>())
        state["bonus"] = {{"zone", bonus->ZoneUnderIndicator()}, {"multiplier", bonus->Multiplier()}};

    state["controls"] = DumpControls(engine, kControlNames);
    state["hands"] = {{"clicking", HandEntry(engine, "ClickingHand")}, {"dragging", HandEntry(engine, "DraggingHand")}};
    state["panels"] = DumpPanels(engine, kPanelNames);

    Json environments = Json::array();
    auto& scenes = engine.Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const platform::Scene* scene = scenes.GetSceneAt(i);
        // Scenes that are not loaded are passed over. Of the loaded ones, the startup scene and
        // those on the fixed list are dropped, and whatever remains is taken to be an environment,
        // so a new scene that is not one has to be added to that list.
        if (!scene || !scene->IsLoaded()) continue;
        const std::string& name = scene->GetName();
        bool excluded = name == startupScene ||
                        std::find(kNonEnvironmentScenes.begin(), kNonEnvironmentScenes.end(), name) !=
                            kNonEnvironmentScenes.end();
        if (!excluded) environments.push_back(name);
    }
    state["environmentScenes"] = std::move(environments);
    // This and the character and leaderboard dumps write straight into state, so their key names
    // must stay distinct from those above: a repeated key would replace the earlier value without
    // notice.
    DumpMeta(engine, state);
    state["graphics"] = DumpGraphics(engine);
    DumpCharacters(engine, state);
    DumpLeaderboard(engine, state);
    return state;
}

}  // namespace tarnhold::app
