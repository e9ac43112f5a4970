/*
 * Hands an enemy's turn to its linked behaviour by raising that behaviour's running flag, and
 * registers the class's fields and methods with the scripting runtime.
 */
#include "Game/Enemies/EnemyBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
void EnemyBehaviour::StartLinkedBehaviour()
{
    if (NuvraEngine::Object::op_Implicit(linkedBehaviour))
    {
        // Only the flag changes: the linked attack counter keeps its value, so a caller wanting a
        // fresh count calls ResetAttackCounter itself.
        linkedBehaviour->running = true;
        return;
    }
    // The copy outlives the temporary UTF-8 conversion, which ends with this statement.
    const std::string name(Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("No linked behaviour on " + name).c_str()));
}
} // namespace Game

// Running state, hit record and current counter are marked not serialized; the initial counter is
// stored, so ResetAttackCounter can restore from it.
VORPEX_BEGIN_CLASS(Game::EnemyBehaviour, "Game", "EnemyBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(running, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(difficultyDamage, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseDamage, kFieldPublic)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(attackCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialAttackCounter, kFieldPublic)
    VORPEX_FIELD(linkedBehaviour, kFieldPublic)
    VORPEX_FIELD(muted, kFieldPublic)
    VORPEX_METHOD(get_IsRunning)
    VORPEX_METHOD(SetDifficultyDamage)
    VORPEX_METHOD(ResetAttackCounter)
    VORPEX_METHOD(StartLinkedBehaviour)
VORPEX_END_CLASS()
