#pragma once
// Material: a shader bound to property values and keywords. The saved
// properties (texture environments, floats, colours by property id) are
// what files store; the live properties are a property sheet made from the
// shader's defaults with the saved values applied, which is what passes
// are applied with. The live sheet, the keyword set and the state key sit
// in a SharedMaterialData that renderers hold by reference; the material
// copies it before writing when anyone else holds it.
//
//   Material* material = Material::CreateFromShader(shader, 0);
//   material->SetFloat(GetShaderPropertyId("_Cutoff"), 0.5f);
//   material->SetPass(0, GlobalShaderState::Get(), 0);

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
class GlobalShaderState;
class Shader;
class Texture;
namespace Vornish
{
class SubProgram;
}

class SharedMaterialData : public ThreadSharedObject
{
public:
    SharedMaterialData() : m_Properties(kMemMaterial) {}
    SharedMaterialData(const SharedMaterialData& other)
        : ThreadSharedObject(), m_ResolvedShader(other.m_ResolvedShader), m_Properties(other.m_Properties, kMemMaterial),
          m_Keywords(other.m_Keywords), m_ShadowCasterHash(other.m_ShadowCasterHash), m_StateKey(other.m_StateKey),
          m_PropertiesDirty(other.m_PropertiesDirty), m_PropertiesBuilt(other.m_PropertiesBuilt),
          m_StateKeysDirty(other.m_StateKeysDirty)
    {
    }

    Shader* m_ResolvedShader = nullptr;
    ShaderPropertySheet m_Properties;
    ShaderKeywordSet m_Keywords;
    uint32_t m_ShadowCasterHash = 0;
    uint32_t m_StateKey = 0;
    bool m_PropertiesDirty = false;
    bool m_PropertiesBuilt = false;
    bool m_StateKeysDirty = false;

protected:
    ~SharedMaterialData() override = default;
};

// One pass's cached device objects. The render path fills the slots; the
// material only releases them, whenever its live properties changed.
struct MaterialPassCache
{
    struct Slot
    {
        // One reference to a device object (released with label GfxDevice).
        ThreadSharedObject* m_Object = nullptr;
        // Cleared with the object.
        uintptr_t m_Key = 0;
        // The render path's own; the material leaves them.
        uintptr_t m_Data[2] = {};
    };
    static constexpr int kSlotCount = 4;

    Slot m_Slots[kSlotCount];
    // Which slot to reuse next, most recent first.
    uint8_t m_Recency[kSlotCount] = {3, 2, 1, 0};

    // Releases every slot's object and restores the recency order.
    void Reset();
};

class Material : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Material, NamedObject)
public:
    struct TexEnv
    {
        Vector2f m_Scale{1.0f, 1.0f};
        Vector2f m_Offset{0.0f, 0.0f};
        PPtr<Texture> m_Texture;
    };
    struct SavedProperties
    {
        std::map<int32_t, TexEnv> m_TexEnvs;
        std::map<int32_t, float> m_Floats;
        std::map<int32_t, ColorRGBA> m_Colors;
    };

    Material(MemLabel label, ObjectCreationMode mode);

    static Material* CreateFromShader(Shader* shader, uint32_t hideFlags);
    static Material* CreateFromMaterial(Material& source, uint32_t hideFlags);
    // The material itself when it already is the renderer's instance, else
    // a new copy named with " (Instance)" owned by the renderer.
    // A new shader of the text and a material of it.
    static Material* CreateWithShaderText(const char* text, uint32_t hideFlags);
    // Made once: of the default material's shader, and one without a
    // shader; both hidden and kept.
    static Material* GetDefaultMaterial();
    // The shader the default material is made with: "Standard" from the
    // shader name map, else the error shader.
    static Shader* GetDefaultMaterialShader();
    static Material* GetDefaultShaderlessMaterial();
    static Material* GetInstantiated(Material* material, int32_t rendererInstanceID);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    size_t GetUsedMemoryBytes() const override { return GetRuntimeMemorySize(); }
    // The object's figure plus, once built, the live sheet's flat size and the shared record.
    size_t GetRuntimeMemorySize() const;
    void Reset();

    Shader* GetShader() const;
    void SetShader(Shader* shader);
    int GetPassCount() const;
    int32_t GetActualRenderQueue() const;
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }

    void SetFloat(int32_t id, float value);
    void SetColor(int32_t id, const ColorRGBA& color);
    void SetColorComponent(int32_t id, int component, float value);
    void SetTexture(int32_t id, Texture* texture);
    void SetTextureScaleAndOffsetComponent(int32_t id, int component, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& matrix);
    void SetBuffer(int32_t id, uint32_t buffer);
    void SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset);
    float GetFloat(int32_t id);
    ColorRGBA GetColor(int32_t id);
    Texture* GetTexture(int32_t id);
    Vector4f GetTextureScaleAndOffset(int32_t id);
    bool HasProperty(int32_t id);
    // Whether "_MainTex" is a property left without a texture whose default
    // is the built-in white: such a material draws its tint alone.
    bool MainTextureIsDefaultWhite();
    void CopyPropertiesFromMaterial(Material& source);

    void EnableKeyword(const char* name);
    void DisableKeyword(const char* name);
    std::vector<std::string> GetShaderKeywords();
    const std::string& GetShaderKeywordsText() const { return m_ShaderKeywords; }

    int32_t GetTag(int32_t key) const;
    void SetTag(int32_t key, int32_t value);
    void SetTagByName(const char* key, const char* value);
    const ShaderTagMap& GetTagMap() const { return m_TagMap; }

    Vornish::SubProgram* SetPass(int passIndex, GlobalShaderState& global, int subShaderIndex);
    // The up-to-date shared data with one more reference (release with label Material).
    SharedMaterialData* AcquireSharedData();

    const SavedProperties& GetSavedProperties() const { return m_SavedProperties; }
    int32_t GetInstanceOwner() const { return m_InstanceOwner; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    const SharedMaterialData* GetSharedDataIfAny() const { return m_SharedData; }
    // The render path's per-pass caches of this material.
    dynamic_array<MaterialPassCache>& GetPassCaches() { return m_PassCaches; }

protected:
    ~Material() override;
    void CleanupBeforeDestroy() override;

private:
    SharedMaterialData& GetSharedData();
    void UnshareData();
    bool IsBuilt() const;
    void BuildIfNeeded();
    void BuildProperties();
    bool AddMissingSavedProperties(const ShaderPropertySheet& defaults);
    void ApplySavedProperties(ShaderPropertySheet& sheet);
    void MergeSavedProperties(const Material& source);
    void UpdateStateKeys();
    void NoteStateProperty(int32_t id);
    void ResetPassCaches();
    void MarkStateDirty();
    void CopySettingsFrom(Material& source);
    void ClearLiveProperties();
    void PrepareForWrite();
    void ReleaseSharedData();

    PPtr<Shader> m_Shader;
    // A second per-material array of the render path, freed with the material.
    dynamic_array<uint32_t> m_AuxiliaryArray{kMemDynamicArray};
    dynamic_array<MaterialPassCache> m_PassCaches{kMemDynamicArray};
    int32_t m_CustomRenderQueue = -1;
    int32_t m_InstanceOwner = 0;
    SavedProperties m_SavedProperties;
    std::string m_ShaderKeywords;
    uint32_t m_LightmapFlags = 5;
    SharedMaterialData* m_SharedData = nullptr;
    ShaderTagMap m_TagMap;
    // The shader m_Shader last resolved to, kept until a shader is destroyed
    // or m_Shader names another: applying a pass asks for it on every call.
    mutable Shader* m_ResolvedShaderCache = nullptr;
    mutable int32_t m_ResolvedShaderCacheID = 0;
    mutable uint32_t m_ResolvedShaderCacheStamp = 0;
};
} // namespace Nuvra
