#pragma once
// Camera components that turn the primary pointer into object-level input for 3D scenes. Each sits
// on the camera whose view it reads, picks with a ray from that camera through the pointer, may
// only pick objects carrying a tag, and is switched on and off or re-tagged through its own record
// on the bus while it is enabled.
//
//   QvClickToHold     pick an object and drag it; static OnSelection / OnUpdate / OnRelease lists
//   QvClickToSelect   press and release on an object; QvClickToSelectEvent OnSelection / OnRelease
//   QvSwipeAndClickController   a tap on an object (Click) or a swipe in one of four directions
//
// Screen positions are pixels with the origin at the top left; "up" for a swipe is up the screen.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvClickToHoldEvent.h"
#include "framework/events/QvClickToSelectEvent.h"
#include "framework/events/QvSwipeAndClickControllerEvent.h"
#include "kit/core/QvCallbackListOf.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace Quorvel::Controllers {

/// What the three controllers share. Scenes set the fields.
class QvPointerController : public platform::Component {
public:
    bool isEnabled = true;
    std::uint32_t layersToHit = platform::Physics::AllLayers;
    bool tagFilter = true;
    std::string tagToFilter;
    platform::Ref<platform::Camera> _camera;  ///< the camera on the same object when left unset

    platform::GameObject* SelectedObject() const { return _selectedObject.Get(); }

    void Awake() override;

protected:
    /// First hit of the ray from the near to the far clip plane through the pointer, no length limit.
    std::optional<platform::RaycastHit> Pick(platform::QueryTriggerInteraction triggers);
    /// Whether the hit passes the tag filter.
    bool Accepts(const platform::RaycastHit& hit) const;
    /// The pointer's world position at the screen depth of `world`.
    glm::vec3 PointerAtDepthOf(const glm::vec3& world) const;

    platform::Ref<platform::GameObject> _selectedObject;
};

class QvClickToHold : public QvPointerController, public Events::IQvEventListener<Events::QvClickToHoldEvent> {
public:
    static Core::QvCallbackListOf<platform::GameObject*> OnSelection;
    static Core::QvCallbackListOf<platform::GameObject*, glm::vec3> OnUpdate;   ///< object, world position
    static Core::QvCallbackListOf<platform::GameObject*, glm::vec3> OnRelease;  ///< object, world position

    QvClickToHold() { tagToFilter = "Draggable"; }

    void OnQvEvent(Events::QvClickToHoldEvent e) override;
    virtual std::optional<platform::RaycastHit> CastRay();

    void OnEnable() override { _connections.Listen<Events::QvClickToHoldEvent>(this); }
    void OnDisable() override { _connections.Clear(); }
    void Update() override;

private:
    Core::QvSubscriptions _connections;
};

class QvClickToSelect : public QvPointerController, public Events::IQvEventListener<Events::QvClickToSelectEvent> {
public:
    QvClickToSelect() { tagToFilter = "Selectable"; }

    void OnQvEvent(Events::QvClickToSelectEvent e) override;
    /// Trigger volumes are picked too.
    virtual std::optional<platform::RaycastHit> CastRay();

    void OnEnable() override { _connections.Listen<Events::QvClickToSelectEvent>(this); }
    void OnDisable() override { _connections.Clear(); }
    void Update() override;

private:
    Core::QvSubscriptions _connections;
};

class QvSwipeAndClickController : public QvPointerController,
                                  public Events::IQvEventListener<Events::QvSwipeAndClickControllerEvent> {
public:
    float minSwipeDistance = 50.0f;  ///< screen pixels

    QvSwipeAndClickController() { tagToFilter = "Swipeable"; }

    void OnQvEvent(Events::QvSwipeAndClickControllerEvent e) override;

    /// The swipe a movement of `delta` screen pixels (+y down) stands for; none on an exact diagonal.
    static std::optional<Events::SwipeType> SwipeFor(glm::vec2 delta);

    void OnEnable() override { _connections.Listen<Events::QvSwipeAndClickControllerEvent>(this); }
    void OnDisable() override { _connections.Clear(); }
    void Update() override;

private:
    glm::vec2 _initialMousePos{0.0f};
    bool _isSwipeDetected = false;
    Core::QvSubscriptions _connections;
};

/// Lets a scene's callbacks switch the hold controllers without a reference to them.
class QvClickToHoldEventDispatcher : public platform::Component {
public:
    void Enable() { Events::QvClickToHoldEvent::EnableClickToHold(true); }
    void Disable() { Events::QvClickToHoldEvent::EnableClickToHold(false); }
    void ChangeTag(std::string tag) { Events::QvClickToHoldEvent::ChangeTag(std::move(tag)); }
};

}  // namespace Quorvel::Controllers
