#pragma once
// DiagnosticsOverlay: the panel with the device figures (DeviceInfo) and the frame rate
// (FpsCounter) over the interface. Hidden by default; a key (F3) shows and hides it, and the
// program's --diagnostics shows it from the start. The counters keep running while it is hidden,
// so the figure is there the moment it is shown.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"

namespace platform {
class GameObject;
}

namespace tarnhold {

class DiagnosticsOverlay final : public platform::Component {
public:
    /// What is shown and hidden.
    platform::Ref<platform::GameObject> panel;
    platform::Key toggleKey = platform::Key::F3;

    /// The first overlay among the live objects, or nullptr.
    static DiagnosticsOverlay* Find();

    bool IsShown() const;
    void SetShown(bool shown);

    void Update() override;
};

}  // namespace tarnhold
