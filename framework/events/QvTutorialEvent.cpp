/*
 * Each call writes a step into the shared record and raises it; the order of steps is not checked
 * here.
 */
#include "framework/events/QvTutorialEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

QvTutorialEvent QvTutorialEvent::_e;

void QvTutorialEvent::StartTutorial() {
    _e.TutorialEvent = QvTutorialEventType::StartTutorial;
    QvEventManager::TriggerEvent(_e);
}

void QvTutorialEvent::Next() {
    _e.TutorialEvent = QvTutorialEventType::Next;
    QvEventManager::TriggerEvent(_e);
}

void QvTutorialEvent::Previous() {
    _e.TutorialEvent = QvTutorialEventType::Previous;
    QvEventManager::TriggerEvent(_e);
}

void QvTutorialEvent::EndTutorial() {
    _e.TutorialEvent = QvTutorialEventType::EndTutorial;
    QvEventManager::TriggerEvent(_e);
}

// Raises whichever step it is given, so passing QvTutorialEventType::Next has the same effect as
// calling Next().
void QvTutorialEvent::Trigger(QvTutorialEventType tutorialEvent) {
    _e.TutorialEvent = tutorialEvent;
    QvEventManager::TriggerEvent(_e);
}

}  // namespace Quorvel::Events
