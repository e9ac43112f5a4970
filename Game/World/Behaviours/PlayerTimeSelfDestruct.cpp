/*
 * Adds up frame time scaled by the player's time factor and destroys the object once the sum
 * exceeds the lifetime. With lifetime 2 and a steady factor of 0.5 it lasts about 4 seconds of
 * game time.
 */
#include "Game/World/Behaviours/PlayerTimeSelfDestruct.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void PlayerTimeSelfDestruct::Update()
{
    PlayerCharacter* player = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    elapsed += NuvraEngine::Obj<PlayerCharacter>(player)->get_TimeFactor() * NuvraEngine::Time::get_deltaTime();
    // The comparison is strict, so a lifetime of 0 survives frames in which the player's time
    // stands still.
    if (elapsed > lifetime)
        NuvraEngine::Object::Destroy(get_gameObject());
}

void PlayerTimeSelfDestruct::DestroyNow() { NuvraEngine::Object::Destroy(get_gameObject()); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerTimeSelfDestruct, "Game", "PlayerTimeSelfDestruct", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(DestroyNow)
    VORPEX_METHOD(Idle)
VORPEX_END_CLASS()
