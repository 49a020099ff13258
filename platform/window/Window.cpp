/*
 * Sets up SDL video, a window and an OpenGL 3.3 core context in stages, then serves events, sizes,
 * frame pacing and pixel readback from them. Open builds the window without touching the Screen,
 * and Create adds the log line and publishes the size. A headless window stops before any SDL
 * call, so later methods test m_window, m_context or m_videoInitialised and fall back to the
 * configured size or do nothing. Calls that use GL need the context current on the calling thread.
 */
#include "platform/window/Window.h"

#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/ImageIo.h"

#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace {
// Set once a context has passed every check in Open and cleared by the destructor that deletes a
// context. Headless windows neither read nor set it, so several can coexist.
bool s_videoWindowOpen = false;

// The GL driver (EGL, the DRI module and its compiler) is loaded on demand by SDL and unloaded again
// with the last context. Pin it once loaded: the next window (tests open many) skips the costly
// driver start-up, and leak checkers can still name the driver's own allocations at exit.
void KeepGlDriverResident() {
    // Paths are gathered during the walk and opened after it, which keeps dlopen out of the
    // loader's callback.
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part : {"/dri/", "EGL", "GLX", "gallium", "LLVM", "glapi"}) {
                if (path.find(part) != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(path);
                    // One match is enough; without the break a path containing both "/dri/" and
                    // "gallium" would be listed twice.
                    break;
                }
            }
            return 0;
        },
        &paths);
    // RTLD_NOLOAD loads nothing new, it only finds libraries already present, and RTLD_NODELETE
    // marks them to stay mapped. The returned handles can therefore be dropped.
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Returning through here also drops the caller's half-built window, whose destructor undoes just
// the stages that were reached.
std::unique_ptr<Window> Fail(const std::string& reason, std::string* error) {
    if (error) *error = reason;
    return nullptr;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    std::string why;
    std::unique_ptr<Window> window = Open(config, &why);
    if (!window) {
        Log::Error("Window: {}", why);
        if (error) *error = why;
        return nullptr;
    }
    window->PublishScreen();
    return window;
}

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* error) {
    std::unique_ptr<Window> window(new Window());
    window->m_mode = config.mode;
    window->m_targetFrameRate = config.targetFrameRate;
    // Also the size requested for a real window, so a configured 0x960 becomes 1x960 in every
    // mode.
    window->m_headlessSize = {std::max(config.width, 1), std::max(config.height, 1)};
    if (config.mode == DisplayMode::Headless) return window;
    if (s_videoWindowOpen) return Fail("only one window with video can be open at a time", error);

    if (config.mode == DisplayMode::Offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        // Hints outlast the window that set them; without the reset, a desktop window opened after
        // an offscreen one would get the offscreen driver too.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(std::string("SDL video: ") + SDL_GetError(), error);
    // Recorded right after the init succeeds, so that any later failure still balances it with
    // SDL_QuitSubSystem.
    window->m_videoInitialised = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (config.mode == DisplayMode::Offscreen && (!driver || std::strcmp(driver, "offscreen") != 0)) {
        // Video was already running on another driver; rendering would open a real window.
        return Fail(std::string("offscreen rendering needs the offscreen video driver, SDL runs '") +
                        (driver ? driver : "none") + "'",
                    error);
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.mode == DisplayMode::Windowed) {
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    window->m_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        window->m_headlessSize.x, window->m_headlessSize.y, flags);
    if (!window->m_window) return Fail(std::string("could not create the window: ") + SDL_GetError(), error);
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context) return Fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError(), error);
    if (SDL_GL_MakeCurrent(window->m_window, window->m_context) != 0) {
        return Fail(std::string("could not make the GL context current: ") + SDL_GetError(), error);
    }
    // Epoxy reports ten times the major version plus the minor, so 3.3 reads as 33. It asks the
    // current context, which is why this follows SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        return Fail("the GL context is version " + std::to_string(epoxy_gl_version()) + ", 3.3 is needed", error);
    }
    s_videoWindowOpen = true;
    KeepGlDriverResident();
    window->SetVSync(config.mode == DisplayMode::Windowed && config.vsync);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) window->m_dpi = dpi;
    return window;
}

void Window::PublishScreen() const {
    if (m_dpi) Screen::SetDpi(*m_dpi);
    UpdateScreen();
}

bool Window::MakeCurrent() { return m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0; }

void Window::ReleaseCurrent() {
    // Passing no context detaches it from this thread, which must happen before another thread can
    // make it current.
    if (m_context) SDL_GL_MakeCurrent(m_window, nullptr);
}

// Takes things down in reverse order of creation: the context needs its window, and the window
// needs the video subsystem. SDL counts subsystem users, so video started elsewhere keeps running.
Window::~Window() {
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
        s_videoWindowOpen = false;
    }
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    if (!m_window) return m_headlessSize;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    if (!m_window) return m_headlessSize;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    // At least 1x1, so the Screen and pixel readback never get a zero dimension.
    return {std::max(w, 1), std::max(h, 1)};
}

float Window::PixelScale() const {
    const glm::ivec2 points = Size();
    // A window 540 points wide with 1080 drawable pixels gives 2.0. Size() is not clamped for a
    // real window, hence the guard against dividing by zero.
    return points.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

void Window::UpdateScreen() const {
    const glm::ivec2 size = DrawableSize();
    Screen::SetSize(size.x, size.y);
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    if (!m_videoInitialised) return !m_quit;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) m_quit = true;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)) {
            // Done before the handler runs, so a handler reacting to the resize already sees the
            // new Screen size.
            UpdateScreen();
        }
        if (handler) handler(event);
    }
    return !m_quit;
}

void Window::SetVSync(bool enabled) {
    if (!m_context) {
        m_vsync = false;
        return;
    }
    // Holds what is in effect, not what was asked for: it is true only if vsync was requested and
    // the driver accepted. SwapBuffers relies on this to choose the limiter.
    m_vsync = SDL_GL_SetSwapInterval(enabled ? 1 : 0) == 0 && enabled;
    if (enabled && !m_vsync) Log::Warning("Window: the driver refused vsync; the frame limiter takes over");
}

void Window::SwapBuffers() {
    if (!m_window) return;
    SDL_GL_SwapWindow(m_window);
    if (m_mode != DisplayMode::Windowed || m_vsync || m_targetFrameRate <= 0) return;
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / m_targetFrameRate));
    const auto now = clock::now();
    // Late by more than a frame (a hitch, a breakpoint): start afresh instead of rushing to catch up.
    if (m_nextFrame == clock::time_point{} || now > m_nextFrame + period) m_nextFrame = now;
    m_nextFrame += period;
    if (m_nextFrame > now) std::this_thread::sleep_until(m_nextFrame);
}

Image Window::ReadPixels() const {
    if (!m_context) {
        Log::Error("Window: no pixels to read without a GL context");
        return {};
    }
    // Runs before the framebuffer is bound below, so whatever the fill leaves bound does not
    // affect the read.
    if (m_backBufferFill) m_backBufferFill();
    const glm::ivec2 size = DrawableSize();
    Image image(size.x, size.y);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // GL returns the bottom row first, while the image starts at the top. With a height of 4,
        // output row 0 comes from row 3 and output row 3 from row 0.
        std::copy_n(rows.data() + static_cast<std::size_t>(size.y - 1 - y) * stride, stride,
                    image.rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    return image;
}

bool Window::SavePng(const std::string& path) const {
    const Image image = ReadPixels();
    if (image.rgba.empty()) return false;
    // The qualification is needed: inside the class, plain SavePng would find this member instead
    // of the free function that takes an image.
    return platform::SavePng(image, path);
}

}  // namespace platform
