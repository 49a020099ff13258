#pragma once
// AgentSoundManager: a unit's attack sound, on its own audio source. The game's sound switch
// reaches it through the hub: OnSoundEnable unmutes the source, OnSoundDisable mutes it; the
// source keeps its own volume. A unit made while sound is off starts muted through the
// SoundController its template gives it.
//
// Lifecycle:
//   Start      takes the AudioSource on its own object when audioSource is not set
//   OnEnable   SoundOn on OnSoundEnable, SoundOff on OnSoundDisable; OnDisable removes both

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace platform {
class AudioSource;
}

namespace tarnhold {

enum class AttackSounds : std::int32_t { None = 0, Sword = 1, Arrow = 2, Roar = 3 };

class AgentSoundManager final : public platform::Component {
public:
    platform::Ref<platform::AudioSource> audioSource;
    platform::AudioClipPtr swordSound;
    platform::AudioClipPtr arrowSound;
    platform::AudioClipPtr roarSound;
    AttackSounds attackSoundToPlay = AttackSounds::None;

    /// None plays nothing; Sword, Arrow and Roar put their clip on the source and play it. Any
    /// other value throws std::out_of_range naming attackSoundToPlay.
    void PlayAttackSound();
    /// Unmutes / mutes the source, keeping its volume.
    void SoundOn();
    void SoundOff();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const platform::AudioClipPtr& clip);
};

}  // namespace tarnhold
