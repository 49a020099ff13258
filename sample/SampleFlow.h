#pragma once
// How the sample drives the framework's flow from one level scene to the next.
//
// The framework's level manager decides a level's outcome, counts wins and points and shows the
// result panels, but it leaves two things to the game built on it: whether the versus screen is
// shown (a derived manager says so), and what Next, Restart and Home load (the flow only fades
// the screen in on those presses). SampleLevelFlow answers the presses once the fade has covered
// the screen:
//
//   Next      the framework's level counters move on by one, then the game manager loads the
//             current level (after the last one it picks a level of its repeat cycle)
//   Restart   the same level scene again; the home screen stays passed
//   Home      the same level scene again, with the home screen forced

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "kit/flow/QvLevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <functional>

namespace sample {

/// The framework's level manager with the versus screen on.
class SampleLevelManager final : public Quorvel::Flow::QvLevelManager {
public:
    bool ShowVersusScreen() const override { return true; }
};

class SampleLevelFlow final : public platform::Component,
                              public Quorvel::Events::IQvEventListener<Quorvel::Events::QvUIButtonEvent> {
public:
    /// Game seconds the flow's fade-in takes before the next scene may replace this one.
    float fadeSeconds = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Quorvel::Events::QvUIButtonEvent e) override;

private:
    platform::Routine AfterFade(std::function<void()> load);

    bool _leaving = false;  // one press decides where the level goes; later ones change nothing
    Quorvel::Core::QvSubscriptions _connections;
};

}  // namespace sample
