#pragma once
// LevelDatabase as the player's aiming reaches it: the best enemy in a
// direction (the aim's lock-on and the dash's snap). The run generation
// grows this class with its level data.
//
//   EnemyCharacter* best = LevelDatabase::FindBestEnemyInDirection(false, true, origin, aim, 30, 10, 0.1f);
//   EnemyCharacter* near = LevelDatabase::FindNearestEnemy(true, nullptr, point, 2.0f);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class TargetPoint;

class LevelDatabase
{
public:
    // --- Nearest enemy ------------------------------------------------------------
    // One candidate of the nearest-enemy query: the horizontal distance and
    // the enemy, ordered by the distance alone.
    struct NMEDist
    {
        float dist;
        EnemyCharacter* nme;
        // A plain three-way comparison of the two distances.
        int32_t CompareTo(const NMEDist& other) const { return dist < other.dist ? -1 : (dist > other.dist ? 1 : 0); }
    };
    // The registry's enemy nearest to the position in the ground plane whose
    // body radius plus extra reaches it (exactly at the reach counts), other
    // than exclude and not hidden by its current behaviour; with needSight
    // an obstacle on the ray at the position's height hides it. Equal
    // distances go to the earlier enemy of the registry. Null when none.
    // A missing registry or list, a null entry or an enemy without root
    // raises NullReferenceException.
    static EnemyCharacter* FindNearestEnemy(bool needSight, EnemyCharacter* exclude, NuvraEngine::Vector3 position,
                                            float extra);
    // ------------------------------------------------------------------------------

    // In the ground plane: the registry's enemy with the lowest distance +
    // angle × weight within the angle and the distance (plus its radius),
    // or null. With refuseBlocked a world obstacle along the direction
    // refuses every enemy; with requireSight an obstacle before an enemy
    // hides it.
    static EnemyCharacter* FindBestEnemyInDirection(bool requireSight, bool refuseBlocked, NuvraEngine::Vector3 origin,
                                                    NuvraEngine::Vector3 direction, float maxAngle, float maxDistance,
                                                    float angleWeight);
    // The registry's live enemies, nearest first by horizontal distance
    // from the position (no sight test); equal distances keep their order.
    static std::vector<EnemyCharacter*> GetEnemiesByDistance(NuvraEngine::Vector3 position);
    // The registry's enemies (in its order) within range plus their radius
    // of the apex and within half the opening (degrees) of the axis, in the
    // ground plane; with the sight test an obstacle before one hides it.
    static std::vector<EnemyCharacter*> FindEnemiesInCone(bool sightTest, NuvraEngine::Vector3 apex,
                                                          NuvraEngine::Vector3 axis, float range, float opening);
    // The count nearest enemies within range plus their radius, nearest
    // first; equal distances keep the registry's order.
    static std::vector<EnemyCharacter*> FindNearestEnemies(int32_t count, bool sightTest, NuvraEngine::Vector3 centre,
                                                           float range);
    // Whether the first hit of a ground-plane ray from the origin toward
    // the enemy, maxDistance long, lies on the obstacle layer.
    static bool IsHiddenByObstacle(NuvraEngine::Vector3 origin, EnemyCharacter* enemy, float maxDistance);

    // --- Resources and the floor event planner's tables ----------------------------
    // The run's amount of a resource kind.
    static int32_t GetResourceAmount(int32_t kind);
    // Copies of the planner's weight tables: how many floors get an event,
    // which floor (six entries, floor 1 first) and which event kind (at
    // least seven entries). A caller's changes never reach the tables.
    enum PlannerTable : int32_t
    {
        kEventCountWeights = 0,
        kEventFloorWeights = 1,
        kEventKindWeights = 2,
    };
    static std::vector<int32_t> GetEventCountWeights();
    static std::vector<int32_t> GetEventFloorWeights();
    static std::vector<int32_t> GetEventKindWeights();
    // The level data's remains object, which finished remains leave on
    // level 2 (the resource kRemainsObjectResource); none, said once in the
    // log, when the content lacks it.
    static constexpr const char* kRemainsObjectResource = "Level/RemainsObject";
    static NuvraEngine::GameObject* GetRemainsLevelObject();
    // The sentinel point that stands for "no position": what a screen pick
    // answers when its ray hits nothing.
    static NuvraEngine::Vector3 get_NoPosition() { return NuvraEngine::Vector3(-99999.0f, -99999.0f, -99999.0f); }

    // === Enemy target queries =====================================================
    // The spatial questions attacks, effects, projectiles and enemy behaviours
    // ask about the registry's enemies. Each is one pass over the registry's
    // enemy list in its order and keeps nothing between calls; distances are
    // horizontal (x and z), and an enemy is in range when its distance is at
    // most its body radius plus the query's extra range. Sorted results keep
    // the registry's order among equal keys, so runs repeat. Results are new
    // lists owned by the caller. Bodies in Game/Run/Queries.
    //
    //   auto* cone = LevelDatabase::GetEnemiesInCone(true, origin, forward, 2.0f, 60.0f);
    //   EnemyCharacter* aim = LevelDatabase::FindAutoAimTarget(true, true, x, z, dx, dz, 30, 10, 0.1f);

    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    // An enemy with its signed angle (degrees) from a direction.
    class NMEAngle : public System::Object
    {
        VORPEX_CLASS(NMEAngle, System::Object)
    public:
        static NMEAngle* New(float angle, EnemyCharacter* enemy);
        float angle;
        EnemyCharacter* nme;
    };
    using AngleList = System::Collections::Generic::List<NMEAngle*>;

    // Nearest to the point without a range limit; equal distances keep the
    // earlier enemy. Null and distance 0 without enemies.
    static EnemyCharacter* FindNearestEnemyTo(NuvraEngine::Vector3 point, float& distance);
    static EnemyCharacter* FindNearestEnemyTo(NuvraEngine::Vector3 point);
    // The same among the enemies other than exclude.
    static EnemyCharacter* FindNearestOtherEnemy(EnemyCharacter* exclude, NuvraEngine::Vector3 point);
    // Nearest to exclude among the others that carry no timed effect of
    // that id; null when none (or without exclude, logged).
    static EnemyCharacter* FindNearestEnemyWithoutEffect(EnemyCharacter* exclude, int32_t effectId);
    // The enemies in range within half the cone angle (degrees) of the
    // direction; sorted by distance when sort is set, else in registry order.
    static EnemyList* GetEnemiesInCone(bool sort, NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction,
                                       float extra, float coneAngle);
    // The same where reaching into the cone with the body counts too.
    static EnemyList* GetEnemiesTouchingCone(bool sort, NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction,
                                             float extra, float coneAngle);
    // Every enemy (in sight, with the flag) with its signed angle, unsorted.
    static AngleList* GetEnemyAngles(bool sight, NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction);
    // The enemy in range at the smallest angle from the direction; equal
    // angles go to the later enemy.
    static EnemyCharacter* FindSmallestAngleEnemy(NuvraEngine::Vector3 origin, NuvraEngine::Vector3 direction,
                                                  float extra);
    // The best auto-aim target: the lowest distance + angle x weight within
    // the maximum angle and the range (see FindBestEnemyInDirection).
    static EnemyCharacter* FindAutoAimTarget(bool sight, bool aimCheck, float originX, float originZ, float aimX,
                                             float aimZ, float maxAngle, float range, float angleWeight);
    // Every enemy (in sight, with the flag), nearest first.
    static EnemyList* GetEnemiesByDistance(bool sight, NuvraEngine::Vector3 point);
    // At most count enemies in range; nearest first only when there are more
    // candidates than count, else all in registry order.
    static EnemyList* GetNearestEnemies(int32_t count, bool sight, NuvraEngine::Vector3 point, float extra);
    // A uniformly drawn enemy; the list must not be empty (index error).
    static EnemyCharacter* GetRandomEnemy();
    // Up to 50 draws for an enemy without a timed effect of that id; the
    // 50th draw is answered whatever it carries. Null without enemies.
    static EnemyCharacter* GetRandomEnemyWithoutEffect(int32_t effectId);
    // The registry's target point nearest to the point, claimed and taken
    // out of the pool; null when the pool is empty.
    static TargetPoint* ClaimNearestMarker(NuvraEngine::Vector3 point);
    // Up to 11 draws from the registry's target objects for one whose
    // ComboTarget is ready; null after 11 misses or without targets.
    static NuvraEngine::GameObject* GetRandomReadyTarget();
    // ==============================================================================
};
} // namespace Game
