#include "Game/Enemies/Conditions/OtherTimerCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Conditions/TimerCondition.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* OtherTimerCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void OtherTimerCondition::Init(EnemyCharacter*)
{
    // Before the other behaviour's own start-up its list still holds the
    // shared assets; their timer belongs to no enemy, so it is looked up
    // once the clones are in place.
    timer = NuvraEngine::Object::op_Implicit(other) && other->initialised ? TimerCondition::FirstOf(other) : nullptr;
}

bool OtherTimerCondition::Evaluate(EnemyBehaviour*)
{
    if (timer == nullptr && NuvraEngine::Object::op_Implicit(other) && other->initialised)
        timer = TimerCondition::FirstOf(other);
    if (timer == nullptr)
        return false;
    return timer->Evaluate(other);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OtherTimerCondition, "Game", "OtherTimerCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(other, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
