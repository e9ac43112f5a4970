/*
 * Passes a hit on from a struck enemy to a second one and draws a beam between them. Strike gets
 * the second enemy from PickTarget, deals the scaled damage, plays the sound and stretches the
 * beam over the distance. With no second enemy it returns false before any of this.
 */
#include "Game/Progression/Upgrades/Shot/ChainHitUpgrade.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Run/LevelDatabase.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
EnemyCharacter* ChainHitUpgrade::PickTarget(EnemyCharacter* struck)
{
    const NuvraEngine::Vector3 origin = EnemyRootPosition(struck);
    // The nearest pick is not given Radius, which limits the random pick only.
    if (!RandomInRadius)
        return LevelDatabase::FindNearestOtherEnemy(struck, origin);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(registry))
        return nullptr;
    auto* near = registry->GetEnemiesInRadius(struck, origin.x, origin.y, origin.z, Radius);
    if (near == nullptr || near->GetCount() == 0)
        return nullptr;
    // The index relies on integer Range leaving out its upper bound: three enemies give 0, 1 or 2.
    return (*near)[NuvraEngine::Random::Range(0, near->GetCount())];
}

bool ChainHitUpgrade::Strike(EnemyCharacter* struck, float factor)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(struck))
        return false;
    const NuvraEngine::Vector3 origin = EnemyRootPosition(struck);
    EnemyCharacter* target = PickTarget(struck);
    if (!NuvraEngine::Obj<EnemyCharacter>(target))
        return false;
    // The two factors multiply: DamageFactor 20 with factor 0.5 makes a hit of 10.
    target->TakeHit(
        MakeEffectHit(HitFlag, false, false, HitPayload, ShotTags::kRelicHit, DamageFactor * factor, origin));
    const NuvraEngine::Vector3 along = EnemyRootPosition(target) - origin;
    PlayEffectSound(kChainSound);
    const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
    // Two roots at the same point leave no direction to look along, so the beam keeps the identity
    // rotation and gets length 0.
    const NuvraEngine::Quaternion rotation = length > 0.0f ? NuvraEngine::Quaternion::LookRotation(along)
                                                           : NuvraEngine::Quaternion::get_identity();
    NuvraEngine::GameObject* beam =
        SpawnAt(BeamPrefab, origin + NuvraEngine::Vector3(0.0f, 1.0f, 0.0f) * BeamHeight, rotation);
    // The hit is already dealt, so a beam that did not spawn still counts as a strike.
    if (beam != nullptr)
    {
        NuvraEngine::Transform* shape = beam->get_transform();
        NuvraEngine::Vector3 scale = shape->get_localScale();
        // Only z, the axis LookRotation points at the target, is stretched; a target 4 units away
        // sets it to 4.
        scale.z = length;
        shape->set_localScale(scale);
        NuvraEngine::Object::Destroy(beam, kBeamLifetime);
    }
    return true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChainHitUpgrade, "Game", "ChainHitUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(DamageFactor, kFieldPublic)
    VORPEX_FIELD(Radius, kFieldPublic)
    VORPEX_FIELD(RandomInRadius, kFieldPublic)
    VORPEX_FIELD(BeamHeight, kFieldPublic)
    VORPEX_FIELD(HitFlag, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(BeamPrefab, kFieldPublic)
VORPEX_END_CLASS()
