/*
 * Turns the presence of the behaviour's target object into the start answer, keeping no state of
 * its own.
 */
#include "Game/Enemies/Conditions/HasTargetCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
System::String* HasTargetCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool HasTargetCondition::Evaluate(EnemyBehaviour* behaviour)
{
    // Fetched anew on every call, so a changed target counts at once; a destroyed object converts
    // to false.
    return NuvraEngine::Object::op_Implicit(behaviour->GetTargetObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HasTargetCondition, "Game", "HasTargetCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
