#pragma once
// Tower: a building on one tile of a base. It has health and a floating health bar, spawns units
// from the start of a battle at a fixed interval up to a limit of living units, explodes when its
// health reaches zero, and is dragged and merged by the player before a battle (Grabber).
//
// Lifecycle:
//   OnEnable    subscribes StartSpawningAgents to OnBattleButtonPressed, StopSpawningAgents to
//               OnBattleComplete, DestroyAllAgents to OnDestroyAgents and OnFastForwardValueChange
//               to OnFastForwardValueChanged and OnFastSpawningValueChanged; OnDisable removes the
//               five and stops the spawn timer
//   Start       outline off
//   Update      the spawn timer, in game time
//   FixedUpdate the tile search while dragged
//   OnDestroy   raises OnCheckAddATowerButton, then OnCheckAddDTowerButton
//
// Templates carry their definition (`towerSo`), the spawn point, the health anchor, the renderers
// that take the side's material, the outline and, for player towers, the tag "Drag" on the object
// with the collider and this component. The first child is the part turned for the enemy side.

#include "battlefield/TowerData.h"
#include "game/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {
class GameObject;
class Outline;
class Renderer;
}  // namespace platform

namespace tarnhold {

class Agent;
class Base;
class FloatingHealth;
class Tile;

class Tower final : public platform::Component {
public:
    // --- Set in the template ---
    /// The definition this tower is built from.
    const TowerSo* towerSo = nullptr;
    /// Where units appear and which way they face.
    platform::Ref<platform::GameObject> spawnPoint;
    /// Position of the tower relative to its tile, metres.
    glm::vec3 offset{0.0f, 1.5f, 0.0f};
    /// The point the floating health bar follows.
    platform::Ref<platform::GameObject> healthText;
    /// Renderers that receive the side's material.
    std::vector<platform::Ref<platform::Renderer>> renderers;
    /// Shown while the tower is dragged.
    platform::Ref<platform::Outline> outlineEffect;
    /// No explosion effect when the tower is destroyed.
    bool realTimeDestruction = false;

    /// Class-level events (data, isEnemyTower): a tower's health reached zero; a merge happened
    /// (the data is the dragged tower's, the level before the merge).
    static inline Notification<const TowerData&, bool> OnTowerDestroy;
    static inline Notification<const TowerData&, bool> OnTowerMerge;

    // --- Read-only values ---
    bool IsEnemyTower() const { return _isEnemyTower; }
    void SetIsEnemyTower(bool isEnemyTower) { _isEnemyTower = isEnemyTower; }
    /// The tower's copy of its definition's record.
    const TowerData& GetTowerData() const { return _towerData; }
    const glm::vec3& Offset() const { return offset; }
    int CurrentHealth() const { return _currentHealth; }
    int TotalHealth() const { return _totalHealth; }
    int SpawnedAgentCount() const { return static_cast<int>(_spawnedAgentsList.size()); }
    const std::vector<platform::Ref<Agent>>& SpawnedAgents() const { return _spawnedAgentsList; }
    /// Seconds between spawns now (the speed factor applied).
    float SpawnInSeconds() const { return _spawnInSeconds; }
    bool CanSpawnAgents() const { return _canSpawnAgents; }
    bool CanSearch() const { return _canSearch; }
    bool IsDataInitialized() const { return _dataInitialized; }
    Tile* CurrentPlacementTile() const;
    Base* TowerBase() const;
    bool MergerPossible() const { return _mergerPossible; }
    Tile* MergerPossibleTile() const;
    /// The health bar's object, or nullptr (none yet, or destroyed).
    platform::GameObject* HealthBarObject() const;

    // --- Operations ---
    /// towerSo = tSo, then InIt().
    void AssignTowerSo(const TowerSo* tSo);
    void AssignBase(Base* towerBase);
    /// One-time set-up from the definition; later calls do nothing.
    void InIt();
    /// Moves onto a free tile (or the first tile), or notes a merge candidate when the tile holds
    /// a twin (same kind and level on another tile). Writes the tiles' records at once.
    void SetPlacementTile(Tile* placementTile);
    /// Position = current tile's position + offset.
    void GoToPlacementPosition();
    /// Damage after the health reached 0 is ignored.
    void ReceiveDamage(int damage);
    /// At 0 or less: uncounted, explosion, battle check, OnTowerDestroy, object destroyed.
    void SetHealth(int health);
    void SetTotalHealth(int totalHealth) { _totalHealth = totalHealth; }
    void SetSpawnRate(float spawnInSeconds) { _spawnInSeconds = spawnInSeconds; }
    /// The tower object's physics layer (0 to 31).
    void SetLayer(int layer);
    void SetMaterial(const platform::MaterialPtr& material);
    void EnableOutline();
    void DisableOutline();
    void EnableHealthBar();
    void DisableHealthBar();
    void DestroyHealth();
    /// Timer to 0, one unit at once, then one per interval; health bar shown.
    void StartSpawningAgents();
    void StopSpawningAgents();
    void SpawnAgent();
    void AddAgent(Agent* agent);
    /// Removes the first occurrence.
    void RemoveAgent(Agent* agent);
    /// Level load: every unit, the health bar and the tower itself are destroyed; records stay.
    void DestroyAllAgents();
    /// Spawn interval = default interval / GameManager.FastForward.
    void OnFastForwardValueChange();
    /// Writes the current tile's record to its base.
    void UpdateData();

    // --- Drag and merge ---
    /// Takes every active tile of the scene, outline on, searches every physics step.
    void StartSearching();
    /// Stops searching, outline off, current tile's highlight off, then MergeCheck().
    void StopSearching();
    /// Merges with the candidate twin into one tower of the next level, or settles back.
    void MergeCheck();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void SearchTile();
    void EmptyCurrentTile();

    bool _isEnemyTower = false;
    TowerData _towerData;
    int _totalHealth = 0;
    int _currentHealth = 0;
    float _spawnInSeconds = 0.0f;
    platform::Ref<Base> _towerBase;
    platform::Ref<Tile> _currentPlacementTile;
    bool _canSearch = false;
    std::vector<platform::Ref<Tile>> _tiles;
    bool _dataInitialized = false;
    std::vector<platform::Ref<Agent>> _spawnedAgentsList;
    platform::Ref<FloatingHealth> _floatingHealth;
    platform::Ref<platform::GameObject> _healthBarObject;
    float _defaultSpawnAfterSeconds = 0.0f;
    bool _canSpawnAgents = false;
    float _timePassedFromLastSpawn = 0.0f;
    bool _mergerPossible = false;
    platform::Ref<Tile> _mergerPossibleTile;
};

}  // namespace tarnhold
