#include "ui/SoundController.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void SoundController::SetAudioSource(platform::AudioSource& source) { _audioSource = source; }

void SoundController::Start() {
    if (!_audioSource) _audioSource = GetComponent<platform::AudioSource>();
    CheckSoundStatus();
}

void SoundController::OnEnable() {
    if (auto hub = GameplayEvents::Instance()) {
        hub->OnSoundEnable += {this, &SoundController::SoundOn};
        hub->OnSoundDisable += {this, &SoundController::SoundOff};
    }
    // A source that plays on awake starts in this same pass (an explosion, say): muted here, it is
    // never heard. Enabled again after a change it did not hear, it takes the setting anew. Before
    // the scene has its controller, Start takes the setting instead.
    if (!_audioSource) _audioSource = GetComponent<platform::AudioSource>();
    if (!_audioSource) return;
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) gm = platform::Engine::Current().FindObjectOfType<GameManager>(true);
    if (gm) Mute(gm->Sound() == 0);
}

void SoundController::OnDisable() {
    if (auto hub = GameplayEvents::Instance()) {
        hub->OnSoundEnable -= {this, &SoundController::SoundOn};
        hub->OnSoundDisable -= {this, &SoundController::SoundOff};
    }
}

void SoundController::CheckSoundStatus() {
    if (GameManager* gm = uisupport::AnyController(*this, "muting by the sound setting")) Mute(gm->Sound() == 0);
}

void SoundController::Mute(bool mute) {
    platform::AudioSource* source = _audioSource.Get();
    if (!source) {
        platform::Log::Error("{}: no AudioSource to control", Describe());
        return;
    }
    source->SetMute(mute);
}

}  // namespace tarnhold
