/*
 * Turns the engine's device calls into OpenGL and OpenGL ES work, keeping a copy of the state it
 * last sent so that repeated requests need few GL calls. Render state objects are made once per
 * distinct description and can be compared by address, while target, viewport and scissor changes
 * go to the current context's framebuffer manager, which binds them late. A draw passes through
 * BeforeDrawCall, which brings targets, matrices, constant buffers and memory barriers up to date
 * in that order. Textures are found through a map from TextureID to a record with the GL name,
 * kept in step with NativeTextureMap. Initialize has to succeed first, and GL changes made behind
 * the device's back must be followed by InvalidateState, or the cached state would hold back
 * needed calls.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GLES/CapsGLES.h"
#include "Runtime/GfxDevice/GLES/ContextGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/SkinningGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Textures/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace Nuvra
{
namespace
{
// The context argument that SetActiveContext takes as the main context. It is a marker and not a
// pointer, and has to equal ContextMapGLES::kMainContextKey.
constexpr uintptr_t kMainContextValue = 1;
constexpr int32_t kRenderingAPIOpenGLES2 = 2;
constexpr int32_t kRenderingAPIOpenGLES3 = 3;
// Setup flag that makes SetRenderTargets skip its test for unchanged targets. It is needed when
// the surface handles stay the same but the records behind them, the framebuffer or the load
// actions have changed.
constexpr uint32_t kForceRenderTargets = 1u << 4;
// Barrier kinds run from 0 to 12. A kind is both an index into m_LastBarrier and a bit position in
// m_PendingBarriers.
constexpr int32_t kBarrierKindCount = 13;
constexpr int32_t kBarrierTextureFetch = 3;
constexpr int32_t kBarrierTextureUpdate = 7;
constexpr int32_t kBarrierFramebuffer = 9;
// The kinds a draw may issue by itself. Bit 3 (texture fetch) is set, while bits 7 (texture
// update) and 9 (framebuffer) are clear: those two are issued by ForceBarrier just before the
// upload, copy or resolve that needs them.
constexpr uint32_t kBarrierDefaultIssueMask = 0x3C2F;
// Bits of a surface's m_CreateFlags. The whole word is copied into RenderSurfaceGLES::flags, so
// this bit is the same one as kResolveA there, and a new flag must not collide with 0x02, 0x40 or
// 0x80 of that enum.
constexpr uint32_t kSurfaceMipmaps = 1u << 1;
constexpr uint32_t kSurfaceSRGB = 1u << 2;
constexpr uint32_t kSurfaceShadowMap = 1u << 3;
constexpr uint8_t kFullColorMask = 15;
constexpr int32_t kWrapClampGLES = 1;

// Levels 1 to 4 are OpenGL ES; other values count as desktop GL, such as the 6 that
// CreateGfxDeviceGLES passes for the core renderer.
bool IsESLevel(int32_t level)
{
    return level >= 1 && level <= 4;
}

// How many levels of a mip chain (per face) the given bytes hold, at most
// mipCount; 0 when not even the first level fits. Texture data comes from
// files, so its size is checked before the GL reads it.
// A volume's levels shrink in depth too (depth 1 for 2D and cube faces).
int32_t FittingMipCount(const uint8_t* data, size_t available, int32_t width, int32_t height, int32_t format,
                        int32_t mipCount, int32_t faces, int32_t depth = 1)
{
    // Null data or a size that is not positive holds no level at all. The upload methods take the
    // 0 as a reason to report and leave the texture untouched.
    if (data == nullptr || width <= 0 || height <= 0 || depth <= 0)
        return 0;
    const auto textureFormat = static_cast<TextureFormat>(format);
    // The running sum is kept in 64 bits because each level's size is multiplied by its depth and
    // by the face count.
    uint64_t needed = 0;
    int32_t levels = 0;
    // A mipCount of 0 or less still stands for one level, the same reading the callers use when
    // they compare the result with max(mipCount, 1).
    while (levels < std::max(mipCount, 1))
    {
        // At four bytes a pixel a 4x4 image with three levels needs 64, then 80, then 84 bytes.
        // With 80 bytes available the third level does not fit and the result is 2.
        needed += uint64_t{CalculateImageSize(std::max(1, width >> levels), std::max(1, height >> levels),
                                              textureFormat)} *
                  static_cast<uint64_t>(std::max(1, depth >> levels)) * static_cast<uint64_t>(faces);
        if (needed > available)
            break;
        ++levels;
    }
    return levels;
}

// Whether the levels' texels are all one value, byte for byte: then every
// filter, mip level and wrap reads that value. Compressed formats count as
// not uniform (their blocks are not texels).
bool IsUniformImage(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t levels)
{
    // Texels are compared as raw bytes, so the format needs a whole number of bytes for each
    // texel. A format without one counts as not uniform, which merely gives up the cheaper filter.
    const int32_t bytes = GetBytesPerPixel(static_cast<TextureFormat>(format));
    if (data == nullptr || bytes <= 0 || IsCompressedFormat(static_cast<TextureFormat>(format)))
        return false;
    // The levels lie one after another in the data, so one running texel index covers the chain. A
    // 4x4 image with three levels has 16 + 4 + 1 = 21 texels.
    size_t texels = 0;
    for (int32_t level = 0; level < levels; ++level)
        texels += size_t(std::max(1, width >> level)) * size_t(std::max(1, height >> level));
    // Texel 0 is the reference, so the loop starts at 1 and ends at the first difference. Varied
    // images therefore cost little, and just the uniform ones are read to the end.
    for (size_t texel = 1; texel < texels; ++texel)
        if (std::memcmp(data, data + texel * size_t(bytes), size_t(bytes)) != 0)
            return false;
    // With no levels there is nothing to compare, and the loop's success would mean nothing; such
    // an image is not uniform.
    return texels > 0;
}

// The levels argument is what FittingMipCount returned. Callers report before they return or go
// on, so a 0 here means the texture keeps whatever it held.
void ReportShortTextureData(TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount,
                            int32_t levels)
{
    ErrorString(FormatString("Texture %u (%dx%d, format %d): the data holds %d of %d mip levels; %s", texture, width,
                             height, format, levels, std::max(mipCount, 1),
                             levels > 0 ? "the rest are not uploaded" : "nothing is uploaded")
                    .c_str());
}

// The kind tag is checked before the downcast. Null and a program of another kind give the same
// result, so callers have one case to handle: no GLSL program.
GlslGpuProgramGLES* AsGLSL(GpuProgram* program)
{
    if (program == nullptr || program->GetProgramKind() != kGpuProgramKindGLSL)
        return nullptr;
    return static_cast<GlslGpuProgramGLES*>(program);
}

// The renderer kind is checked before the downcast. The three kinds accepted are the ones
// RegisterGfxDeviceGLES registers, so a kind added there has to be added here too.
GfxDeviceGLES* CurrentDeviceGLES()
{
    GfxDevice* device = GetRealGfxDevicePointer();
    if (device == nullptr)
        return nullptr;
    const GfxDeviceRenderer kind = device->GetRenderer();
    if (kind != kGfxRendererOpenGLES20 && kind != kGfxRendererOpenGLES3x && kind != kGfxRendererOpenGLCore)
        return nullptr;
    return static_cast<GfxDeviceGLES*>(device);
}

// The GLSL program types register through one factory: the text of the
// blob is the program's whole GLSL source.
GpuProgram* CreateGlslProgram(int32_t, const void* data, size_t size, void* output)
{
    // A GLSL program is built through the device's GL interface, so without a GLES device there is
    // nothing to build it with and the result is null.
    GfxDeviceGLES* device = CurrentDeviceGLES();
    if (device == nullptr)
        return nullptr;
    auto* created = static_cast<GpuProgramCreateOutput*>(output);
    // The program's constructor takes a parameters object by reference, so a local one stands in
    // when the caller passed no output.
    GpuProgramParameters scratch;
    GpuProgramParameters& parameters = created != nullptr ? created->m_Parameters : scratch;
    const std::string text(static_cast<const char*>(data), size);
    auto* program = new GlslGpuProgramGLES(device->GetApi(), text, parameters, nullptr);
    // A program without a GL name is still returned, but the output's parameter and channel marks
    // are not set. SetShadersThreadable checks the name again and treats such a program as none.
    if (created != nullptr && program->GetProgram() != 0)
    {
        created->m_HasParameters = true;
        created->m_HasChannels = true;
        const ChannelAssigns& channels = program->GetChannels();
        created->m_TargetsMask = channels.GetSlotMask();
        created->m_SourcesMask = channels.GetChannelMask();
        for (int slot = 0; slot < Vornish::ParserSubProgram::kChannelTargetCount; ++slot)
            created->m_ChannelSources[slot] = static_cast<int8_t>(channels.GetChannelForSlot(slot));
    }
    return program;
}
} // namespace

// --- Construction and start-up ------------------------------------------------

namespace
{
// 3 (OpenGL ES 3.1) when the current OpenGL ES 3 context reports 3.1 or
// later, else the requested level.
int32_t LevelOfCurrentContext(int32_t requested)
{
    using GetStringFunction = const GLubyte* (*)(GLenum);
    // The entry point is fetched on its own because m_Api is not initialised yet: the level found
    // here is what m_Api.Init is given.
    auto getString = reinterpret_cast<GetStringFunction>(GetGLESContextGlue().GetProcAddressGLES("glGetString"));
    if (getString == nullptr)
        return requested;
    const char* version = reinterpret_cast<const char*>(getString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // The text "OpenGL ES 3.2" gives 3 and 2 and so level 3, while "OpenGL ES 3.0" keeps the
    // requested level. A desktop version text lacks the prefix, matches no number and keeps the
    // requested level as well.
    if (version == nullptr || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2)
        return requested;
    return major > 3 || (major == 3 && minor >= 1) ? 3 : requested;
}
} // namespace

// The context map gets the address of m_MipmapList, not a copy, so surfaces entered there by a
// framebuffer manager are seen by SetActiveContext. The body makes no GL call; that starts with
// Initialize.
GfxDeviceGLES::GfxDeviceGLES()
{
    m_Contexts.SetMipmapList(&m_MipmapList);
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
}

// Releases GL objects in an order that keeps their users ahead of them. A device that never
// reached m_Initialized returns at once; otherwise the main context and this interface are made
// current first, since the deletes below need both.
GfxDeviceGLES::~GfxDeviceGLES()
{
    if (!m_Initialized)
        return;
    GetGLESContextGlue().ActivateMainContextGLES();
    SetCurrentGLInterfaceGLES(&m_Api);
    // Listeners release what they made on this device while it still works.
    DispatchGfxDeviceEventFromDevice(m_Renderer, kGfxDeviceEventShutdown);
    ReleaseSkinProgramsGLES(m_Api);
    ReleaseDynamicGeometry();
    for (VertexBuffer*& buffer : m_DefaultVertexBuffers)
    {
        DeleteBuffer(buffer);
        buffer = nullptr;
    }
    m_ConstantBuffers.Clear();
    m_VertexDeclarations.Clear();
    // A compute buffer may have a second GL buffer for its counter. The name 0 means that the
    // record has none of that kind.
    for (auto& [id, record] : m_ComputeBuffers)
    {
        if (record.buffer != 0)
            m_Api.DeleteBuffer(record.buffer);
        if (record.counterBuffer != 0)
            m_Api.DeleteBuffer(record.counterBuffer);
    }
    m_ComputeBuffers.clear();
    // Only the main context's array can be deleted here; the others went
    // with their contexts.
    const auto mainArray = m_IndirectVertexArrays.find(GetGLESContextGlue().GetCurrentContextGLES());
    if (mainArray != m_IndirectVertexArrays.end() && mainArray->second != 0)
        m_Api.DeleteVertexArray(mainArray->second);
    m_IndirectVertexArrays.clear();
    // The pool goes after ReleaseSkinProgramsGLES, which hands its buffers back to it.
    DestroyDataBufferPool();
    ReleaseDeviceSamplers(m_Api, m_State);
    // NativeTextureMap can already be gone during shutdown, so its existence is tested before the
    // ID is taken out.
    for (auto& [id, record] : m_Textures)
    {
        if (NativeTextureMap::Exists())
            NativeTextureMap::Unregister(id);
        m_Api.DeleteTexture(record.name);
    }
    m_Textures.clear();
    ReleaseBlitHelperGLES(m_Api);
    // The framebuffer manager's objects go with the context map below.
    if (GetCurrentGLInterfaceGLES() == &m_Api)
        SetCurrentGLInterfaceGLES(nullptr);
}

// Brings the device up in steps that build on each other: native context, entry points, context
// state, default state objects, back buffer, and last a full state reset. A false result can come
// from the context, the entry points or the back buffer surfaces, and CreateGfxDeviceGLES then
// deletes the device.
bool GfxDeviceGLES::Initialize(int32_t apiLevel)
{
    m_Level = apiLevel;
    GLESContextGlue& glue = GetGLESContextGlue();
    // Level 1 asks for an OpenGL ES 2 context and the other levels for an ES 3 one. The context
    // has to exist before anything can be asked of the driver.
    if (!glue.CreateMasterContextGLES(apiLevel == 1 ? kRenderingAPIOpenGLES2 : kRenderingAPIOpenGLES3))
        return false;
    glue.ActivateMainContextGLES();
    // Chosen from the requested level. The later step from 2 to 3 does not matter here, since both
    // give the ES 3 renderer kind.
    m_Renderer = apiLevel == 1 ? kGfxRendererOpenGLES20
                               : (IsESLevel(apiLevel) ? kGfxRendererOpenGLES3x : kGfxRendererOpenGLCore);

    // An OpenGL ES 3 context may be newer than 3.0; the level follows what
    // the driver made, so compute and indirect draws come with 3.1.
    if (apiLevel == 2)
        apiLevel = LevelOfCurrentContext(apiLevel);
    m_Api.Init(apiLevel);
    // Two functions found in every GL version serve as the test that loading worked at all.
    // Without them no later call could run.
    if (m_Api.m_Functions.glGetString == nullptr || m_Api.m_Functions.glClear == nullptr)
    {
        ErrorString("OpenGL ES device: the GL entry points could not be loaded");
        return false;
    }
    // From here m_Level is the level the interface settled on, not the one requested. DrawBuffers
    // and SetStereoTarget depend on it.
    m_Level = m_Api.apiLevel;
    // Set as soon as GL is usable, so that the destructor releases what the following steps create
    // even when one of them returns false.
    m_Initialized = true;

    // The context map starts with no current context, and CurrentFramebufferManager dereferences
    // that pointer. This has to come before the first use of the framebuffer manager.
    SetActiveContext(reinterpret_cast<void*>(kMainContextValue));
    PrintConsole("OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    const GraphicsCaps& caps = GetGraphicsCaps();
    PrintConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsESLevel(m_Level) ? " ES " : " ",
                 caps.glMajorVersion, caps.glMinorVersion);

    // Depth writing off and compare function 0, which SetDepthState reads as the test being
    // disabled. ResetStateCache takes this object as the state GL is left in after a reset.
    m_DefaultDepth = static_cast<const DepthStateGLES*>(CreateDepthState(GfxDepthState{false, 0}));
    GfxBlendState noColor;
    noColor.m_RenderTargetWriteMask = 0;
    // SetBlendState puts this one object in place of every state with an empty write mask, so
    // going from one such state to another sends nothing.
    m_NoColorWriteBlend = static_cast<const BlendStateGLES*>(CreateBlendState(noColor));

    // The back buffer is the default framebuffer the platform layer gives,
    // as large as the viewport a new context starts with.
    GLint viewport[4] = {};
    GLES_CALL(m_Api, glGetIntegerv)(GL_VIEWPORT, viewport);
    GfxDevice::SetBackBufferSurfaces(nullptr, nullptr);
    for (RenderSurfaceHandle surface : {m_BackBufferColor, m_BackBufferDepth})
    {
        if (surface == nullptr)
            return false;
        surface->m_Width = viewport[2];
        surface->m_Height = viewport[3];
        surface->m_Samples = 1;
        surface->m_VolumeDepth = 1;
        surface->m_Dimension = kTexDim2D;
        RenderSurfaceGLES& gles = *GLESPart(surface);
        gles = RenderSurfaceGLES();
        gles.width = viewport[2];
        gles.height = viewport[3];
        gles.isColor = surface->m_ColorSurface;
        gles.hasStencil = surface->m_ColorSurface == 0 ? 1 : 0;
    }
    m_BackBufferColor->m_ColorSurface = 1;
    GLESPart(m_BackBufferColor)->isColor = 1;
    // Framebuffer 0 is the window's own framebuffer in GL. The targets set here stay pending until
    // the first flush.
    ServeBackBufferFrom(0);

    // SetActiveContext reset the cache above, but before m_DefaultDepth was made. This second
    // reset records the real default depth state and makes the matrices dirty.
    InvalidateState();
    m_IsRecording = 0;
    SetGlobalDepthBias(0.0f, 0.0f);
    // Zero stamps match a texture that no shader has written, because ForceBarrier returns when
    // the write stamp is not greater than the barrier's.
    std::fill(std::begin(m_LastBarrier), std::end(m_LastBarrier), 0);
    DispatchGfxDeviceEventFromDevice(m_Renderer, kGfxDeviceEventInitialized);
    return true;
}

void* GfxDeviceGLES::GetContextObject()
{
    return GetGLESContextGlue().GetCurrentContextGLES();
}

void GfxDeviceGLES::NotifyThreadingMode(bool) {}
void GfxDeviceGLES::SetFramebufferSRGB(bool) {}

// --- Life cycle and global state -------------------------------------------------

void GfxDeviceGLES::ResetStateCache()
{
    // The interface puts GL into its reset state first; the fields below are then set to match. A
    // cached value that disagreed with GL would make a later setter skip a call that is needed.
    m_Api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
    for (DeviceTextureUnitGLES& unit : m_State.units)
    {
        // The stale marker stands in for a real name, so no texture is assumed to be bound to the
        // unit and the next bind is not mistaken for a repeat.
        unit.texture = kGLESStale;
        unit.dimension = kTexDimCube;
        unit.samplerKind = kDeviceSamplerKindNone;
    }
    m_State.unitsInUse = 0;
    m_State.activeUnit = m_Api.GetActiveTextureUnit();
    m_CurrentProgram = nullptr;
    m_CurrentParameters = nullptr;
    // No ordinary reference equals -1, so the next SetStencilState gets past its early return even
    // when it passes the default state object.
    m_CurrentStencilRef = -1;
    m_InvertedWinding = false;
    m_SRGBWrite = false;
    // What the API layer's reset left GL with.
    m_CurrentDepth = m_DefaultDepth;
    // Creating from a default description returns the shared record for it. A later request for
    // the same description then compares equal by address and is skipped.
    m_CurrentBlend = static_cast<const BlendStateGLES*>(CreateBlendState(GfxBlendState{}));
    m_CurrentStencil = static_cast<const StencilStateGLES*>(CreateStencilState(GfxStencilState{}));
    m_CurrentRaster = static_cast<const RasterStateGLES*>(CreateRasterState(GfxRasterState{}));
    m_AppliedRaster = GfxRasterState{};
    m_ScissorEnabled = false;
}

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    // Uniform values may be out of date after outside work, so the next draw sends the built-in
    // matrices again.
    m_MatrixDirty = kAllMatricesDirty;
    m_WorldViewValid = false;
    ResetStateCache();
    // ResetStateCache has cleared m_InvertedWinding but does not touch m_InvertCulling, so the
    // front face is worked out again from the two.
    GLES_CALL(m_Api, glFrontFace)(m_InvertedWinding == (m_InvertCulling != 0) ? GL_CW : GL_CCW);
    // The manager binds its targets again and resends viewport and scissor, which GL may no longer
    // hold.
    GetFramebuffers().InvalidateTargets();
}

void GfxDeviceGLES::BeginExternalRendering()
{
    // The outside code draws into whatever is bound and does not go through BeforeDrawCall, so a
    // pending target change has to reach GL now.
    GetFramebuffers().FlushPendingTargets();
}

void GfxDeviceGLES::EndExternalRendering()
{
    // Outside code may have changed GL state of many kinds, so the whole cache is given up and not
    // just parts of it.
    InvalidateState();
}

int32_t GfxDeviceGLES::GetAPILevel() const
{
    return GetGraphicsCaps().apiLevel;
}

void GfxDeviceGLES::SetInvertProjection(bool) {}

void GfxDeviceGLES::BlendBarrier()
{
    // With coherent advanced blending the driver orders overlapping draws itself. Where blending
    // is advanced but not coherent, a barrier is needed between draws that overlap.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasAdvancedBlend && !caps.hasAdvancedBlendCoherent && m_Api.m_Functions.glBlendBarrier != nullptr)
        GLES_CALL(m_Api, glBlendBarrier)();
}

// GL clears obey the write masks, so each requested part first opens its mask through an ordinary
// state object. Those states stay current after the clear, and the next draw has to set its own.
void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    if ((clearFlags & kGfxClearColor) != 0 && m_CurrentBlend != nullptr)
    {
        // The rest of the current blend state is kept and just the mask is opened. On a target
        // without storage SetBlendState still falls back to the state that writes no colour.
        GfxBlendState full = m_CurrentBlend->m_SourceState;
        full.m_RenderTargetWriteMask = kFullColorMask;
        SetBlendState(CreateBlendState(full));
    }
    // GL clears depth only through an open depth write mask.
    if ((clearFlags & kGfxClearDepth) != 0 && m_CurrentDepth != nullptr)
    {
        GfxDepthState writing = m_CurrentDepth->m_SourceState;
        writing.m_DepthWrite = true;
        SetDepthState(CreateDepthState(writing));
    }
    if ((clearFlags & kGfxClearStencil) != 0 && m_CurrentStencil != nullptr)
    {
        GfxStencilState writing = m_CurrentStencil->m_SourceState;
        writing.m_WriteMask = 255;
        GetRealGfxDevice().SetStencilState(CreateStencilState(writing), m_CurrentStencilRef);
    }
    // The flags go on as the manager's mask, where bit 0 is colour, bit 1 depth and bit 2 stencil;
    // the AND drops bits outside the three.
    const float values[4] = {color.r, color.g, color.b, color.a};
    GetFramebuffers().Clear(clearFlags & kGfxClearAll, values, depth, stencil);
}

// --- Render state objects ------------------------------------------------------

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    // Equal descriptions share one record, and its address is the identity that SetBlendState
    // compares. A record must therefore not move or go away while it may still be current. The GL
    // values are translated once, when the record is new.
    auto [it, inserted] = m_BlendStates.try_emplace(state);
    BlendStateGLES& record = it->second;
    if (inserted)
    {
        record.m_SourceState = state;
        GLESBlendDesc desc{};
        desc.writeMask = state.m_RenderTargetWriteMask;
        desc.srcColor = state.m_SourceBlend;
        desc.dstColor = state.m_DestinationBlend;
        desc.srcAlpha = state.m_SourceBlendAlpha;
        desc.dstAlpha = state.m_DestinationBlendAlpha;
        desc.colorOp = state.m_BlendOperation;
        desc.alphaOp = state.m_BlendOperationAlpha;
        record.gl = GLTranslationGLES::TranslateBlend(desc);
        // Source one and destination zero for colour and alpha is no blending.
        record.blendEnabled = !(state.m_SourceBlend == 1 && state.m_DestinationBlend == 0 &&
                                state.m_SourceBlendAlpha == 1 && state.m_DestinationBlendAlpha == 0);
    }
    return &record;
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    auto [it, inserted] = m_DepthStates.try_emplace(state);
    if (inserted)
    {
        it->second.m_SourceState = state;
        // The compare function is limited to 0 to 8 before translation, so a 12 is translated as
        // 8. SetDepthState reads the unclamped value when it tests for 0.
        it->second.glFunction = GLTranslationGLES::GetCompareFunction(std::clamp<int32_t>(state.m_DepthFunction, 0, 8));
    }
    return &it->second;
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    auto [it, inserted] = m_StencilStates.try_emplace(state);
    if (inserted)
    {
        it->second.m_SourceState = state;
        // The record keeps the stencil description in the interface's own form, so setting the
        // state later passes a pointer and translates nothing.
        GLESStencilDesc& desc = it->second.desc;
        desc = GLESStencilDesc{};
        desc.enabled = state.m_StencilEnable ? 1 : 0;
        desc.readMask = state.m_ReadMask;
        desc.writeMask = state.m_WriteMask;
        desc.frontFunc = state.m_FrontFunction;
        desc.frontPass = state.m_FrontPass;
        desc.frontFail = state.m_FrontFail;
        desc.frontDepthFail = state.m_FrontDepthFail;
        desc.backFunc = state.m_BackFunction;
        desc.backPass = state.m_BackPass;
        desc.backFail = state.m_BackFail;
        desc.backDepthFail = state.m_BackDepthFail;
    }
    return &it->second;
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    auto [it, inserted] = m_RasterStates.try_emplace(state);
    // No GL values are prepared here, because the effective raster state also depends on the
    // user's depth bias and the forced cull mode. SetRasterState works those in at the time of
    // use.
    if (inserted)
        it->second.m_SourceState = state;
    return &it->second;
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    if (state == nullptr)
        return;
    const auto* blend = static_cast<const BlendStateGLES*>(state);
    // A depth-only target takes no colour writes.
    const RenderSurfaceHandle first = m_ActiveColor[0];
    // The masking depends on the target that is active now, so a blend state set before a target
    // change is not looked at again by that change.
    if (first != nullptr && !GLESPart(first)->HasStorage() && blend->m_SourceState.m_RenderTargetWriteMask != 0)
    {
        GfxBlendState masked = blend->m_SourceState;
        masked.m_RenderTargetWriteMask = 0;
        blend = static_cast<const BlendStateGLES*>(CreateBlendState(masked));
    }
    // States with an empty write mask differ in nothing that reaches a colour buffer, so they are
    // folded into one object before the comparison below.
    if (blend->m_SourceState.m_RenderTargetWriteMask == 0 && m_NoColorWriteBlend != nullptr)
        blend = m_NoColorWriteBlend;
    if (blend == m_CurrentBlend)
        return;
    ApplyBlendState(*blend);
}

// Sends just the parts that differ from m_CurrentBlend; with no current state every part is sent.
// Call it through SetBlendState, which has already dealt with empty masks and repeats.
void GfxDeviceGLES::ApplyBlendState(const BlendStateGLES& state)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const BlendStateGLES* current = m_CurrentBlend;
    const GLESBlendRecord& next = state.gl;
    if (current == nullptr || current->gl.desc.writeMask != next.desc.writeMask)
    {
        const uint32_t mask = next.desc.writeMask;
        // The engine's mask has red in bit 3, green in bit 2, blue in bit 1 and alpha in bit 0. A
        // mask of 8 writes red alone, and 15 writes the four channels.
        GLES_CALL(m_Api, glColorMask)((mask >> 3) & 1, (mask >> 2) & 1, (mask >> 1) & 1, mask & 1);
    }
    if (state.blendEnabled)
    {
        m_Api.Enable(kGLESBlend);
        if (current == nullptr || !current->blendEnabled || current->gl.srcColor != next.srcColor ||
            current->gl.dstColor != next.dstColor || current->gl.srcAlpha != next.srcAlpha ||
            current->gl.dstAlpha != next.dstAlpha)
            GLES_CALL(m_Api, glBlendFuncSeparate)(next.srcColor, next.dstColor, next.srcAlpha, next.dstAlpha);
        if (current == nullptr || !current->blendEnabled || current->gl.colorEquation != next.colorEquation ||
            current->gl.alphaEquation != next.alphaEquation)
        {
            // Bit 1 of the mode marks an advanced equation and bit 0 a minimum or maximum. Either
            // one is sent just where the driver has it; otherwise GL keeps the equation it had.
            const bool advanced = (next.mode & 2) != 0;
            const bool minMax = (next.mode & 1) != 0;
            if (advanced)
            {
                // Advanced equations hold for colour and alpha together, and GL accepts them
                // through glBlendEquation but not through the separate form.
                if (caps.hasAdvancedBlend)
                    GLES_CALL(m_Api, glBlendEquation)(next.colorEquation);
            }
            else if (!minMax || caps.hasBlendMinMax)
            {
                GLES_CALL(m_Api, glBlendEquationSeparate)(next.colorEquation, next.alphaEquation);
            }
        }
    }
    else
    {
        m_Api.Disable(kGLESBlend);
    }
    if (state.m_SourceState.m_AlphaToMask)
        m_Api.Enable(kGLESSampleAlphaToCoverage);
    else
        m_Api.Disable(kGLESSampleAlphaToCoverage);
    // A disabled state leaves GL's factors as they were, so an enabled state
    // after it always sends its own (the tests above).
    m_CurrentBlend = &state;
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr)
        return;
    const auto* depth = static_cast<const DepthStateGLES*>(state);
    if (depth == m_CurrentDepth)
        return;
    const GfxDepthState& next = depth->m_SourceState;
    if (m_CurrentDepth == nullptr || m_CurrentDepth->m_SourceState.m_DepthFunction != next.m_DepthFunction)
    {
        // Function 0 means that the depth test is off. GL then writes no depth either, whatever
        // the depth mask says, although a clear still obeys the mask.
        if (next.m_DepthFunction == 0)
        {
            m_Api.Disable(kGLESDepthTest);
        }
        else
        {
            m_Api.Enable(kGLESDepthTest);
            GLES_CALL(m_Api, glDepthFunc)(depth->glFunction);
        }
    }
    // The mask is compared on its own, so a change of the write flag alone does not resend the
    // function.
    if (m_CurrentDepth == nullptr || m_CurrentDepth->m_SourceState.m_DepthWrite != next.m_DepthWrite)
        GLES_CALL(m_Api, glDepthMask)(next.m_DepthWrite ? GL_TRUE : GL_FALSE);
    m_CurrentDepth = depth;
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    if (state == nullptr)
        return;
    const auto* stencil = static_cast<const StencilStateGLES*>(state);
    // Both the object and the reference have to match, since the reference is not part of the
    // shared state object.
    if (stencil == m_CurrentStencil && stencilRef == m_CurrentStencilRef)
        return;
    m_Api.SetStencilState(&stencil->desc, stencilRef);
    m_CurrentStencil = stencil;
    m_CurrentStencilRef = stencilRef;
}

// There is no early return for an unchanged object, because the user's bias or the forced cull
// mode can change while the object stays the same. SetForceCullMode relies on this when it sets
// the current state again.
void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    if (state == nullptr)
        return;
    m_CurrentRaster = static_cast<const RasterStateGLES*>(state);
    GfxRasterState effective = m_CurrentRaster->m_SourceState;
    // The user's bias is added to the state's own. The constant part is cut to a whole number: a
    // state bias of 2 with a user bias of 1.7 gives 3.
    if (m_UserDepthBias != 0.0f || m_UserSlopeDepthBias != 0.0f)
    {
        effective.m_DepthBias += static_cast<int32_t>(m_UserDepthBias);
        effective.m_SlopeScaledDepthBias += m_UserSlopeDepthBias;
    }
    // A negative forced mode means that none is forced, so mode 0 can be forced like the others.
    if (m_ForceCullMode >= 0)
        effective.m_CullMode = m_ForceCullMode;
    ApplyRasterState(effective);
}

void GfxDeviceGLES::ApplyRasterState(const GfxRasterState& description)
{
    m_Api.SetCullMode(description.m_CullMode);
    // The comparison is with the values last applied, user bias included, and not with the state
    // object. Two objects with the same effective bias cause no GL call here.
    if (description.m_DepthBias != m_AppliedRaster.m_DepthBias ||
        description.m_SlopeScaledDepthBias != m_AppliedRaster.m_SlopeScaledDepthBias)
    {
        // The offset is switched on when either part is not zero. GL takes the slope factor first
        // and the constant units second, so bias 2 with slope 1.5 becomes (1.5, 2).
        const bool offset = description.m_DepthBias != 0 || description.m_SlopeScaledDepthBias != 0.0f;
        if (offset)
        {
            m_Api.Enable(kGLESPolygonOffsetFill);
            GLES_CALL(m_Api, glPolygonOffset)(description.m_SlopeScaledDepthBias,
                                              static_cast<float>(description.m_DepthBias));
        }
        else
        {
            m_Api.Disable(kGLESPolygonOffsetFill);
        }
    }
    m_AppliedRaster = description;
}

void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
}

bool GfxDeviceGLES::GetSRGBWrite()
{
    return false;
}

// Inverted culling and inverted winding cancel out. The front face is clockwise when both are off
// or both are on, and counter-clockwise when just one is on; SetInvertedWinding and
// InvalidateState keep the same rule.
void GfxDeviceGLES::SetInvertCulling(bool invert)
{
    m_InvertCulling = invert ? 1 : 0;
    GLES_CALL(m_Api, glFrontFace)(m_InvertedWinding == invert ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetInvertedWinding(bool inverted)
{
    m_InvertedWinding = inverted;
    GLES_CALL(m_Api, glFrontFace)(inverted == (m_InvertCulling != 0) ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetForceCullMode(int32_t cullMode)
{
    m_ForceCullMode = cullMode;
    // The current object is set again so that the new mode takes effect now. Before a first raster
    // state there is nothing to reapply, and the mode is picked up by the next SetRasterState.
    if (m_CurrentRaster != nullptr)
        SetRasterState(m_CurrentRaster);
}

void GfxDeviceGLES::SetWireframe(bool) {}

bool GfxDeviceGLES::GetWireframe() const
{
    return false;
}

// --- Transforms ------------------------------------------------------------------

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // Nothing is sent here. The dirty bit and the cleared flag leave the products to
    // GetWorldViewMatrix and UploadBuiltinMatrices, so several changes between two draws cost one
    // upload.
    m_World = matrix;
    m_MatrixDirty |= kWorldDirty;
    m_WorldViewValid = false;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.m_Matrices[kShaderMatView] = matrix;
    // The view-projection product is made here from the projection known at this moment, so set
    // the projection before the view.
    MultiplyMatrices4x4(m_BuiltinParamValues.m_Matrices[kShaderMatProjection], matrix,
                        m_BuiltinParamValues.m_Matrices[kShaderMatViewProjection]);
    // A new view resets the world matrix to identity. Callers have to set the world matrix after
    // the view, or it is lost.
    m_World.SetIdentity();
    m_MatrixDirty |= kWorldDirty | kViewDirty;
    m_WorldViewValid = false;
}

// The matrix is stored twice: as given, for GetProjectionMatrix and the model-view-projection
// product, and through GetBuiltinDeviceProjection. It does not invalidate the world-view product,
// which has no projection in it.
void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    GetBuiltinDeviceProjection() = matrix;
    m_MatrixDirty |= kProjectionDirty;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix()
{
    // The product is made on first use and kept until SetWorldMatrix or SetViewMatrix clears the
    // flag.
    if (!m_WorldViewValid)
    {
        MultiplyMatrices4x4(m_BuiltinParamValues.m_Matrices[kShaderMatView], m_World, m_WorldView);
        m_WorldViewValid = true;
    }
    return m_WorldView;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldMatrix() const
{
    return m_World;
}

const Matrix4x4f& GfxDeviceGLES::GetViewMatrix() const
{
    return m_BuiltinParamValues.m_Matrices[kShaderMatView];
}

const Matrix4x4f& GfxDeviceGLES::GetProjectionMatrix() const
{
    return m_Projection;
}

const Matrix4x4f& GfxDeviceGLES::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.m_Matrices[kShaderMatProjection];
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    // The device keeps its own copy besides the manager's. SetActiveContext sends it to the
    // manager of another context, which knows nothing of this one.
    m_Viewport = rect;
    GetFramebuffers().SetViewport(rect);
}

RectInt GfxDeviceGLES::GetViewport() const
{
    return m_Viewport;
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    // The rectangle is stored even though the manager gets it as well, because SetActiveContext
    // has to hand it to the next context's manager.
    m_Scissor = rect;
    if (!m_ScissorEnabled)
    {
        m_Api.Enable(kGLESScissorTest);
        m_ScissorEnabled = true;
    }
    GetFramebuffers().SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    m_Api.Disable(kGLESScissorTest);
    m_ScissorEnabled = false;
}

bool GfxDeviceGLES::IsScissorEnabled() const
{
    return m_ScissorEnabled;
}

RectInt GfxDeviceGLES::GetScissorRect() const
{
    return m_Scissor;
}

// --- Textures, programs and their parameters -----------------------------------

const TextureRecordGLES* GfxDeviceGLES::FindTextureRecord(TextureID texture) const
{
    const auto found = m_Textures.find(texture);
    return found != m_Textures.end() ? &found->second : nullptr;
}

// Returns the record for the ID and makes sure that it has a usable GL name. The dimension is
// stored just when the name is new, so a caller that needs another dimension on an existing record
// writes it itself, as UploadTextureCube does.
TextureRecordGLES& GfxDeviceGLES::GetOrCreateTextureRecord(TextureID texture, int32_t dimension)
{
    TextureRecordGLES& record = m_Textures[texture];
    // A fresh map entry has no GL name yet, and a stale one no longer stands for a texture; both
    // get a name here.
    if (record.name == 0 || record.name == kGLESStale)
    {
        // A name another part of the layer registered (a render surface's
        // texture) is adopted, not replaced.
        const auto registered =
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(texture)));
        record.name = registered != 0 ? registered : m_Api.CreateTextureName();
        record.dimension = dimension;
        NativeTextureMap::Register(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(record.name)));
    }
    return record;
}

// Issues a barrier at once, for GL work that does not pass through BeforeDrawCall. With a write
// stamped 5, a last barrier of 3 and the counter at 6, the barrier is issued and stamped 6 and the
// counter goes to 7. A second call for the same write returns early, as 5 is not greater than 6.
void GfxDeviceGLES::ForceBarrier(int32_t kind, uint64_t lastWrite)
{
    if (lastWrite <= m_LastBarrier[kind])
        return;
    if (GetGraphicsCaps().hasComputeShaders && m_Api.m_Functions.glMemoryBarrier != nullptr)
        GLES_CALL(m_Api, glMemoryBarrier)(GLTranslationGLES::GetMemoryBarrierBit(kind));
    m_LastBarrier[kind] = m_BarrierCounter++;
    // The barrier just issued also serves a draw that was waiting for this kind, so its pending
    // bit is cleared.
    m_PendingBarriers &= ~(1u << kind);
}

void GfxDeviceGLES::BindTextureForSetup(uint32_t name, int32_t dimension)
{
    // The layer's own binds may have moved the active unit.
    m_State.activeUnit = m_Api.GetActiveTextureUnit();
    // The bind goes through DeviceSetTexture so that m_State keeps matching GL. The unit's own
    // sampler kind is passed back, so that setup does not change which sampler the unit uses.
    DeviceSetTexture(m_Api, m_State, name, dimension, m_State.activeUnit, m_State.units[m_State.activeUnit].samplerKind);
}

void GfxDeviceGLES::SetTextures(ShaderStage, int32_t count, const GfxTextureBinding* bindings)
{
    // The limit is the smaller of what the driver offers and what m_State has room for. Bindings
    // outside it are skipped without an error.
    const int32_t units = std::min(GetGraphicsCaps().maxTextureUnits, kGLESMaxTextureUnits);
    m_State.activeUnit = m_Api.GetActiveTextureUnit();
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        if (binding.m_TextureUnit < 0 || binding.m_TextureUnit >= units)
            continue;
        uint32_t name = 0;
        int32_t dimension = kTexDim2D;
        if (const TextureRecordGLES* record = FindTextureRecord(binding.m_TextureID))
        {
            name = record->name;
            dimension = record->dimension;
            // The barrier is just noted here and issued by BeforeDrawCall, so several written
            // textures share one GL call. A texture without writes since the last fetch barrier
            // adds nothing.
            if (record->lastRandomWrite > m_LastBarrier[kBarrierTextureFetch])
                m_PendingBarriers |= 1u << kBarrierTextureFetch;
        }
        else
        {
            // A texture registered elsewhere may have no record. Its name then comes from
            // NativeTextureMap, and it is bound as a 2D texture.
            name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(binding.m_TextureID)));
        }
        // Indices 0 to 3 choose one of the device's samplers. Any other index, such as the -1 used
        // for new colour surfaces, chooses none of them.
        const int32_t samplerKind = binding.m_SamplerIndex >= 0 && binding.m_SamplerIndex < 4
                                        ? binding.m_SamplerIndex
                                        : kDeviceSamplerKindNone;
        DeviceSetTexture(m_Api, m_State, name == kGLESStale ? 0 : name, dimension, binding.m_TextureUnit,
                         samplerKind);
    }
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                                     int32_t anisotropy, float mipBias, bool sRGB, uint32_t)
{
    // Other dimensions are ignored before a record is made for them.
    if (dimension != kTexDim2D && dimension != kTexDim3D && dimension != kTexDimCube)
        return;
    TextureRecordGLES& record = GetOrCreateTextureRecord(texture, dimension);
    // The values are kept in the record because an upload can switch the uniform mark later, and
    // ApplyTextureSampling then has to send them again.
    record.filter = filter;
    record.wrap = wrap;
    record.anisotropy = anisotropy;
    record.mipBias = mipBias;
    record.sampledSRGB = sRGB;
    ApplyTextureSampling(record);
}

void GfxDeviceGLES::ApplyTextureSampling(const TextureRecordGLES& record)
{
    // With a negative filter there are no sampling values to send, so the texture is not even
    // bound.
    if (record.filter < 0)
        return;
    BindTextureForSetup(record.name, record.dimension);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A uniform image reads the same through a point filter as through any
    // other, exactly; anisotropy has nothing to widen there either.
    const int32_t filter = record.uniform ? 0 : record.filter;
    const int32_t anisotropy = record.uniform ? 1 : record.anisotropy;
    // The last argument is 0 to decode sRGB when sampling, 1 to read the stored values, and 2
    // where the driver has no such control. Mip filtering depends on the record having more than
    // one level.
    m_Api.SetTextureSampling(record.dimension, filter, record.wrap, anisotropy, record.mipCount > 1, 2,
                             record.mipBias, caps.hasSRGBDecode ? (record.sampledSRGB ? 0 : 1) : 2);
}

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (m_CurrentProgram == nullptr || m_CurrentParameters == nullptr)
        return;
    std::vector<uint8_t> values;
    // The sheet is turned into the same packed form that SetShadersThreadable receives, so both
    // ways end in ApplyGpuProgramGLES. An empty result leaves the program as it is.
    const_cast<GpuProgramParameters*>(m_CurrentParameters)->PrepareValuesFromSheet(properties, values);
    if (!values.empty())
        ApplyGpuProgramGLES(*this, *m_CurrentProgram, *m_CurrentParameters, values.data(), &m_ConstantBuffers);
}

GpuProgram* GfxDeviceGLES::CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output)
{
    return CreateGpuProgramForType(programType, blob, blobSize, output);
}

bool GfxDeviceGLES::IsShaderActive(ShaderStage stage) const
{
    // One linked GL program carries the stages, so each question is answered by the current
    // program, and without one no stage is active.
    if (m_CurrentProgram == nullptr)
        return false;
    switch (stage)
    {
    case kShaderVertex: return m_CurrentProgram->HasStage(kGlslSlotVertex);
    case kShaderFragment: return m_CurrentProgram->HasStage(kGlslSlotFragment);
    case kShaderGeometry: return m_CurrentProgram->HasStage(kGlslSlotGeometry);
    case kShaderHull: return m_CurrentProgram->HasStage(kGlslSlotHull);
    case kShaderDomain: return m_CurrentProgram->HasStage(kGlslSlotDomain);
    default: return false;
    }
}

void GfxDeviceGLES::DestroySubProgram(Vornish::SubProgram* subProgram)
{
    if (subProgram == nullptr)
        return;
    if (subProgram->m_GpuProgram != nullptr)
    {
        DestroyGpuProgram(subProgram->m_GpuProgram);
        // The pointer is cleared before the sub-program itself is deleted, so nothing is left in
        // it that points to the destroyed program.
        subProgram->m_GpuProgram = nullptr;
    }
    Vornish::DeleteSubProgram(subProgram);
}

void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    // SetShadersThreadable compares program addresses. A new program may be given the address of
    // this one, and a pointer left here would make it look already current.
    if (program == m_CurrentProgram)
    {
        m_CurrentProgram = nullptr;
        m_CurrentParameters = nullptr;
    }
    delete program;
}

void GfxDeviceGLES::RegisterConstantBuffer(int32_t nameID, int32_t size)
{
    m_ConstantBuffers.AddBuffer(nameID, size);
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                         const uint8_t* const* parameterBuffers)
{
    // The vertex entry holds the whole GLSL program with its other stages; the entries for other
    // stages are not read.
    GlslGpuProgramGLES* program = AsGLSL(programs[kShaderVertex]);
    if (program == nullptr || program->GetProgram() == 0 || parameters[kShaderVertex] == nullptr)
    {
        m_CurrentProgram = nullptr;
        m_CurrentParameters = nullptr;
        // Without a usable program, program 0 is bound, so that a later draw does not run with the
        // previous one.
        DeviceSetProgram(m_Api, m_State, 0, false, 0);
        return;
    }
    DeviceSetProgram(m_Api, m_State, program->GetProgram(), program->HasTessellation(),
                     program->GetTessellationOutputVertices());
    // Uniform values belong to the GL program object, so this program may still hold matrices from
    // its last use. They are marked dirty even though the matrices themselves did not change.
    if (program != m_CurrentProgram)
        m_MatrixDirty = kAllMatricesDirty;
    m_CurrentProgram = program;
    // The pointer is kept for UploadBuiltinMatrices and SetShaderPropertiesCopied, so the
    // parameters have to outlive their time as the current ones.
    m_CurrentParameters = parameters[kShaderVertex];
    if (parameterBuffers[kShaderVertex] != nullptr)
        ApplyGpuProgramGLES(*this, *program, *m_CurrentParameters, parameterBuffers[kShaderVertex],
                            &m_ConstantBuffers);
}

// --- Buffers and drawing -------------------------------------------------------------

IndexBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    // The caller gives the buffer back through DeleteBuffer, which unregisters it and frees it
    // with the same memory label.
    IndexBuffer* buffer = NUVRA_NEW(IndexBufferGLES, kMemGfxDevice)();
    RegisterBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    VertexBuffer* buffer = NUVRA_NEW(VertexBufferGLES, kMemGfxDevice)();
    RegisterBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                                 uint32_t)
{
    if (buffer == nullptr)
        return;
    // The kind tag picks the class for the cast, and whatever is not an index buffer is treated as
    // a vertex buffer. The other buffer methods follow the same rule, so a third kind would need a
    // change in each.
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        static_cast<IndexBufferGLES*>(buffer)->UpdateBuffer(usage, mode, size, data);
    else
        static_cast<VertexBufferGLES*>(buffer)->UpdateBuffer(usage, mode, size, data);
}

// Opens a range for writing and returns the memory for it, or null for a null buffer.
// EndBufferWrite closes it with the number of bytes really written.
void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    if (buffer == nullptr)
        return nullptr;
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        return static_cast<IndexBufferGLES*>(buffer)->BeginWrite(offset, size);
    return static_cast<VertexBufferGLES*>(buffer)->BeginWrite(offset, size);
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, uint32_t writtenSize)
{
    if (buffer == nullptr)
        return;
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        static_cast<IndexBufferGLES*>(buffer)->EndWrite(writtenSize);
    else
        static_cast<VertexBufferGLES*>(buffer)->EndWrite(writtenSize);
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // The buffer leaves the device's list while it is still a complete object. It is then deleted
    // by its exact class, chosen from the kind tag.
    UnregisterBuffer(buffer);
    if (buffer->GetKind() == GfxBuffer::kIndexBuffer)
        NUVRA_DELETE(static_cast<IndexBufferGLES*>(buffer), kMemGfxDevice);
    else
        NUVRA_DELETE(static_cast<VertexBufferGLES*>(buffer), kMemGfxDevice);
}

// --- Skinning on the device ----------------------------------------------------------------

void* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    // Skinning here is done with transform feedback, so without it the null result tells the
    // caller that the device offers no pose buffer.
    if (!GetGraphicsCaps().hasTransformFeedback)
        return nullptr;
    return CreateSkinPoseBufferGLES();
}

void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(void* poseBuffer)
{
    DeleteSkinPoseBufferGLES(static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer));
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(void* poseBuffer, const Matrix4x4f* bones, int32_t boneCount)
{
    if (poseBuffer != nullptr)
        UpdateSkinPoseBufferGLES(m_Api, *static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer), bones, boneCount);
}

// Queues one skinning request; the work runs when a call with flush set comes. The result says
// whether this request was taken and nothing about earlier ones in the batch.
bool GfxDeviceGLES::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneWeights, void* poseBuffer,
                              VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex,
                              uint32_t channelFlags, bool flush)
{
    SkinJobGLES job;
    job.source = source;
    job.skin = boneWeights;
    job.pose = static_cast<TransformFeedbackSkinPoseBuffer*>(poseBuffer);
    job.destination = destination;
    job.vertexCount = vertexCount;
    job.bonesPerVertex = bonesPerVertex;
    // Position, normal and tangent are the channels passed on; other bits of the flags are
    // dropped.
    job.channels = static_cast<uint8_t>(channelFlags & (kTFChannelPosition | kTFChannelNormal | kTFChannelTangent));
    const bool queued = QueueSkinningGLES(m_Api, job);
    // Earlier requests of the batch still run when the last one is refused.
    if (flush)
        FlushSkinningGLES(*this);
    return queued;
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}

void GfxDeviceGLES::SetupVertexInput(const VertexStreamSource* streams, int32_t streamCount,
                                     VertexDeclaration* declaration, int32_t baseVertex, int32_t defaultVertexCount)
{
    // Without a current program an empty channel assignment is used, so the setup has no channel
    // to connect to a shader input.
    static const ChannelAssigns kNoChannels;
    const ChannelAssigns& channels = m_CurrentProgram != nullptr ? m_CurrentProgram->GetChannels() : kNoChannels;
    SetupVertexAttributesGLES(m_Api, *this, channels, *static_cast<VertexDeclarationGLES*>(declaration), streams,
                              baseVertex, streamCount, defaultVertexCount);
    ++m_VertexInputSetups;
}

void GfxDeviceGLES::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                uint32_t)
{
    if (declaration == nullptr || rangeCount <= 0)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // With base-vertex draws the attributes are set up once for the whole batch. Without them the
    // base vertex has to go into the attribute setup, which is then repeated when it changes.
    const bool baseVertexDraws = caps.hasBaseVertex;
    if (baseVertexDraws)
    {
        // One setup serves every range here, so it is given the largest vertex count among them.
        uint32_t largest = 0;
        for (int32_t i = 0; i < rangeCount; ++i)
            largest = std::max(largest, ranges[i].m_VertexCount);
        SetupVertexInput(streams, streamCount, declaration, 0, static_cast<int32_t>(largest));
    }
    // Run once for the batch: targets, program and constants do not change between its ranges.
    BeforeDrawCall();

    const uint32_t indexName = GetGLBufferOf(indexBuffer);
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        // Ranges with base vertices 0, 0 and 100 lead to a setup for the first and the third.
        if (!baseVertexDraws && (i == 0 || range.m_BaseVertex != ranges[i - 1].m_BaseVertex))
            SetupVertexInput(streams, streamCount, declaration, static_cast<int32_t>(range.m_BaseVertex),
                             static_cast<int32_t>(range.m_VertexCount));
        if (m_CurrentProgram != nullptr && m_CurrentProgram->HasStage(kGlslSlotGeometry) &&
            m_CurrentProgram->GetGeometryInputTopology() != range.m_Topology)
            LogMessageOnce("The given primitive topology does not match with the topology expected by the "
                           "geometry shader",
                           kLogModeError, 0);
        // Desktop GL takes the point size written by the shader just while this mode is enabled.
        // It is switched off again after the draw, so other draws do not inherit it.
        const bool points = range.m_Topology == kPrimitivePoints && m_Level != 1;
        if (points)
            m_Api.Enable(kGLESProgramPointSize);
        // Without base-vertex support the attribute setup has already moved to the base vertex.
        // Passing it again would apply it twice, so the draw gets 0.
        const int32_t baseVertex = baseVertexDraws ? static_cast<int32_t>(range.m_BaseVertex) : 0;
        if (indexBuffer != nullptr)
        {
            m_Api.BindElementArrayBuffer(indexName);
            m_Api.DrawElements(range.m_Topology, range.m_FirstIndexByte, static_cast<int32_t>(range.m_IndexCount),
                               baseVertex, 1);
        }
        else
        {
            m_Api.DrawArrays(range.m_Topology, static_cast<int32_t>(range.m_FirstVertex),
                             static_cast<int32_t>(range.m_VertexCount), 1);
        }
        if (points)
            m_Api.Disable(kGLESProgramPointSize);
        // Primitives are counted from the indices when there are any, otherwise from the vertices.
        const int32_t count =
            static_cast<int32_t>(indexBuffer != nullptr ? range.m_IndexCount : range.m_VertexCount);
        // Quads count two triangles each here: the draw splits them.
        m_Stats.AddDrawCall(GetPrimitiveCount(count, range.m_Topology, true),
                            static_cast<int32_t>(range.m_VertexCount));
    }

    MarkBufferUsedGLES(indexBuffer);
    for (int32_t i = 0; i < streamCount; ++i)
        MarkBufferUsedGLES(streams[i].m_Buffer);
    m_ConstantBuffers.MarkUsed();
}

// Sends the built-in matrices that the program has a place for and whose inputs changed since the
// last upload. With no program or no dirty bit it returns at once.
void GfxDeviceGLES::UploadBuiltinMatrices()
{
    if (m_CurrentProgram == nullptr || m_CurrentParameters == nullptr || m_MatrixDirty == 0)
        return;
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    for (int builtin = 0; builtin < kBuiltinInstanceMatrixParamCount; ++builtin)
    {
        const GpuProgramParameters::BuiltinMatrixParam& parameter = m_CurrentParameters->GetBuiltinMatrixParam(builtin);
        if (parameter.m_Location < 0)
            continue;
        // Which dirty bits make each matrix stale: 0 mvp, 1 model-view,
        // 2 world, 3 world inverse, 4 transposed and 5 inverse-transposed
        // model-view.
        constexpr uint32_t kStaleBits[kBuiltinInstanceMatrixParamCount] = {
            kAllMatricesDirty, kWorldDirty | kViewDirty, kWorldDirty, kWorldDirty,
            kWorldDirty | kViewDirty, kWorldDirty | kViewDirty};
        // A projection change alone leaves matrices 1 to 5 as they are, while a world change makes
        // each of the six stale.
        if ((m_MatrixDirty & kStaleBits[builtin]) == 0)
            continue;
        Matrix4x4f value;
        switch (builtin)
        {
        case 0: MultiplyMatrices4x4(m_Projection, worldView, value); break;
        case 1: value = worldView; break;
        case 2: value = m_World; break;
        case 3: InvertMatrix4x4Full(m_World, value); break;
        case 4: value = worldView; value.Transpose(); break;
        default:
            InvertMatrix4x4Full(worldView, value);
            value.Transpose();
            break;
        }
        // A constant buffer value of 0 means a plain uniform, set directly on the program.
        // Otherwise the matrix is written into the device's copy of that buffer and sent later by
        // m_ConstantBuffers.Apply.
        if (parameter.m_ConstantBuffer == 0)
        {
            // A parameter with three columns is sent as a 3x3 matrix, and any other count as 4x4.
            m_CurrentProgram->SetMatrix(parameter.m_Location, parameter.m_ColCount == 3 ? 3 : 4, value.m_Data);
        }
        else
        {
            // The name is in the low 16 bits and the size in the high 16. The value 0x00400005
            // means name 5 and a size of 64 bytes.
            const auto nameID = static_cast<int32_t>(parameter.m_ConstantBuffer & 0xFFFFu);
            const auto size = static_cast<int32_t>(parameter.m_ConstantBuffer >> 16);
            const int32_t entry = m_ConstantBuffers.FindBuffer(nameID, -1, size);
            if (entry >= 0)
                m_ConstantBuffers.SetData(entry, parameter.m_Location, value.m_Data, sizeof(value.m_Data));
        }
    }
    // The bits are cleared even for matrices this program does not use. That works because
    // SetShadersThreadable marks every matrix dirty again when the program changes.
    m_MatrixDirty = 0;
}

// Brings GL up to date just before a draw. Each draw path has to come through here, or it may draw
// into the previous targets or with old constants.
void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebuffers().FlushPendingTargets();
    UploadBuiltinMatrices();
    // This has to follow UploadBuiltinMatrices, which may just have written matrices into these
    // buffers; in the other order the draw would use the previous ones.
    m_ConstantBuffers.Apply();
    BindRandomWriteTargets();
    // Barriers: one call for everything pending that may be issued now.
    const uint32_t issue = m_PendingBarriers & m_BarrierIssueMask;
    // Where no barrier can be issued the pending bits stay set, and this test simply fails at each
    // draw.
    if (issue != 0 && GetGraphicsCaps().hasComputeShaders && m_Api.m_Functions.glMemoryBarrier != nullptr)
    {
        GLbitfield bits = 0;
        for (int32_t kind = 0; kind < kBarrierKindCount; ++kind)
        {
            if ((issue & (1u << kind)) == 0)
                continue;
            bits |= GLTranslationGLES::GetMemoryBarrierBit(kind);
            // Each kind in this call gets the same stamp, and the counter moves on once
            // afterwards. Writes stamped later are then greater than the barrier's stamp and ask
            // for a new one.
            m_LastBarrier[kind] = m_BarrierCounter;
        }
        GLES_CALL(m_Api, glMemoryBarrier)(bits);
        m_PendingBarriers &= ~issue;
        ++m_BarrierCounter;
    }
    // A changed mask holds for one draw. Kinds held back by it stay pending for a later draw or
    // for ForceBarrier.
    m_BarrierIssueMask = kBarrierDefaultIssueMask;
}

// --- Render targets and surfaces --------------------------------------------------

RenderSurfaceGLES* GfxDeviceGLES::GLESPart(RenderSurfaceHandle surface) const
{
    // The cast needs every surface to have been allocated with the size that
    // GetRenderSurfaceRecordSize returns. Null passes through as null, but many callers here
    // dereference the result at once.
    return surface != nullptr ? &static_cast<RenderSurfaceRecordGLES*>(surface)->gles : nullptr;
}

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    int32_t colorCount = std::clamp(setup.m_ColorCount, 0, kMaxColorRenderTargets);
    // A single colour surface without storage means a depth-only pass. The device then counts no
    // colour targets, yet the surface itself is still passed on below.
    if (colorCount == 1 && setup.m_Color[0] != nullptr && !GLESPart(setup.m_Color[0])->HasStorage())
        colorCount = 0;
    // Handles, count, mip level and cube face are compared, but load actions are not. A caller
    // that needs new load actions on the same targets has to set kForceRenderTargets, as
    // BlitTextureToSurface does.
    bool same = (setup.m_Flags & kForceRenderTargets) == 0 && colorCount == m_ActiveColorCount &&
                setup.m_Depth == m_ActiveDepth && setup.m_MipLevel == m_CurrentSetup.m_MipLevel &&
                setup.m_CubemapFace == m_CurrentSetup.m_CubemapFace;
    for (int32_t i = 0; same && i < colorCount; ++i)
        same = setup.m_Color[i] == m_ActiveColor[i];
    if (same)
        return;
    TargetSetGLES set;
    for (int32_t i = 0; i < colorCount; ++i)
        set.colors[static_cast<size_t>(i)] = GLESPart(setup.m_Color[i]);
    if (colorCount == 0 && setup.m_Color[0] != nullptr)
        set.colors[0] = GLESPart(setup.m_Color[0]);
    // For a depth-only pass the device counts 0 colours while the manager is told 1, so it sees
    // the surface that has no storage.
    set.colorCount = std::max(colorCount, set.colors[0] != nullptr ? 1 : 0);
    set.depth = GLESPart(setup.m_Depth);
    set.mipLevel = setup.m_MipLevel;
    set.cubeFace = setup.m_CubemapFace;
    set.colorLoadAction = setup.m_ColorLoadActions[0];
    set.depthLoadAction = setup.m_DepthLoadAction;
    GetFramebuffers().SetRenderTargets(set);
    std::fill(std::begin(m_ActiveColor), std::end(m_ActiveColor), nullptr);
    // Slot 0 is stored even when the count is 0, because SetBlendState looks at it to find out
    // that the target takes no colour.
    for (int32_t i = 0; i < std::max(colorCount, 1); ++i)
        m_ActiveColor[i] = setup.m_Color[i];
    m_ActiveColorCount = colorCount;
    m_ActiveDepth = setup.m_Depth;
    m_CurrentSetup = setup;
    m_ActiveRenderTargetCount = colorCount;
    const RenderSurfaceGLES* first = set.colors[0];
    // The viewport becomes the full first colour surface, or empty without one. Just the device's
    // copy is written here; SetActiveContext does not resend an empty one.
    m_Viewport = RectInt{0, 0, first != nullptr ? first->width : 0, first != nullptr ? first->height : 0};
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (source == nullptr || destination == nullptr || source->m_ColorSurface == 0 ||
        destination->m_ColorSurface == 0)
    {
        ErrorString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    // The destination must have a texture to resolve into. Its name comes from the device's
    // record, or from NativeTextureMap when it was registered elsewhere.
    const TextureRecordGLES* record = FindTextureRecord(destination->m_TextureID);
    const uint32_t name =
        record != nullptr ? record->name
                          : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(destination->m_TextureID)));
    if (destination->m_TextureID == 0 || name == 0 || name == kGLESStale)
    {
        ErrorString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // Earlier shader writes to the destination have to be finished before the resolve writes it
    // through a framebuffer.
    if (record != nullptr)
        ForceBarrier(kBarrierFramebuffer, record->lastRandomWrite);
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    framebuffers.FlushPendingTargets();
    ResolveColorSurfaceGLES(m_Api, framebuffers, *GLESPart(source), *GLESPart(destination));
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle depth)
{
    if (depth == nullptr)
        return;
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    // A pending target change has to reach GL before the resolve works with the framebuffers.
    framebuffers.FlushPendingTargets();
    if (const TextureRecordGLES* record = FindTextureRecord(depth->m_TextureID))
        ForceBarrier(kBarrierFramebuffer, record->lastRandomWrite);
    ResolveDepthIntoTextureGLES(m_Api, framebuffers, *GLESPart(depth));
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceHandle surface)
{
    if (surface != nullptr)
        GetFramebuffers().MarkDiscardContents(*GLESPart(surface));
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderColorSurface(int32_t index) const
{
    return index >= 0 && index < kMaxColorRenderTargets ? m_ActiveColor[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    return m_ActiveDepth;
}

int32_t GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    return m_ActiveColorCount;
}

void GfxDeviceGLES::SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // The manager's default framebuffer keeps its name, and just the surfaces it stands for are
    // replaced.
    if (color != nullptr && depth != nullptr)
        GetFramebuffers().SetBackbufferSurfaces(*GLESPart(color), *GLESPart(depth),
                                                GetFramebuffers().GetDefaultFramebuffer());
    GfxDevice::SetBackBufferSurfaces(color, depth);
    // The records kept their addresses but describe the rebuilt surfaces: a
    // back buffer in use is bound again.
    if (m_Initialized && m_ActiveColor[0] != nullptr && m_ActiveColor[0] == m_BackBufferColor)
    {
        RenderTargetSetup setup = m_CurrentSetup;
        // The handles may equal the active ones, and SetRenderTargets would then return early
        // without this flag.
        setup.m_Flags |= kForceRenderTargets;
        SetRenderTargets(setup);
    }
}

size_t GfxDeviceGLES::GetRenderSurfaceRecordSize() const
{
    // The allocation of surfaces has to leave room for the GLES part, since GLESPart casts each
    // handle to this larger type.
    return sizeof(RenderSurfaceRecordGLES);
}

bool GfxDeviceGLES::CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format)
{
    RenderSurfaceGLES& gles = *GLESPart(surface);
    // The record is started afresh so that nothing from a previous surface at this handle remains,
    // such as old renderbuffer names.
    gles = RenderSurfaceGLES();
    gles.textureID = surface->m_TextureID;
    gles.width = surface->m_Width;
    gles.height = surface->m_Height;
    gles.samples = std::max(surface->m_Samples, 1);
    gles.dimension = surface->m_Dimension != 0 ? surface->m_Dimension : kTexDim2D;
    gles.flags = surface->m_CreateFlags;
    gles.isColor = 1;
    if (!CreateColorSurfaceGLES(m_Api, gles, format, (surface->m_CreateFlags & kSurfaceSRGB) != 0,
                                (surface->m_CreateFlags & kSurfaceMipmaps) != 0))
    {
        // A failed surface is marked as having no storage, so that if it is bound anyway it is
        // handled like a depth-only target.
        gles.flags |= RenderSurfaceGLES::kNoStorage;
        return false;
    }
    if (gles.textureID != 0 && gles.HasStorage())
    {
        TextureRecordGLES& record = GetOrCreateTextureRecord(gles.textureID, gles.dimension);
        record.dimension = gles.dimension;
        record.renderTextureFormat = format;
        record.sRGB = (surface->m_CreateFlags & kSurfaceSRGB) != 0;
        // With mipmaps the count follows from the size: 256x256 has 9 levels, from 256 down to 1.
        record.mipCount = (surface->m_CreateFlags & kSurfaceMipmaps) != 0
                              ? static_cast<int32_t>(CalculateMipMapCount3D(gles.width, gles.height, 1))
                              : 1;
        // A new texture samples through mipmaps that a single-level target
        // lacks; a 2D surface gets the sampler a render texture starts with.
        const GfxTextureBinding binding{0, -1, gles.textureID};
        // Binds the new texture to unit 0 so that the sampling call below applies to it. What the
        // unit held before is replaced.
        SetTextures(kShaderFragment, 1, &binding);
        if (gles.dimension == kTexDim2D)
            m_Api.SetTextureSampling(kTexDim2D, kGLESFilterBilinear, kWrapClampGLES, 1, record.mipCount > 1, 2, 0.0f,
                                     2);
    }
    return true;
}

bool GfxDeviceGLES::CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format)
{
    RenderSurfaceGLES& gles = *GLESPart(surface);
    gles = RenderSurfaceGLES();
    gles.textureID = surface->m_TextureID;
    gles.width = surface->m_Width;
    gles.height = surface->m_Height;
    gles.samples = std::max(surface->m_Samples, 1);
    gles.dimension = surface->m_Dimension != 0 ? surface->m_Dimension : kTexDim2D;
    gles.flags = surface->m_CreateFlags;
    if (!CreateDepthSurfaceGLES(m_Api, gles, format, (surface->m_CreateFlags & kSurfaceShadowMap) != 0))
    {
        gles.flags |= RenderSurfaceGLES::kNoStorage;
        return false;
    }
    // A depth surface without a texture ID cannot be sampled and needs no texture record.
    if (gles.textureID != 0 && gles.HasStorage())
        GetOrCreateTextureRecord(gles.textureID, gles.dimension);
    return true;
}

void GfxDeviceGLES::DestroySurfacePlatform(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceGLES& gles = *GLESPart(surface);
    // The active handles are cleared because a new surface may be given the same address.
    // SetRenderTargets would then take it for the bound one and return early.
    for (RenderSurfaceHandle& active : m_ActiveColor)
        if (active == surface)
            active = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    GetFramebuffers().DestroySurface(gles);
    // Framebuffer objects are not shared between contexts, so the other contexts' managers are
    // told about the surface and deal with their own framebuffers.
    m_Contexts.ForgetSurfaceInOtherContexts(gles);
    // SetActiveContext dereferences the pointers in this list, so the surface must leave it before
    // its memory goes.
    m_MipmapList.erase(std::remove(m_MipmapList.begin(), m_MipmapList.end(), &gles), m_MipmapList.end());
    // The texture goes last, after the framebuffers that have it attached.
    if (gles.textureID != 0)
        DeleteTexture(gles.textureID);
}

void GfxDeviceGLES::SetRenderSurfaceParams(RenderSurfaceHandle, int32_t, int32_t) {}

// --- Textures ------------------------------------------------------------------------

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, void* nativeTexture)
{
    TextureRecordGLES& record = m_Textures[texture];
    // The native pointer is the GL texture name itself, widened to pointer size, and not an
    // address.
    record.name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nativeTexture));
    NativeTextureMap::Register(texture, nativeTexture);
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    // The GL texture belongs to whoever registered it.
    m_Textures.erase(texture);
    NativeTextureMap::Unregister(texture);
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                                    int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t,
                                    int32_t colorSpace)
{
    // Just the levels that the data really holds are uploaded. If 10 are declared and the bytes
    // end after 8, the shortage is reported and the texture gets 8.
    const int32_t levels = FittingMipCount(data, size, width, height, format, mipCount, 1);
    if (levels < std::max(mipCount, 1))
        ReportShortTextureData(texture, width, height, format, mipCount, levels);
    if (levels == 0)
        return;
    mipCount = levels;
    TextureRecordGLES& record = GetOrCreateTextureRecord(texture, dimension == kTexDimNone ? kTexDim2D : dimension);
    // Shader writes that came before must land first, or they could overwrite the new image.
    ForceBarrier(kBarrierTextureUpdate, record.lastRandomWrite);
    record.mipCount = std::max(mipCount, 1);
    UploadTextureGLES(m_Api, record.name, record.dimension, static_cast<TextureFormat>(format), data, width, height,
                      1, record.mipCount, colorSpace == 1);
    // The check is limited to 2D textures. When the mark changes, the sampling state is sent again
    // with or without the point filter; otherwise the texture is left as it is.
    const bool uniform =
        record.dimension == kTexDim2D && IsUniformImage(data, width, height, format, record.mipCount);
    if (uniform != record.uniform)
    {
        record.uniform = uniform;
        ApplyTextureSampling(record);
    }
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t mip,
                                           int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                           int32_t colorSpace)
{
    // The rectangle is one level, so the data either covers it or nothing is uploaded.
    if (FittingMipCount(data, size, width, height, format, 1, 1) == 0)
    {
        ReportShortTextureData(texture, width, height, format, 1, 0);
        return;
    }
    TextureRecordGLES& record = GetOrCreateTextureRecord(texture, kTexDim2D);
    UploadTextureSubData2DGLES(m_Api, record.name, static_cast<TextureFormat>(format), data, mip, x, y, width,
                               height, colorSpace == 1);
    // Part of the image changed: it is no longer known to be one value.
    if (record.uniform)
    {
        record.uniform = false;
        ApplyTextureSampling(record);
    }
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t,
                                      int32_t width, int32_t format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    constexpr int32_t kCubeFaces = 6;
    // Each level needs six faces. At four bytes a pixel a 2x2 cube map takes 96 bytes for level 0
    // and 24 for level 1, 120 together.
    const int32_t levels = FittingMipCount(data, totalSize, width, width, format, mipCount, kCubeFaces);
    if (levels < std::max(mipCount, 1))
        ReportShortTextureData(texture, width, width, format, mipCount, levels);
    if (levels == 0)
        return;
    mipCount = levels;
    TextureRecordGLES& record = GetOrCreateTextureRecord(texture, kTexDimCube);
    // An existing record keeps its old dimension, so it is set here; later binds read it from the
    // record.
    record.dimension = kTexDimCube;
    record.mipCount = std::max(mipCount, 1);
    UploadTextureGLES(m_Api, record.name, kTexDimCube, static_cast<TextureFormat>(format), data, width, width, 1,
                      record.mipCount, colorSpace == 1);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width,
                                    int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t)
{
    // The depth halves along with width and height. At four bytes a pixel a 4x4x4 volume with
    // three levels needs 256 + 32 + 4 = 292 bytes.
    const int32_t levels = FittingMipCount(data, size, width, height, format, mipCount, 1, depth);
    if (levels < std::max(mipCount, 1))
        ReportShortTextureData(texture, width, height, format, mipCount, levels);
    if (levels == 0)
        return;
    mipCount = levels;
    TextureRecordGLES& record = GetOrCreateTextureRecord(texture, kTexDim3D);
    record.dimension = kTexDim3D;
    record.mipCount = std::max(mipCount, 1);
    UploadTextureGLES(m_Api, record.name, kTexDim3D, static_cast<TextureFormat>(format), data, width, height,
                      depth, record.mipCount, false);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    m_SparseTextures.Forget(texture);
    const auto found = m_Textures.find(texture);
    if (found == m_Textures.end())
        return;
    uint32_t name = found->second.name;
    // GL may give a deleted name to the next new texture. A unit that still listed the name would
    // make that texture look already bound, so the entry is marked stale.
    for (DeviceTextureUnitGLES& unit : m_State.units)
        if (unit.texture == name)
            unit.texture = kGLESStale;
    // The layer unbinds it from every unit that holds it.
    m_Api.DeleteTexture(name);
    NativeTextureMap::Unregister(texture);
    // The record goes last, since the name above was read from it.
    m_Textures.erase(found);
}

void GfxDeviceGLES::CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format,
                                        int32_t mipCount, int32_t, int32_t& tileWidth, int32_t& tileHeight)
{
    const auto [w, h] =
        m_SparseTextures.Create(m_Api, texture, width, height, static_cast<TextureFormat>(format), mipCount);
    tileWidth = w;
    tileHeight = h;
    // The record takes the name found in NativeTextureMap after the creation. When none is
    // registered no record is made, and later lookups find nothing.
    if (const auto registered =
            static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(texture)));
        registered != 0)
        m_Textures[texture] = TextureRecordGLES{registered, kTexDim2D, std::max(mipCount, 1), 0};
}

void GfxDeviceGLES::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip,
                                            const uint8_t* data, size_t, int32_t)
{
    m_SparseTextures.UploadTile(m_Api, texture, tileX, tileY, mip, data);
}

// --- Frames ------------------------------------------------------------------------------

bool GfxDeviceGLES::CanBeginFrame()
{
    return true;
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = 1;
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    // Targets set before the first frame (the back buffer at start-up) are
    // still pending: they become current first, so the frame re-selects them
    // and not the empty set a new device starts with.
    framebuffers.FlushPendingTargets();
    framebuffers.SelectTargetSet(2, false);
    framebuffers.FlushPendingTargets();
}

void GfxDeviceGLES::EndFrame()
{
    GetFramebuffers().EndFrameDiscard();
    GetDataBufferPool().AdvanceFrame();
    m_InsideFrame = 0;
}

void GfxDeviceGLES::PresentFrame()
{
    GetGLESContextGlue().PresentFrameGLES();
}

bool GfxDeviceGLES::IsValidState()
{
    return true;
}

bool GfxDeviceGLES::HandleInvalidState()
{
    // This shell never asks for a new context.
    InvalidateState();
    return true;
}

void GfxDeviceGLES::FinishRendering()
{
    // Waits until GL has completed the commands sent so far, unlike the flush in
    // ReleaseThreadOwnership, which does not wait.
    GLES_CALL(m_Api, glFinish)();
}

// Counterpart of ReleaseThreadOwnership, which has to run first on the thread that held the
// context.
void GfxDeviceGLES::AcquireThreadOwnership()
{
    // Binds the context on the calling thread (the render worker, or the
    // main thread taking the device back).
    GetGLESContextGlue().ActivateMainContextGLES();
    SetCurrentGLInterfaceGLES(&m_Api);
}

void GfxDeviceGLES::ReleaseThreadOwnership()
{
    // A context current on one thread cannot be made current on another:
    // the releasing thread lets go of it after its work reached the driver.
    GLES_CALL(m_Api, glFlush)();
    GetGLESContextGlue().ClearCurrentContextGLES();
}

// --- Read-back and contexts ------------------------------------------------------------

bool GfxDeviceGLES::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                      uint8_t* destination)
{
    if (destination == nullptr || width <= 0 || height <= 0)
        return false;
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    // The picture comes from the default framebuffer, whatever targets are set at the time.
    m_Api.BindFramebuffer(1, framebuffers.GetDefaultFramebuffer());
    GLES_CALL(m_Api, glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    // GL writes the bottom row first, four bytes for each pixel with no padding between rows. A
    // capture of 100 by 50 needs 20000 bytes at the destination.
    GLES_CALL(m_Api, glReadPixels)(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, destination);
    return true;
}

bool GfxDeviceGLES::ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width,
                                  int32_t height, int32_t destinationX, int32_t destinationY)
{
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    // The read takes its pixels from the targets last set, so a pending change has to be bound
    // first.
    framebuffers.FlushPendingTargets();
    const RenderSurfaceHandle source = m_ActiveColor[0];
    // A null source stands for the back buffer, which has no surface record of its own to read a
    // texture from.
    return ReadbackImageGLES(m_Api, destination, left, bottom, width, height, destinationX, destinationY,
                             source != nullptr && source != m_BackBufferColor ? GLESPart(source) : nullptr);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle, int32_t x, int32_t y,
                                          int32_t width, int32_t height)
{
    if (destination == nullptr || destination->m_ColorSurface == 0)
        return;
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    framebuffers.FlushPendingTargets();
    const RenderSurfaceHandle source = m_ActiveColor[0];
    const RenderSurfaceGLES* sourceGLES =
        source != nullptr && source != m_BackBufferColor ? GLESPart(source) : nullptr;
    const TextureFormat sourceFormat = kTexFormatRGBA32;
    if (const TextureRecordGLES* record = FindTextureRecord(destination->m_TextureID))
    {
        // Two barriers are issued because shader writes to the destination have to be finished for
        // framebuffer access as well as for texture updates.
        ForceBarrier(kBarrierFramebuffer, record->lastRandomWrite);
        ForceBarrier(kBarrierTextureUpdate, record->lastRandomWrite);
    }
    GrabIntoRenderTextureGLES(m_Api, framebuffers, *this, m_State, sourceGLES, sourceFormat,
                              *GLESPart(destination), kTexFormatRGBA32, x, y, width, height);
}

// Switches the device to another context: the context's own framebuffer manager becomes current,
// the state cache is reset and the targets are bound again. The native context is activated here
// just for the main key; for another value this method does not activate one.
void GfxDeviceGLES::SetActiveContext(void* context)
{
    if (reinterpret_cast<uintptr_t>(context) == kMainContextValue)
        GetGLESContextGlue().ActivateMainContextGLES();
    m_Contexts.MakeCurrent(m_Api, context);
    SetCurrentGLInterfaceGLES(&m_Api);
    // GL state belongs to the context, so what was cached for the previous one says nothing about
    // this one.
    ResetStateCache();
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    framebuffers.InvalidateTargets();
    // Surfaces entered by the framebuffer managers get their mips made here in one go. The list
    // holds plain pointers, which is why DestroySurfacePlatform takes its surface out.
    for (RenderSurfaceGLES* surface : m_MipmapList)
    {
        const auto name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(surface->textureID)));
        if (name != 0)
            m_Api.GenerateMipmaps(name, surface->dimension);
    }
    m_MipmapList.clear();
    // The manager of this context does not know the device's current viewport and scissor. An
    // empty viewport is not sent.
    if (m_Viewport.width > 0 && m_Viewport.height > 0)
        framebuffers.SetViewport(m_Viewport);
    if (m_ScissorEnabled)
        framebuffers.SetScissor(m_Scissor);
}

// --- Platform extras --------------------------------------------------------------------

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    const TextureRecordGLES* record = FindTextureRecord(texture);
    if (record == nullptr || name == nullptr || !GetGraphicsCaps().hasObjectLabels)
        return;
    // The -1 in place of a length says that the name ends with a null character.
    m_Api.SetObjectLabel(kGLESLabelTexture, record->name, -1, name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name)
{
    if (surface == nullptr || name == nullptr || !GetGraphicsCaps().hasObjectLabels)
        return;
    const RenderSurfaceGLES& gles = *GLESPart(surface);
    // The texture is labelled when the surface has one on record; a surface that has just a
    // renderbuffer gets the label there.
    if (const TextureRecordGLES* record = FindTextureRecord(gles.textureID))
        m_Api.SetObjectLabel(kGLESLabelTexture, record->name, -1, name);
    else if (gles.renderbuffer != 0 && gles.renderbuffer != kGLESStale)
        m_Api.SetObjectLabel(kGLESLabelRenderbuffer, gles.renderbuffer, -1, name);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    const uint32_t glBuffer = GetGLBufferOf(buffer);
    if (glBuffer == 0 || glBuffer == kGLESStale || name == nullptr || !GetGraphicsCaps().hasObjectLabels)
        return;
    m_Api.SetObjectLabel(kGLESLabelBuffer, glBuffer, -1, name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    GlslGpuProgramGLES* glsl = AsGLSL(program);
    if (glsl == nullptr || glsl->GetProgram() == 0 || name == nullptr || !GetGraphicsCaps().hasObjectLabels)
        return;
    m_Api.SetObjectLabel(kGLESLabelProgram, glsl->GetProgram(), -1, name);
}

void GfxDeviceGLES::RecreateResources()
{
    // The transports' buffers go back to the pool first, so they are discarded too.
    ReleaseSkinProgramsGLES(m_Api);
    GetDataBufferPool().DiscardAllBuffers();
    // Framebuffers are made again when a target set next needs one. InvalidateState comes after
    // it, so that the targets are bound from the emptied cache.
    GetFramebuffers().ClearFramebufferCache();
    InvalidateState();
}

int32_t GfxDeviceGLES::GetDefaultRenderTextureFormat()
{
    constexpr int32_t kFormatRGB565 = 4;
    constexpr int32_t kFormatARGB32 = 0;
    return GetGraphicsCaps().defaultFramebufferFormat == kFormatRGB565 ? kFormatRGB565 : kFormatARGB32;
}

int32_t GfxDeviceGLES::GetDefaultHDRRenderTextureFormat()
{
    // Without half-float render textures the HDR format falls back to the ordinary default one.
    constexpr int32_t kFormatARGBHalf = 2;
    return GetGraphicsCaps().renderTextureFormatSupported[kFormatARGBHalf] ? kFormatARGBHalf
                                                                             : GetDefaultRenderTextureFormat();
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const TextureRecordGLES* record = FindTextureRecord(texture);
    // The pointer carries the GL name, not an address. An ID without a record gives null, even if
    // NativeTextureMap knows it.
    return record != nullptr ? reinterpret_cast<void*>(static_cast<uintptr_t>(record->name)) : nullptr;
}

void GfxDeviceGLES::SetStereoTarget(int32_t eye)
{
    // The choice of back buffer exists on desktop GL alone; on ES, or without the function, the
    // call does nothing. Eye 0 is the left one and any other value the right.
    if (IsESLevel(m_Level) || m_Api.m_Functions.glDrawBuffer == nullptr)
        return;
    // Desktop tokens the ES headers lack.
    constexpr GLenum kBackLeft = 0x0402;
    constexpr GLenum kBackRight = 0x0403;
    GLES_CALL(m_Api, glDrawBuffer)(eye != 0 ? kBackRight : kBackLeft);
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    // A buffer per chunk, re-specified to the chunk's size: the driver can
    // hand out fresh storage while the GPU still reads last frame's.
    return new GenericDynamicVBO(*this, kDynamicVBOModeBufferPerChunk, 0, 0);
}

// --- Registration --------------------------------------------------------------------------

GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer kind)
{
    int32_t level = 0;
    // Level 1 is OpenGL ES 2, and 2 is ES 3, which Initialize may raise to 3 when the driver
    // reports 3.1 or later. Level 6 lies outside the ES range and so means desktop GL.
    switch (kind)
    {
    case kGfxRendererOpenGLES20: level = 1; break;
    case kGfxRendererOpenGLES3x: level = 2; break;
    case kGfxRendererOpenGLCore: level = 6; break;
    default: return nullptr;
    }
    auto* device = NUVRA_NEW(GfxDeviceGLES, kMemGfxDevice)();
    // The half-built device is deleted on failure. Its destructor releases GL objects only if
    // Initialize got as far as setting m_Initialized.
    if (!device->Initialize(level))
    {
        NUVRA_DELETE(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}

void RegisterGfxDeviceGLES()
{
    // One creation function serves the three kinds and chooses the level from the kind it is
    // called with.
    RegisterRealGfxDeviceFactory(kGfxRendererOpenGLES20, CreateGfxDeviceGLES);
    RegisterRealGfxDeviceFactory(kGfxRendererOpenGLES3x, CreateGfxDeviceGLES);
    RegisterRealGfxDeviceFactory(kGfxRendererOpenGLCore, CreateGfxDeviceGLES);
    SetGpuProgramFactory(kGpuProgramFamilyGLSL, CreateGlslProgram);
}
} // namespace Nuvra

namespace Nuvra
{
// --- Surfaces the shell owns ------------------------------------------------------

RenderSurfaceHandle GfxDeviceGLES::WrapShellSurface(RenderSurfaceHandle existing, bool isColor, uint32_t textureName,
                                                    uint32_t renderbufferName, uint32_t glFormat,
                                                    const SurfaceDesc& desc)
{
    // An existing handle is filled again in place, so whoever holds it sees the new surface. Null
    // comes back when no record could be allocated.
    RenderSurfaceHandle surface = existing != nullptr ? existing : AllocRenderSurface(isColor);
    if (surface == nullptr)
        return nullptr;
    // A surface that is wrapped again keeps its texture ID, and the new GL name is put behind it.
    // A new ID is taken just when there is a texture and none was assigned before.
    TextureID id = surface->m_TextureID;
    if (id == 0 && textureName != 0)
        id = AllocTextureId();
    if (id != 0)
        SetTextureGLName(id, textureName);
    const int32_t maxSamples = std::max(GetGraphicsCaps().maxSamples, 1);
    surface->m_TextureID = id;
    surface->m_Width = static_cast<int32_t>(desc.width);
    surface->m_Height = static_cast<int32_t>(desc.height);
    surface->m_VolumeDepth = static_cast<int32_t>(desc.depth);
    // The sample count is kept between 1 and the driver's limit: 8 samples with a limit of 4 are
    // recorded as 4, and 0 as 1.
    surface->m_Samples = std::clamp(static_cast<int32_t>(desc.samples), 1, maxSamples);
    surface->m_CreateFlags = 0;
    surface->m_Dimension = kTexDim2D;
    surface->m_ColorSurface = isColor ? 1 : 0;
    surface->m_BackBuffer = desc.backBuffer != 0 ? 1 : 0;
    RenderSurfaceGLES& gles = *GLESPart(surface);
    gles = RenderSurfaceGLES();
    gles.textureID = id;
    gles.width = surface->m_Width;
    gles.height = surface->m_Height;
    gles.samples = surface->m_Samples;
    gles.dimension = kTexDim2D;
    gles.isColor = isColor ? 1 : 0;
    // Stencil is recognised for the packed 24-bit depth format alone. Its one renderbuffer then
    // serves as both the depth and the stencil attachment.
    gles.hasStencil = !isColor && glFormat == GL_DEPTH24_STENCIL8 ? 1 : 0;
    gles.renderbuffer = renderbufferName;
    gles.stencilRenderbuffer = gles.hasStencil != 0 ? renderbufferName : 0;
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES::CreatePlaceholderSurface(RenderSurfaceHandle existing, bool isColor,
                                                            const SurfaceDesc& desc)
{
    RenderSurfaceHandle surface = existing != nullptr ? existing : AllocRenderSurface(isColor);
    if (surface == nullptr)
        return nullptr;
    if (surface->m_TextureID != 0)
        DeleteTexture(surface->m_TextureID);
    // The whole GLES record is zeroed, not just the shared part. What must not be zero, such as
    // the sample count and the dimension, is set again below.
    std::memset(static_cast<void*>(surface), 0, GetRenderSurfaceRecordSize());
    surface->m_Samples = 1;
    surface->m_Dimension = kTexDim2D;
    surface->m_ColorSurface = isColor ? 1 : 0;
    surface->m_Width = static_cast<int32_t>(desc.width);
    surface->m_Height = static_cast<int32_t>(desc.height);
    surface->m_BackBuffer = desc.backBuffer != 0 ? 1 : 0;
    surface->m_CreateFlags = RenderSurfaceGLES::kNoStorage;
    RenderSurfaceGLES& gles = *GLESPart(surface);
    // RenderSurfaceGLES has defaults other than zero, such as one sample and the 2D dimension,
    // which the memset wiped out.
    gles = RenderSurfaceGLES();
    gles.width = surface->m_Width;
    gles.height = surface->m_Height;
    gles.isColor = surface->m_ColorSurface;
    // Marked in both flag words. As the single colour target, such a surface makes
    // SetRenderTargets treat the pass as depth-only.
    gles.flags = RenderSurfaceGLES::kNoStorage;
    return surface;
}

void GfxDeviceGLES::FreeShellSurface(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return;
    // The framebuffers the device made for it go; the GL objects are the shell's.
    if (m_Initialized)
        m_Contexts.CurrentFramebufferManager().ForgetSurface(*GLESPart(surface));
    FreeRenderSurface(surface);
}

void GfxDeviceGLES::RegisterBackBufferFramebuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                                  uint32_t framebuffer)
{
    if (color == nullptr || depth == nullptr)
        return;
    // The framebuffer is entered under the colour and depth pair, so a later request for the same
    // pair is served by it.
    GetFramebuffers().RegisterFramebuffer(FramebufferManagerGLES::MakeTargetSet(GLESPart(color), GLESPart(depth)),
                                          framebuffer);
}

void GfxDeviceGLES::ServeBackBufferFrom(uint32_t framebuffer)
{
    // The manager learns which framebuffer stands for the back buffer before the targets are set
    // below. Both back buffer surfaces must exist by now, as they are dereferenced.
    GetFramebuffers().SetBackbufferSurfaces(*GLESPart(m_BackBufferColor), *GLESPart(m_BackBufferDepth), framebuffer);
    RenderTargetSetup backBuffer;
    backBuffer.m_Color[0] = m_BackBufferColor;
    backBuffer.m_Depth = m_BackBufferDepth;
    backBuffer.m_ColorCount = 1;
    // The back buffer is often the active target already. Without the flag SetRenderTargets would
    // return early and the new framebuffer would not be used.
    backBuffer.m_Flags = kForceRenderTargets;
    SetRenderTargets(backBuffer);
}

void GfxDeviceGLES::SetMainRenderSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (color == nullptr || depth == nullptr)
        return;
    // The framebuffer for the pair is looked up first, because it is what the back buffer will be
    // served from.
    const uint32_t framebuffer =
        GetFramebuffers().GetFramebuffer(FramebufferManagerGLES::MakeTargetSet(GLESPart(color), GLESPart(depth)));
    // The base version is called by name, since the override would first hand these surfaces to
    // the manager together with the old default framebuffer.
    GfxDevice::SetBackBufferSurfaces(color, depth);
    ServeBackBufferFrom(framebuffer);
    SetViewport(RectInt{0, 0, color->m_Width, color->m_Height});
}

void GfxDeviceGLES::SetTextureGLName(TextureID texture, uint32_t name)
{
    // Just the record changes: a GL texture that the ID named before is not deleted here, so its
    // owner has to do that.
    TextureRecordGLES& record = m_Textures[texture];
    record.name = name;
    record.dimension = kTexDim2D;
    record.mipCount = 1;
    if (NativeTextureMap::Exists())
        NativeTextureMap::Register(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(name)));
}

uint32_t GfxDeviceGLES::GetTextureGLName(TextureID texture) const
{
    const TextureRecordGLES* record = FindTextureRecord(texture);
    return record != nullptr ? record->name : 0;
}

// Draws a texture over a whole colour surface. The colour surface must not be null, and the
// targets, the viewport and the disabled scissor stay as set here afterwards.
void GfxDeviceGLES::BlitTextureToSurface(TextureID texture, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_Depth = depth;
    setup.m_ColorCount = 1;
    // Load action 2 says that the previous contents are not needed, which holds because the whole
    // surface is cleared and drawn over.
    setup.m_ColorLoadActions[0] = 2;
    setup.m_DepthLoadAction = 2;
    setup.m_Flags = kForceRenderTargets;
    SetRenderTargets(setup);
    SetViewport(RectInt{0, 0, color->m_Width, color->m_Height});
    // Both the clear and the draw obey the scissor test, so a rectangle left from earlier work
    // would cut the picture.
    DisableScissor();
    FramebufferManagerGLES& framebuffers = GetFramebuffers();
    // The clear and the blit helper are to work on the new targets, so the targets are bound now
    // and do not wait for a draw.
    framebuffers.FlushPendingTargets();
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The mask 1 selects colour alone, so the depth and stencil values passed here have no effect.
    framebuffers.Clear(1u, clear, 1.0f, 0);
    GetBlitHelperGLES(m_Api, *this).DrawFull(m_Api, *this, m_State, texture);
}
} // namespace Nuvra
