// The one query for the live enemy nearest to a point, shared by target
// pickers, chaining effects and skills. It is called from per-frame code,
// so it keeps only the best candidate instead of a sorted list: taking the
// first strictly nearer candidate is what a stable sort's first entry is,
// so equal distances go to the registry's earlier enemy and runs repeat.

#include "Game/Run/LevelDatabase.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// The registry's list, raising NullReferenceException for a missing one:
// the caller's set-up is wrong, and the engine logs it and goes on.
EntityRegistry::List<EnemyCharacter*>* CheckedEnemies()
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    auto* enemies = registry->GetEnemies();
    if (enemies == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return enemies;
}
} // namespace

EnemyCharacter* LevelDatabase::FindNearestEnemy(bool needSight, EnemyCharacter* exclude, Vector3 position, float extra)
{
    auto* enemies = CheckedEnemies();
    if (enemies->GetCount() == 0)
        return nullptr;
    // A layer the project lacks (-1) shifts as managed code does, never
    // past the word.
    const int32_t obstacleMask = SumLayerBits({GameUtil::get_Layer9()});
    const Obj<EnemyCharacter> excluded = exclude;
    const bool excludes = static_cast<bool>(excluded);
    NMEDist best{0.0f, nullptr};
    // The count is read before every step, as the list is the registry's
    // own and nothing here may assume it keeps its length.
    for (int32_t index = 0; index < enemies->GetCount(); ++index)
    {
        // A null entry raises through the checked reference.
        const Obj<EnemyCharacter> enemy = (*enemies)[index];
        if (excludes && enemy == excluded)
            continue;
        const Obj<EnemyBehaviour> behaviour = enemy->get_CurrentBehaviour();
        if (behaviour && behaviour->toggleBodyWhileActive)
            continue;
        const Vector3 root = enemy->GetRootTransform()->get_position();
        const Vector3 d(root.x - position.x, 0.0f, root.z - position.z);
        const float reach = enemy->get_Radius() + extra;
        const float squared = d.x * d.x + d.z * d.z;
        // A negative reach reaches nothing (its square would reach as far
        // as its size), and a distance or reach that is not a number is
        // never within reach.
        if (reach < 0.0f || !(squared <= reach * reach))
            continue;
        const NMEDist candidate{std::sqrt(squared), enemy.Get()};
        if (needSight && NuvraEngine::Physics::Raycast(position, d, candidate.dist, obstacleMask))
            continue;
        if (best.nme == nullptr || candidate.CompareTo(best) < 0)
            best = candidate;
    }
    return best.nme;
}
} // namespace Game
