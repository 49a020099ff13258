#pragma once
// The level's play, which sample/play builds: what the sample's level scenes ask of it.

namespace tarnhold::sample {

/// Fills the level scene being built with the play of level `levelNumber` (1 to kLevelCount). The
/// play tells the scene's framework level manager when the level is won or lost.
void BuildLevelPlay(int levelNumber);

}  // namespace tarnhold::sample
