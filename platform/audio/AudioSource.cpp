/*
 * Starts, stops and rescales the voices of one component in the engine's AudioSystem, keeping
 * their ids: one in m_voice for the clip, the rest in m_oneShots, each with its own volume scale.
 * Volume and mute both feed Gain, which ApplyGain pushes to voices already sounding and which Play
 * and PlayOneShot use for new ones. The engine and its service are looked up anew on each use, so
 * nothing here holds on to a system that may be gone.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

AudioSystem* AudioSource::System() {
    Engine* engine = Engine::TryCurrent();
    AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr;
    // Only Play and PlayOneShot come through here; the other methods look the service up
    // themselves and stay quiet without it.
    if (!system && !m_reportedNoSystem) {
        m_reportedNoSystem = true;
        Log::Warning("{}: the engine has no AudioSystem; nothing will sound", Describe());
    }
    return system;
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    Engine* engine = Engine::TryCurrent();
    AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr;
    if (!system) return;
    system->SetGain(m_voice, Gain());
    // The scale is stored apart from the gain so the product can be rebuilt at each change: volume
    // 0.5 and scale 0.4 give 0.2, muting gives 0, unmuting 0.2 again.
    for (const OneShot& shot : m_oneShots) system->SetGain(shot.voice, Gain() * shot.scale);
}

bool AudioSource::IsAudible() const {
    if (Gain() <= 0.0f) return false;
    Engine* engine = Engine::TryCurrent();
    const AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr;
    if (!system || system->IsMuted() || system->GetMasterVolume() <= 0.0f) return false;
    if (system->IsPlaying(m_voice)) return true;
    for (const OneShot& shot : m_oneShots)
        if (shot.scale > 0.0f && system->IsPlaying(shot.voice)) return true;
    return false;
}

void AudioSource::Play() {
    if (!m_clip) {
        Log::Warning("{}: Play without a clip", Describe());
        return;
    }
    AudioSystem* system = System();
    if (!system) return;
    // Must come before m_voice is overwritten, or the old voice would play on with no id left to
    // stop it by.
    system->Stop(m_voice);
    m_voice = system->Play(m_clip, Gain(), m_loop);
}

void AudioSource::Stop() {
    Engine* engine = Engine::TryCurrent();
    if (AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr) system->Stop(m_voice);
    m_voice = 0;
}

bool AudioSource::IsPlaying() const {
    Engine* engine = Engine::TryCurrent();
    const AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr;
    return system && system->IsPlaying(m_voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("{}: PlayOneShot without a clip", Describe());
        return;
    }
    AudioSystem* system = System();
    if (!system) return;
    // Ended one-shots leave the list here, so it doesn't grow with every shot over the life of the
    // source.
    std::erase_if(m_oneShots, [system](const OneShot& shot) { return !system->IsPlaying(shot.voice); });
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    m_oneShots.push_back({system->Play(clip, Gain() * scale, false), scale});
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    Engine* engine = Engine::TryCurrent();
    if (AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr) {
        system->Stop(m_voice);
        for (const OneShot& shot : m_oneShots) system->Stop(shot.voice);
    }
    m_voice = 0;
    m_oneShots.clear();
}

}  // namespace platform
