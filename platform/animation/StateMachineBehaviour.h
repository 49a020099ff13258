#pragma once
// Per-state behaviours: code attached to a state of an animator controller. Every Animator makes
// its own instances (so a behaviour may keep per-unit fields) and calls them with itself, the
// Animator that runs the state.

#include "platform/animation/Animator.h"
#include "platform/core/ObjectHeap.h"

#include <cstddef>

namespace platform {

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // Beside the animator that runs them (see ObjectHeap.h).
    static void* operator new(std::size_t bytes) { return object_heap::Allocate(bytes); }
    static void operator delete(void* pointer, std::size_t bytes) noexcept { object_heap::Free(pointer, bytes); }

    /// The state was entered (by a transition, Play, or as the default state on the first update).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    /// Once per animator update while the state is current, after its clip advanced and its events
    /// fired. The frame's time is Time::DeltaTime() (game time, not the playback speed). This one
    /// does nothing and tells the animator so, which then calls it no more: an override need not
    /// (and should not) call it.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) { m_noStateUpdate = true; }
    /// The state is being left; the next state's OnStateEnter follows.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}

private:
    friend class Animator;
    // Thousands of units run states whose behaviours only act on entry: their animators skip the
    // call, and the look at the behaviour, every frame.
    bool m_noStateUpdate = false;
};

}  // namespace platform
