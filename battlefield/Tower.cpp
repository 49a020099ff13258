/*
 * Carries a tower from set-up through placement, dragging, merging and spawning to its end. InIt
 * copies the definition's record once, and placement, health and spawning all work from that copy.
 * While the tower is dragged, FixedUpdate repeats a tile search that either moves the tower to a
 * free tile or notes a twin, and StopSearching hands the result to MergeCheck. In battle, hub
 * notifications start and stop the timer that Update runs, while damage goes through SetHealth,
 * which removes the tower at zero. Tiles, base, units and health bar are held as Refs, whose Get
 * may give null.
 */
#include "battlefield/Tower.h"

#include "battlefield/Base.h"
#include "battlefield/Tile.h"
#include "battlefield/UnitRoom.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "units/Agent.h"
#include "units/FloatingHealth.h"

#include <algorithm>
#include <limits>

namespace tarnhold {

namespace {

using Handler = Notification<>::Handler;

// Logs what the caller will go without, so `why` must read as the end of that sentence. The result
// may be null and callers have to test it.
GameManager* Controller(const Tower& tower, const char* why) {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) platform::Log::Error("{}: no GameManager, so {}", tower.Describe(), why);
    return gm;
}

}  // namespace

Tile* Tower::CurrentPlacementTile() const { return _currentPlacementTile.Get(); }
Base* Tower::TowerBase() const { return _towerBase.Get(); }
Tile* Tower::MergerPossibleTile() const { return _mergerPossibleTile.Get(); }
platform::GameObject* Tower::HealthBarObject() const { return _healthBarObject.Get(); }

// A second definition given after set-up replaces the pointer alone: InIt returns early and the
// tower keeps the record it copied first.
void Tower::AssignTowerSo(const TowerSo* tSo) {
    towerSo = tSo;
    InIt();
}

void Tower::AssignBase(Base* towerBase) { _towerBase = towerBase; }

// A missing definition leaves _dataInitialized false, so a later call can still succeed. A missing
// GameManager does not stop the set-up: the flag is set and later calls will not add the health
// bar.
void Tower::InIt() {
    if (_dataInitialized) return;
    if (!towerSo) {
        platform::Log::Error("{}: no towerSo; a tower template must carry its definition", Describe());
        return;
    }
    _towerData = towerSo->towerData;

    if (GameManager* gm = Controller(*this, "the tower has no health bar")) {
        platform::Canvas* canvas = gm->FloatingCanvas().Get();
        platform::Transform* parent = canvas ? &canvas->GetTransform() : nullptr;
        if (platform::GameObject* bar = platform::Instantiate(gm->HealthBarTemplate(), glm::vec3(0.0f),
                                                              glm::quat(1, 0, 0, 0), parent)) {
            _healthBarObject = bar;
            _floatingHealth = bar->GetComponentInChildren<FloatingHealth>(true);
            // Hidden until StartSpawningAgents shows it at the start of a battle.
            bar->SetActive(false);
            if (FloatingHealth* health = _floatingHealth.Get()) {
                // Without an anchor in the template the bar follows the tower's own object.
                platform::GameObject* anchor = healthText.Get();
                health->SetPlacementTransform(anchor ? anchor : &GetGameObject());
            }
        }
    }

    // Must come before SetHealth, which passes the current and total health to the bar together;
    // in the other order the bar would be given a total of 0.
    _totalHealth = _towerData.towerHealth;
    // Kept unscaled as the base for speed changes, while _spawnInSeconds is the value the timer
    // compares against.
    _defaultSpawnAfterSeconds = _towerData.spawnInSeconds;
    SetHealth(_towerData.towerHealth);
    _spawnInSeconds = _towerData.spawnInSeconds;
    SetLayer(_towerData.towerLayer);
    _dataInitialized = true;
}

// A value of zero or less runs the whole destruction, and its order matters. The tower is
// uncounted before GameCompleteCheck, so the check follows the new count, and OnTowerDestroy is
// raised before the object is given to Destroy. Without a GameManager the count, explosion and
// check are skipped, but the bar and the tower still go.
void Tower::SetHealth(int health) {
    _currentHealth = health;
    if (FloatingHealth* bar = _floatingHealth.Get()) bar->UpdateStats(health, _totalHealth);
    if (_currentHealth > 0) return;

    _currentHealth = 0;
    GameManager* gm = Controller(*this, "its destruction is not counted");
    if (gm) gm->RemoveTower(_isEnemyTower);
    if (gm && !realTimeDestruction) {
        const platform::Template& explosion = _isEnemyTower ? gm->RedBuildingExplosion() : gm->BlueBuildingExplosion();
        if (explosion.IsSet()) platform::Instantiate(explosion, GetTransform().GetPosition());
    }
    DestroyHealth();
    if (gm) gm->GameCompleteCheck();
    OnTowerDestroy.Invoke(_towerData, _isEnemyTower);
    platform::Destroy(GetGameObject());
}

// The new health is held at zero: 30 health and 50 damage give max(-20, 0) = 0, which starts the
// destruction in SetHealth. TowerStruck is called for positive damage alone, before the health
// changes.
void Tower::ReceiveDamage(int damage) {
    // Without this guard another hit on a destroyed tower would run the destruction again and
    // uncount it twice.
    if (_currentHealth <= 0) return;
    if (damage > 0)
        if (platform::Ref<GameManager> manager = GameManager::Instance()) manager->TowerStruck();
    SetHealth(std::max(_currentHealth - damage, 0));
}

void Tower::SetLayer(int layer) { GetGameObject().SetLayer(layer); }

void Tower::SetMaterial(const platform::MaterialPtr& material) {
    for (const platform::Ref<platform::Renderer>& r : renderers)
        if (platform::Renderer* renderer = r.Get()) renderer->SetSharedMaterial(material);
}

void Tower::EnableOutline() {
    if (platform::Outline* outline = outlineEffect.Get()) outline->SetEnabled(true);
}

void Tower::DisableOutline() {
    if (platform::Outline* outline = outlineEffect.Get()) outline->SetEnabled(false);
}

void Tower::EnableHealthBar() {
    if (platform::GameObject* bar = _healthBarObject.Get()) bar->SetActive(true);
}

void Tower::DisableHealthBar() {
    if (platform::GameObject* bar = _healthBarObject.Get()) bar->SetActive(false);
}

void Tower::DestroyHealth() {
    if (platform::GameObject* bar = _healthBarObject.Get()) platform::Destroy(*bar);
}

// --- Spawning ---

void Tower::StartSpawningAgents() {
    _timePassedFromLastSpawn = 0.0f;
    // The list holds at most this many; room for them now spares its growth in the battle.
    const int most = std::max(_towerData.maxAgentsAtATime, 0);
    _spawnedAgentsList.reserve(std::size_t(most));
    // The counts on either side of the first spawn measure what one unit adds to the lists. If the
    // limit prevents that spawn, both counts agree and the request adds nothing. A limit of 10
    // asks for 20 units.
    const UnitRoom::Counts before = UnitRoom::Now();
    SpawnAgent();
    // Twice the most at once: a unit that fell stays on the field for its death delay while its
    // replacement walks out.
    UnitRoom::Ask(before, UnitRoom::Now(), 2 * most);
    _canSpawnAgents = true;
    EnableHealthBar();
}

void Tower::StopSpawningAgents() { _canSpawnAgents = false; }

void Tower::Update() {
    if (!_canSpawnAgents) return;
    // The test comes before the time is added, so the spawn falls on the update after the interval
    // is reached: at 2.0 seconds and steps of 0.5, four updates fill the timer and the fifth
    // spawns. The timer restarts even when the limit blocks the spawn, so a place freed later
    // waits for the next expiry.
    if (_timePassedFromLastSpawn >= _spawnInSeconds) {
        _timePassedFromLastSpawn = 0.0f;
        SpawnAgent();
    } else {
        _timePassedFromLastSpawn += platform::Time::DeltaTime();
    }
}

void Tower::SpawnAgent() {
    // Counts list entries, so a unit holds its place until RemoveAgent takes it out. A limit of 0
    // or less spawns nothing.
    if (SpawnedAgentCount() >= _towerData.maxAgentsAtATime) return;
    // A template without a spawn point releases units at the tower's own position and rotation.
    platform::Transform& point = spawnPoint ? spawnPoint->GetTransform() : GetTransform();
    platform::GameObject* unit = platform::Instantiate(_towerData.agentToSpawn, point.GetPosition(), point.GetRotation());
    if (!unit) return;  // Instantiate has said why
    Agent* agent = unit->GetComponent<Agent>();
    if (!agent) {
        platform::Log::Error("{}: unit template '{}' has no Agent; nothing was spawned", Describe(),
                             _towerData.agentToSpawn.name);
        // The object already exists in the scene, and without an Agent it could not be listed or
        // cleared later.
        platform::Destroy(*unit);
        return;
    }
    agent->SetHealth(_towerData.agentHealth);
    agent->SetDamage(_towerData.agentDamage);
    agent->SetLayer(_towerData.agentLayer);
    agent->SetTargetLayer(_towerData.targetLayer);
    agent->InIt();
    agent->AssignAgentTower(this);
    // Listing the unit is what makes it count towards the limit and lets DestroyAllAgents reach
    // it.
    AddAgent(agent);
    agent->AssignAgentBase(_towerBase.Get());
    if (!_isEnemyTower) agent->SetReward(_towerData.attackReward);
}

void Tower::AddAgent(Agent* agent) { _spawnedAgentsList.emplace_back(agent); }

// Frees a place under the spawn limit. A unit that is not in the list changes nothing.
void Tower::RemoveAgent(Agent* agent) {
    const platform::Ref<Agent> target(agent);
    const auto it = std::find(_spawnedAgentsList.begin(), _spawnedAgentsList.end(), target);
    if (it != _spawnedAgentsList.end()) _spawnedAgentsList.erase(it);
}

// Unlike destruction in SetHealth, this neither uncounts the tower nor raises OnTowerDestroy, so
// clearing the field does not pass for a battle loss.
void Tower::DestroyAllAgents() {
    for (const platform::Ref<Agent>& agent : _spawnedAgentsList)
        if (Agent* unit = agent.Get()) platform::Destroy(unit->GetGameObject());
    _spawnedAgentsList.clear();
    DestroyHealth();
    platform::Destroy(GetGameObject());
}

void Tower::OnFastForwardValueChange() {
    if (GameManager* gm = Controller(*this, "the spawn interval keeps its speed")) {
        // Always divided from the default, so repeated changes do not compound: 2.0 seconds at
        // factor 4 gives 0.5, and factor 1 gives 2.0 again. The running timer is kept, so a
        // shorter interval may already have passed.
        _spawnInSeconds = _defaultSpawnAfterSeconds / static_cast<float>(gm->FastForward);
    }
}

// --- Placement ---

void Tower::SetPlacementTile(Tile* placementTile) {
    // The tile takes its id and type from _towerData below, so the record must be filled first. A
    // tower that has just been instantiated may arrive here without it.
    InIt();
    if (!placementTile) return;
    Tile* current = _currentPlacementTile.Get();
    if (current) current->DisableSelection();

    // A tower without a tile takes the given one even if it is marked occupied, and MergeCheck
    // relies on this to put the merged tower on the candidate's tile. A tower that already has a
    // tile stays there when the new one is occupied.
    if (placementTile->IsEmpty() || !current) {
        if (current) {
            // The old tile is released before the new one is claimed, so this tower does not
            // remain recorded on two tiles.
            current->SetContainerObject(nullptr);
            current->SetIsEmpty(true);
            current->UpdateData();
        }
        _currentPlacementTile = placementTile;
        placementTile->EnableSelection();
        placementTile->SetContainerObject(&GetGameObject());
        placementTile->SetIsEmpty(false);
        placementTile->SetTowerId(_towerData.towerId);
        placementTile->SetTowerType(_towerData.towerType);
        placementTile->UpdateData();
        return;
    }

    // A level 2 agent tower held over another level 2 agent tower is a twin; over a level 3 one or
    // a dino tower it is not. Comparing tile ids keeps a tower from being its own twin.
    const bool twin = placementTile->GetTowerId() == current->GetTowerId() &&
                      placementTile->GetTowerType() == current->GetTowerType() &&
                      placementTile->GetId() != current->GetId();
    if (twin && !current->IsEmpty()) {
        _mergerPossible = true;
        _mergerPossibleTile = placementTile;
    } else {
        _mergerPossible = false;
        _mergerPossibleTile.Reset();
    }
}

void Tower::GoToPlacementPosition() {
    if (Tile* tile = _currentPlacementTile.Get()) GetTransform().SetPosition(tile->GetTransform().GetPosition() + offset);
}

void Tower::UpdateData() {
    if (Tile* tile = _currentPlacementTile.Get()) tile->UpdateData();
}

// --- Drag and merge ---

void Tower::StartSearching() {
    // The tiles are gathered once per drag, so the search in each physics step does not scan the
    // scene. A tile created during the drag is not considered.
    _tiles.clear();
    for (Tile* tile : platform::FindObjectsOfType<Tile>()) _tiles.emplace_back(tile);
    EnableOutline();
    _canSearch = true;
}

void Tower::FixedUpdate() {
    if (_canSearch) SearchTile();
}

void Tower::SearchTile() {
    // Cleared at each step, so a twin counts only if its tile was the nearest in the last search
    // before release.
    _mergerPossible = false;
    _mergerPossibleTile.Reset();

    const glm::vec3 here = GetTransform().GetPosition();
    Tile* nearest = nullptr;
    // Starting from infinity lets the first eligible tile win, and the strict comparison keeps the
    // earlier tile when two are equally near.
    float best = std::numeric_limits<float>::infinity();
    for (const platform::Ref<Tile>& ref : _tiles) {
        Tile* tile = ref.Get();
        if (!tile || tile->IsEnemyTile()) continue;
        const float distance = glm::distance(here, tile->GetTransform().GetPosition());
        if (distance < best) {
            best = distance;
            nearest = tile;
        }
    }
    if (!nearest) return;
    // SetPlacementTile would find this tile occupied by the tower itself and merely switch its
    // highlight off, so the current tile is handled here.
    if (nearest == _currentPlacementTile.Get()) {
        nearest->EnableSelection();
        return;
    }
    SetPlacementTile(nearest);
}

// MergeCheck comes last because it may destroy this tower and release its tile.
void Tower::StopSearching() {
    _canSearch = false;
    DisableOutline();
    if (Tile* tile = _currentPlacementTile.Get()) tile->DisableSelection();
    MergeCheck();
}

void Tower::EmptyCurrentTile() {
    if (Tile* tile = _currentPlacementTile.Get()) {
        tile->SetContainerObject(nullptr);
        tile->SetIsEmpty(true);
        tile->UpdateData();
    }
}

// Whatever can refuse the merge is tested before anything is destroyed, and each refusal puts the
// tower back on its current tile. Past those tests both old towers go, even if the new one cannot
// be built.
void Tower::MergeCheck() {
    GameManager* gm = GameManager::Instance().Get();
    Tile* candidate = _mergerPossible ? _mergerPossibleTile.Get() : nullptr;
    if (!candidate || !gm || !gm->IsBiggerTowerAvailable(candidate->GetTowerId(), candidate->GetTowerType())) {
        GoToPlacementPosition();
        return;
    }

    platform::GameObject* twinObject = candidate->GetContainerObject();
    Tower* twin = twinObject ? twinObject->GetComponent<Tower>() : nullptr;
    // Two towers of id 2 ask for id 3 of the same type. This has to be read now, because placing
    // the merged tower rewrites the candidate tile's id.
    const platform::Template next = gm->GetTower(candidate->GetTowerId() + 1, candidate->GetTowerType());
    if (!next.IsSet()) {
        // A gap in the catalogue: merging now would destroy both towers and build nothing.
        platform::Log::Error("{}: the catalogue has a level above {} but no tower template for level {}; the "
                             "towers are not merged",
                             Describe(), candidate->GetTowerId(), candidate->GetTowerId() + 1);
        GoToPlacementPosition();
        return;
    }

    candidate->SetContainerObject(nullptr);
    if (twin) twin->DestroyHealth();
    if (twinObject) platform::Destroy(*twinObject);
    // Two player towers become one, so one is taken off the count.
    gm->RemoveTower(false);

    if (gm->MergeParticle().IsSet())
        platform::Instantiate(gm->MergeParticle(), candidate->GetTransform().GetPosition() + offset);

    if (platform::GameObject* merged = platform::Instantiate(next)) {
        if (Tower* tower = merged->GetComponent<Tower>()) {
            tower->AssignBase(_towerBase.Get());
            // Runs the new tower's InIt and writes its level into the tile; GoToPlacementPosition
            // needs the tile set here.
            tower->SetPlacementTile(candidate);
            tower->GoToPlacementPosition();
            tower->SetIsEnemyTower(_isEnemyTower);
        } else {
            platform::Log::Error("{}: merge template '{}' has no Tower", Describe(), next.name);
        }
    }
    candidate->DisableSelection();
    // Frees the tile the dragged tower came from; the candidate's tile now belongs to the merged
    // tower.
    EmptyCurrentTile();

    // A merge completes tutorial step 3. The step advances to 4 even without a hub, so later
    // merges skip this block.
    if (GameManager::Tutorial() == 3) {
        if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
            hub->DisableDraggingHand();
            hub->EnableBattleButton();
            hub->DisableAddATowerButton();
            hub->DisableAddDTowerButton();
            hub->ClickingHandToBattleButton();
            hub->EnableClickingHand();
        }
        GameManager::SetTutorial(4);
    }
    DestroyHealth();
    OnTowerMerge.Invoke(_towerData, _isEnemyTower);
    platform::Destroy(GetGameObject());
}

// --- Engine callbacks ---

void Tower::OnEnable() {
    // A tower enabled before the hub exists stays unsubscribed until it is enabled again. Both
    // speed notifications lead to the same handler, which recomputes the interval.
    platform::Ref<GameplayEvents> hub = GameplayEvents::Instance();
    if (!hub) {
        platform::Log::Error("{}: no GameplayEvents hub exists yet; the tower will not follow the battle", Describe());
        return;
    }
    hub->OnBattleButtonPressed += Handler(this, &Tower::StartSpawningAgents);
    hub->OnBattleComplete += Handler(this, &Tower::StopSpawningAgents);
    hub->OnDestroyAgents += Handler(this, &Tower::DestroyAllAgents);
    hub->OnFastForwardValueChanged += Handler(this, &Tower::OnFastForwardValueChange);
    hub->OnFastSpawningValueChanged += Handler(this, &Tower::OnFastForwardValueChange);
}

// Each handler is rebuilt from the same object and method to be removed, so this list must match
// the one in OnEnable. Spawning stops even when the hub is gone.
void Tower::OnDisable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->OnBattleButtonPressed -= Handler(this, &Tower::StartSpawningAgents);
        hub->OnBattleComplete -= Handler(this, &Tower::StopSpawningAgents);
        hub->OnDestroyAgents -= Handler(this, &Tower::DestroyAllAgents);
        hub->OnFastForwardValueChanged -= Handler(this, &Tower::OnFastForwardValueChange);
        hub->OnFastSpawningValueChanged -= Handler(this, &Tower::OnFastForwardValueChange);
    }
    StopSpawningAgents();
}

void Tower::Start() { DisableOutline(); }

void Tower::OnDestroy() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->CheckAddATowerButton();
        hub->CheckAddDTowerButton();
    }
}

}  // namespace tarnhold
