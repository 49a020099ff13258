#pragma once
// SpawningEffect: the squash-and-stretch pop of something coming into view. Whenever it is enabled
// the object's local scale drops to zero and grows back through a fixed table of per-axis scale
// tweens of step `t` (0.125 s: the pop takes 6t = 0.75 s). Disabling it kills every tween of its
// object.

#include "platform/core/Component.h"

#include <span>

namespace tarnhold {

class SpawningEffect final : public platform::Component {
public:
    /// One row of the pop: an axis of the local scale driven to `target` over `duration` steps of
    /// t after `delay` steps of t, from wherever the axis is when the row starts.
    struct Step {
        int axis;  ///< 0 x, 1 y, 2 z
        float target;
        float duration;  ///< in steps of t
        float delay;     ///< in steps of t
        bool spring;     ///< spring easing, else the tweens' default
    };
    static std::span<const Step> Table();

    /// The step time in seconds.
    float t = 0.125f;

    void PlayEffect();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarnhold
