/*
 * Subscribes to the enemy's corpse launch at start and does nothing until it comes. The launch
 * handler frees the part and throws it by physics; from then on Update runs the timer that takes
 * it through lying, sinking and removal.
 */
#include "Game/Enemies/Body/EnemyKnockOffPart.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

void EnemyKnockOffPart::Start()
{
    // The handler is found by name and parameter count, so both must stay in step with the method
    // registered below.
    System::Delegate* handler = Nuvra::Vorpex::NewDelegate(
        EnemyCorpseLaunchEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnCorpseLaunch", 2, 0));
    EnemyCharacter* owner = Checked(enemy);
    // Combining keeps the handlers that other listeners have already added.
    owner->onCorpseLaunch =
        static_cast<EnemyCorpseLaunchEvent*>(System::Delegate::Combine(owner->onCorpseLaunch, handler));
    // The collider stays off while the part is worn and comes on at the launch.
    Checked(partCollider)->set_enabled(false);
}

void EnemyKnockOffPart::OnCorpseLaunch(HitData hit, float speed)
{
    released = true;
    NuvraEngine::Transform* own = get_transform();
    own->set_parent(Checked(Checked(enemy)->get_BodyTransform())->get_parent());
    Checked(partCollider)->set_enabled(true);
    // Must precede the force, because a kinematic body does not react to forces.
    Checked(partBody)->set_isKinematic(false);
    // From where the blow came, level with the part: it flies out sideways
    // with a lift, not up out of the floor.
    const Vector3 centre(hit.origin.x, own->get_position().y, hit.origin.z);
    partBody->AddExplosionForce(speed, centre, 0.0f, kLaunchUpwards, NuvraEngine::ForceMode::VelocityChange);
}

void EnemyKnockOffPart::Update()
{
    if (!released)
        return;
    const float step = NuvraEngine::Time::get_deltaTime();
    timer += step;
    // With sinkDelay 3 and lifetime 5 the part lies for 3 s, then sinks for about 2 s, roughly one
    // unit. A lifetime shorter than sinkDelay has no effect until sinkDelay is reached, as the
    // check sits below this return.
    if (timer < sinkDelay)
        return;
    // Kinematic again, so that the floor's collision cannot hold the part up while it is moved
    // down by hand.
    Checked(partBody)->set_isKinematic(true);
    get_transform()->Translate(Vector3(0.0f, -step * kSinkSpeed, 0.0f), NuvraEngine::Space::World);
    if (timer > lifetime)
        NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyKnockOffPart, "Game", "EnemyKnockOffPart", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(partCollider, kFieldPublic)
    VORPEX_FIELD(partBody, kFieldPublic)
    VORPEX_FIELD(released, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sinkDelay, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnCorpseLaunch)
VORPEX_END_CLASS()
