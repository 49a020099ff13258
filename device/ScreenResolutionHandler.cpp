/*
 * Awake records this component's handle, then setCanvasScalers turns the screen size into an
 * aspect, gets one match value from MatchFor and writes it to every scaler it finds. Each call
 * fits once, so scalers added later or a changed screen size need another call to
 * setCanvasScalers.
 */
#include "device/ScreenResolutionHandler.h"

#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace tarnhold {

ScreenResolutionHandler* ScreenResolutionHandler::Instance() {
    platform::ObjectTable* table = platform::ObjectTable::Current();
    platform::Object* object = table ? table->Resolve(s_instance) : nullptr;
    return dynamic_cast<ScreenResolutionHandler*>(object);
}

float ScreenResolutionHandler::MatchFor(float aspect) {
    const platform::AllowedOrientations allowed = platform::DeviceInfo::GetAllowedOrientations();
    float match = 0.0f;
    // With landscape only, 1024 x 768 (about 1.33) gives 0 and 1920 x 1080 (about 1.78) gives 1.
    // If portrait is allowed too, the next test overwrites this result, and 1024 x 768 gives 1.
    if (allowed.landscapeLeft || allowed.landscapeRight) match = aspect > kLandscapeHeightAspect ? 1.0f : 0.0f;
    // A game that may stand upright lays out for portrait, whatever else it allows.
    if (allowed.portrait || allowed.portraitUpsideDown) match = aspect >= kPortraitHeightAspect ? 1.0f : 0.0f;
    return match;
}

void ScreenResolutionHandler::Awake() {
    s_instance = GetHandle();
    setCanvasScalers();
}

void ScreenResolutionHandler::setCanvasScalers() {
    const glm::ivec2 screen = platform::DeviceInfo::ScreenSize();
    // The casts keep the fraction that integer division would drop (1080 / 1920 would be 0), and a
    // height of 0 counts as 1 to avoid dividing by zero.
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(std::max(screen.y, 1));
    const float match = MatchFor(aspect);
    for (platform::CanvasScaler* scaler : platform::FindObjectsOfType<platform::CanvasScaler>(/*includeInactive=*/true))
        scaler->SetMatchWidthOrHeight(match);
}

}  // namespace tarnhold
