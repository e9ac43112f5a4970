/*
 * Reads the owner through the behaviour and passes on its get_CanAct() answer, flipped when invert
 * is set.
 */
#include "Game/Enemies/Conditions/OwnerCanActCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* OwnerCanActCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool OwnerCanActCondition::Evaluate(EnemyBehaviour* behaviour)
{
    EnemyCharacter* owner = behaviour->get_Owner();
    if (!NuvraEngine::Object::op_Implicit(owner))
        return false;
    // On two bools, != flips the right side when invert is true. The missing owner was answered
    // above, so it gives false even when inverted.
    return invert != owner->get_CanAct();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OwnerCanActCondition, "Game", "OwnerCanActCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(invert, kFieldPublic)
VORPEX_END_CLASS()
