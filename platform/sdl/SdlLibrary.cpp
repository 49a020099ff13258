/*
 * Defines the SDL functions under their own names and passes each call on to the real library,
 * which is opened at the first call that needs it. A forwarder asks Find for its function, Find
 * asks Handle for the library, and Handle opens it once for all threads. The outcome, a handle or
 * an error text, is shared state that stays fixed from then on. Load runs the same path ahead of
 * need, while Loaded and SDL_WasInit only look at the handle and never cause a load.
 */
#include "platform/sdl/SdlLibrary.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace platform::sdl {

namespace {

// The library's run-time name, which the SDL2 packages have kept across all of SDL 2.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// A failed load uses up the flag too, so it is not tried again in this process.
std::once_flag s_loadOnce;
// Atomic because Loaded reads it without going through the once flag, possibly while another
// thread is loading.
std::atomic<void*> s_handle{nullptr};
// Written only inside the once call, so it may be read without a lock after Handle has returned,
// but not before.
std::string s_error;

void* Handle() {
    std::call_once(s_loadOnce, [] {
        // Global, as when it was linked: its back-ends look up the library's own symbols.
        void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            // dlerror clears its message when read, so it is called once and the result kept; it
            // may also be null, which a std::string cannot be built from.
            const char* why = dlerror();
            s_error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error");
        }
        // Stored last, so a thread that sees the handle sees a library that is completely loaded.
        // The handle is not closed again, which keeps the function pointers held by the forwarders
        // valid.
        s_handle.store(handle, std::memory_order_release);
    });
    return s_handle.load(std::memory_order_acquire);
}

// `Function` must be the exact pointer type of the SDL function, since the cast is unchecked. Null
// means that either the library or the name is missing.
template <typename Function>
Function Find(const char* name) {
    void* handle = Handle();
    // The lookup goes through the library's handle and not the global scope, where the forwarder
    // of the same name could be found and would then call itself.
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

}  // namespace

// False before the first load and also after a failed one; Load tells the two apart.
bool Loaded() { return s_handle.load(std::memory_order_acquire) != nullptr; }

// Blocks while another thread is loading, then gives the same answer to both. `error` is left
// untouched on success.
bool Load(std::string* error) {
    if (Handle()) return true;
    if (error) *error = s_error;
    return false;
}

}  // namespace platform::sdl

// Each forwarder finds its function once. Without the library (or the function), it answers as SDL
// does when it fails: an error code, a null, nothing done; SDL_GetError then says why.
#define TARNHOLD_SDL_FORWARD(result, name, parameters, arguments, failed)                                  \
    extern "C" result name parameters {                                                                    \
        static const auto real = platform::sdl::Find<result(SDLCALL*) parameters>(#name);                  \
        if (!real) return failed;                                                                          \
        return real arguments;                                                                             \
    }
// With no function to call there is no failure value to return, so output parameters keep what the
// caller put in them: SDL_GetWindowSize leaves `w` and `h` as they were.
#define TARNHOLD_SDL_FORWARD_VOID(name, parameters, arguments)                                             \
    extern "C" void name parameters {                                                                      \
        static const auto real = platform::sdl::Find<void(SDLCALL*) parameters>(#name);                    \
        if (real) real arguments;                                                                          \
    }

// Asked before anything is set up: without the library, nothing is initialised.
extern "C" Uint32 SDL_WasInit(Uint32 flags) {
    // Must come before the static below, whose initialiser would load the library just to learn
    // that nothing is initialised.
    if (!platform::sdl::Loaded()) return 0;
    static const auto real = platform::sdl::Find<Uint32(SDLCALL*)(Uint32)>("SDL_WasInit");
    return real ? real(flags) : 0;
}

// Written out by hand because its answer depends on what is missing: the load error without the
// library, a fixed text without the function. The pointer to the load error stays valid, as that
// string no longer changes.
extern "C" const char* SDL_GetError(void) {
    if (!platform::sdl::Load()) return platform::sdl::s_error.c_str();
    static const auto real = platform::sdl::Find<const char*(SDLCALL*)(void)>("SDL_GetError");
    return real ? real() : "SDL has no SDL_GetError";
}

// The last argument is what callers already take for failure: -1 for a status, null for a window
// or context, 0 for an audio device id. For SDL_PollEvent 0 means no event, so a loop that drains
// the queue ends at once. The parameters must match SDL's own declarations, which are included
// above.
TARNHOLD_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
TARNHOLD_SDL_FORWARD_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
TARNHOLD_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
TARNHOLD_SDL_FORWARD(SDL_bool, SDL_ResetHint, (const char* name), (name), SDL_FALSE)
TARNHOLD_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
TARNHOLD_SDL_FORWARD(int, SDL_GetDisplayDPI, (int display, float* ddpi, float* hdpi, float* vdpi), (display, ddpi, hdpi, vdpi), -1)
TARNHOLD_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                     (title, x, y, w, h, flags), nullptr)
TARNHOLD_SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
TARNHOLD_SDL_FORWARD(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)
TARNHOLD_SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TARNHOLD_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
TARNHOLD_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
TARNHOLD_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
TARNHOLD_SDL_FORWARD_VOID(SDL_GL_DeleteContext, (SDL_GLContext context), (context))
TARNHOLD_SDL_FORWARD_VOID(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TARNHOLD_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
TARNHOLD_SDL_FORWARD_VOID(SDL_GL_SwapWindow, (SDL_Window * window), (window))
TARNHOLD_SDL_FORWARD_VOID(SDL_TLSCleanup, (void), ())
TARNHOLD_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TARNHOLD_SDL_FORWARD_VOID(SDL_StartTextInput, (void), ())
TARNHOLD_SDL_FORWARD_VOID(SDL_StopTextInput, (void), ())
TARNHOLD_SDL_FORWARD(int, SDL_ShowCursor, (int toggle), (toggle), -1)
TARNHOLD_SDL_FORWARD_VOID(SDL_EnableScreenSaver, (void), ())
TARNHOLD_SDL_FORWARD_VOID(SDL_DisableScreenSaver, (void), ())
TARNHOLD_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                     (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes),
                     (device, iscapture, desired, obtained, allowed_changes), 0)
TARNHOLD_SDL_FORWARD_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID device, int pause_on), (device, pause_on))
TARNHOLD_SDL_FORWARD_VOID(SDL_LockAudioDevice, (SDL_AudioDeviceID device), (device))
TARNHOLD_SDL_FORWARD_VOID(SDL_UnlockAudioDevice, (SDL_AudioDeviceID device), (device))
TARNHOLD_SDL_FORWARD_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID device), (device))
