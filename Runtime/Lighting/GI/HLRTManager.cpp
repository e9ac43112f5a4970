#include "Runtime/Lighting/GI/HLRTManager.h"

#include "Platform/GIKit/KitAllocator.h"

namespace Nuvra
{
HLRTManager* CreateHLRTManager(const GIKit::UpdateManagerProperties& properties)
{
    return GIKit::New<HLRTManager>("HLRTManager (properties)", properties);
}

void DestroyHLRTManager(HLRTManager* manager)
{
    GIKit::Delete(manager, "HLRTManager this");
}
} // namespace Nuvra
