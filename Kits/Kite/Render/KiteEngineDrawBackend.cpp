/*
 * Draws the toolkit's draw calls with engine objects: each one gets a hidden game object with a
 * dynamic mesh and its own material instance. Submit finds or makes the entry behind a handle,
 * copies the geometry into the mesh and then applies the state; UpdateState does only the last
 * part. Entries hold instance IDs instead of pointers, and each use resolves them again, because
 * the engine may destroy the objects at any time. Shaders and the white texture are made on first
 * use and shared by the entries. Install and Uninstall manage the one instance that goes into the
 * backend slot.
 */
#include "Kits/Kite/Render/KiteEngineDrawBackend.h"

#include "Kits/Kite/Render/KiteDrawBackend.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture2D.h"
#include "Kits/Kite/Render/KiteShaderTexts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Hidden, never saved, kept over scene loads: the panel that owns a draw
// call releases it.
constexpr uint32_t kDrawCallHideFlags = 61;
// Both names must match an m_Name in kKiteShaderFiles exactly, since PackShader compares them with
// strcmp.
constexpr const char* kUnclippedShaderName = "Kite-Unclipped.shader";
constexpr const char* kSoftClipShaderName = "Kite-SoftClip.shader";
// With no softness the fade is this steep: a hard edge at any size.
constexpr float kHardEdge = 100000.0f;

// Null for ID 0, for an object that is gone and for one of another type, so callers need just one
// test.
template <class T> T* Resolve(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_pptr_cast<T>(ResolveInstanceId(instanceID)) : nullptr;
}

// A game object is destroyed with its hierarchy, anything else singly. The ID is zeroed through
// the reference, so a second call on the same field does nothing.
void DestroyIfAlive(int32_t& instanceID)
{
    if (Object* object = instanceID != 0 ? ResolveInstanceId(instanceID) : nullptr)
    {
        if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
            DestroyGameObjectHierarchy(*gameObject);
        else
            DestroySingleObject(object);
    }
    instanceID = 0;
}

// Builds a runtime shader from the built-in texts and returns its instance ID, or 0 after logging
// an error. The packer receives the whole table of sources along with the chosen text.
int32_t PackShader(const char* name)
{
    std::map<std::string, std::string> sources;
    const char* text = nullptr;
    for (size_t i = 0; i < kKiteShaderFileCount; ++i)
    {
        sources[kKiteShaderFiles[i].m_Name] = kKiteShaderFiles[i].m_Text;
        if (std::strcmp(kKiteShaderFiles[i].m_Name, name) == 0)
            text = kKiteShaderFiles[i].m_Text;
    }
    ShaderPacker::PackedShader packed;
    // This text is what gets logged when the name is not in the table, because the packer is then
    // not called and cannot replace it.
    std::string error = "no such shader";
    if (text == nullptr || !ShaderPacker::PackShader(text, sources, packed, error))
    {
        ErrorString(("The UI toolkit's shader " + std::string(name) + " cannot be packed: " + error).c_str());
        return 0;
    }
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->SetHideFlags(kDrawCallHideFlags);
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(), packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return shader->GetInstanceID();
}

// Owns every object it makes: the game object, mesh and material of each entry, plus the shared
// shaders and white texture. Handles count up from 1 and are not reused after a release.
class KiteEngineDrawBackend final : public KiteDrawBackend
{
public:
    ~KiteEngineDrawBackend() override
    {
        // Engine objects do not go away with the map that holds their IDs, so they are destroyed
        // by hand: first the entries, then the shaders and texture their materials use.
        for (auto& [handle, entry] : m_Entries)
            Destroy(entry);
        m_Entries.clear();
        DestroyIfAlive(m_UnclippedShader);
        DestroyIfAlive(m_SoftClipShader);
        DestroyIfAlive(m_WhiteTexture);
    }

    // The returned handle may differ from the one passed in, so the caller must keep the returned
    // one. Handle 0 is not in the map and therefore makes a new entry. If the first Submit gave 1
    // and that game object was since destroyed, Submit(1) drops the old entry and answers the next
    // free number, say 2.
    int32_t Submit(int32_t handle, const KiteDrawGeometry& geometry, const KiteDrawState& state) override
    {
        auto found = m_Entries.find(handle);
        if (found == m_Entries.end() || Resolve<GameObject>(found->second.m_GameObject) == nullptr)
        {
            if (found != m_Entries.end())
            {
                // The mesh and material are separate objects and may have outlived the game
                // object.
                Destroy(found->second);
                m_Entries.erase(found);
            }
            handle = m_NextHandle++;
            found = m_Entries.emplace(handle, Make()).first;
        }
        Entry& entry = found->second;
        if (Mesh* mesh = Resolve<Mesh>(entry.m_Mesh))
            FillMesh(*mesh, geometry);
        ApplyState(entry, state);
        return handle;
    }

    void UpdateState(int32_t handle, const KiteDrawState& state) override
    {
        if (auto found = m_Entries.find(handle); found != m_Entries.end())
            ApplyState(found->second, state);
    }

    void Release(int32_t handle) override
    {
        if (auto found = m_Entries.find(handle); found != m_Entries.end())
        {
            Destroy(found->second);
            m_Entries.erase(found);
        }
    }

private:
    // Instance IDs: a scene teardown may destroy the objects first.
    struct Entry
    {
        int32_t m_GameObject = 0;
        int32_t m_Mesh = 0;
        int32_t m_Material = 0;
        int32_t m_MaterialSource = -1; // what the material was made from: a material's ID, 0 the kit's own
        // Together with m_MaterialSource this tells PrepareMaterial whether the current material
        // still fits.
        KiteClipMode m_ClipMode = KiteClipMode::kNone;
    };

    // Leaves m_Material at 0; the ApplyState that follows in Submit makes the material.
    Entry Make()
    {
        Entry entry;
        GameObject* gameObject = CreateGameObject("Kite draw call", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        gameObject->SetHideFlags(kDrawCallHideFlags);
        Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        mesh->AwakeAfterLoad(kAwakeInstantiated);
        mesh->SetHideFlags(kDrawCallHideFlags);
        mesh->SetName("Kite draw call");
        mesh->MarkDynamic();
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
        entry.m_GameObject = gameObject->GetInstanceID();
        entry.m_Mesh = mesh->GetInstanceID();
        return entry;
    }

    static void Destroy(Entry& entry)
    {
        // The game object goes first, taking its filter and renderer along, so nothing here still
        // draws with the mesh and material when they are destroyed.
        DestroyIfAlive(entry.m_GameObject);
        DestroyIfAlive(entry.m_Mesh);
        DestroyIfAlive(entry.m_Material);
    }

    // Quads of four vertices become two triangles each; the toolkit never
    // hands over more vertices than 16-bit indices reach.
    void FillMesh(Mesh& mesh, const KiteDrawGeometry& geometry)
    {
        // Negative counts become 0 and a trailing partial quad is dropped: 10 vertices give 8,
        // hence 12 indices. At the cap of 65536 the last index is 65535, the largest a uint16_t
        // holds.
        const uint32_t count = static_cast<uint32_t>(std::clamp(geometry.vertexCount, 0, 65536)) / 4 * 4;
        m_Indices.resize(count / 4 * 6);
        for (uint32_t quad = 0; quad < count / 4; ++quad)
        {
            const uint16_t base = static_cast<uint16_t>(quad * 4);
            // Both triangles share the diagonal from corner 0 to corner 2; quad 1 yields 4, 5, 6
            // and 6, 7, 4.
            const uint16_t order[6] = {0, 1, 2, 2, 3, 0};
            for (int i = 0; i < 6; ++i)
                m_Indices[quad * 6 + i] = static_cast<uint16_t>(base + order[i]);
        }
        // Clearing comes before the empty test, so submitting no vertices removes the previous
        // geometry.
        mesh.Clear(false);
        if (count == 0)
            return;
        // The casts rely on Vector3f being three packed floats and ColorRGBA32 four bytes in r, g,
        // b, a order.
        mesh.SetVertices(reinterpret_cast<const Vector3f*>(geometry.positions), count);
        mesh.SetUV(0, geometry.uvs, 2, count);
        mesh.SetColors32(reinterpret_cast<const ColorRGBA32*>(geometry.colors), count);
        mesh.SetIndices(m_Indices.data(), static_cast<uint32_t>(m_Indices.size()), 0, kMeshTopologyTriangles,
                        Mesh::kIndices16Bit);
    }

    Shader* GetShader(KiteClipMode mode)
    {
        // A reference to the member, so the assignment below fills the cache. A failed pack stores
        // 0, and the next call tries again.
        int32_t& cached = mode == KiteClipMode::kSoftClip ? m_SoftClipShader : m_UnclippedShader;
        if (Shader* shader = Resolve<Shader>(cached))
            return shader;
        cached = PackShader(mode == KiteClipMode::kSoftClip ? kSoftClipShaderName : kUnclippedShaderName);
        return Resolve<Shader>(cached);
    }

    // Used where a state names no texture or one that no longer resolves.
    Texture* GetWhiteTexture()
    {
        if (Texture* texture = Resolve<Texture>(m_WhiteTexture))
            return texture;
        Texture2D* texture =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        if (texture == nullptr || !texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, -1, nullptr))
            return nullptr;
        texture->SetHideFlags(kDrawCallHideFlags);
        texture->SetName("Kite white");
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                texture->SetPixel(0, x, y, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
        texture->Apply(false, false);
        m_WhiteTexture = texture->GetInstanceID();
        return texture;
    }

    // The material instance, made again when its source or clip mode changed.
    Material* PrepareMaterial(Entry& entry, const KiteDrawState& state)
    {
        Material* material = Resolve<Material>(entry.m_Material);
        if (material != nullptr && entry.m_MaterialSource == state.materialInstanceID && entry.m_ClipMode == state.clipMode)
            return material;
        // Zeroes the ID as well, so if no shader is available the entry holds no material and the
        // next state tries again.
        DestroyIfAlive(entry.m_Material);
        Material* source = Resolve<Material>(state.materialInstanceID);
        // A copy of a given material keeps that material's own shader; the clip mode picks a
        // shader only for the kit's own material.
        if (source != nullptr)
            material = Material::CreateFromMaterial(*source, kDrawCallHideFlags);
        else if (Shader* shader = GetShader(state.clipMode))
            material = Material::CreateFromShader(shader, kDrawCallHideFlags);
        else
            return nullptr;
        entry.m_Material = material->GetInstanceID();
        // Records the ID that was asked for, even if it did not resolve and the kit's shader was
        // used instead.
        entry.m_MaterialSource = state.materialInstanceID;
        entry.m_ClipMode = state.clipMode;
        return material;
    }

    // Layer and pose are applied before the material, so they take effect even when no material
    // can be made.
    void ApplyState(Entry& entry, const KiteDrawState& state)
    {
        GameObject* gameObject = Resolve<GameObject>(entry.m_GameObject);
        if (gameObject == nullptr)
            return;
        gameObject->SetLayer(static_cast<uint32_t>(state.layer));
        Transform& transform = gameObject->GetTransform();
        transform.SetPositionAndRotation(Vector3f(state.position[0], state.position[1], state.position[2]),
                                         Quaternionf(state.rotation[0], state.rotation[1], state.rotation[2], state.rotation[3]));
        // The object has no parent, so its local scale is also its world scale.
        transform.SetLocalScale(Vector3f(state.scale[0], state.scale[1], state.scale[2]));

        Material* material = PrepareMaterial(entry, state);
        MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
        if (material == nullptr || renderer == nullptr)
            return;
        Texture* texture = Resolve<Texture>(state.textureInstanceID);
        material->SetTexture(GetShaderPropertyId("_MainTex"), texture != nullptr ? texture : GetWhiteTexture());
        // Queue, texture and clip values go to the entry's own instance, leaving the source
        // material unchanged.
        material->SetCustomRenderQueue(state.renderQueue);
        if (state.clipMode == KiteClipMode::kSoftClip)
        {
            // Panel space onto -1..1 across the rectangle; an empty
            // rectangle shows nothing.
            const float halfWidth = state.clipRange[2] * 0.5f, halfHeight = state.clipRange[3] * 0.5f;
            // With centre 100, 50 and size 200, 80 the halves are 100 and 40, the scales 0.01 and
            // 0.025 and the offsets -1 and -1.25. Panel x 0 then maps to -1 and x 200 to 1.
            const float scaleX = halfWidth > 0.0f ? 1.0f / halfWidth : kHardEdge;
            const float scaleY = halfHeight > 0.0f ? 1.0f / halfHeight : kHardEdge;
            material->SetColor(GetShaderPropertyId("_ClipRange"),
                               ColorRGBA(-state.clipRange[0] * scaleX, -state.clipRange[1] * scaleY, scaleX, scaleY));
            // Half size over fade width: a half width of 100 with softness 20 gives 5. A point 20
            // units inside the edge is 0.2 away after mapping, and 0.2 times 5 is 1.
            const float softX = state.clipSoftness[0] > 0.0f ? halfWidth / state.clipSoftness[0] : kHardEdge;
            const float softY = state.clipSoftness[1] > 0.0f ? halfHeight / state.clipSoftness[1] : kHardEdge;
            material->SetColor(GetShaderPropertyId("_ClipArgs"), ColorRGBA(softX, softY, 0.0f, 0.0f));
        }
        if (renderer->GetMaterialCount() != 1)
            renderer->SetMaterialCount(1);
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
    }

    std::map<int32_t, Entry> m_Entries;
    // Scratch space for FillMesh, kept as a member so its storage is reused between submits.
    std::vector<uint16_t> m_Indices;
    // Starts at 1 because 0 is how a caller asks for a new draw call.
    int32_t m_NextHandle = 1;
    int32_t m_UnclippedShader = 0;
    int32_t m_SoftClipShader = 0;
    int32_t m_WhiteTexture = 0;
};

// The instance owned by the install pair below; null before the first install and after an
// uninstall.
KiteDrawBackend* s_Installed = nullptr;
} // namespace

KiteDrawBackend* NewKiteEngineDrawBackend()
{
    return NUVRA_NEW(KiteEngineDrawBackend, kMemRenderer)();
}

// The cast is unchecked: the pointer must come from NewKiteEngineDrawBackend, which also allocates
// under the same memory label.
void DeleteKiteEngineDrawBackend(KiteDrawBackend* backend)
{
    if (backend != nullptr)
        NUVRA_DELETE(static_cast<KiteEngineDrawBackend*>(backend), kMemRenderer);
}

// Repeated calls reuse the one instance and put it back in the slot if another backend had taken
// its place.
void InstallKiteDrawBackend()
{
    if (s_Installed == nullptr)
        s_Installed = NewKiteEngineDrawBackend();
    SetKiteDrawBackend(s_Installed);
}

// Must run while engine objects can still be resolved, since deleting the backend destroys its
// objects. Another backend in the slot is left there, and without a prior install nothing happens.
void UninstallKiteDrawBackend()
{
    // The slot is emptied before the delete so that GetKiteDrawBackend does not hand out a deleted
    // backend.
    if (&GetKiteDrawBackend() == s_Installed)
        SetKiteDrawBackend(nullptr);
    DeleteKiteEngineDrawBackend(s_Installed);
    s_Installed = nullptr;
}
} // namespace Nuvra
