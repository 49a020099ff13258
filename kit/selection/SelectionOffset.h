#pragma once
// Lifts a model by an offset while it is selected, and puts it back when it is deselected.
//
// The rest position is the holder's local position at the start of a lift. With tweening, a second
// lift while the first is still moving bends that one toward the same end point (rest + offset)
// instead of lifting twice, and a deselection stops a running lift and tweens back to rest.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Quorvel::Selection {

/// A local pose at rest; only the position is put back.
struct TransformData {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

class SelectionOffset : public platform::Component {
public:
    glm::vec3 selectionOffset{0.0f, 1.0f, 0.0f};  ///< local offset while selected, metres
    platform::Ref<platform::GameObject> modelHolder;  ///< what is moved; set by the scene
    bool useTween = true;
    float applyOffsetTime = 0.25f;   ///< seconds of the lift
    float removeOffsetTime = 0.1f;   ///< seconds of the return

    virtual void ApplySelectionOffset();
    virtual void RemoveSelectionOffset();

    void Start() override;
    void OnDisable() override;

    const TransformData& SavedData() const { return _savedData; }

private:
    void SaveRestState(const platform::Transform& holder);
    platform::Transform* Holder();

    TransformData _savedData;
    platform::Ref<platform::GameObject> _transform;  // own object, taken before the first frame
    platform::Tween _modelSelectionTween;
    platform::Tween _modelRemovalTween;
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Selection
