/*
 * Drives the audio system through simulated frames and judges the result by voice counts, play
 * state and the peak of the last mix. The fixture owns an engine with the audio service; sources
 * are built on it, started, and heard only once the engine steps, because stepping advances the
 * play heads and does the mixing. The SDL tests differ: there a device thread pulls the mix, so
 * they poll against wall-clock time instead of stepping. The synth tests need no engine and
 * inspect the generated samples directly.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace platform {
namespace {

// The sine completes a cycle about every 126 samples (2 pi / 0.05), so even a short mixed block
// contains a crest and its peak comes out close to level. The volume tests rely on that to compare
// peaks with plain products.
AudioClipPtr Tone(float seconds, float level = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::kDefaultSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = level * std::sin(static_cast<float>(i) * 0.05f);
    return MakeClip("tone", std::move(samples));
}

class AudioTest : public ::testing::Test {
protected:
    Engine engine;
    AudioSystem& audio = engine.AddService<AudioSystem>();

    // The object stays inactive while the component is added and configured, because a component
    // on an active object wakes inside AddComponent, before the clip and the play-on-awake flag
    // could be set. Activating it last lets it wake with both in place.
    AudioSource& Source(const AudioClipPtr& clip, bool playOnAwake = false) {
        GameObject& object = GameObject::Create("Speaker");
        object.SetActive(false);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetPlayOnAwake(playOnAwake);
        object.SetActive(true);
        return source;
    }
};

TEST_F(AudioTest, SourceIsPlayingUntilItsClipHasBeenHeard) {
    AudioSource& source = Source(Tone(0.5f));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    engine.StepSeconds(0.4f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(audio.LastPeak(), 0.1f);
    // 0.4 + 0.15 = 0.55 s, just past the end of the 0.5 s clip.
    engine.StepSeconds(0.15f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingVoices(), 0u);
    // One more frame is mixed with no voice left, so the peak is exactly zero rather than the
    // clip's tail.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(audio.LastPeak(), 0.0f);
}

TEST_F(AudioTest, PlayOnAwakeLoopStopAndRestart) {
    AudioSource& source = Source(Tone(0.1f), true);
    // Activation inside Source has already started the clip by now, so the flag comes too late for
    // that first start.
    source.SetLoop(true);
    source.Play();  // restarts with the loop flag
    EXPECT_TRUE(source.IsPlaying());
    // Ten times the clip's length, so a voice that failed to loop would have ended long before.
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a looping clip never ends";
    EXPECT_EQ(audio.PlayingVoices(), 1u) << "Play restarts, it does not layer";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(audio.LastPeak(), 0.0f);
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    AudioSource& source = Source(Tone(2.0f));
    source.Play();
    source.PlayOneShot(Tone(2.0f));
    EXPECT_EQ(audio.PlayingVoices(), 2u);
    // Deactivation silences the clip and the one-shot at once; no frame is stepped before the
    // count.
    source.GetGameObject().SetActive(false);
    EXPECT_EQ(audio.PlayingVoices(), 0u);

    AudioSource& other = Source(Tone(2.0f), true);
    EXPECT_TRUE(other.IsPlaying());
    engine.Destroy(other.GetGameObject());
    // Destroyed objects get their OnDisable and OnDestroy at the end of a frame, so the voice
    // count is checked only after a step.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(audio.PlayingVoices(), 0u);
}

TEST_F(AudioTest, OneShotsLayerAndDoNotCountAsPlaying) {
    AudioSource& source = Source(Tone(1.0f));
    source.PlayOneShot(Tone(0.2f));
    source.PlayOneShot(Tone(0.2f));
    // IsPlaying follows the sound begun by Play; one-shots show up only in the system's voice
    // count.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingVoices(), 2u);
    engine.StepSeconds(0.3f);
    EXPECT_EQ(audio.PlayingVoices(), 0u);
}

TEST_F(AudioTest, VolumeMasterAndMuteScaleTheMix) {
    AudioSource& source = Source(Tone(5.0f, 0.8f));
    source.Play();
    engine.Step(0.1f);
    const float full = audio.LastPeak();
    EXPECT_NEAR(full, 0.8f, 0.01f);
    source.SetVolume(0.5f);
    engine.Step(0.1f);
    EXPECT_NEAR(audio.LastPeak(), 0.4f, 0.01f);
    audio.SetMasterVolume(0.5f);
    engine.Step(0.1f);
    // The factors multiply: 0.8 level x 0.5 source volume x 0.5 master volume = 0.2.
    EXPECT_NEAR(audio.LastPeak(), 0.2f, 0.01f);
    audio.SetMuted(true);
    engine.Step(0.1f);
    EXPECT_EQ(audio.LastPeak(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "muted sounds still run their course";
    // Volume is clamped to 1 at the top, so 3 reads back as 1.
    source.SetVolume(3.0f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
}

TEST_F(AudioTest, MuteSilencesWhatTheSourcePlaysAndKeepsItsVolume) {
    AudioSource& source = Source(Tone(5.0f, 0.8f));
    source.SetVolume(0.6f);
    source.Play();
    // The clip alone peaks at 0.8 x 0.6 = 0.48, already above the 0.4 checked below; the one-shot
    // starts in step with it and adds to the same crests.
    source.PlayOneShot(Tone(5.0f, 0.8f), 0.5f);
    engine.Step(0.1f);
    const float heard = audio.LastPeak();
    EXPECT_GT(heard, 0.4f);
    EXPECT_TRUE(source.IsAudible());

    source.SetMute(true);
    engine.Step(0.1f);
    EXPECT_EQ(audio.LastPeak(), 0.0f) << "the clip and the one-shot fall silent";
    EXPECT_FALSE(source.IsAudible());
    EXPECT_TRUE(source.IsPlaying()) << "muted sounds still run their course";
    EXPECT_EQ(source.GetVolume(), 0.6f);

    source.SetMute(false);
    engine.Step(0.1f);
    EXPECT_NEAR(audio.LastPeak(), heard, 0.05f) << "back at its own volume";
    EXPECT_TRUE(source.IsAudible());

    source.SetMute(true);
    source.Play();
    source.PlayOneShot(Tone(1.0f));
    engine.Step(0.1f);
    EXPECT_EQ(audio.LastPeak(), 0.0f) << "sounds started while muted start silent";
    // Unmuted first, so that the zero volume below is the only thing that can make the source
    // inaudible.
    source.SetMute(false);

    source.SetVolume(0.0f);
    EXPECT_FALSE(source.IsAudible()) << "playing at volume 0 is not audible";
    // The volume is restored for the same reason: only the system-wide mute is left to explain the
    // result.
    source.SetVolume(0.6f);
    audio.SetMuted(true);
    EXPECT_FALSE(source.IsAudible()) << "nor is anything while the mix is muted";
}

TEST_F(AudioTest, MissingClipOrServiceIsLoggedNotFatal) {
    CaptureLog log;
    AudioSource& source = Source(nullptr);
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Play without a clip"));
    // A clip without samples yields id 0, and passing it is not an error.
    EXPECT_EQ(audio.Play(MakeClip("empty", {}), 1.0f, false), 0u);
}

struct RolloffCase {
    float distance;
    float expected;
};

class RolloffTest : public AudioTest, public ::testing::WithParamInterface<RolloffCase> {};

TEST_P(RolloffTest, OneShotAtAPointIsAttenuatedByListenerDistance) {
    GameObject& camera = GameObject::Create("Camera");
    camera.AddComponent<AudioListener>();
    camera.GetTransform().SetPosition({1, 2, 3});
    // The listener sits away from the origin, and this point is offset along z while the voice
    // below is offset along x, so the gain has to come from the distance to the listener and not
    // from a coordinate.
    EXPECT_NEAR(audio.AttenuationAt(glm::vec3{1, 2, 3} + glm::vec3{0, 0, GetParam().distance}), GetParam().expected, 1e-5);
    const AudioSystem::VoiceId voice = audio.PlayClipAtPoint(Tone(1.0f, 0.8f), {1 + GetParam().distance, 2, 3}, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(voice));
    engine.Step(0.1f);
    // Clip level x call volume x rolloff: at distance 20 that is 0.8 x 0.5 x 0.5 = 0.2.
    EXPECT_NEAR(audio.LastPeak(), 0.8f * 0.5f * GetParam().expected, 0.01f);
}

// The cases fit a gain of 10 / distance held between 0.1 and 1: full up to 10, 10 / 40 = 0.25 at
// 40, and no further drop beyond 100.
INSTANTIATE_TEST_SUITE_P(DefaultRolloff, RolloffTest,
                         ::testing::Values(RolloffCase{0.0f, 1.0f}, RolloffCase{10.0f, 1.0f}, RolloffCase{20.0f, 0.5f},
                                           RolloffCase{40.0f, 0.25f}, RolloffCase{100.0f, 0.1f},
                                           RolloffCase{1000.0f, 0.1f}));

// With no listener there is nothing to measure from, so the gain stays 1 at any distance and the
// voice still runs out on time.
TEST_F(AudioTest, WithoutAListenerPositionsDoNotAttenuate) {
    EXPECT_EQ(audio.AttenuationAt({500, 0, 0}), 1.0f);
    const auto voice = audio.PlayClipAtPoint(Tone(0.25f), {500, 0, 0});
    engine.StepSeconds(0.3f);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST_F(AudioTest, PlayHeadsRunOnRealTimeWhileTheGameIsPaused) {
    AudioSource& source = Source(Tone(0.2f));
    source.Play();
    // Game time stands still, yet StepSeconds still passes 0.3 s of real time, more than the 0.2 s
    // clip needs.
    Time::SetTimeScale(0.0f);
    engine.StepSeconds(0.3f);
    EXPECT_FALSE(source.IsPlaying());
}

// Opened beforehand (as the launch's device probe leaves it) or by the system's start: either way
// the game's mixer is the one the device thread pulls.
class SdlDummyDriverTest : public ::testing::TestWithParam<bool> {};

TEST_P(SdlDummyDriverTest, MixesOnItsOwnThread) {
    auto backend = std::make_unique<SdlAudioBackend>("dummy");
    // True opens the device before the system receives the backend, false leaves opening to the
    // system's start; everything after is the same for both.
    if (GetParam()) {
        ASSERT_TRUE(backend->Open()) << backend->Error();
    }
    Engine engine;
    AudioSystem& audio = engine.AddService<AudioSystem>(std::move(backend));
    ASSERT_TRUE(audio.Backend().PullsOnItsOwn()) << audio.Backend().Name();
    const auto voice = audio.Play(Tone(0.05f), 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(voice));
    // The device thread runs at its own pace, so the test polls; the deadline turns a stalled
    // thread into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(audio.IsPlaying(voice)) << "the device thread never reached the clip's end";
    audio.Advance(1.0f);  // the device does the mixing; the main thread must not
    EXPECT_EQ(audio.LastPeak(), 0.0f);
}
INSTANTIATE_TEST_SUITE_P(AudioBackendTest, SdlDummyDriverTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenedFirst" : "OpenedByTheSystem"; });

// A failed Start makes the system replace the backend with the null one and log a warning naming
// the backend that failed.
TEST(AudioBackendTest, BackendThatCannotStartFallsBackToNull) {
    struct Broken final : AudioBackend {
        std::string Name() const override { return "broken"; }
        bool Start(AudioMixer&) override { return false; }
        void Stop() override {}
        bool PullsOnItsOwn() const override { return true; }
    };
    CaptureLog log;
    Engine engine;
    AudioSystem& audio = engine.AddService<AudioSystem>(std::make_unique<Broken>());
    EXPECT_EQ(audio.Backend().Name(), "null");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken"));
}

struct SynthCase {
    const char* name;
    AudioClipPtr (*make)();
    float minSeconds, maxSeconds;
};

class SynthTest : public ::testing::TestWithParam<SynthCase> {};

TEST_P(SynthTest, ClipIsAudibleBoundedSensiblyLongAndShared) {
    const SynthCase& c = GetParam();
    const AudioClipPtr clip = c.make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
    double energy = 0.0;
    float peak = 0.0f;
    for (float s : clip->samples) {
        // Checked sample by sample because std::max(peak, NaN) keeps the old peak, so a NaN would
        // not show in the peak check.
        ASSERT_TRUE(std::isfinite(s));
        energy += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(s));
    }
    // The peak alone could come from one spike: a single 0.8 sample in a silent 4410-sample clip
    // has an RMS of only about 0.012 and fails here.
    const double rms = std::sqrt(energy / static_cast<double>(clip->samples.size()));
    EXPECT_GT(rms, 0.02) << "too quiet to hear";
    EXPECT_NEAR(peak, 0.8f, 1e-3);
    // Starting and ending at zero avoids an audible click where the clip meets silence.
    EXPECT_NEAR(clip->samples.front(), 0.0f, 1e-6);
    EXPECT_NEAR(clip->samples.back(), 0.0f, 1e-6);
    // This compares pointers, so a second clip with equal samples would fail.
    EXPECT_EQ(c.make(), clip) << "made once and shared";
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SynthTest,
                         ::testing::Values(SynthCase{"ButtonClick", &Synth::ButtonClick, 0.03f, 0.15f},
                                           SynthCase{"Sword", &Synth::Sword, 0.15f, 0.6f},
                                           SynthCase{"Arrow", &Synth::Arrow, 0.15f, 0.6f},
                                           SynthCase{"Roar", &Synth::Roar, 0.6f, 2.0f},
                                           SynthCase{"Win", &Synth::Win, 0.8f, 2.5f},
                                           SynthCase{"Fail", &Synth::Fail, 0.8f, 2.5f},
                                           SynthCase{"Confetti", &Synth::Confetti, 0.4f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
