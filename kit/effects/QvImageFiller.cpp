/*
 * Copies the value that QvFillerBase computes into an image's fill amount.
 */
#include "platform/core/GameObject.h"
#include "kit/effects/QvImageFiller.h"

#include "kit/core/QvKitChecks.h"

namespace Quorvel::Effects {

void QvImageFiller::Init() {
    QvFillerBase::Init();
    if (!img) img = GetComponent<platform::UiImage>();
    if (!img) {
        Core::ReportMissingReference(*this, "img", _reportedMissing);
        return;
    }
    if (setValueOnStart) img->SetFillAmount(valueOnStart);
}

void QvImageFiller::Update() {
    // The base update clears this flag when the run ends, so it is read first to let the last
    // value reach the image.
    if (!CanFill()) return;
    QvFillerBase::Update();
    if (platform::UiImage* image = img.Get()) image->SetFillAmount(CurrentValue());
}

}  // namespace Quorvel::Effects
