// Delivery over the framework bus: the walk should cost a virtual call per listener and allocate
// nothing, whatever the number of listeners.
#include "framework/events/QvEventManager.h"
#include "framework/utilities/QvUtilities.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Quorvel::Events;

// Times an event bus delivering to its listeners and taking one in and out, and separately a
// number-to-text helper. Both bus benchmarks register their listeners before the timed loop and
// remove them after it, so set-up stays out of the figure.
struct BenchRecord {
    int kind = 0;
    float value = 0.0f;
};

struct Counter : IQvEventListener<BenchRecord> {
    void OnQvEvent(BenchRecord e) override { sum += e.value; }
    float sum = 0.0f;
};

void BM_QvEventBusDelivery(benchmark::State& state) {
    // Held by pointer, so a listener's registered address stays valid when the vector grows.
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Counter>());
        QvEventStartListening<BenchRecord>(listeners.back().get());
    }
    BenchRecord record{1, 0.5f};
    for (auto _ : state) {
        QvEventManager::TriggerEvent(record);
        // Nothing reads the sums, so this makes the compiler treat their writes as needed.
        benchmark::ClobberMemory();
    }
    // The bus was given raw pointers, so listeners leave it before the vector frees them.
    for (auto& listener : listeners) QvEventStopListening<BenchRecord>(listener.get());
    // An item is one delivery: 1000 iterations with 64 listeners count as 64000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QvEventBusDelivery)->Arg(1)->Arg(8)->Arg(64);

void BM_QvEventBusSubscribeCycle(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < state.range(0); ++i) {
        listeners.push_back(std::make_unique<Counter>());
        QvEventStartListening<BenchRecord>(listeners.back().get());
    }
    Counter extra;
    for (auto _ : state) {
        // Joins and leaves within one pass, so each pass starts with the same 8 listeners.
        QvEventStartListening<BenchRecord>(&extra);
        QvEventStopListening<BenchRecord>(&extra);
    }
    for (auto& listener : listeners) QvEventStopListening<BenchRecord>(listener.get());
}
BENCHMARK(BM_QvEventBusSubscribeCycle)->Arg(8);

void BM_QvShorthand(benchmark::State& state) {
    int value = 1;
    for (auto _ : state) {
        // Keeps the otherwise unused result from being optimised away.
        benchmark::DoNotOptimize(Quorvel::Utilities::QvUtilities::ConvertNumberToShorthand(value));
        value = value * 7 + 13;
        if (value < 0) value = 1;
    }
}
BENCHMARK(BM_QvShorthand);

}  // namespace
