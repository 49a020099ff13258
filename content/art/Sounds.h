#pragma once
// The game's own sounds on top of the engine's synthesiser set (platform/audio/Synth.h): the
// tower explosion, the merge chime and the coin tick. Deterministic, peaking at 0.8, starting and
// ending at silence; each is made once and shared.

#include "platform/audio/AudioClip.h"

namespace tarnhold::content::art {

/// Low boom with a noisy tail, 0.8 s.
platform::AudioClipPtr ExplosionSound();
/// Two bright rising notes with a shimmer, 0.5 s.
platform::AudioClipPtr MergeSound();
/// Short metallic tick, 0.08 s.
platform::AudioClipPtr CoinSound();

}  // namespace tarnhold::content::art
