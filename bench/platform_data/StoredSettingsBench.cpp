#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"
#include "platform/storage/StoredSettings.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// A real file in the temporary folder, reached the way game code reaches it: through the facade
// and the engine's service.
class StoreOnDisk {
public:
    StoreOnDisk() {
        std::random_device rd;
        m_folder = std::filesystem::temp_directory_path() /
                   ("tarnhold-bench-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        m_engine.AddService<platform::SettingsStore>(m_folder / "settings.db");
    }
    ~StoreOnDisk() {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

private:
    std::filesystem::path m_folder;
    platform::Engine m_engine;
};

void BM_StoredIntWrite(benchmark::State& state) {
    StoreOnDisk store;
    std::int32_t value = 0;
    for (auto _ : state) platform::StoredSettings::SetInt("Storage Cash", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoredIntWrite);

void BM_StoredIntRead(benchmark::State& state) {
    StoreOnDisk store;
    // A store of realistic size, so the lookup walks a real index.
    for (int i = 0; i < 200; ++i) platform::StoredSettings::SetInt("key " + std::to_string(i), i);
    platform::StoredSettings::SetInt("Storage Cash", 1500);
    for (auto _ : state) benchmark::DoNotOptimize(platform::StoredSettings::GetInt("Storage Cash", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoredIntRead);

}  // namespace
