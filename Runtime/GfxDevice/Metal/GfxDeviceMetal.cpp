/*
 * Implements the engine's graphics device on top of Metal, from creation and capability setup to
 * draw calls and shader constants. State setters mostly record what is wanted and raise dirty
 * flags; DrawBuffers turns that record into a pipeline, encoder calls and draws. Constants go from
 * SetShadersThreadable through ApplyGpuProgram into a block of a ring buffer; BeforeDrawCall adds
 * the matrices, binds the block and moves on to a copy, so a bound block is not written again.
 * SetMetalShell must run before CreateMetalGfxDevice can succeed, and programs are set before the
 * draw that uses them.
 */
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Textures/BlitPixels.h"
#include "Runtime/Textures/Image.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
using namespace MetalKit;

namespace
{
// A plain pointer that is not owned here: whoever calls SetMetalShell keeps the shell alive while
// it is set. Device creation and program compilation both handle a null value.
MetalShell* s_Shell = nullptr;

// Bits of m_MatrixDirty. GetWorldViewMatrix rebuilds its cached product when the world or view bit
// is set, and clears just those two.
enum MatrixDirtyBits : uint32_t
{
    kWorldChanged = 1u << 0,
    kViewChanged = 1u << 1,
    kProjectionChanged = 1u << 2,
};

// The order must match kDescriptorClassNames, because the constructor fills m_Classes[i] from name
// i. A new entry needs the same position in both lists, and the count 14 changed in the array and
// in the constructor's loop.
enum DescriptorClassIndex
{
    kClassDepthStencil,
    kClassStencil,
    kClassPipeline,
    kClassPipelineColor,
    kClassPass,
    kClassPassAttachment,
    kClassPassColor,
    kClassPassDepth,
    kClassPassStencil,
    kClassSampler,
    kClassVertex,
    kClassVertexAttribute,
    kClassVertexLayout,
    kClassTexture,
};
const char* const kDescriptorClassNames[14] = {
    "MTLDepthStencilDescriptor",
    "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor",
    "MTLRenderPipelineColorAttachmentDescriptor",
    "MTLRenderPassDescriptor",
    "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor",
    "MTLRenderPassDepthAttachmentDescriptor",
    "MTLRenderPassStencilAttachmentDescriptor",
    "MTLSamplerDescriptor",
    "MTLVertexDescriptor",
    "MTLVertexAttributeDescriptor",
    "MTLVertexBufferLayoutDescriptor",
    "MTLTextureDescriptor",
};

// Surface create flags this device reads.
constexpr uint32_t kSurfaceMipmapped = 1u << 1;
constexpr uint32_t kSurfaceSRGB = 1u << 2;
constexpr uint32_t kSurfaceGenerateMips = 1u << 7;

// The stream index the default attribute is bound at (its layout is stream 4 + 1).
constexpr uint32_t kDefaultAttributeBufferIndex = 5;

RenderSurfaceMetal* AsMetal(RenderSurfaceHandle surface)
{
    return static_cast<RenderSurfaceMetal*>(surface);
}

// A missing surface and one whose creation failed count the same. A surface that passes can still
// hold a null m_Texture, so the depth and stencil tests in DrawBuffers check the pointers as well.
bool HasNoTexture(const RenderSurfaceBase* surface)
{
    return surface == nullptr || (surface->m_CreateFlags & kSurfaceCreateFailed) != 0;
}

void AssignTexture(Texture*& slot, Texture* texture)
{
    // Retain comes first in case slot already holds this texture: releasing first could drop the
    // last reference and leave the slot pointing at a destroyed object.
    Retain(texture);
    Release(slot);
    slot = texture;
}

PrimitiveType ToPrimitive(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip: return kPrimitiveTypeTriangleStrip;
    case kPrimitiveLines: return kPrimitiveTypeLine;
    case kPrimitiveLineStrip: return kPrimitiveTypeLineStrip;
    case kPrimitivePoints: return kPrimitiveTypePoint;
    default: return kPrimitiveTypeTriangle;
    }
}

// Gives the figure DrawBuffers reports to m_Stats; it has no effect on what is drawn. Integer
// division drops incomplete primitives: 10 triangle-list vertices give 3, and 10 quad vertices
// give 10 / 4 * 2 = 4 triangles.
int32_t PrimitiveCount(GfxPrimitiveType topology, int32_t count)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return count / 3;
    // A strip of n vertices holds n - 2 triangles, so without the clamp a strip of 0 or 1 vertices
    // would lower the statistics.
    case kPrimitiveTriangleStrip: return std::max(count - 2, 0);
    case kPrimitiveQuads: return count / 4 * 2;
    case kPrimitiveLines: return count / 2;
    case kPrimitiveLineStrip: return std::max(count - 1, 0);
    case kPrimitivePoints: return count;
    default: return 0;
    }
}
} // namespace

// --- Shell ------------------------------------------------------------------------------

KitMetalShell::KitMetalShell(uint32_t width, uint32_t height, const char* deviceName)
    : m_Device(Device::Create(deviceName)), m_Width(width), m_Height(height)
{
    m_Queue = NewCommandQueue(m_Device.Get());
    m_Layer = Ref<Layer>::Adopt(new Layer(m_Device.Get(), MTLPixelFormatBGRA8Unorm, width, height));
}

Drawable* KitMetalShell::StartFrameRendering()
{
    // The shell holds the reference and the caller gets a borrowed pointer, which should not be
    // kept past the next call, when m_Drawable is replaced.
    m_Drawable = NextDrawable(m_Layer.Get());
    return m_Drawable.Get();
}

void SetMetalShell(MetalShell* shell)
{
    s_Shell = shell;
}

MetalShell* GetMetalShell()
{
    return s_Shell;
}

// --- Creation -------------------------------------------------------------------------

GfxDeviceMetal::GfxDeviceMetal(MetalShell& shell) : m_Shell(shell), m_KitDevice(Ref<Device>::Share(shell.GetDevice()))
{
    for (int i = 0; i < 14; ++i)
        m_Classes[i] = ClassNamed(kDescriptorClassNames[i]);
    m_Renderer = kGfxRendererMetal;
    m_UserDepthBias = 0.0f;
    m_UserSlopeDepthBias = 0.0f;
    m_InvertCulling = 0;
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
    // Runs before the two back buffer handles are read below. Either may still be null afterwards,
    // hence the checks.
    SetBackBufferSurfaces(nullptr, nullptr);
    m_BackColor = AsMetal(m_BackBufferColor);
    m_BackDepth = AsMetal(m_BackBufferDepth);
    if (m_BackColor != nullptr)
    {
        m_BackColor->m_Dimension = kTexDim2D;
        m_BackColor->m_ColorSurface = 1;
        m_BackColor->m_BackBuffer = 1;
    }
    if (m_BackDepth != nullptr)
    {
        m_BackDepth->m_Dimension = kTexDim2D;
        m_BackDepth->m_BackBuffer = 1;
    }
    ResetSetupToBackBuffer();
    // Gives the ring its first buffer and write pointer. It allocates from m_KitDevice, which the
    // initializer list has already set.
    AdvanceRing();
    InvalidateState();
    ResetFrameStats();
    // Stands in for vertex channels that a program reads but the mesh lacks: DrawBuffers binds
    // these four ones at kDefaultAttributeBufferIndex, so such an attribute reads as 1 in each
    // component.
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultAttributes = NewBufferWithBytes(m_KitDevice.Get(), ones, sizeof(ones));
    SetLabel(m_DefaultAttributes.Get(), "DefaultAttributes");
    InitMetalCaps();
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    ReleaseDynamicGeometry();
    // Metal requires an encoder to be ended before its command buffer is committed, so this
    // precedes the Commit below.
    EndRenderPass();
    m_Encoder = nullptr;
    for (RenderSurfaceMetal* surface : {m_BackColor, m_BackDepth})
    {
        if (surface != nullptr)
        {
            AssignTexture(surface->m_Texture, nullptr);
            AssignTexture(surface->m_SecondTexture, nullptr);
        }
    }
    m_Declarations.Clear();
    if (m_CommandBuffer)
        Commit(m_CommandBuffer.Get());
    m_CommandBuffer = nullptr;
    // The order is commit, then CompleteAll, then the texture entries. Giving the entries back
    // earlier could free textures the last command buffer still uses.
    m_KitDevice->CompleteAll();
    // The entries belong to the process-wide pool: give them back.
    for (auto& [id, entry] : m_Textures)
        FreeTextureEntry(entry);
    m_Textures.clear();
}

void GfxDeviceMetal::InitMetalCaps()
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const std::string name = m_KitDevice->GetName();
    PrintConsole("Initializing Metal device caps: %s\n", name.c_str());
    caps.shaderLevel = 30;
    caps.defaultChannelMask = 134;
    caps.maxAnisotropy = 16;
    caps.hasAnisoFilter = true;
    caps.maxTextureUnits = caps.maxTextureBindings = caps.maxTextureUnitsCopy = 16;
    caps.maxTextureSize = caps.maxCubemapSize = caps.maxRenderTextureSize = 4096;
    caps.maxMRTs = 4;
    caps.hasMipBias = caps.hasTextureMaxLevel = caps.hasMultisampleRenderbuffers = caps.hasBlendMinMax = true;
    caps.hasRenderTextures = caps.has3DTextures = caps.hasStencil = caps.hasCubeDepthTextures = true;
    caps.hasDepthTextures = caps.hasNativeShadowMaps = caps.hasShadowSamplers = caps.hasSeparateStencil = true;
    caps.hasHalfFloatVertex = true;
    caps.hasTimerQuery = caps.hasTransformFeedback = caps.isDesktopGL = caps.usesFixedAttributeSlots = false;
    caps.isES2 = false;
    caps.npotSupport = caps.npotRenderTextureSupport = 2;
    caps.rendererString = name;
    caps.vendorString = "Apple";
    caps.driverVersionString = "Metal";
    caps.versionString = caps.driverVersionString;
    caps.fullVersionString = caps.versionString;
    // Rounds physical memory up to a power of two and reports a quarter of it: 3000 MB becomes
    // 4096, which gives 1024 MB of video memory.
    uint64_t memory = 1;
    while (memory < m_Shell.GetPhysicalMemoryMB())
        memory <<= 1;
    caps.videoMemoryMB = static_cast<float>(memory) / 4.0f;
    for (int format = 9; format <= 12; ++format)
        caps.textureFormatSupported[format] = false;
    for (int format : {14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
        caps.textureFormatSupported[format] = true;
    for (int format : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        caps.renderTextureFormatSupported[format] = true;
    // Bit n stands for n samples, so support for 2, 4 and 8 gives 4 + 16 + 256 = 276. A device
    // that cannot be asked is taken to support 2 and 4, which gives 20. The same mask goes to
    // colour, depth and back buffer formats.
    int32_t mask = 0;
    if (m_KitDevice->RespondsToSampleCountQuery())
    {
        for (uint32_t samples : {2u, 4u, 8u})
            if (m_KitDevice->SupportsTextureSampleCount(samples))
                mask |= 1 << samples;
    }
    else
        mask = (1 << 2) | (1 << 4);
    for (int i = 0; i < kRenderTextureFormatCount; ++i)
        caps.renderTextureSampleCounts[i] = caps.depthTextureSampleCounts[i] = mask;
    for (int32_t& counts : caps.backBufferSampleCounts)
        counts = mask;
}

// Returns null when the renderer kind is another one, when no shell is set, or when the shell has
// no Metal device after InitRendering. The constructor uses the device at once, so these checks
// have to come first.
GfxDevice* CreateMetalGfxDevice(GfxDeviceRenderer kind)
{
    if (kind != kGfxRendererMetal || s_Shell == nullptr)
        return nullptr;
    // InitRendering comes before GetDevice is tested, which lets a shell create its device in that
    // call.
    s_Shell->InitRendering();
    PrintConsole("Init: screen size %ux%u\n", s_Shell->GetScreenWidth(), s_Shell->GetScreenHeight());
    if (s_Shell->GetDevice() == nullptr)
        return nullptr;
    return NUVRA_NEW(GfxDeviceMetal, kMemGfxDevice)(*s_Shell);
}

namespace
{
// The caller gets an object even when compilation fails; the failure shows only through
// SetNotSupported, which the GpuProgramMetal constructor calls.
GpuProgram* CreateGpuProgramMetal(int32_t programType, const void* data, size_t size, void*)
{
    return new GpuProgramMetal(programType, static_cast<const char*>(data), size);
}
} // namespace

void RegisterGfxDeviceMetal()
{
    RegisterRealGfxDeviceFactory(kGfxRendererMetal, CreateMetalGfxDevice);
    SetGpuProgramFactory(kGpuProgramFamilyMetal, CreateGpuProgramMetal);
}

namespace
{
// Checks the renderer kind before the static_cast, since the current device may belong to another
// renderer or be absent. Callers get null in both cases and do nothing or return null.
GfxDeviceMetal* CurrentMetalDevice()
{
    GfxDevice* device = GetRealGfxDevicePointer();
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(device)
                                                                           : nullptr;
}
} // namespace

void SetMainRenderSurfaceMetal()
{
    if (GfxDeviceMetal* device = CurrentMetalDevice())
        device->StartFrame();
}

void SetMetalBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (GfxDevice* device = GetRealGfxDevicePointer())
        device->SetBackBufferSurfaces(color, depth);
}

Ref<CommandBuffer> FinishMetalFrame()
{
    GfxDeviceMetal* device = CurrentMetalDevice();
    return device != nullptr ? device->FinishFrame() : nullptr;
}

CommandBuffer* GetCurrentMetalCommandBuffer()
{
    GfxDeviceMetal* device = CurrentMetalDevice();
    return device != nullptr ? device->GetCommandBuffer() : nullptr;
}

// --- State ----------------------------------------------------------------------------

void GfxDeviceMetal::InvalidateState()
{
    GfxDevice::InvalidateState();
    // Forgets what the encoder is assumed to hold, so the next draw sends its state again. A new
    // Metal encoder inherits nothing from the one before it, so DrawBuffers' skip tests would
    // leave state unset if these records survived a change of encoder.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    m_TexturesDirty = true;
    for (int i = 0; i < 4; ++i)
    {
        m_StreamBuffers[i] = nullptr;
        m_StreamOffsets[i] = -1;
    }
    m_LastPipelineSet = nullptr;
    // No non-negative reference equals -1, so the next SetStencilState with such a value gets past
    // its early return even if the state object is unchanged.
    m_StencilRef = -1;
}

void GfxDeviceMetal::SetInvertProjection(bool invert)
{
    if (invert == GetInvertProjection())
        return;
    GfxDevice::SetInvertProjection(invert);
    m_MatrixDirty |= kProjectionChanged;
    // The front-face winding and the depth-stencil key both depend on the inversion flag, so both
    // have to be worked out again at the next draw.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

// Equal descriptions share one object, here and in the three Create functions below. That lets the
// setters and the pipeline key compare states by pointer. The objects sit behind unique_ptr, so
// their addresses hold when the map grows, and they belong to the device, not to the caller.
DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    auto& slot = m_BlendStates[state];
    if (!slot)
        slot = std::make_unique<DeviceBlendState>(DeviceBlendState{state});
    return slot.get();
}

DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    auto& slot = m_DepthStates[state];
    if (!slot)
        slot = std::make_unique<DeviceDepthState>(DeviceDepthState{state});
    return slot.get();
}

DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    auto& slot = m_StencilStates[state];
    if (!slot)
        slot = std::make_unique<DeviceStencilState>(DeviceStencilState{state});
    return slot.get();
}

DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    auto& slot = m_RasterStates[state];
    if (!slot)
        slot = std::make_unique<DeviceRasterState>(DeviceRasterState{state});
    return slot.get();
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    if (state == m_RasterState)
        return;
    m_RasterState = state;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_DepthState)
        return;
    m_DepthState = state;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    // The reference value is sent to the encoder under the same dirty flag as the state object, so
    // a change of either one has to raise it.
    if (state == m_StencilState && stencilRef == m_StencilRef)
        return;
    m_StencilState = state;
    m_StencilRef = stencilRef;
    m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetInvertCulling(bool invert)
{
    if (invert == GetInvertCulling())
        return;
    // Stored as 0 or 1. Culling inversion does not change the cull mode itself; it flips the
    // winding that DrawBuffers computes.
    m_InvertCulling = invert ? 1 : 0;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetForceCullMode(int32_t cullMode)
{
    if (cullMode == m_ForceCullMode)
        return;
    m_ForceCullMode = cullMode;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool wireframe)
{
    if (wireframe == m_Wireframe)
        return;
    m_Wireframe = wireframe;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetInvertedWinding(bool inverted)
{
    if (inverted == m_InvertedWinding)
        return;
    m_InvertedWinding = inverted;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetGlobalDepthBias(float depthBias, float slopeBias)
{
    m_UserDepthBias = depthBias;
    m_UserSlopeDepthBias = slopeBias;
    m_RasterDirty = true;
}

// --- Transforms -------------------------------------------------------------------------

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_MatrixDirty |= kWorldChanged;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    Matrix4x4f* matrices = m_BuiltinParamValues.m_Matrices;
    matrices[kShaderMatView] = matrix;
    m_MatrixDirty |= kWorldChanged | kViewChanged;
    // The product uses the projection matrix stored at this moment.
    MultiplyMatrices4x4(matrices[kShaderMatProjection], matrix, matrices[kShaderMatViewProjection]);
    // Setting a view resets the world matrix, so SetWorldMatrix has to follow SetViewMatrix; a
    // world matrix set earlier is lost.
    m_World.SetIdentity();
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The matrix is kept as given, while a second copy is adjusted for the depth range and for the
    // inversion flag as it stands now. Shaders get the adjusted one.
    m_Projection = matrix;
    Matrix4x4f& device = GetBuiltinDeviceProjection();
    device = matrix;
    CalculateDeviceProjectionMatrix(device, GetGraphicsCaps().usesMinusOneToOneDepth, GetInvertProjection());
    m_MatrixDirty |= kProjectionChanged;
}

const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix()
{
    // The product is formed only when the world or view matrix changed since the last call, so
    // several setter calls before a draw cost one multiplication. The returned reference is to the
    // cached member, whose content changes with later calls.
    if ((m_MatrixDirty & (kWorldChanged | kViewChanged)) != 0)
    {
        MultiplyMatrices4x4(m_BuiltinParamValues.m_Matrices[kShaderMatView], m_World, m_WorldView);
        m_MatrixDirty &= ~(kWorldChanged | kViewChanged);
    }
    return m_WorldView;
}

const Matrix4x4f& GfxDeviceMetal::GetViewMatrix() const
{
    return m_BuiltinParamValues.m_Matrices[kShaderMatView];
}

const Matrix4x4f& GfxDeviceMetal::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.m_Matrices[kShaderMatProjection];
}

// --- Drawing ------------------------------------------------------------------------

void GfxDeviceMetal::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                 const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                 uint32_t channels)
{
    // A declaration of another type, a null range array or an empty one ends the draw before any
    // state is touched, so dirty flags stay raised for the next draw.
    auto* metalDeclaration = dynamic_cast<VertexDeclarationMetal*>(declaration);
    if (metalDeclaration == nullptr || rangeCount <= 0 || ranges == nullptr)
        return;
    // Four is the size of m_StreamBuffers and m_StreamOffsets, which are indexed by stream below.
    // A null stream array counts as no streams.
    streamCount = streams != nullptr ? std::clamp(streamCount, 0, 4) : 0;
    RenderSurfaceMetal* depthSurface = DepthTarget();
    const bool depthPresent = depthSurface != nullptr && !HasNoTexture(depthSurface) && depthSurface->m_Texture != nullptr;
    const bool stencilPresent =
        depthSurface != nullptr && !HasNoTexture(depthSurface) && depthSurface->m_SecondTexture != nullptr;

    // The attributes the programs read: the channel mask names them, and the
    // declaration says which channels the mesh has.
    PipelineStateKey key;
    // Clears padding bytes as well as fields, so that two keys with equal fields are also equal as
    // raw memory.
    std::memset(&key, 0, sizeof(key));
    key.vertexProgram = m_Programs[kShaderVertex];
    key.fragmentProgram = m_Programs[kShaderFragment];
    key.declaration = metalDeclaration;
    key.blend = m_BlendState;
    bool missing = false;
    for (int attribute = 0; attribute < kShaderChannelCount; ++attribute)
    {
        if ((channels & (1u << attribute)) == 0)
            continue;
        // Vertex attributes start at index 12, so channel 1 sets bit 13. The matching entry holds
        // the channel number, or -1 if the mesh has no such channel; one such gap is enough to
        // require the default attribute buffer.
        key.attributeMask |= 1u << (12 + attribute);
        const ChannelInfo& channel = metalDeclaration->m_Layout.m_Channels[attribute];
        key.attributeChannels[12 + attribute] = static_cast<int8_t>(channel.m_Dimension != 0 ? attribute : -1);
        if (channel.m_Dimension == 0)
            missing = true;
    }
    for (int s = 0; s < streamCount; ++s)
        key.strides[s] = static_cast<uint8_t>(streams[s].m_Stride);
    for (int i = 0; i < m_Setup.m_ColorCount && i < kMaxColorRenderTargets; ++i)
    {
        RenderSurfaceMetal* color = ColorTarget(i);
        // Format 0 marks a target without a usable texture, so the pipeline differs from one made
        // for a real attachment there.
        key.colorFormats[i] = HasNoTexture(color) ? 0 : uint64_t{GetPixelFormat(color->m_Texture)};
    }
    if (depthPresent)
        key.depthFormat = GetPixelFormat(depthSurface->m_Texture);
    if (stencilPresent)
        key.stencilFormat = GetPixelFormat(depthSurface->m_SecondTexture);
    RenderSurfaceMetal* color0 = ColorTarget(0);
    // The sample count is taken from colour target 0 alone and is at least 1, also when there is
    // no such target.
    key.sampleCount = color0 != nullptr ? static_cast<uint32_t>(std::max(color0->m_Samples, 1)) : 1;
    // Depth writes enter the key only if there is a depth texture to write to, so draws without
    // one share a pipeline whatever their depth state asks for.
    key.depthWrite = depthPresent && m_DepthState != nullptr && m_DepthState->m_SourceState.m_DepthWrite ? 1 : 0;
    key.stencilPresent = stencilPresent ? 1 : 0;
    key.defaultAttributeNeeded = missing ? 1 : 0;

    RenderPipelineState* pipeline = GetPipelineState(key);
    m_LastPipeline = pipeline;
    BeforeDrawCall();
    // Read after BeforeDrawCall, which calls EnsureRenderPass; a pointer fetched earlier might not
    // belong to the pass this draw goes into.
    RenderCommandEncoder* encoder = m_Encoder.Get();
    // Skips the call when the encoder already has this pipeline. InvalidateState clears the
    // record, which forces it to be set again.
    if (pipeline != m_LastPipelineSet)
    {
        SetRenderPipelineState(encoder, pipeline);
        m_LastPipelineSet = pipeline;
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        DepthStencilKey depthKey;
        std::memset(&depthKey, 0, sizeof(depthKey));
        depthKey.depth = m_DepthState;
        depthKey.stencil = m_StencilState;
        // The inversion flag is part of the key because the state is looked up per projection
        // direction; SetInvertProjection raises the dirty flag for this reason.
        depthKey.invertProjection = GetInvertProjection() ? 1 : 0;
        depthKey.depthPresent = depthPresent ? 1 : 0;
        depthKey.stencilPresent = stencilPresent ? 1 : 0;
        DepthStencilState* state = GetDepthStencilState(depthKey);
        m_LastDepthStencil = state;
        if (depthPresent)
            MetalKit::SetDepthStencilState(encoder, state);
        SetStencilReferenceValue(encoder, static_cast<uint32_t>(m_StencilRef));
    }
    // With no raster state set, the flag stays raised, so the work is done at the first draw that
    // has one.
    if (m_RasterDirty && m_RasterState != nullptr)
    {
        m_RasterDirty = false;
        const GfxRasterState& raster = m_RasterState->m_SourceState;
        // A forced cull mode replaces the one in the raster state; -1 means nothing is forced.
        const int32_t cull = m_ForceCullMode != -1 ? m_ForceCullMode : raster.m_CullMode;
        // Each of the three flags flips the winding, so it is counter-clockwise when an odd number
        // of them is set. With none set, (false == false) == false gives false, clockwise; with
        // only the projection inverted, true == true gives counter-clockwise. With culling off the
        // result is always clockwise.
        const bool counterClockwise =
            cull != 0 && ((m_InvertedWinding == GetInvertCulling()) == GetInvertProjection());
        SetCullMode(encoder, cull == 1 ? kCullModeFront : cull == 2 ? kCullModeBack : kCullModeNone);
        SetFrontFacingWinding(encoder, counterClockwise ? kWindingCounterClockwise : kWindingClockwise);
        SetDepthBias(encoder, static_cast<float>(raster.m_DepthBias) + m_UserDepthBias,
                     raster.m_SlopeScaledDepthBias + m_UserSlopeDepthBias, 0.0f);
        SetTriangleFillMode(encoder, m_Wireframe ? kTriangleFillModeLines : kTriangleFillModeFill);
    }
    // Sends the recorded bindings to the encoder again, for instance after InvalidateState.
    // Entries of 0 or below are taken as unbound and skipped.
    if (m_TexturesDirty)
    {
        for (int stage = 0; stage < kShaderStageCount; ++stage)
            for (int unit = 0; unit < 32; ++unit)
                if (m_TextureBindings[stage][unit] > 0)
                    BindTextureAndSampler(static_cast<ShaderStage>(stage), unit, unit,
                                          static_cast<TextureID>(m_TextureBindings[stage][unit]));
        m_TexturesDirty = false;
    }

    Buffer* indices = nullptr;
    if (auto* metalIndices = dynamic_cast<IndexBufferMetal*>(indexBuffer))
        indices = metalIndices->Current();
    for (int32_t r = 0; r < rangeCount; ++r)
    {
        const DrawBuffersRange& range = ranges[r];
        // Streams are looked at again only when the base vertex differs from that of the previous
        // range, since nothing else that varies between ranges affects their offsets.
        if ((r == 0 || range.m_BaseVertex != ranges[r - 1].m_BaseVertex) && streamCount > 0)
        {
            for (int s = 0; s < streamCount; ++s)
            {
                Buffer* buffer = nullptr;
                if (auto* vertices = dynamic_cast<VertexBufferMetal*>(streams[s].m_Buffer))
                    buffer = vertices->Current();
                // The draw calls below take no base vertex, so it goes into the buffer offset:
                // stride 32 and base vertex 100 bind the stream at byte 3200. The 64-bit product
                // avoids overflow for large meshes.
                const int64_t offset = int64_t{streams[s].m_Stride} * range.m_BaseVertex;
                if (buffer == m_StreamBuffers[s] && offset == m_StreamOffsets[s])
                    continue;
                // Slot 0 holds the vertex constant block, which BindBlock sets, so streams 0 to 3
                // take slots 1 to 4 and the default attribute takes slot 5.
                SetVertexBuffer(encoder, buffer, static_cast<size_t>(offset), static_cast<uint32_t>(s + 1));
                m_StreamBuffers[s] = buffer;
                m_StreamOffsets[s] = offset;
            }
        }
        if (missing)
            SetVertexBuffer(encoder, m_DefaultAttributes.Get(), 0, kDefaultAttributeBufferIndex);
        int32_t count;
        if (indexBuffer != nullptr)
        {
            // The start of the range is given as a byte offset into the index buffer, not as an
            // index number; indices are 16 bits wide.
            DrawIndexedPrimitives(encoder, ToPrimitive(range.m_Topology), range.m_IndexCount, kIndexTypeUInt16,
                                  indices, range.m_FirstIndexByte);
            count = static_cast<int32_t>(range.m_IndexCount);
        }
        else
        {
            DrawPrimitives(encoder, ToPrimitive(range.m_Topology), range.m_FirstVertex, range.m_VertexCount);
            count = static_cast<int32_t>(range.m_VertexCount);
        }
        m_Stats.AddDrawCall(PrimitiveCount(range.m_Topology, count), static_cast<int32_t>(range.m_VertexCount));
        // Ranges count as separate draw calls but as one batch for the whole DrawBuffers call.
        if (r == 0)
            m_Stats.AddBatch();
    }
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO()
{
    return new GenericDynamicVBO(*this, kDynamicVBOModeSubAllocate, 4194304, 65536);
}

// --- Programs and constants -------------------------------------------------------------

Ref<Library> CompileMetalLibrary(Device* device, const char* source, size_t length)
{
    // A null source becomes an empty string whatever length was passed, so the pointer is never
    // read.
    const std::string text(source != nullptr ? source : "", source != nullptr ? length : 0);
    Error error;
    Ref<Library> library = NewLibraryWithSource(device, text, &error);
    // A null device also gives no library, but then there is no compiler message worth printing.
    if (!library && device != nullptr)
    {
        PrintConsole("%s\n%s\n\n", error.description.empty() ? "<unknown>" : error.description.c_str(),
                     error.failureReason.c_str());
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // Prints the source line by line in pieces of at most 1023 characters: a line of 2500
            // comes out as 1023, 1023 and 454. Empty lines print nothing, because the loop body
            // does not run for them.
            for (size_t piece = start; piece < end; piece += 1023)
                PrintConsole("%s\n", text.substr(piece, std::min<size_t>(1023, end - piece)).c_str());
            start = end + 1;
        }
    }
    return library;
}

GpuProgramMetal::GpuProgramMetal(int32_t programType, const char* source, size_t length)
    : m_Stage(programType == kGpuProgramMetalVS ? kShaderVertex : kShaderFragment)
{
    m_Implementation = kGpuProgramImplementationMetal;
    m_ProgramKind = programType == kGpuProgramMetalVS ? 1 : 2;
    MetalShell* shell = GetMetalShell();
    Ref<Library> library = CompileMetalLibrary(shell != nullptr ? shell->GetDevice() : nullptr, source, length);
    if (library)
    {
        // The shader source has to name its entry function exactly this, for vertex and fragment
        // programs alike. If it is not found, the program is marked unsupported below.
        m_Function = NewFunctionWithName(library.Get(), "xlatMtlMain");
        if (!m_Function)
            PrintConsole("Metal: Failed to get shader entry point '%s'\n", "xlatMtlMain");
    }
    if (!library || !m_Function)
        SetNotSupported(true);
}

GpuProgram* GfxDeviceMetal::CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output)
{
    return CreateGpuProgramForType(programType, blob, blobSize, output);
}

bool GfxDeviceMetal::IsShaderActive(ShaderStage stage) const
{
    return stage >= 0 && stage < kShaderStageCount && m_Programs[stage] != nullptr;
}

void GfxDeviceMetal::DestroySubProgram(Vornish::SubProgram* subProgram)
{
    if (subProgram == nullptr)
        return;
    if (subProgram->m_GpuProgram != nullptr)
    {
        DestroyGpuProgram(subProgram->m_GpuProgram);
        // Cleared before DeleteSubProgram, so the deleted program is no longer reachable through
        // the sub-program.
        subProgram->m_GpuProgram = nullptr;
    }
    Vornish::DeleteSubProgram(subProgram);
}

void GfxDeviceMetal::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        // A program may still be current when it is destroyed. Its slot and the matching
        // parameters are cleared together, so later draws and property updates do not follow a
        // dangling pointer.
        if (m_Programs[stage] == program)
        {
            m_Programs[stage] = nullptr;
            m_Parameters[stage] = nullptr;
        }
    }
    // A later program at the same address must not find this one's pipelines.
    PurgePipelinesNaming(program);
    delete program;
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (auto* metal = dynamic_cast<GpuProgramMetal*>(program))
        metal->SetName(name);
}

void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                          const uint8_t* const* parameterBuffers)
{
    EnsureRenderPass();
    BeginBlock();
    // Two passes are needed: the stages share one block, and EndReserve may move it to another
    // buffer once the total is known. A value written before that could land in a buffer that is
    // not the one bound.
    for (int stage = 0; stage < kShaderStageCount - 1; ++stage)
    {
        m_Programs[stage] = dynamic_cast<GpuProgramMetal*>(programs[stage]);
        m_Parameters[stage] = parameters[stage];
        // Space is reserved for constant buffer 0 only. A stage without one keeps size 0, so
        // ApplyGpuProgram and WriteBuiltinMatrices write nothing for it.
        if (m_Programs[stage] != nullptr && m_Parameters[stage] != nullptr &&
            !m_Parameters[stage]->GetConstantBuffers().empty())
            ReserveBlock(static_cast<ShaderStage>(stage),
                         static_cast<uint32_t>(m_Parameters[stage]->GetConstantBuffers()[0].m_Size));
    }
    EndReserve();
    for (int stage = 0; stage < kShaderStageCount - 1; ++stage)
    {
        if (m_Programs[stage] != nullptr && m_Parameters[stage] != nullptr && parameterBuffers[stage] != nullptr)
            ApplyGpuProgram(*m_Programs[stage], *m_Parameters[stage], parameterBuffers[stage]);
    }
}

void GfxDeviceMetal::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    for (int stage = 0; stage < kShaderStageCount - 1; ++stage)
    {
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr)
            continue;
        std::vector<uint8_t> values;
        // The values take the same stream form that ApplyGpuProgram reads and overwrite parts of
        // the current block. Earlier draws are unaffected, because CarryBlockForward has already
        // moved the block away from the one they bound.
        const_cast<GpuProgramParameters*>(m_Parameters[stage])->PrepareValuesFromSheet(properties, values);
        if (!values.empty())
            ApplyGpuProgram(*m_Programs[stage], *m_Parameters[stage], values.data());
    }
}

namespace
{
// A truncating float-to-half conversion through two 256-entry tables (base
// and shift by the float's exponent), built once.
uint16_t FloatToHalf(float value)
{
    struct Tables
    {
        uint16_t base[256];
        uint8_t shift[256];
        Tables()
        {
            for (int i = 0; i < 256; ++i)
            {
                const int e = i - 127;
                // Below 2^-24 nothing is left, and the shift of 24 clears all 23 mantissa bits, so
                // the result is a signed zero.
                if (e < -24)
                {
                    base[i] = 0;
                    shift[i] = 24;
                }
                else if (e < -14)
                {
                    // Subnormal halves: the implicit leading one becomes an explicit bit and moves
                    // right as the exponent falls. For 2^-15, e is -15 and the base is 0x0400 >> 1
                    // = 0x0200, which is 512 * 2^-24.
                    base[i] = static_cast<uint16_t>(0x0400 >> (-e - 14));
                    shift[i] = static_cast<uint8_t>(-e - 1);
                }
                else if (e <= 15)
                {
                    base[i] = static_cast<uint16_t>((e + 15) << 10);
                    shift[i] = 13;
                }
                else if (e < 128)
                {
                    // Values of 65536 and above do not fit a half and become infinity, with the
                    // mantissa shifted out.
                    base[i] = 0x7C00;
                    shift[i] = 24;
                }
                else
                {
                    // Infinity and NaN: the top ten mantissa bits are kept, so infinity stays
                    // infinity.
                    base[i] = 0x7C00;
                    shift[i] = 13;
                }
            }
        }
    };
    static const Tables tables;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
    // For 1.5 the exponent field is 127, so the base is 0x3C00; the mantissa 0x400000 >> 13 adds
    // 0x0200, giving 0x3E00. Dropped bits are cut off, not rounded.
    return static_cast<uint16_t>(tables.base[exponent] | sign | ((bits & 0x7FFFFF) >> tables.shift[exponent]));
}

// Writes count values converted to the parameter's type; answers the bytes written.
void WriteConverted(uint8_t* destination, const float* values, int count, int32_t type)
{
    // Elements are packed without gaps: 4 bytes for int and float, 2 for half and short, 1 for
    // bool. Integer types truncate toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
    for (int i = 0; i < count; ++i)
    {
        switch (type)
        {
        case kShaderParamInt:
        {
            const int32_t value = static_cast<int32_t>(values[i]);
            std::memcpy(destination + 4 * i, &value, 4);
            break;
        }
        case kShaderParamBool: destination[i] = values[i] != 0.0f ? 1 : 0; break;
        case kShaderParamHalf:
        {
            const uint16_t value = FloatToHalf(values[i]);
            std::memcpy(destination + 2 * i, &value, 2);
            break;
        }
        case kShaderParamShort:
        {
            const int16_t value = static_cast<int16_t>(values[i]);
            std::memcpy(destination + 2 * i, &value, 2);
            break;
        }
        default: std::memcpy(destination + 4 * i, &values[i], 4); break;
        }
    }
}

// Must agree with the element sizes in WriteConverted, since ApplyGpuProgram relies on it to keep
// writes inside the stage's part. Three halves take 6 bytes.
size_t ConvertedSize(int count, int32_t type)
{
    switch (type)
    {
    case kShaderParamBool: return size_t(count);
    case kShaderParamHalf:
    case kShaderParamShort: return 2 * size_t(count);
    default: return 4 * size_t(count);
    }
}

// Moves the caller's pointer forward by four bytes. The memcpy allows the word to start at any
// address.
int32_t ReadWord(const uint8_t*& stream)
{
    int32_t word;
    std::memcpy(&word, stream, sizeof(word));
    stream += sizeof(word);
    return word;
}
} // namespace

const uint8_t* GfxDeviceMetal::ApplyGpuProgram(const GpuProgramMetal& program, const GpuProgramParameters& parameters,
                                               const uint8_t* stream)
{
    constexpr size_t kVectorBytes = 16;
    constexpr size_t kMatrixBytes = 64;
    const ShaderStage stage = program.GetStage();
    uint8_t* block = m_Ring.contents != nullptr ? m_Ring.contents + m_Ring.used + m_Ring.blockOffsets[stage] : nullptr;
    // The stage's own part of the block: a value outside it is a bad record.
    const uint32_t room = m_Ring.blockSizes[stage];

    // The program's own list holds nothing on this device: step over it.
    const std::vector<GpuProgramParameters::ValueParameter>& own = parameters.GetValueParams();
    // Each list in the stream is a run of index and value records ended by index -1. The index
    // decides how far to step, 64 bytes for a matrix and 16 otherwise, so a wrong size here would
    // misread the rest of the stream.
    for (int32_t index = ReadWord(stream); index != -1; index = ReadWord(stream))
    {
        const bool matrix = index >= 0 && static_cast<size_t>(index) < own.size() && own[index].m_IsMatrix != 0;
        stream += matrix ? kMatrixBytes : kVectorBytes;
    }
    const std::vector<GpuProgramParameters::ConstantBuffer>& buffers = parameters.GetConstantBuffers();
    for (size_t b = 0; b < buffers.size(); ++b)
    {
        const std::vector<GpuProgramParameters::ValueParameter>& values = buffers[b].m_ValueParams;
        for (int32_t index = ReadWord(stream); index != -1; index = ReadWord(stream))
        {
            // An unknown index is assumed to carry a vector, so that reading can go on with the
            // next record.
            if (index < 0 || static_cast<size_t>(index) >= values.size())
            {
                stream += kVectorBytes;
                continue;
            }
            const GpuProgramParameters::ValueParameter& parameter = values[static_cast<size_t>(index)];
            alignas(16) float data[16];
            const bool matrix = parameter.m_IsMatrix != 0;
            std::memcpy(data, stream, matrix ? kMatrixBytes : kVectorBytes);
            stream += matrix ? kMatrixBytes : kVectorBytes;
            // A vector takes 16 bytes in the stream whatever its width, but only its used columns
            // are converted. A three-column half at offset 10 writes bytes 10 to 15 and needs a
            // part of at least 16 bytes.
            const int count = matrix ? 16 : std::clamp<int>(parameter.m_ColCount, 1, 4);
            // Only the first constant buffer lives in the block; an offset
            // outside the program's part is a bad record and is skipped.
            if (b != 0 || block == nullptr || parameter.m_Index < 0 ||
                static_cast<size_t>(parameter.m_Index) + ConvertedSize(count, parameter.m_Type) > room)
                continue;
            WriteConverted(block + parameter.m_Index, data, count, parameter.m_Type);
        }
    }
    stream = ApplyTextureBindings(stream, *this, stage);
    // The last list has four-byte values, which are skipped so that the returned pointer stands
    // just past this program's data.
    for (int32_t index = ReadWord(stream); index != -1; index = ReadWord(stream))
        stream += sizeof(uint32_t);
    return stream;
}

void GfxDeviceMetal::WriteBuiltinMatrices(ShaderStage stage)
{
    const GpuProgramParameters* parameters = m_Parameters[stage];
    if (parameters == nullptr || m_Ring.contents == nullptr)
        return;
    uint8_t* block = m_Ring.contents + m_Ring.used + m_Ring.blockOffsets[stage];
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    for (int i = 0; i < kBuiltinInstanceMatrixParamCount; ++i)
    {
        const int32_t offset = parameters->GetBuiltinMatrixParam(i).m_Location;
        // A negative location means the program does not use this matrix. The 64 bytes of a 4x4
        // float matrix must fit the stage's part: offset 192 fits a part of 256 bytes, offset 208
        // does not.
        if (offset < 0 || static_cast<uint32_t>(offset) + 64 > m_Ring.blockSizes[stage])
            continue;
        Matrix4x4f value;
        // By index: model-view-projection, model-view, world, inverse world, transposed
        // model-view, and inverse transposed model-view. The order has to match the parameters'
        // builtin matrix list.
        switch (i)
        {
        case 0: MultiplyMatrices4x4(GetDeviceProjectionMatrix(), worldView, value); break;
        case 1: value = worldView; break;
        case 2: value = m_World; break;
        case 3: InvertMatrix4x4General3D(m_World, value); break;
        case 4:
            value = worldView;
            value.Transpose();
            break;
        default:
            InvertMatrix4x4General3D(worldView, value);
            value.Transpose();
            break;
        }
        std::memcpy(block + offset, &value, 64);
    }
}

void GfxDeviceMetal::BeforeDrawCall()
{
    GetWorldViewMatrix();
    EnsureRenderPass();
    for (int stage = 0; stage < kShaderStageCount - 1; ++stage)
    {
        if (m_Programs[stage] == nullptr)
            continue;
        // The matrices are written into the block before it is bound, and the carry below comes
        // after both stages are bound. Carrying earlier would move m_Ring.used, and the draw would
        // get the copy that later calls overwrite.
        WriteBuiltinMatrices(static_cast<ShaderStage>(stage));
        BindBlock(static_cast<ShaderStage>(stage));
    }
    CarryBlockForward();
}

// --- The constant ring ------------------------------------------------------------------

void GfxDeviceMetal::AcquireRingBuffer()
{
    Ref<Buffer>& buffer = m_Ring.buffers[m_Ring.current];
    const uint32_t lastCompleted = GetLastCompletedFrame();
    // Replaces the buffer if its last frame has not completed, or if it was already used in this
    // frame and has run full. The signed difference survives wrap-around of the counter: last use
    // 2 with last completed 0xFFFFFFFE gives 4, which still counts as pending.
    if (!buffer || static_cast<int32_t>(m_Ring.frameOfLastUse[m_Ring.current] - lastCompleted) > 0 ||
        (buffer && m_Ring.frameOfLastUse[m_Ring.current] == m_FrameIndex))
    {
        // The GPU may still read the old buffer: it is replaced, never waited for.
        buffer = NewBuffer(m_KitDevice.Get(), kRingBufferSize);
        char label[32];
        std::snprintf(label, sizeof(label), "ConstBuffer_%i", static_cast<int>(m_FrameIndex));
        SetLabel(buffer.Get(), label);
    }
    m_Ring.frameOfLastUse[m_Ring.current] = m_FrameIndex;
    m_Ring.contents = GetContents(buffer.Get());
    m_Ring.used = 0;
}

void GfxDeviceMetal::AdvanceRing()
{
    // The acquired buffer is written from its start, so the block layout is cleared too; offsets
    // left from the previous buffer would point at places no longer reserved.
    m_OversizedActive = false;
    m_Ring.current = (m_Ring.current + 1) % kRingBufferCount;
    AcquireRingBuffer();
    std::fill(std::begin(m_Ring.blockOffsets), std::end(m_Ring.blockOffsets), 0u);
    std::fill(std::begin(m_Ring.blockSizes), std::end(m_Ring.blockSizes), 0u);
    m_Ring.blockSize = 0;
    // Oversized blocks go once their frame's command buffer completed.
    const uint32_t lastCompleted = GetLastCompletedFrame();
    // A block last used in frame 7 stays while frame 6 is the last completed one (difference 1)
    // and goes once frame 7 is (difference 0).
    std::erase_if(m_OversizedBlocks, [lastCompleted](const auto& entry) {
        return static_cast<int32_t>(entry.second - lastCompleted) <= 0;
    });
}

void GfxDeviceMetal::BeginBlock()
{
    if (m_OversizedActive)
    {
        // The ring goes on where it was before the oversized block.
        m_OversizedActive = false;
        m_Ring.contents = m_SavedRingContents;
        m_Ring.used = m_SavedRingUsed;
        m_Ring.blockSize = 0;
    }
    // Steps past the current block, so values for the new programs do not overwrite it.
    m_Ring.used += m_Ring.blockSize;
    m_Ring.blockSize = 0;
    std::fill(std::begin(m_Ring.blockOffsets), std::end(m_Ring.blockOffsets), 0u);
    std::fill(std::begin(m_Ring.blockSizes), std::end(m_Ring.blockSizes), 0u);
}

void GfxDeviceMetal::ReserveBlock(ShaderStage stage, uint32_t size)
{
    // A stage starts where the aligned total stands, and the total is then rounded up again. If
    // the alignment were 256, sizes 100 and 300 would get offsets 0 and 256 and a total of 768.
    m_Ring.blockOffsets[stage] = m_Ring.blockSize;
    m_Ring.blockSizes[stage] = size;
    m_Ring.blockSize = (m_Ring.blockSize + size + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
}

void GfxDeviceMetal::EndReserve()
{
    m_Ring.blockSize = (m_Ring.blockSize + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    if (m_Ring.blockSize > kRingBufferSize)
    {
        // No ring buffer holds this block: it gets a buffer of its own, kept
        // until the frame that used it completed.
        Ref<Buffer> buffer = NewBuffer(m_KitDevice.Get(), m_Ring.blockSize);
        SetLabel(buffer.Get(), "ConstBuffer_Oversized_" + std::to_string(++m_OversizedSerial));
        // Saved so that BeginBlock can return to the ring's position for the next set of programs.
        m_SavedRingContents = m_Ring.contents;
        m_SavedRingUsed = m_Ring.used;
        m_Ring.contents = GetContents(buffer.Get());
        m_Ring.used = 0;
        m_OversizedBlocks.emplace_back(buffer, m_FrameIndex);
        m_OversizedActive = true;
        return;
    }
    // A block has to lie in one buffer in one piece, since both stages address it from
    // m_Ring.used. If the rest of the buffer is too short, the block starts at 0 in a new one.
    if (m_Ring.used + m_Ring.blockSize > kRingBufferSize)
        AcquireRingBuffer();
}

void GfxDeviceMetal::BindBlock(ShaderStage stage)
{
    // The current oversized block is the last in the list; EndReserve and CarryBlockForward both
    // append the buffer they switch to.
    Buffer* buffer = m_OversizedActive ? m_OversizedBlocks.back().first.Get() : m_Ring.buffers[m_Ring.current].Get();
    if (stage == kShaderVertex)
        SetVertexBuffer(m_Encoder.Get(), buffer, m_Ring.used + m_Ring.blockOffsets[kShaderVertex], 0);
    else
        SetFragmentBuffer(m_Encoder.Get(), buffer, m_Ring.used + m_Ring.blockOffsets[kShaderFragment], 0);
}

void GfxDeviceMetal::CarryBlockForward()
{
    // Without reserved space there is nothing to copy, and the ring does not move.
    if (m_Ring.blockSize == 0)
        return;
    const uint32_t size = m_Ring.blockSize;
    if (m_OversizedActive)
    {
        // The bound block is never written again: the next draw gets a copy
        // in a buffer of its own.
        Ref<Buffer> copy = NewBufferWithBytes(m_KitDevice.Get(), m_Ring.contents, size);
        SetLabel(copy.Get(), "ConstBuffer_Oversized_" + std::to_string(++m_OversizedSerial));
        // m_Ring.used is still 0 here and the layout is unchanged, so the stage offsets fit the
        // copy as they are.
        m_Ring.contents = GetContents(copy.Get());
        m_OversizedBlocks.emplace_back(copy, m_FrameIndex);
        return;
    }
    // The old buffer stays alive through this reference until the copy is done.
    Ref<Buffer> previous = m_Ring.buffers[m_Ring.current];
    const uint8_t* block = m_Ring.contents + m_Ring.used;
    // The next draw may change only some of the values, so the whole block is copied and the rest
    // keep what they had. AcquireRingBuffer can reset m_Ring.used to 0, so the source address is
    // taken before the move and the target after it.
    m_Ring.used += size;
    if (m_Ring.used + size > kRingBufferSize)
        AcquireRingBuffer();
    std::memmove(m_Ring.contents + m_Ring.used, block, size);
}
} // namespace Nuvra
