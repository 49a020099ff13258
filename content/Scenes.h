#pragma once
// The game's scene builders. Each builds into the scene being built; Content.cpp registers them.
//
//   Startup                 the hub, a loading panel whose bar switches to "Tarnhold"
//   Tarnhold                the battlefield, both bases (15 tiles each), every manager and the HUD
//   Meadow/Desert/Snowfield the environment scenes, loaded additively around the battlefield
//   sHOP                    the coin shop

#include "content/Definitions.h"

#include <string_view>

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace tarnhold::content {

inline constexpr const char* kEnvironmentScenes[] = {"Meadow", "Desert", "Snowfield"};

/// Rows and columns of a base: row 0 faces the other base; ids run along the rows from 1.
inline constexpr int kBaseRows = 3;
inline constexpr int kBaseColumns = 5;
/// Metres between tile centres, and from the field's centre line to each base's front row.
inline constexpr float kTileSpacing = 2.3f;
inline constexpr float kFrontRowDistance = 5.5f;

void BuildStartupScene(platform::Scene& scene);
void BuildGameScene(platform::Scene& scene);
/// `environmentId` 1, 2 or 3.
void BuildEnvironmentScene(platform::Scene& scene, int environmentId);
void BuildShopScene(platform::Scene& scene);

}  // namespace tarnhold::content
