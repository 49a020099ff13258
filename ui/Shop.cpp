#include "ui/Shop.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "ui/UiSupport.h"

namespace tarnhold {

// Scene switches run at the end of the frame: the control that asked is still inside its click.
void Shop::ShopOpen() { platform::Engine::Current().Scenes().LoadSceneAsync(kShopScene); }
void Shop::AddCoin(int c) { uisupport::AddToStorageCash(c); }
void Shop::VipBtn(int c) { uisupport::AddToStorageCash(c); }
void Shop::Back() { platform::Engine::Current().Scenes().LoadSceneAsync(kGameplayScene); }

}  // namespace tarnhold
