/*
 * Reads the state of the owner's guard each time it is asked, so the answer changes as soon as the
 * guard does.
 */
#include "Game/Enemies/Conditions/OwnerGuardCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* OwnerGuardCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool OwnerGuardCondition::Evaluate(EnemyBehaviour* behaviour)
{
    EnemyCharacter* owner = behaviour->get_Owner();
    if (!NuvraEngine::Object::op_Implicit(owner))
        return false;
    // The guard is reached directly, so an owner must have one before its conditions are asked.
    // With invert set, a lowered guard gives true != false, which holds.
    return invert != owner->guard->get_Up();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OwnerGuardCondition, "Game", "OwnerGuardCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(invert, kFieldPublic)
VORPEX_END_CLASS()
