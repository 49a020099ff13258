#include "platform/window/WindowOpening.h"

#include "platform/core/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/GlBackend.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace platform {

struct WindowOpening::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool windowDone = false;
    bool backendDone = false;
    std::unique_ptr<Window> window;
    Window* opened = nullptr;  // the window, also once handed over
    std::string windowError;
    GlDriver driver;
    std::unique_ptr<GlBackend> backend;
    std::string backendError;
    std::once_flag joinOnce;
    std::thread thread;

    ~Shared() {
        if (thread.joinable()) thread.join();
    }

    void Run(const WindowConfig& config) {
        std::string error;
        std::unique_ptr<Window> made = Window::Open(config, &error);
        GlDriver found;
        if (made) found = GlBackend::QueryDriver();
        Window* window = nullptr;
        {
            std::lock_guard lock(mutex);
            window = opened = made.get();
            this->window = std::move(made);
            windowError = std::move(error);
            driver = std::move(found);
            windowDone = true;
        }
        changed.notify_all();
        if (!window) {
            SDL_TLSCleanup();
            return;
        }
        // The window's object is the game's from here on; this thread only builds the renderer on
        // its context, which the window's owner does not touch until the renderer is handed over.
        std::unique_ptr<GlBackend> built;
        std::string why;
        try {
            built = std::make_unique<GlBackend>(*window);
        } catch (const std::exception& e) {
            why = e.what();
        }
        window->ReleaseCurrent();
        // What SDL keeps for this thread (its current context, its last error) goes with it.
        SDL_TLSCleanup();
        {
            std::lock_guard lock(mutex);
            backend = std::move(built);
            backendError = std::move(why);
            backendDone = true;
        }
        changed.notify_all();
    }

    void WaitForWindow() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return windowDone; });
    }

    /// Waits for the thread to end; the context is then current on the calling thread.
    void Finish() {
        std::call_once(joinOnce, [this] {
            if (thread.joinable()) thread.join();
            if (opened) opened->MakeCurrent();
        });
    }
};

namespace {

// Waits for the renderer the first time it is needed, then is it.
class OpenedBackend final : public RenderBackend {
public:
    explicit OpenedBackend(std::shared_ptr<WindowOpening::Shared> shared) : m_shared(std::move(shared)) {}
    ~OpenedBackend() override {
        Take();
        m_backend.reset();
    }

    int Render(const RenderFrame& frame) override { return Take().Render(frame); }
    bool DrawsPixels() const override { return Take().DrawsPixels(); }
    Image ReadPixels() override { return Take().ReadPixels(); }
    // Before the first frame there is nothing to get ahead of: that frame uploads what it draws,
    // and waiting for the opening here would only hold the start back.
    void PrepareTexture(const ImagePtr& image) override {
        if (m_backend) m_backend->PrepareTexture(image);
    }

private:
    RenderBackend& Take() const {
        if (!m_backend) {
            m_shared->Finish();
            if (m_shared->backend) {
                m_backend = std::move(m_shared->backend);
            } else {
                Log::Error("RenderSystem: the GL renderer could not start ({}); drawing nothing", m_shared->backendError);
                m_backend = std::make_unique<NullRenderBackend>();
            }
        }
        return *m_backend;
    }

    std::shared_ptr<WindowOpening::Shared> m_shared;
    mutable std::unique_ptr<RenderBackend> m_backend;
};

}  // namespace

WindowOpening::WindowOpening(const WindowConfig& config) : m_shared(std::make_shared<Shared>()) {
    if (config.mode != DisplayMode::Offscreen) throw std::logic_error("WindowOpening: only offscreen windows open on a thread");
    // What the window's drawable will be: an offscreen window has as many pixels as points.
    Screen::SetSize(std::max(config.width, 1), std::max(config.height, 1));
    m_shared->thread = std::thread([shared = m_shared.get(), config] { shared->Run(config); });
}

WindowOpening::~WindowOpening() {
    // A renderer handed over finishes the opening when it is first used (or goes).
    if (m_backendTaken) return;
    m_shared->Finish();
    m_shared->backend.reset();
    // A window opened but never taken goes with its opening.
    m_shared->window.reset();
}

std::unique_ptr<Window> WindowOpening::TakeWindow(std::string* error) {
    m_shared->WaitForWindow();
    std::lock_guard lock(m_shared->mutex);
    if (!m_shared->window) {
        Log::Error("Window: {}", m_shared->windowError);
        if (error) *error = m_shared->windowError;
        return nullptr;
    }
    m_shared->window->PublishScreen();
    GlBackend::Announce(m_shared->driver);
    return std::move(m_shared->window);
}

std::unique_ptr<RenderBackend> WindowOpening::TakeBackend() {
    m_backendTaken = true;
    return std::make_unique<OpenedBackend>(m_shared);
}

}  // namespace platform
