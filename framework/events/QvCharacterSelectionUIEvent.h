#pragma once
// Opens or closes the character selection panel.

#include <cstdint>

namespace Quorvel::Events {

enum class QvCharacterSelectionUIEvents : std::int32_t { Enable = 0, Disable = 1 };

class QvCharacterSelectionUIEvent {
public:
    QvCharacterSelectionUIEvents Event{};

    static void EnableCharacterSelectionPanel();
    static void DisableCharacterSelectionPanel();

private:
    static QvCharacterSelectionUIEvent _e;
};

}  // namespace Quorvel::Events
