#pragma once
// The level-complete panel: Next, Restart and Home each hide it, behind the scale-out of the
// QvDoScale below it when there is one (else at once, in the frame of the press).

#include "kit/effects/QvDoScale.h"
#include "kit/ui/QvLevelCompletePanelBase.h"
#include "platform/core/Ref.h"

namespace Quorvel::UI {

class QvLevelCompletePanel : public QvLevelCompletePanelBase {
public:
    /// Finds the scale animation below the panel when the scene left `_doScale` unset.
    void Start() override;
    void DisablePanel() override;
    void NextButtonPressed() override;
    void RestartButtonPressed() override;
    void HomeButtonPressed() override;

    /// The panel's scale animation (optional; found among its children when unset).
    platform::Ref<Effects::QvDoScale> _doScale;
};

}  // namespace Quorvel::UI
