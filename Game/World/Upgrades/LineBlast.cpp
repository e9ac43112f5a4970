/*
 * Runs a charge whose fuse sets off a blast along its forward line. Initialise copies the skill's
 * values and has to come before Start, which hands the lifetime to Destroy. Update burns the fuse
 * and calls Detonate, which gathers trigger colliders around the charge and ahead of it and passes
 * each to ApplyTo to be handled by tag. For enemies, DamageAt decides by sideways distance, while
 * hitReceivers and killCount carry over from one collider to the next. The object outlives its
 * blast until the lifetime is over.
 */
#include "Game/World/Upgrades/LineBlast.h"

#include "Game/Combat/Area/PropHitReceiver.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/MineDropSkill.h"
#include "Game/Combat/PushbackSettings.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Platform/Vorpex/MethodInvoker.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Game
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The tags the blast knows, looked up by text.
enum class BlastTarget
{
    None,
    Enemy,
    Message,
    HostileMessage,
    Breakable
};

// The match is on the exact text, case included. A null or unknown tag gives None, which ApplyTo
// ignores.
BlastTarget TargetFor(System::String* tag)
{
    if (tag == nullptr)
        return BlastTarget::None;
    const std::string text = Nuvra::Vorpex::StringToUtf8(tag).c_str();
    if (text == LineBlast::kEnemyTag)
        return BlastTarget::Enemy;
    if (text == LineBlast::kMessageTag)
        return BlastTarget::Message;
    if (text == LineBlast::kHostileMessageTag)
        return BlastTarget::HostileMessage;
    if (text == LineBlast::kBreakableTag)
        return BlastTarget::Breakable;
    return BlastTarget::None;
}

float PlayerTimeFactor()
{
    return Obj<PlayerCharacter>(Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer())->get_TimeFactor();
}
} // namespace

void LineBlastDetonated::Invoke(LineBlast* charge)
{
    // The array holds the address of each argument, so this is the address of the local pointer
    // and not the pointer itself.
    void* arguments[] = {&charge};
    DynamicInvoke(arguments);
}

void LineBlast::ManagedConstructor()
{
    Attractor::ManagedConstructor();
    hitReceivers = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacterBase*>>();
    // The handler that ignores the event is static, so the first charge makes it and later ones
    // share it. It is found by name and parameter count, so IgnoreDetonated has to stay
    // registered, static and with one parameter.
    if (NoDetonatedHandler == nullptr)
        NoDetonatedHandler = static_cast<LineBlastDetonated*>(Nuvra::Vorpex::NewDelegate(
            LineBlastDetonated::VorpexClass(), nullptr,
            LineBlast::VorpexClass()->FindMethod("IgnoreDetonated", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    detonated = NoDetonatedHandler;
}

void LineBlast::Initialise(MineDropSkill* data)
{
    if (data == nullptr)
        NuvraEngine::RaiseNullObjReference();
    fuse = DebugOverlay::IsVisible() ? data->fuseTime : data->fuseTimeAlt;
    radius = data->mineRadius;
    // Levels 2 and 3 have their own damage; any other level takes the value of level 1.
    const float levelDamage = data->level == 2   ? data->mineDamageLevel2
                              : data->level == 3 ? data->mineDamageLevel3
                                                 : data->mineDamageLevel1;
    PlayerCharacter* player = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    // Damage is a whole number from here on: 12.4 with a multiplier of 1.5 is 18.6 and becomes 19.
    damage = NuvraEngine::Mathf::RoundToInt(levelDamage * Obj<PlayerCharacter>(player)->GetAttackMultiplier());
    lifetime = data->holdTime + 2.0f;
    mode = kFriendly;
    hitFlag1 = data->knockback;
    hitFlag2 = data->heavy;
    hitFlag3 = data->bigShake;
    hitSource = data->pushback;
}

void LineBlast::Start()
{
    killCount = 0;
    const Vector3 forward = get_transform()->get_forward();
    // The forward direction turned a quarter in the floor plane: (0, 0, 1) gives (-1, 0, 0). With
    // y at zero, height never counts as sideways distance. It is taken once, so turning the charge
    // later does not turn the axis.
    lateralAxis = Vector3(-forward.z, 0.0f, forward.x);
    NuvraEngine::Object::Destroy(get_gameObject(), lifetime);
}

void LineBlast::Update()
{
    Attractor::Update();
    // A burnt-out fuse stays at or below zero, so Update detonates only once. A charge whose fuse
    // was never set above zero does not go off here at all.
    if (fuse <= 0.0f)
        return;
    const float step = NuvraEngine::Time::get_deltaTime();
    // A hostile charge burns in plain game time; any other follows the player's, so a factor of
    // 0.5 doubles its fuse.
    fuse -= mode == kHostile ? step : step * PlayerTimeFactor();
    if (fuse <= 0.0f)
        Detonate();
}

void LineBlast::Detonate()
{
    // The base mask is added and not combined bit by bit, so it must not already contain one of
    // the three layers: a bit added twice carries into the next layer.
    const int32_t mask =
        SumLayerBits({GameUtil::get_Layer14(), GameUtil::get_Layer16(), GameUtil::get_Layer9()}) + GameUtil::get_BaseMask();
    const Vector3 position = get_transform()->get_position();
    System::ArrayOf<NuvraEngine::Collider*>* overlaps = NuvraEngine::Physics::OverlapSphere(position, radius, mask);
    for (int32_t at = 0; overlaps != nullptr && at < overlaps->GetLength(); ++at)
    {
        NuvraEngine::Collider* c = (*overlaps)[at];
        // The charge's own position stands in for a contact point, so the sideways distance is 0
        // and an enemy found here takes full damage if the radius is above zero.
        if (NuvraEngine::Object::op_Implicit(c) && c->get_isTrigger())
            ApplyTo(c, position);
    }
    System::ArrayOf<NuvraEngine::RaycastHit>* swept =
        NuvraEngine::Physics::SphereCastAll(position, radius, get_transform()->get_forward(), length, mask);
    for (int32_t at = 0; swept != nullptr && at < swept->GetLength(); ++at)
    {
        const NuvraEngine::RaycastHit& hit = (*swept)[at];
        NuvraEngine::Collider* c = hit.m_Collider;
        if (NuvraEngine::Object::op_Implicit(c) && c->get_isTrigger())
            ApplyTo(c, hit.get_point());
    }
    // killCount was reset in Start, so this adds the kills of this charge; the second statistic is
    // given the same count.
    ProgressTracker::AddToStat(NewString(kKillStatistic), killCount);
    ProgressTracker::SetStat(NewString(kBestKillStatistic), killCount, 0);
}

// Full damage or none, by the distance from the forward line. With radius 2, axis (-1, 0, 0) and
// the charge at the origin, the point (1.5, 3, 10) is 1.5 away and takes full damage, while x = 2
// takes none, as the edge is excluded. A charge facing straight up has a zero axis, so each point
// counts as distance 0.
float LineBlast::DamageAt(Vector3 point)
{
    // Vector3::Project gives zero for an axis shorter than the epsilon.
    const float d = Vector3::Project(point - get_transform()->get_position(), lateralAxis).get_magnitude();
    const float result = d < radius ? static_cast<float>(damage) : 0.0f;
    if (DevConsole::HitLogOn() && result > 0.0f)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "Line blast: lateral distance %g, damage %g", d, result);
        NuvraEngine::Debug::Log(NewString(line));
    }
    return result;
}

void LineBlast::ApplyTo(NuvraEngine::Collider* c, Vector3 point)
{
    NuvraEngine::GameObject* object = c->get_gameObject();
    switch (TargetFor(object->get_tag()))
    {
    case BlastTarget::Enemy:
    {
        if (mode == kHostile)
            return;
        const float dmg = DamageAt(point);
        // Returns before the receiver is recorded, so another collider of the same enemy with a
        // nearer contact point can still bring the hit.
        if (dmg < 1.0f)
            return;
        const HitData hit = HitData::Make(true, hitFlag1, hitFlag2, hitFlag3, hitSource, nullptr, false, dmg, point);
        EnemyCharacterBase* receiver = object->GetComponentInParent<EnemyCharacterBase>();
        // An enemy with several colliders, or one found by both the overlap and the sweep, is
        // handled once per charge.
        if (receiver == nullptr || ListContains(hitReceivers, receiver))
            return;
        hitReceivers->Add(receiver);
        // Handed over twice in a row: the second call lands on what the
        // first left (a guard it broke, a shield it emptied).
        const bool first = receiver->TakeHit(hit);
        const bool second = receiver->TakeHit(hit);
        // Receivers are of the base type, which the health test below cannot use; the class check
        // has to come before the static_cast. Other receivers take the hit but never count as
        // kills.
        EnemyCharacter* enemy = receiver->GetScriptingClass()->IsSubclassOf(EnemyCharacter::VorpexClass())
                                    ? static_cast<EnemyCharacter*>(receiver)
                                    : nullptr;
        // Tested after both hits, so an enemy that falls to either of them counts as one kill.
        if ((first || second) && enemy != nullptr && enemy->health != nullptr && enemy->health->current <= 0.0f)
            ++killCount;
        return;
    }
    case BlastTarget::Message:
        if (mode != kHostile)
            object->SendMessage(NewString(kBlastMessage), NuvraEngine::SendMessageOptions::DontRequireReceiver);
        return;
    case BlastTarget::HostileMessage:
        if (mode != kFriendly)
        {
            const int32_t one = 1;
            object->SendMessage(NewString(kHostileBlastMessage),
                                Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &one),
                                NuvraEngine::SendMessageOptions::DontRequireReceiver);
        }
        return;
    case BlastTarget::Breakable:
    {
        // Props get a fixed damage of 1 in either mode; DamageAt is not asked, so the sideways
        // distance does not matter.
        const HitData hit = HitData::Make(true, hitFlag1, hitFlag2, hitFlag3, hitSource, nullptr, false, 1.0f, point);
        System::Object* boxedHit = nullptr;
        PropHitReceiver::HitStruck(c, hit, boxedHit);
        return;
    }
    case BlastTarget::None:
        return;
    }
}

void LineBlast::RaiseDetonated()
{
    // The constructor's handler keeps this from being null at first; the test covers a charge
    // whose handler was cleared later.
    if (detonated != nullptr)
        detonated->Invoke(this);
}

// Draws the starting sphere and the two side edges of the swept path, one radius to the right and
// left of the forward line.
void LineBlast::OnDrawGizmos()
{
    NuvraEngine::Transform* transform = get_transform();
    const Vector3 position = transform->get_position();
    const Vector3 right = transform->get_right() * radius;
    const Vector3 ahead = transform->get_forward() * length;
    NuvraEngine::Gizmos::set_color(NuvraEngine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    NuvraEngine::Gizmos::DrawSphere(position, radius);
    NuvraEngine::Gizmos::DrawLine(position + right, position + right + ahead);
    NuvraEngine::Gizmos::DrawLine(position - right, position - right + ahead);
}
} // namespace Game

// IgnoreDetonated is listed with the methods because the constructor looks it up by name.
VORPEX_BEGIN_CLASS(Game::LineBlastDetonated, "Game", "LineBlastDetonated", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LineBlast, "Game", "LineBlast", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(length, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fuse, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitFlag1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitSource, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitFlag2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitFlag3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(radius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(killCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitReceivers, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(detonated, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lateralAxis, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(NoDetonatedHandler, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Initialise)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Detonate)
    VORPEX_METHOD(DamageAt)
    VORPEX_METHOD(ApplyTo)
    VORPEX_METHOD(RaiseDetonated)
    VORPEX_METHOD(OnDrawGizmos)
    VORPEX_METHOD(get_LateralAxis)
    VORPEX_METHOD(set_LateralAxis)
    VORPEX_METHOD(IgnoreDetonated)
VORPEX_END_CLASS()
