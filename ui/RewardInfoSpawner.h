#pragma once
// RewardInfoSpawner: the pool of floating "+amount" labels that rise from a target when one of the
// player's units pays out an attack. One per gameplay scene, reached as
// GameManager::RewardInfoSpawner().
//
// Scene wiring:
//   canvas                screen canvas that parents every label
//   rewardHolderTemplate  a registered template whose root carries a RectTransform, a RewardHolder
//                         and its Text; left unset, plain labels are built in code (logged once)
//   initialPool           labels made before the first frame (default 20)
//
// Labels taken for use come from the front of the reuse list and go back to its end; the pool
// grows by one whenever it runs dry and never shrinks.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <cstddef>
#include <vector>

namespace platform {
class Canvas;
class Transform;
}  // namespace platform

namespace tarnhold {

class RewardHolder;

class RewardInfoSpawner final : public platform::Component {
public:
    platform::Ref<platform::Canvas> canvas;
    int initialPool = 20;
    platform::Template rewardHolderTemplate;

    /// Shows "+reward" (plain decimal) over the world position of `t`. Called by player units on
    /// every paid attack.
    void InstantiateRewardHolder(int reward, const platform::Transform& t);
    /// Hides the label and moves it from the in-use list to the back of the reuse list. A label
    /// that is not in use is only hidden.
    void RemoveRewardHolder(platform::GameObject& go);

    /// Labels on screen now, and idle labels.
    std::size_t InUseCount() const { return _inUseList.size(); }
    std::size_t AvailableCount() const { return _availableForReuse.size(); }

    void Start() override;

private:
    /// A new hidden label under the canvas that knows its owner; nullptr when it cannot be built.
    RewardHolder* CreateLabel();

    // Both lists have room for the first pool from Start, and each keeps what it grew to: a label
    // shown in the middle of a battle allocates nothing. (A deque took a new block now and then
    // as labels went round it.) The reuse list is taken from its front: the few labels move down.
    std::vector<platform::Ref<platform::GameObject>> _availableForReuse;
    std::vector<platform::Ref<platform::GameObject>> _inUseList;
    bool _reportedNoTemplate = false;
};

}  // namespace tarnhold
