#include "Classes/GameProgramClasses.h"

#include "Game/GameClasses.h"
#include "Platform/Kite/RegisterKiteClasses.h"
#include "Platform/Social/SocialClasses.h"

namespace Nuvra
{
void RegisterGameProgramClasses()
{
    RegisterKiteClasses();
    ::Social::RegisterSocialClasses();
    Game::RegisterGameClasses();
}
} // namespace Nuvra
