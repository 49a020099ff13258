#pragma once
// A unit of the battle was spawned (a tile built a tower) or died. The record carries the tower's
// TowerData, copied whole. TowerData belongs to the battlefield, which sits above this library, so
// the record is written once as a template and AgentEvent names it with the battlefield's type;
// code that raises or receives AgentEvent includes the battlefield's TowerData header as well.

#include "framework/events/QvEventManager.h"

#include <cstdint>

namespace tarnhold {
struct TowerData;
}  // namespace tarnhold

namespace Quorvel::Events {

enum class AgentEvents : std::int32_t { Spawn = 0, Death = 1 };

template <class TTowerData>
class BasicAgentEvent {
public:
    AgentEvents Event{};
    TTowerData AgentTowerData{};
    bool IsEnemyAgent = false;

    static void AgentSpawn(const TTowerData& agentTowerData, bool isEnemyAgent) {
        Raise(AgentEvents::Spawn, agentTowerData, isEnemyAgent);
    }
    static void AgentDeath(const TTowerData& agentTowerData, bool isEnemyAgent) {
        Raise(AgentEvents::Death, agentTowerData, isEnemyAgent);
    }

private:
    static void Raise(AgentEvents kind, const TTowerData& agentTowerData, bool isEnemyAgent) {
        _e.Event = kind;
        _e.AgentTowerData = agentTowerData;
        _e.IsEnemyAgent = isEnemyAgent;
        QvEventManager::TriggerEvent(_e);
    }
    static BasicAgentEvent _e;
};

template <class TTowerData>
BasicAgentEvent<TTowerData> BasicAgentEvent<TTowerData>::_e{};

using AgentEvent = BasicAgentEvent<tarnhold::TowerData>;

}  // namespace Quorvel::Events
