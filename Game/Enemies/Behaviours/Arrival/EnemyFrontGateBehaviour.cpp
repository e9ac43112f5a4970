/*
 * Gates the start on two tests in turn, the game clock and then the target's direction, and
 * computes both afresh on each call, so the answer can change while the enemy turns.
 */
#include "Game/Enemies/Behaviours/Arrival/EnemyFrontGateBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

void EnemyFrontGateBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    waitTime = 1.0f;
}

System::String* EnemyFrontGateBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

bool EnemyFrontGateBehaviour::CanStart()
{
    if (waitTime <= 0.0f)
        return false;
    // The strict comparison still refuses at the exact end: a wait of 1 and an offset of 0.5
    // refuse up to and including 1.5.
    if (NuvraEngine::Time::get_time() <= waitTime + waitOffset)
        return false;
    return !IsTargetBehind();
}

bool EnemyFrontGateBehaviour::IsTargetBehind()
{
    const Vector3 aim = GetTargetPosition();
    const Vector3 own = get_transform()->get_position();
    // Equal heights cancel out, so a target on a ledge is judged by its ground direction alone.
    const Vector3 toTarget = Vector3::Normalize(Vector3(aim.x, 1.0f, aim.z) - Vector3(own.x, 1.0f, own.z));
    const float facing = Vector3::Dot(toTarget, get_transform()->get_forward());
    return facing >= -1.0f && facing <= 0.0f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyFrontGateBehaviour, "Game", "EnemyFrontGateBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(waitTime, kFieldPublic)
VORPEX_FIELD(waitOffset, kFieldPublic)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(IsTargetBehind)
VORPEX_END_CLASS()
