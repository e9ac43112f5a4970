/*
 * Takes the existence of the owner's shield bar object as the sign of a shield, and reads no
 * shield amount.
 */
#include "Game/Enemies/Conditions/OwnerShieldCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* OwnerShieldCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool OwnerShieldCondition::Evaluate(EnemyBehaviour* behaviour)
{
    EnemyCharacter* owner = behaviour->get_Owner();
    if (!NuvraEngine::Object::op_Implicit(owner))
        return false;
    // A destroyed bar converts to false just as an unset one does, so either reads as unshielded.
    // The owner's health part must be set, as it is reached without a test.
    const bool shielded = NuvraEngine::Object::op_Implicit(owner->health->shieldBar);
    return mode == kWhileShielded ? shielded : !shielded;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OwnerShieldCondition, "Game", "OwnerShieldCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
VORPEX_END_CLASS()
