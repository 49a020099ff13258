#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kDefaultSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// xorshift32: the same noise everywhere, seeded per sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next() {  // -1..1
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f); }

float Time(std::size_t i) { return static_cast<float>(i) / kRate; }

/// Fades the first and last 2 ms, so no clip starts or stops on a jump, then scales to a 0.8 peak.
AudioClipPtr Finish(const char* name, std::vector<float> samples) {
    const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(0.002f * kRate), samples.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    const float gain = peak > 0.0f ? 0.8f / peak : 0.0f;
    for (float& s : samples) s *= gain;
    return MakeClip(name, std::move(samples));
}

/// One-pole low-pass, `cutoff` in Hz.
class LowPass {
public:
    explicit LowPass(float cutoff) : m_a(1.0f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float operator()(float x) { return m_y += m_a * (x - m_y); }

private:
    float m_a;
    float m_y = 0.0f;
};

float Triangle(float phase) { return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f; }
float Saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }

/// Notes one after another: frequency, start and length in seconds, with a soft attack and decay.
void AddNote(std::vector<float>& out, float frequency, float start, float length, float (*wave)(float), float level) {
    const auto begin = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t k = 0; k < count && begin + k < out.size(); ++k) {
        const float t = Time(k);
        const float envelope = std::min(1.0f, t / 0.01f) * std::exp(-3.0f * t / length);
        out[begin + k] += level * envelope * wave(frequency * t);
    }
}

AudioClipPtr MakeButtonClick() {
    std::vector<float> s = Silence(0.06f);
    Noise noise(0xC11Cu);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = std::exp(-t * 90.0f) * (std::sin(kTwoPi * 1800.0f * t) + 0.3f * noise.Next());
    }
    return Finish("ButtonClick", std::move(s));
}

AudioClipPtr MakeSword() {
    std::vector<float> s = Silence(0.35f);
    Noise noise(0x5A0Du);
    LowPass air(3000.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // Inharmonic partials ring like struck steel; the noise burst is the blade's swish.
        const float ring = std::sin(kTwoPi * 2200.0f * t) + 0.6f * std::sin(kTwoPi * 3350.0f * t) +
                           0.4f * std::sin(kTwoPi * 4730.0f * t);
        s[i] = 0.5f * ring * std::exp(-t * 14.0f) + air(noise.Next()) * std::exp(-t * 40.0f);
    }
    return Finish("Sword", std::move(s));
}

AudioClipPtr MakeArrow() {
    std::vector<float> s = Silence(0.4f);
    Noise noise(0xA770u);
    LowPass air(1800.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float frequency = 1200.0f - 700.0f * (t / 0.4f);
        phase += frequency / kRate;
        const float envelope = std::min(1.0f, t / 0.05f) * std::exp(-t * 6.0f);
        s[i] = envelope * (0.35f * std::sin(kTwoPi * phase) + air(noise.Next()));
    }
    return Finish("Arrow", std::move(s));
}

AudioClipPtr MakeRoar() {
    std::vector<float> s = Silence(1.2f);
    Noise noise(0x2A0Au);
    LowPass growl(600.0f);
    LowPass rumble(250.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float frequency = 95.0f - 30.0f * (t / 1.2f) + 6.0f * std::sin(kTwoPi * 7.0f * t);
        phase += frequency / kRate;
        const float envelope = std::sin(std::numbers::pi_v<float> * t / 1.2f);
        s[i] = envelope * (growl(Saw(phase)) * 2.0f + rumble(noise.Next()) * 1.5f);
    }
    return Finish("Roar", std::move(s));
}

AudioClipPtr MakeWin() {
    std::vector<float> s = Silence(1.4f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
    for (int n = 0; n < 4; ++n) AddNote(s, notes[n], 0.15f * n, n == 3 ? 0.95f : 0.3f, Triangle, 1.0f);
    AddNote(s, 1318.5f, 0.45f, 0.95f, Triangle, 0.35f);  // E6 over the last note
    return Finish("Win", std::move(s));
}

AudioClipPtr MakeFail() {
    std::vector<float> s = Silence(1.3f);
    const float notes[] = {392.0f, 369.99f, 349.23f, 311.13f};  // G4 F#4 F4 D#4
    for (int n = 0; n < 4; ++n) AddNote(s, notes[n], 0.25f * n, n == 3 ? 0.55f : 0.3f, Saw, 0.6f);
    LowPass soften(1500.0f);
    for (float& x : s) x = soften(x);
    return Finish("Fail", std::move(s));
}

AudioClipPtr MakeConfetti() {
    std::vector<float> s = Silence(0.9f);
    Noise noise(0xC0F3u);
    // Pops: short noise bursts at random moments, thinning out; sparkles: brief high pings.
    for (int k = 0; k < 40; ++k) {
        const float u = (noise.Next() + 1.0f) * 0.5f;
        const float start = 0.8f * u * u;
        const auto begin = static_cast<std::size_t>(start * kRate);
        const bool sparkle = k % 4 == 0;
        const float frequency = 3000.0f + 2500.0f * (noise.Next() + 1.0f);
        const std::size_t length = static_cast<std::size_t>((sparkle ? 0.08f : 0.015f) * kRate);
        for (std::size_t j = 0; j < length && begin + j < s.size(); ++j) {
            const float t = Time(j);
            const float v = sparkle ? 0.4f * std::sin(kTwoPi * frequency * t) * std::exp(-t * 50.0f)
                                    : noise.Next() * std::exp(-t * 300.0f);
            s[begin + j] += v;
        }
    }
    return Finish("Confetti", std::move(s));
}

// A clip is the same on every call, so each is made once, on first use, and shared: every unit
// carries all three attack clips, and making them anew per unit cost more than the unit itself.
template <AudioClipPtr (*Make)()>
AudioClipPtr Shared() {
    static const AudioClipPtr clip = Make();
    return clip;
}

}  // namespace

AudioClipPtr Synth::ButtonClick() { return Shared<MakeButtonClick>(); }
AudioClipPtr Synth::Sword() { return Shared<MakeSword>(); }
AudioClipPtr Synth::Arrow() { return Shared<MakeArrow>(); }
AudioClipPtr Synth::Roar() { return Shared<MakeRoar>(); }
AudioClipPtr Synth::Win() { return Shared<MakeWin>(); }
AudioClipPtr Synth::Fail() { return Shared<MakeFail>(); }
AudioClipPtr Synth::Confetti() { return Shared<MakeConfetti>(); }

}  // namespace platform
