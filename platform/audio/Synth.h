#pragma once
// Synth: the game's sounds, made from oscillators, noise and envelopes at 44100 Hz. Every clip is
// the same on every call and every machine (fixed-seed noise), peaks at 0.8 and starts and ends
// at silence so it never clicks. Each clip is made on first use and then shared.

#include "platform/audio/AudioClip.h"

namespace platform {

class Synth {
public:
    /// Short bright tick, 0.06 s.
    static AudioClipPtr ButtonClick();
    /// Metallic clang with a swish, 0.35 s.
    static AudioClipPtr Sword();
    /// Falling whistle over rushing air, 0.4 s.
    static AudioClipPtr Arrow();
    /// Low growl that swells and fades, 1.2 s.
    static AudioClipPtr Roar();
    /// Rising major arpeggio, 1.4 s.
    static AudioClipPtr Win();
    /// Falling minor steps, 1.3 s.
    static AudioClipPtr Fail();
    /// Crackle of pops and sparkles, 0.9 s.
    static AudioClipPtr Confetti();
};

}  // namespace platform
