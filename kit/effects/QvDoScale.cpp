/*
 * Animates the element's scale through a single tween handle that ScaleIn and ScaleOut share, so
 * that starting one ends the other.
 */
#include "kit/effects/QvDoScale.h"

#include "platform/core/Transform.h"

namespace Quorvel::Effects {

void QvDoScale::Init() {
    if (_initialized) return;
    _defaultScale = GetTransform().GetLocalScale();
    _initialized = true;
}

void QvDoScale::Start() {
    Init();
    if (runOnStart) ScaleIn(nullptr);
}

void QvDoScale::ScaleIn(std::function<void()> onComplete) {
    // Init has to come before the scale is zeroed. On a first call made ahead of Start it would
    // otherwise remember zero as the scale to grow back to.
    Init();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    Run(_defaultScale, scaleInDuration, easeIn, std::move(onComplete));
}

void QvDoScale::ScaleOut(std::function<void()> onComplete) {
    Init();
    Run(glm::vec3(0.0f), scaleOutDuration, easeOut, std::move(onComplete));
}

void QvDoScale::Run(const glm::vec3& to, float duration, platform::Ease ease, std::function<void()> onComplete) {
    _scaleTween.Kill();
    _scaleTween = platform::Tweens::Scale(GetTransform(), to, duration).SetEase(ease);
    if (onComplete) _scaleTween.OnComplete(std::move(onComplete));
}

void QvDoScale::OnDestroy() { _scaleTween.Kill(); }

}  // namespace Quorvel::Effects
