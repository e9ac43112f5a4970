/*
 * Calls VorpexClass on each support type listed here, so a single call registers them together; a
 * new type needs its own line to be included.
 */
#include "Game/Player/Support/PlayerSupportClasses.h"

#include "Game/Player/Support/DeviceInfoProvider.h"
#include "Game/Player/Support/EnemyAttachedEffect.h"
#include "Game/Player/Support/SupportLink.h"
#include "Game/Player/Support/SupportRecords.h"
#include "Game/Player/Support/TimedSelfDestruct.h"

namespace Game
{
void RegisterPlayerSupportClasses()
{
    SupportLink::VorpexClass();
    TimedSelfDestruct::VorpexClass();
    EnemyAttachedEffect::VorpexClass();
    PricedEntry::VorpexClass();
    NamedCount::VorpexClass();
    DeviceInfoProvider::VorpexClass();
}
} // namespace Game
