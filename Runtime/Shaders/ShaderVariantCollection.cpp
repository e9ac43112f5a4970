/*
 * Collects keyword and pass type combinations per shader and warms them up by applying the
 * matching pass and drawing one tiny triangle with it. Add groups variants under one owned entry
 * per shader; WarmUp hands the collection to WarmUpShaderVariants, which walks those entries
 * inside a device frame. The walk changes the global keywords and the device matrices, so both are
 * saved around it. A separate service slot holds the lookup that turns instance ids into
 * collections, and it finds none by default.
 */
#include "Runtime/Shaders/ShaderVariantCollection.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/MeshVertexFormat.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"

#include <cstring>

namespace Nuvra
{
namespace
{
class NoCollections final : public ShaderVariantCollectionLookup
{
public:
    ShaderVariantCollection* FindCollection(int32_t) override { return nullptr; }
};
NoCollections s_NoCollections;
constinit ServiceSlot<ShaderVariantCollectionLookup> s_Lookup(s_NoCollections);

// The warm-up triangle: three zeroed vertices of the full 60-byte layout
// (position, normal, colour, two texture coordinates, tangent), so that any
// pass finds the channels it reads.
constexpr uint32_t kWarmUpStride = 60;
constexpr uint32_t kWarmUpVertexCount = 3;
constexpr int32_t kFirstUndrawnPassType = 12;

// The second number of each channel is its byte offset, and each offset is the sum of the sizes
// before it: 12 for position, 12 for normal, 4 for colour, 8 for each coordinate pair and 16 for
// the tangent, which ends at kWarmUpStride = 60. A change to one channel shifts those after it and
// the stride.
MeshVertexFormat* GetWarmUpVertexFormat()
{
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat32, 3};
    channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat32, 3};
    channels[kShaderChannelColor] = {0, 24, kChannelFormatUNorm8, 4};
    channels[kShaderChannelTexCoord0] = {0, 28, kChannelFormatFloat32, 2};
    channels[kShaderChannelTexCoord1] = {0, 36, kChannelFormatFloat32, 2};
    channels[kShaderChannelTangent] = {0, 44, kChannelFormatFloat32, 4};
    return GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
}

// The first pass with the light mode in the first subshader (within the
// maximum LOD) that has one; null when none has.
Vornish::Pass* FindPassForLightMode(const Vornish::ParsedShader& parsed, int32_t lightMode)
{
    const int32_t maximumLOD = Shader::GetGlobalMaximumLOD();
    for (int s = 0; s < parsed.GetSubShaderCount(); ++s)
    {
        const Vornish::SubShader& sub = parsed.GetSubShader(s);
        // A subshader above the LOD limit is passed over rather than ending the search, so a
        // later, cheaper one can still supply the pass.
        if (sub.m_LOD > maximumLOD)
            continue;
        for (int p = 0; p < sub.GetPassCount(); ++p)
            if (sub.GetPass(p).m_LightMode == lightMode)
                return &sub.GetPass(p);
    }
    return nullptr;
}
} // namespace

// The collection owns the entries that Add allocates, which is why copying it is deleted: two
// copies would free the same entries.
ShaderVariantCollection::~ShaderVariantCollection()
{
    for (ShaderVariants* entry : m_Shaders)
        NUVRA_DELETE(entry, kMemShader);
}

// Both duplicate checks are linear searches. A variant added after warm-up is not drawn by a later
// WarmUp unless SetWarmedUp(false) is called first.
void ShaderVariantCollection::Add(PPtr<Shader> shader, const ShaderKeywordSet& keywords, int32_t passType)
{
    ShaderVariants* entry = nullptr;
    // The loop runs on after a match, which does no harm: an entry is created only when none has
    // this shader, so at most one matches.
    for (ShaderVariants* existing : m_Shaders)
        if (existing->m_Shader == shader)
            entry = existing;
    if (entry == nullptr)
    {
        entry = NUVRA_NEW(ShaderVariants, kMemShader)();
        entry->m_Shader = shader;
        m_Shaders.push_back(entry);
    }
    for (const Variant& variant : entry->m_Variants)
        if (variant.m_Keywords == keywords && variant.m_PassType == passType)
            return;
    entry->m_Variants.push_back(Variant{keywords, passType});
}

int32_t ShaderVariantCollection::GetVariantCount() const
{
    int32_t count = 0;
    for (const ShaderVariants* entry : m_Shaders)
        count += static_cast<int32_t>(entry->m_Variants.size());
    return count;
}

void ShaderVariantCollection::WarmUp()
{
    Vornish::WarmUpShaderVariants(*this);
}

ShaderVariantCollectionLookup& GetShaderVariantCollectionLookup()
{
    return s_Lookup.Get();
}

ShaderVariantCollectionLookup* SetShaderVariantCollectionLookup(ShaderVariantCollectionLookup* lookup)
{
    return s_Lookup.Install(lookup);
}

namespace Vornish
{
void WarmUpShaderVariants(ShaderVariantCollection& collection)
{
    if (collection.IsWarmedUp())
        return;
    // Set before the checks below, so a call with an empty collection or without a device also
    // counts as the one warm-up.
    collection.SetWarmedUp(true);
    if (collection.GetVariantCount() == 0 || !HasGfxDevice())
        return;

    GfxDevice& device = GetGfxDevice();
    // A frame is opened only when the caller has none open, and only a frame opened here is closed
    // at the end; the caller's own frame stays open.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        // The frame begun above still has to be ended when the device turns out to be unusable.
        if (!device.IsValidState())
        {
            device.EndFrame();
            return;
        }
    }

    // The null device has no buffer to draw from: passes are applied only.
    const bool draws = device.GetRenderer() != kGfxRendererNull;
    DynamicVBOChunkHandle chunk;
    bool haveChunk = false;
    if (draws)
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        if (vbo.GetChunk(kWarmUpStride, kWarmUpVertexCount, 0, kPrimitiveTriangles, chunk))
        {
            // Clears 60 * 3 = 180 bytes, which puts all three vertices at the same point. The
            // chunk is filled once and drawn again for each variant, so the vertex data must not
            // depend on the variant.
            std::memset(chunk.m_VertexMemory, 0, kWarmUpStride * kWarmUpVertexCount);
            vbo.ReleaseChunk(chunk, kWarmUpVertexCount, 0);
            haveChunk = true;
        }
    }
    // Without a chunk the format stays null, and the loop below then applies passes without
    // drawing.
    MeshVertexFormat* format = haveChunk ? GetWarmUpVertexFormat() : nullptr;

    {
        // The inner block ends this object's lifetime before EndFrame, so its destructor runs
        // while the frame is still open.
        DeviceMatricesScope keepMatrices(device);
        SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
        GlobalShaderState& global = GlobalShaderState::Get();
        // The loop overwrites the global keywords for each variant; without this copy the last
        // variant's set would leak into later rendering.
        const ShaderKeywordSet savedKeywords = global.m_Keywords;
        Shader* errorShader = Shader::GetErrorShader();
        const ParsedShader* errorParsed = errorShader != nullptr ? errorShader->GetParsedShader() : nullptr;
        for (const ShaderVariantCollection::ShaderVariants* entry : collection.GetShaders())
        {
            // The reference may no longer resolve to a shader, and a shader may have no parsed
            // form; such entries are skipped and the rest still warm up.
            Shader* shader = entry->m_Shader.Dereference();
            if (shader == nullptr || shader->GetParsedShader() == nullptr)
                continue;
            const ParsedShader& parsed = *shader->GetParsedShader();
            for (const ShaderVariantCollection::Variant& variant : entry->m_Variants)
            {
                if (variant.m_PassType < 0 || variant.m_PassType >= kFirstUndrawnPassType)
                    continue;
                // The pass type is compared directly with the passes' light mode, so a variant
                // whose light mode no eligible subshader has is skipped.
                Pass* pass = FindPassForLightMode(parsed, variant.m_PassType);
                if (pass == nullptr || pass->m_Kind != Pass::kNormal)
                    continue;
                // ApplyPass is given the global state and not the variant, so the variant's
                // keywords must be in place before the call.
                global.m_Keywords = variant.m_Keywords;
                SubProgram* vertex = ApplyPass(*pass, 0, parsed.GetDefaultProperties(), global, errorParsed, shader);
                if (vertex == nullptr || format == nullptr)
                    continue;
                // The declaration is requested for just the channels in the vertex program's mask,
                // while the buffer keeps the full 60-byte layout.
                const uint32_t channels = ChannelsOf(*vertex).GetChannelMask();
                device.GetDynamicVBO().DrawChunk(chunk, format->GetVertexDeclaration(channels, nullptr), channels,
                                                 nullptr, 0);
            }
        }
        // The skips inside the loops are all continues, so this restore is reached whichever
        // variants were drawn.
        global.m_Keywords = savedKeywords;
    }
    if (beganFrame)
        device.EndFrame();
}
} // namespace Vornish
} // namespace Nuvra
