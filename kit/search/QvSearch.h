#pragma once
// Finding one other object: a search rule proposes a candidate and a chain of filters may veto it.
//
//   auto& byDistance = turret.AddComponent<QvSearchByDistance>();
//   byDistance.tagFilter = true;
//   byDistance.tagToFilter = "Enemy";
//   auto& search = turret.AddComponent<QvSearchableObject>();
//   search.searchRule = &byDistance;
//   if (platform::GameObject* target = search.Search()) Aim(*target);
//
// A filter's veto is final: the search does not go on to the next candidate.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"

#include <string>
#include <vector>

namespace Quorvel::Search {

class IQvSearch {
public:
    virtual ~IQvSearch() = default;
    virtual platform::GameObject* Search() = 0;
};

class QvSearchBase : public platform::Component, public IQvSearch {
public:
    platform::GameObject* Search() override = 0;
};

/// Project-specific vetoes; none ships with the kit.
class QvSearchFilter : public platform::Component {
public:
    /// True accepts the object.
    virtual bool ApplyFilter(platform::GameObject& objToFilter) = 0;
};

class QvSearchableObject : public platform::Component, public IQvSearch {
public:
    platform::Ref<QvSearchBase> searchRule;
    std::vector<platform::Ref<QvSearchFilter>> filters;  ///< asked in order; an unset entry is skipped

    platform::GameObject* Search() override;
};

enum class SearchType : int { Closest = 0, Farthest = 1 };

/// The closest or farthest collider-bearing object within a sphere around the searcher.
class QvSearchByDistance : public QvSearchBase {
public:
    SearchType searchType = SearchType::Closest;
    std::uint32_t layerToSearch = platform::Physics::AllLayers;
    bool tagFilter = false;
    std::string tagToFilter;
    float searchableRadius = 5.0f;  ///< metres
    /// Colliders collected per search; those beyond are not seen, so the true closest can be missed.
    int maxProcessingObjects = 10;

    platform::GameObject* Search() override;

private:
    std::vector<platform::Collider*> _found;  // sized to maxProcessingObjects, reused
    std::vector<platform::GameObject*> _objects;
};

}  // namespace Quorvel::Search
