/*
 * Spawns, moves and retires particles on the CPU. Update passes the frame time to Simulate, which
 * ages the living particles, then emits new ones from bursts and the steady rate, and at the end
 * carries out the stop action. Play rewinds the cycle and runs a zero-length step; Stop ends
 * emission but lets living particles finish unless told to clear them. Randomness comes from the
 * system's own m_random.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

void ParticleSystem::OnEnable() {
    RenderRegistry::Join(RenderRegistry::ParticleSystems(), *this, m_registrySlot);
    // Before Start has run, the first play is left to Start; later enables restart the system
    // here.
    if (m_started && playOnAwake) Play();
}

void ParticleSystem::Start() {
    m_started = true;
    // A system already played by hand before Start is not restarted.
    if (playOnAwake && !m_hasPlayed) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Leave(RenderRegistry::ParticleSystems(), m_registrySlot, &ParticleSystem::m_registrySlot);
}

void ParticleSystem::Play() {
    m_playing = true;
    m_hasPlayed = true;
    m_cycleTime = 0.0f;
    m_emitAccumulator = 0.0f;
    m_nextBurst = 0;
    // Simulate walks the bursts with one forward index, so they must be in time order. Living
    // particles from an earlier play are kept.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at time 0 belong to the moment of Play, so an explosion shows in the very frame it starts.
    Simulate(0.0f);
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) m_particles.clear();
}

float ParticleSystem::Pick(const FloatRange& range) {
    // An equal, reversed or NaN range yields min, since the distribution needs min <= max.
    if (!(range.max > range.min)) return range.min;
    return std::uniform_real_distribution<float>(range.min, range.max)(m_random);
}

void ParticleSystem::SpawnOne() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform& t = GetTransform();
    // A uniformly random direction; shapes narrow it down.
    const float z = unit(m_random) * 2.0f - 1.0f, a = unit(m_random) * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir{r * std::cos(a), z, r * std::sin(a)};
    glm::vec3 offset(0.0f);
    switch (shape) {
        case ParticleShape::Point: break;
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
        // encloses an eighth of the volume.
        case ParticleShape::Sphere: offset = dir * shapeRadius * std::cbrt(unit(m_random)); break;
        case ParticleShape::Hemisphere:
            dir.y = std::abs(dir.y);
            offset = dir * shapeRadius * std::cbrt(unit(m_random));
            break;
        case ParticleShape::Cone: {
            const float maxAngle = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f));
            // Drawing the cosine evenly, not the angle, avoids bunching around the cone's local +Y
            // axis.
            const float cosA = 1.0f - unit(m_random) * (1.0f - std::cos(maxAngle));
            const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
            dir = {sinA * std::cos(a), cosA, sinA * std::sin(a)};
            // The square root spreads spawn points evenly over the base disc. Sharing angle a with
            // the direction makes particles lean outward from where they start.
            const float rr = shapeRadius * std::sqrt(unit(m_random));
            offset = {rr * std::cos(a), 0.0f, rr * std::sin(a)};
            break;
        }
    }
    Particle p;
    // The transform is applied at birth only, so particles already in flight do not follow a
    // moving emitter.
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(dir) * Pick(startSpeed);
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
    p.size = std::max(Pick(startSize), 0.0f);
    p.colour = glm::mix(startColorA, startColorB, unit(m_random));
    m_particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
    // Particles beyond the cap are dropped, not postponed; a negative maxParticles counts as 0.
    for (int i = 0; i < count && m_particles.size() < cap; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float seconds) {
    // Written this way round, the test also rejects NaN; zero must pass because Play depends on
    // it.
    if (!(seconds >= 0.0f)) return;
    // Age and move what is alive first, so particles born this step start at their spawn point.
    const glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    for (Particle& p : m_particles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Removing the dead before emitting frees their room under maxParticles.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_playing) {
        // The floor keeps a looping system with duration 0 from taking zero-length steps forever.
        const float cycle = std::max(duration, 1e-3f);
        float remaining = seconds;
        // Walk the step cycle by cycle so a long frame still fires every burst of a looping system.
        do {
            // With a cycle of 1, m_cycleTime 0.9 and 0.3 seconds to go, the first pass steps 0.1
            // to the cycle's end and the second steps 0.2 into the next. Bursts timed after the
            // cycle's end do not fire.
            const float step = std::min(remaining, cycle - m_cycleTime);
            const float end = m_cycleTime + step;
            while (m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= end) Emit(bursts[m_nextBurst++].count);
            if (rateOverTime > 0.0f) {
                m_emitAccumulator += rateOverTime * step;
                // The fraction carries over: a rate of 10 over 0.25 seconds gives 2.5, so 2 are
                // emitted and 0.5 waits for the next step.
                const int n = static_cast<int>(m_emitAccumulator);
                m_emitAccumulator -= static_cast<float>(n);
                Emit(n);
            }
            m_cycleTime = end;
            remaining -= step;
            if (m_cycleTime >= cycle) {
                if (!looping) {
                    m_playing = false;
                    break;
                }
                m_cycleTime = 0.0f;
                m_nextBurst = 0;
            }
        } while (remaining > 0.0f);
    }

    // The action waits until the last particle has died, and m_hasPlayed keeps a system that has
    // not yet played from triggering it.
    if (!m_playing && m_particles.empty() && m_hasPlayed && stopAction != ParticleStopAction::None) {
        const ParticleStopAction action = stopAction;
        stopAction = ParticleStopAction::None;  // once
        if (action == ParticleStopAction::Disable) {
            GetGameObject().SetActive(false);
        } else if (Engine* engine = Engine::TryCurrent()) {
            engine->Destroy(GetGameObject());
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

}  // namespace platform
