#include "kit/ui/QvUIPanel.h"

#include "platform/core/GameObject.h"

namespace Quorvel::UI {

void QvUIPanel::EnablePanel() { GetGameObject().SetActive(true); }

void QvUIPanel::DisablePanel() {
    // Taken out before it runs, so a hide started from inside it (or from onPanelDisable) finds
    // nothing to run a second time.
    std::function<void()> action = std::move(ActionJustBeforeDisabling);
    ActionJustBeforeDisabling = nullptr;
    if (action) action();
    GetGameObject().SetActive(false);
    ActionJustBeforeDisabling = nullptr;
}

void QvUIPanel::Activate(bool state) {
    if (state) EnablePanel();
    else DisablePanel();
}

void QvUIPanel::OnEnable() { onPanelEnable.Invoke(); }

void QvUIPanel::OnDisable() { onPanelDisable.Invoke(); }

}  // namespace Quorvel::UI
