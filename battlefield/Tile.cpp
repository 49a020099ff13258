/*
 * Turns a tile's stored record into a standing tower. InIt runs on the OnInItTiles notification,
 * and PlayerBase also calls it directly after writing a purchased tower's record. It fetches the
 * record through the base's IBase, looks up the tower kind for the right side, instantiates the
 * template and hands the result its data, base and tile. Each failure leaves InIt early, before
 * the tower is announced or counted, so one bad tile does not stop the others.
 */
#include "battlefield/Tile.h"

#include "battlefield/Base.h"
#include "battlefield/EnemyBase.h"
#include "battlefield/IBase.h"
#include "battlefield/Tower.h"
#include "framework/events/AgentEvent.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Haptics.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

#include <stdexcept>

namespace tarnhold {

namespace {
using Handler = Notification<>::Handler;
}  // namespace

bool Tile::IsEmpty() const { return !_containerObject; }

platform::GameObject* Tile::GetContainerObject() const { return _containerObject.Get(); }

void Tile::SetContainerObject(platform::GameObject* obj) { _containerObject = obj; }

// The renderer is looked up on first use and kept; an empty reference leads to a new lookup on the
// next call.
platform::Renderer* Tile::TileRenderer() {
    if (!_renderer) _renderer = GetGameObject().GetComponent<platform::Renderer>();
    return _renderer.Get();
}

// The IBase is a component of the base's object, found through armyBase and then kept. The result
// is null when armyBase is unset or its object carries no IBase, so callers check it.
IBase* Tile::DataInterface() {
    if (!iBase) {
        if (Base* base = armyBase.Get()) iBase = base->GetGameObject().GetComponent<IBase>();
    }
    return iBase.Get();
}

void Tile::ActivateTile() {
    if (platform::Renderer* r = TileRenderer()) r->SetEnabled(true);
}

void Tile::DeactivateTile() {
    if (platform::Renderer* r = TileRenderer()) r->SetEnabled(false);
}

void Tile::EnableSelection() {
    platform::GameObject* selection = selectionObject.Get();
    // The active check limits the haptic to the change from hidden to shown. Without it, repeated
    // calls during a drag would pulse again and again.
    if (!selection || selection->IsActiveSelf()) return;
    selection->SetActive(true);
    if (platform::Haptics::IsSupported()) platform::Haptics::Pulse(platform::HapticType::Selection);
}

void Tile::DisableSelection() {
    if (platform::GameObject* selection = selectionObject.Get()) selection->SetActive(false);
}

void Tile::UpdateData() {
    if (IBase* data = DataInterface()) {
        data->UpdateData(tileInfo);
    } else {
        platform::Log::Error("{}: no base with tile records (armyBase); the record of tile {} was not written",
                             Describe(), tileInfo.tileId);
    }
}

void Tile::InIt() {
    IBase* data = DataInterface();
    if (!data) {
        platform::Log::Error("{}: no base with tile records (armyBase); tile {} builds nothing", Describe(),
                             tileInfo.tileId);
        return;
    }
    const std::optional<TileInfo> record = data->GetTileData(tileInfo.tileId);
    if (!record) {
        // A base without a record for this tile is offered the one set in the scene. Nothing is
        // built in this call, even if that record names a tower.
        UpdateData();
        return;
    }
    // The record is copied before the checks below, so tileInfo follows the base even when no
    // tower is built.
    tileInfo = *record;
    // Both sides of occupancy count: a record marked empty builds nothing, and a tile that already
    // holds a tower does not get a second one when InIt runs again.
    if (record->isEmpty || !IsEmpty()) return;

    Base* base = armyBase.Get();
    // The side comes from the EnemyBase component on the base's object, not from _isEnemyTile. It
    // decides the lookup table, facing, material, tag and count used below.
    const bool enemySide = base && base->GetGameObject().GetComponent<EnemyBase>() != nullptr;

    platform::Ref<GameManager> gm = GameManager::Instance();
    if (!gm) {
        platform::Log::Error("{}: no GameManager; tile {} cannot look up its tower", Describe(), tileInfo.tileId);
        return;
    }
    const TowerSo* so = nullptr;
    try {
        so = enemySide ? gm->GetEnemyTowerSo(tileInfo.towerId, tileInfo.towerType)
                       : gm->GetTowerSo(tileInfo.towerId, tileInfo.towerType);
    } catch (const std::out_of_range& e) {
        // A damaged record must not stop the other tiles of this load from building.
        platform::Log::Error("{}: tile {} names no tower kind the game knows ({}); it stays empty", Describe(),
                             tileInfo.tileId, e.what());
        return;
    }
    if (!so) {
        platform::Log::Warning("No Tower Found");
        return;
    }
    if (!so->towerData.towerTemplate.IsSet()) return;

    platform::GameObject* towerObject = platform::Instantiate(so->towerData.towerTemplate);
    if (!towerObject) return;  // Instantiate has said why
    Tower* tower = towerObject->GetComponent<Tower>();
    if (!tower) {
        platform::Log::Error("{}: template '{}' has no Tower; tile {} stays empty", Describe(),
                             so->towerData.towerTemplate.name, tileInfo.tileId);
        // The instance already exists in the scene, so it is destroyed here; otherwise an object
        // without a Tower would be left behind.
        platform::Destroy(*towerObject);
        return;
    }

    tower->AssignTowerSo(so);
    tower->AssignBase(base);
    tower->SetPlacementTile(this);
    tower->GoToPlacementPosition();
    tower->SetIsEnemyTower(enemySide);

    platform::Transform& root = towerObject->GetTransform();
    // Only the first child is turned, and the root keeps its rotation. For an enemy, a model at 30
    // degrees ends at 210. A template without children is left as it is.
    if (root.ChildCount() > 0) {
        platform::Transform& model = root.GetChild(0);
        glm::vec3 angles = model.GetLocalEulerAngles();
        if (enemySide) angles.y += 180.0f;
        model.SetLocalEulerAngles(angles);
    }

    tower->SetMaterial(enemySide ? gm->RedBuilding() : gm->BlueBuilding());
    // Grabber picks up only objects tagged "Drag", so replacing the tag keeps the player from
    // carrying enemy towers.
    if (enemySide) towerObject->SetTag("Untagged");

    // The spawn event and the tower count come last, when data, base, side and material are all
    // set.
    Quorvel::Events::AgentEvent::AgentSpawn(tower->GetTowerData(), enemySide);
    DisableSelection();
    gm->AddTower(enemySide);
}

// The hub must exist before the tile is enabled: a failed subscription is not tried again until
// the next OnEnable.
void Tile::OnEnable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) {
        hub->OnInItTiles += Handler(this, &Tile::InIt);
    } else {
        platform::Log::Error("{}: no GameplayEvents hub exists yet; the tile will not build its tower on "
                             "OnInItTiles",
                             Describe());
    }
}

void Tile::OnDisable() {
    if (platform::Ref<GameplayEvents> hub = GameplayEvents::Instance()) hub->OnInItTiles -= Handler(this, &Tile::InIt);
}

}  // namespace tarnhold
