#pragma once
// The sample's sound, through the kit's persistent sound manager (QvSoundManager): a click for every
// framework button, a jingle when a level is won and another when it is lost. Effects obey the
// manager's master and effects switches; the sample plays no music.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvUIButtonEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"

namespace sample {

/// Lives beside the sound manager, so it hears every scene of the run.
class SampleSounds final : public platform::Component,
                           public Quorvel::Events::IQvEventListener<Quorvel::Events::QvUIButtonEvent> {
public:
    void OnEnable() override;
    void OnDisable() override { _connections.Clear(); }
    void OnQvEvent(Quorvel::Events::QvUIButtonEvent e) override;

private:
    Quorvel::Core::QvSubscriptions _connections;
};

/// The run's sound manager and the sample's effects; call while building the first scene.
void BuildSampleSounds();

}  // namespace sample
