/*
 * Holds a material's values in two forms and keeps them in step. The saved properties are what is
 * stored and what outlives a change of shader; the live sheet inside the shared data is built by
 * BuildProperties from the shader's defaults with the saved values laid over them. The shared data
 * is reference counted and copied on write: AcquireSharedData hands out references, so UnshareData
 * has to come before a write. Setters mark dirty flags, and SetPass and AcquireSharedData settle
 * them, through UpdateStateKeys for the state keys and ResetPassCaches for the cached passes.
 */
#include "Runtime/Shaders/Material.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int kAwakeFromCode = 4;
// Stored vectors and colours are shown as one line.
constexpr uint32_t kMetaFlowMapping = 0x200000;

// The tag whose override is dropped when the material is reset or gets another shader.
int32_t RenderTypeTag()
{
    return GetShaderTagId("RenderType");
}

// Makes a registered material without a shader. Reset and AwakeAfterLoad already build it, against
// the error shader if there is one, so a caller that assigns m_Shader afterwards has to build
// again.
Material* NewMaterial(uint32_t hideFlags)
{
    Material* material = static_cast<Material*>(Material::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(material);
    material->SetHideFlags(hideFlags);
    material->Reset();
    material->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(kAwakeFromCode));
    return material;
}

// The stored forms of names and texture environments.
struct FastPropertyName
{
    static constexpr const char* kTypeName = "FastPropertyName";
    std::string name;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
    }
    // Compares the text and not an id, which makes the stored order independent of the order in
    // which names were given their ids.
    bool operator<(const FastPropertyName& other) const { return name < other.name; }
};

// One texture slot as stored. The defaults, scale 1 and offset 0, leave texture coordinates
// unchanged.
struct NuvraTexEnv
{
    static constexpr const char* kTypeName = "NuvraTexEnv";
    PPtr<Texture> m_Texture;
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale", kMetaFlowMapping);
        transfer.Transfer(m_Offset, "m_Offset", kMetaFlowMapping);
    }
};

// A stored colour carries the same flag as the texture environments'
// vectors, also where it is the value of a map entry.
struct NuvraColorRGBA : ColorRGBA
{
    static constexpr uint32_t kTypeMetaFlags = kMetaFlowMapping;
    NuvraColorRGBA() = default;
    // Implicit on purpose of use: the saved colours are plain ColorRGBA and are put into the
    // stored map directly.
    NuvraColorRGBA(const ColorRGBA& color) : ColorRGBA(color) {}
};

// Ordered by name: a write in this order is the stored order; equal names
// keep the order they were read in, so the first one wins.
struct NuvraPropertySheet
{
    static constexpr const char* kTypeName = "NuvraPropertySheet";
    std::multimap<FastPropertyName, NuvraTexEnv> m_TexEnvs;
    std::multimap<FastPropertyName, float> m_Floats;
    std::multimap<FastPropertyName, NuvraColorRGBA> m_Colors;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

FastPropertyName NameOf(int32_t id)
{
    return FastPropertyName{GetShaderPropertyName(id)};
}

// Interning gives an id even to a name that the current shader does not declare, so its stored
// value is kept through a read and a later write.
int32_t IdOf(const FastPropertyName& name)
{
    int32_t id = -1;
    InternShaderPropertyName(&id, name.name.c_str());
    return id;
}
} // namespace

// Drops each slot's reference and key and restores the starting recency order: slot 0 gets
// kSlotCount - 1, the last slot gets 0. The cache can be used again afterwards.
void MaterialPassCache::Reset()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (m_Slots[slot].m_Object != nullptr)
            m_Slots[slot].m_Object->Release(kMemGfxDevice);
        m_Slots[slot].m_Object = nullptr;
        m_Slots[slot].m_Key = 0;
        m_Recency[slot] = static_cast<uint8_t>(kSlotCount - 1 - slot);
    }
}

Material::Material(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    ReleaseSharedData();
    // The slots own their references; freeing the array must not leak them.
    for (MaterialPassCache& cache : m_PassCaches)
        cache.Reset();
}

void Material::CleanupBeforeDestroy()
{
    ReleaseSharedData();
    Super::CleanupBeforeDestroy();
}

// Gives up this material's reference only; others who acquired the data keep it alive. The pointer
// is cleared because both CleanupBeforeDestroy and the destructor come through here, and the
// second call must find nothing to release.
void Material::ReleaseSharedData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemMaterial);
    m_SharedData = nullptr;
}

// ---- Creation -----------------------------------------------------------------

Material* Material::CreateFromShader(Shader* shader, uint32_t hideFlags)
{
    Material* material = NewMaterial(hideFlags);
    if (shader != nullptr)
        material->SetName(shader->GetName());
    material->m_Shader = shader;
    // Replaces the shader that NewMaterial's own build resolved. BuildProperties sets this too,
    // but it returns early for a shader without a parsed form.
    material->GetSharedData().m_ResolvedShader = shader;
    material->BuildProperties();
    return material;
}

Material* Material::CreateFromMaterial(Material& source, uint32_t hideFlags)
{
    Material* material = NewMaterial(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // The saved values go in before the build, because BuildProperties copies them into the live
    // sheet.
    material->MergeSavedProperties(source);
    material->BuildProperties();
    material->CopySettingsFrom(source);
    return material;
}

Material* Material::CreateWithShaderText(const char* text, uint32_t hideFlags)
{
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->ResetToDefaults();
    shader->SetHideFlags(hideFlags);
    // A null text is treated as an empty one. The material made below refers to this shader but
    // does not destroy it when it goes away itself.
    shader->SetScriptText(text != nullptr ? text : "");
    shader->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(kAwakeFromCode));
    return CreateFromShader(shader, hideFlags);
}

namespace
{
constexpr uint32_t kDefaultMaterialHideFlags = 61;
Material* s_DefaultMaterial = nullptr;
Material* s_DefaultShaderlessMaterial = nullptr;

// Forgets the pointers without destroying the materials; a later request then makes new ones
// instead of using stale addresses.
void ForgetDefaultMaterials(void*)
{
    s_DefaultMaterial = s_DefaultShaderlessMaterial = nullptr;
}
InitCleanupRegistration s_DefaultMaterialsRegistration(nullptr, &ForgetDefaultMaterials, 0, nullptr);
} // namespace

// Falls back to the error shader both when there is no script mapper and when the mapper does not
// know "Standard".
Shader* Material::GetDefaultMaterialShader()
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Standard") : nullptr;
    return shader != nullptr ? shader : Shader::GetErrorShader();
}

Material* Material::GetDefaultMaterial()
{
    // Made at the first request and shared from then on, so a change made to it shows wherever the
    // default material is used.
    if (s_DefaultMaterial == nullptr)
        s_DefaultMaterial = CreateFromShader(GetDefaultMaterialShader(), kDefaultMaterialHideFlags);
    return s_DefaultMaterial;
}

// Its m_Shader stays unset, so GetShader answers the error shader for it.
Material* Material::GetDefaultShaderlessMaterial()
{
    if (s_DefaultShaderlessMaterial == nullptr)
        s_DefaultShaderlessMaterial = NewMaterial(kDefaultMaterialHideFlags);
    return s_DefaultShaderlessMaterial;
}

// Answers a material that belongs to one renderer. If renderer 12 passes a material with another
// owner, it gets a copy marked with owner 12; passing that copy in again returns it unchanged, so
// repeated calls do not pile up copies. A null material stands for the default one.
Material* Material::GetInstantiated(Material* material, int32_t rendererInstanceID)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    if (material->m_InstanceOwner == rendererInstanceID)
        return material;
    // Built before the copy is taken, so the copy starts with a finished sheet instead of building
    // its own.
    material->BuildIfNeeded();
    // A procedural material's instance is procedural too: it gets its own
    // textures at its first rebuild.
    Material* copy = nullptr;
    if (auto* procedural = dynamic_pptr_cast<ProceduralMaterial>(material))
        copy = ProceduralMaterial::Clone(*procedural);
    // Reached for ordinary materials and also when the procedural clone could not be made.
    if (copy == nullptr)
        copy = NewMaterial(0);
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_InstanceOwner = rendererInstanceID;
    // The data that came with the new material is dropped for a copy of the source's. Sharing the
    // source's object is avoided here, so the two materials can be changed independently from the
    // start.
    copy->ReleaseSharedData();
    if (material->m_SharedData != nullptr)
        copy->m_SharedData = NUVRA_NEW(SharedMaterialData, kMemMaterial)(*material->m_SharedData);
    copy->CopySettingsFrom(*material);
    // Assigned, not merged: this discards the saved values that the new material's own build put
    // there.
    copy->m_SavedProperties = material->m_SavedProperties;
    return copy;
}

// ---- Shared data ------------------------------------------------------------------

SharedMaterialData& Material::GetSharedData()
{
    if (m_SharedData == nullptr)
        m_SharedData = NUVRA_NEW(SharedMaterialData, kMemMaterial)();
    return *m_SharedData;
}

// Has to run before a write to the shared data. With a count of 1 nobody else can see the change
// and nothing is copied. With a count of 2, as after one AcquireSharedData, the material moves to
// a copy and the other holder keeps the old values undisturbed.
void Material::UnshareData()
{
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() == 1)
        return;
    SharedMaterialData* copy = NUVRA_NEW(SharedMaterialData, kMemMaterial)(*m_SharedData);
    m_SharedData->Release(kMemMaterial);
    m_SharedData = copy;
}

// Built needs both a filled sheet and the shader it was filled for; ClearLiveProperties takes away
// the first of these.
bool Material::IsBuilt() const
{
    return m_SharedData != nullptr && m_SharedData->m_PropertiesBuilt && m_SharedData->m_ResolvedShader != nullptr;
}

void Material::BuildIfNeeded()
{
    if (!IsBuilt())
        BuildProperties();
}

// Answers the data with an added reference, which the caller has to release. The pending updates
// are done before AddRef: afterwards the count would exceed 1 and each update would first copy the
// data.
SharedMaterialData* Material::AcquireSharedData()
{
    BuildIfNeeded();
    SharedMaterialData& data = GetSharedData();
    if (data.m_StateKeysDirty)
        UpdateStateKeys();
    // Fetched again rather than through the reference above, because UpdateStateKeys may have
    // replaced the object.
    if (GetSharedData().m_PropertiesDirty)
        ResetPassCaches();
    m_SharedData->AddRef();
    return m_SharedData;
}

// Empties the live sheet and marks it unbuilt; the saved properties stay, so the next build can
// restore the values from them.
void Material::ClearLiveProperties()
{
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_Properties.Clear(false);
    data.m_PropertiesBuilt = false;
    data.m_PropertiesDirty = true;
}

// ---- Building ----------------------------------------------------------------------

void Material::BuildProperties()
{
    // Rebuilds the live sheet in three steps: copy the shader's defaults, save those that have no
    // saved value yet, then write the saved values over the sheet. For a default of 0.5 and a
    // saved 0.8 the sheet ends at 0.8 and the saved value is untouched; with nothing saved, 0.5 is
    // saved and stays in the sheet. Values that were only in the old sheet are lost. Without a
    // parsed shader nothing changes.
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr)
        return;
    const ShaderPropertySheet* defaults = shader->GetParsedShader()->GetDefaultProperties();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    if (defaults != nullptr)
    {
        data.m_Properties.CopyFrom(*defaults);
        AddMissingSavedProperties(*defaults);
    }
    else
        data.m_Properties.Clear(false);
    ApplySavedProperties(data.m_Properties);
    // The shader and the built flag must be set before UpdateStateKeys, which leaves the keys at
    // zero for a material that is not built.
    data.m_ResolvedShader = shader;
    data.m_PropertiesBuilt = true;
    UpdateStateKeys();
}

// Fills gaps only: emplace leaves an existing entry alone, so a value set earlier is not
// overwritten by a default. Answers whether any entry was added.
bool Material::AddMissingSavedProperties(const ShaderPropertySheet& defaults)
{
    bool added = false;
    for (int32_t entry = defaults.GetKindBegin(kShaderPropFloat); entry < defaults.GetKindEnd(kShaderPropFloat);
         ++entry)
        added |= m_SavedProperties.m_Floats.emplace(defaults.GetNameAt(entry), defaults.GetFloatAt(entry)).second;
    for (int32_t entry = defaults.GetKindBegin(kShaderPropVector); entry < defaults.GetKindEnd(kShaderPropVector);
         ++entry)
    {
        // Vectors flagged as derived from a texture are not values of their own, so they do not
        // become saved colours.
        if ((defaults.GetFlagsAt(entry) & ShaderPropertySheet::kDerivedTextureValue) != 0)
            continue;
        const Vector4f value = defaults.GetVectorAt(entry);
        added |= m_SavedProperties.m_Colors.emplace(defaults.GetNameAt(entry), ColorRGBA{value.x, value.y, value.z, value.w})
                     .second;
    }
    for (int32_t entry = defaults.GetKindBegin(kShaderPropTexture); entry < defaults.GetKindEnd(kShaderPropTexture);
         ++entry)
    {
        // One vector carries both parts, scale in x and y and offset in z and w: (2, 2, 0.5, 0)
        // gives scale (2, 2) and offset (0.5, 0). The texture reference of the new entry stays
        // empty.
        const Vector4f st = defaults.GetVectorAtOffset(defaults.GetTextureEntryAt(entry).m_ScaleOffsetOffset);
        TexEnv env;
        env.m_Scale = Vector2f(st.x, st.y);
        env.m_Offset = Vector2f(st.z, st.w);
        added |= m_SavedProperties.m_TexEnvs.emplace(defaults.GetNameAt(entry), env).second;
    }
    return added;
}

// Writes only to entries that the sheet already has. A saved value the current shader does not
// declare is skipped here but kept in the saved properties, and takes effect again once a shader
// that declares it is set.
void Material::ApplySavedProperties(ShaderPropertySheet& sheet)
{
    for (const auto& [id, value] : m_SavedProperties.m_Floats)
    {
        if (sheet.FindFloat(id) >= 0)
            sheet.SetFloat(id, 0, value);
    }
    for (const auto& [id, color] : m_SavedProperties.m_Colors)
    {
        if (sheet.FindVector(id) >= 0)
            sheet.SetVector(id, Vector4f(color.r, color.g, color.b, color.a), 0);
    }
    for (const auto& [id, env] : m_SavedProperties.m_TexEnvs)
    {
        if (sheet.FindTexture(id) >= 0)
            sheet.SetTextureWithScaleOffset(id, env.m_Texture.Dereference(), env.m_Scale, env.m_Offset);
    }
}

// Inserting does not replace existing keys, so where both materials have a value this material's
// own one stays.
void Material::MergeSavedProperties(const Material& source)
{
    m_SavedProperties.m_Floats.insert(source.m_SavedProperties.m_Floats.begin(),
                                      source.m_SavedProperties.m_Floats.end());
    m_SavedProperties.m_Colors.insert(source.m_SavedProperties.m_Colors.begin(),
                                      source.m_SavedProperties.m_Colors.end());
    m_SavedProperties.m_TexEnvs.insert(source.m_SavedProperties.m_TexEnvs.begin(),
                                       source.m_SavedProperties.m_TexEnvs.end());
}

// Recomputes the two keys that stand for the material's render state: a hash for the shadow caster
// pass and one over the state-driving values. Runs at the end of each build and whenever the dirty
// flag is found set.
void Material::UpdateStateKeys()
{
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    // Cleared before the early return, so a material that cannot have keys yet is not retried at
    // each pass; its next build calls this method again.
    data.m_StateKeysDirty = false;
    data.m_ShadowCasterHash = 0;
    data.m_StateKey = 0;
    // Reads the reference itself rather than GetShader, so a material that has fallen back to the
    // error shader keeps both keys at zero.
    Shader* shader = m_Shader.Dereference();
    if (shader == nullptr || !IsBuilt() || shader->GetParsedShader() == nullptr)
        return;
    Vornish::ParsedShader& parsed = *shader->GetParsedShader();
    // A state value can come from the global properties too, so both sheets take part in the
    // lookups below.
    const ShaderPropertySheet* global = &GlobalShaderState::Get().GetProperties();
    if (const Vornish::Pass* caster = shader->GetShadowCasterPass())
        data.m_ShadowCasterHash =
            caster->m_State.ComputeShadowCasterHash(caster, data.m_Keywords, &data.m_Properties, global);
    // The state key hashes the values of every state-driving property, in
    // the shader's order, as the passes would resolve them.
    std::vector<float> values;
    values.reserve(parsed.m_StateDrivingProperties.size());
    for (const int32_t id : parsed.m_StateDrivingProperties)
    {
        PropertySource source = kPropertySourceMissing;
        values.push_back(GetShaderFloat(&data.m_Properties, global, id, source));
    }
    // Hashes the bytes of the floats in list order. Two materials of one shader whose state values
    // are equal get the same key, whatever their other properties are.
    data.m_StateKey = MurmurHash2A(values.data(), values.size() * sizeof(float), kMurmurHashSeed);
    // Prepares the states under the key that SetPass later hands to ApplyPass, so the key and this
    // call must not be separated.
    parsed.PrepareStates(static_cast<int32_t>(data.m_StateKey), &data.m_Properties, global);
}

// Marks the state keys dirty only if the property can influence them: the shadow caster pass uses
// it or it is in the state-driving list. Changing another property, such as a tint that neither
// refers to, costs no new hash.
void Material::NoteStateProperty(int32_t id)
{
    Shader* shader = m_Shader.Dereference();
    if (shader == nullptr || !IsBuilt() || shader->GetParsedShader() == nullptr)
        return;
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_ResolvedShader = shader;
    const Vornish::ParsedShader& parsed = *shader->GetParsedShader();
    bool drives = false;
    // The binary search relies on the pass's used properties being sorted by id. The state-driving
    // list is searched from front to back, since its order is the shader's own and feeds the hash.
    if (const Vornish::Pass* caster = shader->GetShadowCasterPass())
        drives = std::binary_search(caster->m_UsedProperties.begin(), caster->m_UsedProperties.end(), id);
    drives = drives || std::find(parsed.m_StateDrivingProperties.begin(), parsed.m_StateDrivingProperties.end(),
                                 id) != parsed.m_StateDrivingProperties.end();
    if (drives)
        data.m_StateKeysDirty = true;
}

// Empties the cached passes and then clears the flag that asked for it. The caches belong to this
// material and not to the shared data, so they are emptied even when there is no shared data.
void Material::ResetPassCaches()
{
    for (MaterialPassCache& cache : m_PassCaches)
        cache.Reset();
    if (m_SharedData == nullptr)
        return;
    // Clearing the flag is a write like any other, so the data is unshared first.
    UnshareData();
    m_SharedData->m_PropertiesDirty = false;
}

// Without shared data there is nothing to mark: the first build computes the keys anyway.
void Material::MarkStateDirty()
{
    if (m_SharedData == nullptr)
        return;
    UnshareData();
    m_SharedData->m_StateKeysDirty = true;
}

// Copies keywords, render queue, tags and lightmap flags, but neither the shader nor property
// values. Both forms of the keywords are copied, the stored text and the parsed set, because they
// have to agree.
void Material::CopySettingsFrom(Material& source)
{
    BuildIfNeeded();
    m_ShaderKeywords = source.m_ShaderKeywords;
    m_CustomRenderQueue = source.m_CustomRenderQueue;
    if (&source != this)
        m_TagMap = source.m_TagMap;
    m_LightmapFlags = source.m_LightmapFlags;
    UnshareData();
    const ShaderKeywordSet keywords = source.GetSharedData().m_Keywords;
    GetSharedData().m_Keywords = keywords;
}

// ---- Life ------------------------------------------------------------------------------

void Material::ResetToDefaults()
{
    Super::ResetToDefaults();
    Reset();
}

void Material::Reset()
{
    // A negative queue means no override, so GetActualRenderQueue takes the shader's.
    m_CustomRenderQueue = -1;
    m_TagMap.erase(RenderTypeTag());
    ClearLiveProperties();
    m_SavedProperties = SavedProperties();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_ResolvedShader = m_Shader.Dereference();
    // With neither a shader nor an error shader there is nothing to build from. The material stays
    // unbuilt, and a later BuildIfNeeded tries again.
    if (data.m_ResolvedShader == nullptr && Shader::GetErrorShader() == nullptr)
        return;
    ShaderKeywordSet::FromString(m_ShaderKeywords.c_str(), data.m_Keywords);
    BuildProperties();
}

size_t Material::GetRuntimeMemorySize() const
{
    size_t size = Super::GetUsedMemoryBytes();
    // The sheet's size counts only once it is built.
    if (m_SharedData != nullptr && m_SharedData->m_PropertiesBuilt)
        size += m_SharedData->m_Properties.GetFlatSize() + sizeof(SharedMaterialData);
    return size;
}

void Material::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UnshareData();
    // The parsed set is derived from the stored text, and must be ready before BuildProperties
    // because the shadow caster hash takes the keywords in.
    ShaderKeywordSet::FromString(m_ShaderKeywords.c_str(), GetSharedData().m_Keywords);
    // Discards the sheet from before the load and sets the dirty flag, so the next SetPass also
    // drops the cached passes.
    ClearLiveProperties();
    BuildProperties();
}

// ---- Shader and queue ----------------------------------------------------------------

Shader* Material::GetShader() const
{
    // The cached pointer is trusted only while the reference has the same ID and the count of
    // destroyed shaders has not moved. Destroying any shader therefore makes each material resolve
    // its shader again, which keeps a dangling pointer from being returned.
    const int32_t id = m_Shader.GetInstanceID();
    if (id != 0 && id == m_ResolvedShaderCacheID && m_ResolvedShaderCacheStamp == Shader::GetDestroyedCount())
        return m_ResolvedShaderCache;
    if (Shader* shader = m_Shader.Dereference())
    {
        m_ResolvedShaderCache = shader;
        m_ResolvedShaderCacheID = id;
        m_ResolvedShaderCacheStamp = Shader::GetDestroyedCount();
        return shader;
    }
    // This fallback is not cached, so a shader that becomes available later is picked up by the
    // next call.
    return Shader::GetErrorShader();
}

// The saved values are kept, so properties that the new shader also declares carry over. The queue
// and RenderType overrides are dropped, which lets the new shader's own settings apply, and the
// cached passes go because they belong to the old shader.
void Material::SetShader(Shader* shader)
{
    m_Shader = shader;
    BuildProperties();
    m_CustomRenderQueue = -1;
    m_TagMap.erase(RenderTypeTag());
    ResetPassCaches();
}

// Counts the passes of the active subshader only, and answers 0 when there is no parsed shader or
// no subshader.
int Material::GetPassCount() const
{
    const Shader* shader = GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr ||
        shader->GetParsedShader()->GetSubShaderCount() == 0)
        return 0;
    return shader->GetParsedShader()->GetActiveSubShader().GetPassCount();
}

int32_t Material::GetActualRenderQueue() const
{
    // Zero is a valid override; only a negative value defers to the shader. With no parsed shader
    // the queue is 2000.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* shader = GetShader();
    return shader != nullptr && shader->GetParsedShader() != nullptr ? shader->GetParsedShader()->m_Queue : 2000;
}

// ---- Properties ---------------------------------------------------------------------------

void Material::SetFloat(int32_t id, float value)
{
    // Only an existing saved entry is updated. A property without one, because the shader does not
    // declare it, goes into the live sheet alone: it is not stored and is gone after the next
    // build. The other setters of saved kinds work the same way.
    if (auto found = m_SavedProperties.m_Floats.find(id); found != m_SavedProperties.m_Floats.end())
        found->second = value;
    BuildIfNeeded();
    // The order matters: a build may replace the data, unsharing may replace it again, and only
    // then is a reference to it safe to keep for the writes.
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetFloat(id, 0, value);
    NoteStateProperty(id);
}

void Material::SetColor(int32_t id, const ColorRGBA& color)
{
    if (auto found = m_SavedProperties.m_Colors.find(id); found != m_SavedProperties.m_Colors.end())
        found->second = color;
    BuildIfNeeded();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetVector(id, Vector4f(color.r, color.g, color.b, color.a), 0);
    NoteStateProperty(id);
}

// Components 0 to 3 are r, g, b and a; any other index is ignored. The remaining components keep
// their values in the saved entry.
void Material::SetColorComponent(int32_t id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (auto found = m_SavedProperties.m_Colors.find(id); found != m_SavedProperties.m_Colors.end())
    {
        float* parts[4] = {&found->second.r, &found->second.g, &found->second.b, &found->second.a};
        *parts[component] = value;
    }
    BuildIfNeeded();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetVectorComponent(id, component, Vector4f(0, 0, 0, 0), 0, value);
    NoteStateProperty(id);
}

// Components 0 and 1 are the scale's x and y, 2 and 3 the offset's, so component 2 with 0.25 sets
// only the offset's x. Other indices are ignored.
void Material::SetTextureScaleAndOffsetComponent(int32_t id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    if (auto found = m_SavedProperties.m_TexEnvs.find(id); found != m_SavedProperties.m_TexEnvs.end())
    {
        float* parts[4] = {&found->second.m_Scale.x, &found->second.m_Scale.y, &found->second.m_Offset.x,
                           &found->second.m_Offset.y};
        *parts[component] = value;
    }
    BuildIfNeeded();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetTextureScaleOffsetComponent(id, component, value);
    NoteStateProperty(id);
}

// Matrices have no saved form, so they live in the sheet alone: they are not stored and the caller
// must set them again after a rebuild.
void Material::SetMatrix(int32_t id, const Matrix4x4f& matrix)
{
    BuildIfNeeded();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetMatrix(id, matrix);
    NoteStateProperty(id);
}

// Like a matrix, a buffer is held by the live sheet only and does not survive a rebuild.
void Material::SetBuffer(int32_t id, uint32_t buffer)
{
    BuildIfNeeded();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetBuffer(id, buffer);
}

void Material::SetTexture(int32_t id, Texture* texture)
{
    if (auto found = m_SavedProperties.m_TexEnvs.find(id); found != m_SavedProperties.m_TexEnvs.end())
        found->second.m_Texture = texture;
    const Shader* shader = GetShader();
    // Without a parsed shader there is no sheet to write to. The saved reference set above is
    // enough then, since the next build puts it into the sheet.
    if (shader != nullptr && shader->GetParsedShader() != nullptr)
    {
        BuildIfNeeded();
        UnshareData();
        SharedMaterialData& data = GetSharedData();
        data.m_PropertiesDirty = true;
        data.m_Properties.SetTexture(id, texture);
    }
    NoteStateProperty(id);
}

void Material::SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset)
{
    if (auto found = m_SavedProperties.m_TexEnvs.find(id); found != m_SavedProperties.m_TexEnvs.end())
    {
        found->second.m_Scale = scale;
        found->second.m_Offset = offset;
    }
    BuildIfNeeded();
    UnshareData();
    SharedMaterialData& data = GetSharedData();
    data.m_PropertiesDirty = true;
    data.m_Properties.SetTextureScaleOffset(id, scale, offset);
    NoteStateProperty(id);
}

// Reads the live sheet, so a value set for an undeclared property is found too, until a rebuild
// removes it. An absent property answers 0.
float Material::GetFloat(int32_t id)
{
    BuildIfNeeded();
    const ShaderPropertySheet& sheet = GetSharedData().m_Properties;
    const int32_t entry = sheet.FindEntry(kShaderPropFloat, id);
    return entry >= 0 ? sheet.GetFloatAt(entry) : 0.0f;
}

ColorRGBA Material::GetColor(int32_t id)
{
    BuildIfNeeded();
    const ShaderPropertySheet& sheet = GetSharedData().m_Properties;
    const int32_t entry = sheet.FindEntry(kShaderPropVector, id);
    if (entry < 0)
        return ColorRGBA{0, 0, 0, 0};
    const Vector4f value = sheet.GetVectorAt(entry);
    return ColorRGBA{value.x, value.y, value.z, value.w};
}

// Reads the saved reference rather than the sheet, whose entries identify a texture by ID.
// Building first makes sure that the shader's declared textures have saved entries to find.
Texture* Material::GetTexture(int32_t id)
{
    BuildIfNeeded();
    const auto found = m_SavedProperties.m_TexEnvs.find(id);
    return found != m_SavedProperties.m_TexEnvs.end() ? found->second.m_Texture.Dereference() : nullptr;
}

// Looks in the live sheet, then in the saved entry, and last answers scale 1 and offset 0, the
// values that change nothing.
Vector4f Material::GetTextureScaleAndOffset(int32_t id)
{
    BuildIfNeeded();
    const ShaderPropertySheet& sheet = GetSharedData().m_Properties;
    const int32_t entry = sheet.FindEntry(kShaderPropTexture, id);
    if (entry >= 0)
        return sheet.GetVectorAtOffset(sheet.GetTextureEntryAt(entry).m_ScaleOffsetOffset);
    const auto found = m_SavedProperties.m_TexEnvs.find(id);
    if (found != m_SavedProperties.m_TexEnvs.end())
        return Vector4f(found->second.m_Scale.x, found->second.m_Scale.y, found->second.m_Offset.x,
                        found->second.m_Offset.y);
    return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
}

bool Material::MainTextureIsDefaultWhite()
{
    static const int32_t mainTex = GetShaderPropertyId("_MainTex");
    static const int32_t white = GetShaderPropertyId("white");
    BuildIfNeeded();
    const ShaderPropertySheet& sheet = GetSharedData().m_Properties;
    const int32_t entry = sheet.FindEntry(kShaderPropTexture, mainTex);
    if (entry < 0)
        return false;
    const ShaderPropertySheet::TextureEntry& texture = sheet.GetTextureEntryAt(entry);
    // True only if no texture is assigned and the shader's default is "white". An assigned texture
    // that happens to be all white does not count, and neither does a shader without _MainTex.
    return texture.m_Texture.m_TextureID == 0 && texture.m_DefaultTextureNameID == white;
}

bool Material::HasProperty(int32_t id)
{
    BuildIfNeeded();
    return GetSharedData().m_Properties.HasProperty(id);
}

// Copies the saved properties and the whole live sheet, so matrices and other values without a
// saved form come along too. This material keeps its own shader.
void Material::CopyPropertiesFromMaterial(Material& source)
{
    if (&source != this)
        m_SavedProperties = source.m_SavedProperties;
    UnshareData();
    source.BuildIfNeeded();
    SharedMaterialData& data = GetSharedData();
    if (&source != this)
        data.m_Properties.CopyFrom(source.GetSharedData().m_Properties);
    data.m_PropertiesDirty = true;
    // Set before CopySettingsFrom, whose BuildIfNeeded could otherwise rebuild the sheet and throw
    // away the values just copied.
    data.m_PropertiesBuilt = true;
    CopySettingsFrom(source);
    // The sheet was replaced as a whole, without NoteStateProperty seeing the individual changes,
    // so the keys are recomputed in any case.
    MarkStateDirty();
}

// ---- Keywords and tags -------------------------------------------------------------------------

void Material::EnableKeyword(const char* name)
{
    UnshareData();
    const int index = ShaderKeywordMap::Create(name);
    ShaderKeywordSet& keywords = GetSharedData().m_Keywords;
    // A negative index means that no keyword could be made for the name. That and a keyword
    // already on leave the text and the keys as they are.
    if (index < 0 || keywords.IsEnabled(index))
        return;
    keywords.Enable(index);
    // The text is what gets stored and what AwakeAfterLoad parses, so it has to follow each change
    // of the set. The state is marked dirty because the shadow caster hash depends on the
    // keywords.
    ShaderKeywordSet::ToString(keywords, m_ShaderKeywords);
    MarkStateDirty();
}

void Material::DisableKeyword(const char* name)
{
    UnshareData();
    const int index = ShaderKeywordMap::Create(name);
    ShaderKeywordSet& keywords = GetSharedData().m_Keywords;
    // A keyword that is already off changes nothing, so the state keys are not recomputed
    // needlessly.
    if (!keywords.IsEnabled(index))
        return;
    keywords.Disable(index);
    ShaderKeywordSet::ToString(keywords, m_ShaderKeywords);
    MarkStateDirty();
}

std::vector<std::string> Material::GetShaderKeywords()
{
    std::vector<std::string> names;
    ShaderKeywordSet::ToNames(GetSharedData().m_Keywords, names);
    return names;
}

// Answers this material's override only; -1 means that there is none.
int32_t Material::GetTag(int32_t key) const
{
    const auto found = m_TagMap.find(key);
    return found != m_TagMap.end() ? found->second : -1;
}

// A negative value removes the override, matching the -1 that GetTag answers for a missing one.
void Material::SetTag(int32_t key, int32_t value)
{
    if (value < 0)
        m_TagMap.erase(key);
    else
        m_TagMap[key] = value;
}

void Material::SetTagByName(const char* key, const char* value)
{
    const int32_t keyID = GetShaderTagId(key);
    // A null or empty value becomes -1 and so removes the tag instead of storing an empty one.
    SetTag(keyID, value == nullptr || *value == '\0' ? -1 : GetShaderTagId(value));
}

// ---- Rendering -------------------------------------------------------------------------------------

Vornish::SubProgram* Material::SetPass(int passIndex, GlobalShaderState& global, int subShaderIndex)
{
    SharedMaterialData& shared = GetSharedData();
    // The material's keywords join the global ones for this pass only.
    struct KeywordRestore
    {
        GlobalShaderState& m_State;
        ShaderKeywordSet m_Saved;
        // Restoring in a destructor covers each early return below. Without it the material's
        // keywords would leak into the passes of other materials.
        ~KeywordRestore() { m_State.m_Keywords = m_Saved; }
    } restore{global, global.m_Keywords};
    global.m_Keywords.Union(shared.m_Keywords);

    BuildIfNeeded();
    // Building and the updates may replace the shared data, never remove it.
    if (m_SharedData->m_StateKeysDirty)
        UpdateStateKeys();
    // Done after the state keys, as in AcquireSharedData, and before the device check, so both
    // flags are settled even when nothing can be drawn.
    if (m_SharedData->m_PropertiesDirty)
        ResetPassCaches();
    if (!HasGfxDevice())
        return nullptr;
    GetGfxDevice().CountSetPassCall();

    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr)
        return nullptr;
    Vornish::ParsedShader& parsed = *shader->GetParsedShader();
    // Both indices come from the caller and are checked against the shader in use, which may be
    // the error shader with fewer passes. Out of range answers null and applies nothing.
    if (subShaderIndex < 0 || subShaderIndex >= parsed.GetSubShaderCount())
        return nullptr;
    Vornish::SubShader& sub = parsed.GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= sub.GetPassCount())
        return nullptr;
    Shader* errorShader = Shader::GetErrorShader();
    const SharedMaterialData& data = *m_SharedData;
    // Passes the key under which UpdateStateKeys prepared the states, with the same cast, so that
    // the two match.
    return Vornish::ApplyPass(sub.GetPass(passIndex), static_cast<int32_t>(data.m_StateKey), &data.m_Properties,
                              global, errorShader != nullptr ? errorShader->GetParsedShader() : nullptr, shader);
}

// ---- Stored form ----------------------------------------------------------------------------------------

void Material::PrepareForWrite()
{
    // A built material already has the shader's defaults among its saved properties. For an
    // unbuilt one they are added here, so the stored form is complete either way. The reference is
    // resolved directly, which keeps the error shader's properties out of the stored data.
    if (IsBuilt())
        return;
    const Shader* shader = m_Shader.Dereference();
    if (shader != nullptr && shader->GetParsedShader() != nullptr &&
        shader->GetParsedShader()->GetDefaultProperties() != nullptr)
        AddMissingSavedProperties(*shader->GetParsedShader()->GetDefaultProperties());
}

template <class TransferFunction> void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    // Has to come first, because the stored sheet below is filled from the saved properties.
    if constexpr (TransferFunction::kIsWriting)
        PrepareForWrite();
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Align();
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");

    // Ids are replaced by names in these two containers, since an id has meaning only while the
    // program runs.
    std::map<std::string, std::string> tags;
    NuvraPropertySheet sheet;
    // Filled for each kind of transfer except reading, so a remapper also finds the texture
    // references in the sheet.
    if constexpr (!TransferFunction::kIsReading)
    {
        for (const auto& [key, value] : m_TagMap)
            tags.emplace(GetShaderTagName(key), GetShaderTagName(value));
        for (const auto& [id, env] : m_SavedProperties.m_TexEnvs)
            sheet.m_TexEnvs.emplace(NameOf(id), NuvraTexEnv{env.m_Texture, env.m_Scale, env.m_Offset});
        for (const auto& [id, value] : m_SavedProperties.m_Floats)
            sheet.m_Floats.emplace(NameOf(id), value);
        for (const auto& [id, color] : m_SavedProperties.m_Colors)
            sheet.m_Colors.emplace(NameOf(id), color);
    }
    transfer.Transfer(tags, "stringTagMap");
    transfer.Transfer(sheet, "m_SavedProperties");

    if constexpr (TransferFunction::kIsReading)
    {
        // A read replaces the old tags and saved properties entirely; nothing from before the load
        // is mixed in.
        m_TagMap.clear();
        for (const auto& [key, value] : tags)
        {
            const int32_t valueID = GetShaderTagId(value.c_str());
            m_TagMap[GetShaderTagId(key.c_str())] = valueID;
        }
        m_SavedProperties = SavedProperties();
        // Emplacing keeps the first of several equal names. The members are listed in another
        // order than in the stored form: TexEnv begins with scale and offset, NuvraTexEnv with the
        // texture.
        for (const auto& [name, env] : sheet.m_TexEnvs)
            m_SavedProperties.m_TexEnvs.emplace(IdOf(name), TexEnv{env.m_Scale, env.m_Offset, env.m_Texture});
        for (const auto& [name, value] : sheet.m_Floats)
            m_SavedProperties.m_Floats.emplace(IdOf(name), value);
        for (const auto& [name, color] : sheet.m_Colors)
            m_SavedProperties.m_Colors.emplace(IdOf(name), color);
    }
    if constexpr (TransferFunction::kIsRemapper)
    {
        // The references went out through the stored form; bring back what the remapper wrote.
        for (auto& [id, env] : m_SavedProperties.m_TexEnvs)
        {
            // Only the texture reference is taken back; scale, offset, floats and colours hold no
            // references to remap.
            const auto found = sheet.m_TexEnvs.find(NameOf(id));
            if (found != sheet.m_TexEnvs.end())
                env.m_Texture = found->second.m_Texture;
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Material)
} // namespace Nuvra
