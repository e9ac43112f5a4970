#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/World/DeathBlastZone.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void DeathBlastUpgrade::OnEnemyKilled(EnemyCharacter* enemy)
{
    NuvraEngine::Obj<NuvraEngine::GameObject> prefab = ZonePrefab;
    if (!prefab || enemy == nullptr || !NuvraEngine::Object::op_Implicit(prefab->GetComponent<DeathBlastZone>()))
        return;
    NuvraEngine::Transform* body = NuvraEngine::Object::op_Implicit(enemy->bodyTransform) ? enemy->bodyTransform
                                                                                           : enemy->get_transform();
    auto* zone = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(prefab.Get(), body->get_position(), body->get_rotation()));
    zone->GetComponent<DeathBlastZone>()->Init(this);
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
