/*
 * Drives a hazard along a path that is made up as it goes, and an emitter that creates, aims at,
 * paces and recycles such hazards. Start lays down the first four entries of pathPoints; Update
 * then advances elapsed and asks Evaluate for the position, which adds a segment when the last one
 * is used up. The list length stays 3n + 1, as neighbouring segments share an end point.
 * HazardEmitter writes segmentDuration directly, and its Restart starts the countdown that Update
 * turns into Respawn.
 */
#include "Game/World/Hazards/RoamingHazard.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/World/Boss/ArenaSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The player's (x, z), when there is a player.
bool PlayerPoint(Vector2& point)
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!Alive(player))
        return false;
    const Vector3 at = player->get_transform()->get_position();
    point = Vector2(at.x, at.z);
    return true;
}
} // namespace

void RoamingHazard::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    pathPoints = Nuvra::Vorpex::New<PointList>();
    segmentDuration = kDefaultSegmentDuration;
    sideNudge = kDefaultSideNudge;
    chasePercent = kDefaultChasePercent;
    mayChase = true;
}

// At t = 0 the result is p0 and at t = 1 it is p3; p1 and p2 only pull the curve. At t = 0.5 the
// weights are 0.125, 0.375, 0.375 and 0.125, which sum to 1.
Vector2 RoamingHazard::CubicBezier(float t, Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3)
{
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector2 RoamingHazard::RandomPoint()
{
    // Each range vector holds its low bound in x and its high bound in y.
    const float x = NuvraEngine::Random::Range(rangeX.x, rangeX.y);
    const float z = NuvraEngine::Random::Range(rangeZ.x, rangeZ.y);
    return Vector2(x, z);
}

void RoamingHazard::Start()
{
    // NextPoint compares against these squares, so they must be set before InitPath. A later
    // change of minStep or maxStep does not reach them.
    minStepSquared = minStep * minStep;
    maxStepSquared = maxStep * maxStep;
    InitPath();
    get_transform()->set_position(Evaluate());
}

void RoamingHazard::InitPath()
{
    Vector2 player;
    const bool hasPlayer = PlayerPoint(player);
    // Without a player there is nothing to keep clear of.
    Vector2 start = RandomPoint();
    for (int32_t tries = 1; hasPlayer && (start - player).get_sqrMagnitude() <= kStartClearance * kStartClearance;
         ++tries)
    {
        // When the tenth draw is still too close, it is replaced by a point minStep from the
        // player in the same direction, so the loop ends even if the whole rectangle lies near the
        // player.
        if (tries == kStartTries)
        {
            start = player + (start - player).get_normalized() * minStep;
            break;
        }
        start = RandomPoint();
    }
    pathPoints->Add(start);
    const Vector2 towards = RandomPoint();
    pathPoints->Add(start + (towards - start).get_normalized() * (minStep * 0.5f));
    // Each point is added before the next is drawn, because NextPoint measures its step from the
    // end of the list. The first call gives the segment's second handle, the second call its end.
    pathPoints->Add(NextPoint());
    pathPoints->Add(NextPoint());
}

Vector2 RoamingHazard::NextPoint()
{
    Vector2 player;
    // A chase returns the player's point as it is, without step limits or nudge. It also clears
    // mayChase, which makes the next call draw at random, so two points in a row are not both
    // aimed at the player.
    if (mayChase && NuvraEngine::Random::Range(0, 100) < chasePercent && PlayerPoint(player))
    {
        mayChase = false;
        return player;
    }
    mayChase = true;
    const int32_t count = pathPoints->GetCount();
    const Vector2 last = (*pathPoints)[count - 1];
    const Vector2 previous = count >= 2 ? (*pathPoints)[count - 2] : last;
    Vector2 point = RandomPoint();
    Vector2 step = point - last;
    // Only the distance is corrected, not the direction: with minStep 2 and maxStep 5, a point 8
    // away is pulled in to 5 and one 1 away is pushed out to 2.
    if (step.get_sqrMagnitude() < minStepSquared)
    {
        step = step.get_normalized() * minStep;
        point = last + step;
    }
    else if (step.get_sqrMagnitude() > maxStepSquared)
    {
        step = step.get_normalized() * maxStep;
        point = last + step;
    }
    // The angle is taken against the step before this one: turns of 4 or 175 degrees are nudged,
    // one of 90 is not. The nudge is at right angles to the step, so a step of (1, 0) adds (0,
    // sideNudge).
    const float angle = Vector2::Angle(step, last - previous);
    if (angle > 180.0f - kStraightAngle || angle < kStraightAngle)
        point = point + Vector2(-step.y, step.x).get_normalized() * sideNudge;
    return point;
}

void RoamingHazard::ExtendPath()
{
    // The new segment begins at the current last point and needs three more. With that point at
    // (4, 0) and the handle before it at (3, 1), the mirrored handle is (5, -1).
    const int32_t count = pathPoints->GetCount();
    // The mirrored handle keeps the curve smooth across the joint.
    pathPoints->Add((*pathPoints)[count - 1] * 2.0f - (*pathPoints)[count - 2]);
    pathPoints->Add(NextPoint());
    pathPoints->Add(NextPoint());
}

Vector3 RoamingHazard::Evaluate()
{
    // Four points make 1 segment, seven make 2. With segmentDuration 3, seven points and elapsed
    // 7, the test 7 >= 6 adds a third segment and t becomes 7 / 3 - 3 + 1, about 0.33.
    int32_t segments = (pathPoints->GetCount() - 1) / 3;
    if (elapsed >= segmentDuration * static_cast<float>(segments))
    {
        ExtendPath();
        ++segments;
    }
    const int32_t count = pathPoints->GetCount();
    // A frame longer than a segment evaluates this one past its end.
    const float t = elapsed / segmentDuration - static_cast<float>(segments) + 1.0f;
    const Vector2 point = CubicBezier(t, (*pathPoints)[count - 4], (*pathPoints)[count - 3],
                                      (*pathPoints)[count - 2], (*pathPoints)[count - 1]);
    return Vector3(point.x, get_transform()->get_position().y, point.y);
}

void RoamingHazard::Update()
{
    // While following, elapsed stands still, so the path later resumes where it was left. The
    // height copied from the player remains, since Evaluate keeps the current y.
    if (followPlayer)
    {
        if (PlayerCharacter* player = CurrentPlayerOrNone(); Alive(player))
            get_transform()->set_position(player->get_transform()->get_position());
        return;
    }
    // A hazard that has not started yet has no path to follow.
    if (pathPoints->GetCount() < 4)
        return;
    elapsed += NuvraEngine::Time::get_deltaTime();
    get_transform()->set_position(Evaluate());
}

void RoamingHazard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (followPlayer || !Alive(other) || !other->CompareTag(NewString(Names::kPlayerTag)))
        return;
    // Respawn puts a hazard under the emitter's own parent, so for such a hazard the broadcast
    // covers the emitter and its siblings too.
    NuvraEngine::Transform* parent = get_transform()->get_parent();
    GameObject* root = Alive(parent) ? parent->get_gameObject() : get_gameObject();
    root->BroadcastMessage(NewString(kTouchMessage), this, NuvraEngine::SendMessageOptions::RequireReceiver);
}

// ---------------------------------------------------------------------------

void HazardEmitter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    speed = kDefaultSpeed;
}

void HazardEmitter::Start()
{
    NuvraEngine::Transform* parent = get_transform()->get_parent();
    if (Alive(parent))
        spawner = parent->GetComponentInChildren<ArenaSpawner>();
}

void HazardEmitter::Update()
{
    AimAtHazard();
    // A countdown that has run out stays at 0 or below, and this return keeps it from spawning
    // again on each frame.
    if (countdown <= 0.0f)
        return;
    countdown -= NuvraEngine::Time::get_deltaTime();
    if (countdown <= 0.0f)
        Respawn();
}

void HazardEmitter::Respawn()
{
    if (!Alive(hazardPrefab))
        return;
    GameObject* hazard = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(
        hazardPrefab, get_transform()->get_position(), NuvraEngine::Quaternion::get_identity()));
    if (NuvraEngine::Transform* parent = get_transform()->get_parent(); Alive(parent))
        hazard->get_transform()->set_parent(parent);
    currentHazard = hazard;
    HandSpeedTo(hazard);
}

void HazardEmitter::AimAtHazard()
{
    if (Alive(currentHazard) && Alive(aimPart))
        aimPart->get_transform()->LookAt(currentHazard->get_transform(), Vector3(0.0f, 1.0f, 0.0f));
}

void HazardEmitter::set_Speed(float value)
{
    speed = value;
    // The negated comparison also catches NaN, which is not above 0 either.
    if (!(value > 0.0f) && Alive(currentHazard))
    {
        const auto utf8 = Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name());
        const std::string name(utf8.c_str());
        NuvraEngine::Debug::LogWarning(NewString(("The hazard emitter \"" + name + "\" got speed " +
                                                  std::to_string(value) +
                                                  "; its hazard keeps its segment duration.")
                                                     .c_str()));
    }
    HandSpeedTo(currentHazard);
}

bool HazardEmitter::HandSpeedTo(GameObject* hazard)
{
    if (!Alive(hazard) || !(speed > 0.0f))
        return false;
    RoamingHazard* roaming = hazard->GetComponent<RoamingHazard>();
    if (!Alive(roaming))
        return false;
    roaming->segmentDuration = kCrossingAtSpeedOne / speed;
    return true;
}

void HazardEmitter::Restart()
{
    // An emitter without an animator only has no animation to switch.
    if (NuvraEngine::Animator* animator = GetComponentInChildren<NuvraEngine::Animator>(); Alive(animator))
        animator->SetBool(NewString(kRecycleFlag), true);
    RemoveHazard();
    // With a respawnDelay of 0 or less nothing counts as pending, and Update makes no new hazard.
    countdown = respawnDelay;
}

// Leaves countdown alone, so a respawn that is already pending still happens.
void HazardEmitter::RemoveHazard()
{
    if (Alive(currentHazard))
        NuvraEngine::Object::Destroy(currentHazard);
    currentHazard = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoamingHazard, "Game", "RoamingHazard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pathPoints, kFieldPublic)
    VORPEX_FIELD(rangeX, kFieldPublic)
    VORPEX_FIELD(rangeZ, kFieldPublic)
    VORPEX_FIELD(segmentDuration, kFieldPublic)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(minStep, kFieldPublic)
    VORPEX_FIELD(maxStep, kFieldPublic)
    VORPEX_FIELD(sideNudge, kFieldPublic)
    VORPEX_FIELD(followPlayer, kFieldPublic)
    VORPEX_FIELD(chasePercent, kFieldPublic)
    VORPEX_FIELD(mayChase, kFieldPublic)
    VORPEX_FIELD(minStepSquared, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxStepSquared, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(StartFollowing)
    VORPEX_METHOD(StopFollowing)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HazardEmitter, "Game", "HazardEmitter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hazardPrefab, kFieldPublic)
    VORPEX_FIELD(aimPart, kFieldPublic)
    VORPEX_FIELD(currentHazard, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(respawnDelay, kFieldPublic)
    VORPEX_FIELD(countdown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(spawner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
