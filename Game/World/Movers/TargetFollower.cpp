/*
 * Follows a target at an offset, with optional circling, spinning and facing the camera.
 * Initialise settles the player, the target, the offset and the parent, in that order, because
 * each step may use the result of the one before. LateUpdate first checks that what it depends on
 * still exists, and either destroys the object or looks for the player again if not. Only then
 * does it turn the offset and the object and set the position.
 */
#include "Game/World/Movers/TargetFollower.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Movers/FollowerSupport.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string_view>

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
bool IsContainer(Transform* transform)
{
    if (!Object::op_Implicit(transform))
        return false;
    // Held in a local because the view below points into its characters.
    const auto name = Nuvra::Vorpex::StringToUtf8(transform->get_name());
    const std::string_view text(name.c_str());
    // The comparison is case-sensitive and looks only at the start of the name, so numbered or
    // suffixed containers match too.
    for (const char* prefix : TargetFollower::kContainerPrefixes)
        if (text.starts_with(prefix))
            return true;
    return false;
}

} // namespace

void TargetFollower::Start() { Initialise(); }

void TargetFollower::Initialise()
{
    initialised = true;
    // Without a flow controller, the player assigned beforehand is kept. A dead player is accepted
    // here; LateUpdate judges whether it is alive.
    if (Object::op_Implicit(GameFlowController::get_Instance()))
        player = FindPlayer();
    Transform* own = get_transform();
    if (targetIsPlayer)
    {
        // Being told to follow the player overrides both the flag and any target set beforehand.
        followTarget = true;
        target = Object::op_Implicit(player) ? player->get_BodyTransform() : nullptr;
    }
    // The parent stands in for a missing target. An object without a parent is left with none,
    // which LateUpdate treats as lost.
    if (followTarget && !Object::op_Implicit(target))
        target = own->get_parent();
    if (captureOffset && Object::op_Implicit(target))
        offset = own->get_position() - target->get_position();
    // Comes after the target is chosen, so a parent taken as target above stays the target even
    // when the object is moved out from under it.
    if (climbOutOfContainers)
        ClimbOutOfContainers();
}

// The whole walk happens before the first frame follows, so the offset
// and the followed parent are those outside every container.
void TargetFollower::ClimbOutOfContainers()
{
    Transform* own = get_transform();
    // Moves up one level per pass: under Room / container / container the object ends directly
    // below Room. It stops at the first parent that is no container, and also at a container
    // without a parent, so the object never becomes a root itself.
    while (Object::op_Implicit(own->get_parent()))
    {
        Transform* grandparent = own->get_parent()->get_parent();
        if (!IsContainer(own->get_parent()) || !Object::op_Implicit(grandparent))
            break;
        own->set_parent(grandparent);
    }
}

void TargetFollower::CaptureOffset()
{
    Transform* own = get_transform();
    // Falls back to the parent for the measurement only; target itself is not changed. With
    // neither, the old offset stays.
    Transform* from = Object::op_Implicit(target) ? target : own->get_parent();
    if (Object::op_Implicit(from))
        offset = own->get_position() - from->get_position();
}

void TargetFollower::LateUpdate()
{
    if (!initialised)
        Initialise();
    const bool targetLost = followTarget && !Object::op_Implicit(target);
    // A dead player counts as lost only when its time is needed; otherwise the check is on the
    // target alone.
    const bool playerLost = scaleByPlayerTime && !IsLive(player);
    if (targetLost || playerLost)
    {
        if (!reacquirePlayer)
        {
            Object::Destroy(get_gameObject());
            return;
        }
        player = FindPlayer();
        // The new target is followed from the next LateUpdate on, since this one ends below in any
        // case.
        if (targetIsPlayer && IsLive(player))
            target = player->get_BodyTransform();
        return;
    }
    // The player can be used without a test here, because a missing or dead one has already ended
    // the call above.
    const float factor = scaleByPlayerTime ? player->get_TimeFactor() : 1.0f;
    const float step = factor * NuvraEngine::Time::get_deltaTime();
    Transform* own = get_transform();
    if (faceCameraDirection)
        FaceCameraDirection(own);
    // Only positive speeds turn. The circling shows only with followTarget, as the offset is used
    // nowhere else in this method. At speed 90, a time factor of 0.5 and a 0.02 s frame, the turn
    // is 0.9 degrees.
    if (circleSpeed > 0.0f)
        offset = TurnAboutUp(offset, circleSpeed * step);
    if (spinSpeed > 0.0f)
        own->Rotate(Vector3::get_up(), spinSpeed * step);
    if (followTarget)
        own->set_position(FollowPoint(target->get_position(), offset, own->get_position(), keepOwnHeight));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TargetFollower, "Game", "TargetFollower", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(player, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(climbOutOfContainers, kFieldPublic)
    VORPEX_FIELD(followTarget, kFieldPublic)
    VORPEX_FIELD(targetIsPlayer, kFieldPublic)
    VORPEX_FIELD(reacquirePlayer, kFieldPublic)
    VORPEX_FIELD(keepOwnHeight, kFieldPublic)
    VORPEX_FIELD(faceCameraDirection, kFieldPublic)
    VORPEX_FIELD(scaleByPlayerTime, kFieldPublic)
    VORPEX_FIELD(captureOffset, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(spinSpeed, kFieldPublic)
    VORPEX_FIELD(circleSpeed, kFieldPublic)
    VORPEX_FIELD(initialised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(Reset)
    VORPEX_METHOD(CaptureOffset)
VORPEX_END_CLASS()
