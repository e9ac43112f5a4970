/*
 * Adds a counted burst to the arcing shell's end. Begin() rearms burstDone for a new flight, and
 * Finish() advances the count shared by all burst shells, bursting when this shell's turn falls
 * due. Because the count is shared, shells fired by others shift which landing bursts.
 */
#include "Game/Combat/Projectiles/BurstShellProjectile.h"

#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Projectiles/BurstRing.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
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
    // A repeated Begin() within one flight must not rearm the burst.
    if (!again)
        burstDone = false;
}

void BurstShellProjectile::Finish()
{
    ++s_Landings;
    // With burstEvery 3, counts 3, 6 and 9 burst. Testing for a positive value first keeps zero
    // out of the modulo.
    const bool due = burstEvery == -1 || (burstEvery > 0 && s_Landings % burstEvery == 0);
    if (!burstDone && due)
    {
        burstDone = true;
        // Comes before the base Finish(), while the shell is still at its landing place.
        Burst();
    }
    ArcingShellProjectile::Finish();
}

void BurstShellProjectile::Burst()
{
    // No children, and no random start drawn, without a positive count.
    if (burstCount <= 0 || !Alive(EffectSpawner::get_Instance()) || !Alive(burstPrefab))
        return;
    const Vector3 at = get_CachedTransform()->get_position();
    // burstHeight replaces the shell's own height and is not added to it.
    ThrowBurstRing(burstPrefab, Vector3(at.x, burstHeight, at.z), burstCount, burstSpread, kBurstNamePrefix);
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
