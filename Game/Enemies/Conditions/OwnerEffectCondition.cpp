/*
 * Lets the behaviour look for effectKind on its owner and applies invert to the result; the
 * condition itself remembers nothing between calls.
 */
#include "Game/Enemies/Conditions/OwnerEffectCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* OwnerEffectCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool OwnerEffectCondition::Evaluate(EnemyBehaviour* behaviour)
{
    // Tested before invert is applied: otherwise an inverted condition could hold for an owner
    // that is gone, since it has no effect either.
    if (!NuvraEngine::Object::op_Implicit(behaviour->get_Owner()))
        return false;
    return invert != behaviour->OwnerHasEffect(effectKind);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OwnerEffectCondition, "Game", "OwnerEffectCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(effectKind, kFieldPublic)
    VORPEX_FIELD(invert, kFieldPublic)
VORPEX_END_CLASS()
