/*
 * Holds borrowed blocks and releases the output textures at destruction; the default factory
 * supplies no texture, so such a system is solved without writing pixels.
 */
#include "Platform/GIKit/KitSystem.h"

namespace Nuvra::GIKit
{
System::System(const SystemCore* core, const InputWorkspace* workspace, const VisibilityData* visibility)
    : m_Core(core), m_Workspace(workspace), m_Visibility(visibility)
{
}

System::~System()
{
    for (GpuTexture*& texture : m_OutputTextures)
    {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
}

GpuTexture* System::CreateOutputTexture(int32_t, int)
{
    return nullptr;
}
} // namespace Nuvra::GIKit
