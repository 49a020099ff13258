// Mixing cost of one device block (1024 frames, ~23 ms of sound) with many voices playing: the
// device thread must finish far inside the block's own duration.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/audio/Synth.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace platform;

void BM_AudioMixBlock(benchmark::State& state) {
    Engine engine;
    AudioSystem& audio = engine.AddService<AudioSystem>();
    const AudioClipPtr clips[] = {Synth::Sword(), Synth::Arrow(), Synth::Roar()};
    for (int i = 0; i < state.range(0); ++i) audio.Play(clips[i % 3], 0.3f, true);
    const float block = 1024.0f / AudioBackend::kSampleRate;
    for (auto _ : state) {
        audio.Advance(block);
        benchmark::DoNotOptimize(audio.LastPeak());
    }
    state.counters["voices"] = static_cast<double>(audio.PlayingVoices());
}
BENCHMARK(BM_AudioMixBlock)->Arg(8)->Arg(32)->Arg(128);

void BM_SynthAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Synth::ButtonClick());
        benchmark::DoNotOptimize(Synth::Sword());
        benchmark::DoNotOptimize(Synth::Arrow());
        benchmark::DoNotOptimize(Synth::Roar());
        benchmark::DoNotOptimize(Synth::Win());
        benchmark::DoNotOptimize(Synth::Fail());
        benchmark::DoNotOptimize(Synth::Confetti());
    }
}
BENCHMARK(BM_SynthAllSounds);

// What a windowed launch waits for before its first frame to have sound: finding a device (the
// default driver, else SDL's silent one) and starting the game's mixer on it. Wall-clock time,
// as most of it is the driver waiting on its own thread. Figures depend on the machine's sound.
void BM_AudioDeviceStart(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        AudioSystem& audio = engine->AddService<AudioSystem>(CreateAudioDeviceBackend());
        benchmark::DoNotOptimize(audio.Backend().PullsOnItsOwn());
        state.PauseTiming();  // closing the device is the quit's cost, not the start's
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioDeviceStart)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
