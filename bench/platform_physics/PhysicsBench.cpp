// Overlap queries among many moving units, as a battle makes them: every unit searches around
// itself each physics step while all of them walk.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <memory>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace platform;

// One iteration: every collider takes a step, then N sphere overlaps of radius 5 run around them.
// The field grows with N so that the crowd density stays that of a battle (300 units on 60 × 60 m).
void BM_SphereOverlaps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.AddService<PhysicsWorld>();
    const float side = 60.0f * std::sqrt(static_cast<float>(n) / 300.0f);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> place(0.0f, side);
    std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);

    struct Walker {
        Transform* transform;
        glm::vec3 velocity;
    };
    std::vector<Walker> walkers;
    walkers.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& go = GameObject::Create("unit");
        go.SetLayer(8 + i % 2);
        go.GetTransform().SetPosition({place(rng), 0.0f, place(rng)});
        go.AddComponent<SphereCollider>().SetRadius(0.5f);
        float a = heading(rng);
        walkers.push_back({&go.GetTransform(), glm::vec3(std::cos(a), 0.0f, std::sin(a)) * 0.07f});  // 3.5 m/s
    }
    std::array<Collider*, 100> results{};
    long found = 0;
    for (auto _ : state) {
        for (Walker& w : walkers) {
            glm::vec3 p = w.transform->GetPosition() + w.velocity;
            if (p.x < 0.0f || p.x > side) w.velocity.x = -w.velocity.x;
            if (p.z < 0.0f || p.z > side) w.velocity.z = -w.velocity.z;
            w.transform->SetPosition(p);
        }
        Physics::SyncTransforms();  // a new physics step
        for (Walker& w : walkers)
            found += Physics::OverlapSphereNonAlloc(w.transform->GetPosition(), 5.0f, results, 1u << 8);
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["found_per_query"] = static_cast<double>(found) / (static_cast<double>(state.iterations()) * n);
}
BENCHMARK(BM_SphereOverlaps)->Arg(300)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The baseline the grid replaces: the same crowd and queries answered by Bullet's contactTest.
void BM_SphereOverlapsBulletContactTest(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btSphereShape unitShape(0.5f);
    btSphereShape probeShape(5.0f);
    const float side = 60.0f * std::sqrt(static_cast<float>(n) / 300.0f);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> place(0.0f, side);
    std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
    std::vector<std::unique_ptr<btCollisionObject>> units;
    std::vector<btVector3> velocity;
    for (int i = 0; i < n; ++i) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&unitShape);
        object->getWorldTransform().setOrigin(btVector3(place(rng), 0.0f, place(rng)));
        world.addCollisionObject(object.get(), 1 << (i % 2), -1);
        units.push_back(std::move(object));
        float a = heading(rng);
        velocity.emplace_back(std::cos(a) * 0.07f, 0.0f, std::sin(a) * 0.07f);
    }
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    struct Count : btCollisionWorld::ContactResultCallback {
        int hits = 0;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            ++hits;
            return 0;
        }
    };
    long found = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < units.size(); ++i) {
            btVector3 p = units[i]->getWorldTransform().getOrigin() + velocity[i];
            if (p.x() < 0.0f || p.x() > side) velocity[i].setX(-velocity[i].x());
            if (p.z() < 0.0f || p.z() > side) velocity[i].setZ(-velocity[i].z());
            units[i]->getWorldTransform().setOrigin(p);
        }
        world.updateAabbs();
        for (const auto& unit : units) {
            probe.getWorldTransform().setOrigin(unit->getWorldTransform().getOrigin());
            Count count;
            count.m_collisionFilterMask = 1;
            world.contactTest(&probe, count);
            found += count.hits;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereOverlapsBulletContactTest)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The same crowd answered by ray casts from above, which Bullet serves.
void BM_RaycastsAmongMovingUnits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.AddService<PhysicsWorld>();
    const float side = 60.0f * std::sqrt(static_cast<float>(n) / 300.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(0.0f, side);
    std::vector<Transform*> units;
    for (int i = 0; i < n; ++i) {
        auto& go = GameObject::Create("unit");
        go.GetTransform().SetPosition({place(rng), 0.0f, place(rng)});
        go.AddComponent<SphereCollider>();
        units.push_back(&go.GetTransform());
    }
    const int rays = 100;
    int hits = 0;
    for (auto _ : state) {
        for (Transform* t : units) t->SetPosition(t->GetPosition() + glm::vec3(0.01f, 0.0f, 0.0f));
        Physics::SyncTransforms();
        for (int r = 0; r < rays; ++r) {
            glm::vec3 p = units[static_cast<std::size_t>(r * 7 % n)]->GetPosition();
            hits += Physics::Raycast(p + glm::vec3(0, 50, 0), {0, -1, 0}) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["per_ray"] =
        benchmark::Counter(rays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastsAmongMovingUnits)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The pose refresh a physics step starts with, in a battle's shape: N units with the capsule a unit
// carries, spread through memory as a battle's units are (each also owns a few kilobytes of other
// components), half of them walking. One iteration: the walkers take a step, then one overlap query
// brings the grid up to date. "per_collider" is the refresh's cost per collider in the world.
void BM_PoseRefresh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.AddService<PhysicsWorld>();
    const float side = 60.0f * std::sqrt(static_cast<float>(n) / 300.0f);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(0.0f, side);
    std::vector<std::unique_ptr<char[]>> otherComponents;  // what lies between one unit and the next
    std::vector<Transform*> walkers;
    for (int i = 0; i < n; ++i) {
        auto& go = GameObject::Create("unit");
        go.SetLayer(8 + i % 2);
        go.GetTransform().SetPosition({place(rng), 0.0f, place(rng)});
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(1.6f);
        capsule.SetCenter({0.0f, 0.8f, 0.0f});
        otherComponents.push_back(std::make_unique<char[]>(3000));
        if (i % 2 == 0) walkers.push_back(&go.GetTransform());
    }
    std::array<Collider*, 100> results{};
    long found = 0;
    float dx = 0.05f;
    for (auto _ : state) {
        dx = -dx;  // back and forth: the walkers stay in the field
        for (Transform* t : walkers) t->SetPosition(t->GetPosition() + glm::vec3(dx, 0.0f, 0.0f));
        Physics::SyncTransforms();
        found += Physics::OverlapSphereNonAlloc({side * 0.5f, 0.0f, side * 0.5f}, 5.0f, results, 1u << 8);
        benchmark::DoNotOptimize(found);
    }
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PoseRefresh)->Arg(300)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
