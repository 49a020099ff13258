#pragma once
// The loading scene's bar: it follows QvLoadingEvent and runs its actions once the bar is full.
//
//   enabled   State Nothing, the bar at 0 (and so straight on to Progress)
//   progress  the bar shows it; 0.99 or more while in Progress is full: State Complete, the bar
//             at 1, onProgressComplete runs once. Reports after that change nothing.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvLoadingEvent.h"
#include "kit/core/QvCallbackList.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

#include <cstdint>

namespace Quorvel::Flow {

enum class LoadingState : std::int32_t { Nothing = 0, Progress = 1, Complete = 2 };

class QvLoading : public platform::Component, public Events::IQvEventListener<Events::QvLoadingEvent> {
public:
    /// The bar: an image whose fill amount shows the progress.
    platform::Ref<platform::UiImage> slider;
    /// Set by the scene; run once when the bar is full.
    Core::QvCallbackList onProgressComplete;

    /// Progress at which the bar counts as full.
    static constexpr float kComplete = 0.99f;

    LoadingState State() const { return _state; }

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvLoadingEvent e) override;
    virtual void UpdateProgress(float progress);

private:
    void Show(float fill);

    LoadingState _state = LoadingState::Nothing;
    Core::QvSubscriptions _connections;
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Flow
