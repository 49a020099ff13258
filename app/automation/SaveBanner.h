#pragma once
// A strip across the top of the screen that tells the player when progress cannot be saved (full
// disk, read-only folder, a save from a newer version), with the store's own reason. It lives
// across scene loads and hides itself once the store saves again.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace tarnhold::app {

class SaveBanner : public platform::Component {
public:
    /// Builds the banner on its own canvas above everything else, kept across scene loads.
    static SaveBanner& Create();

    void Update() override;

private:
    platform::Ref<platform::GameObject> m_strip;
    platform::Ref<platform::Text> m_text;
};

}  // namespace tarnhold::app
