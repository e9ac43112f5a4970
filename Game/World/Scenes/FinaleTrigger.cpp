/*
 * Passes trigger entries on to the finale director once they prove to come from the player. The
 * registry is asked on each entry, so the comparison is made against whichever player it holds at
 * that moment.
 */
#include "Game/World/Scenes/FinaleTrigger.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Scenes/FinaleDirector.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void FinaleTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(other) || !NuvraEngine::Object::op_Implicit(registry) ||
        !NuvraEngine::Object::op_Implicit(registry->GetPlayer()))
        return;
    if (other->get_gameObject() != registry->GetPlayerObject())
        return;
    // The director is a reference that may be unset or destroyed; the entry then starts nothing.
    if (NuvraEngine::Object::op_Implicit(director))
        director->Begin();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FinaleTrigger, "Game", "FinaleTrigger", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(director, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
