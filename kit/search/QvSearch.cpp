/*
 * Picks one object near the searcher and lets filters reject it. The distance search collects
 * colliders into a reused buffer, maps them to their objects, narrows these by tag if asked, sorts
 * them and takes one end of the list. Null means nothing suitable was found or the setup is
 * incomplete.
 */
#include "kit/search/QvSearch.h"

#include "framework/utilities/QvUtilities.h"
#include "kit/core/QvKitChecks.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Quorvel::Search {

platform::GameObject* QvSearchableObject::Search() {
    if (!searchRule) return nullptr;
    platform::GameObject* candidate = searchRule->Search();
    if (!candidate) return nullptr;
    for (const platform::Ref<QvSearchFilter>& filter : filters)
        if (filter && !filter->ApplyFilter(*candidate)) return nullptr;
    return candidate;
}

platform::GameObject* QvSearchByDistance::Search() {
    // A negative limit becomes 0, because casting it to size_t would ask for a huge buffer. The
    // buffer's size is what caps the hits.
    _found.assign(static_cast<std::size_t>(std::max(maxProcessingObjects, 0)), nullptr);
    const int count = platform::Physics::OverlapSphereNonAlloc(GetTransform().GetPosition(), searchableRadius,
                                                               _found, layerToSearch);
    if (count <= 0) return nullptr;

    _objects.clear();
    // An object with several colliders can be listed more than once, which does not change which
    // one is nearest or farthest.
    for (int i = 0; i < count; ++i) _objects.push_back(&_found[static_cast<std::size_t>(i)]->GetGameObject());

    std::vector<platform::GameObject*> candidates;
    if (tagFilter) {
        if (tagToFilter.empty()) {
            platform::Log::Error("Tag Field Is Empty In {} Component", Describe());
            return nullptr;
        }
        candidates = Utilities::QvUtilities::TagFilter(_objects, tagToFilter);
    } else {
        candidates = _objects;
    }
    Utilities::QvUtilities::SortByDistance(candidates, GetTransform());
    if (candidates.empty()) return nullptr;
    switch (searchType) {
        case SearchType::Closest: return candidates.front();
        case SearchType::Farthest: return candidates.back();
    }
    // Reached only with a searchType outside the enum and at least one candidate; an empty list
    // has already returned null.
    Core::ThrowOutOfRange("searchType", static_cast<long long>(searchType));
}

}  // namespace Quorvel::Search
