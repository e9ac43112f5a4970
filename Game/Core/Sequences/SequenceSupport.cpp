/*
 * Small helpers for sequences: switching an object on or off, reaching the player through the
 * entity registry, scaling frame time by that player's own factor, and starting or ending a camera
 * curve by message.
 */
#include "Game/Core/Sequences/SequenceSupport.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game::Sequences
{
using NuvraEngine::Obj;

void SetObjectActive(NuvraEngine::GameObject* object, bool active)
{
    // A null or destroyed object tests false here and is passed over silently.
    if (Obj<NuvraEngine::GameObject> live = object)
        live->SetActive(active);
}

PlayerCharacter* RequirePlayer()
{
    Obj<PlayerCharacter> player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    return player.operator->();
}

float PlayerDeltaTime(PlayerCharacter* player)
{
    // With a time factor of 0.5, a frame of 0.02 s counts as 0.01 s for this player.
    return NuvraEngine::Time::get_deltaTime() * Obj<PlayerCharacter>(player)->get_TimeFactor();
}

namespace
{
// The curve component answers by name, so the sequence holds any
// behaviour that plays a camera curve.
void SendToCurve(NuvraEngine::ScriptBehaviour* curve, const char* message)
{
    Obj<NuvraEngine::ScriptBehaviour> live = curve;
    live->SendMessage(Nuvra::Vorpex::NewString(message));
}
} // namespace

void BeginCurve(NuvraEngine::ScriptBehaviour* curve)
{
    SendToCurve(curve, "BeginSequence");
}

void EndCurve(NuvraEngine::ScriptBehaviour* curve)
{
    SendToCurve(curve, "EndSequence");
}
} // namespace Game::Sequences
