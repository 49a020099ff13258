/*
 * One enum value is the whole payload: four named calls raise fixed steps, and a fifth raises a
 * step chosen at run time.
 */
#pragma once
// Steps of the framework tutorial.

#include <cstdint>

namespace Quorvel::Events {

enum class QvTutorialEventType : std::int32_t { StartTutorial = 0, Next = 1, Previous = 2, EndTutorial = 3 };

class QvTutorialEvent {
public:
    QvTutorialEventType TutorialEvent{};

    static void StartTutorial();
    static void Next();
    static void Previous();
    static void EndTutorial();
    static void Trigger(QvTutorialEventType tutorialEvent);

private:
    static QvTutorialEvent _e;
};

}  // namespace Quorvel::Events
