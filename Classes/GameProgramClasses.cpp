#include "Classes/GameProgramClasses.h"

#include "Game/GameClasses.h"
#include "Kits/Kite/RegisterKiteClasses.h"
#include "Kits/Kite/Render/KiteEngineDrawBackend.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Kits/Social/SocialClasses.h"

namespace Nuvra
{
void RegisterGameProgramClasses()
{
    RegisterKiteClasses();
    ::Social::RegisterSocialClasses();
    Game::RegisterGameClasses();
    // The toolkit's panels draw through engine renderers in the game; the
    // backend's hidden objects go before the graphics device does.
    InstallKiteDrawBackend();
    auto& cleanup = GetGlobalCallbacks().m_EngineCleanupEarly;
    if (!cleanup.Contains(&UninstallKiteDrawBackend))
        cleanup.Register(&UninstallKiteDrawBackend);
}
} // namespace Nuvra
