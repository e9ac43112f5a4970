/*
 * Keeps the current wind provider in a service slot that starts with a default reporting no
 * sources, and lets callers replace it.
 */
#include "Runtime/Particles/WindSources.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
WindSourceProvider s_NoWind;
constinit ServiceSlot<WindSourceProvider> s_Provider(s_NoWind);
} // namespace

WindSourceProvider& GetWindSourceProvider()
{
    return s_Provider.Get();
}

WindSourceProvider* SetWindSourceProvider(WindSourceProvider* provider)
{
    return s_Provider.Install(provider);
}
} // namespace Nuvra
