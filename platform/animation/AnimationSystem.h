#pragma once
// The service that advances every enabled Animator once per frame, in OnUpdate (Engine.h, step 6:
// after Update, routines and delayed calls), by the frame's game time. An Animator that is enabled
// while no AnimationSystem exists adds one to the engine. Which Animators are driven follows their
// OnEnable and OnDisable (the engine calls them for the component's flag, its object's or an
// ancestor's active flag and reparenting), so no hierarchy is walked per frame.

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <vector>

namespace platform {

class Animator;

class AnimationSystem : public EngineService {
public:
    void OnUpdate(float deltaTime) override;

    /// Called by Animator when it is enabled; a second call for the same Animator is ignored.
    void Register(Animator& animator);
    /// Animators that will be advanced at the next update.
    std::size_t Count() const;

private:
    std::vector<Ref<Animator>> m_animators;
};

}  // namespace platform
