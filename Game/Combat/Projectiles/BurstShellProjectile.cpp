#include "Game/Combat/Projectiles/BurstShellProjectile.h"

#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void BurstShellProjectile::ManagedConstructor()
{
    ArcingShellProjectile::ManagedConstructor();
    burstHeight = 1.25f;
}

void BurstShellProjectile::Begin()
{
    const bool again = begun;
    ArcingShellProjectile::Begin();
    if (!again)
        burstDone = false;
}

void BurstShellProjectile::Finish()
{
    ++s_Landings;
    const bool due = burstEvery == -1 || (burstEvery > 0 && s_Landings % burstEvery == 0);
    if (!burstDone && due)
    {
        burstDone = true;
        Burst();
    }
    ArcingShellProjectile::Finish();
}

void BurstShellProjectile::Burst()
{
    // No children, and no ring step to divide out, without a positive count.
    if (burstCount <= 0)
        return;
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (!Alive(pool) || !Alive(burstPrefab))
        return;
    const float base = static_cast<float>(NuvraEngine::Random::Range(0, 360));
    const float step = 360.0f / static_cast<float>(burstCount);
    const Vector3 at = get_CachedTransform()->get_position();
    for (int32_t i = 0; i < burstCount; ++i)
    {
        float angle = 0.0f;
        if (burstSpread == 0)
            angle = base + step * static_cast<float>(i);
        else if (burstSpread == 1)
            angle = static_cast<float>(NuvraEngine::Random::Range(0, 360));
        else if (burstSpread == 2)
            angle = base + NuvraEngine::Random::Range(step * static_cast<float>(i), step * static_cast<float>(i + 1));
        const Quaternion rotation = Quaternion::Euler(0.0f, angle, 0.0f);
        const Vector3 position = Vector3(at.x, burstHeight, at.z) + rotation * Vector3(0.0f, 0.0f, 0.5f);
        NuvraEngine::GameObject* child = pool->InstantiatePooled(burstPrefab, position, rotation);
        if (!Alive(child))
            continue;
        child->set_name(Nuvra::Vorpex::NewString((kBurstNamePrefix + std::to_string(i)).c_str()));
        child->get_transform()->set_rotation(rotation);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BurstShellProjectile, "Game", "BurstShellProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(burstEvery, kFieldPublic)
    VORPEX_FIELD(burstCount, kFieldPublic)
    VORPEX_FIELD(burstPrefab, kFieldPublic)
    VORPEX_FIELD(burstHeight, kFieldPublic)
    VORPEX_FIELD(burstSpread, kFieldPublic)
    VORPEX_FIELD(burstDone, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
