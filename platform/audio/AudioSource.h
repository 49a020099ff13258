#pragma once
// AudioSource: plays a clip for its object through the engine's AudioSystem.
//
// Sources are not positional: they play at their volume wherever the object is. Disabling the
// source or its object, or destroying it, stops everything it plays. Without an AudioSystem in
// the engine, Play is logged once per source and nothing sounds.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

#include <vector>

namespace platform {

class AudioSource : public Component {
public:
    const AudioClipPtr& GetClip() const { return m_clip; }
    /// Changing the clip does not stop the one playing.
    void SetClip(AudioClipPtr clip) { m_clip = std::move(clip); }
    /// 0..1 (clamped), default 1; applies at once to what this source plays.
    float GetVolume() const { return m_volume; }
    void SetVolume(float volume);
    /// Muted, the source plays on silently and keeps its volume for when it is unmuted. Applies at
    /// once to what it plays, one-shots included. Default false.
    bool GetMute() const { return m_mute; }
    void SetMute(bool mute);
    /// Something this source plays (its clip or a one-shot) sounds now above volume 0.
    bool IsAudible() const;
    /// Default false.
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Play the clip whenever the source is enabled. Default true.
    bool GetPlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    /// Plays the clip from its start (restarting it when it already plays). A source without a
    /// clip logs a warning and plays nothing.
    void Play();
    /// Stops the clip (one-shots go on).
    void Stop();
    /// The clip started by Play is still sounding; one-shots do not count.
    bool IsPlaying() const;
    /// Plays `clip` once over whatever else plays, at volume × `volumeScale` (clamped 0..1).
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        AudioSystem::VoiceId voice;
        float scale;
    };
    AudioSystem* System();
    /// What the source's voices play at: its volume, or 0 while muted.
    float Gain() const { return m_mute ? 0.0f : m_volume; }
    void ApplyGain();

    AudioClipPtr m_clip;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_loop = false;
    bool m_playOnAwake = true;
    bool m_reportedNoSystem = false;
    AudioSystem::VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
};

}  // namespace platform
