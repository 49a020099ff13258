#pragma once
// Fillers drive a value from 0 to 1 (Fill) or from 1 to 0 (UnFill) over `fillTime` seconds of game
// time, for an image's fill amount or a group's transparency, and call back when done.
//
// Per frame while filling: progress += frame time / fillTime, CurrentValue = the start value moved
// toward the target by the clamped progress. The run ends, with its callback (onFill or onUnFill),
// in the first frame in which strictly more than fillTime seconds of game time have passed since
// it began; the value is at its target by then. A new Fill or UnFill restarts from its own start
// value and drops the callback of the run it replaces.

#include "kit/core/QvCallbackList.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace Quorvel::Effects {

enum class FillingState : std::int32_t { None = 0, Fill = 1, UnFill = 2 };

class QvFillerBase : public platform::Component {
public:
    bool setValueOnStart = true;  ///< show valueOnStart before the first frame
    float valueOnStart = 0.0f;
    float fillTime = 0.5f;  ///< seconds of game time; 0 or less completes in the first frame past it
    bool fillOnStart = false;
    Core::QvCallbackList onFill;    ///< set by the scene; after a Fill has run its course
    Core::QvCallbackList onUnFill;  ///< set by the scene; after an UnFill has run its course

    void Start() override;
    virtual void Init();
    void Update() override;

    void Fill();
    void UnFill();

    bool CanFill() const { return _canFill; }
    float CurrentValue() const { return _currentValue; }
    FillingState State() const { return _fillState; }

protected:
    void SetCurrentValue(float value) { _currentValue = value; }

private:
    void Begin(FillingState state, float from, float to);

    FillingState _fillState = FillingState::None;
    float _initialVal = 0.0f;
    float _targetVal = 0.0f;
    float _t = 0.0f;
    float _startTime = 0.0f;
    bool _canFill = false;
    float _currentValue = 0.0f;
};

}  // namespace Quorvel::Effects
