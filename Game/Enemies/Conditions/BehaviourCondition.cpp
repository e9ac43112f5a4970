/*
 * Returns the base kind's display text as a fresh managed string.
 */
#include "Game/Enemies/Conditions/BehaviourCondition.h"

#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
System::String* BehaviourCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }
} // namespace Game
