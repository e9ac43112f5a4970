/*
 * Registers the concrete condition kinds in one pass, by calling VorpexClass() on each class and
 * dropping the result. The calls are made for their effect alone, and nothing here creates or asks
 * a condition.
 */
#include "Game/Enemies/Conditions/ConditionClasses.h"

#include "Game/Enemies/Conditions/ChanceCondition.h"
#include "Game/Enemies/Conditions/DeathListCondition.h"
#include "Game/Enemies/Conditions/HasTargetCondition.h"
#include "Game/Enemies/Conditions/OtherBehaviourCondition.h"
#include "Game/Enemies/Conditions/OtherTimerCondition.h"
#include "Game/Enemies/Conditions/OwnerCanActCondition.h"
#include "Game/Enemies/Conditions/OwnerEffectCondition.h"
#include "Game/Enemies/Conditions/OwnerGuardCondition.h"
#include "Game/Enemies/Conditions/OwnerHealthCondition.h"
#include "Game/Enemies/Conditions/OwnerShieldCondition.h"
#include "Game/Enemies/Conditions/SharedChoiceCondition.h"
#include "Game/Enemies/Conditions/SightCondition.h"
#include "Game/Enemies/Conditions/TargetDistanceCondition.h"
#include "Game/Enemies/Conditions/TargetNearPlayerCondition.h"

namespace Game
{
// Adding a kind takes three steps: its own VORPEX_BEGIN_CLASS block, its include above and a line
// in this function. Without the line, this pass does not register the kind, although the rest of
// its code still compiles.
void RegisterConditionClasses()
{
    // The base and the timer are registered with the behaviour base.
    OwnerEffectCondition::VorpexClass();
    TargetDistanceCondition::VorpexClass();
    OwnerHealthCondition::VorpexClass();
    OtherBehaviourCondition::VorpexClass();
    OtherTimerCondition::VorpexClass();
    DeathListCondition::VorpexClass();
    ChanceCondition::VorpexClass();
    SharedChoiceCondition::VorpexClass();
    OwnerShieldCondition::VorpexClass();
    OwnerGuardCondition::VorpexClass();
    SightCondition::VorpexClass();
    OwnerCanActCondition::VorpexClass();
    HasTargetCondition::VorpexClass();
    TargetNearPlayerCondition::VorpexClass();
}
} // namespace Game
