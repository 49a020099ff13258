#pragma once
// The full-screen fade that QvUIManager drives. The framework's game flow supplies it (its
// QvFadePanel implements this next to being a QvUIPanel); the kit knows only this face of it.
//
//   FadeIn(immediately):  show the panel and cover the screen (at once, or animated).
//   FadeOut(immediately): uncover the screen (at once, or animated and then hide the panel).

namespace Quorvel::UI {

class IQvFadePanel {
public:
    virtual ~IQvFadePanel() = default;
    virtual void FadeIn(bool fadeInImmediately) = 0;
    virtual void FadeOut(bool fadeOutImmediately) = 0;
};

}  // namespace Quorvel::UI
