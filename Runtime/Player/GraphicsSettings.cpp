/*
 * Stores and serves the project's rendering choices, and starts and stops the camera render
 * manager along with the class. Transfer fills the three built-in shader settings and the two
 * shader lists. A render loop then picks a setting by type and passes it to
 * ValidateCustomRenderShader with its own cached material, which is made or updated only when the
 * shader has enough passes. The preloaded collections are held as references and looked up at
 * warm-up, not at load.
 */
#include "Runtime/Player/GraphicsSettings.h"

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"

namespace Nuvra
{
// The reference's target type carries the class ID of a named object, so the stored type name has
// to be given here. The specialization must be seen before anything below instantiates the traits
// for this reference type.
template <>
struct SerializeTraits<ShaderVariantCollectionReference> : ReferenceSerializeTraits<ShaderVariantCollectionReference>
{
    static const char* GetTypeString() { return "PPtr<ShaderVariantCollection>"; }
};

void GraphicsSettings::InitializeClass()
{
    InitializeCameraRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    DestroyCameraRenderManager();
}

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

namespace
{
// The engine's own materials are hidden and never saved.
constexpr uint32_t kEngineMaterialHideFlags = 61;
} // namespace

void GraphicsSettings::ValidateCustomRenderShader(const BuiltinShaderSettings& setting, Material*& cachedMaterial,
                                                  int32_t minimumPasses) const
{
    // The settings hold a reference to a tag type that only carries a class ID, so the same
    // instance ID is put into a PPtr<Shader> to reach the shader itself.
    Shader* shader = PPtr<Shader>::FromInstanceID(setting.m_Shader.GetInstanceID()).Dereference();
    if (shader == nullptr)
        return;
    const Vornish::ParsedShader* parsed = shader->GetParsedShader();
    // The order of the tests matters: the active subshader is asked for its passes only once there
    // is a parsed shader with at least one subshader. With minimumPasses 2, a one-pass shader is
    // refused and a two-pass shader is accepted.
    if (parsed == nullptr || parsed->GetSubShaderCount() == 0 ||
        parsed->GetActiveSubShader().GetPassCount() < minimumPasses)
    {
        ErrorStringObject(
            FormatString("This custom render path shader needs to have at least %i passes.", minimumPasses).c_str(),
            shader->GetInstanceID());
        return;
    }
    // The material belongs to the caller's cache and is reused between calls; its shader is set
    // again only when the setting now names another one.
    if (cachedMaterial == nullptr)
        cachedMaterial = Material::CreateFromShader(shader, kEngineMaterialHideFlags);
    else if (cachedMaterial->GetShader() != shader)
        cachedMaterial->SetShader(shader);
}

void GraphicsSettings::WarmupPreloadedShaders()
{
    // A collection remembers that it was warmed up: listing it twice costs
    // nothing the second time.
    for (const ShaderVariantCollectionReference& reference : m_PreloadedShaders)
    {
        if (reference.IsNull())
            continue;
        if (ShaderVariantCollection* collection =
                GetShaderVariantCollectionLookup().FindCollection(reference.GetInstanceID()))
            collection->WarmUp();
    }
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
