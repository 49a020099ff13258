/*
 * Synthesises three short clips in memory. Each public function zeroes a buffer of the wanted
 * length, computes every sample from its time t in seconds and passes the buffer to Finish, which
 * fades and levels it and wraps it as a clip. The work happens on the first call, inside the
 * initialiser of a function-local static.
 */
#include "content/art/Sounds.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tarnhold::content::art {
namespace {

constexpr int kRate = platform::AudioClip::kDefaultSampleRate;

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(kRate)), 0.0f);
}

// Fixed-seed noise so the clip is the same on every run.
struct Noise {
    // The xorshift steps map zero to zero, so the seed must not be zero.
    std::uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Levelling comes after the fades, so a peak that a fade lowered does not count. A silent buffer
// skips the division by its peak.
platform::AudioClipPtr Finish(const char* name, std::vector<float> samples) {
    // Short fades at both ends and a peak of 0.8 keep every clip click-free and equally loud.
    const std::size_t fade = std::min<std::size_t>(samples.size() / 4, 64);
    for (std::size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
    // Below four samples the fade length is 0, so the end is silenced here.
    if (!samples.empty()) samples.back() = 0.0f;
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
        for (float& s : samples) s *= 0.8f / peak;
    return platform::MakeClip(name, std::move(samples));
}

}  // namespace

platform::AudioClipPtr ExplosionSound() {
    static const platform::AudioClipPtr clip = [] {
        std::vector<float> s = Silence(0.8f);
        Noise noise;
        float low = 0.0f, phase = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            low += (noise.Next() - low) * 0.04f;  // one-pole low-pass: the rumble
            // The pitch slides from 90 Hz to 50 Hz at 0.8 s. Summing phase steps keeps the wave
            // continuous; sin(2 pi f t) with a changing f would fall twice as fast.
            phase += glm::two_pi<float>() * (90.0f - 50.0f * t) / kRate;
            s[i] = (low * 2.5f + 0.6f * std::sin(phase)) * std::exp(-4.5f * t);
        }
        return Finish("Explosion", std::move(s));
    }();
    return clip;
}

platform::AudioClipPtr MergeSound() {
    static const platform::AudioClipPtr clip = [] {
        std::vector<float> s = Silence(0.5f);
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float f = t < 0.15f ? 660.0f : 990.0f;
            float start = t < 0.15f ? 0.0f : 0.15f;
            // Measured from the note's own start, so the second note enters at full level.
            float env = std::exp(-8.0f * (t - start));
            s[i] = env * (std::sin(glm::two_pi<float>() * f * t) + 0.3f * std::sin(glm::two_pi<float>() * f * 2.01f * t));
        }
        return Finish("Merge", std::move(s));
    }();
    return clip;
}

platform::AudioClipPtr CoinSound() {
    static const platform::AudioClipPtr clip = [] {
        std::vector<float> s = Silence(0.08f);
        for (std::size_t i = 0; i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            s[i] = std::exp(-40.0f * t) * (std::sin(glm::two_pi<float>() * 1800.0f * t) + 0.5f * std::sin(glm::two_pi<float>() * 2700.0f * t));
        }
        return Finish("Coin", std::move(s));
    }();
    return clip;
}

}  // namespace tarnhold::content::art
