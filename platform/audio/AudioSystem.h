#pragma once
// AudioSystem: mixes every playing sound and hands the result to its backend.
//
//   engine.AddService<platform::AudioSystem>();                                   // null: tests, --headless
//   engine.AddService<platform::AudioSystem>(platform::CreateAudioDeviceBackend()); // the game
//
// Sounds are voices: a clip, a play head and a gain. AudioSource components start and stop their
// voices; PlayClipAtPoint starts a voice of its own. Play heads run on real (unscaled) time: a
// paused game (time scale 0) does not pause its sounds.
//
// Positional sounds: PlayClipAtPoint is attenuated by the distance from the active AudioListener
// (taken when the sound starts): full volume up to the rolloff's minimum distance, then
// minDistance / distance, held at minDistance / maxDistance beyond the maximum. Without a
// listener there is no attenuation. Output is mono on both channels.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

/// Marks where the player hears from (the main camera carries it). The first active one counts.
class AudioListener : public Component {};

class AudioSystem final : public EngineService, private AudioMixer {
public:
    using VoiceId = std::uint64_t;  ///< 0 = none

    /// The null backend.
    AudioSystem();
    /// A backend that cannot start is logged and replaced by the null backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    const AudioBackend& Backend() const { return *m_backend; }

    // --- Voices ---
    /// Starts `clip` at `gain` (0..1, clamped); returns 0 for an empty clip.
    VoiceId Play(const AudioClipPtr& clip, float gain, bool loop);
    void Stop(VoiceId voice);
    void SetGain(VoiceId voice, float gain);
    /// True from Play until the clip has been heard to its end (never ends while looping) or Stop.
    bool IsPlaying(VoiceId voice) const;
    /// Seconds heard of the voice's clip (0 when it is not playing).
    float PlayPosition(VoiceId voice) const;
    std::size_t PlayingVoices() const;

    /// A one-shot at a world position, attenuated by the listener distance (see above).
    VoiceId PlayClipAtPoint(const AudioClipPtr& clip, glm::vec3 position, float volume = 1.0f);
    /// Defaults 10 m and 100 m; min is kept above 0 and max at least min.
    void SetRolloffDistances(float minDistance, float maxDistance);
    /// The attenuation a sound at `position` gets now (1 without a listener).
    float AttenuationAt(glm::vec3 position) const;

    // --- Master ---
    /// 0..1 (clamped), default 1; applies to everything, also to sounds already playing.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_masterVolume; }
    void SetMuted(bool muted);
    bool IsMuted() const { return m_muted; }

    // --- Main-thread mixing (null backend) ---
    /// Mixes `seconds` of sound on the main thread; does nothing when a device pulls on its own.
    /// OnLateUpdate calls it with the frame's unscaled time.
    void Advance(float seconds);
    /// Largest absolute sample of the last main-thread mix (what a meter would show).
    float LastPeak() const { return m_lastPeak; }

    void OnLateUpdate() override;

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        double position;  // in clip samples
        double step;      // clip samples per output frame
        float gain;
        bool loop;
        bool finished;
    };
    class Guard;

    void Mix(float* stereo, int frames) override;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Sweep();

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Voice> m_voices;  // read by the device thread under the backend's lock
    std::vector<Voice> m_finished;  // main thread only: Sweep's, kept for its memory
    std::vector<float> m_scratch;
    VoiceId m_nextId = 1;
    float m_masterVolume = 1.0f;
    bool m_muted = false;
    float m_minDistance = 10.0f;
    float m_maxDistance = 100.0f;
    float m_lastPeak = 0.0f;
    double m_pendingFrames = 0.0;
};

}  // namespace platform
