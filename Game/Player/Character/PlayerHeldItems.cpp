// The player's held item of the two-button hold: one instance per hand,
// the hand chosen by the player's facing relative to the camera, and the
// completed hold's effect and delayed action.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <string>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;

// Within 90 degrees of the camera's own facing the player shows its back:
// its left hand is on the screen's left.
bool FacesAwayFromCamera(Transform* body)
{
    // With no main camera or no body the answer is true, so slot 0 then maps to the left hand.
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    if (!Obj<NuvraEngine::Camera>(view) || !Obj<Transform>(body))
        return true;
    const NuvraEngine::Vector3 a = body->get_forward();
    const NuvraEngine::Vector3 b = view->get_transform()->get_forward();
    // Only the sign of the ground-plane dot product matters, so neither vector needs normalizing;
    // exactly 90 degrees gives 0 and counts as facing away.
    return a.x * b.x + a.z * b.z >= 0.0f;
}

// Returns null when there is no prefab, or neither the point nor the fallback exists; callers
// store that null as an empty hand.
GameObject* Place(GameObject* prefab, Transform* point, Transform* fallback)
{
    Transform* at = Obj<Transform>(point) ? point : fallback;
    if (!Obj<GameObject>(prefab) || !Obj<Transform>(at))
        return nullptr;
    auto* item = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab, at->get_position(), at->get_rotation()));
    item->get_transform()->set_parent(at);
    return item;
}
} // namespace

// Slot 2 means both hands. A hand that already has a live item keeps it, so repeated calls do not
// stack copies.
void PlayerCharacter::ShowHeldItem(int32_t slot)
{
    Transform* body = Obj<Transform>(bodyTransform) ? bodyTransform : get_transform();
    const bool away = FacesAwayFromCamera(body);
    // Slot 0 is the hand on the screen's left.
    const bool wantLeft = slot == 2 || (slot == 0) == away;
    // For example, slot 1 while facing the camera (away is false): (1 == 1) == false gives no
    // right hand, while (1 == 0) == false picks the left one.
    const bool wantRight = slot == 2 || (slot == 1) == away;
    if (wantLeft && !Obj<GameObject>(heldItemLeft))
        heldItemLeft = Place(heldItemPrefab, leftHandPoint, body);
    if (wantRight && !Obj<GameObject>(heldItemRight))
        heldItemRight = Place(heldItemPrefab, rightHandPoint, body);
}

void PlayerCharacter::HideHeldItem(int32_t slot)
{
    Transform* body = Obj<Transform>(bodyTransform) ? bodyTransform : get_transform();
    const bool away = FacesAwayFromCamera(body);
    const bool left = slot == 2 || (slot == 0) == away;
    const bool right = slot == 2 || (slot == 1) == away;
    if (left && Obj<GameObject>(heldItemLeft))
        NuvraEngine::Object::Destroy(heldItemLeft);
    if (right && Obj<GameObject>(heldItemRight))
        NuvraEngine::Object::Destroy(heldItemRight);
    // Cleared outside the liveness check, so a pointer to an item that was destroyed elsewhere is
    // dropped as well.
    if (left)
        heldItemLeft = nullptr;
    if (right)
        heldItemRight = nullptr;
}

// For slot 2 both hands must be filled; for any other slot one item in either hand is enough, and
// the facing is not consulted.
bool PlayerCharacter::IsHoldingItem(int32_t slot)
{
    const bool left = NuvraEngine::Object::op_Implicit(heldItemLeft);
    const bool right = NuvraEngine::Object::op_Implicit(heldItemRight);
    return slot == 2 ? left && right : left || right;
}

void PlayerCharacter::CompleteHeldAction()
{
    Transform* body = Obj<Transform>(bodyTransform) ? bodyTransform : get_transform();
    if (Obj<GameObject>(heldCompletionEffect))
    {
        auto* effect = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
            heldCompletionEffect, body->get_position(), NuvraEngine::Quaternion::get_identity()));
        // The effect is not parented to the player and no pointer to it is kept, so its removal
        // after one second is scheduled here.
        NuvraEngine::Object::Destroy(effect, 1.0f);
    }
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Player: the held action completes"));
    // On the flow controller, so the action outlives a player swapped out.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (Obj<GameFlowController>(flow))
        flow->StartCoroutine(HeldActionRoutine(heldActionDelay));
    else
        StartCoroutine(HeldActionRoutine(heldActionDelay));
}

// The delay is taken by value, so a later change to heldActionDelay does not affect a routine
// already waiting.
Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::HeldActionRoutine(float delay)
{
    // A zero or negative delay skips the wait, and the count rises without yielding first.
    if (delay > 0.0f)
        co_yield NuvraEngine::WaitForSeconds::New(delay);
    ++heldActionsCompleted;
}

void PlayerCharacter::ChangeHoldState(int32_t state, bool)
{
    holdState = state;
}

// Leaves holdState and the held items as they are; only the reset count and the animation flags
// change.
void PlayerCharacter::ResetActionState()
{
    ++actionResets;
    ClearAnimFlags();
}
} // namespace Game
