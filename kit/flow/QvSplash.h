#pragma once
// The splash scene: after delayBeforeNextScene it fades the screen in (when it has a fade panel)
// and, delayBeforeSceneSwitch later, has the game manager load the current level.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Quorvel::Flow {

class QvFadePanel;

class QvSplash : public platform::Component {
public:
    float delayBeforeNextScene = 4.0f;    ///< game seconds
    float delayBeforeSceneSwitch = 0.2f;  ///< game seconds
    /// Optional: without one the level loads without a fade.
    platform::Ref<QvFadePanel> fadePanel;

    void Start() override;

private:
    platform::Routine Run();
};

}  // namespace Quorvel::Flow
