#pragma once
// SDL is loaded the first time the game asks it for something: a window, a sound device, a hint.
// Its back-ends bring about fifty more shared libraries (the sound servers' clients with their
// codecs, X11, Wayland, the session bus), which the dynamic loader would otherwise map and relocate
// at every launch before main, though a headless run never calls into SDL at all.
//
// The SDL functions the game calls are defined in SdlLibrary.cpp with SDL's own declarations; each
// loads the library (once, for every thread) and forwards to it. Queries that need no library
// answer without loading it: nothing is initialised while SDL is not there.

#include <string>

namespace platform::sdl {

/// Whether SDL has been loaded (by a call that needed it, or by Load).
bool Loaded();

/// Loads SDL now if it is not yet loaded: a caller may do so ahead of need, on a thread of its own.
/// False when it cannot be loaded; `error` then says why.
bool Load(std::string* error = nullptr);

}  // namespace platform::sdl
