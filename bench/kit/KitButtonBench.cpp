// One press of a framework button, delivered to N enabled listeners of presses: half of them
// level-complete panels (which look at the button's class and let it pass), half tab buttons
// (which highlight the pressed tab and dim the others). The press should allocate nothing, and a
// listener should cost the same at 100 as at 10.

#include "support/AllocationCounter.h"

#include "kit/selection/QvSelectableObject.h"
#include "kit/ui/QvLevelCompletePanel.h"
#include "kit/ui/QvOpenTabButton.h"
#include "kit/ui/QvTabPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Quorvel;

Quorvel::UI::QvOpenTabButton& AddTabButton(int index) {
    auto& go = platform::GameObject::Create("Tab " + std::to_string(index));
    go.AddComponent<platform::Button>();
    auto& tab = go.AddComponent<UI::QvOpenTabButton>();
    auto& glow = platform::GameObject::Create("Glow", go.GetTransform());
    glow.SetActive(false);
    auto& objects = go.AddComponent<Selection::QvSelectionObjects>();
    objects.selectionObjects.emplace_back(glow);
    auto& selectable = go.AddComponent<Selection::QvSelectableObject>();
    selectable.selectionObjects = &objects;
    tab.selectableObject = &selectable;
    return tab;
}

void BM_KitButtonPress(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    platform::Engine engine;
    engine.BeginBuild();
    for (int i = 0; i < listeners / 2; ++i) platform::GameObject::Create("Result " + std::to_string(i)).AddComponent<UI::QvLevelCompletePanel>();
    UI::QvOpenTabButton* pressed = nullptr;
    for (int i = 0; i < listeners - listeners / 2; ++i) {
        UI::QvOpenTabButton& tab = AddTabButton(i);
        if (!pressed) pressed = &tab;
    }
    engine.EndBuild();
    engine.Step(0.0f);
    platform::Button& button = *pressed->GetGameObject().GetComponent<platform::Button>();
    button.Click();  // the first press settles the highlights

    const std::uint64_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(button.Click());
        benchmark::ClobberMemory();
    }
    const double presses = static_cast<double>(state.iterations());
    state.counters["allocs_per_press"] = static_cast<double>(bench_support::AllocationCount() - before) / presses;
    state.counters["ns_per_listener"] =
        benchmark::Counter(presses * listeners, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * listeners);
}
BENCHMARK(BM_KitButtonPress)->Arg(10)->Arg(100);

}  // namespace
