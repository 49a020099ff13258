/*
 * Hands a press straight to the publisher SDK; Awake attaches the handler to the object's Button
 * and also binds it by name.
 */
#include "ui/PrivacyPolicyButton.h"

#include "platform/ui/Button.h"
#include "services/PublisherSdk.h"
#include "ui/UiSupport.h"

namespace tarnhold {

void PrivacyPolicyButton::PrivacyPolicyBtn() { PublisherSdk::Instance().OpenSettingsScreen(); }

void PrivacyPolicyButton::Awake() {
    uisupport::Listen(GetComponent<platform::Button>(), *this, &PrivacyPolicyButton::PrivacyPolicyBtn);
    uisupport::Bind(*this, "PrivacyPolicyBtn", &PrivacyPolicyButton::PrivacyPolicyBtn);
}

}  // namespace tarnhold
