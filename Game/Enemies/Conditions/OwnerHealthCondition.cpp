/*
 * Compares the owner's health at the moment of asking with a fixed threshold; no earlier value is
 * kept.
 */
#include "Game/Enemies/Conditions/OwnerHealthCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* OwnerHealthCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool OwnerHealthCondition::Evaluate(EnemyBehaviour* behaviour)
{
    EnemyCharacter* owner = behaviour->get_Owner();
    if (!NuvraEngine::Object::op_Implicit(owner))
        return false;
    const float current = owner->health->current;
    // The threshold is in the units of current, not a share of a maximum. Both modes include
    // equality: at threshold 50, a health of exactly 50 holds in either, 49 only in the at-most
    // mode.
    return mode == kAtLeast ? current >= threshold : current <= threshold;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OwnerHealthCondition, "Game", "OwnerHealthCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(threshold, kFieldPublic)
VORPEX_END_CLASS()
