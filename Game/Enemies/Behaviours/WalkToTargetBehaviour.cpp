/*
 * Keeps a repeating path search alive from Begin to End, while each update takes one walking step
 * along the path.
 */
#include "Game/Enemies/Behaviours/WalkToTargetBehaviour.h"

#include "Game/Enemies/Behaviours/BehaviourTuning.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* WalkToTargetBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void WalkToTargetBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    NuvraEngine::GameObject* aim = GetTargetObject();
    // Without a target the stored one is left untouched, and the search starts all the same.
    if (NuvraEngine::Object::op_Implicit(aim))
        SetTargetObject(aim);
    StartRepeatingPathSearch();
}

void WalkToTargetBehaviour::End(bool fromSelection)
{
    // Stopped by name, so the string must match the coroutine that the search start launched.
    StopCoroutine(Nuvra::Vorpex::NewString("RepeatTrySearchPath"));
    EnemyBehaviour::End(fromSelection);
}

int32_t WalkToTargetBehaviour::UpdateBehaviour()
{
    // The one case that reports done; no step is taken then.
    if (!canMove)
        return kDone;
    WalkPathStep(false);
    return kRunning;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::WalkToTargetBehaviour, "Game", "WalkToTargetBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(get_Name)
VORPEX_END_CLASS()
