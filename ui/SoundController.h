#pragma once
// SoundController: starts a sound source muted when the game's sound setting is off. It reads the
// setting once, before its first frame; later changes reach units through the hub instead.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace tarnhold {

class SoundController final : public platform::Component {
public:
    /// Source volume := the stored setting (1 or 0).
    void CheckSoundStatus();
    void SetAudioSource(platform::AudioSource& source);

    /// Takes the AudioSource on its own object when none is set, then CheckSoundStatus().
    void Start() override;

private:
    platform::Ref<platform::AudioSource> _audioSource;
};

}  // namespace tarnhold
