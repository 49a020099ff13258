#pragma once
// The framework's sound: background music on one source and positional effects, behind three
// switches (master, music, effects), all on when the manager is created and not kept between runs.
// Music plays while master and music are both on; effects play while master and effects are on.
// One manager for the process (created on demand, kept across scene loads).

#include "framework/core/QvSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace Quorvel::Sound {

class QvSoundManager : public Core::QvPersistentSingleton<QvSoundManager> {
public:
    platform::Ref<platform::AudioSource> bgMusic;  ///< the background music's source

    bool MasterSoundEnabled() const { return _masterSoundEnabled; }
    bool SoundFxEnabled() const { return _soundFxEnabled; }
    bool MusicEnabled() const { return _musicEnabled; }

    void EnableMasterSound(bool enable);
    void EnableMusic(bool enable);
    void EnableSoundFx(bool enable);

    /// The clip once at a world position, when master and effects are on.
    void PlayFx(const platform::AudioClipPtr& clip, const glm::vec3& pos);
    /// Swaps the music and plays it from the start whatever the switches say; an empty clip is
    /// ignored.
    void ChangeBgMusic(const platform::AudioClipPtr& clip);
    void PlayBgMusic();
    void StopBgMusic();
    bool CanPlaySoundFx() const { return _masterSoundEnabled && _soundFxEnabled; }
    bool CanPlayBgMusic() const { return _masterSoundEnabled && _musicEnabled; }

    void Start() override;

private:
    void MusicCheck();

    bool _masterSoundEnabled = true;
    bool _soundFxEnabled = true;
    bool _musicEnabled = true;
};

}  // namespace Quorvel::Sound
