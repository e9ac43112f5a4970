/*
 * Moves a drone round the player and fires its shots, all from Update. Start fills in the player
 * and the upgrade if they were not set; without an upgrade Update does no more than check the
 * player. Each frame advances the angle, the bob and the fire timer, and once the timer has
 * reached the interval during an attack, SearchTarget and ChooseMuzzle must both succeed before
 * Fire runs. The target found is kept in a field that ChooseMuzzle and Fire read, so the search
 * has to come first.
 */
#include "Game/Progression/Upgrades/Shot/OrbitingDrone.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Player/SelectedPlayer.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// A muzzle is refused when an obstacle stands above it within this
// distance or ahead of it within the second.
constexpr float kOverheadReach = 50.0f;
constexpr float kAheadReach = 4.0f;
// Squared distance: a muzzle farther than its root from the target never
// fires.
constexpr float kMuzzleReachSquared = 1000.0f;

int32_t ObstacleMask()
{
    const int32_t layer = GameUtil::get_Layer9();
    // The mask has one bit per layer, so layer 3 becomes 8. A negative layer must not be shifted
    // and gives an empty mask, which selects no layer.
    return layer >= 0 ? (1 << layer) : 0;
}
} // namespace

void OrbitingDrone::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    muzzles = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Transform*>>();
    bobHeight = 0.33f;
    // The period is the time from the middle to either bound, so with these values a full swing
    // takes 4 seconds and moves between -0.33 and 0.33.
    bobPeriod = 1.0f;
    bobRising = true;
}

void OrbitingDrone::Start()
{
    cachedTransform = get_transform();
    // The upgrade hands its drones their player; a drone placed by hand
    // takes the selected one (none in a scene without players).
    if (!Obj<PlayerCharacter>(player))
        player = SelectedPlayerOrNone();
    // The upgrade that made this drone set itself already; one placed by
    // hand takes the player's.
    if (upgrade == nullptr && Obj<PlayerCharacter>(player))
    {
        Kind4UpgradeCollection* set = player->get_Kind4Upgrades();
        upgrade = set != nullptr ? set->Orbiters : nullptr;
    }
}

float OrbitingDrone::BobStep(float seconds)
{
    bobTime += bobRising ? seconds : -seconds;
    if (bobTime > bobPeriod || bobTime < -bobPeriod)
    {
        // One test serves both bounds: with a period of 1, a time of 1.03 is above it and turns
        // the drone downwards, while -1.03 is not and turns it upwards.
        bobRising = bobTime <= bobPeriod;
        // The swing turns at its bound; a long frame must not carry the
        // drone past it.
        bobTime = std::clamp(bobTime, -bobPeriod, bobPeriod);
    }
    // With a period of zero the time is clamped to zero as well, and the division would be 0 / 0;
    // the drone then does not bob.
    return bobPeriod != 0.0f ? bobHeight * bobTime / bobPeriod : 0.0f;
}

void OrbitingDrone::Update()
{
    // Without its player the drone has nothing to circle: it goes, and the
    // frame's work has no body to place it by.
    if (!Obj<PlayerCharacter>(player))
    {
        NuvraEngine::Object::Destroy(this);
        return;
    }
    if (player->get_IsDead())
        NuvraEngine::Object::Destroy(this);
    if (upgrade == nullptr)
        return;
    if (!Obj<NuvraEngine::Transform>(cachedTransform))
        cachedTransform = get_transform();
    const float seconds = NuvraEngine::Time::get_deltaTime();
    timeFactor = player->get_TimeFactor();

    // The player's time factor scales the orbit and the fire timer, while the bob and the spin
    // below use the plain frame time.
    angle += upgrade->OrbitSpeed * seconds * timeFactor;
    const Vector3 centre = BodyPosition(player);
    const float bob = BobStep(seconds);
    cachedTransform->set_position(Vector3(centre.x + std::cos(angle) * upgrade->OrbitRadius,
                                          centre.y + bob + kOrbitHeight,
                                          centre.z + std::sin(angle) * upgrade->OrbitRadius));
    cachedTransform->Rotate(Vector3(0.0f, 1.0f, 0.0f), seconds * kSpinDegrees, NuvraEngine::Space::World);

    fireTimer += seconds * timeFactor;
    if (!player->get_IsAttacking() || fireTimer < upgrade->FireInterval)
        return;
    // Taken off before the search, so that either early return below puts off the next try. With
    // an interval of 1.0 reached at 1.02, the timer drops to 0.82 and needs 0.18 more.
    fireTimer -= kRetrySeconds;
    target = SearchTarget();
    if (target == nullptr)
        return;
    NuvraEngine::Transform* muzzle = ChooseMuzzle();
    if (muzzle == nullptr)
        return;
    // Only a real shot resets the timer, and it does so before Fire, so a limit set from within
    // OnDroneFired is not overwritten.
    fireTimer = 0.0f;
    Fire(muzzle);
}

EnemyCharacter* OrbitingDrone::SearchTarget()
{
    const Vector3 from = BodyPosition(player) + Vector3(0.0f, 0.5f, 0.0f);
    EnemyCharacter* found = LevelDatabase::FindNearestEnemy(true, nullptr, from, upgrade->SearchRange);
    // A destroyed enemy becomes null here, so Update can use a plain null test.
    return Obj<EnemyCharacter>(found) ? found : nullptr;
}

NuvraEngine::Transform* OrbitingDrone::ChooseMuzzle()
{
    if (!Obj<EnemyCharacter>(target) || muzzles == nullptr)
        return nullptr;
    const Vector3 aim = target->get_transform()->get_position();
    const int32_t mask = ObstacleMask();
    const Vector3 up = cachedTransform->get_up();
    NuvraEngine::Transform* best = nullptr;
    // Doubles as the range limit: 30 units away is 900 and passes, 32 is 1024 and does not. Of two
    // equally near muzzles the earlier in the list wins.
    float bestDistance = kMuzzleReachSquared;
    for (int32_t index = 0; index < muzzles->GetCount(); ++index)
    {
        NuvraEngine::Transform* muzzle = (*muzzles)[index];
        if (!Obj<NuvraEngine::Transform>(muzzle))
            continue;
        const Vector3 at = muzzle->get_position();
        if (NuvraEngine::Physics::Raycast(at + up * kOverheadReach, -up, kOverheadReach, mask))
            continue;
        if (NuvraEngine::Physics::Raycast(at, muzzle->get_forward(), kAheadReach, mask))
            continue;
        const float distance = (at - aim).get_sqrMagnitude();
        if (distance < bestDistance)
        {
            best = muzzle;
            bestDistance = distance;
        }
    }
    return best;
}

void OrbitingDrone::Fire(NuvraEngine::Transform* muzzle)
{
    upgrade->OnDroneFired(this);
    NuvraEngine::GameObject* shot = SpawnAt(upgrade->ShotPrefab, muzzle->get_position(), muzzle->get_rotation());
    // A missing shot prefab gives null and skips the projectile's set-up, but the flash and the
    // sound still follow.
    Projectile* projectile = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr;
    if (Obj<Projectile>(projectile))
    {
        projectile->set_Target(Obj<EnemyCharacter>(target) ? target->get_gameObject() : nullptr);
        upgrade->ConfigureProjectile(projectile);
    }
    NuvraEngine::GameObject* flash = SpawnAt(muzzleFlashPrefab, muzzle->get_position(), muzzle->get_rotation());
    if (flash != nullptr)
        flash->get_transform()->set_parent(muzzle);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kShotSound));
}

void OrbitingDrone::LimitFireTimer(float fraction)
{
    const float interval = upgrade != nullptr ? upgrade->FireInterval : 0.0f;
    // Lowers the timer or leaves it, but does not raise it: with an interval of 2 and a fraction
    // of 0.25 the cap is 1.5, so 1.8 becomes 1.5 and 0.4 stays.
    fireTimer = std::min((1.0f - fraction) * interval, fireTimer);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OrbitingDrone, "Game", "OrbitingDrone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(muzzleFlashPrefab, kFieldPublic)
    VORPEX_FIELD(muzzles, kFieldPublic)
    VORPEX_FIELD(angle, kFieldPublic)
    VORPEX_FIELD(player, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(upgrade, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(fireTimer, kFieldPublic)
    VORPEX_FIELD(timeFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bobHeight, kFieldPublic)
    VORPEX_FIELD(bobPeriod, kFieldPublic)
    VORPEX_FIELD(bobTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bobRising, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
