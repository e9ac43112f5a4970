/*
 * Runs a continuous beam that damages what it touches at a fixed interval instead of flying.
 * Activate picks interval and length for the beam's mode, lays the beam out and starts the tick
 * routine. From then on two paths run side by side: Update measures how far the beam reaches and
 * scales its body, while trigger and collision callbacks keep the contact lists current. The
 * routine adds up frame time and calls Tick, which strikes whatever is listed. The Active flag
 * joins them: Deactivate clears it together with the lists, and the routine stops when it next
 * looks.
 */
#include "Game/Progression/Shots/BeamShot.h"

#include "Game/Progression/Shots/ShotLive.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/RangeBonusUpgrade.h"
#include "Game/Progression/Upgrades/Shot/ShotFlagUpgrade.h"
#include "Game/World/Props/BreakableProp.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Collider;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using ShotSupport::Live;

namespace
{
constexpr const char* kBeamSource = "BeamShot";

enum class BeamCase
{
    Enemy,
    Obstacle,
    Breakable,
    Boost,
    None,
};

// The beam's tag table: it keeps no list for the first obstacle tag.
BeamCase CaseOfTag(Collider* other)
{
    // Tested first so that TagOf is asked only about a collider that has a tag.
    if (!ShotSupport::HasTag(other))
        return BeamCase::None;
    const std::string tag = ShotSupport::TagOf(other);
    if (tag == ShotTagNames::kEnemyTag)
        return BeamCase::Enemy;
    if (tag == ShotTagNames::kObstacleTagB)
        return BeamCase::Obstacle;
    if (tag == ShotTagNames::kBreakableTag)
        return BeamCase::Breakable;
    if (tag == ShotTagNames::kBoostTag)
        return BeamCase::Boost;
    return BeamCase::None;
}

// An upgrade that is absent or no longer live counts as not set.
bool FlagSet(ShotFlagUpgrade* upgrade)
{
    return Live(upgrade) && upgrade->Flag;
}

// The front half of the tip circle: sideways and forward offsets in radii.
constexpr float kRayOffsets[5][2] = {
    {-0.70716f, 1.70716f}, {-0.5f, 1.86602f}, {0.0f, 2.0f}, {0.5f, 1.86602f}, {0.70716f, 1.70716f},
};
} // namespace

void BeamShot::ManagedConstructor()
{
    PlayerShot::ManagedConstructor();
    // Deactivate, Tick and the contact callbacks use these lists without a null check, so they
    // must exist from construction on.
    EnemyContacts = Nuvra::Vorpex::New<ColliderList>();
    ObstacleContacts = Nuvra::Vorpex::New<ColliderList>();
    BreakableContacts = Nuvra::Vorpex::New<PropList>();
    Width = 1.0f;
    HitFlag = true;
}

void BeamShot::OnStart()
{
    // The beam stays with the character: it is never listed as a projectile.
    if (EntityRegistry* registry = EntityRegistry::get_Instance())
        Player = registry->GetPlayer();
}

void BeamShot::Activate(OverchargeWeaponSet* record)
{
    Active = true;
    PointCached = false;
    // Mode 2 reads the second stage's values and any other mode the first's. Without a record both
    // values are 0.
    const bool second = Mode == 2;
    Interval = record != nullptr ? (second ? record->stage2Value : record->stage1Value) : 0.0f;
    Length = record != nullptr ? (second ? record->stage2Power : record->stage1Power) : 0.0f;
    // Extras add up on the stage length: 10 from the record, 2 from the upgrade and 15 from god
    // mode give 27.
    if (RangeBonusUpgrade* bonus = ShotSupport::ActiveUpgrade(&Kind4UpgradeCollection::RangeBonus))
        Length += bonus->GetValue(false);
    if (DevConsole::IsGodModeOn())
        Length += kGodModeExtraLength;
    RefreshLook();
    // A zero interval must not reach the routine: its catch-up loop subtracts the interval from
    // the elapsed time and would never finish.
    if (Interval > 0.0f)
        StartCoroutine(BeamTickRoutine::New(this, Interval));
    // Lays the beam out at once, so its first frame does not show the size left from an earlier
    // activation.
    Update();
}

void BeamShot::Deactivate()
{
    // Clearing the flag also stops the routine's catch-up loop if a strike switches the beam off
    // in the middle of a tick.
    Active = false;
    ObstacleContacts->Clear();
    EnemyContacts->Clear();
    BreakableContacts->Clear();
    if (Boosted)
        EndBoost();
}

void BeamShot::ComputePoint()
{
    // Without a live body there is no axis to measure along, so the base class finds the point.
    if (!Live(BeamBody))
    {
        PlayerShot::ComputePoint();
        return;
    }
    Transform* body = BeamBody->get_transform();
    // Travelled is the length found by the last Layout, so the point lies at the beam's current
    // end and is only as fresh as that layout.
    Point = body->get_position() + body->get_forward() * Travelled;
    PointCached = true;
}

float BeamShot::GetRange()
{
    // The same sum as the unblocked length in Layout; change both together.
    return Length + BoostExtraRange;
}

float BeamShot::GetBaseDamage()
{
    // The cast gives null for missing stats as well as for stats of another type, and the beam
    // then deals no base damage.
    auto* stats = dynamic_cast<OverchargeWeaponSet*>(GetStats());
    if (stats == nullptr)
        return 0.0f;
    return Mode == 2 ? stats->TickDamageAlt : stats->TickDamage;
}

void BeamShot::SpawnHitEffect(bool enemyHit)
{
    if (Travelled < kMinEffectLength)
        return;
    PlayerShot::SpawnHitEffect(enemyHit);
}

System::String* BeamShot::GetSourceName()
{
    return Nuvra::Vorpex::NewString(kBeamSource);
}

// The origin passed in is ignored: the hit is reported from the beam's own position, wherever
// along the beam the target stands.
HitData BeamShot::MakeEnemyHit(Vector3)
{
    return HitData::Make(false, false, HitFlag, false, nullptr, GetSourceName(), false, ComputeDamage(),
                         get_CachedTransform()->get_position());
}

void BeamShot::Update()
{
    // The base update goes first, so the layout works with the state it leaves behind.
    PlayerShot::Update();
    Layout();
}

void BeamShot::Layout()
{
    if (!Live(BeamBody))
        return;
    const bool god = DevConsole::IsGodModeOn();
    // These three flags are worked out anew each frame, so an upgrade or god mode takes effect
    // while the beam is on. Tick and OnTriggerEnter read them too.
    PiercesEnemies = IsPiercing() || Mode == 2 || god;
    BeamPassesObstacles = PlayerShot::PassesObstacles() || god;
    Kind4UpgradeCollection* set = Live(Upgrades) ? Upgrades : nullptr;
    // Piercing or passing alone is not enough; the matching upgrade flag must be set as well. A
    // mode 2 beam without the Pierce flag is therefore still stopped by breakables.
    IgnoresBreakables = (PiercesEnemies && set != nullptr && FlagSet(set->Pierce)) ||
                        (BeamPassesObstacles && set != nullptr && FlagSet(set->Phase));

    const float r = GetColliderRadius();
    // Collects the layers that can stop the beam, leaving out each group it passes. The masks are
    // added rather than or-ed, so they must not share a layer: a shared bit would carry into the
    // next one.
    uint32_t mask = 0;
    if (!PiercesEnemies)
        mask += static_cast<uint32_t>(GameUtil::get_BaseMask());
    if (!BeamPassesObstacles)
        mask += static_cast<uint32_t>(SumLayerBits({GameUtil::get_Layer9()}));
    if (!IgnoresBreakables)
        mask += static_cast<uint32_t>(SumLayerBits({GameUtil::get_Layer13()}));

    Transform* body = BeamBody->get_transform();
    const Vector3 origin = body->get_position();
    const Vector3 forward = body->get_forward();
    const float full = Length + BoostExtraRange;
    float n = full;
    // Nothing can block the beam, so it takes its full length without a physics query.
    if (mask == 0)
        SetPoint(origin + forward * n);
    else if (NuvraEngine::Physics::CheckSphere(origin + forward * r, r, static_cast<int32_t>(mask)))
    {
        n = r + TipExtraLength;
        SetPoint(origin + forward * n);
    }
    else
    {
        const Vector3 right = body->get_right();
        for (const auto& offset : kRayOffsets)
        {
            // Five rays start on the front of the tip circle, so an obstacle that meets just the
            // beam's edge still stops it. With radius 0.5 the middle ray starts 1.0 ahead, the
            // outermost ones about 0.35 to the side and 0.85 ahead.
            const Vector3 start = origin + right * (offset[0] * r) + forward * (offset[1] * r);
            NuvraEngine::RaycastHit hit;
            // The circle's front is already two radii out, so the rays cover the remainder: at
            // full length 10 and radius 0.5 they run 9.
            if (!NuvraEngine::Physics::Raycast(start, forward, hit, full - 2.0f * r, static_cast<int32_t>(mask)))
                continue;
            // The hit distance is how far the circle can advance before that ray's start touches.
            // Radius 0.5 and distance 3 give 1 + 3 + 0.05 = 4.05, a little past the surface.
            const float c = 2.0f * r + hit.get_distance() + 0.05f;
            // Keeps the nearest stop of the five rays, along with its hit point; the full length
            // remains the upper limit.
            if (n > c)
            {
                n = c;
                SetPoint(hit.get_point());
            }
        }
    }
    // The body is scaled 0.1 short of the measured length, so 4.05 gives 3.95, while the tip gets
    // the length plus its extra.
    body->set_localScale(Vector3(Width, Width, n - 0.1f));
    if (Live(BeamTip))
        BeamTip->get_transform()->set_localScale(Vector3(1.0f, 1.0f, n + TipExtraLength));
    // ComputePoint and SpawnHitEffect read this length, so it must hold the final, shortened
    // value.
    Travelled = n;
}

void BeamShot::OnTriggerEnter(Collider* other)
{
    switch (CaseOfTag(other))
    {
    case BeamCase::Enemy:
        // Enter callbacks can repeat for a collider; a second entry would have it struck twice per
        // tick.
        if (!ListContains(EnemyContacts, other))
            EnemyContacts->Add(other);
        break;
    case BeamCase::Obstacle:
        if (!ListContains(ObstacleContacts, other))
            ObstacleContacts->Add(other);
        break;
    case BeamCase::Breakable:
    {
        // Returns instead of breaking, so an ignored breakable skips HandleContact as well as the
        // list.
        if (IgnoresBreakables)
            return;
        BreakableProp* prop = other->GetComponentInParent<BreakableProp>();
        if (Live(prop))
            BreakableContacts->Add(prop);
        break;
    }
    case BeamCase::Boost:
    case BeamCase::None:
        break;
    }
    HandleContact(other);
}

// Shared by trigger and collision exits, and undoes the listing done in OnTriggerEnter under the
// same tag table.
void BeamShot::OnLeft(Collider* other)
{
    switch (CaseOfTag(other))
    {
    case BeamCase::Enemy:
        ListRemove(EnemyContacts, other);
        break;
    case BeamCase::Obstacle:
        ListRemove(ObstacleContacts, other);
        break;
    case BeamCase::Breakable:
        // With an empty list, as when breakables were ignored on entry, the search through the
        // parents is skipped.
        if (BreakableContacts->GetCount() > 0)
            ListRemove(BreakableContacts, other->GetComponentInParent<BreakableProp>());
        break;
    case BeamCase::Boost:
        EndBoost();
        break;
    case BeamCase::None:
        break;
    }
}

void BeamShot::OnTriggerExit(Collider* other)
{
    OnLeft(other);
}

void BeamShot::OnCollisionExit(NuvraEngine::Collision* collision)
{
    if (collision != nullptr)
        OnLeft(collision->get_collider());
}

void BeamShot::Tick()
{
    // The counts are read again at every step: a hit may change the lists.
    for (int32_t at = 0; at < EnemyContacts->GetCount(); ++at)
    {
        Collider* enemy = (*EnemyContacts)[at];
        // An entry that is no longer live is passed over but stays listed until it leaves or the
        // beam is switched off. Stun is rolled only after a hit that TryHit accepted.
        if (Live(enemy) && TryHit(enemy, true, 1.0f))
            RollStun(enemy->GetComponentInParent<EnemyCharacter>(), true);
    }
    for (int32_t at = 0; at < ObstacleContacts->GetCount(); ++at)
    {
        Collider* obstacle = (*ObstacleContacts)[at];
        // At full strength when the obstacle stops the beam; when the beam passes through, 30
        // damage becomes about 10.
        if (Live(obstacle))
            TryHit(obstacle, false, BeamPassesObstacles ? kPassingObstacleFactor : 1.0f);
    }
    for (int32_t at = 0; at < BreakableContacts->GetCount() && !IgnoresBreakables; ++at)
        if (BreakableProp* prop = (*BreakableContacts)[at]; Live(prop))
            StrikeProp(prop);
}

BeamTickRoutine* BeamTickRoutine::New(BeamShot* beam, float interval)
{
    // State is not set here: MoveNext counts on a new routine starting at 0.
    BeamTickRoutine* routine = Nuvra::Vorpex::New<BeamTickRoutine>();
    routine->Beam = beam;
    routine->Interval = interval;
    return routine;
}

bool BeamTickRoutine::MoveNext()
{
    // The first call only yields, so no time is counted before the first frame has ended.
    if (State == 0)
    {
        State = 1;
        Current = Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        return true;
    }
    // Falls through to the code below, so the frame of this resume already counts towards the
    // first tick.
    if (State == 1)
    {
        Elapsed = 0.0f;
        State = 2;
    }
    // The beam is tested for life before its flag is read. State -1 is final: later calls end up
    // here again and return false.
    if (State != 2 || !Live(Beam) || !Beam->Active)
    {
        State = -1;
        Current = nullptr;
        return false;
    }
    // The player's time factor stretches or shortens the wait between ticks; without a live
    // player, time runs at 1.0.
    const float factor = Live(PlayerShot::Player) ? PlayerShot::Player->get_TimeFactor() : 1.0f;
    Elapsed += NuvraEngine::Time::get_deltaTime() * factor;
    // A long frame runs as many ticks as intervals fit in it.
    while (Elapsed > Interval && Beam->Active)
    {
        Elapsed -= Interval;
        Beam->Tick();
    }
    Current = Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    return true;
}

void BeamTickRoutine::Reset()
{
    Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(),
                                  "The beam's tick routine cannot be restarted.");
}
} // namespace Game

// Fields marked as not serialized are working state set by the constructor, Activate or Layout.
// The routine below is registered as an IEnumerator, the form in which Activate hands it to
// StartCoroutine.
VORPEX_BEGIN_CLASS(Game::BeamShot, "Game", "BeamShot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(Mode, kFieldPublic)
    VORPEX_FIELD(BeamBody, kFieldPublic)
    VORPEX_FIELD(BeamTip, kFieldPublic)
    VORPEX_FIELD(TipExtraLength, kFieldPublic)
    VORPEX_FIELD(Length, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(EnemyContacts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ObstacleContacts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BreakableContacts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Active, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Width, kFieldPublic)
    VORPEX_FIELD(PiercesEnemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BeamPassesObstacles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(IgnoresBreakables, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HitFlag, kFieldPublic)
    VORPEX_FIELD(Interval, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(OnCollisionExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BeamTickRoutine, "Game", "BeamTickRoutine", NuvraEngine::kGameScriptImageName, 0)
    VORPEX_FIELD(Elapsed, kFieldPrivate)
    VORPEX_FIELD(Interval, kFieldPrivate)
    VORPEX_FIELD(Beam, kFieldPrivate)
    VORPEX_FIELD(State, kFieldPrivate)
    VORPEX_FIELD(Current, kFieldPrivate)
    VORPEX_METHOD(MoveNext)
    VORPEX_METHOD(Reset)
    VORPEX_IMPLEMENTS(System::Collections::IEnumerator)
VORPEX_END_CLASS()
