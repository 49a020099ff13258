#pragma once
// Pops an interface element in from nothing and out to nothing: the scale animation of panels.
//
// ScaleIn sets the local scale to zero and grows it back to the scale the element had when first
// initialised; ScaleOut shrinks it from wherever it is to zero and leaves the object active at
// scale zero unless the completion hides it. Both run on the engine's tweens in game time (a
// paused game holds them) and complete after their full duration even when there is nothing to
// animate. A new ScaleIn or ScaleOut replaces one still running, whose completion is then dropped:
// a panel opened again during its scale-out must not be hidden by the old one.

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <glm/glm.hpp>

namespace Quorvel::Effects {

class QvDoScale : public platform::Component {
public:
    platform::Ease easeIn = platform::Ease::InElastic;    ///< curve of the scale-in
    platform::Ease easeOut = platform::Ease::OutElastic;  ///< curve of the scale-out
    float scaleInDuration = 0.5f;   ///< seconds
    float scaleOutDuration = 0.5f;  ///< seconds
    bool runOnStart = true;         ///< scale in before the first frame

    /// `onComplete` may be empty.
    void ScaleIn(std::function<void()> onComplete);
    void ScaleOut(std::function<void()> onComplete);

    void Start() override;
    void OnDestroy() override;

    /// The scale the element returns to, remembered at the first initialisation.
    const glm::vec3& DefaultScale() const { return _defaultScale; }

private:
    void Init();
    void Run(const glm::vec3& to, float duration, platform::Ease ease, std::function<void()> onComplete);

    glm::vec3 _defaultScale{1.0f};
    bool _initialized = false;
    platform::Tween _scaleTween;
};

}  // namespace Quorvel::Effects
