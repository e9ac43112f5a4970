#include "Game/Enemies/Conditions/ChanceCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Random/RandomSlotTable.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
System::String* ChanceCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void ChanceCondition::Init(EnemyCharacter* owner)
{
    passed = false;
    table = NuvraEngine::Object::op_Implicit(owner) ? owner->drawTable : nullptr;
    if (table == nullptr)
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("A chance condition has no enemy draw table; it never holds."));
        return;
    }
    key = table->CreateChanceKey(percent);
    // The first draw is made now and read one interval later, so a fresh
    // condition fails during its first interval.
    Redraw(NuvraEngine::Time::get_time());
}

void ChanceCondition::Redraw(float now)
{
    nextDrawTime = now + interval;
    table->StartRest(key, interval);
}

bool ChanceCondition::Evaluate(EnemyBehaviour*)
{
    if (passed)
        return true;
    if (table == nullptr)
        return false;
    // The draw is read before it is renewed: renewed first, a draw that has
    // just become readable would be replaced by one that is not, and a
    // condition asked every frame would never pass. A failed draw is
    // replaced once its interval is over.
    passed = table->GetRoll(key) <= percent;
    const float now = NuvraEngine::Time::get_time();
    if (!passed && now > nextDrawTime)
        Redraw(now);
    return passed;
}

void ChanceCondition::OnBehaviourEnded(EnemyCharacter*)
{
    passed = false;
    if (table != nullptr)
        Redraw(NuvraEngine::Time::get_time());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChanceCondition, "Game", "ChanceCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(percent, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(nextDrawTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(table, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(key, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(passed, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
