#pragma once
// Seedable random numbers: PCG32 (O'Neill's PCG-XSH-RR, 64-bit state, 32-bit output).
//
// Small, fast, and the same sequence for the same seed on every platform and build, which is what
// replays and tests need. Not for anything secret.
//
//   platform::Random::InitState(42);                // the process-wide generator
//   int tile = platform::Random::Range(0, 15);      // 0..14, max EXCLUDED
//   float t = platform::Random::Range(0.5f, 2.0f);  // 0.5..2.0, max INCLUDED
//   bool deal = platform::Random::Value() <= 0.3f;  // Value() is in [0, 1], both included
//
// Main thread only, like the rest of the game; give a worker its own RandomGenerator.

#include <cstdint>

namespace platform {

class RandomGenerator {
public:
    /// Seeded from the operating system's entropy source, different each run.
    RandomGenerator();
    /// The same seed gives the same sequence.
    explicit RandomGenerator(std::uint64_t seed) { InitState(seed); }

    void InitState(std::uint64_t seed);

    /// Uniform 32-bit value.
    std::uint32_t NextUInt();
    /// Integer in [min, max): max is EXCLUDED. Returns min when max <= min. Unbiased; the whole
    /// int range (Range(INT_MIN, INT_MAX)) is fine.
    int Range(int min, int max);
    /// Float in [min, max]: both ends INCLUDED. With max < min the result lies in [max, min];
    /// with min == max it is min.
    float Range(float min, float max);
    /// Float in [0, 1], both ends included, in steps of 1/(2^24 - 1).
    float Value();

    /// The raw state, to save and restore a sequence exactly.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    State GetState() const { return {m_state, m_increment}; }
    void SetState(State state);

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 1;
};

/// The process-wide generator; seeded from entropy at start, reseeded by InitState.
class Random {
public:
    static void InitState(std::uint64_t seed) { Default().InitState(seed); }
    /// [min, max): max EXCLUDED; min when max <= min.
    static int Range(int min, int max) { return Default().Range(min, max); }
    /// [min, max]: max INCLUDED.
    static float Range(float min, float max) { return Default().Range(min, max); }
    /// [0, 1], both included.
    static float Value() { return Default().Value(); }
    static RandomGenerator& Default();
};

}  // namespace platform
