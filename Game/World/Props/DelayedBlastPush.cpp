/*
 * Schedules one push from Start: the coroutine waits, finds or adds a rigid body, resets its
 * motion and applies an explosion force, after which the component has nothing more to do.
 */
#include "Game/World/Props/DelayedBlastPush.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void DelayedBlastPush::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    force = 250.0f;
    radius = 2.0f;
}

void DelayedBlastPush::Start() { StartCoroutine(PushAfterDelay()); }

Nuvra::Vorpex::ManagedEnumerator DelayedBlastPush::PushAfterDelay()
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // A piece that already carries a body keeps that one: an object holds
    // one rigid body, and adding a second would leave nothing to push.
    NuvraEngine::Rigidbody* body = GetComponent<NuvraEngine::Rigidbody>();
    if (!NuvraEngine::Object::op_Implicit(body))
        body = get_gameObject()->AddComponent<NuvraEngine::Rigidbody>();
    // Made dynamic first, since a kinematic body ignores forces; clearing velocity and drag lets
    // the push start from rest and lose nothing to damping.
    body->set_isKinematic(false);
    body->set_velocity(NuvraEngine::Vector3::get_zero());
    body->set_drag(0.0f);
    // The offset is added in world axes to where the piece is after the wait: at (3, 1, 0) with
    // offset (0, -0.2, 0) the centre is (3, 0.8, 0), below the piece.
    body->AddExplosionForce(force, get_transform()->get_position() + offset, radius);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DelayedBlastPush, "Game", "DelayedBlastPush", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(force, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
