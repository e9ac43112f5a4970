// The Metal device's state caches (pipelines, depth-stencil states,
// samplers), buffers and vertex declarations, textures and render surfaces.
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/TextureEntryPool.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace Nuvra
{
using namespace MetalKit;

namespace
{
// Indexed by the engine's comparison code. Codes 0 and 8 both mean "always", so code 0, which
// FromTable also uses as its fallback, lets the test pass.
const CompareFunction kCompare[9] = {kCompareAlways, kCompareNever,   kCompareLess,
                                     kCompareEqual,  kCompareLessEqual, kCompareGreater,
                                     kCompareNotEqual, kCompareGreaterEqual, kCompareAlways};
// Entry 0 is "keep", so a code FromTable cannot place leaves the stencil value as it was.
const StencilOperation kStencilOps[8] = {kStencilKeep,           kStencilZero,   kStencilReplace,
                                         kStencilIncrementClamp, kStencilDecrementClamp, kStencilInvert,
                                         kStencilIncrementWrap,  kStencilDecrementWrap};
// The order is that of the engine's blend codes, not of the Metal enumeration, so entries must not
// be sorted. Ordinary alpha blending arrives as source 5 and destination 10, giving source alpha
// and one minus source alpha.
const BlendFactor kBlendFactors[11] = {kBlendZero,
                                       kBlendOne,
                                       kBlendDestinationColor,
                                       kBlendSourceColor,
                                       kBlendOneMinusDestinationColor,
                                       kBlendSourceAlpha,
                                       kBlendOneMinusSourceColor,
                                       kBlendDestinationAlpha,
                                       kBlendOneMinusDestinationAlpha,
                                       kBlendSourceAlphaSaturated,
                                       kBlendOneMinusSourceAlpha};
// Entry 0 is addition, which is also what an unknown operation code turns into.
const BlendOperation kBlendOps[5] = {kBlendOpAdd, kBlendOpSubtract, kBlendOpReverseSubtract, kBlendOpMin,
                                     kBlendOpMax};

// Looks an engine code up in one of the tables above and never reads past its end: a code outside
// the table takes entry 0. With the nine entries of kCompare, code 8 reads the last one and code 9
// gives entry 0, kCompareAlways.
template <class T, size_t N>
T FromTable(const T (&table)[N], uint32_t code)
{
    return table[code < N ? code : 0];
}

// Turns a mesh channel's format and component count into one vertex format. The float, half and
// byte cases add the count to the first enumerator of a run, so they rely on the enumerators for
// successive counts being consecutive.
VertexFormat ToVertexFormat(const ChannelInfo& channel)
{
    switch (channel.m_Format)
    {
    case 0:
        // One to four floats are accepted. A dimension of 3 gives kVertexFormatFloat + 2, the
        // three-component format.
        return channel.m_Dimension >= 1 && channel.m_Dimension <= 4
                   ? static_cast<VertexFormat>(kVertexFormatFloat + channel.m_Dimension - 1)
                   : kVertexFormatInvalid;
    case 1:
        // Halves start at two components, so the offset is the dimension minus 2: dimension 4
        // gives kVertexFormatHalf2 + 2. A single half has no entry and is invalid.
        return channel.m_Dimension >= 2 && channel.m_Dimension <= 4
                   ? static_cast<VertexFormat>(kVertexFormatHalf2 + channel.m_Dimension - 2)
                   : kVertexFormatInvalid;
    // The dimension is not looked at here; the attribute is read as four normalized bytes whatever
    // the channel says.
    case 2: return kVertexFormatUChar4Normalized;
    case 3:
        return channel.m_Dimension >= 2 && channel.m_Dimension <= 4
                   ? static_cast<VertexFormat>(kVertexFormatUChar2 + channel.m_Dimension - 2)
                   : kVertexFormatInvalid;
    default: return kVertexFormatInvalid;
    }
}

// One answer of TextureFormatRow: how the bytes are handed to Metal and which pixel format the
// texture is created with in each colour space.
struct FormatRow
{
    int32_t upload; // the engine format the bytes are uploaded in
    PixelFormat linear;
    PixelFormat srgb;
};

// Maps an engine texture format to its upload row. When the upload format differs from the one
// passed in, UploadTexture converts the pixels first; when they are equal the bytes go up
// unchanged. Rows whose linear and srgb entries are the same ignore the colour space.
FormatRow TextureFormatRow(int32_t format)
{
    switch (format)
    {
    case 1: return {1, MTLPixelFormatA8Unorm, MTLPixelFormatA8Unorm};
    // Format 2 is converted to the layout of format 13, so both end up in the same pixel format.
    case 2: return {13, MTLPixelFormatABGR4Unorm, MTLPixelFormatABGR4Unorm};
    // These three have no row of their own layout and are expanded to format 4 before the upload.
    case 3:
    case 5:
    case 8: return {4, MTLPixelFormatRGBA8Unorm, MTLPixelFormatRGBA8Unorm_sRGB};
    case 4: return {4, MTLPixelFormatRGBA8Unorm, MTLPixelFormatRGBA8Unorm_sRGB};
    case 6:
    case 20: return {format, MTLPixelFormatRGBA32Float, MTLPixelFormatRGBA32Float};
    case 7: return {7, MTLPixelFormatB5G6R5Unorm, MTLPixelFormatB5G6R5Unorm};
    case 9: return {9, MTLPixelFormatR16Unorm, MTLPixelFormatR16Unorm};
    case 13: return {13, MTLPixelFormatABGR4Unorm, MTLPixelFormatABGR4Unorm};
    case 14: return {14, MTLPixelFormatBGRA8Unorm, MTLPixelFormatBGRA8Unorm_sRGB};
    case 15: return {15, MTLPixelFormatR16Float, MTLPixelFormatR16Float};
    case 16: return {16, MTLPixelFormatRG16Float, MTLPixelFormatRG16Float};
    case 17: return {17, MTLPixelFormatRGBA16Float, MTLPixelFormatRGBA16Float};
    case 18: return {18, MTLPixelFormatR32Float, MTLPixelFormatR32Float};
    case 19: return {19, MTLPixelFormatRG32Float, MTLPixelFormatRG32Float};
    case 30: return {30, MTLPixelFormatPVRTC_RGB_2BPP, MTLPixelFormatPVRTC_RGB_2BPP_sRGB};
    case 31: return {31, MTLPixelFormatPVRTC_RGBA_2BPP, MTLPixelFormatPVRTC_RGBA_2BPP_sRGB};
    case 32: return {32, MTLPixelFormatPVRTC_RGB_4BPP, MTLPixelFormatPVRTC_RGB_4BPP_sRGB};
    case 33: return {33, MTLPixelFormatPVRTC_RGBA_4BPP, MTLPixelFormatPVRTC_RGBA_4BPP_sRGB};
    case 41: return {41, MTLPixelFormatEAC_R11Unorm, MTLPixelFormatEAC_R11Unorm};
    case 42: return {42, MTLPixelFormatEAC_R11Snorm, MTLPixelFormatEAC_R11Snorm};
    case 43: return {43, MTLPixelFormatEAC_RG11Unorm, MTLPixelFormatEAC_RG11Unorm};
    case 44: return {44, MTLPixelFormatEAC_RG11Snorm, MTLPixelFormatEAC_RG11Snorm};
    case 45: return {45, MTLPixelFormatETC2_RGB8, MTLPixelFormatETC2_RGB8_sRGB};
    case 46: return {46, MTLPixelFormatETC2_RGB8A1, MTLPixelFormatETC2_RGB8A1_sRGB};
    case 47: return {47, MTLPixelFormatEAC_RGBA8, MTLPixelFormatEAC_RGBA8_sRGB};
    default: break;
    }
    // Two runs of six codes share the same six offsets through the remainder: 48 and 54 both give
    // 0, 53 and 59 both give 5. The result is an offset from the first enumerator of the linear
    // and of the sRGB group.
    if (format >= 48 && format <= 59)
    {
        const int side = (format - 48) % 6;
        return {format, static_cast<PixelFormat>(MTLPixelFormatASTC_4x4_LDR + side),
                static_cast<PixelFormat>(MTLPixelFormatASTC_4x4_sRGB + side)};
    }
    // An unknown format gets an invalid pixel format, which UploadTexture tests for, prints and
    // refuses.
    return {format, MTLPixelFormatInvalid, MTLPixelFormatInvalid};
}

// Render texture formats have their own numbering, separate from TextureFormatRow: 4 is a 5-6-5
// colour here but an RGBA8 texture there. The srgb request matters for 0, 20, 7 and 16 and is
// ignored for the rest. An invalid result makes NewSurfaceTexture leave the surface without a
// texture.
PixelFormat RenderTextureFormat(int32_t format, bool srgb)
{
    switch (format)
    {
    case 0:
    case 20: return srgb ? MTLPixelFormatBGRA8Unorm_sRGB : MTLPixelFormatBGRA8Unorm;
    case 2: return MTLPixelFormatRGBA16Float;
    case 4: return MTLPixelFormatB5G6R5Unorm;
    case 5: return MTLPixelFormatABGR4Unorm;
    case 6: return MTLPixelFormatA1BGR5Unorm;
    case 7: return srgb ? MTLPixelFormatRGBA8Unorm_sRGB : MTLPixelFormatRGBA8Unorm;
    case 8: return MTLPixelFormatRGB10A2Unorm;
    case 9: return MTLPixelFormatRG11B10Float;
    case 11: return MTLPixelFormatRGBA32Float;
    case 12: return MTLPixelFormatRG32Float;
    case 13: return MTLPixelFormatRG16Float;
    case 14: return MTLPixelFormatR32Float;
    case 15: return MTLPixelFormatR16Float;
    case 16: return srgb ? MTLPixelFormatR8Unorm_sRGB : MTLPixelFormatR8Unorm;
    case 17: return MTLPixelFormatRGBA32Uint;
    case 18: return MTLPixelFormatRG32Uint;
    case 19: return MTLPixelFormatR32Uint;
    default: return MTLPixelFormatInvalid;
    }
}

// Codes 30 to 33 are the PVRTC rows of TextureFormatRow. UploadTexture asks because Metal wants
// zero row and image strides for this family.
bool IsPVRTCFormat(int32_t format)
{
    return format >= 30 && format <= 33;
}

// True for a null surface and for one InitRenderSurfaceMetal marked as failed. The surface
// creation functions then have nothing to make and report success.
bool HasNoTexture(const RenderSurfaceBase* surface)
{
    return surface == nullptr || (surface->m_CreateFlags & kSurfaceCreateFailed) != 0;
}
} // namespace

// --- Pipeline, depth-stencil and sampler caches ---------------------------------------

RenderPipelineState* GfxDeviceMetal::GetPipelineState(const PipelineStateKey& key)
{
    // A pipeline is built once per key and then served from m_Pipelines. The returned pointer is
    // not retained for the caller: the cache holds the reference, so the pointer lasts until
    // PurgePipelinesNaming or another removal drops the entry. It can be null.
    auto found = m_Pipelines.find(key);
    if (found != m_Pipelines.end())
        return found->second.Get();
    Ref<RenderPipelineDescriptor> descriptor = NewDescriptor<RenderPipelineDescriptor>(m_Classes[2]);
    Ref<RenderPipelineState> pipeline;
    if (descriptor)
    {
        descriptor->depthAttachmentPixelFormat = static_cast<PixelFormat>(key.depthFormat);
        descriptor->stencilAttachmentPixelFormat = static_cast<PixelFormat>(key.stencilFormat);
        descriptor->sampleCount = key.sampleCount;
        // The number of attachments comes from the current setup and not from the key, so the
        // key's colour formats have to describe the targets that are set up at the time of the
        // call.
        for (int i = 0; i < m_Setup.m_ColorCount && i < kMaxColorAttachments; ++i)
        {
            RenderPipelineColorAttachment& color = descriptor->colorAttachments[i];
            color.pixelFormat = static_cast<PixelFormat>(key.colorFormats[i]);
            // Without a blend state, or with no format in this slot, the attachment keeps the
            // blend values the new descriptor came with.
            if (key.blend == nullptr || key.colorFormats[i] == 0)
                continue;
            const GfxBlendState& blend = key.blend->m_SourceState;
            // Source times one plus destination times zero, with the full write mask, is a plain
            // overwrite, so blending can stay off. One differing field is enough to take the long
            // way: mask 7 with the same factors still goes through the assignments below, since
            // the write mask is set there.
            const bool identity = blend.m_SourceBlend == 1 && blend.m_DestinationBlend == 0 &&
                                  blend.m_SourceBlendAlpha == 1 && blend.m_DestinationBlendAlpha == 0 &&
                                  blend.m_BlendOperation == 0 && blend.m_BlendOperationAlpha == 0 &&
                                  blend.m_RenderTargetWriteMask == 15;
            if (identity)
                continue;
            color.blendingEnabled = true;
            color.rgbBlendOperation = FromTable(kBlendOps, blend.m_BlendOperation);
            color.alphaBlendOperation = FromTable(kBlendOps, blend.m_BlendOperationAlpha);
            color.sourceRGBBlendFactor = FromTable(kBlendFactors, blend.m_SourceBlend);
            color.destinationRGBBlendFactor = FromTable(kBlendFactors, blend.m_DestinationBlend);
            color.sourceAlphaBlendFactor = FromTable(kBlendFactors, blend.m_SourceBlendAlpha);
            color.destinationAlphaBlendFactor = FromTable(kBlendFactors, blend.m_DestinationBlendAlpha);
            color.writeMask = blend.m_RenderTargetWriteMask;
        }
        if (key.vertexProgram != nullptr)
            descriptor->SetVertexFunction(key.vertexProgram->GetFunction());
        if (key.fragmentProgram != nullptr)
        {
            descriptor->SetFragmentFunction(key.fragmentProgram->GetFunction());
            // The pipeline carries the fragment program's name as its label; without a fragment
            // program it stays unlabelled.
            descriptor->label = key.fragmentProgram->GetName();
        }
        // Builds the vertex fetch layout by joining the attributes the program reads with the
        // channels the mesh declaration offers. If the descriptor cannot be made or there is no
        // declaration, the pipeline is created without one.
        Ref<VertexDescriptor> vertex = NewDescriptor<VertexDescriptor>(m_Classes[10]);
        if (vertex && key.declaration != nullptr)
        {
            bool streamUsed[4] = {};
            bool defaultUsed = false;
            for (int attribute = 0; attribute < 16; ++attribute)
            {
                // Generic attributes begin at bit 12 of the mask, so attribute 0 is bit 12 and
                // attribute 15 is bit 27. attributeChannels is indexed with the same shift.
                if ((key.attributeMask & (1u << (12 + attribute))) == 0)
                    continue;
                const int8_t channelIndex = key.attributeChannels[12 + attribute];
                // Stand-by for an attribute the mesh does not supply: four floats at offset 0 of
                // stream 4. Stream 4 lies past the four mesh streams, and with the shift by one
                // below it becomes buffer 5.
                ChannelInfo channel{4, 0, 0, 4};
                // The channel is taken from the mesh only if its index is in range and the layout
                // gives it a nonzero dimension. A dimension of 0 means the mesh lacks the channel,
                // so the default stays and buffer 5 is needed.
                if (channelIndex >= 0 && channelIndex < kShaderChannelCount &&
                    key.declaration->m_Layout.m_Channels[channelIndex].m_Dimension != 0)
                    channel = key.declaration->m_Layout.m_Channels[channelIndex];
                else
                    defaultUsed = true;
                // Mesh stream n is read from vertex buffer n + 1, so streams 0 to 3 use buffers 1
                // to 4 and index 0 is not used for vertex data here. The layouts below and the
                // code that binds streams must keep the same shift.
                vertex->attributes[attribute] = {ToVertexFormat(channel), channel.m_Offset,
                                                 uint32_t(channel.m_Stream) + 1};
                // The default channel has stream 4 and must not index the four-element array.
                if (channel.m_Stream < 4)
                    streamUsed[channel.m_Stream] = true;
            }
            // A stream gets a layout if an attribute reads it and its stride is known; the stride
            // comes from the key, so the same declaration with another stride is another pipeline.
            for (int s = 0; s < 4; ++s)
                if (streamUsed[s] && key.strides[s] != 0)
                    vertex->layouts[s + 1] = {key.strides[s], kStepFunctionPerVertex, 1};
            // One 16-byte value, four floats, is read without advancing, so each vertex sees the
            // same default.
            if (defaultUsed)
                vertex->layouts[5] = {16, kStepFunctionConstant, 0};
            descriptor->SetVertexDescriptor(vertex.Get());
        }
        // Creation reports its reason through error, and the two texts are printed when no
        // pipeline comes back.
        Error error;
        pipeline = NewRenderPipelineState(m_KitDevice.Get(), descriptor.Get(), &error);
        if (!pipeline)
            PrintConsole("Metal: Error creating pipeline state: %s\n%s\n", error.description.c_str(),
                         error.failureReason.c_str());
    }
    // A failure is cached too, so it is printed once.
    RenderPipelineState* result = pipeline.Get();
    // The raw pointer had to be read first, because the move hands the reference over to the map.
    // From here on the map keeps the pipeline alive.
    m_Pipelines.emplace(key, std::move(pipeline));
    return result;
}

void GfxDeviceMetal::PurgePipelinesNaming(const void* object)
{
    // Keys hold plain addresses, so the entries have to go before the named program or declaration
    // is freed. Otherwise a new object at the same address would match an old key and be drawn
    // with the wrong pipeline.
    std::erase_if(m_Pipelines, [object](const auto& entry) {
        const PipelineStateKey& key = entry.first;
        return key.vertexProgram == object || key.fragmentProgram == object || key.declaration == object;
    });
    // The remembered last pipeline may be one of those just erased. It is dropped without
    // checking, which at worst costs one lookup.
    m_LastPipelineSet = nullptr;
    m_LastPipeline = nullptr;
}

DepthStencilState* GfxDeviceMetal::GetDepthStencilState(const DepthStencilKey& key)
{
    // Works like GetPipelineState: one state per key, owned by the cache, with a failed creation
    // stored as null so it is not tried again.
    auto found = m_DepthStencilStates.find(key);
    if (found != m_DepthStencilStates.end())
        return found->second.Get();
    Ref<DepthStencilDescriptor> descriptor = NewDescriptor<DepthStencilDescriptor>(m_Classes[0]);
    Ref<DepthStencilState> state;
    if (descriptor)
    {
        // Stencil faces are described only when there is a stencil state and the key says a
        // stencil target is present; otherwise the descriptor's faces are left untouched.
        if (key.stencil != nullptr && key.stencilPresent != 0)
        {
            const GfxStencilState& stencil = key.stencil->m_SourceState;
            // Builds the description of one face. Function code 0 means the face has no stencil
            // test and yields null, although FromTable would have read the same code as "always".
            auto face = [&](uint8_t function, uint8_t pass, uint8_t fail, uint8_t depthFail) -> Ref<StencilDescriptor> {
                if (function == 0)
                    return nullptr;
                Ref<StencilDescriptor> result = NewDescriptor<StencilDescriptor>(m_Classes[1]);
                // The fields follow the order compare, stencil fail, depth fail, pass, read mask,
                // write mask, which is not the order of the lambda's parameters. Swapping two
                // operations here would compile without complaint.
                if (result)
                    result->values = {FromTable(kCompare, function), FromTable(kStencilOps, fail),
                                      FromTable(kStencilOps, depthFail), FromTable(kStencilOps, pass),
                                      stencil.m_ReadMask, stencil.m_WriteMask};
                return result;
            };
            Ref<StencilDescriptor> front =
                face(stencil.m_FrontFunction, stencil.m_FrontPass, stencil.m_FrontFail, stencil.m_FrontDepthFail);
            Ref<StencilDescriptor> back =
                face(stencil.m_BackFunction, stencil.m_BackPass, stencil.m_BackFail, stencil.m_BackDepthFail);
            // Systems before 8.1 take the faces the other way round under an
            // inverted projection, so the two are exchanged there.
            const bool exchange = (m_Shell.GetIOSVersionFlags() & kIOSVersion8_1OrLater) == 0 &&
                                  key.invertProjection != 0;
            // The setters get raw pointers while front and back keep their references until the
            // end of this block.
            descriptor->SetFrontFaceStencil(exchange ? back.Get() : front.Get());
            descriptor->SetBackFaceStencil(exchange ? front.Get() : back.Get());
        }
        if (key.depth != nullptr)
        {
            // The comparison is set even when no depth target is present; an unknown code becomes
            // "always".
            descriptor->depthCompareFunction =
                FromTable(kCompare, static_cast<uint8_t>(key.depth->m_SourceState.m_DepthFunction));
            // Depth is written only if the state asks for it and the key says there is a depth
            // target to write to.
            descriptor->depthWriteEnabled = key.depth->m_SourceState.m_DepthWrite && key.depthPresent != 0;
        }
        char label[32];
        // The number is the cache size before this state is inserted, so the first state is
        // DepthState_#0 and the next DepthState_#1.
        std::snprintf(label, sizeof(label), "DepthState_#%i", static_cast<int>(m_DepthStencilStates.size()));
        descriptor->label = label;
        state = NewDepthStencilState(m_KitDevice.Get(), descriptor.Get());
    }
    // Read before the move below passes the reference to the cache.
    DepthStencilState* result = state.Get();
    m_DepthStencilStates.emplace(key, std::move(state));
    return result;
}

SamplerState* GfxDeviceMetal::GetSamplerState(const SamplerKey& key)
{
    // Textures with equal sampler settings share one sampler object through this cache, which owns
    // it. Null is stored and returned when creation fails.
    auto found = m_Samplers.find(key);
    if (found != m_Samplers.end())
        return found->second.Get();
    Ref<SamplerDescriptor> descriptor = NewDescriptor<SamplerDescriptor>(m_Classes[9]);
    Ref<SamplerState> sampler;
    if (descriptor)
    {
        // Filter 0 is nearest throughout, 1 is linear within a level but picks the nearest level,
        // and 2 is linear both within and between levels.
        descriptor->minFilter = descriptor->magFilter = key.filter == 0 ? kSamplerFilterNearest : kSamplerFilterLinear;
        descriptor->mipFilter = key.filter == 2 ? kSamplerMipFilterLinear : kSamplerMipFilterNearest;
        // Zero leaves the descriptor's own default in place. Larger requests are cut to 16, the
        // highest value Metal accepts, so 64 becomes 16.
        if (key.anisotropy != 0)
            descriptor->maxAnisotropy = std::min<uint32_t>(key.anisotropy, 16);
        // Wrap code 0 repeats and the other codes clamp to the edge. One mode is used for the
        // three axes.
        const SamplerAddressMode address = key.wrap == 0 ? kAddressRepeat : kAddressClampToEdge;
        descriptor->sAddressMode = descriptor->tAddressMode = descriptor->rAddressMode = address;
        char label[48];
        std::snprintf(label, sizeof(label), "Sampler_flt%i_wrap%i", int(key.filter), int(key.wrap));
        descriptor->label = label;
        sampler = NewSamplerState(m_KitDevice.Get(), descriptor.Get());
    }
    SamplerState* result = sampler.Get();
    m_Samplers.emplace(key, std::move(sampler));
    return result;
}

SamplerState* GfxDeviceMetal::GetSamplerForTexture(TextureID texture)
{
    // Null means the ID has no entry, or that its sampler could not be created.
    auto found = m_Textures.find(texture);
    return found != m_Textures.end() ? GetSamplerState(found->second->sampler) : nullptr;
}

// --- Buffers ----------------------------------------------------------------------------

IndexBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    // No storage is allocated here; UpdateBuffer does that. Registration is undone in
    // DeleteBuffer, so a buffer must be released through there.
    IndexBuffer* buffer = NUVRA_NEW(IndexBufferMetal, kMemGfxDevice)();
    RegisterBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    // Same contract as CreateIndexBuffer: registered at once, given its storage by UpdateBuffer.
    VertexBuffer* buffer = NUVRA_NEW(VertexBufferMetal, kMemGfxDevice)();
    RegisterBuffer(buffer);
    return buffer;
}

namespace
{
// Finds out which of the two Metal classes the buffer is and calls the action with that type, so
// one generic lambda serves both. A null buffer matches neither cast, and the action is not run.
template <class Buffer>
bool WithMetalBuffer(GfxBuffer* buffer, auto&& action)
{
    if (auto* vertices = dynamic_cast<VertexBufferMetal*>(buffer))
    {
        action(*vertices);
        return true;
    }
    if (auto* indices = dynamic_cast<IndexBufferMetal*>(buffer))
    {
        action(*indices);
        return true;
    }
    return false;
}
} // namespace

void GfxDeviceMetal::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                                  uint32_t)
{
    // Gives the buffer its storage and optional contents. A nonzero usage makes it dynamic, with
    // four copies that BeginBufferWrite rotates through; usage 0 makes it static with a single
    // copy.
    WithMetalBuffer<void>(buffer, [&](auto& metal) {
        const bool dynamic = usage != 0;
        const int fill = dynamic ? 4 : 1;
        // Storage is kept only when the usage is unchanged and is 1 or 2. Going from 1 to 1 at the
        // same size copies into the old buffer, while 0 to 0 or 1 to 2 makes a new one.
        const bool recreate = usage != metal.m_Mode || (usage != 1 && usage != 2);
        for (int i = 0; i < fill; ++i)
        {
            BufferCopyMetal& copy = metal.m_Copies[i];
            // A missing copy or a different length also forces new storage, so the memcpy branch
            // is reached only when the length is exactly size. With null data, new storage has no
            // contents supplied and kept storage is left as it is.
            if (!copy.buffer || GetLength(copy.buffer.Get()) != size || recreate)
                copy.buffer = data != nullptr ? NewBufferWithBytes(m_KitDevice.Get(), data, size)
                                              : NewBuffer(m_KitDevice.Get(), size);
            else if (data != nullptr)
                std::memcpy(GetContents(copy.buffer.Get()), data, size);
            // -1 in both fields means that no write is open on this copy, the same mark
            // EndBufferWrite leaves.
            copy.writeOffset = copy.writeSize = -1;
        }
        // The size is read back from the first copy, so it reflects the storage that exists rather
        // than the argument.
        metal.SetSize(static_cast<uint32_t>(GetLength(metal.m_Copies[0].buffer.Get())));
        // A buffer that turns from dynamic to static gives up copies 1 to 3 here; for a dynamic
        // one the loop does not run.
        for (int i = fill; i < 4; ++i)
            metal.m_Copies[i].buffer = nullptr;
        metal.m_Dynamic = dynamic;
        // Copy 0 is the one a static buffer has, so an index left over from dynamic use has to be
        // reset, or reads would land on a copy just dropped.
        if (!dynamic)
            metal.m_Current = 0;
        metal.m_Mode = usage;
        metal.m_Value = mode;
        // The lambda is compiled once per buffer class, so the type test tells the statistics
        // whether index or vertex data was uploaded.
        if (data != nullptr)
            m_Stats.AddBufferUpload(std::is_same_v<std::decay_t<decltype(metal)>, IndexBufferMetal>, size);
    });
}

void* GfxDeviceMetal::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    // Stays null when the buffer is of neither class or the write is refused, so a caller must
    // check the pointer before writing.
    void* result = nullptr;
    WithMetalBuffer<void>(buffer, [&](auto& metal) {
        m_Stats.AddBufferUpload(std::is_same_v<std::decay_t<decltype(metal)>, IndexBufferMetal>, metal.GetSize());
        // A dynamic buffer moves to its next copy at the first write of a frame. Later writes in
        // the same frame stay on that copy, so they add to what was written earlier in the frame.
        if (metal.m_Dynamic && metal.m_FrameOfLastSwitch != m_FrameIndex)
        {
            metal.m_FrameOfLastSwitch = m_FrameIndex;
            // The index runs 0, 1, 2, 3 and back to 0, so a copy comes round again on the fourth
            // switch after its last one.
            metal.m_Current = (metal.m_Current + 1) % 4;
            BufferCopyMetal& copy = metal.m_Copies[metal.m_Current];
            // The copy may still be read by the GPU if it was used in a frame later than the last
            // completed one: used in 10 with 8 completed gives 2, so new storage with the same
            // bytes replaces it. Used in 8 with 8 completed gives 0 and it is written in place.
            // The signed difference also keeps the order right when the counters wrap.
            if (copy.buffer && static_cast<int32_t>(copy.frameOfLastUse - GetLastCompletedFrame()) > 0)
                copy.buffer = NewBufferWithBytes(m_KitDevice.Get(), GetContents(copy.buffer.Get()),
                                                 GetLength(copy.buffer.Get()));
            copy.frameOfLastUse = m_FrameIndex;
        }
        // Fetched again because the reference above exists only in the branch that switches
        // copies, while static buffers and repeated writes arrive here directly.
        BufferCopyMetal& copy = metal.m_Copies[metal.m_Current];
        // A copy without storage, or a range past it, takes no write.
        if (!copy.buffer || uint64_t{offset} + size > GetLength(copy.buffer.Get()))
        {
            PrintConsole("Metal: BeginBufferWrite on buffer '%s' with no storage for %u bytes at %u; the write is "
                         "dropped\n",
                         metal.m_Name.c_str(), size, offset);
            return;
        }
        // The open range is noted until EndBufferWrite clears it.
        copy.writeOffset = offset;
        copy.writeSize = size;
        // The pointer already includes the offset, so the caller writes from its first byte on,
        // straight into the buffer's memory.
        result = GetContents(copy.buffer.Get()) + offset;
    });
    return result;
}

void GfxDeviceMetal::EndBufferWrite(GfxBuffer* buffer, uint32_t)
{
    // Nothing is copied, since the caller wrote into the buffer itself. Closing the write just
    // clears the range on the current copy, the one BeginBufferWrite handed out.
    WithMetalBuffer<void>(buffer, [](auto& metal) {
        BufferCopyMetal& copy = metal.m_Copies[metal.m_Current];
        copy.writeOffset = copy.writeSize = -1;
    });
}

void GfxDeviceMetal::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // The remembered stream bindings are cleared before the memory is freed, for the four streams
    // alike. A later buffer could get the same address and would then look as if it were already
    // bound.
    for (int s = 0; s < 4; ++s)
    {
        m_StreamBuffers[s] = nullptr;
        m_StreamOffsets[s] = -1;
    }
    // Must come before the delete, so that the register never lists a freed buffer.
    UnregisterBuffer(buffer);
    if (auto* vertices = dynamic_cast<VertexBufferMetal*>(buffer))
        NUVRA_DELETE(vertices, kMemGfxDevice);
    else if (auto* indices = dynamic_cast<IndexBufferMetal*>(buffer))
        NUVRA_DELETE(indices, kMemGfxDevice);
}

void GfxDeviceMetal::SetBufferName(GfxBuffer* buffer, const char* name)
{
    // The name is kept in the object as well as on the Metal buffer, because BeginBufferWrite
    // prints it when a write is refused. A null name clears it.
    WithMetalBuffer<void>(buffer, [name](auto& metal) {
        metal.m_Name = name != nullptr ? name : "";
        // The label goes to the copy that is current now.
        SetLabel(metal.Current(), metal.m_Name);
    });
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    // Declarations are shared per layout through a cache, whose creation and destruction hooks are
    // the two methods below.
    return m_Declarations.GetVertexDeclaration(layout);
}

VertexDeclaration* GfxDeviceMetal::VertexDeclarationCacheMetal::CreateVertexDeclaration(const VertexChannelsLayout& layout)
{
    return NUVRA_NEW(VertexDeclarationMetal, kMemGfxDevice)(layout);
}

void GfxDeviceMetal::VertexDeclarationCacheMetal::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // Cached pipeline keys hold this declaration's address, so they are purged before it is freed.
    m_Device.PurgePipelinesNaming(declaration);
    NUVRA_DELETE(static_cast<VertexDeclarationMetal*>(declaration), kMemGfxDevice);
}

// --- Textures ---------------------------------------------------------------------------

MetalKit::Texture* GfxDeviceMetal::GetTexture(TextureID texture) const
{
    // Null covers both an unknown ID and an entry that holds no texture.
    auto found = m_Textures.find(texture);
    return found != m_Textures.end() ? found->second->texture.Get() : nullptr;
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, void* nativeTexture)
{
    auto* kitTexture = static_cast<MetalKit::Texture*>(nativeTexture);
    auto found = m_Textures.find(texture);
    // For a known ID just the texture is swapped and the entry stays, so sampler settings made
    // earlier by SetTextureParams survive a re-upload.
    if (found != m_Textures.end())
    {
        found->second->texture = Ref<MetalKit::Texture>::Share(kitTexture);
        return;
    }
    // The slot is obtained before the map is touched, so when the pool has none left the ID simply
    // remains unregistered.
    TextureEntryMetal* entry = NewTextureEntry();
    if (entry == nullptr)
    {
        PrintConsole("Metal: no texture entry could be had for texture %i\n", static_cast<int>(texture));
        return;
    }
    entry->texture = Ref<MetalKit::Texture>::Share(kitTexture);
    // The map stores a plain pointer to a pool slot. Removing an ID therefore has to go through
    // FreeTextureEntry; erasing the map element alone would not give the slot back.
    m_Textures.emplace(texture, entry);
    if (NativeTextureMap::Exists())
        NativeTextureMap::Register(texture, kitTexture);
}

GfxDeviceMetal::TextureEntryMetal* GfxDeviceMetal::NewTextureEntry()
{
    // The pool deals in slots of one fixed size, so an entry that outgrows them must stop the
    // build instead of overrunning its neighbour.
    static_assert(sizeof(TextureEntryMetal) <= TextureEntryPool::kEntrySize);
    void* slot = GetTextureEntryPool().Allocate();
    // The entry is constructed inside the pool's slot, which is why FreeTextureEntry runs the
    // destructor by hand. A null slot is passed on as null.
    return slot != nullptr ? new (slot) TextureEntryMetal() : nullptr;
}

void GfxDeviceMetal::FreeTextureEntry(TextureEntryMetal* entry)
{
    // The destructor runs first because it lets go of the texture reference held in the slot;
    // after Free the pool may hand the same memory out again.
    entry->~TextureEntryMetal();
    GetTextureEntryPool().Free(entry);
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture)
{
    auto found = m_Textures.find(texture);
    if (found != m_Textures.end())
    {
        // The entry is freed while the iterator is still valid, since the map element holds the
        // pointer to it.
        FreeTextureEntry(found->second);
        m_Textures.erase(found);
    }
    // Done even when the device has no entry for the ID.
    if (NativeTextureMap::Exists())
        NativeTextureMap::Unregister(texture);
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    // Drops the entry together with its texture reference and sampler settings. A surface that
    // also retained the texture keeps it alive.
    UnregisterNativeTexture(texture);
}

void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    return GetTexture(texture);
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    SetLabel(GetTexture(texture), name != nullptr ? name : "");
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, TextureDimension, int32_t filter, int32_t wrap,
                                      int32_t anisotropy, float, bool sRGB, uint32_t)
{
    // Settings live in the entry, so they are ignored for an ID that has not been registered.
    // Nothing is created here: BindTextureAndSampler looks the sampler up from this key when it
    // binds.
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    SamplerKey& sampler = found->second->sampler;
    // Each value is clamped before it is narrowed to a byte. An anisotropy of 256 becomes 255;
    // cast directly it would wrap to 0 and turn the setting off.
    sampler.filter = static_cast<uint8_t>(std::clamp(filter, 0, 2));
    sampler.wrap = static_cast<uint8_t>(std::clamp(wrap, 0, 2));
    sampler.anisotropy = static_cast<uint8_t>(std::clamp(anisotropy, 0, 255));
    // The sRGB choice is bit 0 of the flags, and the other bits are preserved.
    sampler.flags = static_cast<uint8_t>(sRGB ? (sampler.flags | 1u) : (sampler.flags & ~1u));
}

bool GfxDeviceMetal::BindTextureAndSampler(ShaderStage stage, int32_t unit, int32_t samplerUnit, TextureID texture)
{
    // Returns false when the ID has no entry. SetTextures then does not record the unit as bound,
    // so the same binding is tried again on the next call.
    auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return false;
    // Texture and sampler units are separate numbers, so the sampler made from this texture's
    // settings may go to a different index than the texture.
    SamplerState* sampler = GetSamplerState(found->second->sampler);
    if (stage == kShaderFragment)
    {
        SetFragmentTexture(m_Encoder.Get(), found->second->texture.Get(), uint32_t(unit));
        SetFragmentSamplerState(m_Encoder.Get(), sampler, uint32_t(samplerUnit));
    }
    else if (stage == kShaderVertex)
    {
        SetVertexTexture(m_Encoder.Get(), found->second->texture.Get(), uint32_t(unit));
        SetVertexSamplerState(m_Encoder.Get(), sampler, uint32_t(samplerUnit));
    }
    return true;
}

void GfxDeviceMetal::SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    // The stage indexes m_TextureBindings, so it is checked once here and the unit is checked per
    // binding below. A count of zero or less does nothing.
    if (stage < 0 || stage >= kShaderStageCount || bindings == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        // A unit outside 0 to 31 skips that one binding and the rest are still handled.
        if (binding.m_TextureUnit < 0 || binding.m_TextureUnit >= 32)
            continue;
        // A reference into the record of which texture ID each unit of this stage holds, so the
        // assignment below updates the record itself.
        int64_t& bound = m_TextureBindings[stage][binding.m_TextureUnit];
        // The unit already has this texture, so the encoder is not called again.
        if (bound == int64_t{binding.m_TextureID})
            continue;
        if (BindTextureAndSampler(stage, binding.m_TextureUnit, binding.m_SamplerIndex, binding.m_TextureID))
            bound = binding.m_TextureID;
    }
}

void GfxDeviceMetal::UploadTexture(TextureID texture, const uint8_t* data, size_t faceSize, int32_t width,
                                   int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                   int32_t colorSpace, TextureType type, int faces)
{
    // Shared by the 2D, cube and 3D uploads. The data is laid out face after face, each faceSize
    // bytes apart; inside a face the levels follow one another from the largest down, and inside a
    // level the depth slices.
    if (width <= 0 || height <= 0 || depth <= 0 || data == nullptr)
        return;
    FormatRow row = TextureFormatRow(format);
    // Decompression on the CPU is needed for a compressed format this device cannot sample. The
    // row is then replaced by RGBA32, and the size checks below still use the original format
    // because that is how the source bytes are stored.
    const bool decompress = IsCompressedFormat(format) && IsCompressedFormatUnsupported(format);
    if (decompress)
    {
        PrintDecompressionWarning(format);
        row = {kTexFormatRGBA32, MTLPixelFormatRGBA8Unorm, MTLPixelFormatRGBA8Unorm_sRGB};
    }
    // Colour space 1 selects the sRGB variant; other values are treated as linear.
    const PixelFormat pixelFormat = colorSpace == 1 ? row.srgb : row.linear;
    if (pixelFormat == MTLPixelFormatInvalid)
    {
        PrintConsole("Metal: texture format %d has no pixel format; texture %u not uploaded\n", format, texture);
        return;
    }
    // Levels smaller than the upload format's smallest block are dropped.
    int32_t minimum = type == kTextureTypeCube && (row.upload == 32 || row.upload == 33) ? 16
                                                                                        : GetFormatMinUploadSize(row.upload);
    // Keeps the minimum at one pixel or more, which makes the loop below end with nothing dropped
    // for formats without a limit.
    minimum = std::max(minimum, 1);
    int32_t dropped = 0;
    // Counts the levels below the minimum side as its base-2 logarithm: 8 gives 3, for the 4, 2
    // and 1 pixel levels, and 1 gives 0.
    while ((1 << (dropped + 1)) <= minimum)
        ++dropped;
    // A 512 pixel chain of 10 levels with a minimum of 8 keeps 7, from 512 down to 8. At least the
    // top level is kept, so 2 levels with 3 to drop still leave 1.
    const int32_t levels = std::max(1, mipCount - dropped);

    // The data comes from an asset: every level it is read for must be inside it.
    size_t needed = 0;
    // Adds up the source bytes of one face over the kept levels and their slices. A 4 x 4 image
    // with 3 levels at four bytes a pixel needs 64 + 16 + 4 = 84 bytes.
    for (int32_t level = 0; level < levels; ++level)
        needed += size_t{CalculateImageSize(std::max(1, width >> level), std::max(1, height >> level), format)} *
                  size_t(std::max(1, depth >> level));
    // Tested before a texture is created or replaced, so a refused upload leaves the existing
    // texture in place.
    if (needed > faceSize)
    {
        PrintConsole("Metal: texture %u needs %zu bytes per face for %d level(s) of format %d but has %zu; not "
                     "uploaded\n",
                     texture, needed, levels, format, faceSize);
        return;
    }

    // An existing texture is reused only when the upload fits it: a texture
    // re-uploaded at another size, format or level count gets a new one (its
    // sampler settings stay), where writing into the old one would be refused.
    MetalKit::Texture* existing = GetTexture(texture);
    const bool fits = existing != nullptr && existing->GetWidth() == uint32_t(width) &&
                      existing->GetHeight() == uint32_t(height) && existing->GetPixelFormat() == pixelFormat &&
                      existing->GetMipmapLevelCount() == uint32_t(levels) &&
                      existing->GetDescriptor().textureType == type &&
                      existing->GetDescriptor().depth == uint32_t(depth);
    if (!fits)
    {
        Ref<TextureDescriptor> descriptor = NewDescriptor<TextureDescriptor>(m_Classes[13]);
        if (!descriptor)
            return;
        descriptor->width = uint32_t(width);
        descriptor->height = uint32_t(height);
        descriptor->depth = uint32_t(depth);
        descriptor->pixelFormat = pixelFormat;
        descriptor->arrayLength = 1;
        descriptor->mipmapLevelCount = uint32_t(levels);
        descriptor->textureType = type;
        Ref<MetalKit::Texture> created = NewTexture(m_KitDevice.Get(), descriptor.Get());
        if (!created)
            return;
        // Registration stores its own shared reference, which keeps the texture alive after
        // created goes out of scope.
        RegisterNativeTexture(texture, created.Get());
    }
    // Looked up again because the registration above may have put a new texture under this ID;
    // existing can be the old one.
    MetalKit::Texture* target = GetTexture(texture);
    for (int face = 0; face < faces; ++face)
    {
        // Each face starts at its own multiple of faceSize and not where the previous one stopped
        // reading. Dropped small levels leave unread bytes at the end of a face, and continuing
        // from there would shift the faces after it.
        const uint8_t* source = data + size_t(face) * faceSize;
        for (int32_t level = 0; level < levels; ++level)
        {
            // Sides halve, rounding down, and stop at 1, so a side of 5 runs 5, 2, 1.
            const int32_t w = std::max(1, width >> level);
            const int32_t h = std::max(1, height >> level);
            const int32_t d = std::max(1, depth >> level);
            // Measured in the source format, because source is advanced by it; the converted size
            // may differ.
            const size_t sourceImage = CalculateImageSize(w, h, format);
            for (int32_t slice = 0; slice < d; ++slice)
            {
                std::vector<uint8_t> converted;
                const uint8_t* bytes = source;
                // Equal formats skip this and pass the source bytes on directly. Decompression
                // always gets here, since its row was changed to RGBA32.
                if (row.upload != format)
                {
                    // The scratch image has the row stride of the upload format, the same stride
                    // passed to ReplaceRegion below.
                    converted.assign(size_t(GetRowBytes(w, row.upload)) * size_t(h), 0);
                    // Compressed blocks need the decoder, while the uncompressed layouts are
                    // converted pixel by pixel.
                    if (decompress)
                        DecompressImage(format, w, h, source, sourceImage, w, h, converted.data());
                    else
                        BlitPixels(ImageRef(w, h, GetRowBytes(w, format), format, const_cast<uint8_t*>(source)),
                                   ImageRef(w, h, GetRowBytes(w, row.upload), row.upload, converted.data()), 0);
                    bytes = converted.data();
                }
                const bool pvrtc = IsPVRTCFormat(row.upload);
                // For compressed formats a row means a row of blocks, so the stride is the size of
                // an image one block high. With 4 x 4 blocks of 16 bytes, a width of 64 gives 16
                // blocks and 256 bytes. The height is capped at h for levels lower than a block.
                const size_t rowBytes = pvrtc ? 0
                                        : IsCompressedFormat(row.upload)
                                            ? CalculateImageSize(w, std::min(h, GetFormatBlockSize(row.upload)), row.upload)
                                            : size_t(GetRowBytes(w, row.upload));
                const size_t imageBytes = pvrtc ? 0 : CalculateImageSize(w, h, row.upload);
                // Uploads one depth slice at a time: the slice is the z origin of a region of
                // depth 1, and the face is passed as the array slice.
                ReplaceRegion(target, {{0, 0, uint32_t(slice)}, {uint32_t(w), uint32_t(h), 1}}, uint32_t(level),
                              uint32_t(face), bytes, rowBytes, imageBytes);
                source += sourceImage;
            }
        }
    }
}

void GfxDeviceMetal::UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, size_t size,
                                     int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t,
                                     int32_t colorSpace)
{
    // An empty image returns without a message; the remaining checks are made in UploadTexture.
    if (width == 0 || height == 0)
        return;
    UploadTexture(texture, data, size, width, height, 1, format, mipCount, colorSpace, kTextureType2D, 1);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t faceSize,
                                       int32_t width, int32_t format, int32_t mipCount, uint32_t,
                                       int32_t colorSpace)
{
    // Dividing the total avoids the overflow that faceSize * 6 could have. With 100 bytes in total
    // the limit is 16, so faces of 17 bytes are refused.
    if (faceSize > totalSize / 6)
    {
        PrintConsole("Metal: cube texture %u has %zu bytes for six faces of %zu; not uploaded\n", texture, totalSize,
                     faceSize);
        return;
    }
    // Cube faces are square, so the width serves as height too, and the last argument makes the
    // upload run over six faces.
    UploadTexture(texture, data, faceSize, width, width, 1, format, mipCount, colorSpace, kTextureTypeCube, 6);
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width,
                                     int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t)
{
    // Colour space 0 is passed, so volume textures use the linear pixel format.
    UploadTexture(texture, data, size, width, height, depth, format, mipCount, 0, kTextureType3D, 1);
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t, int32_t x,
                                            int32_t y, int32_t width, int32_t height, int32_t format, int32_t)
{
    // Replaces a rectangle of an existing texture's top level. An unknown ID or an empty or
    // negative rectangle is ignored.
    MetalKit::Texture* target = GetTexture(texture);
    if (target == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0)
        return;
    // The data holds just the rectangle, not the whole texture, so its size is checked against the
    // rectangle's.
    if (size_t{CalculateImageSize(width, height, format)} > size)
    {
        PrintConsole("Metal: sub-upload of %d x %d into texture %u has %zu bytes; not uploaded\n", width, height,
                     texture, size);
        return;
    }
    // The bytes go up as they are, with rows packed at the rectangle's own width. Unlike
    // UploadTexture there is no conversion, so the format must have the layout the texture was
    // created with.
    ReplaceRegion(target, {{uint32_t(x), uint32_t(y), 0}, {uint32_t(width), uint32_t(height), 1}}, 0, 0, data,
                  size_t(GetRowBytes(width, format)), 0);
}

// --- Render surfaces ----------------------------------------------------------------------

MetalKit::Texture* GfxDeviceMetal::NewSurfaceTexture(RenderSurfaceMetal* surface, PixelFormat format)
{
    Ref<TextureDescriptor> descriptor = NewDescriptor<TextureDescriptor>(m_Classes[13]);
    // A format without a pixel format (a depth surface of "no depth", an
    // unsupported colour format) keeps no texture rather than asking the
    // device for an invalid one.
    if (!descriptor || format == MTLPixelFormatInvalid)
    {
        // The old texture is let go as well, so a surface remade with such a format does not keep
        // one from its earlier setup.
        Release(surface->m_Texture);
        surface->m_Texture = nullptr;
        return nullptr;
    }
    // Sample counts outside 1 to 4 are pulled in: 0 becomes 1 and 8 becomes 4.
    const uint32_t samples = uint32_t(std::clamp(surface->m_Samples, 1, 4));
    // A cube surface stays a plain cube texture type whatever its sample count; for the others two
    // or more samples select the multisample type.
    descriptor->textureType = surface->m_Dimension == kTexDimCube ? kTextureTypeCube
                              : samples < 2                       ? kTextureType2D
                                                                  : kTextureType2DMultisample;
    descriptor->width = uint32_t(std::max(surface->m_Width, 1));
    descriptor->height = uint32_t(std::max(surface->m_Height, 1));
    descriptor->pixelFormat = format;
    uint32_t levels = 1;
    // Bit 1 of the creation flags asks for a full mip chain. The longer side is halved until it is
    // 1: 256 x 128 takes 8 halvings and has 9 levels.
    if ((surface->m_CreateFlags & (1u << 1)) != 0)
        for (uint32_t side = std::max(descriptor->width, descriptor->height); side > 1; side >>= 1)
            ++levels;
    descriptor->mipmapLevelCount = levels;
    descriptor->sampleCount = samples;
    Ref<MetalKit::Texture> texture = NewTexture(m_KitDevice.Get(), descriptor.Get());
    // The surface stores a plain pointer, so it needs a reference of its own; the local one ends
    // with this function. Each later replacement or destruction releases it again.
    Retain(texture.Get());
    Release(surface->m_Texture);
    surface->m_Texture = texture.Get();
    // A surface that is also visible as a texture has its ID pointed at the new texture, so
    // lookups by ID do not return the released one.
    if (surface->m_TextureID != 0 && texture)
        RegisterNativeTexture(surface->m_TextureID, texture.Get());
    return texture.Get();
}

bool GfxDeviceMetal::CreateColorSurfacePlatform(RenderSurfaceHandle handle, int32_t format)
{
    auto* surface = static_cast<RenderSurfaceMetal*>(handle);
    // A surface without anything to back it is not an error here.
    if (HasNoTexture(surface))
        return true;
    // The clamped count is written back, because the test for a resolve texture below and later
    // users read it from the surface.
    surface->m_Samples = std::clamp(surface->m_Samples, 1, 4);
    MetalKit::Texture* texture =
        NewSurfaceTexture(surface, RenderTextureFormat(format, (surface->m_CreateFlags & (1u << 2)) != 0));
    // The second texture belongs to the previous setup, so it is dropped even if no new one
    // follows.
    Release(surface->m_SecondTexture);
    surface->m_SecondTexture = nullptr;
    if (texture != nullptr && surface->m_Samples > 1)
    {
        // A multisampled surface gets a companion with one sample. Copying the descriptor keeps
        // size, pixel format and usage equal, and only the sample count and type are changed.
        // ResolveColorSurface hands this texture on.
        Ref<TextureDescriptor> resolve = CopyTextureDescriptor(&texture->GetDescriptor());
        resolve->sampleCount = 1;
        resolve->textureType = kTextureType2D;
        Ref<MetalKit::Texture> single = NewTexture(m_KitDevice.Get(), resolve.Get());
        // As with the main texture, the surface needs its own reference beyond the local one.
        Retain(single.Get());
        surface->m_SecondTexture = single.Get();
    }
    return true;
}

bool GfxDeviceMetal::CreateDepthSurfacePlatform(RenderSurfaceHandle handle, int32_t format)
{
    auto* surface = static_cast<RenderSurfaceMetal*>(handle);
    // Null and failed surfaces count as done, as in CreateColorSurfacePlatform.
    if (HasNoTexture(surface))
        return true;
    // Format 1 is depth alone and format 2 is depth with stencil. Other values lead to the invalid
    // format and so to a surface without a texture.
    MetalKit::Texture* texture =
        NewSurfaceTexture(surface, format == 1 || format == 2 ? MTLPixelFormatDepth32Float : MTLPixelFormatInvalid);
    Release(surface->m_SecondTexture);
    surface->m_SecondTexture = nullptr;
    if (texture != nullptr && format == 2)
    {
        // The depth format has no stencil bits, so stencil lives in a second texture. It is made
        // from the depth texture's descriptor so that size and sample count match, as attachments
        // of one pass must.
        Ref<TextureDescriptor> stencil = CopyTextureDescriptor(&texture->GetDescriptor());
        stencil->pixelFormat = MTLPixelFormatStencil8;
        Ref<MetalKit::Texture> made = NewTexture(m_KitDevice.Get(), stencil.Get());
        Retain(made.Get());
        surface->m_SecondTexture = made.Get();
    }
    return true;
}

void GfxDeviceMetal::DestroySurfacePlatform(RenderSurfaceHandle handle)
{
    auto* surface = static_cast<RenderSurfaceMetal*>(handle);
    if (surface == nullptr)
        return;
    // A surface the open pass draws into ends that pass first (its end reads
    // the targets), and the targets go back to the back buffer, so nothing
    // keeps the record once it is freed.
    bool active = m_Setup.m_Depth == handle;
    for (int i = 0; i < kMaxColorRenderTargets; ++i)
        active = active || m_Setup.m_Color[i] == handle;
    if (active)
    {
        EndRenderPass();
        ResetSetupToBackBuffer();
    }
    // The device's back buffer pointers are cleared if they name this surface, since the record is
    // about to go away.
    if (m_BackColor == surface)
        m_BackColor = nullptr;
    if (m_BackDepth == surface)
        m_BackDepth = nullptr;
    // The ID gives up its reference here, and the two releases below give up the surface's own.
    // The texture is destroyed when the last holder lets go.
    if (surface->m_TextureID != 0)
        DeleteTexture(surface->m_TextureID);
    Release(surface->m_Texture);
    Release(surface->m_SecondTexture);
    surface->m_Texture = surface->m_SecondTexture = nullptr;
}

void GfxDeviceMetal::CopyRenderSurfaceDesc(RenderSurfaceHandle destinationHandle, RenderSurfaceHandle sourceHandle)
{
    auto* destination = static_cast<RenderSurfaceMetal*>(destinationHandle);
    auto* source = static_cast<RenderSurfaceMetal*>(sourceHandle);
    // Copying a surface onto itself is skipped because it would change nothing.
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    // The new references are taken before the old ones are released. If both surfaces share a
    // texture, releasing first could destroy it while it is still needed. The assignment then
    // copies the plain pointers, which these two retains pay for.
    Retain(source->m_Texture);
    Retain(source->m_SecondTexture);
    Release(destination->m_Texture);
    Release(destination->m_SecondTexture);
    *destination = *source;
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    auto* source = static_cast<RenderSurfaceMetal*>(sourceHandle);
    auto* destination = static_cast<RenderSurfaceMetal*>(destinationHandle);
    // Only a source with a second texture has something to hand over, so for a single-sampled
    // colour surface nothing happens.
    if (source == nullptr || destination == nullptr || source->m_SecondTexture == nullptr)
        return;
    // No pixels are copied: the destination takes a shared reference to the source's single-sample
    // texture. Retaining first keeps it alive if the destination already holds the same one.
    Retain(source->m_SecondTexture);
    Release(destination->m_Texture);
    destination->m_Texture = source->m_SecondTexture;
    // The destination's texture ID must follow, or sampling by ID would still read its former
    // texture.
    if (destination->m_TextureID != 0)
        RegisterNativeTexture(destination->m_TextureID, destination->m_Texture);
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceHandle handle, const char* name)
{
    auto* surface = static_cast<RenderSurfaceMetal*>(handle);
    if (surface == nullptr || name == nullptr)
        return;
    // Both textures get the same label, the main one and its resolve or stencil companion.
    SetLabel(surface->m_Texture, name);
    SetLabel(surface->m_SecondTexture, name);
}

// --- Surfaces the shell owns ------------------------------------------------------------

RenderSurfaceMetal* InitRenderSurfaceMetal(GfxDeviceMetal& device, RenderSurfaceMetal* surface, bool color,
                                           int32_t dimension, TextureID texture, uint32_t flags,
                                           const MetalSurfaceDesc& desc)
{
    // Prepares a surface record without making a Metal texture. A null surface asks the device for
    // a new record; an existing one is reused in place.
    if (surface == nullptr)
        surface = static_cast<RenderSurfaceMetal*>(device.AllocRenderSurface(color));
    if (surface == nullptr)
        return nullptr;
    // The memset below would overwrite these pointers and lose their references, so they are
    // released first. A record passed in must therefore hold valid or null pointers.
    Release(surface->m_Texture);
    Release(surface->m_SecondTexture);
    // Clears the record as raw bytes, which works only while RenderSurfaceMetal stays plain data.
    // Fields not set afterwards, such as the texture pointers, are zero.
    std::memset(static_cast<void*>(surface), 0, sizeof(RenderSurfaceMetal));
    surface->m_ColorSurface = color ? 1 : 0;
    surface->m_BackBuffer = desc.backBuffer ? 1 : 0;
    surface->m_Width = static_cast<int32_t>(desc.width);
    surface->m_Height = static_cast<int32_t>(desc.height);
    // A failed surface keeps its size but no texture ID and no other flags. HasNoTexture
    // recognises the flag and the creation functions then leave the record alone.
    if ((flags & kSurfaceCreateFailed) != 0)
    {
        surface->m_Samples = 1;
        surface->m_Dimension = kTexDim2D;
        surface->m_CreateFlags = kSurfaceCreateFailed;
        return surface;
    }
    surface->m_TextureID = texture;
    surface->m_CreateFlags = flags;
    surface->m_Dimension = dimension;
    surface->m_VolumeDepth = static_cast<int32_t>(desc.depth);
    // Clamped while still unsigned, so a very large count becomes 4 instead of turning negative in
    // the cast.
    surface->m_Samples = static_cast<int32_t>(std::clamp<uint32_t>(desc.samples, 1, 4));
    return surface;
}

RenderSurfaceMetal* CreateRenderSurfaceMetal(GfxDeviceMetal& device, bool color, const MetalSurfaceDesc& desc)
{
    // The surface is plain 2D with texture ID 0 and no flags, so it has neither a mip chain nor an
    // sRGB format and cannot be looked up by ID until RegisterSurfaceTexture gives it one.
    return InitRenderSurfaceMetal(device, nullptr, color, kTexDim2D, 0, 0, desc);
}

TextureID RegisterSurfaceTexture(GfxDeviceMetal& device, RenderSurfaceMetal* surface, MetalKit::Texture* texture)
{
    if (surface == nullptr)
        return 0;
    TextureID id = surface->m_TextureID;
    // An ID is allocated the first time a texture is supplied and kept in the surface, so later
    // calls reuse it and materials holding the ID see the new texture.
    if (id == 0 && texture != nullptr)
        id = surface->m_TextureID = device.AllocTextureId();
    // With an ID already present a null texture is registered too, which replaces the one the
    // entry held. With neither ID nor texture nothing is registered and 0 is returned.
    if (id != 0)
        device.RegisterNativeTexture(id, texture);
    return id;
}

void RegisterTextureForId(GfxDeviceMetal& device, TextureID texture, MetalKit::Texture* nativeTexture)
{
    // An ID that already has an entry keeps its sampler settings and changes just its texture.
    device.RegisterNativeTexture(texture, nativeTexture);
}
} // namespace Nuvra
