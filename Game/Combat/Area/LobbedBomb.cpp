/*
 * Flies a bomb along a curve fixed at launch and turns its arrival into one blast. Launch copies
 * the numbers it needs from the skill record, builds the curve and the hit, and starts the Fly
 * coroutine; Fly moves the transform frame by frame and ends by calling Explode. The transform's
 * position is the shared state: the blast centre and the damage distances are both read from it,
 * so it has to be at the landing point before Explode runs.
 */
#include "Game/Combat/Area/LobbedBomb.h"

#include "Game/Combat/Area/AreaFalloff.h"
#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Combat/Skills/LobbedShotSkill.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// A cubic Bezier curve: the four weights add up to 1, so t 0 gives p[0] and t 1 gives p[3]. At t
// 0.5 they are 0.125, 0.375, 0.375 and 0.125, so an arc height of 4 lifts the bomb 3 above level
// end points.
Vector3 Cubic(const System::ArrayOf<Vector3>& p, float t)
{
    const float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * t * u * u) + p[2] * (3.0f * t * t * u) + p[3] * (t * t * t);
}
} // namespace

void LobbedBomb::Launch(LobbedShotSkill* settings)
{
    InputController* input = InputController::get_Instance();
    System::Collections::Generic::List<Vector3>* aimPoints = input != nullptr ? input->get_TargetPoints() : nullptr;
    if (settings == nullptr || aimPoints == nullptr || aimPoints->GetCount() == 0)
    {
        // Nowhere to fly: the bomb goes without a blast rather than landing
        // on a point nobody aimed at.
        NuvraEngine::Debug::LogError(NewString("Lobbed bomb: launched without settings or an aim point"));
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    // Speed, radii and damage are copied, so a later change to the record does not alter them for
    // a bomb in flight. The speed is the share of the curve flown per second, not a distance: 0.5
    // takes two seconds however far the target is.
    flightSpeed = settings->flightSpeed;
    innerRadius = settings->innerRadius;
    outerRadius = settings->outerRadius;
    arcHeight = settings->arcHeight;
    fullDamage = settings->FullDamage();
    minDamage = settings->MinDamage();
    const Vector3 p0 = get_transform()->get_position();
    const Vector3 p3 = (*aimPoints)[0];
    // The middle points sit a quarter of the way in from each end: flying from x 0 to x 8 puts
    // them at 2 and 6. Each takes its height from its own end plus the arc height, so uneven
    // ground still works.
    controlPoints = Nuvra::Vorpex::NewArray<Vector3>(4);
    (*controlPoints)[0] = p0;
    (*controlPoints)[1] = p0 + Vector3((p3.x - p0.x) / 4.0f, arcHeight, (p3.z - p0.z) / 4.0f);
    (*controlPoints)[2] = p3 + Vector3((p0.x - p3.x) / 4.0f, arcHeight, (p0.z - p3.z) / 4.0f);
    (*controlPoints)[3] = p3;
    // No damage is set here; HitEnemiesAround fills it in on a copy for each enemy.
    hit = HitData::Make(settings->bigShake, settings->knockback, settings->heavy, true, settings->pushback,
                        NewString(kHitSource), false, 1.0f, p3);
    if (NuvraEngine::Object::op_Implicit(settings->aimMarkerPrefab))
    {
        NuvraEngine::Object* marker = NuvraEngine::Object::Instantiate(settings->aimMarkerPrefab, p3, Quaternion::get_identity());
        // The marker shows the landing point for the nominal flight time.
        NuvraEngine::Object::Destroy(marker, 1.0f / flightSpeed);
    }
    // Started last, because Fly reads the control points and the speed set above.
    StartCoroutine(Fly());
}

Nuvra::Vorpex::ManagedEnumerator LobbedBomb::Fly()
{
    float t = 0.0f;
    while (true)
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        t += NuvraEngine::Time::get_deltaTime() * flightSpeed * PlayerTimeFactor();
        // Stops before evaluating the curve past its end, which would carry the bomb beyond the
        // landing point.
        if (t > 1.0f)
            break;
        get_transform()->set_position(Cubic(*controlPoints, t));
    }
    // The last step drawn usually lies short of the end, so the bomb is put exactly on it before
    // the blast is measured from there.
    get_transform()->set_position((*controlPoints)[3]);
    Explode();
}

float LobbedBomb::DamageAt(Vector3 point)
{
    // The helper returns a squared distance, hence the root before comparing with the radii. An
    // enemy 3 across and 4 up counts as 3 away, not 5.
    const float d2 = GameUtil::FlatSqrDistance(get_transform()->get_position(), point);
    return AreaFalloff(std::sqrt(d2), innerRadius, outerRadius, static_cast<float>(fullDamage),
                       static_cast<float>(minDamage));
}

void LobbedBomb::Explode()
{
    const Vector3 centre = get_transform()->get_position();
    if (EffectSpawner* spawner = EffectSpawner::get_Instance();
        spawner != nullptr && NuvraEngine::Object::op_Implicit(explosionEffect))
        spawner->Spawn(explosionEffect, nullptr, centre, Quaternion::get_identity(), kEffectLifetime);
    // The lambda measures from the transform, which must still stand at the centre. Each kill adds
    // 1 to one statistic inside the call; the bomb's own total is written to the other below, even
    // when it is 0.
    killCount += HitEnemiesAround(centre, outerRadius, hit, [this](NuvraEngine::Transform* body) { return DamageAt(body->get_position()); },
                                  kKillTotalStatistic);
    GameAudioManager::PlaySound(NewString(kExplosionSound));
    ProgressTracker::SetStat(NewString(kKillStatistic), killCount, 0);
    PropHitReceiver::HitPropsAround(centre, outerRadius, hit);
    // Comes last, since the steps above still use this object's transform and hit.
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LobbedBomb, "Game", "LobbedBomb", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(explosionEffect, kFieldPublic)
    VORPEX_FIELD(controlPoints, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(killCount, kFieldPublic)
    VORPEX_FIELD(flightSpeed, kFieldPublic)
    VORPEX_FIELD(innerRadius, kFieldPublic)
    VORPEX_FIELD(outerRadius, kFieldPublic)
    VORPEX_FIELD(fullDamage, kFieldPublic)
    VORPEX_FIELD(minDamage, kFieldPublic)
    VORPEX_FIELD(arcHeight, kFieldPublic)
VORPEX_END_CLASS()
