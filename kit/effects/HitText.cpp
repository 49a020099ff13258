/*
 * Sets the label of a hit text and plays its one-shot animation. The jump, the growth and, if a
 * label is set, the fade run in one tween sequence, whose completion destroys the object.
 */
#include "kit/effects/HitText.h"

#include "kit/core/QvKitChecks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Random.h"
#include "platform/tween/Tween.h"

namespace Quorvel::Effects {

void HitText::SetText(std::string txtToSet) {
    if (platform::Text* label = text.Get()) label->SetText(std::move(txtToSet));
    else Core::ReportMissingReference(*this, "text", _reportedMissing);
}

void HitText::PlayEffect() {
    platform::Transform& transform = GetTransform();
    const glm::vec3 scale = transform.GetLocalScale();
    const float grow = platform::Random::Range(1.0f, 1.2f);
    const float dx = platform::Random::Range(-kSpread, kSpread);
    const glm::vec3 from = transform.GetLocalPosition();

    platform::Sequence sequence = platform::Tweens::CreateSequence(GetGameObject());
    // Both offsets are negative because smaller y is higher on screen: a text placed at y 300
    // lands at 220.
    sequence.Append(platform::Tweens::LocalJump(transform, {from.x + dx, from.y - kRise, from.z}, -kHopHeight, 1, duration));
    sequence.Join(platform::Tweens::Scale(transform, scale * grow, duration));
    if (platform::Text* label = text.Get()) {
        platform::Ref<platform::Text> labelRef(label);
        // With the default duration of 0.5 the fade starts at 0.25 s and lasts 0.2 s, so the label
        // is transparent 0.05 s before the object goes.
        sequence.Insert(duration * 0.5f,
                        platform::Tweens::Fade(
                            labelRef, [labelRef] { return labelRef->GetColour(); },
                            [labelRef](const glm::vec4& colour) { labelRef->SetColour(colour); }, 0.0f, duration / 2.5f));
    }
    platform::Ref<platform::GameObject> self(GetGameObject());
    sequence.OnComplete([self] {
        if (platform::GameObject* go = self.Get()) platform::Destroy(*go);
    });
}

}  // namespace Quorvel::Effects
