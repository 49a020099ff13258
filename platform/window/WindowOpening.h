#pragma once
// Opening an offscreen window is most of the first tenth of a second of a launch: SDL and the GL
// driver are loaded and relocated (the software rasteriser brings its compiler), the driver starts
// its threads, the renderer links its programs. A WindowOpening does all of that on a thread of its
// own while the game's thread starts everything else, and hands over in two steps:
//   TakeWindow()    waits for the window and its context (the Screen and the device figures get
//                   the window's size and the driver's graphics memory there, on the game's thread)
//   TakeBackend()   the renderer for it, which waits for the programs the first time it is used
//                   and makes the context current on the thread that draws
// Offscreen windows only: a desktop window belongs on the thread that reads its events.

#include "platform/render/RenderFrame.h"
#include "platform/window/Window.h"

#include <memory>
#include <string>

namespace platform {

class WindowOpening {
public:
    /// Starts opening; `config.mode` must be Offscreen. The Screen takes the window's size at once,
    /// as the window will have it.
    explicit WindowOpening(const WindowConfig& config);
    /// Without a renderer handed over: waits for the thread, and takes down what was not taken.
    ~WindowOpening();
    WindowOpening(const WindowOpening&) = delete;
    WindowOpening& operator=(const WindowOpening&) = delete;

    /// Waits until the window and its context exist; null (with the reason) when they could not be
    /// opened. The context is not current anywhere until the renderer is first used.
    std::unique_ptr<Window> TakeWindow(std::string* error);
    /// The renderer for the window TakeWindow returned; the window must outlive it. It draws
    /// nothing (and says why) when the renderer could not be set up.
    std::unique_ptr<RenderBackend> TakeBackend();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    bool m_backendTaken = false;
};

}  // namespace platform
