/*
 * Plays one of three attack clips on a single AudioSource and mutes or unmutes that source when
 * the hub's sound events fire. PlayAttackSound picks the clip from attackSoundToPlay and hands it
 * to Play. The hub handlers are held only between OnEnable and OnDisable, and without a source
 * both playing and muting do nothing.
 */
#include "units/AgentSoundManager.h"

#include "game/GameplayEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

#include <stdexcept>
#include <string>

namespace tarnhold {

void AgentSoundManager::Start() {
    if (!audioSource) audioSource = GetGameObject().GetComponent<platform::AudioSource>();
}

void AgentSoundManager::OnEnable() {
    if (auto hub = GameplayEvents::Instance()) {
        hub->OnSoundEnable += {this, &AgentSoundManager::SoundOn};
        hub->OnSoundDisable += {this, &AgentSoundManager::SoundOff};
    }
}

void AgentSoundManager::OnDisable() {
    // The hub is looked up afresh and can be null here, in which case there is nothing to
    // unsubscribe from.
    if (auto hub = GameplayEvents::Instance()) {
        hub->OnSoundEnable -= {this, &AgentSoundManager::SoundOn};
        hub->OnSoundDisable -= {this, &AgentSoundManager::SoundOff};
    }
}

void AgentSoundManager::PlayAttackSound() {
    switch (attackSoundToPlay) {
        case AttackSounds::None: return;
        case AttackSounds::Sword: Play(swordSound); return;
        case AttackSounds::Arrow: Play(arrowSound); return;
        case AttackSounds::Roar: Play(roarSound); return;
    }
    // Reached only by a value that matches no enumerator, since each case above returns. A value
    // of 7 gives "attackSoundToPlay: 7 is not an attack sound".
    throw std::out_of_range("attackSoundToPlay: " + std::to_string(static_cast<int>(attackSoundToPlay)) +
                            " is not an attack sound");
}

void AgentSoundManager::Play(const platform::AudioClipPtr& clip) {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->SetClip(clip);
    source->Play();
}

// Muting rather than a volume of 1 or 0 brings the source back at its own volume.
void AgentSoundManager::SoundOn() {
    if (platform::AudioSource* source = audioSource.Get()) source->SetMute(false);
}

void AgentSoundManager::SoundOff() {
    if (platform::AudioSource* source = audioSource.Get()) source->SetMute(true);
}

}  // namespace tarnhold
