#pragma once
// Particle effects: explosions, merge sparkles, confetti. Particles are emitted in bursts and over
// time from a shape at the object, then fly in world space under gravity, ageing in game (scaled)
// time — so they freeze at time scale 0 and run the same headless. Drawn as camera-facing quads
// with the material's base map (a soft disc when none), unlit and alpha-blended, one draw call
// per system.

#include "platform/render/Renderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace platform {

struct FloatRange {
    float min = 1.0f;
    float max = 1.0f;
};

struct ParticleBurst {
    float time = 0.0f;  ///< seconds after Play
    int count = 10;
};

enum class ParticleShape {
    Point,       ///< all from the centre, directions uniformly random
    Sphere,      ///< from inside a sphere of `shapeRadius`, outwards
    Hemisphere,  ///< upper half (+Y of the object) of the sphere
    Cone,        ///< around the object's +Y axis, `shapeAngle` degrees from it
};

/// What happens once the system has stopped and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 colour{1.0f};
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Renderer {
public:
    // --- Main ---
    float duration = 1.0f;       ///< seconds of emission per cycle
    bool looping = false;
    /// Plays before the first frame (so fields set right after AddComponent still count) and
    /// again each time the object is re-enabled (pooled effects).
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f, 1.0f};  ///< seconds
    FloatRange startSpeed{5.0f, 5.0f};     ///< metres per second
    FloatRange startSize{0.2f, 0.2f};      ///< metres
    glm::vec4 startColorA{1.0f};           ///< each particle picks a colour between A and B
    glm::vec4 startColorB{1.0f};
    float gravityModifier = 0.0f;  ///< x 9.81 m/s^2 downwards
    float endSizeFactor = 1.0f;    ///< size multiplier at the end of life (linear)
    bool fadeOut = true;           ///< alpha falls to 0 over the life
    int maxParticles = 1000;       ///< emission stops at this many live particles
    ParticleStopAction stopAction = ParticleStopAction::None;
    // --- Emission ---
    float rateOverTime = 0.0f;  ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // --- Shape ---
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;   ///< metres
    float shapeAngle = 25.0f;   ///< degrees, Cone only

    /// Starts (or restarts the cycle of) emission. Live particles carry on.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    /// Emits `count` particles at once (also while stopped).
    void Emit(int count);
    /// Emitting (between Play and Stop, or the end of a non-looping cycle).
    bool IsPlaying() const { return m_playing; }
    /// Playing or any particle still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    std::size_t ParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    /// Advances the simulation by `seconds` (Update does this with the frame's scaled delta).
    void Simulate(float seconds);
    /// Seeds the system's own random numbers (reproducible effects in tests).
    void SetRandomSeed(std::uint32_t seed) { m_random.seed(seed); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderRegistry;
    void SpawnOne();
    float Pick(const FloatRange& range);

    std::vector<Particle> m_particles;
    std::mt19937 m_random{0x7a11u};
    float m_cycleTime = 0.0f;
    float m_emitAccumulator = 0.0f;
    std::size_t m_nextBurst = 0;
    bool m_playing = false;
    bool m_started = false;
    bool m_hasPlayed = false;
    std::size_t m_registrySlot = SIZE_MAX;
};

}  // namespace platform
