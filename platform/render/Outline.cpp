/*
 * Joins the registry's outline list on enable and leaves it on disable, handing over the same
 * m_registrySlot both times.
 */
#include "platform/render/Outline.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void Outline::OnEnable() { RenderRegistry::Join(RenderRegistry::Outlines(), *this, m_registrySlot); }
void Outline::OnDisable() { RenderRegistry::Leave(RenderRegistry::Outlines(), m_registrySlot, &Outline::m_registrySlot); }

}  // namespace platform
