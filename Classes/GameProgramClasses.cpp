#include "Classes/GameProgramClasses.h"

#include "Game/GameClasses.h"
#include "Platform/Kite/RegisterKiteClasses.h"
#include "Platform/Kite/Render/KiteEngineDrawBackend.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Platform/Social/SocialClasses.h"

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
