/*
 * Holds one process-wide list per kind of drawn item, each a function-local static created on
 * first use, so an item that joins during static initialisation still finds its list.
 */
#include "platform/render/RenderRegistry.h"

namespace platform {

std::vector<MeshRenderer*>& RenderRegistry::MeshRenderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}
std::vector<TrailRenderer*>& RenderRegistry::Trails() {
    static std::vector<TrailRenderer*> list;
    return list;
}
std::vector<ParticleSystem*>& RenderRegistry::ParticleSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}
std::vector<Outline*>& RenderRegistry::Outlines() {
    static std::vector<Outline*> list;
    return list;
}

}  // namespace platform
