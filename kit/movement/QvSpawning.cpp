/*
 * Builds objects from templates and stamps each with a record of its spawners. Both overloads of
 * the spawnable object end in the base Spawn, which checks the index, instantiates and then fills
 * the record. A record copies its spawner's chain, so the root is found without walking from
 * object to object.
 */
#include "kit/movement/QvSpawning.h"

#include "kit/core/QvKitChecks.h"
#include "platform/log/Log.h"

#include <stdexcept>

namespace Quorvel::Movement {

platform::GameObject* QvSpawnManagerBase::Spawn(const glm::vec3& pos, const glm::quat& rot,
                                                platform::GameObject* spawnedBy, int spawnIndex) {
    if (spawnIndex < 0 || static_cast<std::size_t>(spawnIndex) >= templatesToSpawn.size())
        Core::ThrowOutOfRange("spawnIndex", spawnIndex);
    platform::GameObject* spawned = platform::Instantiate(templatesToSpawn[static_cast<std::size_t>(spawnIndex)], pos, rot);
    if (!spawned) return nullptr;  // an unknown template, already logged
    auto* record = spawned->GetComponent<QvSpawnedObject>();
    if (!record) record = &spawned->AddComponent<QvSpawnedObject>();
    record->SetSpawnedBy(spawnedBy);
    // Set only after a successful build, so a failed spawn keeps the previous spawner.
    _spawnedBy = spawnedBy;
    return spawned;
}

platform::GameObject* QvSpawnableObject::Spawn() {
    const platform::Transform& at = spawnAt ? spawnAt->GetTransform() : GetTransform();
    return Spawn(at.GetPosition(), at.GetRotation(), &GetGameObject(), 0);
}

platform::GameObject* QvSpawnableObject::Spawn(const glm::vec3& pos, const glm::quat& rot,
                                               platform::GameObject* /*spawnedBy*/, int /*spawnIndex*/) {
    // The qualified call bypasses virtual dispatch, which would enter this override again without
    // end.
    return QvSpawnManagerBase::Spawn(pos, rot, &GetGameObject(), 0);
}

void QvSpawnedObject::SetSpawnedBy(platform::GameObject* spawner) {
    _spawnedBy = spawner;
    if (!spawner) return;
    if (const auto* above = spawner->GetComponent<QvSpawnedObject>())
        for (const auto& parent : above->_parents) _parents.push_back(parent);
    // Goes behind the copied chain to keep the root in front: if Gate spawns A and A spawns B, B
    // holds Gate, then A.
    _parents.emplace_back(spawner);
}

platform::GameObject* QvSpawnedObject::GetRootParent() const {
    if (_parents.empty()) throw std::logic_error(Describe() + ": GetRootParent on an object nobody spawned");
    // A destroyed root yields null, not an exception, so callers must check.
    platform::GameObject* root = _parents.front().Get();
    platform::Log::Info("{}", root ? root->GetName() : std::string("(destroyed)"));
    return root;
}

}  // namespace Quorvel::Movement
