#pragma once
// The base of the framework's analytics adapters: it turns the framework's level flow into six
// reports, which a concrete adapter (one per analytics service) overrides.
//
//   class MyAnalytics : public QvAnalyticsBase<MyAnalytics> {
//       void LevelComplete() override { ...send it... }
//   };
//
//   before the first frame   GameStart
//   QvLevelStateEvent        Start: LevelStart, Progress: GameplayStart (Load and End: nothing)
//   level won / failed       LevelComplete / LevelFailed (QvLevelManager's notifications)
//   a QvRestartButton press  LevelRestart (derived buttons count)
//
// Only the singleton's current instance answers bus records; a copy that is about to remove
// itself stays quiet. The base bodies write one log line each ("<name> => Level Start"), and only
// in a development run with enableLogs on.

#include "framework/core/QvDevelopment.h"
#include "framework/core/QvSingleton.h"
#include "framework/events/IQvEventListener.h"
#include "framework/events/QvLevelStateEvent.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvKitChecks.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/flow/QvLevelManager.h"
#include "kit/ui/QvRestartButton.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <string_view>

namespace Quorvel::Analytics {

template <class T>
class QvAnalyticsBase : public Core::QvPersistentSingleton<T>,
                        public Events::IQvEventListener<Events::QvUIButtonEvent>,
                        public Events::IQvEventListener<Events::QvLevelStateEvent> {
public:
    /// Write the base reports' log lines (in a development run).
    bool enableLogs = false;

    virtual void GameStart() { Report("Game Start"); }
    virtual void LevelStart() { Report("Level Start"); }
    virtual void GameplayStart() { Report("Gameplay Start"); }
    virtual void LevelComplete() { Report("Level Complete"); }
    virtual void LevelFailed() { Report("Level Failed"); }
    virtual void LevelRestart() { Report("Level Restart"); }

    void Start() override {
        Core::QvPersistentSingleton<T>::Start();
        GameStart();
    }
    void OnEnable() override {
        _connections.Connect(Flow::QvLevelManager::onLevelComplete, [this] { LevelComplete(); });
        _connections.Connect(Flow::QvLevelManager::onLevelFailed, [this] { LevelFailed(); });
        _connections.template Listen<Events::QvUIButtonEvent>(this);
        _connections.template Listen<Events::QvLevelStateEvent>(this);
    }
    void OnDisable() override { _connections.Clear(); }

    void OnQvEvent(Events::QvUIButtonEvent e) override {
        if (!Core::QvPersistentSingleton<T>::IsInstance(this)) return;
        if (dynamic_cast<UI::QvRestartButton*>(e.ButtonType.Get())) LevelRestart();
    }
    void OnQvEvent(Events::QvLevelStateEvent e) override {
        if (!Core::QvPersistentSingleton<T>::IsInstance(this)) return;
        switch (e.State) {
            case Events::QvLevelState::Start: LevelStart(); break;
            case Events::QvLevelState::Progress: GameplayStart(); break;
            case Events::QvLevelState::Load:
            case Events::QvLevelState::End: break;
            default: Core::ThrowOutOfRange("state", static_cast<long long>(e.State));
        }
    }

protected:
    void Report(std::string_view what) const {
        if (enableLogs && Core::IsDevelopmentRun())
            platform::Log::Info("{} => {}", this->GetGameObject().GetName(), what);
    }

private:
    Core::QvSubscriptions _connections;
};

}  // namespace Quorvel::Analytics
