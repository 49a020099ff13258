#pragma once
// Asks for a floating hit text at a world position.

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace Quorvel::Events {

class QvHitTextEvent {
public:
    glm::vec3 Pos{0.0f};  ///< world position, metres
    std::string Text{};

    static void Trigger(std::string text, const glm::vec3& pos);

private:
    static QvHitTextEvent _e;
};

}  // namespace Quorvel::Events
