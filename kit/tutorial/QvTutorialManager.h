#pragma once
// The tutorial manager of a scene: the steps in order, one of them current.
//
//   Start:    step 0 runs (steps still running are not ended).
//   Next:     the current step ends and the next runs; on the last step, the tutorial ends.
//   Previous: the current step ends and the one before runs; at the first step, nothing.
//   End:      every step ends, the last first, also steps that never ran.
// Each command first raises its static notification for whoever follows the tutorial.

#include "kit/core/QvCallbackList.h"
#include "kit/tutorial/QvTutorialBase.h"
#include "kit/tutorial/QvTutorialManagerBase.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Quorvel::Tutorial {

class QvTutorialManager : public QvTutorialManagerBase {
public:
    /// The steps in order; set by the scene, at least one.
    std::vector<platform::Ref<QvTutorialBase>> tutorials;

    /// Followers of every manager; join with Add (or QvSubscriptions::Connect) and leave again.
    static inline Core::QvCallbackList onStartTutorial;
    static inline Core::QvCallbackList onEndTutorial;
    static inline Core::QvCallbackList onNextTutorial;
    static inline Core::QvCallbackList onPreviousTutorial;

    void OnStartTutorial() override;
    void OnEndTutorial() override;
    void OnNextTutorial() override;
    void OnPreviousTutorial() override;

    int CurrentIndex() const { return _currentIndex; }

private:
    void Run(int index);
    void End(int index);

    int _currentIndex = 0;
    bool _reportedEmpty = false;
};

}  // namespace Quorvel::Tutorial
