#pragma once
// The leaderboard's part of the state dump:
//   "profile"          the stored profile {"Name", "Gender", "TimeCreated"}, or null
//   "usernameMessage"  the name check's message on the profile panel while it shows one, or null
//   "leaderboard"      the rows the leaderboard panel shows, in order: [{"rank", "name", "score",
//                      "isUser"}] with the texts as displayed (empty while the panel is closed)

#include "app/automation/StateDump.h"

namespace tarnhold::app {

void DumpLeaderboard(platform::Engine& engine, Json& state);

}  // namespace tarnhold::app
