/*
 * Chooses a rendering profile at start and hands its configuration to the renderer. Start settles
 * which instance survives, then ChooseUrpProfile weighs the memory figures against the stored
 * setting, which wins when it names a profile. The instance handle and the current profile are
 * static, so they outlast any one component and Start has to reset the profile for a new run.
 */
#include "device/GraphicalSettings.h"

#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/StoredSettings.h"

#include <string>

namespace tarnhold {

GraphicalSettings* GraphicalSettings::Instance() {
    platform::ObjectTable* table = platform::ObjectTable::Current();
    // The handle is resolved on each call, so a destroyed instance or a missing object table gives
    // nullptr instead of a dangling pointer.
    platform::Object* object = table ? table->Resolve(s_instance) : nullptr;
    return dynamic_cast<GraphicalSettings*>(object);
}

ProfileType GraphicalSettings::ProfileFor(int systemMemoryMB, int graphicsMemoryMB) const {
    // High needs both figures, while one short figure is enough for Low: ample system memory with
    // graphics memory below the mediocre minimum still gives Low.
    if (systemMemoryMB >= highEndDevice.minRam && graphicsMemoryMB >= highEndDevice.minGpuMemory) return ProfileType::High;
    if (systemMemoryMB < mediocreDevice.minRam || graphicsMemoryMB < mediocreDevice.minGpuMemory) return ProfileType::Low;
    return ProfileType::Medium;
}

std::optional<ProfileType> GraphicalSettings::StoredQuality() {
    const std::string stored = platform::StoredSettings::GetString(kQualityKey, std::string(kAutomaticQuality));
    if (stored == kAutomaticQuality) return std::nullopt;
    std::optional<ProfileType> profile = ParseProfile(stored);
    if (!profile)
        platform::Log::Warning("GraphicalSettings: stored quality '{}' is not auto, low, medium or high; choosing by memory",
                               stored);
    return profile;
}

void GraphicalSettings::Start() {
    // A copy asks for its object's destruction but still runs the rest of Start; if this is
    // already the instance, neither branch applies.
    if (GraphicalSettings* current = Instance(); current && current != this) {
        platform::Destroy(GetGameObject());
    } else if (!current) {
        s_instance = GetHandle();
        // The engine is the application's run: a new one chooses afresh.
        s_currentProfile = ProfileType::Low;
        platform::DontDestroyOnLoad(GetGameObject());
    }
    platform::DeviceInfo::SetTargetFrameRate(kTargetFrameRate);
    auto* renderer = platform::Engine::Current().FindService<platform::RenderSystem>();
    if (renderer && renderer->HasPipeline()) ChooseUrpProfile();
}

void GraphicalSettings::ChooseUrpProfile() {
    const int systemMemory = platform::DeviceInfo::SystemMemoryMB();
    const int graphicsMemory = platform::DeviceInfo::GraphicsMemoryMB();
    ProfileType profile = ProfileFor(systemMemory, graphicsMemory);
    if (std::optional<ProfileType> chosen = StoredQuality()) {
        profile = *chosen;
        platform::Log::Info("GraphicalSettings: {} quality, as the player chose", ProfileName(profile));
    } else {
        platform::Log::Info("GraphicalSettings: {} quality for {} MB of memory and {} MB of graphics memory",
                            ProfileName(profile), systemMemory, graphicsMemory);
    }
    // Recorded before the configuration is looked up, so CurrentProfile reports the choice even
    // when that profile has no configuration set.
    s_currentProfile = profile;

    // All three operands are members of the same type, so the reference binds to the chosen one
    // without copying it.
    const std::optional<platform::RenderPipelineSettings>& asset =
        profile == ProfileType::High ? high : profile == ProfileType::Medium ? medium : low;
    if (!asset) {
        platform::Log::Error("{}: no render configuration set for {}; the renderer keeps its own", Describe(),
                             ProfileName(profile));
        return;
    }
    if (auto* renderer = platform::Engine::Current().FindService<platform::RenderSystem>()) renderer->SetPipeline(*asset);
}

}  // namespace tarnhold
