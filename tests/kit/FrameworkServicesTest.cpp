// Camera assignment, the sound manager, the versus screen and the small bases.

#include "KitTestSupport.h"

#include "framework/core/QvDevelopment.h"
#include "framework/events/QvCameraEvent.h"
#include "framework/events/QvVersusScreenManagerEvent.h"
#include "kit/camera/QvAddToCameraStack.h"
#include "kit/camera/QvCamera.h"
#include "kit/camera/QvCanvasCameraAssigner.h"
#include "kit/core/QvAnimationManagerBase.h"
#include "kit/core/QvIdentifier.h"
#include "kit/sound/QvSoundManager.h"
#include "kit/versus/QvVersusScreenManager.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace Quorvel;
using Events::QvCameraTypes;
using kit_testing::MakeOn;

// Each test gets its own fixture and so its own engine, which the builders below reach through
// Engine::Current(). Both builders hand back objects that are already enabled, so a test can check
// an assignment right after the call.
class CameraAssignmentTest : public ::testing::Test {
protected:
    Camera::QvCamera& MakeCamera(const std::string& name, QvCameraTypes type) {
        // The build block holds Awake and OnEnable back until the function returns. By then
        // cameraType and camera are set; without the block the camera would be enabled inside
        // AddComponent, before it knew its kind.
        kit_testing::SceneBuild build;
        auto& go = platform::GameObject::Create(name);
        auto& qv = go.AddComponent<Camera::QvCamera>();
        qv.cameraType = type;
        qv.camera = &go.AddComponent<platform::Camera>();
        return qv;
    }
    Camera::QvCanvasCameraAssigner& MakeCanvas(const std::string& name) {
        kit_testing::SceneBuild build;
        auto& go = platform::GameObject::Create(name);
        go.AddComponent<platform::Canvas>();
        return go.AddComponent<Camera::QvCanvasCameraAssigner>();
    }
    // Null means that no camera has been assigned to the canvas yet, which is how the tests tell
    // an unanswered request from an answered one.
    static platform::Component* WorldCamera(Camera::QvCanvasCameraAssigner& assigner) {
        return assigner.GetComponent<platform::Canvas>()->GetWorldCamera().Get();
    }

    platform::Engine engine;
};

TEST_F(CameraAssignmentTest, TwoCamerasOfTheKindBothAnswerAndTheFirstToJoinAnswersLast) {
    Camera::QvCamera& first = MakeCamera("UI Camera A", QvCameraTypes::UICamera);
    Camera::QvCamera& second = MakeCamera("UI Camera B", QvCameraTypes::UICamera);
    // A camera of another kind is present to show the filtering: it must not turn up among the
    // recorded answers.
    MakeCamera("Main Camera", QvCameraTypes::MainCamera);

    // Keeps every answer in order of arrival, where the canvas assigner would show only the one
    // that came last.
    class Recorder : public Camera::QvCameraAssignerBase {
    public:
        std::vector<Camera::QvCamera*> answers;
        void AssignCamera(platform::Ref<Camera::QvCamera> c) override { answers.push_back(c.Get()); }
    };
    // The request goes out while the component is being enabled, so the answers are complete as
    // soon as MakeOn returns. The later camera answers first, which gives B and then A.
    auto& recorder = MakeOn<Recorder>("Recorder");
    EXPECT_EQ(recorder.answers, (std::vector<Camera::QvCamera*>{&second, &first}));

    Camera::QvCanvasCameraAssigner& canvas = MakeCanvas("Hud");
    // Each answer overwrites the one before it. B is assigned first and A second, so the canvas
    // ends up with A, the camera that joined first.
    EXPECT_EQ(WorldCamera(canvas), first.Camera());
}

TEST_F(CameraAssignmentTest, ACameraEnabledLaterWaitsForTheAssignersNextEnabling) {
    Camera::QvCanvasCameraAssigner& canvas = MakeCanvas("Hud");
    EXPECT_EQ(WorldCamera(canvas), nullptr);
    Camera::QvCamera& late = MakeCamera("UI Camera", QvCameraTypes::UICamera);
    EXPECT_EQ(WorldCamera(canvas), nullptr);
    // Only an enabling sends the request, so switching the assigner off and on is what makes it
    // find the camera created after it.
    canvas.SetEnabled(false);
    canvas.SetEnabled(true);
    EXPECT_EQ(WorldCamera(canvas), late.Camera());

    // A disabled camera is off the bus.
    Camera::QvCamera& other = MakeCamera("Other UI Camera", QvCameraTypes::UICamera);
    other.SetEnabled(false);
    late.SetEnabled(false);
    canvas.SetEnabled(false);
    canvas.SetEnabled(true);
    EXPECT_EQ(WorldCamera(canvas), late.Camera());  // nobody answered: it keeps what it had
}

// The message needs both flags. Each of the first two cases turns one of them off and expects
// silence, and the third turns both on.
TEST_F(CameraAssignmentTest, MissingCanvasIsReportedOnlyInADevelopmentRunWithEditorLogs) {
    MakeCamera("UI Camera", QvCameraTypes::UICamera);
    struct Case {
        bool development;
        bool editorLogs;
        bool logs;
    };
    for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        Core::SetDevelopmentRun(c.development);
        // A new capture for each case keeps a message logged by one case from counting in the
        // next.
        platform::CaptureLog log;
        {
            // enableEditorLogs has to be set before the assigner is enabled. The closing brace of
            // this block triggers the enabling, so the log is read only after it.
            kit_testing::SceneBuild build;
            auto& assigner = platform::GameObject::Create("NoCanvas").AddComponent<Camera::QvCanvasCameraAssigner>();
            assigner.enableEditorLogs = c.editorLogs;
        }
        EXPECT_EQ(log.Contains("No Canvas Found On This Object"), c.logs) << c.development << c.editorLogs;
    }
    // The flag is set through a free function and does not belong to the fixture, so it is put
    // back for the tests that run later in the same process.
    Core::SetDevelopmentRun(false);
}

TEST_F(CameraAssignmentTest, OverlayJoinsTheMainCameraStackOnEveryEnabling) {
    auto& main = platform::GameObject::Create("Main Camera").AddComponent<platform::Camera>();
    // The overlay is given no reference to this camera; the tag is what marks it as the main one.
    main.GetGameObject().SetTag("MainCamera");
    auto& overlayObject = platform::GameObject::Create("Overlay");
    auto& overlay = overlayObject.AddComponent<platform::Camera>();
    // The render type is set before QvAddToCameraStack is added, because outside a build block
    // that component is enabled as soon as it is added.
    overlay.renderType = platform::CameraRenderType::Overlay;
    overlayObject.AddComponent<Camera::QvAddToCameraStack>();
    ASSERT_EQ(main.stack.size(), 1u);
    EXPECT_EQ(main.stack[0].Get(), &overlay);
    overlayObject.SetActive(false);
    EXPECT_EQ(main.stack.size(), 1u);  // never taken off
    overlayObject.SetActive(true);
    // The second enabling appends the same overlay again, so the stack now holds two entries for
    // one camera.
    EXPECT_EQ(main.stack.size(), 2u);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &engine.AddService<platform::AudioSystem>();
        kit_testing::SceneBuild build;
        auto& go = platform::GameObject::Create("Sound");
        music = &go.AddComponent<platform::AudioSource>();
        // With play on awake off, any music heard in these tests was started by the manager and
        // not by the source itself.
        music->SetPlayOnAwake(false);
        music->SetClip(Tone("Theme", 0.5f));
        sound = &go.AddComponent<Sound::QvSoundManager>();
        sound->bgMusic = music;
    }
    static platform::AudioClipPtr Tone(const char* name, float seconds) {
        // The length comes from the sample count: 0.5 seconds gives 22050 samples at 44100 a
        // second. The tests that reason about time depend on the clip being played at that rate.
        return platform::MakeClip(name, std::vector<float>(static_cast<std::size_t>(seconds * 44100.0f), 0.25f));
    }

    platform::Engine engine;
    platform::AudioSystem* audio = nullptr;
    platform::AudioSource* music = nullptr;
    Sound::QvSoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, MusicSwitchesStopAtOnceAndRestartFromTheTop) {
    EXPECT_TRUE(sound->MasterSoundEnabled() && sound->MusicEnabled() && sound->SoundFxEnabled());
    // A step of zero seconds lets the manager start without using up any of the half-second theme.
    engine.Step(0.0f);
    EXPECT_TRUE(music->IsPlaying());  // started before the first frame

    // After 0.3 seconds the 0.5 second theme still has 0.2 to go, so the silence checked next
    // comes from the switch and not from the clip running out.
    engine.StepSeconds(0.3f, 0.05f);
    sound->EnableMusic(false);
    EXPECT_FALSE(music->IsPlaying());
    sound->EnableMusic(true);
    EXPECT_TRUE(music->IsPlaying());
    engine.StepSeconds(0.3f, 0.05f);
    EXPECT_TRUE(music->IsPlaying());  // 0.6 s since the first start: only a restart is still going

    sound->EnableMasterSound(false);
    EXPECT_FALSE(music->IsPlaying());
    // Asking for the music directly does not get round the master switch.
    sound->PlayBgMusic();
    EXPECT_FALSE(music->IsPlaying());
    // Music is switched off while the master is off too, so turning the master back on must not
    // bring the music back by itself.
    sound->EnableMusic(false);
    sound->EnableMasterSound(true);
    EXPECT_FALSE(music->IsPlaying());  // music itself is still off
    EXPECT_FALSE(sound->CanPlayBgMusic());

    sound->ChangeBgMusic(Tone("Boss", 1.0f));  // plays whatever the switches say
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetClip()->name, "Boss");
    // A null clip is ignored and the source keeps the clip it had.
    sound->ChangeBgMusic(nullptr);
    EXPECT_EQ(music->GetClip()->name, "Boss");
    sound->StopBgMusic();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundManagerTest, EffectsPlayOnlyWithMasterAndEffectsOn) {
    engine.Step(0.0f);
    // The theme would count as a playing voice as well, so it is silenced to leave only effects in
    // the count.
    sound->EnableMusic(false);
    const auto clip = Tone("Hit", 0.2f);
    sound->PlayFx(clip, {0, 0, 0});
    EXPECT_EQ(audio->PlayingVoices(), 1u);
    sound->EnableSoundFx(false);
    EXPECT_FALSE(sound->CanPlaySoundFx());
    sound->PlayFx(clip, {0, 0, 0});
    sound->EnableSoundFx(true);
    sound->EnableMasterSound(false);
    sound->PlayFx(clip, {0, 0, 0});
    // Of the three calls only the first got through. No time is stepped in between, so its voice
    // is still playing and the count stays at one.
    EXPECT_EQ(audio->PlayingVoices(), 1u);
}

TEST_F(SoundManagerTest, OneManagerForTheProcess) {
    engine.Step(0.0f);
    EXPECT_EQ(&Sound::QvSoundManager::Instance(), sound);
    // A Ref reads as empty once its component is destroyed, so it can be tested after the step
    // below, where a plain pointer would dangle.
    platform::Ref<Sound::QvSoundManager> copy = &MakeOn<Sound::QvSoundManager>("SecondSound");
    engine.Step(0.0f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(&Sound::QvSoundManager::Instance(), sound);
}

class VersusScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit_testing::SceneBuild build;
        versus = &MakeOn<Versus::QvVersusScreenManager>("Versus");
        holder = &platform::GameObject::Create("VersusHolder");
        holder->SetActive(false);
        // Everything is wired up inside the build block, before the manager is enabled. Players
        // are keyed by the address from Character(i) and opponents by the number 10 + i, so
        // opponent 12 is the one at index 2.
        versus->versusScreenHolder = holder;
        for (int i = 0; i < 3; ++i) {
            auto& player = platform::GameObject::Create("Player" + std::to_string(i));
            versus->playersData.push_back({Character(i), player});
            auto& opponent = platform::GameObject::Create("Opponent" + std::to_string(i));
            versus->opponentData.push_back({10 + i, opponent});
        }
    }
    // The screen matches definitions by identity only; any stable address stands for one.
    static Characters::QvCharacterDataSo* Character(int i) {
        // The static array gives each index the same distinct address on every call. The index
        // must be 0 to 2, and the result may only be compared, never dereferenced.
        static char characters[3];
        return reinterpret_cast<Characters::QvCharacterDataSo*>(&characters[i]);
    }
    // Reads each object's own active flag in list order, so position i of the result matches
    // Character(i) or opponent 10 + i.
    std::vector<bool> Shown(bool players) const {
        std::vector<bool> out;
        if (players)
            for (const auto& e : versus->playersData) out.push_back(e.Object->IsActiveSelf());
        else
            for (const auto& e : versus->opponentData) out.push_back(e.Object->IsActiveSelf());
        return out;
    }

    platform::Engine engine;
    Versus::QvVersusScreenManager* versus = nullptr;
    platform::GameObject* holder = nullptr;
};

TEST_F(VersusScreenTest, ShowsTheScreenAndPicksBothSides) {
    Events::QvVersusScreenManagerEvent::EnableVsScreen();
    EXPECT_TRUE(holder->IsActiveSelf());
    Events::QvVersusScreenManagerEvent::EnablePlayerObject(Character(1));
    EXPECT_EQ(Shown(true), (std::vector<bool>{false, true, false}));
    Events::QvVersusScreenManagerEvent::EnableOpponentObject(12);
    EXPECT_EQ(Shown(false), (std::vector<bool>{false, false, true}));
    Events::QvVersusScreenManagerEvent::EnableOpponentObject(99);  // nobody has it: all hidden
    EXPECT_EQ(Shown(false), (std::vector<bool>{false, false, false}));
    Events::QvVersusScreenManagerEvent::DisableVsScreen();
    EXPECT_FALSE(holder->IsActiveSelf());

    // The holder is hidden at this point, so if it stays hidden after the next event, the disabled
    // manager did not receive it.
    versus->SetEnabled(false);
    Events::QvVersusScreenManagerEvent::EnableVsScreen();
    EXPECT_FALSE(holder->IsActiveSelf());
}

TEST_F(VersusScreenTest, AnUnknownKindIsAnOutOfRangeError) {
    Events::QvVersusScreenManagerEvent record;
    record.Event = static_cast<Events::QvVersusScreenManagerEvents>(9);
    // The record is handed straight to the listener, so the exception is seen without the event
    // bus in between.
    EXPECT_THROW(versus->OnQvEvent(record), std::out_of_range);
}

// The numbers matter: each pose is sent to the animator as its integer value.
enum class Pose { Idle = 0, Wave = 1, Dance = 2 };

class PoseManager : public Core::QvAnimationManagerBase<Pose> {
public:
    void Play(Pose pose) override {
        // The base's CurrentAnimation() reports this field, while SetAnimationId passes the number
        // on to the animator. Both have to be updated for the two to agree; Dance gives 2 in each.
        _currentAnimation = pose;
        SetAnimationId(static_cast<int>(pose));
    }
};

TEST(SmallBasesTest, IdentifierAndAnimationFront) {
    platform::Engine engine;
    engine.AddService<platform::AnimationSystem>();
    auto& id = MakeOn<Core::QvIntIdentifier>("Gate");
    id.SetId(42);
    EXPECT_EQ(id.Id(), 42);

    auto controller = std::make_shared<platform::AnimatorController>("Dancer");
    // The base writes its id into the animator's integer of this name, so the controller has to
    // declare it.
    controller->AddInt("AnimationId");
    controller->AddState("Idle", {"Idle", 1.0f, true});
    auto& go = platform::GameObject::Create("Dancer");
    go.AddComponent<platform::Animator>().SetController(controller);
    auto& poses = go.AddComponent<PoseManager>();
    int frames = 0;
    // The counter is captured by reference, so it has to stay alive for as long as the engine is
    // stepped. One call per frame makes three after three frames.
    poses.onUpdate.Add([&] { ++frames; });

    poses.Play(Pose::Dance);
    EXPECT_EQ(poses.CurrentAnimation(), Pose::Dance);
    EXPECT_EQ(poses.GetAnimationId(), 2);
    EXPECT_EQ(go.GetComponent<platform::Animator>()->GetInteger("AnimationId"), 2);
    poses.SetRootMotion(true);
    EXPECT_TRUE(go.GetComponent<platform::Animator>()->GetApplyRootMotion());
    engine.StepFrames(3);
    EXPECT_EQ(frames, 3);
}

}  // namespace
