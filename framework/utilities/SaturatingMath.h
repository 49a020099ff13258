#pragma once
// Arithmetic on stored counters, prices and points: a stored value may sit anywhere in the int range
// (an old save, a hand edit, the developer purse at the maximum), so a raise or a count-up stops at
// the int limits instead of wrapping round into a debt.

#include <cstdint>
#include <limits>

namespace Quorvel::Utilities {

constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

constexpr int SaturatingMul(int a, int b) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    if (product > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

}  // namespace Quorvel::Utilities
