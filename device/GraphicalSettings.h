#pragma once
// GraphicalSettings: picks the Low, Medium or High rendering configuration once, from the device's
// system and graphics memory, and makes it the renderer's active one. One instance lives for the
// whole run (it keeps its object across scene loads); a copy in a scene loaded later destroys its
// own object, after repeating the choice, which comes out the same.
//
// Before its first frame: the target frame rate becomes 300; then, if the renderer runs a
// configuration at all (RenderSystem::HasPipeline), the profile is chosen:
//   High   system memory >= highEndDevice.minRam and graphics memory >= highEndDevice.minGpuMemory
//   Low    system memory <  mediocreDevice.minRam or graphics memory <  mediocreDevice.minGpuMemory
//   Medium otherwise
// The processor count is not consulted. Without a configuration no profile is chosen and
// CurrentProfile stays Low.
//
// A player may set the quality by hand: the stored setting kQualityKey holds "low", "medium" or
// "high" (the program's --quality writes it); "auto", an absent key or anything else leaves the
// choice to the memory figures.

#include "device/ProfileType.h"
#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

#include <optional>
#include <string_view>

namespace tarnhold {

class GraphicalSettings final : public platform::Component {
public:
    static constexpr std::string_view kQualityKey = "Graphics.Quality";
    static constexpr std::string_view kAutomaticQuality = "auto";
    static constexpr int kTargetFrameRate = 300;

    /// The surviving instance; nullptr before the first one started or once it is destroyed.
    static GraphicalSettings* Instance();
    /// The chosen profile; Low until the choice is made. A new run (the first instance of an
    /// engine) starts again from Low.
    static ProfileType CurrentProfile() { return s_currentProfile; }

    /// The renderer configurations of the profiles; set in the scene. An unset one leaves the
    /// renderer's configuration as it is when its profile is chosen (logged).
    std::optional<platform::RenderPipelineSettings> low, medium, high;
    DeviceStr highEndDevice{4, 2048, 5630};
    DeviceStr mediocreDevice{4, 1024, 3200};

    /// The profile a device with these figures gets (megabytes), by the rules above.
    ProfileType ProfileFor(int systemMemoryMB, int graphicsMemoryMB) const;
    /// The profile the stored setting asks for; nullopt for automatic.
    static std::optional<ProfileType> StoredQuality();

    void Start() override;

private:
    void ChooseUrpProfile();

    static inline ProfileType s_currentProfile = ProfileType::Low;
    static inline platform::Handle s_instance;
};

}  // namespace tarnhold
