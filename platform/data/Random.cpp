#include "platform/data/Random.h"

#include <algorithm>
#include <random>

namespace platform {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Stream selector: fixed, so a seed alone fixes the sequence.
constexpr std::uint64_t kStream = 1442695040888963407ULL;

}  // namespace

RandomGenerator::RandomGenerator() {
    std::random_device device;
    InitState((static_cast<std::uint64_t>(device()) << 32) | device());
}

void RandomGenerator::InitState(std::uint64_t seed) {
    // The reference seeding routine: mixes the seed in so that nearby seeds diverge at once.
    m_increment = kStream | 1u;
    m_state = 0;
    NextUInt();
    m_state += seed;
    NextUInt();
}

void RandomGenerator::SetState(State state) {
    m_state = state.state;
    m_increment = state.increment | 1u;  // the increment must be odd for the full period
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint64_t old = m_state;
    m_state = old * kMultiplier + m_increment;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // The span can be up to 2^32 - 1, which fits an unsigned 32-bit value but not an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: no modulo bias, usually no division.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float RandomGenerator::Value() {
    // 24 bits fill a float's mantissa; dividing in double makes the top value exactly 1.
    constexpr double kSteps = static_cast<double>((1u << 24) - 1u);
    return static_cast<float>(static_cast<double>(NextUInt() >> 8) / kSteps);
}

float RandomGenerator::Range(float min, float max) {
    float t = Value();
    float value = min + (max - min) * t;
    // Rounding in the line above may step just past an end.
    float low = std::min(min, max);
    float high = std::max(min, max);
    return std::clamp(value, low, high);
}

RandomGenerator& Random::Default() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace platform
