// Tarnhold: until the game scenes land, a small headless demo of the engine loop.
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

#include <cstdio>

namespace {
class Spinner : public platform::Component {
public:
    void Update() override { GetTransform().Rotate({0.0f, 90.0f * platform::Time::DeltaTime(), 0.0f}); }
};
}  // namespace

int main() {
    platform::Engine engine;
    auto& go = platform::GameObject::Create("Spinner");
    go.AddComponent<Spinner>();
    engine.StepSeconds(1.0f);
    platform::Log::Info("Tarnhold demo: spinner turned to {:.1f} degrees in {} frames",
                        go.GetTransform().GetEulerAngles().y, platform::Time::FrameCount());
    return 0;
}
