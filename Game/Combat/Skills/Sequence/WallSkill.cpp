/*
 * Casting places two posts and a wall object, then hands the slow part to two coroutines hosted by
 * the wall's own component: one adds segments step by step, the other waits out the duration. Use
 * runs the whole path in order: check prefabs, read the aim points, End the previous cast, place
 * the posts and wall, plan the segments, start the routines. The wall and pieces fields are the
 * shared state: PlacePiece fills the list, End empties it, and the routines carry on after Use has
 * returned.
 */
#include "Game/Combat/Skills/Sequence/WallSkill.h"

#include "Game/Combat/Skills/Area/AreaSkillSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Sequence/SkillWall.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// One unit at each end is kept free of segments, and what whole spacings leave over is split
// between both ends. Distance 11 with spacing 2 gives floor(9 / 2) = 4 segments and a margin of
// (11 - 2 - 8) / 2 + 1 = 1.5. A short distance still gives one segment, as does a spacing of zero
// or less, which must not reach the division.
WallSkill::Plan WallSkill::PlanSegments(float distance, float spacing)
{
    const int32_t count =
        spacing > 0.0f ? std::max(1, static_cast<int32_t>(std::floor((distance - 2.0f) / spacing))) : 1;
    return {count, (distance - 2.0f - static_cast<float>(count) * spacing) * 0.5f + 1.0f};
}

// The square root makes the rise steep near the posts and flatter toward the middle. With count 4
// the two steps stand at sqrt(1/6), about 0.41, and sqrt(2/6), about 0.58, of wallHeight.
// BuildRoutine runs count / 2 steps, so the ratio stays below one half.
float WallSkill::StepHeight(int32_t step, int32_t count)
{
    return wallHeight * std::sqrt(static_cast<float>(step + 1) / static_cast<float>(count + 2));
}

void WallSkill::ManagedConstructor()
{
    FlaggedLeveledUpgrade::ManagedConstructor();
    wallValue = 0.5f;
    pieces = Nuvra::Vorpex::New<PieceList>();
}

float WallSkill::GetDuration() { return LevelValue(level, durationLevel1, durationLevel2, durationLevel3); }

float WallSkill::GetWallValue() { return LevelValue(level, wallValueLevel1, wallValueLevel2, wallValueLevel3); }

// Each piece gets its own timer, counted from its own placement, so a segment from a late build
// step outlasts the posts. The list entry is what lets End remove the piece earlier.
GameObject* WallSkill::PlacePiece(GameObject* prefab, Vector3 at, Quaternion rotation)
{
    GameObject* piece = Place(prefab, at, rotation);
    pieces->Add(piece);
    NuvraEngine::Object::Destroy(piece, GetDuration());
    return piece;
}

void WallSkill::Use()
{
    LeveledUpgrade::Use();
    // Every prefab is checked before anything is placed: a bad one fails
    // the cast with nothing of it left standing.
    const bool upper = level >= 2;
    // The segment prefab is only checked here; BuildRoutine picks it again by the same level test,
    // so the two choices must stay alike.
    GameObject* post = AreaSkills::RequirePrefab(upper ? postPrefabLevel23 : postPrefab, "postPrefab");
    AreaSkills::RequirePrefab(upper ? segmentPrefabLevel23 : segmentPrefab, "segmentPrefab");
    AreaSkills::RequirePrefab(wallPrefab, "wallPrefab");
    auto* points = NuvraEngine::Obj<InputController>(input)->get_TargetPoints();
    const Vector3 p0 = (*points)[0];
    const Vector3 p1 = (*points)[1];
    // The old wall goes only after the prefabs and both aim points have been read, so a cast that
    // fails earlier leaves it standing.
    End();
    // End returns early once the wall has expired, without renewing the list, so a fresh one is
    // made here for this cast's pieces.
    pieces = Nuvra::Vorpex::New<PieceList>();
    const Vector3 mid = (p0 + p1) * 0.5f;
    const Vector3 d = p0 - mid;
    // Ordering the ends by z minus x gives the same layout whichever point was aimed first. For
    // (4,0,0) and (0,0,0) the first end is (4,0,0) in either order. On a tie p1 becomes the first
    // end.
    const Vector3 first = d.z - d.x < 0.0f ? p0 : p1;
    const Vector3 second = d.z - d.x < 0.0f ? p1 : p0;
    const Quaternion towardFirst = Quaternion::LookRotation(first - second);
    GameObject* secondPost = PlacePiece(post, second, towardFirst);
    GameObject* firstPost = PlacePiece(post, first, Quaternion::LookRotation(second - first));
    GameObject* placed = Place(wallPrefab, mid, towardFirst);
    SkillWall* component = RequireComponent<SkillWall>(placed);
    wall = placed;
    component->Init(this);
    const float distance = (first - second).get_magnitude();
    component->SetLength(distance);
    component->StartCoroutine(LifetimeRoutine(placed));
    const Plan plan = PlanSegments(distance, segmentSpacing);
    // Each post faces the other, so moving along its forward by the margin leads inward from both
    // ends.
    const Vector3 fromSecond = secondPost->get_transform()->get_position() +
                               secondPost->get_transform()->get_forward() * plan.margin;
    const Vector3 fromFirst =
        firstPost->get_transform()->get_position() + firstPost->get_transform()->get_forward() * plan.margin;
    GameAudioManager::StopSound(NewString(kBuildSound));
    GameAudioManager::PlaySound(NewString(kBuildSound));
    component->StartCoroutine(BuildRoutine(fromSecond, fromFirst, towardFirst, plan.count));
}

// Segment centres lie at odd multiples of half the spacing, added from the second post and
// subtracted from the first because the rotation points toward the first. For distance 10, spacing
// 2 and margin 1 they stand 2, 8, 4 and 6 units from the second post, in build order. A count of 1
// skips the loop and places just the middle segment after one interval.
Nuvra::Vorpex::ManagedEnumerator WallSkill::BuildRoutine(Vector3 fromSecond, Vector3 fromFirst, Quaternion rotation,
                                                         int32_t count)
{
    GameObject* segment = level >= 2 ? segmentPrefabLevel23 : segmentPrefab;
    const Vector3 half = rotation * Vector3(0.0f, 0.0f, segmentSpacing * 0.5f);
    co_yield ScreenTimeUtil::WaitGameSeconds(buildInterval);
    for (int32_t step = 0; step < count / 2; ++step)
    {
        const Vector3 rise(0.0f, StepHeight(step, count), 0.0f);
        const float along = static_cast<float>(2 * step + 1);
        PlacePiece(segment, fromSecond + half * along + rise, rotation);
        PlacePiece(segment, fromFirst - half * along + rise, rotation);
        co_yield ScreenTimeUtil::WaitGameSeconds(buildInterval);
    }
    if (count % 2 == 1)
        PlacePiece(segment, (fromSecond + fromFirst) * 0.5f + Vector3(0.0f, wallHeight * kMiddleHeight, 0.0f),
                   rotation);
}

// The wall comes in as an argument because the wall field may belong to a newer cast when the wait
// ends. The end sound belongs to this timed finish; End removes a wall without it.
Nuvra::Vorpex::ManagedEnumerator WallSkill::LifetimeRoutine(GameObject* placed)
{
    co_yield ScreenTimeUtil::WaitGameSeconds(GetDuration());
    GameAudioManager::PlaySound(NewString(kEndSound));
    if (NuvraEngine::Object::op_Implicit(placed))
        NuvraEngine::Object::Destroy(placed);
}

void WallSkill::End()
{
    LeveledUpgrade::End();
    if (!NuvraEngine::Object::op_Implicit(wall))
        return;
    NuvraEngine::Object::Destroy(wall);
    wall = nullptr;
    // Pieces whose own timer has run out are still listed, so each is tested before it is
    // destroyed.
    for (int32_t index = 0; pieces != nullptr && index < pieces->GetCount(); ++index)
        if (NuvraEngine::Object::op_Implicit((*pieces)[index]))
            NuvraEngine::Object::Destroy((*pieces)[index]);
    pieces = Nuvra::Vorpex::New<PieceList>();
}
} // namespace Game

// The prefabs and tuning values are public fields, while the wall and piece list of a running cast
// are kept out of serialization.
VORPEX_BEGIN_CLASS(Game::WallSkill, "Game", "WallSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(wallValueLevel1, kFieldPublic)
    VORPEX_FIELD(wallValueLevel2, kFieldPublic)
    VORPEX_FIELD(wallValueLevel3, kFieldPublic)
    VORPEX_FIELD(wallValueB, kFieldPublic)
    VORPEX_FIELD(durationLevel1, kFieldPublic)
    VORPEX_FIELD(durationLevel2, kFieldPublic)
    VORPEX_FIELD(durationLevel3, kFieldPublic)
    VORPEX_FIELD(wallUpgradeLevel, kFieldPublic)
    VORPEX_FIELD(wallValue, kFieldPublic)
    VORPEX_FIELD(segmentSpacing, kFieldPublic)
    VORPEX_FIELD(buildInterval, kFieldPublic)
    VORPEX_FIELD(wallHeight, kFieldPublic)
    VORPEX_FIELD(segmentPrefab, kFieldPublic)
    VORPEX_FIELD(segmentPrefabLevel23, kFieldPublic)
    VORPEX_FIELD(postPrefab, kFieldPublic)
    VORPEX_FIELD(postPrefabLevel23, kFieldPublic)
    VORPEX_FIELD(wallPrefab, kFieldPublic)
    VORPEX_FIELD(wall, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pieces, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
