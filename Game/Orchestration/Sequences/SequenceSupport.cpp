/*
 * Stateless helpers for scripted sequences that differ in how they treat a missing object.
 * Activation tests the object and skips it, while the others dereference through Obj and raise the
 * error in their caller.
 */
#include "Game/Orchestration/Sequences/SequenceSupport.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game::Sequences
{
using NuvraEngine::Obj;

void SetObjectActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject> live = object)
        live->SetActive(active);
}

PlayerCharacter* RequirePlayer()
{
    Obj<PlayerCharacter> player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    // Calling the arrow operator by hand makes Obj check here, not at the caller's first use.
    return player.operator->();
}

float PlayerDeltaTime(PlayerCharacter* player)
{
    return NuvraEngine::Time::get_deltaTime() * Obj<PlayerCharacter>(player)->get_TimeFactor();
}

void BeginCurve(CurveMover* curve)
{
    Obj<CurveMover>(curve)->BeginSequence();
}

void EndCurve(CurveMover* curve)
{
    Obj<CurveMover>(curve)->EndSequence();
}
} // namespace Game::Sequences
