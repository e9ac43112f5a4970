/*
 * Holds the current ForwardLighting in a service slot that starts on the unlit default, so callers
 * get a usable object before anything is installed.
 */
#include "Runtime/Camera/ForwardLighting.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
ForwardLighting s_Unlit;
constinit ServiceSlot<ForwardLighting> s_ForwardLighting(s_Unlit);
} // namespace

ForwardLighting& GetForwardLighting()
{
    return s_ForwardLighting.Get();
}

ForwardLighting* SetForwardLighting(ForwardLighting* lighting)
{
    return s_ForwardLighting.Install(lighting);
}
} // namespace Nuvra
