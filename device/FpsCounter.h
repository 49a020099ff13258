#pragma once
// FpsCounter: frames per second on a label, "FPS: 60". Sets the target frame rate to 300 before
// its first frame, then samples forever: every Frequency seconds of game time it divides the
// frames drawn by the real time that passed, rounded to the nearest whole number (halves to the
// even one). Real time keeps the figure right when the game's time scale changes; the sampling
// interval itself stretches with the time scale (and stops at 0).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <optional>
#include <string>

namespace platform {
class Text;
}

namespace tarnhold {

class FpsCounter final : public platform::Component {
public:
    static constexpr float Frequency = 1.0f;

    platform::Ref<platform::Text> text;

    /// The text last shown; empty before the first sample.
    const std::string& Shown() const { return _fps; }
    /// The last figure; nullopt before the first sample.
    std::optional<int> LastFps() const { return _lastFps; }

    void Start() override;

private:
    platform::Routine Sample();

    std::string _fps;
    std::optional<int> _lastFps;
};

}  // namespace tarnhold
