#pragma once
// The front of an animation controller that plays animations of kind T through one integer
// parameter, "AnimationId", and runs the scene's per-frame callbacks.

#include "kit/core/QvCallbackList.h"
#include "kit/core/QvKitChecks.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Quorvel::Core {

template <class T>
class QvAnimationManagerBase : public platform::Component {
public:
    QvCallbackList onUpdate;                  ///< set by the scene; run every frame
    platform::Ref<platform::Animator> animator;  ///< taken from the same object when not set

    /// The hash of "AnimationId", shared by every manager.
    static int AnimationIdHash() {
        static const int hash = platform::Animator::StringToHash("AnimationId");
        return hash;
    }

    const T& CurrentAnimation() const { return _currentAnimation; }

    virtual void SetAnimationId(int id) {
        if (platform::Animator* controller = Controller()) controller->SetInteger(AnimationIdHash(), id);
    }
    virtual int GetAnimationId() {
        platform::Animator* controller = Controller();
        return controller ? controller->GetInteger(AnimationIdHash()) : 0;
    }
    /// Whether the animation drives the object's movement.
    virtual void SetRootMotion(bool useRootMotion) {
        if (platform::Animator* controller = Controller()) controller->SetApplyRootMotion(useRootMotion);
    }
    virtual void Play(T animationToPlay) = 0;

    void Update() override { onUpdate.Invoke(); }

protected:
    T _currentAnimation{};

    platform::Animator* Controller() {
        if (!animator) animator = GetComponent<platform::Animator>();
        platform::Animator* controller = animator.Get();
        if (!controller) ReportMissingReference(*this, "animator", _reportedMissing);
        return controller;
    }

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Core
