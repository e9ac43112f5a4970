#pragma once
// GraphicsSettings: the project-wide rendering choices stored with the
// global managers: the shaders of the deferred shading, deferred
// reflections and legacy deferred passes, the shaders and variant
// collections a build always carries, and whether screen-space shadows are
// used. The render loops read the deferred shaders through the accessor and
// validate them against the passes they need; graphics start-up warms up the
// preloaded variant collections.
//
//   GraphicsSettings* settings = GetGraphicsSettingsPtr();   // null before loading
//   const BuiltinShaderSettings& deferred = settings->GetBuiltinShaderSettings(kBuiltinShaderDeferred);
//   settings->ValidateCustomRenderShader(deferred, m_DeferredMaterial, 2);   // the loop's own cache

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Material;

// Shaders and variant collections live with the shader code; the settings
// only keep references to them.
struct ShaderReferenceTarget
{
    static constexpr int32_t kClassID = ClassIDs::Shader;
};
struct ShaderVariantCollectionReferenceTarget
{
    // The collections' row is not in the class table yet; their stored
    // references name their own type (GraphicsSettings.cpp, the only place
    // they are transferred).
    static constexpr int32_t kClassID = ClassIDs::NamedObject;
};
using ShaderReference = PPtr<ShaderReferenceTarget>;
using ShaderVariantCollectionReference = PPtr<ShaderVariantCollectionReferenceTarget>;


enum BuiltinShaderType : int32_t
{
    kBuiltinShaderDeferred = 0,
    kBuiltinShaderDeferredReflections = 1,
    kBuiltinShaderLegacyDeferred = 2,
};

struct BuiltinShaderSettings
{
    static constexpr const char* kTypeName = "BuiltinShaderSettings";
    static constexpr int32_t kDefaultMode = 1;

    int32_t m_Mode = kDefaultMode;
    ShaderReference m_Shader;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Shader, "m_Shader");
    }
};

struct PlatformShaderSettings
{
    static constexpr const char* kTypeName = "PlatformShaderSettings";

    bool useScreenSpaceShadows = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(useScreenSpaceShadows, "useScreenSpaceShadows");
        transfer.Align();
    }
};

class GraphicsSettings : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)
public:
    static constexpr int kVersion = 5;

    GraphicsSettings(MemLabel label, ObjectCreationMode mode);

    // Class start-up: the camera render manager and the halo manager exist
    // from here on; clean-up frees the halo manager.
    static void InitializeClass();
    static void CleanupClass();

    // The settings of built-in shader type 0, 1 or 2; any other type gives
    // the deferred shading settings.
    BuiltinShaderSettings& GetBuiltinShaderSettings(int32_t type);
    // Modes back to 1 and no screen-space shadows; references and lists stay.
    void ResetWithCallbacks() override;
    // Gives the cached material the setting's shader (making the material
    // when there is none) when the shader's active subshader has at least
    // minimumPasses passes; a shader with fewer is refused with an error
    // each time and the cache is left as it was. No shader: nothing.
    void ValidateCustomRenderShader(const BuiltinShaderSettings& setting, Material*& cachedMaterial,
                                    int32_t minimumPasses) const;
    // Warms up every preloaded collection that resolves; null references
    // are skipped, and a collection listed twice warms up once.
    void WarmupPreloadedShaders();

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_LegacyDeferred;
    dynamic_array<ShaderReference> m_AlwaysIncludedShaders;
    dynamic_array<ShaderVariantCollectionReference> m_PreloadedShaders;
    PlatformShaderSettings m_ShaderSettings;

protected:
    ~GraphicsSettings() override;
};

// Null before the global managers load.
GraphicsSettings* GetGraphicsSettingsPtr();
} // namespace Nuvra
