#pragma once
// Walks a tutorial in answer to the four commands of QvTutorialEvent (start, next, previous, end),
// which it hears while it is enabled; a disabled manager misses what was raised meanwhile.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvTutorialEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"

namespace Quorvel::Tutorial {

class QvTutorialManagerBase : public platform::Component, public Events::IQvEventListener<Events::QvTutorialEvent> {
public:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnStartTutorial() = 0;
    virtual void OnEndTutorial() = 0;
    virtual void OnNextTutorial() = 0;
    virtual void OnPreviousTutorial() = 0;
    /// Start, Next, Previous, End to the matching operation; another value is an out-of-range error.
    void OnQvEvent(Events::QvTutorialEvent e) override;

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Tutorial
