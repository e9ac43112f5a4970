// The level database's direction queries: enemies inside a view cone or
// reaching into it with their body, every enemy's signed angle, the enemy
// at the smallest angle and the auto-aim target.
//
// An enemy standing exactly at the cone's origin (horizontally) has no
// direction to measure: dividing by its zero distance would give a NaN
// angle that no comparison lets in. Its body contains the origin, so it is
// inside the cone, the same answer the touching test gives a body around
// the origin.

#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Queries/EnemyScan.h"

#include "ScriptingAPI/Math/Quaternion.h"

#include <cmath>
#include <vector>

namespace Game
{
using NuvraEngine::Vector3;
using namespace EnemyScan;

namespace
{
constexpr float kNoAngle = 180.0f;
const Vector3 kUp(0.0f, 1.0f, 0.0f);

// The candidates of a cone: each enemy in range whose offset passes
// `inside` (given the enemy, its offset, its distance and the unit offset),
// keyed by its horizontal distance.
template <class Inside>
LevelDatabase::EnemyList* ConeCandidates(bool sort, Vector3 origin, float extra, Inside&& inside)
{
    std::vector<LevelDatabase::NMEDist> ranked;
    ForEachEnemy(origin, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float reach = enemy->get_Radius() + extra;
        const float squared = HorizontalSquared(offset);
        if (squared > reach * reach)
            return;
        const float distance = std::sqrt(squared);
        if (distance == 0.0f || inside(enemy, offset, distance, offset / distance))
            ranked.push_back({distance, enemy});
    });
    if (sort)
        SortByDistance(ranked);
    return ToList(ranked);
}
} // namespace

LevelDatabase::NMEAngle* LevelDatabase::NMEAngle::New(float angle, EnemyCharacter* enemy)
{
    NMEAngle* entry = Nuvra::Vorpex::New<NMEAngle>();
    entry->angle = angle;
    entry->nme = enemy;
    return entry;
}

LevelDatabase::EnemyList* LevelDatabase::GetEnemiesInCone(bool sort, Vector3 origin, Vector3 direction, float extra,
                                                          float coneAngle)
{
    const Vector3 axis = Vector3::Normalize(direction);
    const float half = coneAngle * 0.5f;
    return ConeCandidates(sort, origin, extra, [&](EnemyCharacter*, Vector3, float, Vector3 unit) {
        return AngleDegrees(axis, unit) <= half;
    });
}

LevelDatabase::EnemyList* LevelDatabase::GetEnemiesTouchingCone(bool sort, Vector3 origin, Vector3 direction,
                                                                float extra, float coneAngle)
{
    const Vector3 axis = Vector3::Normalize(direction);
    const float half = coneAngle * 0.5f;
    // The axis turned both ways by the complement of the half angle: from an
    // enemy's centre, the directions square to the cone's two edges.
    const NuvraEngine::Quaternion turn = NuvraEngine::Quaternion::AngleAxis(90.0f - half, kUp);
    const Vector3 turnedOneWay = turn * axis;
    const Vector3 turnedOtherWay = NuvraEngine::Quaternion::Inverse(turn) * axis;
    std::vector<NMEDist> ranked;
    ForEachEnemy(origin, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float radius = enemy->get_Radius();
        const float squared = HorizontalSquared(offset);
        // The origin inside the body (a zero distance included).
        if (squared < radius * radius || squared == 0.0f)
        {
            ranked.push_back({std::sqrt(squared), enemy});
            return;
        }
        const float reach = radius + extra;
        if (squared > reach * reach)
            return;
        const float distance = std::sqrt(squared);
        const Vector3 unit = offset / distance;
        const float angle = AngleDegrees(axis, unit);
        if (angle <= half)
        {
            ranked.push_back({distance, enemy});
            return;
        }
        const float side = CrossUp(axis, unit) > 0.0f ? 1.0f : -1.0f;
        const float signedAngle = side * angle;
        // The body's point nearest the cone's edge on the enemy's side.
        const Vector3 probe = EnemyPosition(enemy) + (side > 0.0f ? turnedOtherWay : turnedOneWay) * radius;
        const Vector3 towardProbe = Vector3::Normalize(probe - origin);
        float probeAngle = AngleDegrees(axis, towardProbe);
        if (probeAngle > half)
        {
            probeAngle = CrossUp(axis, towardProbe) > 0.0f ? probeAngle : -probeAngle;
            // Still outside on the same side, or round the back of the cone.
            if ((probeAngle > 0.0f) == (signedAngle > 0.0f) || std::fabs(probeAngle - signedAngle) > 180.0f)
                return;
        }
        ranked.push_back({distance, enemy});
    });
    if (sort)
        SortByDistance(ranked);
    return ToList(ranked);
}

LevelDatabase::AngleList* LevelDatabase::GetEnemyAngles(bool sight, Vector3 origin, Vector3 direction)
{
    auto* angles = Nuvra::Vorpex::New<AngleList>();
    ForEachEnemy(origin, [&](EnemyCharacter* enemy, Vector3 offset) {
        if (sight && IsWallInTheWay(origin, offset, offset.get_magnitude()))
            return;
        const Vector3 flat = Vector3::Normalize(Flat(offset));
        const float angle = AngleDegrees(direction, flat);
        angles->Add(NMEAngle::New(CrossUp(direction, flat) > 0.0f ? angle : -angle, enemy));
    });
    return angles;
}

EnemyCharacter* LevelDatabase::FindSmallestAngleEnemy(Vector3 origin, Vector3 direction, float extra)
{
    EnemyCharacter* best = nullptr;
    float bestAngle = kNoAngle;
    ForEachEnemy(origin, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float reach = enemy->get_Radius() + extra;
        if (HorizontalSquared(offset) > reach * reach)
            return;
        // The direction is used as given, without normalising.
        const float angle = AngleDegrees(direction, Vector3::Normalize(Flat(offset)));
        if (angle <= bestAngle)
        {
            best = enemy;
            bestAngle = angle;
        }
    });
    return best;
}

EnemyCharacter* LevelDatabase::FindAutoAimTarget(bool sight, bool aimCheck, float originX, float originZ, float aimX,
                                                 float aimZ, float maxAngle, float range, float angleWeight)
{
    return FindBestEnemyInDirection(sight, aimCheck, Vector3(originX, 0.0f, originZ), Vector3(aimX, 0.0f, aimZ),
                                    maxAngle, range, angleWeight);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelDatabase::NMEAngle, "Game", "NMEAngle", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(angle, kFieldPublic)
    VORPEX_FIELD(nme, kFieldPublic)
VORPEX_END_CLASS()
