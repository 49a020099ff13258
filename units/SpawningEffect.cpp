/*
 * Plays a table of delayed scale tweens on each enable, all queued at once in PlayEffect.
 */
#include "units/SpawningEffect.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

#include <array>

namespace tarnhold {

namespace {
// Rows of one axis must not overlap in time, or two tweens would drive the same scale. The last x
// row waits 4 steps and runs 2, so at t = 0.125 it spans 0.5 to 0.75 s. Each axis ends at scale 1.
constexpr std::array<SpawningEffect::Step, 9> kTable{{
    {0, 1.5f, 1.0f, 0.0f, false},
    {0, 0.8f, 1.0f, 1.0f, false},
    {0, 0.9f, 1.0f, 2.0f, false},
    {0, 1.0f, 2.0f, 4.0f, true},
    {2, 0.9f, 1.0f, 0.0f, false},
    {2, 1.5f, 1.0f, 2.0f, false},
    {2, 0.8f, 1.0f, 3.0f, false},
    {2, 1.0f, 2.0f, 4.0f, true},
    {1, 1.0f, 4.0f, 0.0f, true},
}};
}  // namespace

std::span<const SpawningEffect::Step> SpawningEffect::Table() { return kTable; }

void SpawningEffect::OnEnable() { PlayEffect(); }

// Also drops rows still waiting on their delay, so the next enable starts without older tweens.
void SpawningEffect::OnDisable() { platform::Tweens::Kill(GetGameObject()); }

void SpawningEffect::PlayEffect() {
    platform::Transform& transform = GetTransform();
    transform.SetLocalScale(glm::vec3(0.0f));
    for (const Step& step : kTable) {
        platform::Tween tween;
        switch (step.axis) {
            case 0: tween = platform::Tweens::ScaleX(transform, step.target, step.duration * t); break;
            case 1: tween = platform::Tweens::ScaleY(transform, step.target, step.duration * t); break;
            default: tween = platform::Tweens::ScaleZ(transform, step.target, step.duration * t); break;
        }
        tween.SetDelay(step.delay * t);
        if (step.spring) tween.SetEase(platform::Ease::Spring);
    }
}

}  // namespace tarnhold
