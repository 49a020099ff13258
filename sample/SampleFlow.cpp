/*
 * Answers presses of the kit's Next, Restart and Home buttons by loading a scene after a delay.
 * OnQvEvent picks the load by the button's class, and AfterFade waits and then runs it. The
 * component hears presses only between OnEnable and OnDisable.
 */
#include "sample/SampleFlow.h"

#include "framework/utilities/QvUtilities.h"
#include "kit/flow/QvGameManager.h"
#include "kit/ui/QvHomeButton.h"
#include "kit/ui/QvNextButton.h"
#include "kit/ui/QvRestartButton.h"

#include <limits>

namespace sample {

namespace {

using Quorvel::Flow::QvGameManager;
using Quorvel::Flow::QvLevelManager;

// Stays at the largest int, where adding one would overflow, which is undefined for signed values.
int OneMore(int value) { return value < std::numeric_limits<int>::max() ? value + 1 : value; }

}  // namespace

void SampleLevelFlow::OnEnable() { _connections.Listen<Quorvel::Events::QvUIButtonEvent>(this); }

void SampleLevelFlow::OnDisable() { _connections.Clear(); }

void SampleLevelFlow::OnQvEvent(Quorvel::Events::QvUIButtonEvent e) {
    Quorvel::UI::QvUIButton* button = e.ButtonType.Get();
    if (!button || _leaving) return;
    // Derived classes count as their base, as the result panels count them.
    if (dynamic_cast<Quorvel::UI::QvNextButton*>(button)) {
        // Set before the routine starts, so presses during the wait return early; nothing here
        // clears it again.
        _leaving = true;
        StartRoutine(AfterFade([] {
            QvGameManager::SetCurrentLevel(OneMore(QvGameManager::CurrentLevel()));
            QvGameManager::SetLevelNumber(OneMore(QvGameManager::LevelNumber()));
            QvGameManager::Instance().LoadLevel();
        }));
    } else if (dynamic_cast<Quorvel::UI::QvRestartButton*>(button)) {
        _leaving = true;
        StartRoutine(AfterFade([] { QvGameManager::Instance().RestartLevel(); }));
    } else if (dynamic_cast<Quorvel::UI::QvHomeButton*>(button)) {
        _leaving = true;
        StartRoutine(AfterFade([] {
            QvLevelManager::ForceHomeScreen = true;
            QvGameManager::Instance().RestartLevel();
        }));
    }
}

// Takes `load` by value: the coroutine keeps its own copy while suspended, after the caller's
// temporary is gone.
platform::Routine SampleLevelFlow::AfterFade(std::function<void()> load) {
    co_await Quorvel::Utilities::QvUtilities::GetWaitForSeconds(fadeSeconds);
    load();
}

}  // namespace sample
