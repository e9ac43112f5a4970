/*
 * Draws sprites by writing their vertices, with flips and colour already applied, into dynamic
 * vertex memory. Setting or loading a sprite marks the bounds as changed and copies its textures
 * into the renderer's property sheet, which the draw code later hands to the device. A single
 * sprite is written in place and drawn. A run of sprites is split into geometry jobs that write
 * into one shared chunk per draw. Class start-up also registers the default material lookup, the
 * animation binding for sprite swaps and the fit query for rectangle transforms, and class cleanup
 * takes them down again.
 */
#include "Runtime/Meshes/SpriteRenderer.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/TransformKernels.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/AnimationBindingRegistry.h"
#include "Runtime/Objects/GenericBinding.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/SpriteRendererQuery.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Empty until the graphics start-up callback has run, and empty again after CleanupClass, so
// readers must expect null.
PPtr<Material> s_DefaultMaterial;

// Built-in resources answer only once graphics have started, so the
// default material is looked up at the end of the graphics start-up.
void LookUpDefaultSpriteMaterial()
{
    // Without the resource query the earlier reference is kept as it is.
    if (!HasBuiltinResourceQuery())
        return;
    // Cleared before the search, so a failed lookup leaves no material rather than a stale one.
    s_DefaultMaterial = PPtr<Material>();
    if (Object* material = GetBuiltinResourceQuery().FindResource(ClassIDs::Material, "Sprites-Default.mat"))
        s_DefaultMaterial = PPtr<Material>::FromInstanceID(material->GetInstanceID());
}
constexpr const char* kExternalAlphaKeyword = "ETC1_EXTERNAL_ALPHA";

// Curves named "m_Sprite" swap a sprite renderer's sprite.
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    static constexpr int32_t kCustomType = 23;

    // The float accessors do nothing because BuildBindingFromAttribute accepts only reference
    // curves.
    float GetFloatValue(const BoundProperty&) const override { return 0.0f; }
    void SetFloatValue(const BoundProperty&, float) const override {}
    void SetReferenceValue(const BoundProperty& bound, int32_t instanceID) const override
    {
        // Going through SetSprite gives animated swaps the same bounds and property updates as a
        // call from code, and a key that repeats the current sprite costs only an id comparison.
        static_cast<SpriteRenderer*>(bound.m_TargetObject)->SetSprite(instanceID);
    }
    int32_t GetReferenceValue(const BoundProperty& bound) const override
    {
        return static_cast<SpriteRenderer*>(bound.m_TargetObject)->GetSpriteInstanceID();
    }
    bool BuildBindingFromAttribute(const char* attribute, bool isReferenceCurve,
                                   GenericBinding& binding) const override
    {
        // Both conditions must hold: a float curve named "m_Sprite" is refused, and so is a
        // reference curve with another name.
        if (!isReferenceCurve || std::strcmp(attribute, "m_Sprite") != 0)
            return false;
        // One property is bound here and the accessors never read the attribute, so a constant is
        // enough.
        binding.attribute = 0;
        return true;
    }
    int32_t BindToTarget(Object&, const GenericBinding&, BoundProperty&) const override { return ClassIDs::Sprite; }
};

// Non-null exactly while the binding is registered, which lets InitializeClass and CleanupClass be
// called repeatedly.
SpriteRendererAnimationBinding* s_Binding = nullptr;

// What a rectangle transform asks of its sprite renderer.
class SpriteRendererFitQuery final : public SpriteRendererQuery
{
public:
    bool GetSpriteFitInfo(const Component& spriteRenderer, SpriteFitInfo& info) override
    {
        const Sprite* sprite = static_cast<const SpriteRenderer&>(spriteRenderer).GetSprite();
        // Without a sprite the caller's info is left unwritten, so it may be read only after a
        // true result.
        if (sprite == nullptr)
            return false;
        info.m_RectSize = Vector2f(sprite->GetRect().width, sprite->GetRect().height);
        info.m_PixelsPerUnit = sprite->GetPixelsToUnits();
        // Measured without flips, so flipping the renderer does not change the fit. The minimum is
        // centre less extent: centre 0.5 and extent 2 give -1.5.
        const AABB box = sprite->GetBounds(Vector2f(0.0f, 0.0f), false, false);
        info.m_BoundsMin = Vector2f(box.m_Center.x - box.m_Extent.x, box.m_Center.y - box.m_Extent.y);
        return true;
    }
};

SpriteRendererFitQuery s_FitQuery;
SpriteRendererQuery* s_PreviousFitQuery = nullptr;
// A separate flag, since the previous query may itself be null and so cannot tell whether ours is
// installed.
bool s_FitQueryInstalled = false;

int32_t KernelVariant(uint32_t channels)
{
    // Tangent is tested first because SpriteDrawChannels adds the normal to every tangent request.
    // Testing the normal first would choose a kernel that writes no tangents, and the vertices
    // would no longer match the declared stride.
    if ((channels & VertexChannelMask(kShaderChannelTangent)) != 0)
        return kSpritePositionNormalTangent;
    if ((channels & VertexChannelMask(kShaderChannelNormal)) != 0)
        return kSpritePositionNormal;
    return kSpritePosition;
}

VertexDeclaration* SpriteDeclaration(GfxDevice& device, uint32_t channels, uint32_t& stride)
{
    VertexChannelsLayout layout{};
    // The stride returned here belongs to exactly these channels, so callers must pass the same
    // mask to KernelVariant and to the draw.
    stride = BuildSingleStreamChannels(channels, kDefaultChannelFormats, layout.m_Channels);
    return device.GetVertexDeclaration(layout);
}

Matrix4x4f FlipMatrix(bool flipX, bool flipY)
{
    Matrix4x4f flip;
    flip.SetScale(Vector3f(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1.0f));
    return flip;
}

// matrix times the flip scale: the flipped axes' columns negated.
void ApplyFlips(Matrix4x4f& matrix, bool flipX, bool flipY)
{
    // Elements 0-3 are the x column and 4-7 the y column. Negating them mirrors the sprite in its
    // own space, before rotation and translation: an x column of (2, 0, 0, 0) becomes (-2, 0, 0,
    // 0) while the position in the last column stays.
    for (int row = 0; row < 4; ++row)
    {
        if (flipX)
            matrix.m_Data[row] = -matrix.m_Data[row];
        if (flipY)
            matrix.m_Data[4 + row] = -matrix.m_Data[4 + row];
    }
}

// Writes one sprite's vertices and its indices moved by firstVertex.
void WriteSprite(const SharedSpriteRenderData& geometry, const Matrix4x4f& matrix, ColorRGBA32 color,
                 SpriteVertexKernel kernel, uint32_t stride, uint8_t* vertices, uint16_t* indices,
                 uint32_t firstVertex)
{
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(geometry.m_Vertices.data());
    // The kernel takes a byte range, hence the element count times the size of SpriteVertex. The
    // destination must have room for that many vertices at the output stride.
    kernel(begin, begin + geometry.m_Vertices.size() * sizeof(SpriteVertex), matrix, vertices, color.GetUInt32());
    (void)stride;
    const size_t indexCount = geometry.m_Indices.size();
    // With firstVertex 256, index 3 becomes 259. The narrowing loses nothing as long as callers
    // keep the vertices of one draw within 16-bit reach.
    for (size_t i = 0; i < indexCount; ++i)
        indices[i] = static_cast<uint16_t>(geometry.m_Indices[i] + firstVertex);
}

// One sprite of a geometry job.
struct SpriteJobItem
{
    // Holds a reference taken when the item was filled; RunSpriteJob gives it back.
    SharedSpriteRenderData* m_Geometry;
    Matrix4x4f m_Matrix;
    ColorRGBA32 m_Color;
};

// One geometry job: up to 64 sprites, written from the job's first vertex.
struct SpriteJob
{
    SpriteJobItem m_Items[kSpritesPerJob];
    uint32_t m_Count = 0;
    // Counted from the start of the draw, not of the job: the sum of the vertices in the jobs
    // before it.
    uint32_t m_FirstVertex = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_Stride = 0;
    SpriteVertexKernel m_Kernel = nullptr;
    // Each job's header points at this field, so the job must not move in memory between
    // scheduling and completion.
    GeometryJobOutput m_Output;
};

void RunSpriteJob(const GeometryJobOutput& output, void* data)
{
    SpriteJob& job = *static_cast<SpriteJob*>(data);
    auto* vertices = static_cast<uint8_t*>(output.m_VertexMemory);
    auto* indices = static_cast<uint16_t*>(output.m_IndexMemory);
    // The output pointers start at this job's own part, but indices count from the start of the
    // shared chunk. After a first job of 64 four-vertex sprites, the second job writes at its own
    // pointers with indices based at 256.
    uint32_t vertex = job.m_FirstVertex;
    for (uint32_t i = 0; i < job.m_Count; ++i)
    {
        SpriteJobItem& item = job.m_Items[i];
        // Without memory (a refused chunk) the sprites are only released.
        if (vertices != nullptr && indices != nullptr)
        {
            WriteSprite(*item.m_Geometry, item.m_Matrix, item.m_Color, job.m_Kernel, job.m_Stride, vertices,
                        indices, vertex);
            // The vertex pointer moves in bytes and the index pointer in 16-bit elements, so only
            // the first is multiplied by a size.
            vertices += item.m_Geometry->m_Vertices.size() * job.m_Stride;
            indices += item.m_Geometry->m_Indices.size();
        }
        vertex += static_cast<uint32_t>(item.m_Geometry->m_Vertices.size());
        // Done with or without memory, so the reference taken in RenderMultiple is returned in
        // both cases.
        item.m_Geometry->Release(kMemSprites);
    }
}
} // namespace

ColorRGBA32 SpriteDrawColor(const ColorRGBA& color, bool linear)
{
    // Alpha is coverage, not light, and is passed through unconverted. Converting before packing
    // to bytes matters because the packed colour goes straight into the vertices: gamma 0.5
    // becomes about 0.21 in linear space.
    ColorRGBA c = color;
    if (linear)
    {
        c.r = GammaToLinearSpace(c.r);
        c.g = GammaToLinearSpace(c.g);
        c.b = GammaToLinearSpace(c.b);
    }
    return ColorRGBA32::FromFloats(c.r, c.g, c.b, c.a);
}

uint32_t SpriteDrawChannels(uint32_t requested)
{
    uint32_t channels = Sprite::GetVertexChannels(requested);
    // The vertex writer puts a normal before every tangent, so a pass that
    // asks for tangents only gets the normal too and the layout matches.
    if ((channels & VertexChannelMask(kShaderChannelTangent)) != 0)
        channels |= VertexChannelMask(kShaderChannelNormal);
    return channels;
}

Material* GetDefaultSpriteMaterial()
{
    // Resolved on each call from the stored id, so a null result is possible even after start-up.
    return s_DefaultMaterial.Dereference();
}

SpriteRenderer::SpriteRenderer(MemLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererSprite)
{
    // Sprites start without shadows or probe lighting; these replace whatever the base constructor
    // set.
    m_CastShadows = 0;
    m_ReceiveShadows = false;
    m_ReflectionProbeUsage = 0;
    m_LightProbeUsage = 0;
}

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::InitializeClass()
{
    auto& graphicsStarted = GetGlobalCallbacks().m_InitializeEngineGraphics;
    // The check keeps a second InitializeClass from registering the callback twice.
    if (!graphicsStarted.Contains(&LookUpDefaultSpriteMaterial))
        graphicsStarted.Register(&LookUpDefaultSpriteMaterial);
    if (s_Binding == nullptr)
    {
        s_Binding = NUVRA_NEW(SpriteRendererAnimationBinding, kMemAnimation)();
        GetAnimationBindingRegistry().RegisterCustomBinding(ClassIDs::SpriteRenderer,
                                                            SpriteRendererAnimationBinding::kCustomType, s_Binding);
    }
    if (!s_FitQueryInstalled)
    {
        // The earlier query is remembered so that CleanupClass can put it back.
        s_PreviousFitQuery = SetSpriteRendererQuery(&s_FitQuery);
        s_FitQueryInstalled = true;
    }
}

void SpriteRenderer::CleanupClass()
{
    if (s_Binding != nullptr)
    {
        // Unregistered before deletion, or the registry would be left with a pointer to freed
        // memory.
        GetAnimationBindingRegistry().UnregisterCustomBinding(s_Binding);
        NUVRA_DELETE(s_Binding, kMemAnimation);
        s_Binding = nullptr;
    }
    if (s_FitQueryInstalled)
    {
        SetSpriteRendererQuery(s_PreviousFitQuery);
        s_PreviousFitQuery = nullptr;
        s_FitQueryInstalled = false;
    }
    GetGlobalCallbacks().m_InitializeEngineGraphics.Unregister(&LookUpDefaultSpriteMaterial);
    s_DefaultMaterial = PPtr<Material>();
}

void SpriteRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading writes the fields directly, bypassing SetSprite and the flip setters, so the state
    // derived from them is refreshed here.
    BoundsChanged();
    UpdateSpriteProperties();
}

void SpriteRenderer::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    Material* material = GetDefaultSpriteMaterial();
    // Slot 0 receives id 0, an empty reference, when the default material has not been found.
    SetMaterialAt(material != nullptr ? material->GetInstanceID() : 0, 0);
}

Sprite* SpriteRenderer::GetSprite() const
{
    return m_Sprite.Dereference();
}

void SpriteRenderer::SetSprite(int32_t spriteInstanceID)
{
    // Compares ids only, so setting the current sprite again refreshes nothing.
    if (m_Sprite.GetInstanceID() == spriteInstanceID)
        return;
    // Stored first, because UpdateSpriteProperties reads the sprite back through GetSprite.
    m_Sprite.SetInstanceID(spriteInstanceID);
    BoundsChanged();
    UpdateSpriteProperties();
}

void SpriteRenderer::SetFlipX(bool flip)
{
    m_FlipX = flip;
    // Flips change the bounds when the pivot is off centre, but not the textures, so the property
    // sheet is left alone.
    BoundsChanged();
}

void SpriteRenderer::SetFlipY(bool flip)
{
    m_FlipY = flip;
    BoundsChanged();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    Sprite* sprite = GetSprite();
    // The sheet keeps its earlier values here, which does no harm to drawing since both render
    // paths skip a renderer without a sprite.
    if (sprite == nullptr)
        return;
    // Looked up here rather than kept: the name registry may be made again
    // (a new device in tests, a restarted player), and ids kept from an
    // earlier one would name other properties.
    const int32_t mainTex = GetShaderPropertyId("_MainTex");
    const int32_t alphaTex = GetShaderPropertyId("_AlphaTex");
    const int32_t texelSize = GetShaderPropertyId("_MainTex_TexelSize");
    ShaderPropertySheet& sheet = GetCustomPropertiesForWrite();
    SpriteRenderData& data = sprite->GetRenderData();
    if (const Texture2D* texture = data.m_Texture.Dereference())
    {
        sheet.SetTextureIdAndDimension(mainTex, texture->GetTextureID(), kTexDim2D);
        // x and y hold the texel size, z and w the data width and height.
        sheet.SetVector(texelSize,
                        Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                 static_cast<float>(texture->GetDataWidth()),
                                 static_cast<float>(texture->GetDataHeight())),
                        0);
    }
    else
    {
        // Written explicitly, so the texture and size of a previous sprite do not linger in the
        // sheet.
        sheet.SetTextureIdAndDimension(mainTex, 0, kTexDim2D);
        sheet.SetVector(texelSize, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0);
    }
    const Texture2D* alpha = data.m_AlphaTexture.Dereference();
    // Without an alpha texture this entry is not touched; the keyword is switched off on the
    // materials instead.
    if (alpha != nullptr)
        sheet.SetTextureIdAndDimension(alphaTex, alpha->GetTextureID(), kTexDim2D);
    for (int32_t slot = 0; slot < GetMaterialCount(); ++slot)
    {
        Material* material = GetMaterial(slot);
        if (material == nullptr)
            continue;
        if (alpha != nullptr)
            material->EnableKeyword(kExternalAlphaKeyword);
        else
            material->DisableKeyword(kExternalAlphaKeyword);
    }
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = GetSprite();
    // Without a sprite the box is a default one. The flips are passed in, which is why both flip
    // setters call BoundsChanged.
    m_LocalAABB = sprite != nullptr ? sprite->GetBounds(Vector2f(0.0f, 0.0f), m_FlipX, m_FlipY) : AABB();
}

void SpriteRenderer::UpdateTransformInfo()
{
    // Without a game object there is no transform to read, so the matrix and bounds keep their
    // last values.
    if (GetGameObjectPtr() == nullptr)
        return;
    if (m_TransformDirty)
    {
        const uint32_t type = GetRenderingTransform().GetLocalToWorldMatrixCached(m_WorldMatrix);
        // Replaces the low three bits with 2 and keeps the rest: 5 becomes 2, and 13 becomes 10.
        m_TransformType = static_cast<int32_t>((type & ~7u) | 2u);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // Runs last since it combines the matrix and the local box refreshed above. Either may have
    // changed alone, so it is not tied to one flag.
    TransformAABBSlow(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

void SpriteRenderer::Render(int32_t subMeshIndex, const ChannelAssigns& channels)
{
    if (subMeshIndex >= 1)
    {
        LogMessage(FormatString("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to "
                                "reset the SpriteRenderer's material list.",
                                GetName())
                       .c_str(),
                   0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0, 0);
        return;
    }
    Sprite* sprite = GetSprite();
    if (sprite == nullptr)
        return;
    // Takes a reference that keeps the geometry alive while it is copied; each return below this
    // point must release it.
    SharedSpriteRenderData* geometry = sprite->GetRenderData().AcquireGeometry();
    const uint32_t vertexCount = static_cast<uint32_t>(geometry->m_Vertices.size());
    const uint32_t indexCount = static_cast<uint32_t>(geometry->m_Indices.size());
    GfxDevice& device = GetGfxDevice();
    const uint32_t drawChannels = SpriteDrawChannels(channels.GetChannelMask());
    uint32_t stride = 0;
    VertexDeclaration* declaration = SpriteDeclaration(device, drawChannels, stride);
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    // The counts are tested before GetChunk, so no chunk is requested for an empty or oversized
    // sprite. With at most 65535 vertices the highest index is 65534, which fits 16 bits.
    if (vertexCount == 0 || indexCount == 0 || vertexCount > 0xFFFF ||
        !vbo.GetChunk(stride, vertexCount, indexCount, kPrimitiveTriangles, chunk))
    {
        geometry->Release(kMemSprites);
        return;
    }
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // Only the flips are applied to the positions, unlike RenderMultiple, which writes world-space
    // vertices. The sprite has the chunk to itself, so its indices start from 0.
    WriteSprite(*geometry, FlipMatrix(m_FlipX, m_FlipY), SpriteDrawColor(m_Color, linear),
                GetSpriteVertexKernel(KernelVariant(drawChannels)), stride, static_cast<uint8_t*>(chunk.m_VertexMemory),
                static_cast<uint16_t*>(chunk.m_IndexMemory), 0);
    // Ends the writing, with the counts actually used, before the chunk may be drawn.
    vbo.ReleaseChunk(chunk, vertexCount, indexCount);
    if (m_CustomProperties != nullptr)
        device.SetShaderPropertiesShared(*m_CustomProperties);
    vbo.DrawChunk(chunk, declaration, drawChannels, nullptr, 0);
    geometry->Release(kMemSprites);
}

void SpriteRenderer::RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels, bool,
                                    bool)
{
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The jobs apply each sprite's world matrix to its vertices, so any other device matrix would
    // transform them twice.
    device.SetWorldMatrix(identity);
    const uint32_t drawChannels = SpriteDrawChannels(channels.GetChannelMask());
    uint32_t stride = 0;
    VertexDeclaration* declaration = SpriteDeclaration(device, drawChannels, stride);
    const SpriteVertexKernel kernel = GetSpriteVertexKernel(KernelVariant(drawChannels));
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // The whole run is drawn with the first renderer's sheet, so the caller must group only draws
    // whose properties agree.
    const ShaderPropertySheet* firstProperties =
        static_cast<SpriteRenderer*>(draws[0].m_Renderer)->GetCustomProperties();

    dynamic_array<SpriteJob> jobs(kMemTempAlloc);
    dynamic_array<GeometryJobData> headers(kMemTempAlloc);
    // Runs mostly repeat one sprite: its reference is resolved once.
    int32_t lastSpriteID = 0;
    // A missing sprite leaves this null, so its id is looked up again for the next draw instead of
    // being taken as resolved.
    Sprite* lastSprite = nullptr;
    size_t next = 0;
    // Each pass builds one draw. A sprite that does not fit leaves next where it is and opens the
    // following pass.
    while (next < count)
    {
        jobs.clear();
        uint32_t drawVertices = 0;
        for (; next < count; ++next)
        {
            auto* renderer = static_cast<SpriteRenderer*>(draws[next].m_Renderer);
            if (renderer->m_Sprite.GetInstanceID() != lastSpriteID || lastSprite == nullptr)
            {
                lastSpriteID = renderer->m_Sprite.GetInstanceID();
                lastSprite = renderer->GetSprite();
            }
            Sprite* sprite = lastSprite;
            if (sprite == nullptr)
                continue;
            // Read without taking a reference, so the skips and the break below have nothing to
            // release.
            const SharedSpriteRenderData& peek = sprite->GetRenderData().GetGeometry();
            const uint32_t vertices = static_cast<uint32_t>(peek.m_Vertices.size());
            const uint32_t indices = static_cast<uint32_t>(peek.m_Indices.size());
            // The size test also keeps the outer loop moving: an oversized sprite would not fit
            // even an empty draw and would be retried forever.
            if (vertices == 0 || indices == 0 || vertices > kMaxSpriteDrawVertices)
                continue;
            // A sprite that would carry the draw past what 16-bit indices
            // reach, or past its job count, starts the next draw.
            const bool jobFull = jobs.empty() || jobs.back().m_Count == kSpritesPerJob;
            if (drawVertices + vertices > kMaxSpriteDrawVertices ||
                (jobFull && jobs.size() == kSpriteJobsPerDraw))
                break;
            if (jobFull)
            {
                SpriteJob& job = jobs.emplace_back();
                // With four-vertex sprites, 130 of them in one draw make jobs of 64, 64 and 2,
                // starting at vertices 0, 256 and 512.
                job.m_FirstVertex = drawVertices;
                job.m_Stride = stride;
                job.m_Kernel = kernel;
            }
            SpriteJob& job = jobs.back();
            SpriteJobItem& item = job.m_Items[job.m_Count++];
            item.m_Geometry = sprite->GetRenderData().AcquireGeometry();
            // A copy, so the flips below do not alter the caller's matrix.
            item.m_Matrix = draws[next].m_WorldMatrix;
            ApplyFlips(item.m_Matrix, renderer->m_FlipX, renderer->m_FlipY);
            // Colour is stored per vertex, so sprites of different colours can share a draw.
            item.m_Color = SpriteDrawColor(renderer->m_Color, linear);
            job.m_VertexCount += vertices;
            job.m_IndexCount += indices;
            drawVertices += vertices;
        }
        // Happens when the remaining sprites were all skipped; next has then reached count and the
        // loop ends.
        if (jobs.empty())
            continue;

        // The jobs share one fence and one chunk; the chunk is drawn once
        // they have all written their parts.
        headers.resize_uninitialized(jobs.size());
        const GeometryJobFence fence = device.AllocateGeometryJobFence();
        for (size_t i = 0; i < jobs.size(); ++i)
        {
            GeometryJobData& header = headers[i];
            header = GeometryJobData();
            header.m_Fence = fence;
            // Addresses into jobs are taken only now that the list has stopped growing, because
            // adding a job could move the earlier ones.
            header.m_Output = &jobs[i].m_Output;
            header.m_JobData = &jobs[i];
            header.m_VertexStride = stride;
            header.m_VertexCount = jobs[i].m_VertexCount;
            header.m_IndexCount = jobs[i].m_IndexCount;
        }
        DynamicVBOChunkHandle chunk;
        device.ScheduleDynamicVBOGeometryJob(&RunSpriteJob, headers.data(), static_cast<int32_t>(headers.size()),
                                             kPrimitiveTriangles, chunk);
        // Has to come before the draw and before jobs is cleared for the next pass, since the
        // scheduled jobs read from that list.
        device.EndGeometryJob(fence);
        // A refused chunk loses only this draw: the jobs have released their sprites, and the loop
        // goes on with the next group.
        if (chunk.m_ChunkID < 0 || !device.GetDynamicVBO().IsHandleValid(chunk))
            continue;
        if (firstProperties != nullptr)
            device.SetShaderPropertiesShared(*firstProperties);
        device.GetDynamicVBO().DrawChunk(chunk, declaration, drawChannels, nullptr, 0);
    }
}

template <class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the stored data, so reading and writing stay in
    // step through this one function.
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    // The two flags follow from an aligned position; moving this call would shift them in a binary
    // stream.
    transfer.Align();
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(SpriteRenderer)
} // namespace Nuvra
