#pragma once
// EnvironmentManager: swaps the scenery around the battlefield. The gameplay scene "Tarnhold"
// stays loaded; an environment is a scene of its own, loaded additively, one at a time.
//
// LoadEnvironment(id) is a routine the caller starts and waits for:
//   - the id already loaded (ids of 1 and above only) ends at once: nothing is unloaded or loaded;
//   - otherwise the id is remembered as loaded, every loaded scene but "Tarnhold" starts
//     unloading (not awaited), one frame passes, and the record's scene is loaded additively;
//     the routine ends once that load is done.
//   - an id without a record is logged and still counts as loaded (asking again does nothing);
//     no scene is unloaded or loaded.

#include "levels/EnvironmentStr.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnhold {

class EnvironmentManager final : public platform::Component {
public:
    /// The gameplay scene, which an environment swap never unloads.
    static constexpr std::string_view kGameplaySceneName = "Tarnhold";

    /// Every environment; ids unique.
    std::vector<EnvironmentStr> environments;

    /// The swap routine above; start it on this component and wait for it to end.
    platform::Routine LoadEnvironment(int environmentId);
    /// The record's icon; an unset sprite when no record has the id.
    platform::Sprite GetEnvironmentIcon(int eId) const;
    /// The record's scene name; nullopt when no record has the id.
    std::optional<std::string> GetEnvironmentNameById(int environmentId) const;

    /// Id of the environment last requested; 0 before the first request.
    int LastLoadedEnvironmentId() const { return _lastLoadedEnvironmentId; }
    const EnvironmentStr& CurrentEnvironment() const { return _currentEnvironment; }

private:
    /// The first record with the id.
    std::optional<std::size_t> FindIndexById(int environmentId) const;
    platform::Routine LoadScene(std::string sceneName);
    platform::Routine UnloadAll();

    int _lastLoadedEnvironmentId = 0;
    EnvironmentStr _currentEnvironment;
};

}  // namespace tarnhold
