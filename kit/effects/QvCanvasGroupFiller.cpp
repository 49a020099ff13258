/*
 * Copies the value that QvFillerBase computes into a canvas group's alpha.
 */
#include "platform/core/GameObject.h"
#include "kit/effects/QvCanvasGroupFiller.h"

#include "kit/core/QvKitChecks.h"

namespace Quorvel::Effects {

void QvCanvasGroupFiller::Init() {
    QvFillerBase::Init();
    if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
    if (!canvasGroup) {
        Core::ReportMissingReference(*this, "canvasGroup", _reportedMissing);
        return;
    }
    if (setValueOnStart) canvasGroup->SetAlpha(valueOnStart);
}

void QvCanvasGroupFiller::Update() {
    // Tested before the base update, which clears the flag in the run's last frame; testing
    // afterwards would skip writing the final value.
    if (!CanFill()) return;
    QvFillerBase::Update();
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(CurrentValue());
}

}  // namespace Quorvel::Effects
