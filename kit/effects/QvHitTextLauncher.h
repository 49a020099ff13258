#pragma once
// Shows a HitText for every QvHitTextEvent while enabled: the world point is turned into a screen
// point with the main camera, and a text built from `hitTextTemplate` under `parent` is placed
// there, given the text and played.

#include "framework/events/IQvEventListener.h"
#include "framework/events/QvHitTextEvent.h"
#include "kit/core/QvSubscriptions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"

namespace Quorvel::Effects {

class QvHitTextLauncher : public platform::Component, public Events::IQvEventListener<Events::QvHitTextEvent> {
public:
    platform::Template hitTextTemplate;        ///< builds an interface object carrying a HitText
    platform::Ref<platform::GameObject> parent;  ///< where new texts go (an interface object)

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnQvEvent(Events::QvHitTextEvent e) override;

private:
    platform::Ref<platform::Camera> _mainCamera;
    Core::QvSubscriptions _connections;
    bool _reportedCamera = false;
    bool _reportedTemplate = false;
};

}  // namespace Quorvel::Effects
