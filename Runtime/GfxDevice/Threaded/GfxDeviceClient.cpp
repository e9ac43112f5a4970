/*
 * Routes graphics calls one of two ways: as a command into a stream that a worker replays, or
 * directly to the real device. m_Recording and m_Threaded choose the route, and BeginRecording
 * raises the first for an unthreaded client too, with the writer pointed at a separate list
 * stream. Callers hold client-side records for buffers, surfaces, states and compute programs; the
 * stream carries the records' addresses, while the direct route swaps each for its real object.
 * AttachRealDevice supplies the device, which this object then owns, and the destructor drains the
 * worker before deleting it. Calls whose answer comes from the render side publish and wait.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <new>

namespace Nuvra
{
namespace
{
// One call handles at most this many compute constant buffers.
constexpr int32_t kMaxComputeConstantBuffers = 16;

struct SetTexturesHeader
{
    int32_t m_Stage;
    int32_t m_Count;
};

// Its callers refuse before they write the command id, so a refused call leaves no half-written
// command for the reader to stumble over. The function only logs; the caller has to return by
// itself.
void RefuseCall(const char* operation, const char* reason)
{
    ErrorString(FormatString("GfxDeviceClient: %s refused: %s", operation, reason).c_str());
}
} // namespace

// A threaded client records from its first call, because m_Recording starts out equal to threaded.
// The constructing thread is remembered as the stream's writer and WaitOnCPUFence compares against
// it, so the client has to be built on the thread that will issue the commands. The state records
// filled below hold only descriptors until AttachRealDevice gives them their real objects.
GfxDeviceClient::GfxDeviceClient(bool threaded, uint32_t flags, int ringSize)
    : m_CreationFlags(flags), m_Threaded(threaded), m_Recording(threaded), m_WritingThread(GetCurrentThreadId())
{
    // Precreated descriptors: the patterns common draws use, made once on
    // the real device so they never cost a command.
    for (int mask = 0; mask < kPrecreatedBlendCount; ++mask)
    {
        // The write mask is the index, so mask 5 sits in entry 5 with the other fields at their
        // defaults. CreateBlendState finds the entry again through mask & 15 and relies on this
        // layout.
        GfxBlendState& state = m_PrecreatedBlend[mask].m_SourceState;
        state = GfxBlendState{};
        state.m_RenderTargetWriteMask = static_cast<uint8_t>(mask);
    }
    for (int write = 0; write < 2; ++write)
    {
        for (int function = 0; function < 9; ++function)
        {
            // Nine depth functions with writes off, then the same nine with writes on: write 1 and
            // function 3 land at 1 * 9 + 3 = 12. CreateDepthState computes the same index, so the
            // two formulas have to change together.
            GfxDepthState& state = m_PrecreatedDepth[write * 9 + function].m_SourceState;
            state.m_DepthWrite = write != 0;
            state.m_DepthFunction = static_cast<int8_t>(function);
        }
    }
    // The cull mode is the index and both biases are zero, which is why CreateRasterState returns
    // these entries only for descriptors without a bias.
    for (int cull = 0; cull < kPrecreatedRasterCount; ++cull)
        m_PrecreatedRaster[cull].m_SourceState = GfxRasterState{cull, 0, 0.0f};

    // Only a client that records into its main level needs the ring; a
    // ring size of 0 asks for a growable buffer instead.
    if (threaded && ringSize > 0)
        m_MainStream.Create(ThreadedStreamBuffer::kModeThreaded, ringSize);
    else
        m_MainStream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    // BeginRecording points the writer at m_ListStream instead, and EndRecording brings it back to
    // this stream.
    m_Writer.SetStream(&m_MainStream);

    // With world and view both identity, an identity m_WorldView is already their product, so the
    // cached value is right before a matrix has been set.
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_DeviceProjection.SetIdentity();
    m_ViewProjection.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();

    // The back-buffer records stand for the real device's own back buffer
    // (attached below), so no command makes them.
    m_BackBufferColor = &NewSurfaceRecord(true)->m_Base;
    // NewSurfaceRecord also enters the record in m_ClientSurfaces. Without that, RealSurface would
    // take it for a surface of the real device and hand the client's own record to it.
    m_BackBufferDepth = &NewSurfaceRecord(false)->m_Base;
    m_BackBufferColor->m_BackBuffer = 1;
    m_BackBufferDepth->m_BackBuffer = 1;
}

// The order matters. Dynamic geometry goes first, while worker and device are still there. Then
// the worker is drained and stopped, since it may still be using the records and the device; then
// the client's records go, and last the real device.
GfxDeviceClient::~GfxDeviceClient()
{
    ReleaseDynamicGeometry();
    if (m_Worker != nullptr)
    {
        // The worker performs everything written so far, then ends and
        // hands the real device back to this thread, which destroys it below.
        m_Writer.WriteCommand(kGfxCmd_Quit);
        // Waits for the reply to Quit, which is the last command in the stream, so nothing written
        // earlier is still open when the worker is shut down and deleted.
        WriteSynchronous();
        m_Worker->Shutdown(false);
        NUVRA_DELETE(m_Worker, kMemGfxDevice);
        m_Worker = nullptr;
    }
    // Exists only if CallDisplayList has played a list on the direct route. It was given
    // m_RealDevice, so it has to go before the device does.
    if (m_ImmediateWorker != nullptr)
    {
        m_ImmediateWorker->Shutdown(false);
        NUVRA_DELETE(m_ImmediateWorker, kMemGfxDevice);
    }
    // The maps hold the state records made on demand, which are deleted here. The precreated ones
    // are array members and end with the object.
    for (auto& entry : m_BlendMap)
        NUVRA_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_DepthMap)
        NUVRA_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_StencilMap)
        NUVRA_DELETE(entry.second, kMemGfxDevice);
    for (auto& entry : m_RasterMap)
        NUVRA_DELETE(entry.second, kMemGfxDevice);
    m_DeclarationCache.Clear();
    // Surface records are raw memory from NUVRA_MALLOC_ALIGNED, hence NUVRA_FREE and no
    // destructor. Each address leaves the set first, so the set does not name freed memory.
    for (RenderSurfaceHandle surface : {m_BackBufferColor, m_BackBufferDepth})
    {
        m_ClientSurfaces.erase(surface);
        NUVRA_FREE(kMemGfxDevice, surface);
    }
    m_BackBufferColor = m_BackBufferDepth = nullptr;
    // The global pointer is cleared only if it still names this device, so a device installed by
    // someone else since then stays in place. Clearing it before the delete keeps others from
    // fetching an object that is going away.
    if (m_RealDevice != nullptr)
    {
        // Gone the way a device made directly goes when the shell deletes it.
        if (GetRealGfxDevicePointer() == m_RealDevice)
            SetRealGfxDevice(nullptr);
        NUVRA_DELETE(m_RealDevice, kMemGfxDevice);
        m_RealDevice = nullptr;
    }
}

// Takes over ownership, since the destructor deletes the device. The calls below go straight to it
// and not through the stream, so this belongs before a worker thread starts to use the device.
// Until it has run, the precreated states have no real object and the direct route, which tests
// m_RealDevice, does nothing.
void GfxDeviceClient::AttachRealDevice(GfxDevice* real)
{
    m_RealDevice = real;
    m_Renderer = real->GetRenderer();
    m_IntSetting = real->GetIntSetting();
    // A copy for the calling side. BeginFrame renews it only when calls go direct, so a client
    // that is recording keeps this value.
    m_CachedFrameWord = real->GetDeviceFrameWord();
    RefreshBackBufferRecord(m_BackBufferColor);
    RefreshBackBufferRecord(m_BackBufferDepth);
    // The descriptors were set in the constructor; only now do the records get something the real
    // device can bind. Each real object is made once and shared by the requests that match its
    // descriptor.
    for (ClientRasterState& record : m_PrecreatedRaster)
        record.m_Real = real->CreateRasterState(record.m_SourceState);
    for (ClientDepthState& record : m_PrecreatedDepth)
        record.m_Real = real->CreateDepthState(record.m_SourceState);
    for (ClientBlendState& record : m_PrecreatedBlend)
        record.m_Real = real->CreateBlendState(record.m_SourceState);
}

// Setting m_Worker changes behaviour in several places: WriteSynchronous waits for a reply,
// BeginFrame waits for the previous present, and WaitOnCPUFence has a count to compare with.
// Without a worker those waits are skipped.
void GfxDeviceClient::AttachWorker(GfxDeviceWorker* worker)
{
    m_Worker = worker;
    // Every other record reaches the worker through its allocation command.
    worker->AddClientSurface(m_BackBufferColor);
    worker->AddClientSurface(m_BackBufferDepth);
}

// --- Helpers -----------------------------------------------------------------

void GfxDeviceClient::WriteSynchronous()
{
    // Only a worker answers; an unthreaded or detached client never waits.
    m_Writer.Submit();
    // The Submit above has to come first, because the worker can answer only what it has been
    // shown. Callers pass addresses of their own locals and preset them for the case without a
    // worker: CreateGpuProgram then returns null, CaptureScreenshot false and CreateSparseTexture
    // a tile of 1 by 1.
    if (m_Worker != nullptr)
        m_Worker->WaitForReply();
}

// Looks the address up without reading through it, so null and foreign handles may be asked about
// too. A hit is what permits the casts to ClientRenderSurface elsewhere: the set holds the address
// of m_Base, and the casts take it for the address of the whole record.
bool GfxDeviceClient::IsClientSurface(RenderSurfaceHandle surface) const
{
    return m_ClientSurfaces.find(surface) != m_ClientSurfaces.end();
}

// Translates a handle the caller holds into one the real device knows. Null stays null, and a
// surface outside m_ClientSurfaces is the device's own and comes back unchanged. A client record
// gives null as long as its real surface has not been made, so callers that read through the
// result test it first.
RenderSurfaceHandle GfxDeviceClient::RealSurface(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return nullptr;
    if (!IsClientSurface(surface))
        return surface;
    // The two back buffers are asked of the device each time and not read from the record, because
    // the device can be given a new back buffer between two calls.
    if (m_RealDevice != nullptr && surface == m_BackBufferColor)
        return m_RealDevice->GetBackBufferColorSurface();
    if (m_RealDevice != nullptr && surface == m_BackBufferDepth)
        return m_RealDevice->GetBackBufferDepthSurface();
    return reinterpret_cast<ClientRenderSurface*>(surface)->m_RealSurface;
}

// Translates a declaration for the direct draw route and remembers one pair, so a draw that
// repeats the previous declaration skips the dynamic_cast. A declaration that is no proxy is taken
// as the device's own and maps to itself.
VertexDeclaration* GfxDeviceClient::RealDeclaration(VertexDeclaration* declaration)
{
    if (declaration == nullptr)
        return nullptr;
    // Draws mostly repeat the declaration of the draw before.
    if (declaration == m_LastDeclaration)
        return m_LastRealDeclaration;
    VertexDeclaration* real = declaration;
    if (ThreadedVertexDeclaration* proxy = dynamic_cast<ThreadedVertexDeclaration*>(declaration))
    {
        // Only a made proxy is worth remembering; its real one never changes.
        if (!proxy->m_Created)
            return proxy->m_RealDeclaration;
        real = proxy->m_RealDeclaration;
    }
    m_LastDeclaration = declaration;
    m_LastRealDeclaration = real;
    return real;
}

// Brings one back-buffer record in line with the device. It does nothing for an unthreaded client
// that is capturing a list, so the record keeps its last description during the capture.
void GfxDeviceClient::RefreshBackBufferRecord(RenderSurfaceHandle record)
{
    // A threaded client keeps the real back buffer's description too (the
    // worker reads the real surface from the record).
    if (m_RealDevice == nullptr || record == nullptr || (m_Recording && !m_Threaded))
        return;
    ClientRenderSurface* client = reinterpret_cast<ClientRenderSurface*>(record);
    RenderSurfaceHandle real = record == m_BackBufferColor ? m_RealDevice->GetBackBufferColorSurface()
                                                           : m_RealDevice->GetBackBufferDepthSurface();
    client->m_RealSurface = real;
    if (real == nullptr)
        return;
    // The structure copy below overwrites the whole description, including the flag that tells
    // colour from depth, so the flag is saved and put back. The back-buffer mark is set again for
    // the same reason.
    const uint8_t colorFlag = client->m_Base.m_ColorSurface;
    client->m_Base = *real;
    client->m_Base.m_ColorSurface = colorFlag;
    client->m_Base.m_BackBuffer = 1;
}

// While timing is off, Clear, SetRenderTargets and BeforeDrawCall skip their surface bookkeeping.
// The discard and present calls update the state regardless.
bool GfxDeviceClient::GatheringStats() const
{
    return m_Stats.IsTiming();
}

// Notes what has happened to a surface's contents: 0 after a discard or present, 1 after a clear,
// 2 after a draw, and 3 once it is unbound with a state other than 0. A target that is cleared,
// drawn to and replaced goes through 1, 2 and 3. Null and surfaces the client did not make are
// ignored, as they have no record to write to.
void GfxDeviceClient::SetSurfaceState(RenderSurfaceHandle surface, int32_t state)
{
    if (surface != nullptr && IsClientSurface(surface))
        reinterpret_cast<ClientRenderSurface*>(surface)->m_State = state;
}

// --- Life cycle and global state -------------------------------------------------

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_World.SetIdentity();
    m_View.SetIdentity();
    m_DeviceProjection.SetIdentity();
    m_ViewProjection.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
    // Sets three bits: 1 for world, 2 for view and 4 for projection. With 1 and 2 set, the next
    // GetWorldViewMatrix multiplies again and does not return the old product.
    m_DirtyMask = 7;
    if (m_Recording)
        m_Writer.WriteCommand(kGfxCmd_InvalidateState);
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvalidateState();
}

int32_t GfxDeviceClient::GetAPILevel() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetAPILevel() : 0;
}

// The base class keeps the value on both routes, so the calling side has it at once while the
// command may still be waiting in the stream.
void GfxDeviceClient::SetIntSetting(int32_t value)
{
    GfxDevice::SetIntSetting(value);
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetIntSetting);
        m_Writer.WriteValue<int32_t>(value);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetIntSetting(value);
}

void GfxDeviceClient::Clear(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    // A colour clear marks the bound colour targets, and a depth or stencil clear marks the depth
    // target, which serves both. A clear with only kGfxClearDepth leaves the colour states as they
    // were.
    if (GatheringStats())
    {
        if ((clearFlags & kGfxClearColor) != 0)
            for (int i = 0; i < m_BoundColorCount && i < kMaxColorRenderTargets; ++i)
                SetSurfaceState(m_BoundColor[i], 1);
        if ((clearFlags & (kGfxClearDepth | kGfxClearStencil)) != 0)
            SetSurfaceState(m_BoundDepth, 1);
    }
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_Clear);
        m_Writer.WriteValue<uint32_t>(clearFlags);
        m_Writer.WriteValue(color);
        m_Writer.WriteValue<float>(depth);
        m_Writer.WriteValue<int32_t>(stencil);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
}

// Repeating the current value costs no command. The client's own m_DeviceProjection picks up a
// change at the next SetProjectionMatrix, which reads GetInvertProjection.
void GfxDeviceClient::SetInvertProjection(bool invert)
{
    const bool changed = GetInvertProjection() != invert;
    GfxDevice::SetInvertProjection(invert);
    if (!changed)
        return;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetInvertProjection);
        m_Writer.WriteValue<int32_t>(invert ? 1 : 0);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetInvertProjection(invert);
}

void GfxDeviceClient::BlendBarrier()
{
    if (m_Recording)
        m_Writer.WriteCommand(kGfxCmd_BlendBarrier);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BlendBarrier();
}

// --- Render state objects ----------------------------------------------------------

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendState& state)
{
    if (m_UsePrecreatedStates)
    {
        // The low four bits of the mask pick one candidate, and the comparison then covers the
        // whole descriptor. Mask 7 with default blending is found in entry 7; mask 7 with another
        // field changed fails the comparison and goes on to the map.
        ClientBlendState& precreated = m_PrecreatedBlend[state.m_RenderTargetWriteMask & 15];
        if (precreated.m_SourceState == state)
            return &precreated;
    }
    return FindOrMakeState(
        m_BlendMap, state, kGfxCmd_CreateBlendState,
        [](GfxDevice& real, const GfxBlendState& descriptor) { return real.CreateBlendState(descriptor); });
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthState& state)
{
    // Writes on with function 4 gives entry 9 + 4 = 13. The range test keeps the two halves apart:
    // function 9 with writes off would otherwise land on entry 9, which is function 0 with writes
    // on.
    if (m_UsePrecreatedStates && state.m_DepthFunction >= 0 && state.m_DepthFunction <= 8)
        return &m_PrecreatedDepth[(state.m_DepthWrite ? 9 : 0) + state.m_DepthFunction];
    return FindOrMakeState(
        m_DepthMap, state, kGfxCmd_CreateDepthState,
        [](GfxDevice& real, const GfxDepthState& descriptor) { return real.CreateDepthState(descriptor); });
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilState& state)
{
    // No stencil descriptor is precreated, so each request goes to the map. The lambda names the
    // real device's create call for this kind of state; the other three kinds pass their own map,
    // command id and lambda in the same way.
    return FindOrMakeState(
        m_StencilMap, state, kGfxCmd_CreateStencilState,
        [](GfxDevice& real, const GfxStencilState& descriptor) { return real.CreateStencilState(descriptor); });
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterState& state)
{
    // Only the plain descriptors (no depth bias of either kind) are precreated.
    if (m_UsePrecreatedStates && state.m_DepthBias == 0 && state.m_SlopeScaledDepthBias == 0.0f &&
        state.m_CullMode >= 0 && state.m_CullMode < kPrecreatedRasterCount)
        return &m_PrecreatedRaster[state.m_CullMode];
    return FindOrMakeState(
        m_RasterMap, state, kGfxCmd_CreateRasterState,
        [](GfxDevice& real, const GfxRasterState& descriptor) { return real.CreateRasterState(descriptor); });
}

// The stream carries the client's record and not the real state, because the creating command may
// still be waiting in the same stream with m_Real not yet set. The direct route unwraps m_Real
// itself. The static_cast relies on the state having come from this client's CreateBlendState;
// null is passed on as null. The raster, depth and stencil setters below work alike.
void GfxDeviceClient::SetBlendState(const DeviceBlendState* state)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetBlendState);
        m_Writer.WriteAligned<const void*>(state);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBlendState(state != nullptr ? static_cast<const ClientBlendState*>(state)->m_Real : nullptr);
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetRasterState);
        m_Writer.WriteAligned<const void*>(state);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRasterState(state != nullptr ? static_cast<const ClientRasterState*>(state)->m_Real
                                                      : nullptr);
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetDepthState);
        m_Writer.WriteAligned<const void*>(state);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetDepthState(state != nullptr ? static_cast<const ClientDepthState*>(state)->m_Real : nullptr);
}

// The reference value is not part of the state object and travels beside it, so changing only the
// reference needs no new stencil state.
void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetStencilState);
        m_Writer.WriteAligned<const void*>(state);
        m_Writer.WriteValue<int32_t>(stencilRef);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetStencilState(
            state != nullptr ? static_cast<const ClientStencilState*>(state)->m_Real : nullptr, stencilRef);
}

// No command carries this value. While a list is being recorded it goes to m_ListAux, EndRecording
// stores it in the list, and CallDisplayList applies it after the list has been called. The last
// value set during the recording is the one that counts.
void GfxDeviceClient::SetAuxIntSetting(int32_t value)
{
    if (m_RecordingList)
        m_ListAux = value;
    GfxDevice::SetAuxIntSetting(value);
    if (!m_Recording && m_RealDevice != nullptr)
        m_RealDevice->SetAuxIntSetting(value);
}

// Defines a setter with one value. Store runs on both routes and before the value is sent, so the
// client's copy is up to date when the call returns. The stream gets 4 bytes whatever the
// parameter's type: a bool is widened to 0 or 1, and the reader has to read an int32_t.
#define NUVRA_CLIENT_INT_SETTER(Operation, Type, Store)                                                    \
    void GfxDeviceClient::Operation(Type value)                                                             \
    {                                                                                                       \
        Store;                                                                                              \
        if (m_Recording)                                                                                    \
        {                                                                                                   \
            m_Writer.WriteCommand(kGfxCmd_##Operation);                                                     \
            m_Writer.WriteValue<int32_t>(static_cast<int32_t>(value));                                      \
        }                                                                                                   \
        else if (m_RealDevice != nullptr)                                                                   \
            m_RealDevice->Operation(value);                                                                 \
    }

// Operations with (void)0 keep no copy on this side. The macro pastes kGfxCmd_ in front of each
// name, so a name added here needs a row in the command table.
NUVRA_CLIENT_INT_SETTER(SetSRGBWrite, bool, m_SRGBWrite = value)
NUVRA_CLIENT_INT_SETTER(SetInvertCulling, bool, m_InvertCulling = value ? 1 : 0)
NUVRA_CLIENT_INT_SETTER(SetForceCullMode, int32_t, m_ForceCullMode = value)
NUVRA_CLIENT_INT_SETTER(SetWireframe, bool, m_Wireframe = value)
NUVRA_CLIENT_INT_SETTER(SetStereoTarget, int32_t, (void)0)
NUVRA_CLIENT_INT_SETTER(ForwardToVRDeviceFirst, int32_t, (void)0)
NUVRA_CLIENT_INT_SETTER(ForwardToVRDeviceSecond, int32_t, (void)0)
NUVRA_CLIENT_INT_SETTER(ForwardToVRDeviceThird, int32_t, (void)0)
NUVRA_CLIENT_INT_SETTER(DeleteTexture, TextureID, (void)0)
NUVRA_CLIENT_INT_SETTER(RunPluginRenderCallbacks, int32_t, (void)0)
#undef NUVRA_CLIENT_INT_SETTER

// --- Transforms ---------------------------------------------------------------------

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_DirtyMask |= 1;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetWorldMatrix);
        m_Writer.WriteValue(matrix);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    // Uses the projection set last. SetProjectionMatrix does not touch m_ViewProjection, so code
    // that changes both sets the projection first and the view second to get a matching product.
    MultiplyMatrices4x4(m_DeviceProjection, m_View, m_ViewProjection);
    // A new view discards the world matrix, so the world has to be set after the view. The 3 in
    // the next statement marks both as changed, 1 for the world plus 2 for the view.
    m_World.SetIdentity();
    m_DirtyMask |= 3;
    // The shaders' view values are packed from this device's block.
    m_BuiltinParamValues.m_Matrices[kShaderMatView] = m_View;
    m_BuiltinParamValues.m_Matrices[kShaderMatViewProjection] = m_ViewProjection;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetViewMatrix);
        m_Writer.WriteValue(matrix);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetViewMatrix(matrix);
}

// Keeps two versions: m_Projection is the caller's matrix, and m_DeviceProjection is the one
// adjusted for the device's depth range and for inversion. The adjustment is a calculation asked
// of the real device directly, even when the call itself is recorded.
void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_DirtyMask |= 4;
    m_Projection = matrix;
    m_DeviceProjection = matrix;
    if (m_RealDevice != nullptr)
        m_RealDevice->CalculateDeviceProjectionMatrix(m_DeviceProjection, GetGraphicsCaps().usesMinusOneToOneDepth,
                                                      GetInvertProjection());
    // The shaders' values get the adjusted matrix, whereas both routes below send the caller's
    // matrix unchanged, so the receiving device starts from the original.
    GetBuiltinDeviceProjection() = m_DeviceProjection;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetProjectionMatrix);
        m_Writer.WriteValue(matrix);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetProjectionMatrix(matrix);
}

// Multiplies only if the world or view bit is set and then clears those two, so a mask of 7
// becomes 4. Setting several matrices in a row thus costs one multiplication at most. The result
// refers to a member whose value changes when the matrix is next rebuilt.
const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix()
{
    if ((m_DirtyMask & 3) != 0)
    {
        MultiplyMatrices4x4(m_View, m_World, m_WorldView);
        m_DirtyMask &= ~3u;
    }
    return m_WorldView;
}

void GfxDeviceClient::SetLODFade(float fade)
{
    GfxDevice::SetLODFade(fade);
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetLODFade);
        m_Writer.WriteValue<float>(fade);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetLODFade(fade);
}

// Goes out as a plain bool, unlike the setters built by the macro above, which widen to 4 bytes.
// The reader has to match that width.
void GfxDeviceClient::SetInvertedWinding(bool inverted)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetInvertedWinding);
        m_Writer.WriteValue<bool>(inverted);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetInvertedWinding(inverted);
}

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetViewport);
        m_Writer.WriteValue(rect);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetViewport(rect);
}

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    // The rectangle stays stored when DisableScissor sets the state to 0, so the state has to be
    // looked at before the rectangle means anything.
    m_Scissor = rect;
    m_ScissorState = 1;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetScissorRect);
        m_Writer.WriteValue(rect);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetScissorRect(rect);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    if (m_Recording)
        m_Writer.WriteCommand(kGfxCmd_DisableScissor);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DisableScissor();
}

// --- Textures, shader programs and their parameters --------------------------------

void GfxDeviceClient::SetTextures(ShaderStage stage, int32_t count, const GfxTextureBinding* bindings)
{
    if (m_Recording)
    {
        // The size is worked out only for a positive count, since a negative one converted to
        // size_t would become enormous. A count of 0 is valid and sends just the stage and the
        // count.
        const size_t bytes = count > 0 ? static_cast<size_t>(count) * sizeof(GfxTextureBinding) : 0;
        // These tests stand before the first write. A negative count, an absent array or a size
        // beyond the record limit or INT32_MAX ends the call with the bindings on the render side
        // unchanged.
        if (count < 0 || (count > 0 && bindings == nullptr) || !m_Writer.CanHoldRecord(bytes) ||
            static_cast<uint64_t>(count) * sizeof(GfxTextureBinding) > static_cast<uint64_t>(INT32_MAX))
        {
            RefuseCall("SetTextures", "the texture count does not fit one record");
            return;
        }
        m_Writer.WriteCommand(kGfxCmd_SetTextures);
        m_Writer.WriteValue<int32_t>(stage);
        m_Writer.WriteValue<int32_t>(count);
        if (count > 0)
            m_Writer.WriteBytes(bindings, bytes, 4);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetTextures(stage, count, bindings);
}

void GfxDeviceClient::SetTextureParams(TextureID texture, TextureDimension dimension, int32_t filter, int32_t wrap,
                                       int32_t anisotropy, float mipBias, bool sRGB, uint32_t flags)
{
    if (m_Threaded || m_Recording)
    {
        // Nine 32-bit fields, 5 + 1 + 1 + 2, make the 36 bytes the assertion checks. With no
        // 64-bit member the record needs only WriteValue; records that hold pointers go out
        // through WriteAligned, and a reader has to follow the same alignment.
        GfxTextureParamsRecord record = {{static_cast<int32_t>(texture), dimension, filter, wrap, anisotropy}, mipBias, sRGB ? 1 : 0,
                    {flags, 0}};
        static_assert(sizeof(record) == 36);
        m_Writer.WriteCommand(kGfxCmd_SetTextureParams);
        m_Writer.WriteValue(record);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetTextureParams(texture, dimension, filter, wrap, anisotropy, mipBias, sRGB, flags);
}

void GfxDeviceClient::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (m_Recording)
    {
        const size_t size = properties.GetFlatSize();
        if (!m_Writer.CanHoldRecord(size))
        {
            RefuseCall("SetShaderPropertiesCopied", "the property sheet does not fit one record");
            return;
        }
        m_Writer.WriteCommand(kGfxCmd_SetShaderPropertiesCopied);
        m_Writer.WriteAligned<uint64_t>(size);
        // Reserves space inside the stream and lets the sheet write itself there, with no buffer
        // in between. After the call the render side no longer depends on the caller's sheet, in
        // contrast to SetShaderPropertiesShared.
        if (void* destination = m_Writer.WriteRecord(size, 4))
            properties.WriteFlat(destination);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetShaderPropertiesCopied(properties);
}

void GfxDeviceClient::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    // Sends only the address, so the sheet has to stay alive and unchanged until the command is
    // replayed. The reference is taken before the command is written, so the release on the render
    // side cannot come ahead of it.
    if (m_Recording)
    {
        // The render side drops this reference after use; nothing ever reads
        // a detached client's stream, so it takes none.
        if (!IsDetached())
            const_cast<ShaderPropertySheet&>(properties).AddRef();
        m_Writer.WriteCommand(kGfxCmd_SetShaderPropertiesShared);
        m_Writer.WriteAligned<const void*>(&properties);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetShaderPropertiesShared(properties);
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(int32_t programType, const void* blob, size_t blobSize, void* output)
{
    if (m_Threaded)
    {
        // The worker writes its answer into this local through the address in the record, so the
        // call must not return before the reply, when the stack slot would be gone. The same wait
        // covers the caller's blob and output, since only their addresses travel.
        GpuProgram* result = nullptr;
        GfxCreateGpuProgramRecord record = {programType, 0, blob, static_cast<int32_t>(blobSize), 0,
                    static_cast<uint64_t>(reinterpret_cast<uintptr_t>(output)), &result};
        static_assert(sizeof(record) == 40);
        m_Writer.WriteCommand(kGfxCmd_CreateGpuProgram);
        m_Writer.WriteAligned(record);
        WriteSynchronous();
        return result;
    }
    return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(programType, blob, blobSize, output) : nullptr;
}

void GfxDeviceClient::SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                                           const uint8_t* const* parameterBuffers)
{
    // Kept on both routes: IsShaderActive answers from it, AddDisplayListPatches uses it to pick
    // the stages, and EndRecording copies it into the list.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        m_ActiveStages[stage] = programs[stage] != nullptr;
    if (m_RecordingList)
        m_ListShadersSet = true;
    if (m_Recording)
    {
        GfxSetShadersRecord record = {};
        static_assert(sizeof(record) == 96);
        for (int stage = 0; stage < kShaderStageCount; ++stage)
        {
            record.m_Programs[stage] = programs[stage];
            record.m_Parameters[stage] = parameters[stage];
        }
        m_Writer.WriteCommand(kGfxCmd_SetShadersMainThread);
        m_Writer.WriteAligned(record);
        // The caller's packed values of each present stage travel as a copy:
        // the caller repacks them for the next pass.
        for (int stage = 0; stage < kShaderStageCount; ++stage)
        {
            // An absent stage writes nothing, not even a length. The reader has to skip the same
            // stages by testing the program pointers in the record.
            if (programs[stage] == nullptr)
                continue;
            const uint8_t* values = parameterBuffers != nullptr ? parameterBuffers[stage] : nullptr;
            size_t length = 0;
            if (values != nullptr && parameters[stage] != nullptr)
                length = parameters[stage]->GetPackedByteSize();
            // A present stage without values or parameters still gets its length, which is then 0,
            // so the reader can count on one length per present stage.
            m_Writer.WriteValue<int32_t>(static_cast<int32_t>(length));
            // The position is taken after the length and before the values, so it points at the
            // first value byte. AddDisplayListPatches counts its offsets from there; a write
            // slipped in between would shift every patch of the stage.
            if (m_RecordingList)
                m_ListStageValueOffsets[stage] = GetDisplayListPosition();
            if (length != 0)
                m_Writer.WriteBytes(values, length, 4);
        }
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    if (GfxThreadableDevice* threadable = m_RealDevice->GetThreadableDevice())
        threadable->SetShadersThreadable(programs, parameters, parameterBuffers);
    else
        m_RealDevice->SetShadersMainThread(programs, parameters, parameterBuffers);
}

// A stage out of range answers false. After CallDisplayList the flags are those the list was
// recorded with, provided the list set shaders.
bool GfxDeviceClient::IsShaderActive(ShaderStage stage) const
{
    return stage >= 0 && stage < kShaderStageCount && m_ActiveStages[stage];
}

void GfxDeviceClient::DestroySubProgram(Vornish::SubProgram* subProgram)
{
    // The command destroys an object, so a list that contains it may be played only once. The mark
    // makes EndRecording play the list and then drop it.
    MarkListNotReusable();
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_DestroySubProgram);
        m_Writer.WriteAligned<uint64_t>(reinterpret_cast<uintptr_t>(subProgram));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroySubProgram(subProgram);
}

void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    // The render thread reads the stream and must not write to it, so a call from there goes
    // straight to the device. Other callers of a threaded client queue the destruction behind the
    // commands that may still use the program.
    if (m_Threaded && !IsRenderThread())
    {
        m_Writer.WriteCommand(kGfxCmd_DestroyGpuProgram);
        m_Writer.WriteAligned<uint64_t>(reinterpret_cast<uintptr_t>(program));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
}

void GfxDeviceClient::RegisterConstantBuffer(int32_t nameID, int32_t size)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_RegisterConstantBuffer);
        m_Writer.WriteValue<int32_t>(nameID);
        m_Writer.WriteValue<int32_t>(size);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->RegisterConstantBuffer(nameID, size);
}

// --- GPU buffers and drawing -----------------------------------------------------

IndexBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    // The proxy is of the interface's own kind so callers keep it as one.
    ThreadedBuffer* proxy = NUVRA_NEW(ThreadedBuffer, kMemGfxThread)(GfxBuffer::kIndexBuffer);
    // The proxy is known to the client at once, while with a worker its real buffer comes into
    // being when the command is replayed. Calls that name the buffer may still follow immediately,
    // as they carry the proxy's address and come later in the stream.
    RegisterBuffer(proxy);
    m_ProxyLists[GfxBuffer::kIndexBuffer] = proxy->GetListSentinel();
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateIndexBuffer);
        m_Writer.WriteAligned<const void*>(proxy);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        proxy->m_RealBuffer = m_RealDevice->CreateIndexBuffer();
    return reinterpret_cast<IndexBuffer*>(static_cast<GfxBuffer*>(proxy));
}

VertexBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    // Same steps as CreateIndexBuffer. The kind given to the constructor also picks the slot in
    // m_ProxyLists, so the two have to name the same one.
    ThreadedBuffer* proxy = NUVRA_NEW(ThreadedBuffer, kMemGfxThread)(GfxBuffer::kVertexBuffer);
    RegisterBuffer(proxy);
    m_ProxyLists[GfxBuffer::kVertexBuffer] = proxy->GetListSentinel();
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateVertexBuffer);
        m_Writer.WriteAligned<const void*>(proxy);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        proxy->m_RealBuffer = m_RealDevice->CreateVertexBuffer();
    return reinterpret_cast<VertexBuffer*>(static_cast<GfxBuffer*>(proxy));
}

void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint32_t size, const void* data,
                                   uint32_t flags)
{
    // A null proxy means a buffer the client did not make; its update still goes out, with the
    // pointer as given. For a proxy, the size noted below is what BeginBufferWrite uses when it is
    // asked for the whole buffer.
    ThreadedBuffer* proxy = AsProxy(buffer);
    if (proxy != nullptr)
    {
        // The size is known on the calling side at once.
        proxy->m_Usage = usage;
        proxy->m_Mode = mode;
        proxy->m_ByteSize = size;
        proxy->SetSize(size);
    }
    if (m_Recording)
    {
        // 8 bytes of pointer, four 32-bit fields, one flag byte and 7 bytes of padding make 32.
        // The flag tells the reader whether data follows; with null data the record stands alone.
        GfxUpdateBufferRecord record = {buffer, usage, mode, size, flags, static_cast<uint8_t>(data != nullptr ? 1 : 0), {}};
        static_assert(sizeof(record) == 32);
        m_Writer.WriteCommand(kGfxCmd_UpdateBuffer);
        m_Writer.WriteAligned(record);
        // If SendsByReference accepts the flags, the data goes by reference and the caller's
        // memory has to stay valid until the render side has read it. Otherwise the caller may
        // reuse it after the call.
        if (data != nullptr)
            m_Writer.WriteBufferData(data, size, SendsByReference(flags));
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->UpdateBuffer(RealBuffer(buffer), usage, mode, size, data, flags);
}

// On the recording route the caller gets memory of this side to fill, since the real buffer
// belongs to the render side, and EndBufferWrite turns it into a command. The memory is not
// initialised, so the caller has to fill the bytes it later reports as written. On the direct
// route the real device's own pointer is returned.
void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    ThreadedBuffer* proxy = AsProxy(buffer);
    if (!m_Recording || proxy == nullptr)
        return m_RealDevice != nullptr ? m_RealDevice->BeginBufferWrite(RealBuffer(buffer), offset, size) : nullptr;
    // Offset 0 with size 0 asks for the whole buffer: after an UpdateBuffer of 4096 bytes, such a
    // call stages 4096. If the size is still 0 after this, no memory is made and null comes back.
    if (offset == 0 && size == 0)
        size = static_cast<uint32_t>(proxy->m_ByteSize);
    // A write that was begun and not ended leaves its staging memory behind; beginning again drops
    // it together with what had been filled in.
    NUVRA_FREE(kMemGfxThread, proxy->m_StagingData);
    proxy->m_StagingData = size != 0 ? NUVRA_MALLOC_ALIGNED(kMemGfxThread, size, 32) : nullptr;
    proxy->m_StagingOffset = offset;
    proxy->m_StagingSize = proxy->m_StagingData != nullptr ? size : 0;
    return proxy->m_StagingData;
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, uint32_t writtenSize)
{
    ThreadedBuffer* proxy = AsProxy(buffer);
    if (!m_Recording || proxy == nullptr)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndBufferWrite(RealBuffer(buffer), writtenSize);
        return;
    }
    if (writtenSize != 0 && proxy->m_StagingData != nullptr)
    {
        // A caller that reports more than it was given is cut back: 5000 written into 4096 staged
        // bytes sends 4096. If it reports less, only the front part is sent.
        const uint64_t size = std::min<uint64_t>(writtenSize, proxy->m_StagingSize);
        GfxEndBufferWriteRecord record = {proxy, proxy->m_StagingOffset, size};
        m_Writer.WriteCommand(kGfxCmd_EndBufferWrite);
        m_Writer.WriteAligned(record);
        // Has to be a copy, hence false: the staging memory is freed just below, possibly before a
        // worker gets to the command.
        m_Writer.WriteBufferData(proxy->m_StagingData, size, false);
    }
    NUVRA_FREE(kMemGfxThread, proxy->m_StagingData);
    proxy->m_StagingData = nullptr;
    proxy->m_StagingOffset = 0;
    proxy->m_StagingSize = 0;
}

void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    ThreadedBuffer* proxy = AsProxy(buffer);
    if (proxy == nullptr)
    {
        // A buffer the real device made itself.
        if (m_RealDevice != nullptr && buffer != nullptr)
            m_RealDevice->DeleteBuffer(buffer);
        return;
    }
    // Taken out of the client's registry while the proxy is certainly still alive; once the
    // command is published the render side may free it at any time.
    UnregisterBuffer(proxy);
    NUVRA_FREE(kMemGfxThread, proxy->m_StagingData);
    proxy->m_StagingData = nullptr;
    if (m_Recording)
    {
        // The render side deletes the real buffer and frees the proxy.
        m_Writer.WriteCommand(kGfxCmd_DeleteBuffer);
        m_Writer.WriteAligned<const void*>(proxy);
        m_Writer.Submit();
        // Nobody reads a detached client's stream, so the proxy has to be freed here. In the other
        // case it belongs to the render side by now and must not be touched again.
        if (IsDetached())
            NUVRA_DELETE(proxy, kMemGfxThread);
        return;
    }
    if (m_RealDevice != nullptr && proxy->m_RealBuffer != nullptr)
        m_RealDevice->DeleteBuffer(proxy->m_RealBuffer);
    NUVRA_DELETE(proxy, kMemGfxThread);
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    // For a layout that was asked for before, the proxy found here already has m_Created set and
    // is returned without another command.
    ThreadedVertexDeclaration* declaration =
        static_cast<ThreadedVertexDeclaration*>(m_DeclarationCache.GetVertexDeclaration(layout));
    if (declaration == nullptr || declaration->m_Created)
        return declaration;
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_GetVertexDeclaration);
        m_Writer.WriteAligned<const void*>(declaration);
        m_Writer.WriteValue(layout);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        declaration->m_RealDeclaration = m_RealDevice->GetVertexDeclaration(layout);
    // Means that the request has gone out, not that the real declaration exists: with a worker
    // that appears when the command is replayed. Draws recorded afterwards can use the proxy at
    // once, because they sit behind the request in the stream.
    declaration->m_Created = true;
    return declaration;
}


void GfxDeviceClient::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                  const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                  uint32_t channels)
{
    if (m_Threaded)
    {
        // Computed in 64 bits with negative counts taken as 0, so that the sum is meaningful when
        // it is compared with INT32_MAX. The negative counts themselves are refused by the next
        // test.
        const uint64_t tail = static_cast<uint64_t>(std::max(streamCount, 0)) * sizeof(VertexStreamSource) +
                              static_cast<uint64_t>(std::max(rangeCount, 0)) * sizeof(DrawBuffersRange);
        if (streamCount < 0 || rangeCount < 0 || !m_Writer.CanHoldRecord(sizeof(GfxDrawBuffersHeader) + 8) ||
            tail > static_cast<uint64_t>(INT32_MAX) || !m_Writer.CanHoldRecord(static_cast<size_t>(tail)))
        {
            RefuseCall("DrawBuffers", "the stream or range count does not fit one record");
            return;
        }
        // The stream gets the header, then the vertex streams, then the ranges, and both counts
        // are in the header so that the reader knows where each part ends. Header and streams
        // carry proxies; no real buffer is looked up on this route.
        GfxDrawBuffersHeader header = {indexBuffer, streamCount, rangeCount, declaration, {channels}, 0};
        m_Writer.WriteCommand(kGfxCmd_DrawBuffers);
        m_Writer.WriteAligned(header);
        for (int32_t i = 0; i < streamCount; ++i)
            m_Writer.WriteAligned(streams[i]);
        for (int32_t i = 0; i < rangeCount; ++i)
            m_Writer.WriteValue(ranges[i]);
        m_Writer.Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // Room for the usual few streams without clearing it first (this runs
    // for every draw).
    constexpr int32_t kInlineStreams = 8;
    // Raw bytes, so nothing is constructed for slots that stay empty. Up to 8 streams use it; a
    // draw with 9 takes the vector and pays for an allocation.
    alignas(VertexStreamSource) unsigned char storage[kInlineStreams * sizeof(VertexStreamSource)];
    std::vector<VertexStreamSource> manyStreams;
    VertexStreamSource* target = reinterpret_cast<VertexStreamSource*>(storage);
    if (streamCount > kInlineStreams)
    {
        manyStreams.resize(static_cast<size_t>(streamCount));
        target = manyStreams.data();
    }
    for (int32_t i = 0; i < streamCount; ++i)
    {
        // Copies the caller's entry and changes only the buffer, because the caller's array is
        // const and goes on holding proxies.
        VertexStreamSource* real = new (&target[i]) VertexStreamSource(streams[i]);
        real->m_Buffer = RealBuffer(streams[i].m_Buffer);
    }
    m_RealDevice->DrawBuffers(RealBuffer(indexBuffer), streamCount > 0 ? target : streams, streamCount, ranges,
                              rangeCount, RealDeclaration(declaration), channels);
}

void GfxDeviceClient::EndGeometryJob(GeometryJobFence fence)
{
    if (!IsGeometryJobPending(fence))
        return;
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_EndGeometryJob);
        // Only the low 24 bits travel: a fence of 0x02000005 is sent as 5. The base class below
        // still gets the full value.
        m_Writer.WriteValue<uint32_t>(fence & 0xFFFFFFu);
    }
    GfxDevice::EndGeometryJob(fence);
}

void GfxDeviceClient::EndAllGeometryJobs()
{
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_EndAllGeometryJobs);
        m_Writer.Submit();
    }
    GfxDevice::EndAllGeometryJobs();
}

// Defines a counter call whose three numbers go out as int32_t in parameter order, which the
// reader has to follow. The test is m_Threaded, so on an unthreaded client that is capturing a
// list they count at once and do not enter the list.
#define NUVRA_CLIENT_STATS(Operation)                                                                      \
    void GfxDeviceClient::Operation(int32_t primitives, int32_t vertices, int32_t draws)                   \
    {                                                                                                       \
        if (m_Threaded)                                                                                     \
        {                                                                                                   \
            m_Writer.WriteCommand(kGfxCmd_##Operation);                                                     \
            m_Writer.WriteValue<int32_t>(primitives);                                                       \
            m_Writer.WriteValue<int32_t>(vertices);                                                         \
            m_Writer.WriteValue<int32_t>(draws);                                                            \
        }                                                                                                   \
        else if (m_RealDevice != nullptr)                                                                   \
            m_RealDevice->Operation(primitives, vertices, draws);                                           \
    }
NUVRA_CLIENT_STATS(AddBatchStats)
NUVRA_CLIENT_STATS(AddDrawCallStats)
#undef NUVRA_CLIENT_STATS

void GfxDeviceClient::CountSetPassCall()
{
    if (m_Threaded)
        m_Writer.WriteCommand(kGfxCmd_CountSetPassCall);
    else if (m_RealDevice != nullptr)
        m_RealDevice->CountSetPassCall();
}

// Defines the release of shared data. With a worker the release is queued, so it takes effect
// after the earlier commands that may still read the data; releasing it here would pull it away
// from them. Without a worker the device does it, and without a device the base class.
#define NUVRA_CLIENT_RELEASE(Operation)                                                                    \
    void GfxDeviceClient::Operation(ThreadSharedObject* data)                                              \
    {                                                                                                       \
        if (m_Threaded)                                                                                     \
        {                                                                                                   \
            m_Writer.WriteCommand(kGfxCmd_##Operation);                                                     \
            m_Writer.WriteAligned<uint64_t>(reinterpret_cast<uintptr_t>(data));                             \
        }                                                                                                   \
        else if (m_RealDevice != nullptr)                                                                   \
            m_RealDevice->Operation(data);                                                                  \
        else                                                                                                \
            GfxDevice::Operation(data);                                                                     \
    }
NUVRA_CLIENT_RELEASE(ReleaseSharedMeshData)
NUVRA_CLIENT_RELEASE(ReleaseSharedTextureData)
NUVRA_CLIENT_RELEASE(ReleaseSharedRenderData)
#undef NUVRA_CLIENT_RELEASE

// --- GPU skinning ------------------------------------------------------------------

void* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    // Works like the buffer proxies: the caller gets this object at once, and the real pose buffer
    // is made on replay, or right here without a worker. It is handed out as void* and the methods
    // below cast it back unchecked, so no other pointer may be passed to them.
    ThreadedGPUSkinPoseBuffer* proxy = NUVRA_NEW(ThreadedGPUSkinPoseBuffer, kMemGfxThread)();
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateGPUSkinPoseBuffer);
        m_Writer.WriteAligned<const void*>(proxy);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        proxy->m_RealPoseBuffer = m_RealDevice->CreateGPUSkinPoseBuffer();
    return proxy;
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(void* poseBuffer)
{
    // Ownership follows DeleteBuffer: the render side frees the proxy after the replay, while a
    // detached client and the direct route free it here.
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    if (proxy == nullptr)
        return;
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_DeleteGPUSkinPoseBuffer);
        m_Writer.WriteAligned<const void*>(proxy);
        m_Writer.Submit();
        if (IsDetached())
            NUVRA_DELETE(proxy, kMemGfxThread);
        return;
    }
    if (m_RealDevice != nullptr && proxy->m_RealPoseBuffer != nullptr)
        m_RealDevice->DeleteGPUSkinPoseBuffer(proxy->m_RealPoseBuffer);
    NUVRA_DELETE(proxy, kMemGfxThread);
}

void GfxDeviceClient::UpdateSkinPoseBuffer(void* poseBuffer, const Matrix4x4f* bones, int32_t boneCount)
{
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    if (proxy == nullptr || boneCount < 0)
        return;
    proxy->m_BoneCount = boneCount;
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_UpdateSkinPoseBuffer);
        m_Writer.WriteAligned<const void*>(proxy);
        m_Writer.WriteValue<int32_t>(boneCount);
        // The matrices are copied into the stream, so the caller may change them on return. 50
        // bones take 50 * 64 = 3200 bytes.
        m_Writer.WriteBufferData(bones, static_cast<size_t>(boneCount) * sizeof(Matrix4x4f), false);
    }
    else if (m_RealDevice != nullptr && proxy->m_RealPoseBuffer != nullptr)
        m_RealDevice->UpdateSkinPoseBuffer(proxy->m_RealPoseBuffer, bones, boneCount);
}

// The answer depends on the route. With a worker it is true as soon as the command is written and
// says nothing about the skinning itself; on the direct route it is the device's own answer, or
// false without a real pose buffer.
bool GfxDeviceClient::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneWeights, void* poseBuffer,
                                VertexBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex,
                                uint32_t channelFlags, bool flush)
{
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    if (m_Threaded)
    {
        GfxSkinOnGPURecord record = {source, destination, proxy, boneWeights, vertexCount, bonesPerVertex, channelFlags,
                    static_cast<uint8_t>(flush ? 1 : 0), {}};
        static_assert(sizeof(record) == 56);
        m_Writer.WriteCommand(kGfxCmd_SkinOnGPU);
        m_Writer.WriteAligned(record);
        m_Writer.Submit();
        return true;
    }
    if (m_RealDevice == nullptr || proxy == nullptr || proxy->m_RealPoseBuffer == nullptr)
        return false;
    VertexStreamSource realSource = source;
    realSource.m_Buffer = RealBuffer(source.m_Buffer);
    return m_RealDevice->SkinOnGPU(realSource, static_cast<VertexBuffer*>(RealBuffer(boneWeights)),
                                   proxy->m_RealPoseBuffer, static_cast<VertexBuffer*>(RealBuffer(destination)),
                                   vertexCount, bonesPerVertex, channelFlags, flush);
}

// --- Render targets and surfaces ------------------------------------------------------

void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    const int32_t count = std::clamp(setup.m_ColorCount, 0, kMaxColorRenderTargets);
    if (GatheringStats())
    {
        for (int i = 0; i < kMaxColorRenderTargets; ++i)
        {
            RenderSurfaceHandle bound = m_BoundColor[i];
            // Skips empty slots, targets that stay in the same slot and surfaces without a client
            // record. A surface that moves to another colour slot counts as unbound from this one.
            if (bound == nullptr || (i < count && setup.m_Color[i] == bound) || !IsClientSurface(bound))
                continue;
            ClientRenderSurface* record = reinterpret_cast<ClientRenderSurface*>(bound);
            // State 0 is kept, since there are no contents to speak of. 1 and 2 become 3: contents
            // that were cleared or drawn and then left.
            if (record->m_State != 0)
                record->m_State = 3;
        }
        if (m_BoundDepth != nullptr && m_BoundDepth != setup.m_Depth && IsClientSurface(m_BoundDepth))
        {
            ClientRenderSurface* record = reinterpret_cast<ClientRenderSurface*>(m_BoundDepth);
            if (record->m_State != 0)
                record->m_State = 3;
        }
    }
    // Slots from the count upwards are emptied, so GetActiveRenderColorSurface does not report a
    // target of the previous setup.
    for (int i = 0; i < kMaxColorRenderTargets; ++i)
        m_BoundColor[i] = i < count ? setup.m_Color[i] : nullptr;
    m_BoundDepth = setup.m_Depth;
    m_BoundColorCount = count;
    m_SetupExtra = setup.m_CubemapFace;
    // A mismatch is reported but not refused: the setup is still used. The back buffer's colour
    // surface is exempt, and so is a setup without depth.
    const RenderSurfaceHandle color = setup.m_Color[0];
    if (color != nullptr && color->m_BackBuffer == 0 && setup.m_Depth != nullptr &&
        (color->m_Width != setup.m_Depth->m_Width || color->m_Height != setup.m_Depth->m_Height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");

    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetRenderTargets);
        m_Writer.WriteAligned(setup);
        m_Writer.Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // The translation goes into a copy. A null first colour or a null depth is replaced by the
    // device's back buffer, so a setup of nulls draws to the screen; null in the other colour
    // slots stays null.
    RenderTargetSetup real = setup;
    for (int i = 0; i < kMaxColorRenderTargets; ++i)
        real.m_Color[i] = RealSurface(setup.m_Color[i]);
    real.m_Depth = RealSurface(setup.m_Depth);
    if (real.m_Color[0] == nullptr)
        real.m_Color[0] = m_RealDevice->GetBackBufferColorSurface();
    if (real.m_Depth == nullptr)
        real.m_Depth = m_RealDevice->GetBackBufferDepthSurface();
    m_RealDevice->SetRenderTargets(real);
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    // The recorded handles are left untranslated, because the real surface may itself still be on
    // its way through the stream. Only the direct route calls RealSurface. The other surface calls
    // below follow the same pattern.
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ResolveColorSurface);
        m_Writer.WriteAligned<const void*>(source);
        m_Writer.WriteAligned<const void*>(destination);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResolveColorSurface(RealSurface(source), RealSurface(destination));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ResolveDepthIntoTexture);
        m_Writer.WriteAligned<const void*>(color);
        m_Writer.WriteAligned<const void*>(depth);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResolveDepthIntoTexture(RealSurface(color), RealSurface(depth));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return;
    // The contents are marked as gone whether or not statistics are being gathered. A following
    // SetRenderTargets then leaves the 0 alone and does not turn it into 3.
    SetSurfaceState(surface, 0);
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_DiscardContents);
        m_Writer.WriteAligned<const void*>(surface);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DiscardContents(RealSurface(surface));
}

void GfxDeviceClient::RenderTargetHook86(RenderSurfaceHandle surface)
{
    // No command carries this call, so while recording it has no effect; it reaches the device on
    // the direct route only.
    if (!m_Recording && m_RealDevice != nullptr)
        m_RealDevice->RenderTargetHook86(RealSurface(surface));
}

void GfxDeviceClient::MarkActiveTargetsContentsUnneeded()
{
    // Unlike DiscardContents this has no command: while recording, only the client's own notes on
    // the surfaces change.
    for (int i = 0; i < m_BoundColorCount; ++i)
        SetSurfaceState(m_BoundColor[i], 0);
    SetSurfaceState(m_BoundDepth, 0);
    if (!m_Recording && m_RealDevice != nullptr)
        m_RealDevice->MarkActiveTargetsContentsUnneeded();
}

void GfxDeviceClient::MarkSurfaceContentsUnneeded(RenderSurfaceHandle surface)
{
    SetSurfaceState(surface, 0);
    if (!m_Recording && m_RealDevice != nullptr)
        m_RealDevice->MarkSurfaceContentsUnneeded(RealSurface(surface));
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderColorSurface(int32_t index) const
{
    return index >= 0 && index < kMaxColorRenderTargets ? m_BoundColor[index] : nullptr;
}

int32_t GfxDeviceClient::GetCurrentTargetWidth() const
{
    const RenderSurfaceHandle surface = m_BoundColorCount > 0 ? m_BoundColor[0] : nullptr;
    if (surface == nullptr)
        return 0;
    // A client record with width 0 has no description of its own yet, so its real surface is
    // asked. A foreign surface has no record behind it and the cast below would be wrong for it,
    // hence the second test. Without a colour target or a real surface the result is 0.
    if (surface->m_Width != 0 || !IsClientSurface(surface))
        return surface->m_Width;
    const RenderSurfaceHandle real = reinterpret_cast<const ClientRenderSurface*>(surface)->m_RealSurface;
    return real != nullptr ? real->m_Width : 0;
}

int32_t GfxDeviceClient::GetCurrentTargetHeight() const
{
    const RenderSurfaceHandle surface = m_BoundColorCount > 0 ? m_BoundColor[0] : nullptr;
    if (surface == nullptr)
        return 0;
    if (surface->m_Height != 0 || !IsClientSurface(surface))
        return surface->m_Height;
    const RenderSurfaceHandle real = reinterpret_cast<const ClientRenderSurface*>(surface)->m_RealSurface;
    return real != nullptr ? real->m_Height : 0;
}

RenderSurfaceHandle GfxDeviceClient::GetBackBufferColorSurface()
{
    // The shell may have handed the real device a new back buffer since.
    RefreshBackBufferRecord(m_BackBufferColor);
    return m_BackBufferColor;
}

RenderSurfaceHandle GfxDeviceClient::GetBackBufferDepthSurface()
{
    // Only the record's contents are refreshed. The handle stays the same, so callers may keep it
    // across a change of back buffer.
    RefreshBackBufferRecord(m_BackBufferDepth);
    return m_BackBufferDepth;
}

void GfxDeviceClient::SetBackBufferSurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetBackBufferSurfaces);
        m_Writer.WriteAligned<const void*>(color);
        m_Writer.WriteAligned<const void*>(depth);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBackBufferSurfaces(RealSurface(color), RealSurface(depth));
    GfxDevice::SetBackBufferSurfaces(color, depth);
}

ClientRenderSurface* GfxDeviceClient::NewSurfaceRecord(bool colorSurface)
{
    // Raw memory without a constructor, so it has to be released with NUVRA_FREE and not
    // NUVRA_DELETE. Zeroing it makes the state 0 and the real surface null from the start.
    void* memory = NUVRA_MALLOC_ALIGNED(kMemGfxDevice, sizeof(ClientRenderSurface), 16);
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(ClientRenderSurface));
    ClientRenderSurface* record = static_cast<ClientRenderSurface*>(memory);
    record->m_Base.m_Samples = 1;
    record->m_Base.m_Dimension = kTexDim2D;
    record->m_Base.m_ColorSurface = colorSurface ? 1 : 0;
    // The address of m_Base is both the handle the caller gets and the key of the set.
    // FreeRenderSurface and the destructor erase it before the memory goes.
    m_ClientSurfaces.insert(&record->m_Base);
    return record;
}

RenderSurfaceHandle GfxDeviceClient::AllocRenderSurface(bool colorSurface)
{
    ClientRenderSurface* record = NewSurfaceRecord(colorSurface);
    if (record == nullptr)
        return nullptr;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_AllocRenderSurface);
        m_Writer.WriteAligned<const void*>(record);
        m_Writer.WriteValue<bool>(colorSurface);
    }
    else if (m_RealDevice != nullptr)
        record->m_RealSurface = m_RealDevice->AllocRenderSurface(colorSurface);
    // Usable as a handle at once, although with a worker the real surface is made only on replay.
    return &record->m_Base;
}

void GfxDeviceClient::FreeRenderSurface(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return;
    if (!IsClientSurface(surface))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->FreeRenderSurface(surface);
        return;
    }
    // From here on the handle is unknown to the client, although with a worker the memory has to
    // live until the command has been replayed. As with buffers, only a detached client or the
    // direct route frees it here.
    m_ClientSurfaces.erase(surface);
    ClientRenderSurface* record = reinterpret_cast<ClientRenderSurface*>(surface);
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_FreeRenderSurface);
        m_Writer.WriteAligned<const void*>(record);
        if (IsDetached())
            NUVRA_FREE(kMemGfxDevice, record);
        return;
    }
    if (m_RealDevice != nullptr && record->m_RealSurface != nullptr)
        m_RealDevice->FreeRenderSurface(record->m_RealSurface);
    NUVRA_FREE(kMemGfxDevice, record);
}

bool GfxDeviceClient::CreateColorSurfacePlatform(RenderSurfaceHandle surface, int32_t format)
{
    // While recording, the answer is true as soon as the command is written; whether the device
    // can make the surface is not known at this point. The depth version behaves the same.
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateColorSurfacePlatform);
        m_Writer.WriteAligned<const void*>(surface);
        m_Writer.WriteValue<int32_t>(format);
        return true;
    }
    RenderSurfaceHandle real = RealSurface(surface);
    if (m_RealDevice == nullptr || real == nullptr)
        return false;
    // Changes to the description are made on the client's record, so it is copied to the real
    // surface before the device creates the storage. A foreign surface is its own real surface and
    // needs no copy.
    if (real != surface)
        *real = *surface;
    return m_RealDevice->CreateColorSurfacePlatform(real, format);
}

bool GfxDeviceClient::CreateDepthSurfacePlatform(RenderSurfaceHandle surface, int32_t format)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateDepthSurfacePlatform);
        m_Writer.WriteAligned<const void*>(surface);
        m_Writer.WriteValue<int32_t>(format);
        return true;
    }
    RenderSurfaceHandle real = RealSurface(surface);
    if (m_RealDevice == nullptr || real == nullptr)
        return false;
    if (real != surface)
        *real = *surface;
    return m_RealDevice->CreateDepthSurfacePlatform(real, format);
}

void GfxDeviceClient::DestroySurfacePlatform(RenderSurfaceHandle surface)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_DestroySurfacePlatform);
        m_Writer.WriteAligned<const void*>(surface);
    }
    else if (m_RealDevice != nullptr)
    {
        if (RenderSurfaceHandle real = RealSurface(surface))
            m_RealDevice->DestroySurfacePlatform(real);
    }
}

void GfxDeviceClient::CopyRenderSurfaceDesc(RenderSurfaceHandle destination, RenderSurfaceHandle source)
{
    if (destination == nullptr || source == nullptr)
        return;
    if (IsClientSurface(destination) && IsClientSurface(source))
    {
        ClientRenderSurface* target = reinterpret_cast<ClientRenderSurface*>(destination);
        // The whole record is copied, state included, except for the pointer to the real surface.
        // If that were copied too, both records would name one real surface: it would be freed
        // twice, and the destination's own would be lost.
        RenderSurfaceHandle keptReal = target->m_RealSurface;
        std::memcpy(target, source, sizeof(ClientRenderSurface));
        target->m_RealSurface = keptReal;
    }
    else
    {
        // A surface the real device made: only the shared description.
        *destination = *source;
    }
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CopyRenderSurfaceDesc);
        m_Writer.WriteAligned<const void*>(destination);
        m_Writer.WriteAligned<const void*>(source);
    }
    else if (m_RealDevice != nullptr)
    {
        RenderSurfaceHandle realDestination = RealSurface(destination);
        RenderSurfaceHandle realSource = RealSurface(source);
        // The device is called only if something is left to do. If both handles were real surfaces
        // already, the assignment above has done the copy, which the last test catches. Two
        // records with one real surface need no copy either.
        if (realDestination != nullptr && realSource != nullptr && realDestination != realSource &&
            (realDestination != destination || realSource != source))
            m_RealDevice->CopyRenderSurfaceDesc(realDestination, realSource);
    }
}

bool GfxDeviceClient::IsRenderTextureSizeSupported(int32_t width, int32_t height) const
{
    return m_RealDevice != nullptr ? m_RealDevice->IsRenderTextureSizeSupported(width, height)
                                   : GfxDevice::IsRenderTextureSizeSupported(width, height);
}

void GfxDeviceClient::SetRenderSurfaceParams(RenderSurfaceHandle surface, int32_t first, int32_t second)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetRenderSurfaceParams);
        m_Writer.WriteAligned<const void*>(surface);
        m_Writer.WriteValue<int32_t>(first);
        m_Writer.WriteValue<int32_t>(second);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceParams(RealSurface(surface), first, second);
}

// --- Textures -------------------------------------------------------------------------

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, void* nativeTexture)
{
    if (!m_Recording)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->RegisterNativeTexture(texture, nativeTexture);
        else
            GfxDevice::RegisterNativeTexture(texture, nativeTexture);
    }
    else
    {
        GfxRegisterNativeTextureRecord record = {static_cast<int32_t>(texture), 0, reinterpret_cast<uintptr_t>(nativeTexture), kTexDim2D, 0, {}};
        static_assert(sizeof(record) == 24);
        m_Writer.WriteCommand(kGfxCmd_RegisterNativeTexture);
        m_Writer.WriteAligned(record);
        m_Writer.Submit();
    }
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    if (!m_Recording)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UnregisterNativeTexture(texture);
        else
            GfxDevice::UnregisterNativeTexture(texture);
    }
    else
    {
        m_Writer.WriteCommand(kGfxCmd_UnregisterNativeTexture);
        m_Writer.WriteValue<int32_t>(static_cast<int32_t>(texture));
        m_Writer.Submit();
    }
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                                      int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags, int32_t colorSpace)
{
    // A list that contains an upload is played once by EndRecording and then dropped, so its
    // texture data is not kept for replays. The other upload calls do the same.
    MarkListNotReusable();
    if (m_Threaded || m_Recording)
    {
        // Ten 32-bit words, the last one zero. The size is narrowed to 32 bits here while
        // WriteBufferData gets the full size_t, so an upload has to stay below 4 GB for the two to
        // agree.
        const uint32_t words[10] = {texture, static_cast<uint32_t>(dimension), static_cast<uint32_t>(size),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                    static_cast<uint32_t>(format), static_cast<uint32_t>(mipCount), uploadFlags,
                                    static_cast<uint32_t>(colorSpace), 0};
        m_Writer.WriteCommand(kGfxCmd_UploadTexture2D);
        m_Writer.WriteValue(words);
        // The upload flags decide through SendsByReference whether the pixels are copied. If they
        // go by reference, the caller's memory has to outlive the replay.
        m_Writer.WriteBufferData(data, size, SendsByReference(uploadFlags));
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->UploadTexture2D(texture, dimension, data, size, width, height, format, mipCount, uploadFlags,
                                      colorSpace);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t size, int32_t mip,
                                             int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                             int32_t colorSpace)
{
    MarkListNotReusable();
    if (m_Threaded || m_Recording)
    {
        const int32_t words[9] = {static_cast<int32_t>(texture), static_cast<int32_t>(size), mip, x, y, width,
                                  height, format, colorSpace};
        m_Writer.WriteCommand(kGfxCmd_UploadTextureSubData2D);
        m_Writer.WriteValue(words);
        // Copied in every case, as this call has no upload flags that could allow a reference; the
        // caller may reuse the memory on return.
        m_Writer.WriteBufferData(data, size, false);
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->UploadTextureSubData2D(texture, data, size, mip, x, y, width, height, format, colorSpace);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, size_t totalSize, size_t faceSize,
                                        int32_t width, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                        int32_t colorSpace)
{
    MarkListNotReusable();
    if (m_Threaded || m_Recording)
    {
        const uint32_t words[8] = {texture, static_cast<uint32_t>(totalSize), static_cast<uint32_t>(faceSize),
                                   static_cast<uint32_t>(width), static_cast<uint32_t>(format),
                                   static_cast<uint32_t>(mipCount), uploadFlags, static_cast<uint32_t>(colorSpace)};
        m_Writer.WriteCommand(kGfxCmd_UploadTextureCube);
        m_Writer.WriteValue(words);
        m_Writer.WriteBufferData(data, totalSize, SendsByReference(uploadFlags));
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->UploadTextureCube(texture, data, totalSize, faceSize, width, format, mipCount, uploadFlags,
                                        colorSpace);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, size_t size, int32_t width,
                                      int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags)
{
    MarkListNotReusable();
    if (m_Threaded || m_Recording)
    {
        const uint32_t words[8] = {texture, static_cast<uint32_t>(size), static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height), static_cast<uint32_t>(depth),
                                   static_cast<uint32_t>(format), static_cast<uint32_t>(mipCount), uploadFlags};
        m_Writer.WriteCommand(kGfxCmd_UploadTexture3D);
        m_Writer.WriteValue(words);
        m_Writer.WriteBufferData(data, size, SendsByReference(uploadFlags));
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->UploadTexture3D(texture, data, size, width, height, depth, format, mipCount, uploadFlags);
}

void GfxDeviceClient::CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format,
                                          int32_t mipCount, int32_t colorSpace, int32_t& tileWidth,
                                          int32_t& tileHeight)
{
    MarkListNotReusable();
    if (m_Recording)
    {
        // Preset to 1 so that a recording client without a worker returns a tile of 1 by 1 and not
        // stray values. The record holds the address of this array, which is why the call waits
        // before reading it.
        int32_t result[2] = {1, 1};
        GfxSparseTextureRecord record = {{static_cast<int32_t>(texture), width, height, format, mipCount, colorSpace}, result};
        static_assert(sizeof(record) == 32);
        m_Writer.WriteCommand(kGfxCmd_CreateSparseTexture);
        m_Writer.WriteAligned(record);
        WriteSynchronous();
        tileWidth = result[0];
        tileHeight = result[1];
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->CreateSparseTexture(texture, width, height, format, mipCount, colorSpace, tileWidth, tileHeight);
}

void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip,
                                              const uint8_t* data, size_t size, int32_t rowPitch)
{
    MarkListNotReusable();
    if (m_Recording)
    {
        const int32_t words[6] = {static_cast<int32_t>(texture), tileX, tileY, mip, static_cast<int32_t>(size),
                                  rowPitch};
        m_Writer.WriteCommand(kGfxCmd_UploadSparseTextureTile);
        m_Writer.WriteValue(words);
        if (data != nullptr && size != 0)
            m_Writer.WriteBufferData(data, size, false);
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->UploadSparseTextureTile(texture, tileX, tileY, mip, data, size, rowPitch);
}

// --- Frames and threads -------------------------------------------------------------

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = 1;
    // The device is asked only if calls go to it directly. While recording it may be in use on
    // another thread, so the older copy stays.
    if (m_RealDevice != nullptr && !m_Recording)
        m_CachedFrameWord = m_RealDevice->GetDeviceFrameWord();
    // The wait stands before the BeginFrame command, so this thread is held up before it queues
    // more work. The flag is cleared without a worker too; otherwise the next present header would
    // still count the old one as pending.
    if (m_Recording && m_PresentPending)
    {
        // The main thread runs at most one present ahead of the worker.
        if (m_Worker != nullptr)
            m_Worker->WaitForPresent();
        m_PresentPending = false;
    }
    if (m_Recording)
        m_Writer.WriteCommand(kGfxCmd_BeginFrame);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrame();
}

void GfxDeviceClient::EndFrame()
{
    // An end without a begin is ignored, and so is a second end, because the first one clears the
    // flag.
    if (m_InsideFrame == 0)
        return;
    m_InsideFrame = 0;
    if (m_Recording)
        m_Writer.WriteCommand(kGfxCmd_EndFrame);
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrame();
}

void GfxDeviceClient::PresentFrame()
{
    PresentToDisplay(nullptr);
}

void GfxDeviceClient::PresentToDisplay(const RectInt* presentRect)
{
    SetSurfaceState(m_BackBufferColor, 0);
    SetSurfaceState(m_BackBufferDepth, 0);
    if (m_Recording)
    {
        // The first byte is 1 for the first present since BeginFrame cleared the flag and 0 for a
        // further one before the next BeginFrame. It has to be read before m_PresentPending is set
        // below; the other way round it would be 0 every time.
        GfxPresentHeader header = {static_cast<uint8_t>(m_PresentPending ? 0 : 1), static_cast<uint8_t>(presentRect != nullptr),
                    {0, 0}, m_PresentCounter};
        m_PresentPending = true;
        static_assert(sizeof(header) == 8);
        m_Writer.WriteCommand(kGfxCmd_PresentToDisplay);
        m_Writer.WriteValue(header);
        if (presentRect != nullptr)
        {
            // Nine words go out, of which the rectangle fills the front and the rest stay zero.
            // The reader finds them only if the header's second byte is 1.
            uint32_t region[9] = {};
            std::memcpy(region, presentRect, sizeof(RectInt));
            m_Writer.WriteValue(region);
        }
        m_Writer.Submit();
        ++m_PresentCounter;
        // Without a thread the frame is performed here, which also keeps the
        // stream from growing past one frame.
        if (m_Worker != nullptr && !m_Worker->HasThread())
            m_Worker->RunPublishedCommands();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    if (presentRect != nullptr)
        m_RealDevice->PresentToDisplay(presentRect);
    else
        m_RealDevice->PresentFrame();
}

void GfxDeviceClient::BeginDynamicVBOFrame(uint16_t frameParity)
{
    GfxDevice::BeginDynamicVBOFrame(frameParity);
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_BeginDynamicVBOFrame);
        m_Writer.WriteValue<int32_t>(frameParity);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginDynamicVBOFrame(frameParity);
}

bool GfxDeviceClient::IsValidState()
{
    return m_RealDevice != nullptr ? m_RealDevice->IsValidState() : true;
}

bool GfxDeviceClient::HandleInvalidState()
{
    // While recording, the device is left alone and true is reported, because the render side may
    // be using it.
    return m_RealDevice != nullptr && !m_Recording ? m_RealDevice->HandleInvalidState() : true;
}

void GfxDeviceClient::ForwardToRealDevice()
{
    // The test against this keeps the call from coming straight back here and recursing without
    // end if the client itself is installed as the real device.
    if (GfxDevice* real = GetRealGfxDevicePointer(); real != nullptr && real != this)
        real->ForwardToRealDevice();
}

void GfxDeviceClient::FinishRendering()
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_FinishRendering);
        WriteSynchronous();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->FinishRendering();
}

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (m_Threaded)
    {
        m_Writer.WriteCommand(kGfxCmd_InsertCPUFence);
        m_Writer.Submit();
    }
    // The number returned is the count of fences inserted so far. WaitOnCPUFence treats it as
    // passed once the worker's count of executed fences has caught up with it. The count rises
    // without a worker too, although no command is written then.
    return ++m_FenceCounter;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (m_Worker == nullptr)
        return;
    // Fences wrap: compare in signed 32 bits. One not inserted yet would
    // never be passed.
    if (static_cast<int32_t>(fence - m_FenceCounter) > 0)
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    // The difference is taken unsigned and then read as signed, so it survives the wrap: with 1
    // executed and fence 0xFFFFFFFF it is 2, so the fence has passed. The test above works alike:
    // fence 0xFFFFFFFF against a counter of 2 gives -3 and is accepted.
    if (static_cast<int32_t>(m_Worker->GetExecutedFenceCount() - fence) >= 0)
        return;
    // Only the thread that writes the stream may publish or drain it; a
    // waiter on another thread (a procedural texture worker) only watches
    // the count, which the writing thread's next publish moves on.
    const bool writingThread = pthread_equal(m_WritingThread, GetCurrentThreadId()) != 0;
    if (writingThread)
        m_Writer.Submit();
    // With no thread behind the worker the count would not move during a sleep, so the commands
    // are replayed right here and the loop below is not entered.
    if (writingThread && !m_Worker->HasThread())
    {
        m_Worker->RunPublishedCommands();
        return;
    }
    // Gives other threads a turn between two looks at the count. There is no time limit: only the
    // worker's progress ends the loop.
    while (static_cast<int32_t>(m_Worker->GetExecutedFenceCount() - fence) < 0)
        Thread::Sleep(0.0);
}

// Nested calls are counted, and only the outermost one does the handover: a second call sees depth
// 1, raises it to 2 and returns. The depth is raised only when there is a worker thread, because
// || stops at the first true test. Each Acquire needs one Release.
void GfxDeviceClient::AcquireThreadOwnership()
{
    // Without a worker thread the device never leaves this thread.
    if (m_Worker == nullptr || !m_Worker->HasThread() || m_OwnershipDepth++ > 0)
        return;
    // The worker lets go of the device first (its context can be current
    // on one thread only), then this thread takes it.
    m_Writer.WriteCommand(kGfxCmd_AcquireThreadOwnership);
    WriteSynchronous();
    // Runs only after the worker's reply; without that wait two threads could hold the device at
    // once.
    m_RealDevice->AcquireThreadOwnership();
}

// Reverses Acquire: this thread lets go first, and only then is the worker told to take the device
// back. At depth 2 the call merely counts down to 1. At depth 0 it is ignored and the count does
// not go negative, as the decrement is the last test.
void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (m_Worker == nullptr || !m_Worker->HasThread() || m_OwnershipDepth <= 0 || --m_OwnershipDepth > 0)
        return;
    m_RealDevice->ReleaseThreadOwnership();
    m_Writer.WriteCommand(kGfxCmd_ReleaseThreadOwnership);
    WriteSynchronous();
}

// --- Immediate mode ----------------------------------------------------------------

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ImmediateVertex);
        const float values[3] = {x, y, z};
        m_Writer.WriteValue(values);
        // Publishing per vertex also carries along the normals, colours and texture coordinates
        // written since the last publish, which do not submit on their own.
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateVertex(x, y, z);
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ImmediateNormal);
        const float values[3] = {x, y, z};
        m_Writer.WriteValue(values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateNormal(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ImmediateColor);
        const float values[4] = {r, g, b, a};
        m_Writer.WriteValue(values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateColor(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ImmediateTexCoordAll);
        const float values[3] = {x, y, z};
        m_Writer.WriteValue(values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateTexCoordAll(x, y, z);
}

void GfxDeviceClient::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ImmediateTexCoord);
        m_Writer.WriteValue<int32_t>(unit);
        const float values[3] = {x, y, z};
        m_Writer.WriteValue(values);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateTexCoord(unit, x, y, z);
}

void GfxDeviceClient::ImmediateBegin(int32_t primitiveMode, const uint32_t* channels)
{
    if (m_Recording)
    {
        // The second word says whether channel data follows. If it does, 36 bytes are read from
        // the caller's array, so it has to hold at least nine 32-bit entries.
        const int32_t header[2] = {primitiveMode, channels != nullptr ? 1 : 0};
        m_Writer.WriteCommand(kGfxCmd_ImmediateBegin);
        m_Writer.WriteValue(header);
        if (channels != nullptr)
            m_Writer.WriteBytes(channels, 36, 4);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateBegin(primitiveMode, channels);
}

void GfxDeviceClient::ImmediateEnd()
{
    // Comes first because ending the batch is the draw: the bound targets are marked as drawn to,
    // and on the direct route the device's own BeforeDrawCall runs ahead of its ImmediateEnd.
    BeforeDrawCall();
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ImmediateEnd);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ImmediateEnd();
}

// --- Read-back and state restore ------------------------------------------------------

bool GfxDeviceClient::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                        uint8_t* destination)
{
    if (m_Recording)
    {
        // Filled in through the pointer in the record, as is the caller's destination, so both
        // have to stay valid until the reply. It starts at 0, so without a worker the capture
        // reports false.
        uint8_t result = 0;
        GfxCaptureScreenshotRecord record = {{left, bottom, width, height}, reinterpret_cast<uintptr_t>(destination), &result};
        static_assert(sizeof(record) == 32);
        m_Writer.WriteCommand(kGfxCmd_CaptureScreenshot);
        m_Writer.WriteAligned(record);
        WriteSynchronous();
        return result != 0;
    }
    return m_RealDevice != nullptr && m_RealDevice->CaptureScreenshot(left, bottom, width, height, destination);
}

bool GfxDeviceClient::ReadbackImage(ImageRef& destination, int32_t left, int32_t bottom, int32_t width,
                                    int32_t height, int32_t destinationX, int32_t destinationY)
{
    if (m_Recording)
    {
        uint8_t result = 0;
        GfxReadbackImageRecord record = {reinterpret_cast<uintptr_t>(&destination), {left, bottom, width, height, destinationX, destinationY},
                    &result};
        static_assert(sizeof(record) == 40);
        m_Writer.WriteCommand(kGfxCmd_ReadbackImage);
        m_Writer.WriteAligned(record);
        WriteSynchronous();
        return result != 0;
    }
    return m_RealDevice != nullptr &&
           m_RealDevice->ReadbackImage(destination, left, bottom, width, height, destinationX, destinationY);
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle destination, RenderSurfaceHandle depth, int32_t x,
                                            int32_t y, int32_t width, int32_t height)
{
    if (m_Recording)
    {
        // No wait here, in contrast to the two read-backs above: the target is a render surface,
        // and the call has no result to bring back to this side.
        GfxGrabIntoRenderTextureRecord record = {destination, depth, {x, y, width, height}};
        static_assert(sizeof(record) == 32);
        m_Writer.WriteCommand(kGfxCmd_GrabIntoRenderTexture);
        m_Writer.WriteAligned(record);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->GrabIntoRenderTexture(RealSurface(destination), RealSurface(depth), x, y, width, height);
}

void GfxDeviceClient::BeforeDrawCall()
{
    // Colour and depth are marked together as drawn to, whether or not the draw writes to both.
    if (GatheringStats())
    {
        for (int i = 0; i < m_BoundColorCount; ++i)
            SetSurfaceState(m_BoundColor[i], 2);
        SetSurfaceState(m_BoundDepth, 2);
    }
    if (!m_Recording && m_RealDevice != nullptr)
        m_RealDevice->BeforeDrawCall();
}

void GfxDeviceClient::SetActiveContext(void* context)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetActiveContext);
        m_Writer.WriteAligned<uint64_t>(reinterpret_cast<uintptr_t>(context));
        // Waits, so that the context has been switched on the render side by the time the call
        // returns.
        WriteSynchronous();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetActiveContext(context);
}

// --- Statistics ------------------------------------------------------------------------

#define NUVRA_CLIENT_STATS_OPERATION(Operation, Before)                                                    \
    void GfxDeviceClient::Operation()                                                                       \
    {                                                                                                       \
        Before;                                                                                             \
        GfxDevice::Operation();                                                                             \
        if (m_Recording)                                                                                    \
            m_Writer.WriteCommand(kGfxCmd_##Operation);                                                     \
        else if (m_RealDevice != nullptr)                                                                   \
            m_RealDevice->Operation();                                                                      \
    }
// The second macro argument runs before the base class does its part. BeginFrameStats notes the
// total time this thread has slept on a full stream, and EndFrameStats takes out the growth since
// then: 1.25 s at the end less 1.20 s at the start leaves 0.05 s out of the frame's timing.
NUVRA_CLIENT_STATS_OPERATION(ResetFrameStats, (void)0)
NUVRA_CLIENT_STATS_OPERATION(BeginFrameStats, SetSurfaceState(m_BackBufferColor, 0);
                             SetSurfaceState(m_BackBufferDepth, 0);
                             m_FrameStartWriterSleep = m_MainStream.GetWriterSleepSeconds())
// The seconds this thread spent blocked on a full ring are the render
// side's time, not the frame's.
NUVRA_CLIENT_STATS_OPERATION(EndFrameStats,
                             m_Stats.LeaveOutOfTiming(m_MainStream.GetWriterSleepSeconds() - m_FrameStartWriterSleep))
NUVRA_CLIENT_STATS_OPERATION(SaveFrameStats, (void)0)
NUVRA_CLIENT_STATS_OPERATION(RestoreFrameStats, (void)0)
#undef NUVRA_CLIENT_STATS_OPERATION

void GfxDeviceClient::SynchronizeStats()
{
    if (m_Worker != nullptr)
    {
        // Takes the snapshot that is already there and then asks for a fresh one, so the counters
        // read here lag behind the commands just written. In exchange this thread does not wait
        // for the worker to reach the request.
        m_Worker->CopyStatsSnapshot(m_Stats);
        m_Writer.WriteCommand(kGfxCmd_SynchronizeStats);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_Stats.CopyCountersFrom(m_RealDevice->GetFrameStats());
}

// --- Platform extras ----------------------------------------------------------------------

void GfxDeviceClient::SetGlobalDepthBias(float depthBias, float slopeBias)
{
    GfxDevice::SetGlobalDepthBias(depthBias, slopeBias);
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetGlobalDepthBias);
        m_Writer.WriteValue<float>(depthBias);
        m_Writer.WriteValue<float>(slopeBias);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGlobalDepthBias(depthBias, slopeBias);
}

namespace
{
// The naming commands: the object (4 bytes for a texture id, else 8 bytes
// aligned), then the name. A name that could never fit is refused.
template <class Key>
void WriteNaming(GfxCommandWriter& writer, GfxCommand id, const char* operation, const Key& key, const char* name)
{
    // Counts the terminating zero, so "abc" needs 4 bytes. A null name is measured as 1 byte and
    // passed on to WriteString.
    const size_t length = name != nullptr ? std::strlen(name) + 1 : 1;
    if (length > static_cast<size_t>(INT32_MAX) || !writer.CanHoldRecord(length))
    {
        RefuseCall(operation, "the name does not fit the stream");
        return;
    }
    writer.WriteCommand(id);
    // Texture names pass a 4-byte id; surfaces, buffers and programs pass a 64-bit value that
    // needs alignment. The key's type decides at compile time, so a new caller picks the layout by
    // the type it passes.
    if constexpr (sizeof(Key) == 4)
        writer.WriteValue(key);
    else
        writer.WriteAligned(key);
    writer.WriteString(name);
}
} // namespace

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (m_Recording)
        WriteNaming(m_Writer, kGfxCmd_SetTextureName, "SetTextureName", static_cast<int32_t>(texture), name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetTextureName(texture, name);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name)
{
    if (m_Recording)
        WriteNaming(m_Writer, kGfxCmd_SetRenderSurfaceName, "SetRenderSurfaceName", static_cast<const void*>(surface),
                    name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceName(RealSurface(surface), name);
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (m_Recording)
        WriteNaming(m_Writer, kGfxCmd_SetBufferName, "SetBufferName", static_cast<const void*>(buffer), name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBufferName(RealBuffer(buffer), name);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // GPU programs have no proxy: CreateGpuProgram returns the program itself, so the direct route
    // passes the pointer on as it is, unlike the surface and buffer versions above.
    if (m_Recording)
        WriteNaming(m_Writer, kGfxCmd_SetGpuProgramName, "SetGpuProgramName",
                    static_cast<uint64_t>(reinterpret_cast<uintptr_t>(program)), name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGpuProgramName(program, name);
}

int32_t GfxDeviceClient::GetDefaultRenderTextureFormat()
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRenderTextureFormat()
                                   : GfxDevice::GetDefaultRenderTextureFormat();
}

int32_t GfxDeviceClient::GetDefaultHDRRenderTextureFormat()
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRenderTextureFormat()
                                   : GfxDevice::GetDefaultHDRRenderTextureFormat();
}

void* GfxDeviceClient::GetNativeDeviceHandle()
{
    // Null while recording, so callers have to expect that even with a device present.
    // GetNativeTexturePointer follows the same rule.
    return m_RealDevice != nullptr && !m_Recording ? m_RealDevice->GetNativeDeviceHandle() : nullptr;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    return m_RealDevice != nullptr && !m_Recording ? m_RealDevice->GetNativeTexturePointer(texture) : nullptr;
}

void GfxDeviceClient::InvokePluginEvent(PluginEventCallback callback, int32_t eventID)
{
    if (m_Recording)
    {
        // The callback runs when the command is replayed and not during this call, so the function
        // it points to has to stay loaded until then.
        m_Writer.WriteCommand(kGfxCmd_InvokePluginEvent);
        m_Writer.WriteAligned<uint64_t>(reinterpret_cast<uintptr_t>(callback));
        m_Writer.WriteValue<int32_t>(eventID);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvokePluginEvent(callback, eventID);
}

// --- Compute and random-write targets -------------------------------------------------------

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    MarkListNotReusable();
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetComputeBufferData);
        m_Writer.WriteValue<int32_t>(static_cast<int32_t>(id));
        m_Writer.WriteAligned<uint64_t>(size);
        // The data goes through WriteStreamingData and not WriteBytes, so there is no test against
        // the size of one record like the one in SetTextures.
        m_Writer.WriteStreamingData(data, size);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetComputeBufferData(id, data, size);
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_GetComputeBufferData);
        m_Writer.WriteValue<int32_t>(static_cast<int32_t>(id));
        m_Writer.WriteAligned<uint64_t>(size);
        m_Writer.WriteAligned<uint64_t>(reinterpret_cast<uintptr_t>(destination));
        // The render side gets the caller's address to fill, so the call has to wait, and the
        // destination has to hold size bytes.
        WriteSynchronous();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->GetComputeBufferData(id, destination, size);
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                             uint32_t destinationOffset)
{
    if (m_Recording)
    {
        const uint32_t words[3] = {source, destination, destinationOffset};
        m_Writer.WriteCommand(kGfxCmd_CopyComputeBufferCount);
        m_Writer.WriteValue(words);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->CopyComputeBufferCount(source, destination, destinationOffset);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    // Kept on the calling side, so HasRandomWriteTargets can answer without asking the render
    // side. One flag serves textures and buffers, and ClearRandomWriteTargets lowers it for both.
    m_RandomWriteTargetsBound = true;
    if (m_Recording)
    {
        const int32_t words[2] = {index, static_cast<int32_t>(texture)};
        m_Writer.WriteCommand(kGfxCmd_SetRandomWriteTargetTexture);
        m_Writer.WriteValue(words);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRandomWriteTargetTexture(index, texture);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer)
{
    m_RandomWriteTargetsBound = true;
    if (m_Recording)
    {
        const int32_t words[2] = {index, static_cast<int32_t>(buffer)};
        m_Writer.WriteCommand(kGfxCmd_SetRandomWriteTargetBuffer);
        m_Writer.WriteValue(words);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRandomWriteTargetBuffer(index, buffer);
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteTargetsBound = false;
    if (m_Recording)
        m_Writer.WriteCommand(kGfxCmd_ClearRandomWriteTargets);
    else if (m_RealDevice != nullptr)
        m_RealDevice->ClearRandomWriteTargets();
}

bool GfxDeviceClient::HasRandomWriteTargets()
{
    return m_RandomWriteTargetsBound && GetGraphicsCaps().hasComputeShaders;
}

void* GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t size)
{
    MarkListNotReusable();
    // The cell gives the caller a handle before the real program exists. It is passed out as void*
    // and cast back unchecked by the calls below, so only a pointer from here may be given to
    // them.
    ComputeProgramCell* cell = NUVRA_NEW(ComputeProgramCell, kMemGfxThread)();
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateComputeProgram);
        m_Writer.WriteAligned<const void*>(cell);
        m_Writer.WriteAligned<uint64_t>(size);
        m_Writer.WriteStreamingData(code, size);
    }
    else if (m_RealDevice != nullptr)
        cell->m_RealProgram = m_RealDevice->CreateComputeProgram(code, size);
    return cell;
}

void GfxDeviceClient::DestroyComputeProgram(void*& program)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (cell == nullptr)
        return;
    // The caller's variable is cleared through the reference, so a second destroy with the same
    // variable stops at the null test. Other copies of the pointer are not affected.
    program = nullptr;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_DestroyComputeProgram);
        m_Writer.WriteAligned<const void*>(cell);
        if (IsDetached())
            NUVRA_DELETE(cell, kMemGfxThread);
        return;
    }
    if (m_RealDevice != nullptr && cell->m_RealProgram != nullptr)
        m_RealDevice->DestroyComputeProgram(cell->m_RealProgram);
    NUVRA_DELETE(cell, kMemGfxThread);
}

void GfxDeviceClient::ResolveComputeProgramResources(void* program, void* kernel, void* buffers, void* textures,
                                                     uint32_t flags)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (m_Recording)
    {
        // The three addresses point at the caller's structures, which have to stay valid while the
        // worker handles the command; the wait below sees to that. Only the low 8 bits of the
        // flags are sent.
        GfxResolveComputeResourcesRecord record = {cell,
                    {reinterpret_cast<uintptr_t>(kernel), reinterpret_cast<uintptr_t>(buffers),
                     reinterpret_cast<uintptr_t>(textures)},
                    static_cast<uint8_t>(flags),
                    {}};
        static_assert(sizeof(record) == 40);
        m_Writer.WriteCommand(kGfxCmd_ResolveComputeProgramResources);
        m_Writer.WriteAligned(record);
        WriteSynchronous();
    }
    else if (m_RealDevice != nullptr && cell != nullptr)
        m_RealDevice->ResolveComputeProgramResources(cell->m_RealProgram, kernel, buffers, textures, flags);
}

void GfxDeviceClient::ReleaseComputeProgramResources(void* program)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (cell == nullptr)
        return;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ReleaseComputeProgramResources);
        m_Writer.WriteAligned<const void*>(cell);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseComputeProgramResources(cell->m_RealProgram);
}

void GfxDeviceClient::SetComputeUniform(void* program, const void* parameter, const void* data, size_t size)
{
    // No command carries it: it only reaches a device the calls pass to.
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (!m_Recording && m_RealDevice != nullptr && cell != nullptr)
        m_RealDevice->SetComputeUniform(cell->m_RealProgram, parameter, data, size);
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, void** buffers, uint32_t bindMask, size_t size,
                                                   const uint8_t* data, const uint32_t* offsets)
{
    if (count <= 0 || buffers == nullptr)
        return;
    // The limit matches the stack array on the direct route. A 17th buffer is refused with an
    // error, while a count of 0 or less returns quietly.
    if (count > kMaxComputeConstantBuffers)
    {
        RefuseCall("UpdateComputeConstantBuffers", "more than 16 constant buffers");
        return;
    }
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_UpdateComputeConstantBuffers);
        m_Writer.WriteValue<int32_t>(count);
        m_Writer.WriteValue<uint32_t>(bindMask);
        for (int32_t i = 0; i < count; ++i)
        {
            // Each buffer takes an aligned pointer and three words: offset, size and a zero.
            // Without an offsets array the offset is 0. The size comes from the cell, where
            // CreateComputeConstantBuffers put it; a null buffer is sent with size 0.
            const ComputeConstantBufferCell* cell = static_cast<const ComputeConstantBufferCell*>(buffers[i]);
            m_Writer.WriteAligned<const void*>(cell);
            const uint32_t words[3] = {offsets != nullptr ? offsets[i] : 0u, cell != nullptr ? cell->m_Size : 0u, 0u};
            m_Writer.WriteValue(words);
        }
        m_Writer.WriteAligned<uint64_t>(size);
        m_Writer.WriteStreamingData(data, data != nullptr ? size : 0);
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // A null buffer stays null in the translated array and keeps its position, so the entries
    // still line up with the caller's offsets.
    void* real[kMaxComputeConstantBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
        real[i] = buffers[i] != nullptr ? static_cast<ComputeConstantBufferCell*>(buffers[i])->m_RealBuffer : nullptr;
    m_RealDevice->UpdateComputeConstantBuffers(count, real, bindMask, size, data, offsets);
}

void GfxDeviceClient::UpdateComputeResources(int32_t textureCount, const void* textures, int32_t samplerCount,
                                             const void* samplers, int32_t bufferCount, const void* buffers)
{
    // The resource lists are the real device's own records: passed on as
    // they are.
    if (!m_Recording && m_RealDevice != nullptr)
        m_RealDevice->UpdateComputeResources(textureCount, textures, samplerCount, samplers, bufferCount, buffers);
}

void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, void** outBuffers)
{
    if (count <= 0 || count > kMaxComputeConstantBuffers || sizes == nullptr || outBuffers == nullptr)
    {
        if (count > kMaxComputeConstantBuffers)
            RefuseCall("CreateComputeConstantBuffers", "more than 16 constant buffers");
        return;
    }
    ComputeConstantBufferCell* cells[kMaxComputeConstantBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        // The caller's handles are filled in before a real buffer exists and even without a
        // device, so DestroyComputeConstantBuffers has cells to free in each case.
        cells[i] = NUVRA_NEW(ComputeConstantBufferCell, kMemGfxThread)();
        cells[i]->m_Size = sizes[i];
        outBuffers[i] = cells[i];
    }
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateComputeConstantBuffers);
        m_Writer.WriteValue<int32_t>(count);
        // The sizes are not repeated in the stream: each cell already carries its own in m_Size.
        for (int32_t i = 0; i < count; ++i)
            m_Writer.WriteAligned<const void*>(cells[i]);
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    void* real[kMaxComputeConstantBuffers] = {};
    m_RealDevice->CreateComputeConstantBuffers(count, sizes, real);
    for (int32_t i = 0; i < count; ++i)
        cells[i]->m_RealBuffer = real[i];
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, void** buffers)
{
    if (count <= 0 || count > kMaxComputeConstantBuffers || buffers == nullptr)
        return;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_DestroyComputeConstantBuffers);
        m_Writer.WriteValue<int32_t>(count);
        for (int32_t i = 0; i < count; ++i)
            m_Writer.WriteAligned<const void*>(buffers[i]);
        if (IsDetached())
            for (int32_t i = 0; i < count; ++i)
                NUVRA_DELETE(static_cast<ComputeConstantBufferCell*>(buffers[i]), kMemGfxThread);
    }
    else
    {
        void* real[kMaxComputeConstantBuffers] = {};
        // Collects the real buffers before the cells are deleted, because on this side only the
        // cells know them.
        for (int32_t i = 0; i < count; ++i)
            real[i] = buffers[i] != nullptr ? static_cast<ComputeConstantBufferCell*>(buffers[i])->m_RealBuffer
                                            : nullptr;
        if (m_RealDevice != nullptr)
            m_RealDevice->DestroyComputeConstantBuffers(count, real);
        for (int32_t i = 0; i < count; ++i)
            NUVRA_DELETE(static_cast<ComputeConstantBufferCell*>(buffers[i]), kMemGfxThread);
    }
    // The caller's array is emptied on both routes, so it keeps no pointers to cells that are gone
    // or about to go.
    for (int32_t i = 0; i < count; ++i)
        buffers[i] = nullptr;
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_CreateComputeBuffer);
        m_Writer.WriteValue<int32_t>(static_cast<int32_t>(id));
        // Count and stride are sent as aligned 64-bit numbers between two 32-bit ones, so the
        // reader has to align before each of them as well.
        m_Writer.WriteAligned<uint64_t>(count);
        m_Writer.WriteAligned<uint64_t>(stride);
        m_Writer.WriteValue<uint32_t>(flags);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->CreateComputeBuffer(id, count, stride, flags);
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID id)
{
    if (id == 0)
        return;
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_DestroyComputeBuffer);
        m_Writer.WriteValue<int32_t>(static_cast<int32_t>(id));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyComputeBuffer(id);
}

void GfxDeviceClient::DispatchComputeProgram(void* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
    ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(program);
    if (m_Recording)
    {
        const uint32_t groups[3] = {groupsX, groupsY, groupsZ};
        m_Writer.WriteCommand(kGfxCmd_DispatchComputeProgram);
        // The real program is reached through the cell when the command is replayed, so a dispatch
        // may be recorded right behind the creation of its program.
        m_Writer.WriteAligned<const void*>(cell);
        m_Writer.WriteValue(groups);
    }
    else if (m_RealDevice != nullptr && cell != nullptr)
        m_RealDevice->DispatchComputeProgram(cell->m_RealProgram, groupsX, groupsY, groupsZ);
}

void GfxDeviceClient::DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    if (m_Recording)
    {
        const int32_t words[3] = {topology, vertexCount, instanceCount};
        m_Writer.WriteCommand(kGfxCmd_DrawNullGeometry);
        m_Writer.WriteValue(words);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DrawNullGeometry(topology, vertexCount, instanceCount);
}

bool GfxDeviceClient::DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                               uint32_t argumentOffset)
{
    if (m_Recording)
    {
        const uint32_t words[3] = {static_cast<uint32_t>(topology), argumentBuffer, argumentOffset};
        m_Writer.WriteCommand(kGfxCmd_DrawNullGeometryIndirect);
        m_Writer.WriteValue(words);
        // The worker draws later; a recorded draw with a buffer counts.
        return argumentBuffer != 0;
    }
    if (m_RealDevice != nullptr)
        return m_RealDevice->DrawNullGeometryIndirect(topology, argumentBuffer, argumentOffset);
    return false;
}

// --- VR, displays, uploads and the rest -----------------------------------------------------

bool GfxDeviceClient::IsDeviceQuerySupported()
{
    return m_RealDevice != nullptr ? m_RealDevice->IsDeviceQuerySupported() : GfxDevice::IsDeviceQuerySupported();
}

bool GfxDeviceClient::SetDisplayTarget(int32_t displayIndex)
{
    // While recording, true means only that the request was written. On the direct route it is the
    // device's own answer.
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_SetDisplayTarget);
        m_Writer.WriteValue<int32_t>(displayIndex);
        m_Writer.Submit();
        return true;
    }
    return m_RealDevice != nullptr && m_RealDevice->SetDisplayTarget(displayIndex);
}

void GfxDeviceClient::ProcessAsyncUploads(int32_t timeSliceMilliseconds, int32_t secondSetting)
{
    if (m_Recording)
    {
        m_Writer.WriteCommand(kGfxCmd_ProcessAsyncUploads);
        m_Writer.WriteValue<int32_t>(timeSliceMilliseconds);
        m_Writer.WriteValue<int32_t>(secondSetting);
        m_Writer.Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ProcessAsyncUploads(timeSliceMilliseconds, secondSetting);
}

bool GfxDeviceClient::WaitForAsyncUpload(int32_t request, uint32_t fence, int32_t secondSetting)
{
    if (m_Recording)
    {
        const uint64_t pair[2] = {fence, 0};
        m_Writer.WriteCommand(kGfxCmd_WaitForAsyncUpload);
        m_Writer.WriteValue<int32_t>(request);
        m_Writer.WriteAligned(pair);
        m_Writer.WriteValue<int32_t>(secondSetting);
        WriteSynchronous();
        // The wait has ended on the render side by the time the reply is in, so the recorded route
        // returns true without a result of its own.
        return true;
    }
    return m_RealDevice != nullptr ? m_RealDevice->WaitForAsyncUpload(request, fence, secondSetting) : true;
}

void GfxDeviceClient::CopyBuiltinParamsFrom(const GfxDevice& other)
{
    // The bound targets are not taken over from the other device but forgotten. The next
    // SetRenderTargets therefore marks none of the old ones as unbound, and the current target
    // size reads 0 until then.
    GfxDevice::CopyBuiltinParamsFrom(other);
    for (RenderSurfaceHandle& surface : m_BoundColor)
        surface = nullptr;
    m_BoundDepth = nullptr;
    m_BoundColorCount = 0;
}

DynamicVBO* GfxDeviceClient::CreateDynamicVBO()
{
    return new ThreadedDynamicVBO(*this);
}

// --- Display lists ---------------------------------------------------------------------

namespace
{
// Names the client that has a recording open, for code that has no client at hand. EndRecording
// clears it only if it still names that client, so a recording begun later by another client keeps
// its entry. It is a plain pointer without a lock.
GfxDeviceClient* s_RecordingListClient = nullptr;
} // namespace

GfxDeviceClient* GetClientRecordingDisplayList()
{
    return s_RecordingListClient;
}

// Notes where in the captured commands shader values depend on a property sheet, so that a later
// play can replace them. It has to follow SetShadersMainThread in the same recording, since that
// call supplies the value offsets and the active stages used here.
void GfxDeviceClient::AddDisplayListPatches(const GpuProgramParameters* const* parameters,
                                            const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    if (!m_RecordingList)
        return;
    // The same packing as the values just written, counted from where the
    // recording put them: only the patch records are kept.
    std::vector<uint8_t> scratch;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (parameters[stage] == nullptr || !m_ActiveStages[stage])
            continue;
        scratch.clear();
        const_cast<GpuProgramParameters*>(parameters[stage])
            ->PrepareValues(local, global, scratch, m_ListStageValueOffsets[stage], &m_ListPatches, nullptr);
    }
}

void GfxDeviceClient::MarkListNotReusable()
{
    if (m_RecordingList)
        m_ListNotReusable = true;
}

bool GfxDeviceClient::BeginRecording()
{
    // One recording level: a second recording would overwrite the first.
    if (m_RecordingList)
    {
        ErrorString("GfxDevice: BeginRecording while a display list is being recorded");
        return false;
    }
    // True for a threaded client, and false for an unthreaded one whose calls go direct;
    // EndRecording restores it. In between m_Recording is true for both, which sends their calls
    // into the stream.
    m_ListWasRecording = m_Recording;
    m_RecordingList = true;
    m_Recording = true;
    m_ListNotReusable = false;
    m_ListShadersSet = false;
    m_ListAux = 0;
    m_ListNesting = 0;
    m_ListPatches.Clear();
    m_ListCalled.clear();
    if (m_ListStream.GetMode() != ThreadedStreamBuffer::kModeGrowable)
        m_ListStream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    // From here on commands land in the list's stream and no longer in the one the worker reads.
    m_Writer.SetStream(&m_ListStream);
    s_RecordingListClient = this;
    return true;
}

bool GfxDeviceClient::EndRecording(ThreadedDisplayList** list, const ShaderPropertySheet* sheet)
{
    // Cleared first, so the caller finds null on each path that returns false.
    if (list != nullptr)
        *list = nullptr;
    if (!m_RecordingList)
        return false;
    // Ends the captured bytes with a mark of their own, since the copy made below is played apart
    // from the stream it came from. It has to be written before the size is read.
    m_Writer.WriteCommand(kGfxCmd_EndOfDisplayList);
    m_Writer.Submit();
    ThreadedDisplayList* recorded = NUVRA_NEW(ThreadedDisplayList, kMemGfxDevice)(*this);
    const auto size = static_cast<size_t>(m_ListStream.GetCurrentSize());
    recorded->m_Commands.resize_uninitialized(size);
    std::memcpy(recorded->m_Commands.data(), m_ListStream.GetBuffer(), size);
    recorded->m_Patches = m_ListPatches;
    recorded->m_ShadersSet = m_ListShadersSet;
    std::memcpy(recorded->m_StageFlags, m_ActiveStages, sizeof(m_ActiveStages));
    recorded->m_AuxSetting = m_ListAux;
    // A list that calls no other has nesting 0 + 1 = 1, and one that calls a list of nesting 1
    // gets 2. CallDisplayList checks this number before it puts the list inside another.
    recorded->m_Nesting = m_ListNesting + 1;
    // The references CallDisplayList took for the called lists pass to the new list with this
    // swap.
    recorded->m_CalledLists.swap(m_ListCalled);
    m_ListCalled.clear();
    const bool reusable = !m_ListNotReusable;

    m_ListStream.ResetGrowable();
    m_ListPatches.Clear();
    m_RecordingList = false;
    if (s_RecordingListClient == this)
        s_RecordingListClient = nullptr;
    // Stream and flag are restored before the list is played below; otherwise the call would be
    // captured in the list stream again and not reach the worker or the device.
    m_Writer.SetStream(&m_MainStream);
    m_Recording = m_ListWasRecording;
    // Its commands were captured, not performed.
    recorded->Call(sheet);
    // A list that may not be reused has been played once by now. Its own reference is dropped, and
    // false tells the caller that there is nothing to keep. A call still waiting in the queue
    // holds its own reference.
    if (!reusable)
    {
        recorded->Release(kMemGfxDevice);
        return false;
    }
    if (list != nullptr)
        *list = recorded;
    else
        recorded->Release(kMemGfxDevice);
    return true;
}

// Plays a list either as a command in the current stream or at once through a private worker
// object. On both routes the values that depend on the sheet are gathered now, so later changes to
// the sheet do not affect this call.
void GfxDeviceClient::CallDisplayList(ThreadedDisplayList& list, const ShaderPropertySheet* sheet)
{
    if (m_RecordingList)
    {
        // The worker has one reader per nesting level; a deeper call would
        // have none.
        if (list.m_Nesting >= kMaxDisplayListNesting)
        {
            ErrorString("GfxDevice: display lists nest deeper than the render side can play");
            return;
        }
        // Keeps the deepest level called so far. Calling lists of nesting 1 and 2 gives 2 here,
        // and EndRecording makes it 3 for the new list.
        m_ListNesting = std::max(m_ListNesting, list.m_Nesting);
    }
    const size_t valueSize = list.GetPatchValueSize();
    if (m_Recording)
    {
        // A call in the queue holds a reference until the worker has played
        // it; a call inside a list is played as often as that list, so the
        // list holds the reference and the worker takes one per play.
        list.AddRef();
        if (m_RecordingList)
            m_ListCalled.push_back(&list);
        m_Writer.WriteCommand(kGfxCmd_CallDisplayList);
        m_Writer.WriteAligned<const void*>(&list);
        // No length is written in front of the values: the reader has to get it from the list,
        // whose address has just been sent.
        if (valueSize != 0)
        {
            if (void* values = m_Writer.WriteRecord(valueSize, 4))
                list.GatherPatchValues(sheet, GetBuiltinParamValues(), static_cast<uint8_t*>(values));
        }
    }
    else
    {
        if (valueSize != 0)
        {
            // On this route the values are put into the list itself, and each call overwrites
            // those of the call before. The recorded route sends them beside the call, because
            // several calls of one list may be waiting at the same time.
            std::vector<uint8_t> values(valueSize);
            list.GatherPatchValues(sheet, GetBuiltinParamValues(), values.data());
            list.ApplyPatchValues(values.data());
        }
        if (m_RealDevice != nullptr)
        {
            if (m_ImmediateWorker == nullptr)
            {
                m_ImmediateWorker = NUVRA_NEW(GfxDeviceWorker, kMemGfxDevice)(m_MainStream, false);
                m_ImmediateWorker->UseDeviceForImmediatePlay(m_RealDevice);
            }
            m_ImmediateWorker->CallImmediate(list);
        }
    }
    // The list sets shaders without passing through SetShadersMainThread, so the flags are brought
    // in line here. IsShaderActive would otherwise go on answering for the shaders set before the
    // call.
    if (list.m_ShadersSet)
        std::memcpy(m_ActiveStages, list.m_StageFlags, sizeof(m_ActiveStages));
    // Goes through the setter and not the member, so that a list being recorded around this call
    // takes the value over into m_ListAux as well.
    SetAuxIntSetting(list.m_AuxSetting);
}
} // namespace Nuvra
