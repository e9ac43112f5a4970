#include "Runtime/Meshes/BaseRenderer.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace Nuvra
{
BaseRenderer::~BaseRenderer()
{
    ClearCustomProperties();
}

void BaseRenderer::DestroyIntermediate()
{
    // The allocation starts at the most derived object, which need not be
    // where its BaseRenderer part is.
    void* memory = dynamic_cast<void*>(this);
    this->~BaseRenderer();
    NUVRA_FREE(kMemRenderer, memory);
}

ShaderPropertySheet& BaseRenderer::GetCustomPropertiesForWrite()
{
    if (m_CustomProperties == nullptr)
    {
        m_CustomProperties = NUVRA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    }
    else if (!m_CustomProperties->IsUnique())
    {
        ShaderPropertySheet* copy = NUVRA_NEW(ShaderPropertySheet, kMemShader)(*m_CustomProperties, kMemShader);
        m_CustomProperties->Release(kMemShader);
        m_CustomProperties = copy;
    }
    m_CustomPropertiesHashDirty = true;
    return *m_CustomProperties;
}

void BaseRenderer::ClearCustomProperties()
{
    if (m_CustomProperties != nullptr)
        m_CustomProperties->Release(kMemShader);
    m_CustomProperties = nullptr;
    m_CustomPropertiesHash = 0;
    m_CustomPropertiesHashDirty = false;
}

uint32_t BaseRenderer::GetCustomPropertiesHash()
{
    if (m_CustomPropertiesHashDirty)
    {
        m_CustomProperties->ComputeHash();
        m_CustomPropertiesHash = m_CustomProperties->GetHash();
        m_CustomPropertiesHashDirty = false;
    }
    return m_CustomPropertiesHash;
}
} // namespace Nuvra
