#pragma once
// AudioClip: a sound as mono float samples, -1..1, normally at 44100 Hz. Clips are shared and
// read-only once made; sources and the mixer hold them through AudioClipPtr.

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    static constexpr int kDefaultSampleRate = 44100;

    std::string name;
    int sampleRate = kDefaultSampleRate;  ///< samples per second, > 0
    std::vector<float> samples;           ///< mono, -1..1

    /// Seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr MakeClip(std::string name, std::vector<float> samples, int sampleRate = AudioClip::kDefaultSampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace platform
