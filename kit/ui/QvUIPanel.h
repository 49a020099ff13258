#pragma once
// The standard panel: EnablePanel activates its object, DisablePanel deactivates it.
//
// ActionJustBeforeDisabling lets a subclass run something right before the next hide (say, to
// hand the result of a dialog back); it fires at most once per setting, even when the hide it runs
// in starts another hide.

#include "kit/ui/QvUIPanelBase.h"

#include <functional>

namespace Quorvel::UI {

class QvUIPanel : public QvUIPanelBase {
public:
    void EnablePanel() override;
    void DisablePanel() override;
    /// EnablePanel when true, DisablePanel when false (a subclass's versions when it has them).
    void Activate(bool state) override;
    /// Runs onPanelEnable.
    void OnEnable() override;
    /// Runs onPanelDisable.
    void OnDisable() override;

protected:
    std::function<void()> ActionJustBeforeDisabling;
};

}  // namespace Quorvel::UI
