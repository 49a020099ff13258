/*
 * Fades a full-screen image by tweening its alpha. FadeIn and FadeOut both begin with Restart,
 * which shows the panel, ends the running fade and sets the starting alpha; a timed FadeOut hides
 * the panel on completion.
 */
#include "kit/flow/QvFadePanel.h"

#include "kit/core/QvKitChecks.h"
#include "platform/tween/Tween.h"

namespace Quorvel::Flow {

platform::UiImage* QvFadePanel::Restart(float alpha) {
    EnablePanel();
    platform::UiImage* shown = image.Get();
    if (!shown) {
        Core::ReportMissingReference(*this, "image", _reportedMissing);
        return nullptr;
    }
    // Killed before the alpha is set, since a fade still running would overwrite the new value in
    // its next step.
    platform::Tweens::Kill(*shown);
    shown->SetAlpha(alpha);
    return shown;
}

void QvFadePanel::FadeIn(bool fadeInImmediately) {
    platform::UiImage* shown = Restart(0.0f);
    if (!shown) return;
    if (fadeInImmediately) {
        shown->SetAlpha(1.0f);
        return;
    }
    platform::Ref<platform::UiImage> ref(shown);
    platform::Tweens::Fade(
        *shown, [ref] { return ref->GetColour(); }, [ref](const glm::vec4& c) { ref->SetColour(c); }, 1.0f, fadeInTime);
}

void QvFadePanel::FadeOut(bool fadeOutImmediately) {
    platform::UiImage* shown = Restart(1.0f);
    if (!shown) {
        // With no image to fade, the panel still ends as it would with one: hidden after a timed
        // fade-out, left shown after an immediate one.
        if (!fadeOutImmediately) DisablePanel();
        return;
    }
    if (fadeOutImmediately) {
        shown->SetAlpha(0.0f);
        return;
    }
    platform::Ref<platform::UiImage> ref(shown);
    platform::Ref<QvFadePanel> self(this);
    platform::Tweens::Fade(
        *shown, [ref] { return ref->GetColour(); }, [ref](const glm::vec4& c) { ref->SetColour(c); }, 0.0f, fadeOutTime)
        .OnComplete([self] {
            if (QvFadePanel* panel = self.Get()) panel->DisablePanel();
        });
}

}  // namespace Quorvel::Flow
