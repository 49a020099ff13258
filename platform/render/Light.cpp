/*
 * Keeps a shared list of enabled lights in the order they were enabled, from which Main takes the
 * first live one. The list holds plain pointers it does not own, so OnDisable has to remove them.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light* Light::Main() {
    for (Light* light : Lights())
        if (light->IsAlive()) return light;
    return nullptr;
}

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() {
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end()) Lights().push_back(this);
}
void Light::OnDisable() { std::erase(Lights(), this); }

}  // namespace platform
