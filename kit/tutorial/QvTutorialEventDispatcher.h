#pragma once
// Raises the tutorial's commands for the scene's own callbacks (a button, an animation, a panel
// being shown).

#include "framework/events/QvTutorialEvent.h"
#include "platform/core/Component.h"

namespace Quorvel::Tutorial {

class QvTutorialEventDispatcher : public platform::Component {
public:
    void StartTutorial() { Events::QvTutorialEvent::StartTutorial(); }
    void Next() { Events::QvTutorialEvent::Next(); }
    void Previous() { Events::QvTutorialEvent::Previous(); }
    void EndTutorial() { Events::QvTutorialEvent::EndTutorial(); }
};

}  // namespace Quorvel::Tutorial
