/*
 * Asks each breakable-prop class for its Vorpex class record in one call, with BreakableProp
 * coming before the three kinds that derive from it.
 */
#include "Game/World/Props/PropClasses.h"

#include "Game/World/Props/BreakableProp.h"
#include "Game/World/Props/CrumblingObject.h"
#include "Game/World/Props/DelayedBlastPush.h"

namespace Game
{
void RegisterPropClasses()
{
    PropBlastSettings::VorpexClass();
    BreakableProp::VorpexClass();
    SelfRemovingProp::VorpexClass();
    BreakableCrate::VorpexClass();
    BreakableBarrel::VorpexClass();
    CrumblingObject::VorpexClass();
    DelayedBlastPush::VorpexClass();
}
} // namespace Game
