/*
 * Plays a timed attack through coroutines that read the fields Setup fills. Setup has to run
 * before the engine calls Start, because Start fires at once and Fire reads the delays and the
 * second-burst switch at that moment. A burst is one BurstRoutine with its own wait and angle:
 * markers, the marker lead, then projectiles. Update counts separately towards the lifetime and
 * destroys the whole object, whatever the bursts managed to make.
 */
#include "Game/UI/World/CrossBurstEmitter.h"

#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

void CrossBurstEmitter::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    heightOffset = 0.3f;
}

void CrossBurstEmitter::Setup(NuvraEngine::GameObject* projectile, float speed, int32_t damage, bool flagA, bool flagB,
                              bool flagC, int32_t level, int32_t flagLevel, int32_t secondBurstLevel,
                              float patternFirstDelay, float patternSecondDelay)
{
    projectilePrefab = projectile;
    projectileData = ProjectileBasicData(damage, flagA, flagB, flagC, true, false, speed, 0.0f);
    // Both thresholds are inclusive: with flagLevel 2 and secondBurstLevel 3, a level 2 attack
    // sets the projectile flag but fires a single cross, and level 3 gets both.
    projectileFlag = level >= flagLevel;
    secondBurst = level >= secondBurstLevel;
    // The lifetime follows the delays the emitter was authored with, not
    // the attack's: the prefab's delays bound how long it stays.
    lifetime = firstDelay + (secondBurst ? secondDelay : 0.0f) + kAfterLastBurst;
    // Overwritten only now, after the lifetime was summed from the old values: authored delays of
    // 0.8 and 0.5 with a second burst give 0.8 + 0.5 + 1.5 = 2.8, whatever delays the attack
    // passes in.
    firstDelay = patternFirstDelay;
    secondDelay = patternSecondDelay;
    timer = 0.0f;
}

// Both routines start together and wait side by side, so the second delay is added to the first.
// With delays of 0.8 and 0.5 the markers appear at 0.65 and 1.15 and the shots leave at 0.8 and
// 1.3.
void CrossBurstEmitter::Fire()
{
    StartCoroutine(BurstRoutine(firstDelay, 0.0f));
    if (secondBurst)
        StartCoroutine(BurstRoutine(firstDelay + secondDelay, 45.0f));
}

void CrossBurstEmitter::Update()
{
    timer += NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor();
    if (timer >= lifetime)
        Object::Destroy(get_gameObject());
}

Nuvra::Vorpex::ManagedEnumerator CrossBurstEmitter::BurstRoutine(float delay, float angle)
{
    // A delay shorter than the markers' lead ends its first wait at once.
    co_yield ScreenTimeUtil::WaitConsoleSeconds(delay - kMarkerLead);
    PlaceMarkers(angle);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(kMarkerLead);
    LaunchProjectiles(angle);
    GameAudioManager::PlaySound(NewString(kBurstSound));
}

void CrossBurstEmitter::PlaceMarkers(float angle)
{
    // The turn adds to the transform's present rotation and stays there, so a second call with 45
    // would turn it further. It comes before the anchor positions are read, so anchors parented
    // under the emitter swing round with it.
    if (angle != 0.0f)
        get_transform()->Rotate(Vector3(0.0f, 1.0f, 0.0f), angle);
    if (anchors == nullptr || anchors->GetLength() < 4)
    {
        NuvraEngine::Debug::LogError(NewString("CrossBurstEmitter needs four anchors"));
        return;
    }
    if (!Object::op_Implicit(markerPrefab))
        return;
    for (int32_t i = 0; i < 4; ++i)
    {
        NuvraEngine::Transform* anchor = (*anchors)[i];
        if (!Object::op_Implicit(anchor))
            continue;
        Object* made = Object::Instantiate(markerPrefab, anchor->get_position(),
                                           Quaternion::Euler(0.0f, static_cast<float>(i) * 90.0f + angle, 0.0f));
        if (auto* marker = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(made))
        {
            marker->get_transform()->set_parent(anchor);
            ++markersPlaced;
        }
    }
}

void CrossBurstEmitter::LaunchProjectiles(float angle)
{
    if (!Object::op_Implicit(projectilePrefab))
        return;
    // The shots share one starting point above the emitter and take their headings from the angle
    // alone, not from its rotation: angle 45 gives 45, 135, 225 and 315. They need no anchors, so
    // a cross still fires when PlaceMarkers gave up.
    const Vector3 from = get_transform()->get_position() + Vector3(0.0f, heightOffset, 0.0f);
    for (int32_t i = 0; i < 4; ++i)
    {
        Object* made = Object::Instantiate(projectilePrefab, from,
                                           Quaternion::Euler(0.0f, static_cast<float>(i) * 90.0f + angle, 0.0f));
        auto* shot = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(made);
        if (shot == nullptr)
            continue;
        ++projectilesLaunched;
        auto* projectile = shot->GetComponent<Projectile>();
        if (!Object::op_Implicit(projectile))
            continue;
        // Each shot gets its own clone, so the four don't share one data object.
        projectile->SetData(projectileData.Clone());
        projectile->unreflectable = projectileFlag;
        projectile->set_KillStatId(NewString(kProjectileName));
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CrossBurstEmitter, "Game", "CrossBurstEmitter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(anchors, kFieldPublic)
    VORPEX_FIELD(heightOffset, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(firstDelay, kFieldPublic)
    VORPEX_FIELD(secondDelay, kFieldPublic)
    VORPEX_FIELD(secondBurst, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(projectileData, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectileFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(markersPlaced, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(projectilesLaunched, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Fire)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(PlaceMarkers)
    VORPEX_METHOD(LaunchProjectiles)
VORPEX_END_CLASS()
