#pragma once
// Puts an add-on of one kind on a character, or takes it off.

#include "framework/events/QvCharacterTypes.h"
#include <cstdint>

namespace Quorvel::Events {

enum class QvCharacterAddonsManagerEvents : std::int32_t { EnableAddon = 0, DisableAddon = 1 };

class QvCharacterAddonsManagerEvent {
public:
    QvCharacterAddonsManagerEvents Event{};
    QvCharacterAddonsType AddonType{};  ///< 0 until the first trigger: no add-on kind has 0
    Characters::QvCharacterDataSo* CharacterData = nullptr;

    static void EnableAddon(QvCharacterAddonsType addonToEnable, Characters::QvCharacterDataSo* characterData);
    static void DisableAddon(QvCharacterAddonsType addonToDisable, Characters::QvCharacterDataSo* characterData);

private:
    static QvCharacterAddonsManagerEvent _e;
};

}  // namespace Quorvel::Events
