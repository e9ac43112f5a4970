/*
 * Answers from the number of live entries in the owner's destroyOnDeath list, which it prunes on
 * the way. Asking is therefore not a pure read: it edits a list that belongs to the owner.
 */
#include "Game/Enemies/Conditions/DeathListCondition.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
System::String* DeathListCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool DeathListCondition::Evaluate(EnemyBehaviour* behaviour)
{
    EnemyCharacter* owner = behaviour->get_Owner();
    // A missing list answers false in both modes; it does not count as an empty one.
    if (!NuvraEngine::Object::op_Implicit(owner) || owner->destroyOnDeath == nullptr)
        return false;
    EnemyCharacter::GameObjectList* list = owner->destroyOnDeath;
    // Backwards, so removing an entry never skips the next one.
    for (int32_t at = list->GetCount() - 1; at >= 0; --at)
    {
        if (!NuvraEngine::Object::op_Implicit((*list)[at]))
            ListRemoveAt(list, at);
    }
    const bool empty = list->GetCount() == 0;
    // With one live and one destroyed entry, the count falls from 2 to 1, so mode 0 holds and mode
    // 1 does not.
    return mode == kWhileAny ? !empty : empty;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeathListCondition, "Game", "DeathListCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
VORPEX_END_CLASS()
