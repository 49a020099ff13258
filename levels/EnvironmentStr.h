#pragma once
// EnvironmentStr: one environment, the scenery scene loaded around the battlefield. Kept by value
// in EnvironmentManager::environments.

#include "platform/render/Image.h"

#include <string>

namespace tarnhold {

struct EnvironmentStr {
    /// The value stored as EnvironmentId / NextEnvironmentId and named by LevelSo::environmentId.
    int id = 0;
    /// The scene loaded additively for it; must be registered with the scene manager.
    std::string sceneName;
    /// Its picture on the HUD.
    platform::Sprite icon;
};

}  // namespace tarnhold
