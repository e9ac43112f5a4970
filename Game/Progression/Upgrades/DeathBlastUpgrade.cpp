/*
 * Spawns a damage zone where an enemy died. The kill hook passes the enemy to PlaceZone, which
 * takes the position and rotation of its body, spawns the prefab there and hands this upgrade to
 * the zone as the source of its settings.
 */
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
DeathBlastZone* DeathBlastUpgrade::PlaceZone(EnemyCharacter* enemy)
{
    // The enemy must still be a live object, because its transform is read below.
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy))
        return nullptr;
    NuvraEngine::Transform* body = enemy->get_BodyTransform();
    // An enemy without a live body transform gives its own transform instead.
    if (!NuvraEngine::Object::op_Implicit(body))
        body = enemy->get_transform();
    NuvraEngine::GameObject* made = SpawnAt(ZonePrefab, body->get_position(), body->get_rotation());
    DeathBlastZone* zone = made != nullptr ? made->GetComponent<DeathBlastZone>() : nullptr;
    if (zone == nullptr)
    {
        // A prefab that spawned but carries no zone is destroyed, so no inert object stays in the
        // scene.
        if (made != nullptr)
            NuvraEngine::Object::Destroy(made);
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("Death blast: its zone prefab is missing or has no zone; no zone placed"));
        return nullptr;
    }
    // Init runs before the zone is returned, so a caller receives it already set up.
    zone->Init(this);
    return zone;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DeathBlastUpgrade, "Game", "DeathBlastUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(ZonePrefab, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(TickInterval, kFieldPublic)
    VORPEX_FIELD(Lifetime, kFieldPublic)
    VORPEX_FIELD(ZoneRadius, kFieldPublic)
    VORPEX_METHOD(OnEnemyKilled)
VORPEX_END_CLASS()
