#pragma once
// One step of a scene-authored tutorial: something happens when it runs and when it ends
// (typically a hint shown and hidden).

#include "kit/core/QvCallbackList.h"
#include "platform/core/Component.h"

namespace Quorvel::Tutorial {

class QvTutorialBase : public platform::Component {
public:
    void Run() { Execute(); }
    void End() { OnEnd(); }

    virtual void Execute() = 0;
    virtual void OnEnd() = 0;
};

/// The step whose start and end are the scene's callbacks.
class QvTutorial : public QvTutorialBase {
public:
    Core::QvCallbackList onExecute;  ///< set by the scene
    Core::QvCallbackList onEnd;      ///< set by the scene

    void Execute() override { onExecute.Invoke(); }
    void OnEnd() override { onEnd.Invoke(); }
};

}  // namespace Quorvel::Tutorial
