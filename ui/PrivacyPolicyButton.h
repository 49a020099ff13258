#pragma once
// PrivacyPolicyButton: opens the publisher SDK's privacy and consent screen. The Button on this
// component's object calls PrivacyPolicyBtn() (attached when the component wakes); give the object
// the name "PrivacyPolicyButton".

#include "platform/core/Component.h"

namespace tarnhold {

class PrivacyPolicyButton final : public platform::Component {
public:
    void PrivacyPolicyBtn();
    void Awake() override;
};

}  // namespace tarnhold
