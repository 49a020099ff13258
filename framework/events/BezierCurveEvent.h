#pragma once
// Starts or stops an object's movement along a curve. Points are transforms of scene objects; the
// record holds the objects that own them (a transform is never held on its own).

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Quorvel::Events {

enum class BezierCurveEventType : std::int32_t { Setup = 0, Stop = 1 };

class BezierCurveEvent {
public:
    BezierCurveEventType eventType{};
    platform::Ref<platform::GameObject> obj;            ///< the object to move
    platform::Ref<platform::GameObject> startingPoint;  ///< owner of the start transform
    platform::Ref<platform::GameObject> endingPoint;    ///< owner of the end transform
    std::vector<platform::Ref<platform::GameObject>> controlPoints;  ///< owners of the inner points, in order

    /// Writes every field. Null transforms give absent points.
    static void Setup(platform::Ref<platform::GameObject> go, const platform::Transform* startingPoint,
                      const platform::Transform* endingPoint, std::span<const platform::Transform* const> controlPoints);
    /// Writes only the object; the points of the last Setup stay in the record.
    static void Stop(platform::Ref<platform::GameObject> go);

private:
    static BezierCurveEvent e;
};

}  // namespace Quorvel::Events
