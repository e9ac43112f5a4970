#pragma once
// What the level database's enemy queries share: one pass over the
// registry's enemies in its order with each one's offset from a point, the
// horizontal measures, the angle rule and the wall-layer sight ray. Only
// the query files include this.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Game::EnemyScan
{
using NuvraEngine::Vector3;

// Degrees per radian, as every query converts its angles.
constexpr float kDegreesPerRadian = 57.29578f;

inline Vector3 Flat(Vector3 v)
{
    return Vector3(v.x, 0.0f, v.z);
}

inline float HorizontalSquared(Vector3 v)
{
    return v.x * v.x + v.z * v.z;
}

// The angle between two directions of unit length, in degrees; the dot
// product is clamped so rounding never leaves the arc cosine's domain.
inline float AngleDegrees(Vector3 a, Vector3 b)
{
    return std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f)) * kDegreesPerRadian;
}

// The vertical component of a x b: positive when b lies clockwise of a
// seen from above.
inline float CrossUp(Vector3 a, Vector3 b)
{
    return a.z * b.x - a.x * b.z;
}

inline Vector3 EnemyPosition(EnemyCharacter* enemy)
{
    return enemy->get_BodyTransform()->get_position();
}

// Visits the registry's enemies in its order with their full offset from
// `from`. Entries that cannot be measured (null, destroyed, without a body)
// are passed over; without a registry there is nothing to visit.
template <class Visit>
void ForEachEnemy(Vector3 from, Visit&& visit)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = registry != nullptr ? registry->GetEnemies() : nullptr;
    // The count is read before each step: the list is the registry's own.
    for (int32_t index = 0; enemies != nullptr && index < enemies->GetCount(); ++index)
    {
        EnemyCharacter* enemy = (*enemies)[index];
        if (!NuvraEngine::Object::op_Implicit(enemy) || !NuvraEngine::Object::op_Implicit(enemy->get_BodyTransform()))
            continue;
        visit(enemy, EnemyPosition(enemy) - from);
    }
}

// Ascending by distance; equal distances keep their order.
inline void SortByDistance(std::vector<LevelDatabase::NMEDist>& ranked)
{
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
}

// The candidates' enemies, in the candidates' order, as a new list.
inline LevelDatabase::EnemyList* ToList(const std::vector<LevelDatabase::NMEDist>& ranked)
{
    auto* list = Nuvra::Vorpex::New<LevelDatabase::EnemyList>();
    for (const LevelDatabase::NMEDist& entry : ranked)
        list->Add(entry.nme);
    return list;
}

// Whether a ray from the origin along the direction, that long, meets the
// wall layer.
bool IsWallInTheWay(Vector3 origin, Vector3 direction, float length);
// Whether the enemy's timed effects hold one of that id.
bool HasTimedEffect(EnemyCharacter* enemy, int32_t effectId);
} // namespace Game::EnemyScan
