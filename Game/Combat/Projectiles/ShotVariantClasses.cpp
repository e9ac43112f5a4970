/*
 * Calls VorpexClass() once for each shot class and for the records, skill and relay that belong to
 * them, all from one function. The calls are static, so no shot has to exist yet. A class that
 * joins this group needs its header above and its own call below.
 */
#include "Game/Combat/Projectiles/ShotVariantClasses.h"

#include "Game/Combat/Projectiles/ArcingShellProjectile.h"
#include "Game/Combat/Projectiles/BurstShellProjectile.h"
#include "Game/Combat/Projectiles/GroundMarkShotProjectile.h"
#include "Game/Combat/Projectiles/StatusHitProjectile.h"
#include "Game/Combat/Projectiles/StatusOnlyProjectile.h"
#include "Game/Combat/Projectiles/StopAndTurnProjectile.h"
#include "Game/Combat/Projectiles/PlayerBoltProjectile.h"
#include "Game/Combat/Projectiles/PlayerWeaponRecords.h"
#include "Game/Combat/Projectiles/ProjectileColliderRelay.h"
#include "Game/Combat/Projectiles/TetherProjectile.h"
#include "Game/Combat/Projectiles/ThrownWeaponProjectile.h"
#include "Game/Combat/Skills/TetherSkill.h"

namespace Game
{
void RegisterShotVariantClasses()
{
    // The enemies' shots.
    StatusHitProjectile::VorpexClass();
    StatusOnlyProjectile::VorpexClass();
    ArcingShellProjectile::VorpexClass();
    BurstShellProjectile::VorpexClass();
    GroundMarkShotProjectile::VorpexClass();
    StopAndTurnProjectile::VorpexClass();
    // The player's shots, the records they are launched from and the relay
    // of a shot's child collider.
    BoltWeaponRecord::VorpexClass();
    BoltStunUpgrade::VorpexClass();
    BoltExplosionUpgrade::VorpexClass();
    ThrownWeaponRecord::VorpexClass();
    ThrownExplosionUpgrade::VorpexClass();
    // Its registered methods take the three bolt records as parameters; those are registered
    // above.
    PlayerBoltProjectile::VorpexClass();
    ThrownWeaponProjectile::VorpexClass();
    TetherSkill::VorpexClass();
    TetherProjectile::VorpexClass();
    ProjectileColliderRelay::VorpexClass();
}
} // namespace Game
