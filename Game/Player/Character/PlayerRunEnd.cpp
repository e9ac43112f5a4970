// The player's run-end event: it starts with one shared empty handler, so
// raising it never needs a test for a missing list, and enemies join and
// leave it as they are enabled and disabled.

#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Made once on first use; static storage, where the collector sees it.
PlayerEvent* s_EmptyRunEndHandler = nullptr;
} // namespace

PlayerEvent* EmptyRunEndHandler()
{
    if (s_EmptyRunEndHandler == nullptr)
        s_EmptyRunEndHandler = static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
            PlayerEvent::VorpexClass(), nullptr,
            PlayerCharacter::VorpexClass()->FindMethod("NoRunEndSubscriber", 0, Nuvra::Vorpex::kFindMethodStaticOnly)));
    return s_EmptyRunEndHandler;
}

void PlayerCharacter::add_onRunEnd(PlayerEvent* handler)
{
    onRunEnd = static_cast<PlayerEvent*>(System::Delegate::Combine(onRunEnd, handler));
}

void PlayerCharacter::remove_onRunEnd(PlayerEvent* handler)
{
    onRunEnd = static_cast<PlayerEvent*>(System::Delegate::Remove(onRunEnd, handler));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerEvent, "Game", "PlayerEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
