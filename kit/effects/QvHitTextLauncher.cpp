/*
 * Turns hit text events into animated labels. OnEnable and OnDisable bound the time in which
 * events arrive, and each event is handled in one pass: project the point, build the object, place
 * it, set its text, play it.
 */
#include "kit/effects/QvHitTextLauncher.h"

#include "kit/core/QvKitChecks.h"
#include "kit/effects/HitText.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace Quorvel::Effects {

void QvHitTextLauncher::Start() { _mainCamera = platform::Camera::Main(); }

void QvHitTextLauncher::OnEnable() { _connections.Listen<Events::QvHitTextEvent>(this); }

void QvHitTextLauncher::OnDisable() { _connections.Clear(); }

void QvHitTextLauncher::OnQvEvent(Events::QvHitTextEvent e) {
    platform::Camera* camera = _mainCamera.Get();
    if (!camera) {
        Core::ReportMissingReference(*this, "_mainCamera", _reportedCamera);
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(e.Pos);
    platform::GameObject* under = parent.Get();
    platform::GameObject* made = platform::Instantiate(hitTextTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                       under ? &under->GetTransform() : nullptr);
    if (!made) return;  // the engine has said which template is missing
    // Placement has to precede PlayEffect, which reads the local position as the start of its
    // jump.
    if (auto* rect = made->GetComponent<platform::RectTransform>()) rect->SetScreenPosition({screen.x, screen.y});
    HitText* hit = made->GetComponent<HitText>();
    if (!hit) {
        // The flag limits the log to one message per launcher, while the useless object is
        // destroyed on each event so that none pile up.
        if (!_reportedTemplate) platform::Log::Error("{}: template '{}' builds no HitText", Describe(), hitTextTemplate.name);
        _reportedTemplate = true;
        platform::Destroy(*made);
        return;
    }
    hit->SetText(e.Text);
    hit->PlayEffect();
}

}  // namespace Quorvel::Effects
