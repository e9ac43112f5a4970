/*
 * Stands in for a graphics device without drawing: most calls format their arguments into a line
 * of text that Record appends to m_Calls. Beside the log it keeps the state that its getters and
 * later calls need, such as matrices, render targets, active shader stages and the current raster
 * state. Buffers are real objects with their bytes in ordinary memory, while texture and compute
 * buffer calls are only logged. Where a call must report success or failure, the answer is fixed
 * or comes from a member flag.
 */
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/VornishProgram.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Nuvra
{
namespace
{
// Either bit makes the cached world-view matrix stale. The setters raise them and
// GetWorldViewMatrix clears both together.
constexpr uint32_t kWorldDirty = 1u << 0;
constexpr uint32_t kViewDirty = 1u << 1;

// The dynamic geometry buffer of a device that draws nothing: it hands out
// no chunks, so callers skip their geometry.
class RecordingDynamicVBO final : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, uint32_t, uint32_t, int32_t, DynamicVBOChunkHandle& handle) override
    {
        // Both pointers are cleared as well as returning false, so the handle carries no address
        // left from an earlier chunk.
        handle.m_VertexMemory = nullptr;
        handle.m_IndexMemory = nullptr;
        return false;
    }
};

// One state object per distinct descriptor, the same object for an equal one.
template <class State, class Descriptor>
State* FindOrAddState(std::vector<std::unique_ptr<State>>& states, const Descriptor& descriptor)
{
    // A linear search by descriptor equality; callers may therefore compare the returned pointers
    // to compare states.
    for (const std::unique_ptr<State>& state : states)
    {
        if (state->m_SourceState == descriptor)
            return state.get();
    }
    // The vector owns each state through a unique_ptr, so the raw pointers given out stay valid
    // when the vector grows.
    states.push_back(std::make_unique<State>(State{descriptor}));
    return states.back().get();
}

Matrix4x4f Identity()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}
} // namespace

RecordingGfxDevice::RecordingGfxDevice()
{
    m_Renderer = kGfxRendererNull;
    m_World = Identity();
    m_Projection = Identity();
    m_WorldView = Identity();
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // DeleteBuffer unregisters the buffer and may add to the log, so this has to run in the
    // destructor body, before the members are destroyed. It skips null entries itself.
    for (VertexBuffer*& buffer : m_DefaultVertexBuffers)
    {
        DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

// Takes printf-style arguments, so each value must match its format specifier in type and order.
// With recording off it returns before any formatting.
void RecordingGfxDevice::Record(const char* format, ...)
{
    if (!m_Recording)
        return;
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the text at 511 characters and always ends it with a null, so an overlong
    // call gives a shortened line, not an overrun.
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    m_Calls.emplace_back(line);
}

void RecordingGfxDevice::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    // Flags 7, opaque black, depth 1 and stencil 0 give "Clear 7 0 0 0 1 1 0".
    Record("Clear %u %g %g %g %g %g %d", clearFlags, color.r, color.g, color.b, color.a, depth, stencil);
}

// The device keeps ownership of the result, as with the other three state kinds. Creating a state
// leaves no line in the log; only setting one does.
DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state)
{
    return FindOrAddState(m_BlendStates, state);
}

DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state)
{
    return FindOrAddState(m_DepthStates, state);
}

DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state)
{
    return FindOrAddState(m_StencilStates, state);
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state)
{
    return FindOrAddState(m_RasterStates, state);
}

void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state)
{
    // The log holds the state's address, not its contents. Equal descriptors print the same
    // address within one device, but the value can differ from run to run.
    Record("SetBlendState %p", static_cast<const void*>(state));
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    // Remembered so that SetForceCullMode can apply the same state again.
    m_CurrentRasterState = state;
    Record("SetRasterState %p", static_cast<const void*>(state));
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    Record("SetDepthState %p", static_cast<const void*>(state));
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    Record("SetStencilState %p %d", static_cast<const void*>(state), stencilRef);
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    Record("SetSRGBWrite %d", enable ? 1 : 0);
}

void RecordingGfxDevice::SetInvertCulling(bool invert)
{
    m_InvertCulling = invert ? 1 : 0;
    Record("SetInvertCulling %d", invert ? 1 : 0);
}

void RecordingGfxDevice::SetForceCullMode(int32_t cullMode)
{
    // Setting the mode already in force leaves no trace in the log. A real change writes its own
    // line and, if a raster state is set, a SetRasterState line after it.
    if (m_ForceCullMode == cullMode)
        return;
    m_ForceCullMode = cullMode;
    Record("SetForceCullMode %d", cullMode);
    // The forced mode applies through the raster state: apply it again.
    if (m_CurrentRasterState != nullptr)
        SetRasterState(m_CurrentRasterState);
}

void RecordingGfxDevice::SetWireframe(bool wireframe)
{
    m_Wireframe = wireframe;
    Record("SetWireframe %d", wireframe ? 1 : 0);
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // Only the bit is raised here; the product waits for GetWorldViewMatrix, so several world
    // changes in a row cost one multiplication.
    m_World = matrix;
    m_DirtyMask |= kWorldDirty;
    Record("SetWorldMatrix");
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.m_Matrices[kShaderMatView] = matrix;
    // Uses the device projection in force at this moment. SetProjectionMatrix does not refresh
    // this product, so a new projection has to be set before the view to be part of it.
    m_BuiltinParamValues.m_Matrices[kShaderMatViewProjection] = GetDeviceProjectionMatrix() * matrix;
    // A new view discards the world matrix, so callers set the world after the view, not before.
    m_World = Identity();
    m_DirtyMask |= kWorldDirty | kViewDirty;
    Record("SetViewMatrix");
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    // The adjustment works on a copy: m_Projection keeps the matrix as the caller gave it, while
    // the device version is fitted to the depth range and to any projection flip.
    Matrix4x4f deviceProjection = matrix;
    CalculateDeviceProjectionMatrix(deviceProjection, GetGraphicsCaps().usesMinusOneToOneDepth,
                                    GetInvertProjection());
    GetBuiltinDeviceProjection() = deviceProjection;
    Record("SetProjectionMatrix");
}

const Matrix4x4f& RecordingGfxDevice::GetWorldViewMatrix()
{
    // Recomputed only when the world or view has changed since the last call. The returned
    // reference is to the cached member, so its contents change with a later recomputation.
    if (m_DirtyMask & (kWorldDirty | kViewDirty))
    {
        m_WorldView = GetViewMatrix() * m_World;
        m_DirtyMask &= ~(kWorldDirty | kViewDirty);
    }
    return m_WorldView;
}

const Matrix4x4f& RecordingGfxDevice::GetViewMatrix() const
{
    return m_BuiltinParamValues.m_Matrices[kShaderMatView];
}

const Matrix4x4f& RecordingGfxDevice::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.m_Matrices[kShaderMatProjection];
}

void RecordingGfxDevice::SetInvertedWinding(bool inverted)
{
    Record("SetInvertedWinding %d", inverted ? 1 : 0);
}

void RecordingGfxDevice::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    Record("SetViewport %d %d %d %d", rect.x, rect.y, rect.width, rect.height);
}

void RecordingGfxDevice::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    // Setting a rectangle also turns the scissor on. DisableScissor clears only this flag and
    // leaves the rectangle as it was.
    m_ScissorEnabled = true;
    Record("SetScissorRect %d %d %d %d", rect.x, rect.y, rect.width, rect.height);
}

void RecordingGfxDevice::DisableScissor()
{
    m_ScissorEnabled = false;
    Record("DisableScissor");
}

void RecordingGfxDevice::SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    // Writes one line per binding, so three bindings give three lines and a count of zero gives
    // none, without reading the array.
    for (int32_t i = 0; i < count; ++i)
        Record("SetTexture %d %d %u", stage, bindings[i].m_TextureUnit, bindings[i].m_TextureID);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                                          int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags)
{
    Record("SetTextureParams %u %d %d %d %d %g %d %u", texture, dimension, filter, wrap, anisotropy, mipBias,
           sRGB ? 1 : 0, flags);
}

void RecordingGfxDevice::SetShaderPropertiesCopied(const ShaderPropertySheet&)
{
    // Only the fact of the call is logged; the sheet's values are not read.
    Record("SetShaderProperties");
}

void RecordingGfxDevice::SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const*,
                                              const uint8_t* const*)
{
    // A null array switches every stage off. Otherwise it must have kShaderStageCount entries,
    // where a null entry marks that stage as inactive.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        m_ActiveStages[stage] = programs != nullptr && programs[stage] != nullptr;
    Record("SetShaders");
}

bool RecordingGfxDevice::IsShaderActive(ShaderStage stage) const
{
    // The range tests come first so that a stage outside the array answers false instead of being
    // used as an index.
    return stage >= 0 && stage < kShaderStageCount && m_ActiveStages[stage];
}

void RecordingGfxDevice::DestroySubProgram(Vornish::SubProgram* subProgram)
{
    Record("DestroySubProgram");
    // The deletion is real even though the device draws nothing, so the caller's pointer is dead
    // afterwards.
    Vornish::DeleteSubProgram(subProgram);
}

IndexBuffer* RecordingGfxDevice::CreateIndexBuffer()
{
    RecordingIndexBuffer* buffer = new RecordingIndexBuffer();
    // Registration is undone by DeleteBuffer, so a buffer made here should end there and not with
    // a bare delete.
    RegisterBuffer(buffer);
    Record("CreateIndexBuffer");
    return buffer;
}

VertexBuffer* RecordingGfxDevice::CreateVertexBuffer()
{
    RecordingVertexBuffer* buffer = new RecordingVertexBuffer();
    RegisterBuffer(buffer);
    Record("CreateVertexBuffer");
    return buffer;
}

void RecordingGfxDevice::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                                      uint32_t)
{
    if (buffer == nullptr)
        return;
    // The kind decides the cast: anything that is not an index buffer is treated as a
    // RecordingVertexBuffer, so the buffer must come from this device's create functions.
    std::vector<uint8_t>& bytes = buffer->GetKind() == GfxBuffer::kIndexBuffer
                                      ? static_cast<RecordingIndexBuffer*>(buffer)->m_Bytes
                                      : static_cast<RecordingVertexBuffer*>(buffer)->m_Bytes;
    // Each update replaces the whole contents. A size of 64 with null data leaves 64 zero bytes,
    // and a shorter update drops the old tail.
    bytes.assign(size, 0);
    if (data != nullptr && size > 0)
        std::memcpy(bytes.data(), data, size);
    buffer->SetSize(size);
    Record("UpdateBuffer %d %d %u", usage, mode, size);
}

void RecordingGfxDevice::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Unregistered while the object still exists, so the registry never holds a pointer to freed
    // memory.
    UnregisterBuffer(buffer);
    delete buffer;
    Record("DeleteBuffer");
}

void RecordingGfxDevice::ImmediateVertex(float x, float y, float z)
{
    // An immediate call is logged only when both this flag and m_Recording are set, since Record
    // makes its own test. The base class gets the call either way, as in the other Immediate
    // functions.
    if (m_RecordingImmediate)
        Record("ImmediateVertex %g %g %g", x, y, z);
    GfxDevice::ImmediateVertex(x, y, z);
}

void RecordingGfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    if (m_RecordingImmediate)
        Record("ImmediateColor %g %g %g %g", r, g, b, a);
    GfxDevice::ImmediateColor(r, g, b, a);
}

void RecordingGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_RecordingImmediate)
        Record("ImmediateTexCoordAll %g %g %g", x, y, z);
    GfxDevice::ImmediateTexCoordAll(x, y, z);
}

void RecordingGfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (m_RecordingImmediate)
        Record("ImmediateTexCoord %d %g %g %g", unit, x, y, z);
    GfxDevice::ImmediateTexCoord(unit, x, y, z);
}

void RecordingGfxDevice::ImmediateBegin(int32_t primitiveMode, const uint32_t* channels)
{
    // The channels go on to the base class but do not appear in the line.
    if (m_RecordingImmediate)
        Record("ImmediateBegin %d", primitiveMode);
    GfxDevice::ImmediateBegin(primitiveMode, channels);
}

void RecordingGfxDevice::ImmediateEnd()
{
    if (m_RecordingImmediate)
        Record("ImmediateEnd");
    GfxDevice::ImmediateEnd();
}

void RecordingGfxDevice::DrawBuffers(GfxBuffer*, const VertexStreamSource*, int32_t streamCount,
                                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration*,
                                     uint32_t channels)
{
    BeforeDrawCall();
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        // A zero index count marks a range drawn without indices. A range with 6 indices and 4
        // vertices passes 6 to GetPrimitiveCount, one with 0 and 4 passes 4, and both add 4 to the
        // vertex statistic.
        const uint32_t count = range.m_IndexCount != 0 ? range.m_IndexCount : range.m_VertexCount;
        m_Stats.AddDrawCall(GetPrimitiveCount(static_cast<int32_t>(count), range.m_Topology, false),
                            static_cast<int32_t>(range.m_VertexCount));
    }
    // One line covers the whole call however many ranges it has, while the statistics above count
    // each range as a draw call.
    Record("DrawBuffers %d %d %u", streamCount, rangeCount, channels);
}

void RecordingGfxDevice::SetRenderTargets(const RenderTargetSetup& setup)
{
    // The count is clamped to the array's size: -1 becomes 0, and anything above
    // kMaxColorRenderTargets becomes that limit. The log shows the clamped value.
    const int32_t count = setup.m_ColorCount < 0 ? 0
                          : setup.m_ColorCount > kMaxColorRenderTargets ? kMaxColorRenderTargets
                                                                        : setup.m_ColorCount;
    for (int32_t i = 0; i < kMaxColorRenderTargets; ++i)
        m_ActiveColor[i] = i < count ? setup.m_Color[i] : nullptr;
    m_ActiveDepth = setup.m_Depth;
    m_ActiveRenderTargetCount = count;
    Record("SetRenderTargets %d %d %d", count, setup.m_MipLevel, setup.m_CubemapFace);
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle)
{
    Record("ResolveColorSurface");
}

namespace
{
// Names a surface by its flags rather than its address, which keeps these log lines the same
// between runs. Null is tested first because the flags are read through the handle.
const char* SurfaceKind(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return "none";
    if (surface->m_BackBuffer != 0)
        return surface->m_ColorSurface != 0 ? "back-colour" : "back-depth";
    return surface->m_ColorSurface != 0 ? "colour" : "depth";
}
} // namespace

void RecordingGfxDevice::DiscardContents(RenderSurfaceHandle surface)
{
    Record("DiscardContents %s", SurfaceKind(surface));
}

void RecordingGfxDevice::RenderTargetHook86(RenderSurfaceHandle surface)
{
    Record("RenderTargetHook86 %s", SurfaceKind(surface));
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderColorSurface(int32_t index) const
{
    // An index outside the array gives null, just like a slot with no target bound.
    return index >= 0 && index < kMaxColorRenderTargets ? m_ActiveColor[index] : nullptr;
}

bool RecordingGfxDevice::CreateColorSurfacePlatform(RenderSurfaceHandle, int32_t format)
{
    Record("CreateColorSurfacePlatform %d", format);
    // Nothing is created; the flag alone decides the result, so clearing it sends callers down
    // their failure path. Depth surfaces follow the same flag.
    return m_SurfaceCreationSucceeds;
}

bool RecordingGfxDevice::CreateDepthSurfacePlatform(RenderSurfaceHandle, int32_t format)
{
    Record("CreateDepthSurfacePlatform %d", format);
    return m_SurfaceCreationSucceeds;
}

void RecordingGfxDevice::DestroySurfacePlatform(RenderSurfaceHandle)
{
    Record("DestroySurfacePlatform");
}

// Does nothing and, unlike most calls here, adds no line to the log.
void RecordingGfxDevice::SetRenderSurfaceParams(RenderSurfaceHandle, int32_t, int32_t) {}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t*, size_t size,
                                         int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t,
                                         int32_t)
{
    // The pixel pointer is never read, so only the stated size and layout can be checked from the
    // log. The other uploads work the same way.
    Record("UploadTexture2D %u %d %zu %d %d %d %d", texture, dimension, size, width, height, format, mipCount);
}

void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t*, size_t size, int32_t mip, int32_t x,
                                                int32_t y, int32_t width, int32_t height, int32_t format, int32_t)
{
    Record("UploadTextureSubData2D %u %zu %d %d %d %d %d %d", texture, size, mip, x, y, width, height, format);
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t*, size_t totalSize, size_t, int32_t width,
                                           int32_t format, int32_t mipCount, uint32_t, int32_t)
{
    // Logs the total size only; the second size argument is dropped.
    Record("UploadTextureCube %u %zu %d %d %d", texture, totalSize, width, format, mipCount);
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t*, size_t size, int32_t width,
                                         int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t)
{
    Record("UploadTexture3D %u %zu %d %d %d %d %d", texture, size, width, height, depth, format, mipCount);
}

void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    Record("DeleteTexture %u", texture);
}

void RecordingGfxDevice::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    // No storage is set aside for the id, so data sent later by SetComputeBufferData is logged by
    // size and not kept.
    Record("CreateComputeBuffer %u %zu %zu %u", id, count, stride, flags);
}

void RecordingGfxDevice::DestroyComputeBuffer(ComputeBufferID id)
{
    Record("DestroyComputeBuffer %u", id);
}

void RecordingGfxDevice::SetComputeBufferData(ComputeBufferID id, const void*, size_t size)
{
    Record("SetComputeBufferData %u %zu", id, size);
}

void RecordingGfxDevice::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                                uint32_t destinationOffset)
{
    Record("CopyComputeBufferCount %u %u %u", source, destination, destinationOffset);
}

void RecordingGfxDevice::SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer)
{
    Record("SetRandomWriteTargetBuffer %d %u", index, buffer);
}

void RecordingGfxDevice::ClearRandomWriteTargets()
{
    Record("ClearRandomWriteTargets");
}

bool RecordingGfxDevice::DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                                  uint32_t argumentOffset)
{
    Record("DrawNullGeometryIndirect %d %u %u", static_cast<int>(topology), argumentBuffer, argumentOffset);
    // Reports success although nothing is drawn. Unlike DrawBuffers, it leaves the draw statistics
    // unchanged.
    return true;
}

void RecordingGfxDevice::BeginFrame()
{
    m_InsideFrame = 1;
    Record("BeginFrame");
}

void RecordingGfxDevice::EndFrame()
{
    m_InsideFrame = 0;
    Record("EndFrame");
}

void RecordingGfxDevice::PresentFrame()
{
    Record("PresentFrame");
}

bool RecordingGfxDevice::HandleInvalidState()
{
    Record("HandleInvalidState");
    // A lost device that is recoverable becomes usable here and the call returns true. One that is
    // not stays lost and returns false, and a device that was never lost returns true.
    if (m_LossRecoverable)
        m_Lost = false;
    return !m_Lost;
}

void RecordingGfxDevice::FinishRendering()
{
    Record("FinishRendering");
}

bool RecordingGfxDevice::CaptureScreenshot(int32_t, int32_t, int32_t, int32_t, uint8_t*)
{
    // Nothing was drawn, so there are no pixels to give.
    Record("CaptureScreenshot");
    // The caller's pixel buffer is left untouched, so its contents mean nothing after this result.
    return false;
}

bool RecordingGfxDevice::ReadbackImage(ImageRef&, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                       int32_t destinationX, int32_t destinationY)
{
    Record("ReadbackImage %d %d %d %d %d %d", left, bottom, width, height, destinationX, destinationY);
    // Fails in the same way as CaptureScreenshot: the image is not written.
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int32_t x, int32_t y,
                                               int32_t width, int32_t height)
{
    Record("GrabIntoRenderTexture %d %d %d %d", x, y, width, height);
}

// DrawBuffers calls this before it counts its ranges; it has no work to do here and leaves no
// line.
void RecordingGfxDevice::BeforeDrawCall() {}

void RecordingGfxDevice::RecreateResources()
{
    Record("RecreateResources");
}

DynamicVBO* RecordingGfxDevice::CreateDynamicVBO()
{
    Record("CreateDynamicVBO");
    // Each call makes a new object and the device keeps no pointer to it here.
    return new RecordingDynamicVBO();
}

RecordingGfxDevice* CreateRecordingGfxDevice()
{
    // Allocated under the graphics device memory label, unlike the buffers above, which come from
    // plain new.
    return NUVRA_NEW(RecordingGfxDevice, kMemGfxDevice)();
}
} // namespace Nuvra
