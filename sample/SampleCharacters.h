#pragma once
// The sample's characters are plain discs in a colour of their own: the character module only
// needs to be told what the icon names in the definitions stand for.

#include "platform/render/Image.h"

#include <string_view>

namespace sample {

/// Says what the sample's icon names stand for; call before the character definitions are read.
void UseSampleCharacterArt();
/// The icon of the character definition's icon name (a grey disc for a name the sample lacks).
platform::Sprite CharacterIcon(std::string_view iconName);

}  // namespace sample
