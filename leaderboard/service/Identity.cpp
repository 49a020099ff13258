/*
 * Draws random bytes from the kernel and spells them as lower-case hex, and checks text for that
 * same shape, so what NewIdentity returns passes IsIdentityFormat.
 */
#include "leaderboard/service/Identity.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace tarnhold::leaderboard {

std::optional<std::string> NewIdentity() {
    std::array<std::uint8_t, kIdentityLength / 2> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom blocks only until the kernel's pool is first seeded, never afterwards.
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        // getrandom may return fewer bytes than asked, so the next call goes on from the offset
        // reached.
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(kIdentityLength);
    for (std::uint8_t b : bytes) {
        // High nibble first: 0xa7 becomes "a7", and 16 bytes give 32 digits.
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0f]);
    }
    return out;
}

bool IsIdentityFormat(std::string_view text) {
    return text.size() == kIdentityLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace tarnhold::leaderboard
