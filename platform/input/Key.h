#pragma once
// Keyboard keys the game and the tools read. Letters and digits follow the layout-independent
// key names SDL reports, so "A" is the key labelled A whatever the keyboard layout.

#include <string_view>

namespace platform {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  ///< number of keys; not a key
};

/// "A", "LeftArrow", ...; "None" for Key::None and anything out of range.
std::string_view KeyName(Key key);

/// The key for an SDL keycode (SDL_Keycode), Key::None for keys the game does not use.
Key KeyFromSdlKeycode(int sdlKeycode);

}  // namespace platform
