#include "Game/Combat/Projectiles/ShotVariantClasses.h"

#include "Game/Combat/Projectiles/ArcingShellProjectile.h"
#include "Game/Combat/Projectiles/BurstShellProjectile.h"
#include "Game/Combat/Projectiles/GroundMarkShotProjectile.h"
#include "Game/Combat/Projectiles/StatusHitProjectile.h"
#include "Game/Combat/Projectiles/StatusOnlyProjectile.h"
#include "Game/Combat/Projectiles/StopAndTurnProjectile.h"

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
}
} // namespace Game
