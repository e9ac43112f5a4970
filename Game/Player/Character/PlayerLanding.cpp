// Where a dash or a leap may land: the target is lowered to the body's
// height, must lie over a floor (or, hovering, over a hole) and clear of
// walls; a target inside a wall is pushed out and checked again, each
// nested check with one retry fewer. The corrected point is written back
// into the input controller's current dash target.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

// Past a hit the next cast starts this far on, so it leaves the collider.
constexpr float kPassThrough = 0.1f;
// The push-out fan starts this far behind its centre.
constexpr float kFanBackOff = 0.25f;
// When the steps run out the point may still touch a wall; the nested ValidateLanding then
// decides.
constexpr int32_t kMaxPushSteps = 10;
// The nested checks of a search start with this many retries.
constexpr int32_t kSearchRetries = 2;

// Shifting an unsigned 1 keeps layer 31 clear of signed overflow, and the & 31 keeps the shift
// count in range. Layer 5 gives 32.
int32_t Bit(int32_t layer)
{
    return static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u));
}

// A missing collider gives -1, which lies outside the layer range of 0 to 31.
int32_t LayerOf(NuvraEngine::Collider* collider)
{
    return NuvraEngine::Object::op_Implicit(collider) ? collider->get_gameObject()->get_layer() : -1;
}

Vector3 Horizontal(Vector3 v)
{
    v.y = 0.0f;
    return v;
}
} // namespace

// Gathers the hits along one ray by casting again from just past each hit. Distances in the result
// are measured from `from`, not from the ray's origin, so callers choose which point the sorting
// refers to.
System::Collections::Generic::List<RayHitData>* PlayerCharacter::RaycastThrough(int32_t mask, Vector3 origin,
                                                                                 Vector3 direction,
                                                                                 float maxDistance, Vector3 from)
{
    std::vector<RayHitData> hits;
    const int32_t layer9 = GameUtil::get_Layer9();
    float remaining = maxDistance;
    NuvraEngine::RaycastHit hit;
    // Each cast moves on by at least the pass-through step, so the loop
    // ends within maxDistance / kPassThrough casts.
    while (remaining > 0.0f && NuvraEngine::Physics::Raycast(origin, direction, hit, remaining, mask))
    {
        // Direction must have unit length, or this step and the remaining distance would drift
        // apart.
        origin = hit.get_point() + direction * kPassThrough;
        // With 5 units left, a hit at 2 leaves 2.9 for the next cast.
        remaining -= hit.get_distance() + kPassThrough;
        NuvraEngine::Collider* collider = hit.get_collider();
        // The origin and the remaining length have already moved on, so a rejected hit cannot be
        // met again and stall the loop.
        if (!KeepsRayHit(hits, collider, LayerOf(collider) == layer9))
            continue;
        hits.push_back(RayHitData{(from - hit.get_point()).get_magnitude(), hit.get_point(), collider});
    }
    // The stable sort leaves hits that compare equal in the order they were cast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHitData& a, const RayHitData& b) { return a.CompareTo(b) < 0; });
    auto* list = Nuvra::Vorpex::New<System::Collections::Generic::List<RayHitData>>();
    for (const RayHitData& entry : hits)
        list->Add(entry);
    return list;
}

bool PlayerCharacter::HoverActive()
{
    return hoverUpgrade != nullptr && hoverUpgrade->IsActive();
}

// Layer 5, the one IsOverHole looks for, is left out while hover is active, so the downward ray
// and the wall checks pass through it.
int32_t PlayerCharacter::GetLandingMask()
{
    int32_t mask = Bit(GameUtil::get_Layer9()) | Bit(GameUtil::get_Layer6()) | Bit(GameUtil::get_Layer7());
    if (!HoverActive())
        mask |= Bit(GameUtil::get_Layer5());
    return mask;
}

// Layer 7 can be landed on but does not count as a wall, so it is taken out of the landing mask.
int32_t PlayerCharacter::GetWallMask()
{
    return GetLandingMask() & ~Bit(GameUtil::get_Layer7());
}

float PlayerCharacter::GetBodyRadius()
{
    return NuvraEngine::Object::op_Implicit(controller) ? controller->get_radius() : 0.5f;
}

// The current target is entry 0 of the input controller's list. When there is none, the result is
// false and `target` is left untouched.
bool PlayerCharacter::GetDashTarget(Vector3& target)
{
    if (!NuvraEngine::Object::op_Implicit(input) || input->DashTargets == nullptr || input->DashTargets->GetCount() == 0)
        return false;
    target = (*input->DashTargets)[0];
    return true;
}

void PlayerCharacter::SetDashTarget(Vector3 target)
{
    if (NuvraEngine::Object::op_Implicit(input) && input->DashTargets != nullptr && input->DashTargets->GetCount() > 0)
        (*input->DashTargets)[0] = target;
}

// Works on the stored dash target, so callers set it first. The lowered point is written back even
// when the check then fails, and a push-out can replace it again.
bool PlayerCharacter::ValidateLanding(int32_t retries)
{
    Vector3 target;
    if (!GetDashTarget(target) || !NuvraEngine::Object::op_Implicit(bodyTransform))
        return false;
    target.y = bodyTransform->get_position().y;
    SetDashTarget(target);
    // A radius of 0.5 gives a probe of 0.6: the ray starts 0.6 above the target and reaches 6
    // units down.
    float probe = GetBodyRadius() * 1.2f;
    const Vector3 above = target + Vector3(0.0f, probe, 0.0f);
    NuvraEngine::RaycastHit hit;
    if (NuvraEngine::Physics::Raycast(above, Vector3(0.0f, -1.0f, 0.0f), hit, probe * 10.0f, GetLandingMask()))
    {
        // Only the first collider below counts; if it lacks the floor tag the landing is refused,
        // whatever lies beneath it.
        if (!hit.get_collider()->CompareTag(Nuvra::Vorpex::NewString(Names::kFloorTag)))
            return false;
    }
    else
    {
        // Over nothing only a hovering player lands, and only over a hole,
        // with a little less room needed.
        if (!HoverActive() || !IsOverHole())
            return false;
        probe *= 0.9f;
    }
    const int32_t walls = GetWallMask();
    // The sphere's centre is raised by the full probe, so at full size it just touches the
    // target's height instead of reaching into the floor.
    if (!NuvraEngine::Physics::CheckSphere(above, probe, walls))
        return true;
    if (retries <= 0)
        return false;
    return PushOutOfWalls(retries, walls);
}

// Adds up each ray's direction times its free length, so the sum leans toward the open side. With
// 4 rays and a reach of 0.65, a hit at 0.3 on +x against a free 0.9 on -x leaves -0.6 on x; equal
// lengths cancel out.
Vector3 PlayerCharacter::ProbeFan(Vector3 centre, float reach, int32_t mask)
{
    // At least one ray, which also keeps the division of 360 below from dividing by zero.
    const int32_t rays = std::max(1, landingProbeRays);
    const NuvraEngine::Quaternion turn = NuvraEngine::Quaternion::AngleAxis(360.0f / rays, Vector3(0.0f, 1.0f, 0.0f));
    Vector3 direction(0.0f, 0.0f, 1.0f);
    Vector3 sum;
    for (int32_t i = 0; i < rays; ++i)
    {
        NuvraEngine::RaycastHit hit;
        if (NuvraEngine::Physics::Raycast(centre - direction * kFanBackOff, direction, hit, reach + kFanBackOff, mask))
            sum = sum + direction * hit.get_distance();
        else
            sum = sum + direction * (reach + kFanBackOff);
        direction = turn * direction;
    }
    return sum;
}

// Walks the target toward open space, settles it back toward where it started and hands the result
// to ValidateLanding, which may call this again. It relies on the bodyTransform check made there.
bool PlayerCharacter::PushOutOfWalls(int32_t retries, int32_t mask)
{
    Vector3 target;
    if (!GetDashTarget(target))
        return false;
    // Larger than the 1.2 used by ValidateLanding, so a point found clear here has some slack in
    // the nested check.
    const float reach = GetBodyRadius() * 1.3f;
    const Vector3 centre = target + Vector3(0.0f, reach, 0.0f);
    Vector3 sum = ProbeFan(centre, reach, mask);
    Vector3 point = centre + sum.get_normalized() * reach;
    for (int32_t step = 0; step < kMaxPushSteps; ++step)
    {
        if (!NuvraEngine::Physics::CheckSphere(point, reach, mask))
            break;
        sum = ProbeFan(point, reach, mask);
        const Vector3 away = sum.get_normalized();
        NuvraEngine::RaycastHit hit;
        // Moves two thirds of the free distance so the sphere stops short of the next wall: a hit
        // at 0.3 moves it 0.198. With nothing in reach the step is 0.66.
        const float moved =
            NuvraEngine::Physics::SphereCast(point, reach, away, hit, reach, mask) ? hit.get_distance() : 1.0f;
        point = point + away * (moved * 0.66f);
    }
    const Vector3 back = (centre - point).get_normalized();
    NuvraEngine::RaycastHit hit;
    // Goes back toward the original centre until a wall is near, keeping the landing close to the
    // requested target. A hit at 0.4 moves it back 0.38; with no hit it stays put.
    const float settle = NuvraEngine::Physics::SphereCast(point, reach, back, hit, reach, mask) ? hit.get_distance() : 0.0f;
    const Vector3 landing = point + back * (settle * 0.95f);
    // The search ran at a raised height, so the body's height is restored.
    SetDashTarget(Vector3(landing.x, bodyTransform->get_position().y, landing.z));
    // Every nested check has one retry fewer, so a target that two walls
    // push back and forth is refused after `retries` rounds.
    return ValidateLanding(retries - 1);
}

bool PlayerCharacter::IsOverHole()
{
    Vector3 target;
    if (!GetDashTarget(target))
        return false;
    // The ray runs along +z, one unit above the target, from 20 units behind it up to the target
    // itself. Distances are measured from the target, and the first entry of the sorted list
    // decides.
    const Vector3 origin = target + Vector3(0.0f, 1.0f, 0.0f) - Vector3(0.0f, 0.0f, 20.0f);
    auto* hits = RaycastThrough(Bit(GameUtil::get_Layer5()) | Bit(GameUtil::get_Layer6()), origin,
                                Vector3(0.0f, 0.0f, 1.0f), 20.0f, target);
    return hits->GetCount() > 0 && LayerOf((*hits)[0].collider) == GameUtil::get_Layer5();
}

// Casts from the point back to the body, so hits lie on wall sides facing the point. Each
// candidate stands one margin off such a side, and the first valid one stays stored as the dash
// target.
bool PlayerCharacter::ProbeLineToward(Vector3 point)
{
    const Vector3 body = bodyTransform->get_position();
    const Vector3 toward = Horizontal(point - body);
    const Vector3 direction = toward.get_normalized();
    const float margin = GetBodyRadius() * 1.2f;
    auto* hits = RaycastThrough(GetWallMask(), point + Vector3(0.0f, margin, 0.0f), -direction,
                                toward.get_magnitude() + margin, body);
    for (int32_t i = 0; i < hits->GetCount(); ++i)
    {
        Vector3 candidate = (*hits)[i].point + direction * margin;
        candidate.y = body.y;
        // Must come before ValidateLanding, which reads the stored target. After a failed search
        // the last attempt remains stored.
        SetDashTarget(candidate);
        if (ValidateLanding(kSearchRetries))
            return true;
    }
    return false;
}

// Looks for a landing near the point on either side of the obstacles around it: the forward ray
// finds the sides facing the body, the backward ray those facing away.
bool PlayerCharacter::ProbePathToward(Vector3 point)
{
    const Vector3 body = bodyTransform->get_position();
    const Vector3 offset = point - body;
    // The body's position mirrored through the point. With the body at 0, the point at 10 and a
    // margin of 0.6, the forward ray covers 0 to 10.6 and the backward one 20 to 9.4.
    const Vector3 beyond = point + offset;
    const Vector3 direction = Horizontal(offset).get_normalized();
    const float margin = GetBodyRadius() * 1.2f;
    const float length = Horizontal(offset).get_magnitude() + margin;
    const Vector3 up(0.0f, margin, 0.0f);
    auto* forward = RaycastThrough(GetWallMask(), body + up, direction, length, point);
    auto* backward = RaycastThrough(GetWallMask(), beyond + up, -direction, length, point);
    int32_t f = 0;
    int32_t b = 0;
    while (f < forward->GetCount() || b < backward->GetCount())
    {
        // Merges the two lists by distance to the point, which relies on both being sorted; on a
        // tie the forward hit goes first.
        const bool takeBack = f >= forward->GetCount() ||
                              (b < backward->GetCount() && (*backward)[b].distance < (*forward)[f].distance);
        // The index advances as the hit is read, so a refused candidate is not tried twice. The
        // margin is added on the side the ray came from.
        Vector3 candidate = takeBack ? (*backward)[b++].point + direction * margin
                                     : (*forward)[f++].point - direction * margin;
        candidate.y = body.y;
        SetDashTarget(candidate);
        if (ValidateLanding(kSearchRetries))
            return true;
    }
    return false;
}

// Switches collisions between layer 16 and the listed layers, itself included. With hover active,
// the layer 5 pair is left as it stands.
void PlayerCharacter::SetDashCollisions(bool ignore)
{
    collisionsIgnored = ignore;
    const int32_t player = GameUtil::get_Layer16();
    for (int32_t other : {GameUtil::get_Layer16(), GameUtil::get_Layer4(), GameUtil::get_Layer13(),
                          GameUtil::get_Layer6(), GameUtil::get_Layer9(), GameUtil::get_Layer14()})
        NuvraEngine::Physics::IgnoreLayerCollision(player, other, ignore);
    if (!HoverActive())
        NuvraEngine::Physics::IgnoreLayerCollision(player, GameUtil::get_Layer5(), ignore);
}
} // namespace Game

// RayHitData is the element type of the managed list that RaycastThrough returns; its three fields
// are described here by name.
VORPEX_BEGIN_VALUE_TYPE(Game::RayHitData, "Game", "RayHitData", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic)
    VORPEX_FIELD(distance, kFieldPublic)
    VORPEX_FIELD(point, kFieldPublic)
    VORPEX_FIELD(collider, kFieldPublic)
VORPEX_END_CLASS()
