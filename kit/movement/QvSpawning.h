#pragma once
// Spawners build template objects and remember who spawned whom: every spawned object carries a
// QvSpawnedObject whose chain lists the root spawner first and its direct spawner last.
//
//   auto& gate = platform::GameObject::Create("Gate").AddComponent<QvSpawnableObject>();
//   gate.templatesToSpawn = {{"Walker"}};
//   gate.spawnAt = &spawnPoint;
//   platform::GameObject* walker = gate.Spawn();

#include "framework/events/SpawnableObjectEvent.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace Quorvel::Movement {

template <class T>
class QvSpawnerBase : public platform::Component {
public:
    std::vector<platform::Template> templatesToSpawn;

    platform::GameObject* SpawnedBy() const { return _spawnedBy.Get(); }

    /// Builds templatesToSpawn[spawnIndex] at the world pose; an index outside the list is a
    /// caller error (std::out_of_range).
    virtual T* Spawn(const glm::vec3& pos, const glm::quat& rot, platform::GameObject* spawnedBy, int spawnIndex) = 0;

protected:
    platform::Ref<platform::GameObject> _spawnedBy;
};

class QvSpawnManagerBase : public QvSpawnerBase<platform::GameObject> {
public:
    platform::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot, platform::GameObject* spawnedBy,
                                int spawnIndex) override;
    void OnEnable() override = 0;
    void OnDisable() override = 0;
};

/// Spawns its first template at `spawnAt`, always as the spawner itself.
class QvSpawnableObject : public QvSpawnManagerBase {
public:
    platform::Ref<platform::GameObject> spawnAt;  ///< owner of the spawn point; the spawner itself when unset

    virtual platform::GameObject* Spawn();
    /// Whatever the caller gives, the spawner is this object and the index 0.
    platform::GameObject* Spawn(const glm::vec3& pos, const glm::quat& rot, platform::GameObject* spawnedBy,
                                int spawnIndex) override;
    void OnEnable() override {}
    void OnDisable() override {}
};

class QvSpawnedObject : public platform::Component {
public:
    platform::GameObject* SpawnedBy() const { return _spawnedBy.Get(); }
    const std::vector<platform::Ref<platform::GameObject>>& Parents() const { return _parents; }

    /// Records `spawner` as the direct spawner, behind the spawner's own chain.
    void SetSpawnedBy(platform::GameObject* spawner);
    /// The first spawner of the chain (its name goes to the log). An object without a chain is a
    /// caller error (std::logic_error).
    platform::GameObject* GetRootParent() const;

private:
    std::vector<platform::Ref<platform::GameObject>> _parents;  // oldest first
    platform::Ref<platform::GameObject> _spawnedBy;
};

}  // namespace Quorvel::Movement
