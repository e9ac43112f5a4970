#pragma once
// HLRTManager: the engine's GI update manager over the kit's, made and
// destroyed through the kit's allocator. The runtime manager creates it
// with a properties record that carries its HLRTThreadGroup, flushes it
// and stops its worker before destroying it.
//
//   GIKit::UpdateManagerProperties properties;
//   properties.m_ThreadGroup = CreateHLRTThreadGroup(count);
//   HLRTManager* manager = CreateHLRTManager(properties);
//   ...
//   manager->Flush(); manager->StopWorker(); DestroyHLRTManager(manager);

#include "Platform/GIKit/KitUpdateManager.h"

namespace Nuvra
{
class HLRTManager : public GIKit::UpdateManager
{
public:
    explicit HLRTManager(const GIKit::UpdateManagerProperties& properties) : GIKit::UpdateManager(properties) {}
    void Update() override { GIKit::UpdateManager::Update(); }
};

// Null when the kit's allocator has no memory.
HLRTManager* CreateHLRTManager(const GIKit::UpdateManagerProperties& properties);
void DestroyHLRTManager(HLRTManager* manager);
} // namespace Nuvra
