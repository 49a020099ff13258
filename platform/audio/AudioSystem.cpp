/*
 * Keeps a list of voices that callers add to and change and that Mix turns into stereo blocks. Mix
 * is run by a backend that pulls on its own or, with the others, by Advance from OnLateUpdate.
 * Since a device thread may be mixing, access to the voices from outside Mix goes through Guard,
 * which holds the backend's lock. Stop and Mix only mark a voice finished; Sweep takes it out of
 * the list later, on the main thread.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Holds the backend's lock for the length of a scope, early returns included. Find takes no lock
// itself, so its callers must have a Guard alive for as long as they use the pointer it returns.
class AudioSystem::Guard {
public:
    explicit Guard(const AudioSystem& system) : m_backend(*system.m_backend) { m_backend.Lock(); }
    ~Guard() { m_backend.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    AudioBackend& m_backend;
};

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {
    // A battle's blows and shots overlap by the dozen: room for them from the start, so that a new
    // peak of sounds in the middle of a battle takes no memory (more than this still play).
    constexpr std::size_t kVoiceRoom = 64;
    m_voices.reserve(kVoiceRoom);
    m_finished.reserve(kVoiceRoom);
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
    // From here on a device thread may call Mix, so the lists get their room before this line.
    if (!m_backend->Start(*this)) {
        Log::Warning("Audio: backend '{}' could not start; using the null backend (no sound)", m_backend->Name());
        m_backend = std::make_unique<NullAudioBackend>();
        m_backend->Start(*this);
    }
}

// The backend has to stop first: members are destroyed in reverse order, so m_voices would go
// before m_backend while a device could still be mixing from it.
AudioSystem::~AudioSystem() { m_backend->Stop(); }

AudioSystem::VoiceId AudioSystem::Play(const AudioClipPtr& clip, float gain, bool loop) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    // A clip at half the output rate gets a step of 0.5, so each of its samples is heard for two
    // frames and the pitch stays right.
    const double step = static_cast<double>(clip->sampleRate) / AudioBackend::kSampleRate;
    Guard guard(*this);
    // Ids count up and are not handed out again, so an id kept after its voice was swept finds
    // nothing instead of another sound.
    const VoiceId id = m_nextId++;
    m_voices.push_back({id, clip, 0.0, step, std::clamp(gain, 0.0f, 1.0f), loop, false});
    return id;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
    for (Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    for (const Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::Stop(VoiceId id) {
    if (id == 0) return;
    Guard guard(*this);
    // The voice stays in the list until Sweep, so the clip isn't released under the lock; Mix
    // skips it from now on.
    if (Voice* v = Find(id)) v->finished = true;
}

void AudioSystem::SetGain(VoiceId id, float gain) {
    if (id == 0) return;
    Guard guard(*this);
    if (Voice* v = Find(id)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    if (id == 0) return false;
    Guard guard(*this);
    const Voice* v = Find(id);
    return v && !v->finished;
}

float AudioSystem::PlayPosition(VoiceId id) const {
    Guard guard(*this);
    const Voice* v = Find(id);
    return v && !v->finished ? static_cast<float>(v->position / v->clip->sampleRate) : 0.0f;
}

std::size_t AudioSystem::PlayingVoices() const {
    Guard guard(*this);
    return static_cast<std::size_t>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.finished; }));
}

void AudioSystem::SetRolloffDistances(float minDistance, float maxDistance) {
    // A minimum above 0 keeps AttenuationAt from dividing by zero, and a maximum no smaller than
    // the minimum is what std::clamp requires there.
    m_minDistance = std::max(minDistance, 0.001f);
    m_maxDistance = std::max(maxDistance, m_minDistance);
}

float AudioSystem::AttenuationAt(glm::vec3 position) const {
    Engine* engine = Engine::TryCurrent();
    const AudioListener* listener = engine ? engine->FindObjectOfType<AudioListener>() : nullptr;
    if (!listener || !listener->IsEnabled()) return 1.0f;
    const float distance = glm::length(position - listener->GetTransform().GetPosition());
    // With the default 10 and 100, a distance of 5 gives 10/10 = 1, 40 gives 0.25, and 500 is held
    // at 100 and gives 0.1.
    return m_minDistance / std::clamp(distance, m_minDistance, m_maxDistance);
}

AudioSystem::VoiceId AudioSystem::PlayClipAtPoint(const AudioClipPtr& clip, glm::vec3 position, float volume) {
    return Play(clip, std::clamp(volume, 0.0f, 1.0f) * AttenuationAt(position), false);
}

void AudioSystem::SetMasterVolume(float volume) {
    Guard guard(*this);
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetMuted(bool muted) {
    Guard guard(*this);
    m_muted = muted;
}

// Takes no lock of its own: on a device thread SDL already holds the device lock around its
// callback, and Advance calls it only when no device pulls.
void AudioSystem::Mix(float* stereo, int frames) {
    std::fill(stereo, stereo + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    const float master = m_muted ? 0.0f : m_masterVolume;
    for (Voice& v : m_voices) {
        if (v.finished) continue;
        const std::vector<float>& samples = v.clip->samples;
        const auto count = static_cast<double>(samples.size());
        const float gain = v.gain * master;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= count) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot so a loop doesn't drift: with 100 samples and a step of 2,
                // position 101 becomes 1, not 0. The remainder also copes with a step longer than
                // the clip.
                v.position = std::fmod(v.position, count);
            }
            // The fraction is cut off, so position 7.5 plays sample 7; there is no interpolation
            // between samples.
            const float s = samples[static_cast<std::size_t>(v.position)] * gain;
            stereo[f * 2] += s;
            stereo[f * 2 + 1] += s;
            v.position += v.step;
        }
        // A clip that ends exactly at the block's end has been heard in full.
        if (!v.loop && v.position >= count) v.finished = true;
    }
    for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void AudioSystem::Advance(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (m_backend->PullsOnItsOwn() || !(seconds > 0.0f)) return;
    // Carry fractions of a frame over, so 60 steps of 1/60 s mix exactly one second.
    m_pendingFrames += static_cast<double>(seconds) * AudioBackend::kSampleRate;
    const auto frames = static_cast<int>(std::min(m_pendingFrames, 10.0 * AudioBackend::kSampleRate));
    m_pendingFrames -= frames;
    // Normally less than one frame is left after the subtraction, so more than 1 shows that the
    // cap above cut the time short.
    if (m_pendingFrames > 1.0) m_pendingFrames = 0.0;  // more than ten seconds in one go: drop the rest
    if (frames <= 0) return;
    m_scratch.resize(static_cast<std::size_t>(frames) * 2);
    Mix(m_scratch.data(), frames);
    float peak = 0.0f;
    for (float s : m_scratch) peak = std::max(peak, std::abs(s));
    m_lastPeak = peak;
}

void AudioSystem::Sweep() {
    // Clips are released here on the main thread, never on the device thread, and after the lock.
    // The voices that play on keep their order; nothing here asks for memory once the lists have
    // grown to the most voices at once.
    {
        Guard guard(*this);
        auto kept = m_voices.begin();
        for (auto voice = m_voices.begin(); voice != m_voices.end(); ++voice) {
            if (voice->finished) {
                // Moving the voice takes its clip reference along, so the clear below, after the
                // lock is gone, is what may free the samples.
                m_finished.push_back(std::move(*voice));
            } else {
                if (kept != voice) *kept = std::move(*voice);
                ++kept;
            }
        }
        m_voices.erase(kept, m_voices.end());
    }
    m_finished.clear();
}

void AudioSystem::OnLateUpdate() {
    // Mixing comes first so that voices ending in this frame's block are swept in the same frame.
    Advance(Time::UnscaledDeltaTime());
    Sweep();
}

}  // namespace platform
