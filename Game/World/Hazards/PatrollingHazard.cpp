/*
 * Moves a hazard round its loop by elapsed time alone and puts a named periodic hit on enemies
 * that enter its trigger. Update adds frame time to elapsed and PositionAt turns that total into a
 * place, so no current segment is stored. OnTriggerEnter builds a new effect from hit, which Awake
 * may have filled, unless the enemy's running effect could be restarted.
 */
#include "Game/World/Hazards/PatrollingHazard.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Vector3;

void PatrollingHazard::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    points = Nuvra::Vorpex::New<System::Collections::Generic::List<Vector3>>();
}

void PatrollingHazard::Awake()
{
    if (hit.damage == 0.0f && hitDamage > 0.0f)
        hit.damage = hitDamage;
}

// With 3 points, segmentTime 2 and time 5, next is floor(3.5) % 3 = 0, previous is 2 and the blend
// is 1 / 2: halfway from the last point back to the first. The list must not be empty and
// segmentTime must be above 0; Update checks both before calling.
Vector3 PatrollingHazard::PositionAt(float time)
{
    const int32_t count = points->GetCount();
    const int32_t next = static_cast<int32_t>(std::floor(time / segmentTime + 1.0f)) % count;
    const int32_t previous = (next - 1 + count) % count;
    return Vector3::Lerp((*points)[previous], (*points)[next], std::fmod(time, segmentTime) / segmentTime);
}

void PatrollingHazard::Update()
{
    // Time runs on even while the loop is empty, so points added later are joined partway round.
    elapsed += NuvraEngine::Time::get_deltaTime();
    // No loop, or no time per segment: the hazard stays where it stands.
    if (points == nullptr || points->GetCount() == 0 || !(segmentTime > 0.0f))
        return;
    get_transform()->set_position(PositionAt(elapsed));
}

void PatrollingHazard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!NuvraEngine::Object::op_Implicit(other) || !other->CompareTag(Nuvra::Vorpex::NewString(Names::kEnemyTag)))
        return;
    // The enemy's own collider, else one of its parts below it.
    EnemyCharacter* enemy = other->GetComponent<EnemyCharacter>();
    if (!NuvraEngine::Object::op_Implicit(enemy))
        enemy = other->GetComponentInParent<EnemyCharacter>();
    if (!NuvraEngine::Object::op_Implicit(enemy))
        return;
    System::String* name = Nuvra::Vorpex::NewString(kEffectName);
    if (enemy->RestartTimedEffect(name))
        return;
    enemy->RegisterHitEffect(PeriodicHitEffect::New(name, hit, hitInterval, kEffectDuration), false, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PatrollingHazard, "Game", "PatrollingHazard", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(points, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(hitInterval, kFieldPublic)
    VORPEX_FIELD(segmentTime, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitDamage, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
