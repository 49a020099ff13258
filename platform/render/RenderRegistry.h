#pragma once
// The live set of things the renderer draws. Renderers, trails, particle systems and outlines join
// when they are enabled on an active object and leave when disabled or destroyed, so a frame never
// searches the scene. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class MeshRenderer;
class TrailRenderer;
class ParticleSystem;
class Outline;

class RenderRegistry {
public:
    static std::vector<MeshRenderer*>& MeshRenderers();
    static std::vector<TrailRenderer*>& Trails();
    static std::vector<ParticleSystem*>& ParticleSystems();
    static std::vector<Outline*>& Outlines();

    /// Constant-time join and leave; `slot` is the member the item keeps its position in.
    template <class T>
    static void Join(std::vector<T*>& list, T& item, std::size_t& slot) {
        if (slot != kNoSlot) return;
        slot = list.size();
        list.push_back(&item);
    }
    template <class T>
    static void Leave(std::vector<T*>& list, std::size_t& slot, std::size_t T::*slotMember) {
        if (slot == kNoSlot || slot >= list.size()) return;
        const std::size_t index = slot;
        T* last = list.back();
        list[index] = last;
        last->*slotMember = index;
        list.pop_back();
        slot = kNoSlot;
    }
    static constexpr std::size_t kNoSlot = SIZE_MAX;
};

}  // namespace platform
