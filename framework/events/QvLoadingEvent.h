#pragma once
// Progress of a scene load, for loading bars.

#include <cstdint>

namespace Quorvel::Events {

class QvLoadingEvent {
public:
    float Progress = 0.0f;  ///< 0 to 1

    static void UpdateProgress(float progress);

private:
    static QvLoadingEvent _e;
};

}  // namespace Quorvel::Events
