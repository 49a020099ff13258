/*
 * Puts one texture on a list of renderers at start, through a property block kept in the
 * component.
 */
#include "units/ChangeBasemap.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "units/TexturesManager.h"

namespace tarnhold {

void ChangeBasemap::Start() { ChangeTexture(); }

void ChangeBasemap::ChangeTexture() { ShowTexture(_propertyBlock, texture, renderers); }

void ChangeBasemap::AssignRenderer() {
    // Emptied first so that a repeated call leaves no duplicates.
    renderers.clear();
    for (platform::Renderer* r : GetGameObject().GetComponentsInChildren<platform::Renderer>(true)) renderers.emplace_back(r);
}

}  // namespace tarnhold
