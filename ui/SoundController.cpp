#include "ui/SoundController.h"

#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void SoundController::SetAudioSource(platform::AudioSource& source) { _audioSource = source; }

void SoundController::Start() {
    if (!_audioSource) _audioSource = GetComponent<platform::AudioSource>();
    CheckSoundStatus();
}

void SoundController::CheckSoundStatus() {
    platform::AudioSource* source = _audioSource.Get();
    if (!source) {
        platform::Log::Error("{}: no AudioSource to control", Describe());
        return;
    }
    if (GameManager* gm = uisupport::AnyController(*this, "muting by the sound setting"))
        source->SetVolume(static_cast<float>(gm->Sound()));
}

}  // namespace tarnhold
