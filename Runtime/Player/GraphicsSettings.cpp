#include "Runtime/Player/GraphicsSettings.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
template <>
struct SerializeTraits<ShaderVariantCollectionReference> : ReferenceSerializeTraits<ShaderVariantCollectionReference>
{
    static const char* GetTypeString() { return "PPtr<ShaderVariantCollection>"; }
};

GraphicsSettings::GraphicsSettings(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_AlwaysIncludedShaders(label), m_PreloadedShaders(label)
{
}

GraphicsSettings::~GraphicsSettings() = default;

BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int32_t type)
{
    switch (type)
    {
    case kBuiltinShaderDeferredReflections:
        return m_DeferredReflections;
    case kBuiltinShaderLegacyDeferred:
        return m_LegacyDeferred;
    default:
        return m_Deferred;
    }
}

void GraphicsSettings::ResetWithCallbacks()
{
    m_Deferred.m_Mode = BuiltinShaderSettings::kDefaultMode;
    m_DeferredReflections.m_Mode = BuiltinShaderSettings::kDefaultMode;
    m_LegacyDeferred.m_Mode = BuiltinShaderSettings::kDefaultMode;
    m_ShaderSettings.useScreenSpaceShadows = false;
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
    transfer.Transfer(m_ShaderSettings, "m_ShaderSettings");
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetManagerFromTable(kGraphicsSettingsIndex));
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GraphicsSettings)
} // namespace Nuvra
