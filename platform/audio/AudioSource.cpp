#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace platform {

AudioSystem* AudioSource::System() {
    Engine* engine = Engine::TryCurrent();
    AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr;
    if (!system && !m_reportedNoSystem) {
        m_reportedNoSystem = true;
        Log::Warning("{}: the engine has no AudioSystem; nothing will sound", Describe());
    }
    return system;
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    Engine* engine = Engine::TryCurrent();
    AudioSystem* system = engine ? engine->FindService<AudioSystem>() : nullptr;
    if (!system) return;
    system->SetGain(m_voice, m_volume);
    for (const OneShot& shot : m_oneShots) system->SetGain(shot.voice, m_volume * shot.scale);
}

void AudioSource::Play() {
    if (!m_clip) {
        Log::Warning("{}: Play without a clip", Describe());
        return;
    }
    AudioSystem* system = System();
    if (!system) return;
    system->Stop(m_voice);
    m_voice = system->Play(m_clip, m_volume, m_loop);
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
    std::erase_if(m_oneShots, [system](const OneShot& shot) { return !system->IsPlaying(shot.voice); });
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    m_oneShots.push_back({system->Play(clip, m_volume * scale, false), scale});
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
