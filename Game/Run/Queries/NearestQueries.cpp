// The level database's nearness queries: the nearest enemy to a point (of
// all, of the others, of those without an effect), every enemy by
// distance, the nearest few in range, and the nearest target point to claim.
// Ties go to the earlier enemy of the registry: only a strictly nearer
// candidate replaces the best, and sorts are stable.

#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Queries/EnemyScan.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game
{
using NuvraEngine::Vector3;
using namespace EnemyScan;

namespace EnemyScan
{
// The length ends the ray at the target, so a wall behind the enemy does not count as in the way.
bool IsWallInTheWay(Vector3 origin, Vector3 direction, float length)
{
    return NuvraEngine::Physics::Raycast(origin, direction, length, SumLayerBits({GameUtil::get_Layer9()}));
}

bool HasTimedEffect(EnemyCharacter* enemy, int32_t effectId)
{
    // An enemy without an effect holder, or whose holder has no list, counts as having no effects.
    auto* effects = enemy->effects != nullptr ? enemy->effects->list : nullptr;
    for (int32_t index = 0; effects != nullptr && index < effects->GetCount(); ++index)
    {
        TimedEffect* effect = (*effects)[index];
        if (effect != nullptr && effect->kind == effectId)
            return true;
    }
    return false;
}
} // namespace EnemyScan

namespace
{
// The enemy nearest to the point among those `accept` lets through, with
// its squared horizontal distance.
template <class Accept>
EnemyCharacter* Nearest(Vector3 point, float& bestSquared, Accept&& accept)
{
    // A null best marks that nothing has been accepted yet. The squared distance cannot serve for
    // that, as 0 is also the value for an enemy standing on the point.
    EnemyCharacter* best = nullptr;
    bestSquared = 0.0f;
    ForEachEnemy(point, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float squared = HorizontalSquared(offset);
        // Squared distances order the same way as real ones, so no root is needed per enemy. For
        // squares of 9, 4 and 4 the second enemy wins, and the third does not replace it because
        // it is not strictly nearer.
        if (!accept(enemy) || (best != nullptr && !(squared < bestSquared)))
            return;
        best = enemy;
        bestSquared = squared;
    });
    return best;
}

} // namespace

EnemyCharacter* LevelDatabase::FindNearestEnemyTo(Vector3 point, float& distance)
{
    float squared = 0.0f;
    EnemyCharacter* nearest = Nearest(point, squared, [](EnemyCharacter*) { return true; });
    // With no enemy found the distance is 0, so callers must test the returned enemy before
    // trusting the number.
    distance = std::sqrt(squared);
    return nearest;
}

EnemyCharacter* LevelDatabase::FindNearestEnemyTo(Vector3 point)
{
    float distance = 0.0f;
    return FindNearestEnemyTo(point, distance);
}

EnemyCharacter* LevelDatabase::FindNearestOtherEnemy(EnemyCharacter* exclude, Vector3 point)
{
    float squared = 0.0f;
    // A null exclude leaves nobody out, since the scan never visits null entries.
    return Nearest(point, squared, [&](EnemyCharacter* enemy) { return enemy != exclude; });
}

EnemyCharacter* LevelDatabase::FindNearestEnemyWithoutEffect(EnemyCharacter* exclude, int32_t effectId)
{
    // The first test also keeps get_BodyTransform from being called on a null enemy.
    if (!NuvraEngine::Object::op_Implicit(exclude) || !NuvraEngine::Object::op_Implicit(exclude->get_BodyTransform()))
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("Enemy queries: the nearest enemy without an effect needs an enemy to measure from"));
        return nullptr;
    }
    float squared = 0.0f;
    // The search is centred on the excluded enemy itself, which would otherwise win at distance 0
    // whenever it lacks the effect.
    return Nearest(EnemyPosition(exclude), squared,
                   [&](EnemyCharacter* enemy) { return enemy != exclude && !HasTimedEffect(enemy, effectId); });
}

LevelDatabase::EnemyList* LevelDatabase::GetEnemiesByDistance(bool sight, Vector3 point)
{
    std::vector<LevelDatabase::NMEDist> ranked;
    ForEachEnemy(point, [&](EnemyCharacter* enemy, Vector3 offset) {
        const float squared = HorizontalSquared(offset);
        if (sight && IsWallInTheWay(point, offset, std::sqrt(squared)))
            return;
        // The squared distance is stored as the sort key; the order is the same, and the root is
        // taken only when the sight ray needs a length.
        ranked.push_back({squared, enemy});
    });
    SortByDistance(ranked);
    return ToList(ranked);
}

LevelDatabase::EnemyList* LevelDatabase::GetNearestEnemies(int32_t count, bool sight, Vector3 point, float extra)
{
    std::vector<LevelDatabase::NMEDist> ranked;
    ForEachEnemy(point, [&](EnemyCharacter* enemy, Vector3 offset) {
        // An enemy's own radius widens its reach: radius 1 and extra 4 accept a horizontal
        // distance up to 5, so an offset of 3 and 4 (square 25) is just inside.
        const float reach = enemy->get_Radius() + extra;
        const float squared = HorizontalSquared(offset);
        // The range test comes before the root and the ray cast, so distant enemies cost neither.
        if (squared > reach * reach)
            return;
        const float distance = std::sqrt(squared);
        if (sight && IsWallInTheWay(point, Flat(offset), distance))
            return;
        ranked.push_back({distance, enemy});
    });
    // Only a cut needs the order: when every candidate is kept they stay in
    // the registry's order.
    const size_t kept = static_cast<size_t>(std::max(count, 0));
    // A count of zero or less keeps nothing and returns an empty list. With 5 candidates, a count
    // of 2 sorts and cuts, while 5 or more skips both, so callers cannot rely on the result being
    // sorted.
    if (kept < ranked.size())
    {
        // Sorting has to come before the cut, or the entries dropped would be the registry's last
        // instead of the farthest.
        SortByDistance(ranked);
        ranked.resize(kept);
    }
    return ToList(ranked);
}

// This query changes state: the chosen point is claimed and taken out of the registry's list, so a
// caller should ask only when it will use the point.
TargetPoint* LevelDatabase::ClaimNearestMarker(Vector3 point)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return nullptr;
    // Pruning comes before the scan, so the index remembered below refers to the list as it stands
    // afterwards.
    registry->PruneTargetPoints();
    auto* points = registry->get_TargetPoints();
    TargetPoint* best = nullptr;
    int32_t bestIndex = -1;
    float bestDistance = 0.0f;
    for (int32_t index = 0; points != nullptr && index < points->GetCount(); ++index)
    {
        TargetPoint* candidate = (*points)[index];
        if (candidate == nullptr || !NuvraEngine::Object::op_Implicit(candidate->anchor))
            continue;
        // Height counts here, unlike in the enemy queries, which measure horizontally.
        const float distance = Vector3::Distance(candidate->anchor->get_position(), point);
        if (best == nullptr || distance < bestDistance)
        {
            best = candidate;
            bestIndex = index;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        return nullptr;
    best->Claim();
    // The remembered index is valid here because best is not null and both were set together.
    // Removing the entry keeps the next call from finding it again.
    ListRemoveAt(points, bestIndex);
    return best;
}
} // namespace Game
