/*
 * Gives physics tests an engine with a PhysicsWorld, quick ways to place colliders, and a sphere
 * query that answers with object names. A test places objects, steps the engine where the change
 * needs it, and compares names. Sorting them keeps the order in which the world reports colliders
 * out of the results.
 */
#pragma once
// The smallest scene physics needs: an engine with a PhysicsWorld and helpers to place colliders.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace physics_test {

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : world(engine->AddService<platform::PhysicsWorld>()) {}

    platform::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f, int layer = 0) {
        auto& go = platform::GameObject::Create(name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& c = go.AddComponent<platform::SphereCollider>();
        c.SetRadius(radius);
        return c;
    }
    platform::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        auto& go = platform::GameObject::Create(name);
        go.SetLayer(layer);
        go.GetTransform().SetPosition(position);
        auto& c = go.AddComponent<platform::BoxCollider>();
        c.SetSize(size);
        return c;
    }

    /// Names of the objects a sphere overlap finds, sorted.
    std::vector<std::string> SphereNames(glm::vec3 center, float radius, std::uint32_t mask = platform::Physics::AllLayers,
                                         platform::QueryTriggerInteraction q = platform::QueryTriggerInteraction::UseGlobal) {
        // Holds 64 hits and the query drops the rest, so a scene with more overlapping colliders
        // than that would give an incomplete list.
        std::array<platform::Collider*, 64> buffer{};
        int n = platform::Physics::OverlapSphereNonAlloc(center, radius, buffer, mask, q);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(buffer[static_cast<std::size_t>(i)]->GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay declared above `world`: members are initialised in declaration order, and the
    // constructor goes through `engine` to bind the reference.
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    platform::PhysicsWorld& world;
};

using Names = std::vector<std::string>;

}  // namespace physics_test
