/*
 * Turns a strike's collider on or off and keeps the last state asked for, caching the collider
 * once found.
 */
#include "Game/Enemies/Behaviours/Strikes/StrikeZone.h"

#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void StrikeZone::SetArmed(bool value)
{
    // Stored before the lookup, so get_IsArmed reports the requested state even on an object
    // without a collider.
    armed = value;
    if (!NuvraEngine::Obj<NuvraEngine::Collider>(zoneCollider))
        zoneCollider = GetComponent<NuvraEngine::Collider>();
    if (NuvraEngine::Obj<NuvraEngine::Collider>(zoneCollider))
        zoneCollider->set_enabled(value);
    // Arming an already armed zone plays the sound again; disarming is silent.
    if (value && armSound != nullptr)
        SoundFacade::Play(armSound, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StrikeZone, "Game", "StrikeZone", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(armSound, kFieldPublic)
    VORPEX_FIELD(zoneCollider, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetArmed)
    VORPEX_METHOD(get_IsArmed)
VORPEX_END_CLASS()
