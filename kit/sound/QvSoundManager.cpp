/*
 * Holds three switches and applies two of them to one music source. A change of master or music
 * goes through MusicCheck, which starts or stops the source to match both; the effects switch is
 * only read when PlayFx is called.
 */
#include "kit/sound/QvSoundManager.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace Quorvel::Sound {

void QvSoundManager::Start() {
    QvPersistentSingleton::Start();
    if (!IsAlive()) return;  // a second copy that has just removed itself
    platform::AudioSource* music = bgMusic.Get();
    // A source without a clip is left alone at start.
    if (music && music->GetClip()) MusicCheck();
}

void QvSoundManager::MusicCheck() {
    platform::AudioSource* music = bgMusic.Get();
    if (!music) return;
    if (CanPlayBgMusic()) music->Play();
    else music->Stop();
}

void QvSoundManager::EnableMasterSound(bool enable) {
    _masterSoundEnabled = enable;
    MusicCheck();
}

// Turning music on while master is off still ends in Stop, because MusicCheck needs both.
void QvSoundManager::EnableMusic(bool enable) {
    _musicEnabled = enable;
    MusicCheck();
}

void QvSoundManager::EnableSoundFx(bool enable) { _soundFxEnabled = enable; }

void QvSoundManager::PlayFx(const platform::AudioClipPtr& clip, const glm::vec3& pos) {
    if (!CanPlaySoundFx() || !clip) return;
    if (auto* audio = platform::Engine::Current().FindService<platform::AudioSystem>()) audio->PlayClipAtPoint(clip, pos);
}

void QvSoundManager::ChangeBgMusic(const platform::AudioClipPtr& clip) {
    platform::AudioSource* music = bgMusic.Get();
    if (!clip || !music) return;
    music->Stop();
    music->SetClip(clip);
    music->Play();
}

// A refused request is not remembered, but switching sound back on plays the music through
// MusicCheck anyway.
void QvSoundManager::PlayBgMusic() {
    if (!CanPlayBgMusic()) return;
    if (platform::AudioSource* music = bgMusic.Get()) music->Play();
}

// Leaves the switches as they are, so a later EnableMusic(true) can start the music again.
void QvSoundManager::StopBgMusic() {
    if (platform::AudioSource* music = bgMusic.Get()) music->Stop();
}

}  // namespace Quorvel::Sound
