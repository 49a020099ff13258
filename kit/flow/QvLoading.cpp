/*
 * Turns loading events into the fill of an image and one completion call.
 */
#include "kit/flow/QvLoading.h"

#include "kit/core/QvKitChecks.h"

namespace Quorvel::Flow {

void QvLoading::OnEnable() {
    // Has to come before UpdateProgress, which ignores reports in state Complete; this lets a bar
    // that is enabled again run anew.
    _state = LoadingState::Nothing;
    UpdateProgress(0.0f);
    _connections.Listen<Events::QvLoadingEvent>(this);
}

void QvLoading::OnDisable() { _connections.Clear(); }

void QvLoading::OnQvEvent(Events::QvLoadingEvent e) { UpdateProgress(e.Progress); }

void QvLoading::UpdateProgress(float progress) {
    if (_state == LoadingState::Complete) return;
    if (_state == LoadingState::Nothing) _state = LoadingState::Progress;
    Show(progress);
    if (progress >= kComplete && _state == LoadingState::Progress) {
        // Set before the callbacks run, so a progress report raised by one of them returns early
        // instead of completing twice.
        _state = LoadingState::Complete;
        Show(1.0f);
        onProgressComplete.Invoke();
    }
}

void QvLoading::Show(float fill) {
    if (platform::UiImage* bar = slider.Get()) {
        bar->SetFillAmount(fill);
    } else {
        Core::ReportMissingReference(*this, "slider", _reportedMissing);
    }
}

}  // namespace Quorvel::Flow
