#pragma once
// The player picked a gender on the profile panel.

#include <cstdint>

namespace Quorvel::Events {

enum class Gender : std::int32_t { None = 0, Male = 1, Female = 2 };

class QvGenderSelectionEvent {
public:
    Events::Gender SelectedGender{};

    static void SelectGender(Events::Gender gender);

private:
    static QvGenderSelectionEvent _e;
};

}  // namespace Quorvel::Events
