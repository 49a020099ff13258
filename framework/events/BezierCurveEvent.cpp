/*
 * Setup and Stop fill one shared record and hand it to QvEventManager, so each call overwrites
 * fields left by the one before.
 */
#include "framework/events/BezierCurveEvent.h"

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

BezierCurveEvent BezierCurveEvent::e;

namespace {
platform::Ref<platform::GameObject> OwnerOf(const platform::Transform* point) {
    return point ? platform::Ref<platform::GameObject>(point->GetGameObject()) : nullptr;
}
}  // namespace

void BezierCurveEvent::Setup(platform::Ref<platform::GameObject> go, const platform::Transform* startingPoint,
                             const platform::Transform* endingPoint,
                             std::span<const platform::Transform* const> controlPoints) {
    e.eventType = BezierCurveEventType::Setup;
    e.obj = go;
    e.startingPoint = OwnerOf(startingPoint);
    e.endingPoint = OwnerOf(endingPoint);
    // The record is reused, so without clearing, the previous curve's points would stay in front
    // of the new ones.
    e.controlPoints.clear();
    // A null point still takes a slot as an empty reference, which keeps the positions equal to
    // those in the input.
    for (const platform::Transform* point : controlPoints) e.controlPoints.push_back(OwnerOf(point));
    QvEventManager::TriggerEvent(e);
}

void BezierCurveEvent::Stop(platform::Ref<platform::GameObject> go) {
    e.eventType = BezierCurveEventType::Stop;
    e.obj = go;
    QvEventManager::TriggerEvent(e);
}

}  // namespace Quorvel::Events
