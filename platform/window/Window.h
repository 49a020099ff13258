#pragma once
// The game's window and GL context, or their absence.
//
//   Headless   no SDL video, no GL: logic, tests and automation. Screen keeps the configured size.
//   Offscreen  SDL's offscreen video driver (chosen explicitly, no display needed) with a real
//              GL 3.3 core context: renders, reads pixels back and writes screenshots.
//   Windowed   a desktop window, resizable and high-DPI aware, portrait 540x960 by default.
//
// Screen::Size() follows the drawable size in pixels (on high-DPI displays larger than the window's
// size in points; PixelScale() gives the factor for pointer coordinates). Main thread only; one
// window at a time.

#include "platform/render/Image.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class DisplayMode { Headless, Offscreen, Windowed };

struct WindowConfig {
    DisplayMode mode = DisplayMode::Windowed;
    std::string title = "Tarnhold";
    int width = 540;    ///< points, at least 1
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;  ///< windowed only; falls back to the frame limiter when the driver refuses
    /// Frames per second the limiter holds when vsync is off (<= 0: unlimited). Windowed only;
    /// headless and offscreen runs go as fast as they can. Default 60.
    int targetFrameRate = 60;
};

class Window {
public:
    /// The window, or nullptr when SDL or GL could not be set up (the reason is logged and, when
    /// `error` is given, stored there). Headless never fails.
    static std::unique_ptr<Window> Create(const WindowConfig& config = {}, std::string* error = nullptr);
    /// Create's work without what is shared with the rest of the game: no log line, and the Screen
    /// is left as it is until PublishScreen. For opening a window on a thread of its own (see
    /// WindowOpening.h); the context is current on the calling thread.
    static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* error);
    /// Tells the Screen the window's drawable size (and the display's density, when SDL knows it).
    void PublishScreen() const;
    /// Makes the GL context current on the calling thread, or on none (Release).
    bool MakeCurrent();
    void ReleaseCurrent();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    DisplayMode Mode() const { return m_mode; }
    bool HasGlContext() const { return m_context != nullptr; }
    /// Size in points (window coordinates, what SDL mouse events use).
    glm::ivec2 Size() const;
    /// Size in pixels of what is drawn.
    glm::ivec2 DrawableSize() const;
    /// Drawable pixels per point (1 without high-DPI).
    float PixelScale() const;

    /// Handles window events itself (resize, close) and passes every event on to `handler` (may be
    /// empty). Returns false once the user has asked to quit.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler = {});
    bool QuitRequested() const { return m_quit; }

    /// Presents the frame, then waits out the frame limiter when it applies.
    void SwapBuffers();
    void SetVSync(bool enabled);
    bool VSync() const { return m_vsync; }
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return m_targetFrameRate; }

    /// The window's back buffer, rows top to bottom. Read it before SwapBuffers; empty headless.
    Image ReadPixels() const;
    /// What fills the back buffer when it is read. Offscreen nobody looks at that buffer, so the
    /// renderer copies its frame there only when something reads it (the copy into the driver's
    /// own format cost shader compiles on every launch). Empty: the buffer is read as it is.
    void SetBackBufferFill(std::function<void()> fill) { m_backBufferFill = std::move(fill); }
    /// ReadPixels written as PNG; false with a log line when there is nothing to read or the file
    /// cannot be written.
    bool SavePng(const std::string& path) const;

    SDL_Window* NativeHandle() const { return m_window; }

private:
    Window() = default;
    void UpdateScreen() const;

    DisplayMode m_mode = DisplayMode::Headless;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_videoInitialised = false;
    bool m_quit = false;
    bool m_vsync = false;
    int m_targetFrameRate = 60;
    glm::ivec2 m_headlessSize{540, 960};
    std::chrono::steady_clock::time_point m_nextFrame{};
    std::function<void()> m_backBufferFill;
    std::optional<float> m_dpi;  ///< the display's, when SDL knows it
};

}  // namespace platform
