/*
 * Turns animator states into visible movement, and builds the two controllers behind the bonus
 * strip and the transition overlay. The needle, overlay and unit components each read the current
 * state in LateUpdate and write a position, alpha or pose computed afresh from its normalized
 * time. States are matched by name, so a state renamed in a controller must be renamed in the
 * component that reads it. The drag hint keeps its own clock, and the outlined label draws itself
 * several times with the base class.
 */
#include "content/Presentation.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/BonusMultiplierStrip.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace tarnhold::content {
// Only x is written, so the needle keeps the height given by the layout. A disabled animator
// leaves it where it stopped.
void MultiplierNeedle::LateUpdate() {
    platform::Animator* a = animator.Get();
    platform::RectTransform* n = needle.Get();
    if (!a || !n || !a->IsEnabled()) return;
    glm::vec2 position = n->GetAnchoredPosition();
    position.x = BonusMultiplierStrip::NeedleOffset(a->GetCurrentStateInfo().normalizedTime);
    n->SetAnchoredPosition(position);
}

void OverlayFade::LateUpdate() {
    platform::Animator* a = animator.Get();
    platform::UiImage* i = image.Get();
    if (!a || !i || !i->IsEnabled()) return;
    const platform::AnimatorStateInfo state = a->GetCurrentStateInfo();
    const float t = std::clamp(state.normalizedTime, 0.0f, 1.0f);
    // Fully opaque at two thirds of the clip, 0.4 of its 0.6 seconds, so the screen is covered
    // before the state ends. In Idle the alpha is left as it was.
    if (state.IsName("In")) i->SetAlpha(std::min(1.0f, t * 1.5f));
    else if (state.IsName("Out")) i->SetAlpha(1.0f - t);
}

void DragHint::OnEnable() {
    auto* rect = GetGameObject().GetComponent<platform::RectTransform>();
    // The origin is taken only once. The hint may be disabled in mid-slide, and reading the
    // position again would make that point the new centre, so the hand would drift with each
    // showing.
    if (rect && !_hasOrigin) {
        _origin = rect->GetAnchoredPosition();
        _hasOrigin = true;
    }
    _time = 0.0f;
}

void DragHint::Update() {
    auto* rect = GetGameObject().GetComponent<platform::RectTransform>();
    // A period of zero would divide by zero below, so the hand then stays still.
    if (!rect || period <= 0.0f) return;
    // Unscaled time keeps the hand moving while game time is slowed or stopped.
    _time += platform::Time::UnscaledDeltaTime();
    // With the default period of 1.6 the hand is at +180 after 0.4 seconds, back at the origin
    // after 0.8 and at -180 after 1.2.
    const float s = std::sin(glm::two_pi<float>() * _time / period);
    rect->SetAnchoredPosition(_origin + glm::vec2(s * amplitude, 0.0f));
}

std::shared_ptr<const platform::AnimatorController> MultiplierController() {
    // Built on the first call and shared by all later callers, so it must stay unchanged; hence
    // the const.
    static const std::shared_ptr<const platform::AnimatorController> controller = [] {
        auto c = std::make_shared<platform::AnimatorController>("BonusMultiplier");
        c->AddState("Swing", {"Swing", BonusMultiplierStrip::kSwingSeconds, true, BonusMultiplierStrip::SwingEvents()});
        return c;
    }();
    return controller;
}

std::shared_ptr<const platform::AnimatorController> OverlayController() {
    static const std::shared_ptr<const platform::AnimatorController> controller = [] {
        auto c = std::make_shared<platform::AnimatorController>("Loading2");
        c->AddInt("AnimationId");
        c->AddState("Idle", {"Idle", 1.0f, true});
        c->AddState("In", {"In", 0.6f, false});
        c->AddState("Out", {"Out", 0.6f, false});
        // No transition leads back to Idle: once AnimationId has been 1 or 2, the overlay moves
        // only between In and Out.
        c->AddTransition("", "In").When("AnimationId", platform::ConditionMode::Equals, 1);
        c->AddTransition("", "Out").When("AnimationId", platform::ConditionMode::Equals, 2);
        return c;
    }();
    return controller;
}

}  // namespace tarnhold::content

namespace tarnhold::content {

void UnitPose::LateUpdate() {
    platform::Animator* a = animator.Get();
    platform::GameObject* b = body.Get();
    if (!a || !b) return;
    const platform::AnimatorStateInfo state = a->GetCurrentStateInfo();
    const float t = state.normalizedTime;
    // The fraction of the current loop, so the bob goes on smoothly when the time passes 1.
    const float cycle = t - std::floor(t);
    glm::vec3 position{0.0f};
    glm::vec3 angles{0.0f};
    if (state.IsName("Run")) {
        // The absolute sine gives two bobs per loop and never sinks below the rest height: at a
        // cycle of 0.25 or 0.75 the body is up by the full bobHeight.
        position.y = std::abs(std::sin(cycle * glm::two_pi<float>())) * bobHeight;
        angles.x = 6.0f;
    } else if (state.IsName("Attack")) {
        // Wind up over the first half, strike at the end where the clip's Shoot event falls.
        const float k = std::clamp(t, 0.0f, 1.0f);
        // Falls from 0 to -0.4 at k = 0.6, then rises to 1 at the end; both parts meet at -0.4, so
        // there is no jump. At k = 1 the body is 0.3 metres forward and tilted by 12 degrees.
        const float swing = k < 0.6f ? -k / 0.6f * 0.4f : (k - 0.6f) / 0.4f * 1.4f - 0.4f;
        position.z = swing * lungeDistance;
        angles.x = swing * 12.0f;
    } else if (state.IsName("Death")) {
        // The clamp holds the body at 85 degrees once the clip has ended.
        angles.z = std::clamp(t, 0.0f, 1.0f) * 85.0f;
        position.y = -std::clamp(t, 0.0f, 1.0f) * 0.15f;
    }
    // Both values start at zero, so any other state returns the body to rest. Offsets set on it
    // elsewhere are overwritten.
    b->GetTransform().SetLocalPosition(position);
    b->GetTransform().SetLocalEulerAngles(angles);
}

}  // namespace tarnhold::content

namespace tarnhold::content {

void OutlinedText::Populate(platform::UiDrawList& list, const platform::UiPlacement& placement, glm::vec4 colour,
                            platform::UiDrawContext& context) {
    // Eight copies around the glyphs in the rim colour first, then the face on top.
    const glm::vec4 rim{outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a * colour.a};
    const float d = outlineWidth;
    // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance as the straight
    // ones: 2.83 units each way for a width of 4.
    const float diagonal = d * 0.7071f;
    const glm::vec2 offsets[] = {{d, 0.0f},  {-d, 0.0f},          {0.0f, d},        {0.0f, -d},
                                 {diagonal, diagonal}, {-diagonal, diagonal}, {diagonal, -diagonal}, {-diagonal, -diagonal}};
    // With no width or no visible rim the eight extra passes are skipped and only the face is
    // drawn.
    if (rim.a > 0.0f && d > 0.0f) {
        for (glm::vec2 offset : offsets) {
            platform::UiPlacement shifted = placement;
            shifted.rect.min += offset;
            shifted.rect.max += offset;
            Text::Populate(list, shifted, rim, context);
        }
    }
    Text::Populate(list, placement, colour, context);
}

}  // namespace tarnhold::content
