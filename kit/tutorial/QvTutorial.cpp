// The tutorial manager, its buttons and its trigger volumes.

#include "kit/core/QvKitChecks.h"
#include "kit/tutorial/QvNextTutorialOnTrigger.h"
#include "kit/tutorial/QvTutorialButton.h"
#include "kit/tutorial/QvTutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

namespace Quorvel::Tutorial {

using Events::QvTutorialEventType;

// Paired with the Clear in OnDisable, so each enabling starts from an empty set of connections.
void QvTutorialManagerBase::OnEnable() { _connections.Listen<Events::QvTutorialEvent>(this); }

void QvTutorialManagerBase::OnDisable() { _connections.Clear(); }

void QvTutorialManagerBase::OnQvEvent(Events::QvTutorialEvent e) {
    switch (e.TutorialEvent) {
        case QvTutorialEventType::StartTutorial: OnStartTutorial(); break;
        case QvTutorialEventType::Next: OnNextTutorial(); break;
        case QvTutorialEventType::Previous: OnPreviousTutorial(); break;
        case QvTutorialEventType::EndTutorial: OnEndTutorial(); break;
        default: Core::ThrowOutOfRange("TutorialEvent", static_cast<long long>(e.TutorialEvent));
    }
}

// A step the scene destroyed, or a list that shrank under the manager, is passed over.
void QvTutorialManager::Run(int index) {
    // The size is cast to int so that the comparison with index stays signed.
    if (index < 0 || index >= static_cast<int>(tutorials.size())) return;
    if (QvTutorialBase* step = tutorials[static_cast<std::size_t>(index)].Get()) step->Run();
}

void QvTutorialManager::End(int index) {
    if (index < 0 || index >= static_cast<int>(tutorials.size())) return;
    if (QvTutorialBase* step = tutorials[static_cast<std::size_t>(index)].Get()) step->End();
}

void QvTutorialManager::OnStartTutorial() {
    // Raised before the index changes: a follower that reads CurrentIndex here still gets the old
    // step.
    onStartTutorial.Invoke();
    _currentIndex = 0;
    if (tutorials.empty()) {
        // A tutorial needs a step to start with: the scene forgot them all.
        Core::ReportMissingReference(*this, "tutorials", _reportedEmpty);
        return;
    }
    Run(0);
}

void QvTutorialManager::OnNextTutorial() {
    onNextTutorial.Invoke();
    // With three steps, index 0 goes to 1 and 1 to 2; at 2 the test 3 < 3 fails and the tutorial
    // ends. An empty list fails it at once (1 < 0).
    if (_currentIndex + 1 < static_cast<int>(tutorials.size())) {
        // The old step ends before the index moves, so its end callback still sees its own index,
        // and the next step's start callback sees the new one.
        End(_currentIndex);
        ++_currentIndex;
        Run(_currentIndex);
    } else {
        // Followers hear both onNextTutorial and onEndTutorial for this one command.
        OnEndTutorial();
    }
}

void QvTutorialManager::OnPreviousTutorial() {
    onPreviousTutorial.Invoke();
    // Followers have been told by now, although no step changes.
    if (_currentIndex == 0) return;
    End(_currentIndex);
    --_currentIndex;
    Run(_currentIndex);
}

void QvTutorialManager::OnEndTutorial() {
    onEndTutorial.Invoke();
    // Reset before the steps end, so their end callbacks read index 0.
    _currentIndex = 0;
    // The counter is a signed int so that it can pass below 0 and stop the loop; an empty list
    // starts at -1 and ends nothing.
    for (int i = static_cast<int>(tutorials.size()) - 1; i >= 0; --i) End(i);
}

void QvTutorialButton::Execute() {
    QvUIButton::Execute();
    switch (buttonAction) {
        case ButtonAction::Next: Events::QvTutorialEvent::Next(); break;
        case ButtonAction::Previous: Events::QvTutorialEvent::Previous(); break;
        // The ordinary press has already been carried out when this error is raised.
        default: Core::ThrowOutOfRange("buttonAction", static_cast<long long>(buttonAction));
    }
}

// Keeps no record of earlier entries, so a tagged object that leaves and comes back raises Next
// again.
void QvNextTutorialOnTrigger::OnTriggerEnter(platform::Collider& other) {
    if (other.GetGameObject().CompareTag(tagToTrigger)) Events::QvTutorialEvent::Next();
}

}  // namespace Quorvel::Tutorial
