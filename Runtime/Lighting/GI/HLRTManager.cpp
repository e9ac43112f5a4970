/*
 * Makes and destroys the update manager through the kit's allocator, and decides which kind of
 * system the manager creates.
 */
#include "Runtime/Lighting/GI/HLRTManager.h"

#include "Platform/GIKit/KitAllocator.h"

namespace Nuvra
{
GIKit::System* HLRTManager::CreateSystem(const GIKit::SystemCore* core, const GIKit::InputWorkspace* workspace,
                                         const GIKit::VisibilityData* visibility)
{
    // Without an output source there are no rectangles to hand out, so the kit's own system type
    // is enough.
    if (m_Source == nullptr)
        return GIKit::UpdateManager::CreateSystem(core, workspace, visibility);
    return GIKit::New<AtlasedSystem>("AtlasedSystem", m_Source, core, workspace, visibility);
}

HLRTManager* CreateHLRTManager(const GIKit::UpdateManagerProperties& properties, IAtlasOutputSource* source)
{
    return GIKit::New<HLRTManager>("HLRTManager (properties)", properties, source);
}

void DestroyHLRTManager(HLRTManager* manager)
{
    GIKit::Delete(manager, "HLRTManager this");
}
} // namespace Nuvra
