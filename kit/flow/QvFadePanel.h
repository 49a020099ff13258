#pragma once
// The full-screen fade the framework's interface manager drives: fading in covers the screen,
// fading out uncovers it and then hides the panel. Only the image's alpha changes.

#include "kit/ui/IQvFadePanel.h"
#include "kit/ui/QvUIPanel.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

namespace Quorvel::Flow {

class QvFadePanel : public UI::QvUIPanel, public UI::IQvFadePanel {
public:
    /// The full-screen image.
    platform::Ref<platform::UiImage> image;
    float fadeInTime = 0.5f;   ///< game seconds
    float fadeOutTime = 0.5f;  ///< game seconds

    /// Shows the panel from transparent to opaque, at once or over fadeInTime.
    void FadeIn(bool fadeInImmediately) override;
    /// Shows the panel from opaque to transparent: at once (the panel stays shown, transparent),
    /// or over fadeOutTime and then hides it.
    void FadeOut(bool fadeOutImmediately) override;

private:
    /// The image with the fade before this one ended, so that a fade-out still running cannot hide
    /// the panel a later fade-in has just covered the screen with.
    platform::UiImage* Restart(float alpha);

    bool _reportedMissing = false;
};

}  // namespace Quorvel::Flow
