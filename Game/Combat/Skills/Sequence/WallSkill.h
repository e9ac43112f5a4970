#pragma once
// WallSkill: raises a wall between the two aim points. A post stands at
// each end facing the other, the wall object between them takes the
// skill's values and the distance as its length, and segments rise in
// pairs from both posts toward the middle, one pair per build step, each
// pair higher than the last; an odd count ends with one segment in the
// middle. Every piece and the wall go after the level's duration, or at
// the next cast.
//
//   WallSkill::Plan plan = WallSkill::PlanSegments(10.0f, 2.0f);   // 4 segments

#include "Game/Combat/Skills/Sequence/FlaggedLeveledUpgrade.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class WallSkill : public FlaggedLeveledUpgrade
{
    VORPEX_CLASS(WallSkill, FlaggedLeveledUpgrade)
public:
    using PieceList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    static constexpr const char* kBuildSound = "skillTimedZone";
    static constexpr const char* kEndSound = "skillDeviceFinish";
    // The middle segment of an odd count stands at this share of the
    // full height.
    static constexpr float kMiddleHeight = 0.707f;

    // The segments between posts `distance` apart: their count (at least
    // one) and how far in from each post the first one starts.
    struct Plan
    {
        int32_t count;
        float margin;
    };
    static Plan PlanSegments(float distance, float spacing);
    // The height of the segments of build step k of n.
    float StepHeight(int32_t step, int32_t count);

    void ManagedConstructor() override;
    void Use() override;
    void End() override;

    float GetDuration();
    float GetWallValue();

    Nuvra::Vorpex::ManagedEnumerator BuildRoutine(NuvraEngine::Vector3 fromSecond, NuvraEngine::Vector3 fromFirst,
                                                  NuvraEngine::Quaternion rotation, int32_t count);
    Nuvra::Vorpex::ManagedEnumerator LifetimeRoutine(NuvraEngine::GameObject* placed);

    float wallValueLevel1;
    float wallValueLevel2;
    float wallValueLevel3;
    float wallValueB;
    float durationLevel1;
    float durationLevel2;
    float durationLevel3;
    int32_t wallUpgradeLevel;
    float wallValue;
    float segmentSpacing;
    float buildInterval;
    float wallHeight;
    NuvraEngine::GameObject* segmentPrefab;
    NuvraEngine::GameObject* segmentPrefabLevel23;
    NuvraEngine::GameObject* postPrefab;
    NuvraEngine::GameObject* postPrefabLevel23;
    NuvraEngine::GameObject* wallPrefab;
    NuvraEngine::GameObject* wall;
    PieceList* pieces;

private:
    NuvraEngine::GameObject* PlacePiece(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 at,
                                        NuvraEngine::Quaternion rotation);
};
} // namespace Game
