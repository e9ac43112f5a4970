#pragma once
// CappedPlacementSkill: the skill that places proximity mines. Its record
// is what a mine reads at set-up: the per-level radii and damage (levels
// above 2 read the third), the detonation delay, the fuse, whether a mine
// whose fuse ends explodes, the trigger radius and the lure's values.

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedQueue.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AttractionFieldUpgrade;
class ProximityMine;

class CappedPlacementSkill : public LeveledUpgrade
{
    VORPEX_CLASS(CappedPlacementSkill, LeveledUpgrade)
public:
    void ManagedConstructor() override;

    // 0, 1 or 2: the index of the per-level values the mine of this level
    // reads (levels 3 and above read the third, anything below 2 the first).
    int32_t MineLevelIndex();

    // Places the level's mine toward the aim point, at most maxPlaceDistance
    // out on the ground plane, and removes the oldest counted mines while
    // maxActive or more stand (a cap below 1 counts as 1).
    void Use() override;

    // The mines still counted, shared by every instance of the skill.
    static System::Collections::Generic::Queue<ProximityMine*>* activeMines;

    NuvraEngine::GameObject* minePrefabLevel1;
    NuvraEngine::GameObject* minePrefabLevel2;
    NuvraEngine::GameObject* minePrefabLevel3;
    float innerRadiusLevel1;
    float innerRadiusLevel2;
    float innerRadiusLevel3;
    float outerRadiusLevel1;
    float outerRadiusLevel2;
    float outerRadiusLevel3;
    int32_t minDamageLevel1;
    int32_t minDamageLevel2;
    int32_t minDamageLevel3;
    int32_t fullDamageLevel1;
    int32_t fullDamageLevel2;
    int32_t fullDamageLevel3;
    float detonationDelay;
    // The attraction the mine's lure takes when the mine goes off.
    AttractionFieldUpgrade* lure;
    int32_t maxActive;
    float maxPlaceDistance;
    float fuseTime;
    bool detonateOnExpiry;
    float triggerRadius;
};
} // namespace Game
