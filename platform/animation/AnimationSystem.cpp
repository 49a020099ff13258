#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Prefetch.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

namespace platform {

void AnimationSystem::Register(Animator& animator) {
    if (animator.m_inSystem) return;
    animator.m_inSystem = true;
    m_animators.emplace_back(animator);
}

void AnimationSystem::OnUpdate(float deltaTime) {
    // Index loop: an Animator enabled by a clip event joins at the back and is advanced this pass.
    for (std::size_t i = 0; i < m_animators.size(); ++i) {
        // The animator itself a few ahead; nearer, the parameters and the list of its state's
        // behaviours, whose addresses are known once its own lines are in; nearer still, the first
        // of those behaviours (the waiting state's is called every frame).
        if (i + kPrefetchAhead < m_animators.size())
            if (const Animator* ahead = m_animators[i + kPrefetchAhead].Get()) PrefetchObject(ahead, sizeof(Animator));
        if (i + kPrefetchAhead / 2 < m_animators.size())
            if (const Animator* near = m_animators[i + kPrefetchAhead / 2].Get()) {
                Prefetch(near->m_values.data());
                Prefetch(near->m_stateBehaviours);
            }
        if (i + kPrefetchAhead / 4 < m_animators.size())
            if (const Animator* next = m_animators[i + kPrefetchAhead / 4].Get(); next && next->m_stateUpdates)
                Prefetch(next->m_stateBehaviours[0].get());
        Animator* animator = m_animators[i].Get();
        if (!animator) continue;
        if (!animator->m_driven) {
            animator->m_inSystem = false;
            m_animators[i].Reset();
            continue;
        }
        try {
            animator->Tick(deltaTime);
        } catch (const std::exception& error) {
            // A clip event or behaviour failed (an absent reference, say): log it, keep animating.
            Log::Error("{}: {}", animator->Describe(), error.what());
        }
    }
    std::erase_if(m_animators, [](const Ref<Animator>& ref) { return ref.IsAbsent(); });
}

std::size_t AnimationSystem::Count() const {
    return static_cast<std::size_t>(std::count_if(m_animators.begin(), m_animators.end(), [](const Ref<Animator>& ref) {
        const Animator* animator = ref.Get();
        return animator && animator->m_driven;
    }));
}

}  // namespace platform
