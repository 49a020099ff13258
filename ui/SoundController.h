#pragma once
// SoundController: keeps a sound source silent while the game's sound setting is off. It mutes the
// source from before its first frame and follows every later change of the setting on the hub, so
// a source made while sound is off starts silent and one made earlier falls silent when the player
// turns sound off. Muting keeps the source's own volume: turning sound back on brings each source
// back at the volume it was made with.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
}

namespace tarnhold {

class SoundController final : public platform::Component {
public:
    /// Mutes the source while the stored setting is off (0), unmutes it while it is on.
    void CheckSoundStatus();
    void SetAudioSource(platform::AudioSource& source);

    /// Takes the AudioSource on its own object when none is set, then CheckSoundStatus().
    void Start() override;
    /// Follows OnSoundEnable and OnSoundDisable while enabled; takes the setting on every enable.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Mute(bool mute);
    void SoundOn() { Mute(false); }
    void SoundOff() { Mute(true); }

    platform::Ref<platform::AudioSource> _audioSource;
};

}  // namespace tarnhold
