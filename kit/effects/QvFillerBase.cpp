/*
 * Runs a timed fill. Fill and UnFill both restart it through Begin, and Update advances it each
 * frame until the time is up, then invokes the matching callback. Derived fillers extend Init and
 * Update and read CurrentValue after the base step.
 */
#include "kit/effects/QvFillerBase.h"

#include "kit/core/QvKitChecks.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Quorvel::Effects {

void QvFillerBase::Start() { Init(); }

void QvFillerBase::Init() {
    _currentValue = valueOnStart;
    if (fillOnStart) Fill();
}

void QvFillerBase::Fill() { Begin(FillingState::Fill, 0.0f, 1.0f); }

void QvFillerBase::UnFill() { Begin(FillingState::UnFill, 1.0f, 0.0f); }

void QvFillerBase::Begin(FillingState state, float from, float to) {
    _fillState = FillingState::None;
    _canFill = false;
    _currentValue = from;
    _initialVal = from;
    _targetVal = to;
    _t = 0.0f;
    _startTime = platform::Time::GameTime();
    _fillState = state;
    _canFill = true;
}

void QvFillerBase::Update() {
    if (!_canFill) return;
    // A fill time of zero would make the step 0/0 in a frozen frame; such a fill is simply done.
    _t = fillTime > 0.0f ? _t + platform::Time::DeltaTime() / fillTime : 1.0f;
    // With fillTime 0.5, a first frame of 0.1 s makes _t 0.2, so an UnFill stands at 1 + (0 - 1) *
    // 0.2 = 0.8.
    _currentValue = _initialVal + (_targetVal - _initialVal) * std::clamp(_t, 0.0f, 1.0f);
    if (platform::Time::GameTime() - _startTime <= fillTime) return;
    // The run is closed before its callback is invoked, so a callback may call Fill or UnFill and
    // the new run's state is kept.
    _canFill = false;
    const FillingState finished = _fillState;
    _fillState = FillingState::None;
    switch (finished) {
        case FillingState::Fill: onFill.Invoke(); break;
        case FillingState::UnFill: onUnFill.Invoke(); break;
        default: Core::ThrowOutOfRange("_fillState", static_cast<long long>(finished));
    }
}

}  // namespace Quorvel::Effects
