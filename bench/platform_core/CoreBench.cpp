// The cost of the frame loop itself: an empty frame and one physics step over many components.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Idle : platform::Component {
    int frames = 0;
    void Update() override { ++frames; }
};

struct Stepper : platform::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

void BM_EmptyFrame(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < state.range(0); ++i) platform::GameObject::Create("idle").AddComponent<Idle>();
    engine.Step(0.001f);
    for (auto _ : state) engine.Step(0.001f);  // under a physics step: Update only
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmptyFrame)->Arg(10000);

void BM_PhysicsStepNoColliders(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < state.range(0); ++i) platform::GameObject::Create("stepper").AddComponent<Stepper>();
    engine.Step(0.02f);
    for (auto _ : state) engine.Step(0.02f);  // exactly one physics step per frame
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepNoColliders)->Arg(10000);

}  // namespace
