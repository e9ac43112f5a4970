#pragma once
// HLRTManager: the engine's GI update manager over the kit's, made and
// destroyed through the kit's allocator. The runtime manager creates it
// with a properties record that carries its HLRTThreadGroup, flushes it
// and stops its worker before destroying it.
//
//   GIKit::UpdateManagerProperties properties;
//   properties.m_ThreadGroup = CreateHLRTThreadGroup(count);
//   HLRTManager* manager = CreateHLRTManager(properties, atlasSource);
//   ...
//   manager->Flush(); manager->StopWorker(); DestroyHLRTManager(manager);

#include "Platform/GIKit/KitUpdateManager.h"
#include "Runtime/Lighting/GI/AtlasedSystem.h"

namespace Nuvra
{
class HLRTManager : public GIKit::UpdateManager
{
public:
    // Systems it makes take their output rectangles from the source (none:
    // the kit's own systems without output textures).
    explicit HLRTManager(const GIKit::UpdateManagerProperties& properties, IAtlasOutputSource* source = nullptr)
        : GIKit::UpdateManager(properties), m_Source(source)
    {
    }
    void Update() override { GIKit::UpdateManager::Update(); }

protected:
    GIKit::System* CreateSystem(const GIKit::SystemCore* core, const GIKit::InputWorkspace* workspace,
                                const GIKit::VisibilityData* visibility) override;

private:
    IAtlasOutputSource* m_Source;
};

// Null when the kit's allocator has no memory.
HLRTManager* CreateHLRTManager(const GIKit::UpdateManagerProperties& properties, IAtlasOutputSource* source = nullptr);
void DestroyHLRTManager(HLRTManager* manager);
} // namespace Nuvra
