/*
 * Places a ring of pooled child shots facing outwards. ThrowBurstRing draws one random start yaw,
 * asks BurstChildYaw for each child's yaw and uses that one rotation for both the offset from the
 * centre and the facing.
 */
#include "Game/World/Projectiles/BurstRing.h"

#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>

namespace Game
{
// The count must not be 0, which the caller rules out. With a count of 8 the step is 45: child 3
// from base 30 gets 165 under spread 0 and something from 165 to 210 under spread 2.
float BurstChildYaw(int32_t spread, float base, int32_t count, int32_t index)
{
    const float step = 360.0f / static_cast<float>(count);
    switch (spread)
    {
    case 0:
        return base + step * static_cast<float>(index);
    case 1:
        return static_cast<float>(NuvraEngine::Random::Range(0, 360));
    case 2:
        return base + NuvraEngine::Random::Range(step * static_cast<float>(index), step * static_cast<float>(index + 1));
    default:
        return 0.0f;
    }
}

void ThrowBurstRing(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 centre, int32_t count, int32_t spread,
                    const char* namePrefix)
{
    const float base = static_cast<float>(NuvraEngine::Random::Range(0, 360));
    // No ring step to divide out without a positive count.
    if (count < 1)
        return;
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(pool) || !NuvraEngine::Object::op_Implicit(prefab))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const NuvraEngine::Quaternion rotation =
            NuvraEngine::Quaternion::Euler(0.0f, BurstChildYaw(spread, base, count, i), 0.0f);
        const NuvraEngine::Vector3 position = centre + rotation * NuvraEngine::Vector3(0.0f, 0.0f, 0.5f);
        // Taken already turned, so a child that reads its heading as it wakes
        // flies its own way.
        NuvraEngine::GameObject* child = pool->InstantiatePooled(prefab, position, rotation);
        // A child the pool cannot give leaves a gap; the others keep their index, name and yaw.
        if (!NuvraEngine::Object::op_Implicit(child))
            continue;
        child->set_name(Nuvra::Vorpex::NewString((namePrefix + std::to_string(i)).c_str()));
        // Sets the ring's yaw again in case the child turned itself while waking.
        child->get_transform()->set_rotation(rotation);
    }
}
} // namespace Game
