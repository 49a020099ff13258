// One frame of a crowded battle: N units of three kinds on a ground plane, drawn offscreen at the
// portrait resolution. Draw calls must not grow with N.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/window/Window.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

using namespace platform;

std::array<MeshPtr, 3> UnitKinds() {
    const glm::mat4 I(1.0f);
    const MeshPart soldier[] = {
        {Primitives::Capsule(0.25f, 1.0f, 8, 4), glm::translate(I, {0, 0.5f, 0}), {0.9f, 0.8f, 0.7f, 1}},
        {Primitives::Box({0.1f, 0.6f, 0.1f}), glm::translate(I, {0.3f, 0.6f, 0}), {0.7f, 0.7f, 0.75f, 1}},
    };
    const MeshPart archer[] = {
        {Primitives::Cylinder(0.22f, 0.8f, 8), glm::translate(I, {0, 0.4f, 0}), {0.4f, 0.6f, 0.3f, 1}},
        {Primitives::Sphere(0.2f, 8, 6), glm::translate(I, {0, 0.95f, 0}), {0.9f, 0.8f, 0.7f, 1}},
        {Primitives::Cone(0.22f, 0.3f, 8), glm::translate(I, {0, 1.2f, 0}), {0.3f, 0.5f, 0.2f, 1}},
    };
    const MeshPart dino[] = {
        {Primitives::Box({0.5f, 0.5f, 0.9f}), glm::translate(I, {0, 0.45f, 0}), {0.5f, 0.7f, 0.3f, 1}},
        {Primitives::Box({0.3f, 0.3f, 0.4f}), glm::translate(I, {0, 0.8f, 0.5f}), {0.5f, 0.7f, 0.3f, 1}},
        {Primitives::Cone(0.12f, 0.5f, 6), glm::rotate(glm::translate(I, {0, 0.4f, -0.6f}), glm::radians(-90.0f), {1, 0, 0}),
         {0.4f, 0.6f, 0.2f, 1}},
    };
    return {Primitives::Combine(soldier, "Soldier"), Primitives::Combine(archer, "Archer"), Primitives::Combine(dino, "Dino")};
}

// Builds the scene: camera looking down the field, a sun, a ground plane, and N units of both sides
// (two shared materials, a quarter of the units flashing through override blocks).
void BuildBattle(int units) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 22, -24});
    cam.GetTransform().SetEulerAngles({45, 0, 0});
    cam.AddComponent<Camera>().backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    GameObject& ground = GameObject::Create("Ground");
    auto& groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer.SetMesh(Primitives::Plane({40, 60}));
    groundRenderer.SetSharedMaterial(MakeMaterial("Ground", {0.45f, 0.6f, 0.35f, 1}));

    const auto kinds = UnitKinds();
    const MaterialPtr sides[] = {MakeMaterial("Blue", {0.3f, 0.5f, 1, 1}), MakeMaterial("Red", {1, 0.35f, 0.3f, 1})};
    MaterialPropertyBlock flash;
    flash.SetColor(ShaderProperty::EmissionColor(), {1, 1, 1, 1});
    // A square grid over the part of the field the camera sees, denser as N grows.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(units)))));
    const float spacing = 18.0f / static_cast<float>(columns);
    for (int i = 0; i < units; ++i) {
        GameObject& unit = GameObject::Create("Unit");
        const int column = i % columns, row = i / columns;
        unit.GetTransform().SetPosition({column * spacing - 9.0f, 0, row * spacing - 9.0f});
        unit.GetTransform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        auto& r = unit.AddComponent<MeshRenderer>();
        r.SetMesh(kinds[static_cast<std::size_t>(i % 3)]);
        r.SetSharedMaterial(sides[row * 2 < columns ? 0 : 1]);
        if (i % 4 == 0) r.SetPropertyBlock(flash);
    }
}

void BM_RenderUnits(benchmark::State& state) {
    WindowConfig config;
    config.mode = DisplayMode::Offscreen;
    config.width = 540;
    config.height = 960;
    std::string error;
    auto window = Window::Create(config, &error);
    if (!window) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    {
        Engine engine;
        auto& renderer = engine.AddService<RenderSystem>(*window);
        BuildBattle(static_cast<int>(state.range(0)));
        engine.Step(1.0f / 60.0f);  // uploads meshes once
        glFinish();
        const std::uint64_t before = bench_support::AllocationCount();
        for (auto _ : state) {
            engine.Step(1.0f / 60.0f);
            glFinish();  // count the GPU's work, not just the submission
        }
        state.counters["allocations"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                        std::max<double>(1.0, static_cast<double>(state.iterations()));
        state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
        state.counters["instances"] = static_cast<double>(renderer.InstancesLastFrame());
    }
}
BENCHMARK(BM_RenderUnits)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The same frame built and counted without a GPU: the CPU side of gathering and batching.
void BM_BuildFrameUnits(benchmark::State& state) {
    Engine engine;
    auto& renderer = engine.AddService<RenderSystem>();
    BuildBattle(static_cast<int>(state.range(0)));
    engine.Step(1.0f / 60.0f);  // the frame's buffers reach their size
    const std::uint64_t before = bench_support::AllocationCount();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["allocations"] = static_cast<double>(bench_support::AllocationCount() - before) /
                                    std::max<double>(1.0, static_cast<double>(state.iterations()));
    state.counters["draw_calls"] = renderer.DrawCallsLastFrame();
}
BENCHMARK(BM_BuildFrameUnits)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
