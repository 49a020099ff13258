#pragma once
// HUD pictures drawn in code: coins, the tutorial hands, button faces, bars, icons. Each call with
// the same arguments returns the same shared image, so every widget using it shares one texture.
// The pixels are painted the first time the picture is drawn (see platform/render/Image.h), so a
// picture on a screen nobody opens costs nothing.

#include "platform/render/Image.h"

#include <glm/glm.hpp>

namespace tarnhold::content::art {

/// A gold coin with a rim and a stamped star.
platform::Sprite CoinSprite();
/// A pointing hand (index finger up) for the tapping hint.
platform::Sprite TapHandSprite();
/// An open hand for the dragging hint.
platform::Sprite DragHandSprite();
/// A rounded rectangle filled with the colour, for buttons and panels (corner radius in pixels of
/// a 128 x 64 image).
platform::Sprite RoundedRect(glm::u8vec4 fill, glm::u8vec4 border);
/// A square card with a wide border, for result panels that are about as tall as they are wide.
platform::Sprite PanelSprite(glm::u8vec4 fill, glm::u8vec4 border);
/// A plain white pixel; tint it with the widget's colour.
platform::Sprite WhiteSprite();
/// A fully transparent picture, for an image that shows nothing until it is given a sprite.
platform::Sprite ClearSprite();
/// Sound on / off, a speaker with waves or with a cross.
platform::Sprite SoundOnSprite();
platform::Sprite SoundOffSprite();
/// Two (or three) play triangles for the speed control.
platform::Sprite FastForwardSprite();
/// A shop bag, for the shop button.
platform::Sprite ShopSprite();
/// A play-advertisement badge (a screen with a triangle), for the rewarded buttons.
platform::Sprite AdBadgeSprite();
/// The small icon of a tower kind for the purchase buttons.
platform::Sprite AgentIconSprite();
platform::Sprite DinoIconSprite();
/// A round picture of an environment (1 meadow, 2 desert, 3 snow; others grey).
platform::Sprite EnvironmentIconSprite(int environmentId);
/// A star for the result panels.
platform::Sprite StarSprite();

}  // namespace tarnhold::content::art
