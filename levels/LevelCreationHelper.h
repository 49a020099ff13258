#pragma once
// LevelCreationHelper: a marker below the enemy base, used while levels are made to show which
// tower a tile holds. It hides its own object as soon as it is enabled, so markers never show in
// play; ApplyTexture gives the marker's renderer its texture through a per-renderer override
// (the shared material stays as it is).

#include "platform/core/Component.h"
#include "platform/render/Image.h"

namespace tarnhold {

class LevelCreationHelper final : public platform::Component {
public:
    platform::ImagePtr tex;

    /// Shader property id of "_BaseMap", looked up once.
    static int BaseMap();

    void ApplyTexture();
    void OnEnable() override;
};

}  // namespace tarnhold
