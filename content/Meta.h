#pragma once
// The meta layer in the gameplay scene: the quest manager (quests from content/resources/Quests/),
// the offline earning manager and the global time control. The two managers persist across scene
// loads; a copy built by a later load of the scene leaves again before its first frame.

namespace tarnhold::content {

inline constexpr const char* kQuestsFolder = "Quests/";

struct Hud;

/// `hud` brings the offline earning panel.
void BuildMetaSystems(const Hud& hud);

}  // namespace tarnhold::content
