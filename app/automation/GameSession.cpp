#include "app/automation/GameSession.h"

#include "app/automation/SaveBanner.h"
#include "app/automation/StateDump.h"
#include "content/Leaderboard.h"
#include "device/DiagnosticsOverlay.h"
#include "device/GraphicalSettings.h"
#include "leaderboard/service/LeaderboardServer.h"
#include "platform/ui/Button.h"
#include "services/LocalPublisherSdk.h"
#include "services/PublisherSdk.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Random.h"
#include "platform/input/InputService.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ImageIo.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/LeaderboardClient.h"
#include "platform/window/WindowOpening.h"

#include <cmath>
#include <optional>
#include <span>

namespace tarnhold::app {

namespace {
constexpr int kEmbeddedLeaderboardWorkers = 4;

void SetError(std::string* error, std::string text) {
    platform::Log::Error(text);
    if (error) *error = std::move(text);
}
}  // namespace

GameSession::GameSession(SessionConfig config) : m_config(std::move(config)) {}

GameSession::~GameSession() {
    Stop();
    m_leaderboardServer.reset();
    if (!m_leaderboardTempFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_leaderboardTempFolder, ec);
    }
}

platform::Engine& GameSession::Engine() const {
    if (!m_engine) throw std::logic_error("GameSession: the game is not running");
    return *m_engine;
}

bool GameSession::Start(std::string* error) {
    return StartWith(nullptr, error);
}

bool GameSession::StartWith(std::unique_ptr<platform::SettingsStore> keptStore, std::string* error) {
    if (m_engine) return true;
    // An offscreen display opens on a thread of its own while the services below start.
    std::optional<platform::WindowOpening> opening;
    if (!m_window) {
        platform::WindowConfig windowConfig;
        windowConfig.mode = m_config.display;
        windowConfig.width = m_config.width;
        windowConfig.height = m_config.height;
        if (m_config.display == platform::DisplayMode::Offscreen) {
            opening.emplace(windowConfig);
        } else {
            std::string why;
            m_window = platform::Window::Create(windowConfig, &why);
            if (!m_window) {
                SetError(error, "cannot open the game's display: " + why);
                return false;
            }
        }
    }

    m_engine = std::make_unique<platform::Engine>();
    platform::Engine& engine = *m_engine;
    // Services run their hooks in the order they are added: input first, so the interface and the
    // game see this frame's pointer; audio and rendering last.
    if (keptStore) {
        m_store = &engine.AddService<platform::SettingsStore>(std::move(*keptStore));
    } else if (m_config.dataFolder) {
        m_store = &engine.AddService<platform::SettingsStore>(platform::DataFolder::SettingsFile(m_config.dataFolder));
    } else {
        m_store = &engine.AddService<platform::SettingsStore>();
    }
    if (m_config.quality) m_store->SetString(GraphicalSettings::kQualityKey, *m_config.quality);
    m_input = &engine.AddService<platform::InputService>();
    engine.AddService<platform::TextInput>();
    m_ui = &engine.AddService<platform::UiSystem>();
    StartLeaderboard();
    if (!m_leaderboardUrl.empty())
        engine.AddService<platform::LeaderboardClient>(m_leaderboardUrl, platform::LeaderboardClientOptions{.drivesReachability = true});
    engine.AddService<platform::PhysicsWorld>();
    engine.AddService<platform::NavigationWorld>();
    engine.AddService<platform::AnimationSystem>();
    engine.AddService<platform::TweenSystem>();
    if (m_config.sound && m_config.display == platform::DisplayMode::Windowed) {
        engine.AddService<platform::AudioSystem>(platform::CreateAudioDeviceBackend());
    } else {
        engine.AddService<platform::AudioSystem>();
    }
    if (opening) {
        // The scene and its first frames ask for the window's size and the driver's memory; the
        // renderer's programs may still be linking, and are waited for at the first frame drawn.
        std::string why;
        m_window = opening->TakeWindow(&why);
        if (!m_window) {
            DropEngine();
            SetError(error, "cannot open the game's display: " + why);
            return false;
        }
        m_renderer = &engine.AddService<platform::RenderSystem>(opening->TakeBackend());
        m_renderer->SetRenderEachFrame(false);  // offscreen: drawn when a screenshot reads it (below)
    } else if (m_window->HasGlContext()) {
        m_renderer = &engine.AddService<platform::RenderSystem>(*m_window);
        // Nobody looks at an offscreen frame until a screenshot reads one, which draws it then;
        // the software rasteriser would otherwise spend most of the run on frames never seen.
        m_renderer->SetRenderEachFrame(m_config.display == platform::DisplayMode::Windowed);
    } else {
        m_renderer = &engine.AddService<platform::RenderSystem>();
        // Headless, no frame is ever seen: building one (every label laid out, font atlases baked
        // for each size on screen) was most of a headless start for nothing.
        m_renderer->SetRenderEachFrame(false);
    }

    if (m_config.seed) platform::Random::InitState(*m_config.seed);
    m_frames = 0;

    if (m_config.content.registerScenes) m_config.content.registerScenes(engine);
    if (m_config.content.startupScene.empty() ||
        !engine.Scenes().LoadScene(m_config.content.startupScene)) {
        std::string scene = m_config.content.startupScene;
        DropEngine();
        SetError(error, "cannot load the start-up scene '" + scene + "'");
        return false;
    }
    SaveBanner::Create();
    // The desktop game's advertisements are the local cards; a scene that brings its own SDK
    // (tests install a scripted one) keeps it.
    if (m_config.localAdvertisements && !PublisherSdk::HasInstance()) LocalPublisherSdk::Create();
    if (m_config.diagnostics) {
        if (DiagnosticsOverlay* overlay = DiagnosticsOverlay::Find()) overlay->SetShown(true);
    }
    return true;
}

void GameSession::StartLeaderboard() {
    if (m_config.leaderboard == LeaderboardMode::Off) return;
    if (m_config.leaderboard == LeaderboardMode::Remote) {
        m_leaderboardUrl = m_config.leaderboardUrl;
        return;
    }
    if (m_leaderboardServer) return;
    std::filesystem::path folder;
    if (m_config.dataFolder) {
        folder = *m_config.dataFolder;
    } else {
        char name[] = "/tmp/tarnhold-leaderboard-XXXXXX";
        if (!mkdtemp(name)) {
            platform::Log::Error("Leaderboard: no folder for the embedded service; the leaderboard is off");
            return;
        }
        folder = m_leaderboardTempFolder = name;
    }
    std::string error;
    std::unique_ptr<leaderboard::LeaderboardStore> store = leaderboard::OpenStore({.redis = std::nullopt, .dataDir = folder}, &error);
    if (store) {
        leaderboard::ServerOptions options;
        // One local player, whose requests each hold a worker only while they are answered: a few
        // workers are plenty, and the sixteen of a shared service cost every launch their start.
        options.workerThreads = kEmbeddedLeaderboardWorkers;
        options.publicKeys = {m_config.content.leaderboardKey.empty() ? std::string(content::kLeaderboardPublicKey)
                                                                       : m_config.content.leaderboardKey};
        auto server = std::make_unique<leaderboard::LeaderboardServer>(options, std::move(store));
        if (server->Start(&error)) {
            m_leaderboardUrl = server->Url();
            m_leaderboardServer = std::move(server);
            return;
        }
    }
    platform::Log::Error("Leaderboard: the embedded service did not start ({}); the leaderboard is off", error);
}

void GameSession::Stop() {
    TakeDown(nullptr);
}

void GameSession::TakeDown(std::unique_ptr<platform::SettingsStore>* keepStore) {
    if (!m_engine) return;
    m_engine->Quit();
    // An in-memory store has nothing on disk to reopen, so a restart carries it over.
    if (keepStore && m_store && !m_store->IsPersistent() && !m_config.dataFolder) {
        *keepStore = std::make_unique<platform::SettingsStore>(std::move(*m_store));
    }
    DropEngine();
}

void GameSession::DropEngine() {
    m_engine.reset();
    m_input = nullptr;
    m_ui = nullptr;
    m_renderer = nullptr;
    m_store = nullptr;
}

bool GameSession::Restart(std::string* error, const std::function<void()>& whileAway) {
    std::unique_ptr<platform::SettingsStore> kept;
    TakeDown(&kept);
    if (whileAway) whileAway();
    return StartWith(std::move(kept), error);
}

void GameSession::StepFrame() {
    // Once the player closed the window, scripted loops run out without moving the game on.
    if (m_closeRequested) return;
    Engine().Step(kFrameSeconds);
    ++m_frames;
    NoteQuitRequest();
    Present();
}

void GameSession::StepFrames(int frames) {
    for (int i = 0; i < frames && m_engine; ++i) StepFrame();
}

void GameSession::StepSeconds(float seconds) {
    if (!(seconds > 0.0f)) return;
    StepFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-4f)));
}

void GameSession::StepRealFrame(float seconds) {
    if (m_closeRequested) return;
    Engine().Step(seconds < 0.0f ? 0.0f : seconds);
    ++m_frames;
    NoteQuitRequest();
    Present();
}

void GameSession::NoteQuitRequest() {
    if (m_engine && m_engine->QuitRequested()) m_quitByGame = m_closeRequested = true;
}

void GameSession::Present() {
    if (m_window && m_window->Mode() == platform::DisplayMode::Windowed) {
        m_window->SwapBuffers();
        // The interactive loop reads the events itself and hands them to the game.
        if (!m_playerInput) PumpWindowEvents(false);
    }
}

bool GameSession::PumpWindowEvents(bool feedInput) {
    if (!m_window || m_window->Mode() != platform::DisplayMode::Windowed) return true;
    if (feedInput) m_playerInput = true;
    bool open = m_window->PollEvents([this, feedInput](const SDL_Event& event) {
        if (feedInput && m_input) m_input->FeedSdlEvent(event);
        if (feedInput && m_engine)
            if (auto* text = m_engine->FindService<platform::TextInput>()) text->FeedSdlEvent(event);
    });
    if (!open) m_closeRequested = true;
    return open;
}

bool GameSession::Covered() const {
    if (m_config.content.coverNames.empty()) {
        const platform::GameObject* loading = FindNamedObject(*m_engine, "loadingPanel");
        return loading && loading->IsActiveInHierarchy();
    }
    for (std::string_view name : m_config.content.coverNames) {
        const platform::GameObject* cover = FindNamedObject(*m_engine, name);
        if (cover && cover->IsActiveInHierarchy()) return true;
    }
    return false;
}

bool GameSession::IsInteractive() const {
    if (!m_engine) return false;
    if (Covered()) return false;
    const std::span<const std::string_view> names =
        m_config.content.controlNames.empty() ? std::span<const std::string_view>(kControlNames) : m_config.content.controlNames;
    for (std::string_view name : names) {
        const platform::Button* button = FindControl(*m_engine, name);
        if (button && button->GetGameObject().IsActiveInHierarchy() && button->IsInteractableInHierarchy()) return true;
    }
    return false;
}

bool GameSession::StepUntilInteractive(float maxSeconds) {
    // A scene may show its controls for a frame before its own start-up covers them with a
    // loading panel, so the offer has to hold for a few frames.
    constexpr int kSteadyFrames = 5;
    const int limit = static_cast<int>(maxSeconds / kFrameSeconds);
    int steady = 0;
    for (int frame = 0; frame < limit && m_engine && !m_closeRequested; ++frame) {
        steady = IsInteractive() ? steady + 1 : 0;
        if (steady >= kSteadyFrames) return true;
        StepFrame();
    }
    return false;
}

bool GameSession::IsSettled() const {
    if (!m_engine) return false;
    if (Covered()) return false;
    // The transition overlay keeps its object; it is up while its image is drawn.
    if (const platform::GameObject* overlay = FindNamedObject(*m_engine, "Loading2"); overlay && overlay->IsActiveInHierarchy())
        if (const auto* image = overlay->GetComponent<platform::UiImage>(); image && image->IsEnabled()) return false;
    const auto* tweens = m_engine->FindService<platform::TweenSystem>();
    return !tweens || tweens->ActiveCount() == 0;
}

bool GameSession::StepUntilSettled(float maxSeconds) {
    constexpr int kSteadyFrames = 3;
    const int limit = static_cast<int>(maxSeconds / kFrameSeconds);
    int steady = 0;
    for (int frame = 0; frame < limit && m_engine && !m_closeRequested; ++frame) {
        steady = IsSettled() ? steady + 1 : 0;
        if (steady >= kSteadyFrames) return true;
        StepFrame();
    }
    return IsSettled();
}

bool GameSession::SaveScreenshot(const std::string& path, std::string* error) {
    if (!m_engine || !m_renderer->DrawsPixels()) {
        SetError(error, "no screenshot: nothing is drawn in this run (headless without offscreen rendering)");
        return false;
    }
    m_renderer->Render();
    platform::Image image = m_renderer->ReadPixels();
    if (!platform::SavePng(image, path)) {
        SetError(error, "cannot write the screenshot to '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace tarnhold::app
