/*
 * Keeps one slot for halo entries and one for flare entries, each built on a null object.
 */
#include "Runtime/Lighting/LightEffectEntries.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
LightHaloEntries s_NullHalos;
LightFlareEntries s_NullFlares;
// constinit rules out run-time initialization of the slots, so static constructors elsewhere can
// already use them.
constinit ServiceSlot<LightHaloEntries> s_Halos(s_NullHalos);
constinit ServiceSlot<LightFlareEntries> s_Flares(s_NullFlares);
} // namespace

LightHaloEntries& GetLightHaloEntries()
{
    return s_Halos.Get();
}

LightHaloEntries* SetLightHaloEntries(LightHaloEntries* entries)
{
    return s_Halos.Install(entries);
}

LightFlareEntries& GetLightFlareEntries()
{
    return s_Flares.Get();
}

LightFlareEntries* SetLightFlareEntries(LightFlareEntries* entries)
{
    return s_Flares.Install(entries);
}
} // namespace Nuvra
