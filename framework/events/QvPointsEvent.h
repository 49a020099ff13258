#pragma once
// The framework's points changed; carries the stored value.

#include <cstdint>

namespace Quorvel::Events {

class QvPointsEvent {
public:
    std::int32_t Points = 0;

    static void UpdatePoints(std::int32_t pointsToUpdate);

private:
    static QvPointsEvent _e;
};

}  // namespace Quorvel::Events
