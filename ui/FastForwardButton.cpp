/*
 * Steps the shared speed factor on the GameManager and tells listeners about it. Both press
 * handlers go through Advance and differ only in the hub event they raise afterwards.
 */
#include "ui/FastForwardButton.h"

#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "platform/ui/Button.h"
#include "ui/UiSupport.h"

namespace tarnhold {

int FastForwardButton::NextSpeed(int current) {
    switch (current) {
        case 1: return 2;
        case 2: return 3;
        // Takes 3 back to 1, and also brings a stray value such as 0 or 7 into the cycle.
        default: return 1;
    }
}

bool FastForwardButton::Advance(const char* what) {
    GameManager* gm = uisupport::Controller(*this, what);
    if (!gm) return false;
    gm->FastForward = NextSpeed(gm->FastForward);
    return true;
}

void FastForwardButton::FastForwardButtonPressed() {
    // The factor is changed before the event goes out, so listeners read the new value; without a
    // controller no event is raised.
    if (!Advance("the battle speed change")) return;
    if (GameplayEvents* hub = uisupport::Hub(*this, "OnFastForwardValueChanged")) hub->FastForwardValueChanged();
}

void FastForwardButton::FastSpawningButtonPressed() {
    if (!Advance("the spawning speed change")) return;
    if (GameplayEvents* hub = uisupport::Hub(*this, "OnFastSpawningValueChanged")) hub->FastSpawningValueChanged();
}

void FastForwardButton::Awake() {
    uisupport::Listen(GetComponent<platform::Button>(), *this, &FastForwardButton::FastForwardButtonPressed);
    uisupport::Bind(*this, "FastForwardButtonPressed", &FastForwardButton::FastForwardButtonPressed);
    uisupport::Bind(*this, "FastSpawningButtonPressed", &FastForwardButton::FastSpawningButtonPressed);
}

}  // namespace tarnhold
