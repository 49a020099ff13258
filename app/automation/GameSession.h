#pragma once
// GameSession: one run of the game on one engine, with the services the game needs, and the
// window (or none). Scenarios, the bot, the program and the whole-game tests all drive the game
// through it, so what they do is what a player's run does.
//
//   GameSession session({.display = DisplayMode::Headless, .dataFolder = dir, .seed = 7,
//                        .content = {RegisterGame, "Tarnhold"}});
//   if (!session.Start(&error)) ...
//   session.StepFrames(60);          // one second of game, in exact 1/60 s frames
//   session.Restart(&error);         // quit as the application quits, start again on the same data
//
// Frames: StepFrame() always advances exactly 1/60 s, so two sessions with the same seed, data and
// inputs go through the same states. Only the interactive window loop uses wall-clock frames.

#include "platform/window/Window.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
class InputService;
class RenderSystem;
class SettingsStore;
class UiSystem;
}  // namespace platform

namespace tarnhold::leaderboard {
class LeaderboardServer;
}  // namespace tarnhold::leaderboard

namespace tarnhold::app {

/// Where the game's online leaderboard lives.
enum class LeaderboardMode {
    Off,       ///< no leaderboard (the framework's HasLeaderboard is false)
    Embedded,  ///< the service inside this process on a free loopback port, its file in the data folder
    Remote,    ///< a shared service at SessionConfig::leaderboardUrl
};

/// What the game brings to an engine: its scenes and templates, and the scene to start with.
/// The members after those tell the automation about a game other than Tarnhold (the framework
/// sample); left empty, they are the Tarnhold game's.
struct GameContent {
    std::function<void(platform::Engine&)> registerScenes;
    std::string startupScene;
    /// The key the embedded leaderboard service serves.
    std::string leaderboardKey = {};
    /// Controls whose being on show and interactable makes a screen one a player can act on.
    std::vector<std::string_view> controlNames = {};
    /// Objects that cover the screen while they are shown (loading, fades).
    std::vector<std::string_view> coverNames = {};
    /// The state dump of scenarios and tests.
    std::function<nlohmann::ordered_json(platform::Engine&)> dump = {};
};

struct SessionConfig {
    platform::DisplayMode display = platform::DisplayMode::Headless;
    /// Folder of the settings database; unset keeps the stored settings in memory (tests).
    std::optional<std::filesystem::path> dataFolder;
    /// Seed of platform::Random, applied at every start; unset leaves the generator as it is.
    std::optional<std::uint64_t> seed;
    /// Sound through the audio device (windowed runs); otherwise the null backend.
    bool sound = false;
    /// The window's size in points (the screen's size headless and offscreen): portrait 9:16 by
    /// default.
    int width = 540;
    int height = 960;
    /// Installs the desktop advertisement cards when the scenes bring no publisher SDK.
    bool localAdvertisements = true;
    /// Stored as the player's graphics quality before the game starts ("auto", "low", "medium",
    /// "high"); unset keeps what is stored.
    std::optional<std::string> quality;
    /// Shows the diagnostics overlay from the start.
    bool diagnostics = false;
    GameContent content;
    /// Off by default so that tests open no socket unless they ask; the program runs Embedded.
    LeaderboardMode leaderboard = LeaderboardMode::Off;
    /// "http://host:port" of the shared service (Remote only).
    std::string leaderboardUrl;
};

class GameSession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit GameSession(SessionConfig config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Creates the window (first start only), the engine and its services, registers the content,
    /// seeds the random numbers and loads the start-up scene. False with `error` set when the
    /// window or the start-up scene could not be had.
    bool Start(std::string* error = nullptr);
    /// The application's quit (OnApplicationQuit everywhere), then the engine is taken down.
    /// Nothing happens when the session is not running.
    void Stop();
    /// Stop() then Start() on the same data folder and seed: what a player's relaunch does.
    /// `whileAway`, when given, runs between the two, while no game is running.
    bool Restart(std::string* error = nullptr, const std::function<void()>& whileAway = {});
    bool Running() const { return m_engine != nullptr; }

    /// One frame of exactly kFrameSeconds; presents it when there is a window.
    void StepFrame();
    void StepFrames(int frames);
    /// Frames of kFrameSeconds until `seconds` have passed (rounded up).
    void StepSeconds(float seconds);
    /// One frame of `seconds` of wall-clock time (the interactive loop).
    void StepRealFrame(float seconds);

    /// Handles the window's events: with `feedInput` the pointer and keys reach the game (the
    /// interactive loop); scripted runs only keep the window responsive. Returns false once the
    /// user closed the window; from then on CloseRequested() is true. Headless: always true.
    bool PumpWindowEvents(bool feedInput);
    bool CloseRequested() const { return m_closeRequested; }
    /// True once the game itself asked to quit (it cannot go on, e.g. no level is playable); the
    /// session then stops stepping as if the window were closed.
    bool QuitByGame() const { return m_quitByGame; }

    /// Steps until the game offers a control to press (a named control visible and interactable,
    /// no loading panel), at most `maxSeconds` of game time. True when it did.
    bool StepUntilInteractive(float maxSeconds = 30.0f);
    /// True when a named control is visible and interactable and no loading panel covers it.
    bool IsInteractive() const;

    /// Steps until the screen has settled: no loading panel, no transition overlay and no tween
    /// running (towers growing in, labels flying), held for a few frames; at most `maxSeconds` of
    /// game time. True when it settled. What a screenshot of "the screen" should show.
    bool StepUntilSettled(float maxSeconds = 10.0f);
    /// True when nothing on screen is moving in or out (see StepUntilSettled).
    bool IsSettled() const;

    /// Frames stepped since the last Start.
    std::uint64_t FramesSinceStart() const { return m_frames; }

    platform::Engine& Engine() const;
    platform::InputService& Input() const { return *m_input; }
    platform::UiSystem& Ui() const { return *m_ui; }
    platform::RenderSystem& Renderer() const { return *m_renderer; }
    platform::SettingsStore& Store() const { return *m_store; }
    /// nullptr in headless runs.
    platform::Window* Window() const { return m_window.get(); }
    const SessionConfig& Config() const { return m_config; }

    /// The address the game's leaderboard client talks to; empty when the leaderboard is off or
    /// the embedded service could not start.
    const std::string& LeaderboardUrl() const { return m_leaderboardUrl; }

    /// Draws a frame now and writes it as PNG; false with `error` set when nothing can be drawn
    /// (headless without offscreen rendering) or the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

private:
    bool StartWith(std::unique_ptr<platform::SettingsStore> keptStore, std::string* error);
    void TakeDown(std::unique_ptr<platform::SettingsStore>* keepStore);
    /// The engine goes, and with it the services the session points at.
    void DropEngine();
    void Present();
    void StartLeaderboard();
    /// A loading panel or fade covers the screen (the content's cover names).
    bool Covered() const;

    SessionConfig m_config;
    // The window outlives the engine: the renderer's GL context belongs to it.
    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<platform::Engine> m_engine;
    platform::InputService* m_input = nullptr;
    platform::UiSystem* m_ui = nullptr;
    platform::RenderSystem* m_renderer = nullptr;
    platform::SettingsStore* m_store = nullptr;
    std::uint64_t m_frames = 0;
    bool m_closeRequested = false;
    bool m_quitByGame = false;
    void NoteQuitRequest();
    bool m_playerInput = false;  // the window's events go to the game
    // The embedded leaderboard service lives as long as the session, across restarts, as a
    // service on the player's machine would; its temporary folder too when there is no data folder.
    std::unique_ptr<leaderboard::LeaderboardServer> m_leaderboardServer;
    std::filesystem::path m_leaderboardTempFolder;
    std::string m_leaderboardUrl;
};

}  // namespace tarnhold::app
