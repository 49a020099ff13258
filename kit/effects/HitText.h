#pragma once
// A floating hit text: it hops up from where it was placed, spreads sideways by up to 100 interface
// units either way, grows a little and fades, then destroys its own object.
//
// Interface space here has +y down (platform/ui/RectTransform.h), so "up" on screen is toward
// smaller y: the text rises 80 units with a hop of 20 above its path.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace Quorvel::Effects {

class HitText : public platform::Component {
public:
    platform::Ref<platform::Text> text;  ///< set by the template
    float duration = 0.5f;               ///< seconds of the hop

    virtual void PlayEffect();
    virtual void SetText(std::string txtToSet);

    /// How far the text rises and hops, interface units.
    static constexpr float kRise = 80.0f;
    static constexpr float kHopHeight = 20.0f;
    /// The sideways spread drawn for each text, either way, interface units.
    static constexpr float kSpread = 100.0f;

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::Effects
