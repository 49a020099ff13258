#pragma once
// Whose unit deaths a death objective counts.

#include <cstdint>

namespace tarnhold {

enum class AgentToTrack : std::int32_t { Player = 0, Enemy = 1, Both = 2 };

}  // namespace tarnhold
