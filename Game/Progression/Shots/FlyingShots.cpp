/*
 * Varies the basic shot flight of PlayerShot: one kind only names itself, one draws its own range
 * at each spawn, and one loses size, speed and damage with each target it passes through. The base
 * class drives the flight and calls back through virtual methods such as GetRange, GetSpeed,
 * CanHit and RefreshLook, so the changes here take effect without a loop of their own. In the
 * bounce shot everything hangs on HitCount: CanHit raises it, and damage, speed and piercing are
 * worked out from it on each call. Both richer kinds show their state by switching on one of four
 * look objects, with CurrentLook remembering which one is on.
 */
#include "Game/Progression/Shots/FlyingShots.h"

#include "Game/Progression/Shots/ShotLive.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Game/Enemies/Character/EnemyCharacterBase.h"

#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using ShotSupport::Live;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
constexpr const char* kPlainSource = "PlainShot";
constexpr const char* kSpraySource = "SprayShot";
constexpr const char* kBounceSource = "BounceShot";

// Asks for the upgrade alone. IsPiercing in the classes also answers true under the console's god
// mode, so the two can't be swapped.
bool PierceOwned()
{
    Kind4UpgradeCollection* set = PlayerShot::get_Upgrades();
    return Live(set) && Live(set->Pierce) && set->Pierce->IsActive();
}

// 3 under the last stand, 2 boosted, 1 passing obstacles, else 0.
int32_t LookIndex(PlayerShot* shot, bool boosted)
{
    // The order is the priority, the same one PlayerShot::RefreshLook uses to pick a material: a
    // boosted shot under the last stand still shows look 3. A change to one should be made to
    // both.
    if (PlayerShot::LastStandHolds())
        return 3;
    if (boosted)
        return 2;
    return shot->PassesObstacles() ? 1 : 0;
}
} // namespace

System::String* PlainShot::GetSourceName()
{
    return NewString(kPlainSource);
}

// -1 stands for no look chosen yet. With 0 here, the first SetLook(0) would return early and never
// switch the object on.
void SprayShot::ManagedConstructor()
{
    PlayerShot::ManagedConstructor();
    CurrentLook = -1;
}

// Switches all four looks off whatever state the prefab left them in, because SetLook later turns
// off only the one it turned on itself.
void SprayShot::Awake()
{
    PlayerShot::Awake();
    for (int32_t index = 0; index < 4; ++index)
        if (GameObject* look = LookObject(index))
            look->SetActive(false);
}

// Gives null for an index outside 0 to 3, including the -1 of a fresh shot, and for a look that is
// not live, so callers need a single null test.
GameObject* SprayShot::LookObject(int32_t index)
{
    GameObject* look = index == 0 ? Look0 : index == 1 ? Look1 : index == 2 ? Look2 : index == 3 ? Look3 : nullptr;
    return Live(look) ? look : nullptr;
}

void SprayShot::SetLook(int32_t index)
{
    if (index == CurrentLook)
        return;
    if (GameObject* old = LookObject(CurrentLook))
        old->SetActive(false);
    CurrentLook = index;
    GameObject* look = LookObject(index);
    if (look == nullptr)
        return;
    look->SetActive(true);
    // The particle systems belong to the look just switched on, so they are gathered again with
    // each change of look. OnTakenFromPoolLate fits their lifetime to the flight.
    Particles = look->GetComponentsInChildren<NuvraEngine::ParticleSystem>();
}

// The order matters. The range is drawn first so that it is in place before the base call readies
// the shot, and the base call runs RefreshLook, which through SetLook fills Particles. Testing
// Particles any earlier would find it null on a shot's first spawn.
void SprayShot::OnTakenFromPoolLate()
{
    // The range is drawn around the weapon's: a spread of 0.25 on 8 flies
    // anywhere from 6 to 10.
    auto* spray = dynamic_cast<LevelingWeaponSet*>(GetStats());
    const float spread = spray != nullptr ? spray->RangeSpread : 0.0f;
    // Names the base class on purpose: this class's own GetRange only returns SprayRange, the
    // value being set here.
    SprayRange = PlayerShot::GetRange() * (1.0f + NuvraEngine::Random::Range(-spread, spread));
    PlayerShot::OnTakenFromPoolLate();
    if (Particles == nullptr)
        return;
    const float speed = GetSpeed();
    // Written as a negated comparison so that a speed that is not a number also ends up here; the
    // second test catches a division that overflows.
    if (!(speed > 0.0f) || !std::isfinite(GetRange() / speed))
    {
        // A weapon that does not move its shots has no flight time to fit:
        // the particles keep the prefab's lifetime.
        static bool s_Logged = false;
        if (!s_Logged)
            NuvraEngine::Debug::Log(NewString("SprayShot: the weapon speed is 0, the particles keep their lifetime"));
        s_Logged = true;
        return;
    }
    // The particles live exactly as long as the flight takes: a drawn range of 9 at speed 18 gives
    // 0.5 seconds.
    for (int32_t at = 0; at < Particles->GetLength(); ++at)
        if (Live((*Particles)[at]))
            (*Particles)[at]->set_startLifetime(GetRange() / speed);
}

float SprayShot::GetRange()
{
    return SprayRange;
}

// Replaces the base's material swap with a swap of look objects. The base class calls it at each
// spawn and whenever a boost starts or ends.
void SprayShot::RefreshLook()
{
    SetLook(LookIndex(this, Boosted));
    if (Live(PierceIndicator) && PierceIndicator->get_activeSelf() != IsPiercing())
        PierceIndicator->SetActive(IsPiercing());
}

System::String* SprayShot::GetSourceName()
{
    return NewString(kSpraySource);
}

// With these defaults the fifth hit leaves 1 - 5 * 0.166 = 0.17 of the size. SlowPerHit and
// DamageLossPerHit get no value here.
void BounceShot::ManagedConstructor()
{
    PlayerShot::ManagedConstructor();
    CurrentLook = -1;
    MaxHits = 5;
    ShrinkPerHit = 0.166f;
}

void BounceShot::Awake()
{
    PlayerShot::Awake();
    BaseScale = get_CachedTransform()->get_localScale();
}

// The base call sets the scale to 1, so the prefab's own scale has to be put back after it, not
// before.
void BounceShot::OnTakenFromPoolLate()
{
    PlayerShot::OnTakenFromPoolLate();
    get_CachedTransform()->set_localScale(BaseScale);
    HitCount = 0;
}

// Kills holds the count for this one flight, since each spawn starts it at 0.
void BounceShot::OnReturnedToPool()
{
    PlayerShot::OnReturnedToPool();
    get_CachedTransform()->set_localScale(BaseScale);
    ProgressTracker::SetStat(NewString(kKillsStatistic), Kills, 0);
    // A bounce shot is made for every charge: it goes rather than waits.
    NuvraEngine::Object::Destroy(get_gameObject());
}

// Relies on CanHit having run for the current target. With Damage 10 and a loss of 2, the third
// target finds HitCount at 3, so n is 2 and it takes 6. With the pierce upgrade n is 0 and each
// target takes full damage.
float BounceShot::GetBaseDamage()
{
    const float damage = Live(GetStats()) ? GetStats()->Damage : 0.0f;
    // The first target takes full damage: CanHit has counted it already.
    const int32_t n = PierceOwned() ? 0 : HitCount - 1;
    return damage - static_cast<float>(n) * DamageLossPerHit;
}

System::String* BounceShot::GetSourceName()
{
    return NewString(kBounceSource);
}

// OnEnemyContact asks this before CanHit counts the target. With MaxHits at 5, five different
// enemies are passed through (HitCount 0 to 4 when asked) and the sixth ends the shot.
bool BounceShot::IsPiercing()
{
    return HitCount < MaxHits || PierceOwned() || DevConsole::IsGodModeOn();
}

// Unlike the base, it keeps the list and the count whether or not the shot pierces. A null target
// is let through uncounted, so a bare obstacle costs no size or speed. At HitCount 2 the scale is
// 1 - 2 * 0.166 = 0.668 of BaseScale; under the pierce upgrade the count stays 0 and the size
// full.
bool BounceShot::CanHit(EnemyCharacterBase* target)
{
    if (!Live(target))
        return true;
    if (ListContains(HitTargets, target))
        return false;
    HitTargets->Add(target);
    HitCount = PierceOwned() ? 0 : HitCount + 1;
    get_CachedTransform()->set_localScale(BaseScale * (1.0f - static_cast<float>(HitCount) * ShrinkPerHit));
    return true;
}

void BounceShot::OnRangeEnd()
{
    if (!Live(EndEffect))
        return;
    SpawnEffect(EndEffect, get_CachedTransform()->get_position(), get_CachedTransform()->get_rotation(),
                kEndEffectLifetime);
}

// The loss compounds: speed 20 with SlowPerHit 0.1 is 18 after one hit and 16.2 after two. Move
// asks on each step, so a hit slows the shot from the next step on.
float BounceShot::GetSpeed()
{
    const float speed = SpeedOverridden ? OverrideSpeed : Live(GetStats()) ? GetStats()->Speed : 0.0f;
    return speed * std::pow(1.0f - SlowPerHit, static_cast<float>(HitCount));
}

void BounceShot::SetLook(int32_t index)
{
    if (index == CurrentLook)
        return;
    auto object = [this](int32_t at) -> GameObject* {
        GameObject* look = at == 1 ? Look1 : at == 2 ? Look2 : at == 3 ? Look3 : Look0;
        return Live(look) ? look : nullptr;
    };
    // The helper above answers Look0 for any index other than 1 to 3, so -1 has to be ruled out by
    // hand or it would be taken for look 0.
    if (CurrentLook != -1)
        if (GameObject* old = object(CurrentLook))
            old->SetActive(false);
    if (GameObject* look = object(index))
        look->SetActive(true);
    CurrentLook = index;
}

// The indicator follows the upgrade and not IsPiercing, which is true for the first hits of any
// bounce shot.
void BounceShot::RefreshLook()
{
    SetLook(LookIndex(this, Boosted));
    const bool pierce = PierceOwned();
    if (Live(PierceIndicator) && PierceIndicator->get_activeSelf() != pierce)
        PierceIndicator->SetActive(pierce);
}

// Repeats the base's two early exits so that the end effect is shown only for a prop the base goes
// on to handle. OnRangeEnd merely spawns the effect; ending the shot is left to the base.
void BounceShot::OnBreakableContact(NuvraEngine::Collider* other)
{
    Kind4UpgradeCollection* set = PlayerShot::get_Upgrades();
    if (Live(set))
    {
        if (PassesObstacles() && Live(set->Phase) && set->Phase->Flag)
            return;
        if (IsPiercing() && Live(set->Pierce) && set->Pierce->Flag)
            return;
    }
    OnRangeEnd();
    PlayerShot::OnBreakableContact(other);
}

// Sets the fourth flag, which the base's hits leave false, and passes on no push-back, source name
// or origin. A boosted shot does not come here, as BuildHit then picks MakeBoostedHit.
HitData BounceShot::MakeEnemyHit(Vector3)
{
    return HitData::Make(false, false, false, true, nullptr, nullptr, false, ComputeDamage(), Vector3(0, 0, 0));
}

Vector3 BounceShot::get_Scale()
{
    return get_CachedTransform()->get_localScale();
}
} // namespace Game

// Fields marked private and not serialized are running state that the methods above write, such as
// HitCount or SprayRange. The public ones are only read by them, apart from the two start values
// given in the bounce shot's constructor.
VORPEX_BEGIN_CLASS(Game::PlainShot, "Game", "PlainShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SprayShot, "Game", "SprayShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(SprayRange, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Look0, kFieldPublic)
    VORPEX_FIELD(Look1, kFieldPublic)
    VORPEX_FIELD(Look2, kFieldPublic)
    VORPEX_FIELD(Look3, kFieldPublic)
    VORPEX_FIELD(Particles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CurrentLook, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BounceShot, "Game", "BounceShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(BaseScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Look0, kFieldPublic)
    VORPEX_FIELD(Look1, kFieldPublic)
    VORPEX_FIELD(Look2, kFieldPublic)
    VORPEX_FIELD(Look3, kFieldPublic)
    VORPEX_FIELD(CurrentLook, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HitCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(MaxHits, kFieldPublic)
    VORPEX_FIELD(ShrinkPerHit, kFieldPublic)
    VORPEX_FIELD(SlowPerHit, kFieldPublic)
    VORPEX_FIELD(DamageLossPerHit, kFieldPublic)
    VORPEX_FIELD(EndEffect, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VolleyShot, "Game", "VolleyShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StreamShot, "Game", "StreamShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ChargedShot, "Game", "ChargedShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
