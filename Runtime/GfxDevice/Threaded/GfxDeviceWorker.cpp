/*
 * Performs on the real graphics device the commands that a client wrote into a stream, on a worker
 * thread or, without one, on the thread that drains the stream. Control goes from ThreadBody,
 * RunPublishedCommands or CallImmediate into RunCommand, which reads arguments through m_Current,
 * turns client records and proxies into the device's own objects, and calls the device. Display
 * lists redirect m_Current to a nested reader until their end command is performed. Results go
 * back through pointers in the records, semaphores, atomic counters and a mutex-guarded stats
 * snapshot. The device has to be started before a command runs, and a threaded worker needs Quit
 * in the stream before Shutdown.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/ThreadedResources.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Nuvra
{
namespace
{
const char* const kWorkerThreadName = "NuvraGfxDeviceWorker";

// A null record stays null, and the setter cases then hand the device a null state instead of
// reading m_Real.
template <class T> const T* RealState(const void* record)
{
    return record != nullptr ? static_cast<const T*>(record) : nullptr;
}
// A state record of the client: the worker makes its real state.
template <class Record, class Make> void MakeRealState(GfxCommandReader& in, Make make)
{
    // The stream carries the address of the client's record, and the real state is stored on that
    // same record. A create command must therefore run before a set command that names the record,
    // and the record must still be alive when the worker gets here.
    auto* record = static_cast<Record*>(const_cast<void*>(in.ReadAligned<const void*>()));
    record->m_Real = make(record->m_SourceState);
}
} // namespace

// Pairs nested reader i with nested stream i once, so that entering a list later has to open the
// stream but builds no reader.
GfxDeviceWorker::GfxDeviceWorker(ThreadedStreamBuffer& stream, bool withThread)
    : m_Stream(stream), m_Reader(stream), m_WithThread(withThread)
{
    // EnterDisplayList indexes m_NestedLists with depths up to kMaxDisplayListNesting - 1, so an
    // array of another size must not compile.
    static_assert(std::size(decltype(m_NestedLists){}) == kMaxDisplayListNesting);
    // Room for the full count is taken up front, so the loop does not move readers. m_Current
    // later points into this vector, which means that it must not grow once lists can be played.
    m_NestedReaders.reserve(kMaxDisplayListNesting);
    for (ThreadedStreamBuffer& nested : m_NestedStreams)
        m_NestedReaders.emplace_back(nested);
    m_Thread.SetName(kWorkerThreadName);
}

// Ends the worker and deletes the device if it is still held; after an earlier Shutdown this does
// nothing. With a running thread it blocks until that thread has performed Quit, so the client
// must have written and submitted Quit beforehand.
GfxDeviceWorker::~GfxDeviceWorker()
{
    Shutdown(true);
}

// Creates a device of the given kind and hands it to StartupWithDevice. The returned pointer is
// for use, not for deletion: the worker keeps the device and Shutdown(true) deletes it. Null means
// that the device could not be made or the worker could not start, and in the second case the new
// device is deleted here.
GfxDevice* GfxDeviceWorker::Startup(GfxDeviceRenderer kind)
{
    GfxDevice* real = CreateRealGfxDevice(kind);
    if (real == nullptr)
        return nullptr;
    if (!StartupWithDevice(real))
    {
        NUVRA_DELETE(real, kMemGfxDevice);
        return nullptr;
    }
    return real;
}

// Adopts an existing device. It returns false for a null device, for a worker that already has
// one, and when the thread cannot be started; the caller then still owns the device it passed.
bool GfxDeviceWorker::StartupWithDevice(GfxDevice* real)
{
    if (real == nullptr || m_RealDevice != nullptr)
        return false;
    // Both the member and the global device are set before the thread runs, because ThreadBody
    // uses m_RealDevice at once.
    m_RealDevice = real;
    SetRealGfxDevice(real);
    // Without a thread the calling thread keeps the context and later performs the commands itself
    // in RunPublishedCommands.
    if (!m_WithThread)
        return true;
    // The device's context can be current on one thread only: the calling
    // thread lets go of it before the worker takes it.
    real->ReleaseThreadOwnership();
    if (!m_Thread.Run(&GfxDeviceWorker::ThreadBody, this))
    {
        // Undoes the start in full: the calling thread takes the context back and is marked as
        // render thread. Clearing m_RealDevice lets a later start pass the check at the top and
        // makes Shutdown a no-op.
        real->AcquireThreadOwnership();
        MarkRenderThread();
        m_RealDevice = nullptr;
        SetRealGfxDevice(nullptr);
        return false;
    }
    return true;
}

// The thread's main loop. It takes the context before the first command and gives it up after the
// last, so Shutdown can acquire it once the thread has exited.
void* GfxDeviceWorker::ThreadBody(void* userData)
{
    GfxDeviceWorker& worker = *static_cast<GfxDeviceWorker*>(userData);
    MarkRenderThread();
    SetGfxDeviceReplayThread(true);
    worker.m_RealDevice->AcquireThreadOwnership();
    // Quit is itself a command performed by this loop, so the flag is seen right after that
    // command has completed and nothing behind it in the stream is read.
    while (!worker.m_Quit.load(std::memory_order_acquire))
        worker.RunCommand(worker.m_Current->ReadCommand());
    // Gives the context up for the thread that ends the worker.
    worker.m_RealDevice->ReleaseThreadOwnership();
    SetGfxDeviceReplayThread(false);
    return nullptr;
}

// Performs what has been submitted so far on the calling thread and returns once the reader has
// caught up with the writer. The replay flag is set just for the duration of the loop, since this
// thread also does other work.
void GfxDeviceWorker::RunPublishedCommands()
{
    // Published data ends where the writer last submitted; a drained growable
    // stream starts again at its beginning so it never grows past one frame.
    SetGfxDeviceReplayThread(true);
    // A list being played is played to its end.
    while (!m_Quit.load(std::memory_order_acquire) &&
           (m_Depth > 0 || m_Stream.GetReaderPosition() != m_Stream.GetWriterPosition()))
        RunCommand(m_Current->ReadCommand());
    SetGfxDeviceReplayThread(false);
    // The positions are compared again because the loop can also end on Quit with data still
    // unread; resetting the stream then would drop that data.
    if (m_Stream.GetMode() == ThreadedStreamBuffer::kModeGrowable &&
        m_Stream.GetReaderPosition() == m_Stream.GetWriterPosition())
        m_Stream.ResetGrowable();
}

// Blocks until a command marked m_Wait has been performed. Without a thread, draining the stream
// here performs that command, so no semaphore is involved. With a thread, one wait uses up one
// signal from Reply, so waits and waiting commands have to match one to one.
void GfxDeviceWorker::WaitForReply()
{
    if (!m_WithThread)
    {
        RunPublishedCommands();
        return;
    }
    m_ReplySemaphore.WaitForSignal();
}

// Returns the counters as of the last SynchronizeStats command performed, not the device's live
// ones. The mutex is the one that command holds while it writes the snapshot, so a half-copied set
// is not seen.
void GfxDeviceWorker::CopyStatsSnapshot(GfxDeviceStats& destination)
{
    ScopedMutexLock lock(m_StatsMutex);
    destination.CopyCountersFrom(m_StatsSnapshot);
}

// Makes the list the source of the following commands. It takes over one reference to the list
// from its caller: LeaveDisplayList drops it at the list's end, or it is dropped here when the
// nesting limit is reached. It performs no command itself; the loop that called RunCommand goes on
// and reads from the list.
void GfxDeviceWorker::EnterDisplayList(ThreadedDisplayList& list, const uint8_t* values)
{
    if (m_Depth >= kMaxDisplayListNesting)
    {
        // The client refuses such calls while recording; a stream that
        // carries one anyway gets no reader past the last.
        ErrorString("GfxDeviceWorker: display lists nest deeper than its readers");
        list.Release(kMemGfxDevice);
        return;
    }
    // The values are written into the list before its stream is opened, so the first command read
    // already sees them. Null means that there is nothing to patch.
    if (values != nullptr)
        list.ApplyPatchValues(values);
    // The stream reads the list's own bytes, which is why the reference must be held until the
    // stream is destroyed. Slot m_Depth is used before the increment: the outermost list gets slot
    // 0 and leaves m_Depth at 1.
    m_NestedStreams[m_Depth].CreateReadOnly(list.m_Commands.data(), static_cast<int>(list.m_Commands.size()));
    m_NestedLists[m_Depth] = &list;
    m_Current = &m_NestedReaders[static_cast<size_t>(m_Depth)];
    ++m_Depth;
}

// Performs a list's end: closes its stream, drops the play's reference and returns to the reader
// that was current before. At depth 0 there is no list to leave, so a stray end command changes
// nothing.
void GfxDeviceWorker::LeaveDisplayList()
{
    if (m_Depth == 0)
        return;
    --m_Depth;
    // The stream goes first because it points into the list's bytes, and the release after it may
    // be the last one.
    m_NestedStreams[m_Depth].Destroy();
    m_NestedLists[m_Depth]->Release(kMemGfxDevice);
    m_NestedLists[m_Depth] = nullptr;
    // Going from depth 2 to 1 selects nested reader 0; going from 1 to 0 selects the main reader.
    // That reader still stands just behind the call command, so playing resumes there.
    m_Current = m_Depth > 0 ? &m_NestedReaders[static_cast<size_t>(m_Depth - 1)] : &m_Reader;
}

// Plays a list to its end on the calling thread without going through the client's stream, and
// returns when that is done. No patch values are passed, so the list plays with the bytes it
// holds. Without a device it returns at once.
void GfxDeviceWorker::CallImmediate(ThreadedDisplayList& list)
{
    if (m_RealDevice == nullptr)
        return;
    // The worker's reference, dropped when the list's end is performed.
    list.AddRef();
    // The loop runs until the depth is back at its starting value, not at zero, so this also works
    // while another list is playing. Lists called from within this one raise the depth further and
    // are finished by the same loop. If EnterDisplayList refuses the list, the depth is unchanged
    // and nothing is read.
    const int32_t outer = m_Depth;
    EnterDisplayList(list, nullptr);
    while (m_Depth > outer)
        RunCommand(m_Current->ReadCommand());
}

// Waits for the signal that PresentToDisplay gives when its header has m_NoneWasPending set.
// Waiting for a present written without that mark would block, as no signal follows it.
void GfxDeviceWorker::WaitForPresent()
{
    // Without a thread the present was performed by the client's drain.
    if (m_WithThread)
        m_PresentSemaphore.WaitForSignal();
}

// Signals the client that waits in WaitForReply. Without a thread nobody waits on the semaphore,
// and a signal left in it would have no wait to match.
void GfxDeviceWorker::Reply()
{
    if (m_WithThread)
        m_ReplySemaphore.Signal();
}

// Waits for the thread to end, takes the context back to the calling thread and, if asked, deletes
// the device. With destroyDevice false the device stays alive and whoever else holds it must
// delete it, with the context owned by the calling thread. A second call finds no device and
// returns.
void GfxDeviceWorker::Shutdown(bool destroyDevice)
{
    if (m_RealDevice == nullptr)
        return;
    if (m_WithThread && m_Thread.IsRunning())
    {
        // The client wrote Quit; the thread ends after it and gives the
        // device's ownership back.
        m_Thread.WaitForExit(false);
        // The context must belong to this thread before the device is deleted below, and the
        // worker has given it up by the time the wait returns.
        m_RealDevice->AcquireThreadOwnership();
        MarkRenderThread();
    }
    if (destroyDevice)
    {
        // The global pointer is cleared only while it still names this device, so a device
        // registered in the meantime stays registered.
        if (GetRealGfxDevicePointer() == m_RealDevice)
            SetRealGfxDevice(nullptr);
        NUVRA_DELETE(m_RealDevice, kMemGfxDevice);
    }
    m_RealDevice = nullptr;
}

size_t GfxDeviceWorker::GetMaxPayloadSize() const
{
    // The writer streams only what a 32-bit size field describes.
    return static_cast<size_t>(UINT32_MAX);
}

// Reads the bulk data that follows a command's fixed arguments, from the main stream or from the
// list being played. The result can lie in m_Scratch or in the stream's own memory, so use it
// before the next payload is read and before the command ends. Null is returned for a refused
// size.
const void* GfxDeviceWorker::ReadPayload(size_t size, bool byReference)
{
    if (!byReference && size > GetMaxPayloadSize())
    {
        ErrorString(FormatString("GfxDeviceWorker: refused a payload of %zu bytes", size).c_str());
        return nullptr;
    }
    // A list's payloads are in its bytes, read in place.
    return m_Current->ReadBufferData(size, byReference, m_Depth > 0, m_Scratch);
}

// Reads data into m_Scratch and returns its start, or null when the size is refused or the read
// fails. The next read that uses m_Scratch overwrites the result.
const void* GfxDeviceWorker::ReadStreamed(size_t size)
{
    // The size comes from the stream: a scratch larger than any payload the
    // writer produces is refused rather than allocated.
    if (size > GetMaxPayloadSize())
    {
        ErrorString(FormatString("GfxDeviceWorker: refused a payload of %zu bytes", size).c_str());
        return nullptr;
    }
    // With size 0 nothing is read, and data() of an empty buffer may itself be null. A caller for
    // whom empty data is valid has to test the size as well as the pointer, as
    // CreateComputeProgram does.
    m_Scratch.resize(size);
    if (size != 0 && !m_Current->ReadStreamingData(m_Scratch.data(), size))
        return nullptr;
    return m_Scratch.data();
}

// Accepts both a client proxy and a buffer of the real device, and tells them apart with
// dynamic_cast. A proxy whose creation command has not run, or gave no buffer, yields null, so
// callers that need a buffer test the result.
GfxBuffer* GfxDeviceWorker::RealBuffer(const void* buffer) const
{
    GfxBuffer* handle = static_cast<GfxBuffer*>(const_cast<void*>(buffer));
    if (handle == nullptr)
        return nullptr;
    ThreadedBuffer* proxy = dynamic_cast<ThreadedBuffer*>(handle);
    return proxy != nullptr ? proxy->m_RealBuffer : handle;
}

// Turns a surface handle from the stream into one the real device knows. A handle can be a client
// record or a real surface; membership in m_ClientSurfaces decides, by address alone, so a real
// surface is never read as if it were a client record.
RenderSurfaceHandle GfxDeviceWorker::RealSurface(const void* surface) const
{
    if (surface == nullptr)
        return nullptr;
    if (m_ClientSurfaces.find(surface) == m_ClientSurfaces.end())
        return static_cast<RenderSurfaceHandle>(const_cast<void*>(surface));
    const ClientRenderSurface* record = static_cast<const ClientRenderSurface*>(surface);
    // A back buffer record without a surface of its own is resolved anew on each call, so it
    // follows whatever back buffer the device has at that moment. m_ColorSurface picks between the
    // colour and the depth one.
    if (record->m_Base.m_BackBuffer != 0 && record->m_RealSurface == nullptr)
        return record->m_Base.m_ColorSurface != 0 ? m_RealDevice->GetBackBufferColorSurface()
                                                   : m_RealDevice->GetBackBufferDepthSurface();
    return record->m_RealSurface;
}

// Looks up the device's declaration for a proxy, or passes a real one through, and remembers the
// last pair to spare the dynamic_cast. A remembered null does not count as a hit, so a proxy that
// was seen before its real declaration existed is looked up again.
VertexDeclaration* GfxDeviceWorker::RealDeclaration(const void* declaration)
{
    VertexDeclaration* handle = static_cast<VertexDeclaration*>(const_cast<void*>(declaration));
    if (handle == nullptr)
        return nullptr;
    // Draws mostly repeat the declaration of the draw before; a proxy's
    // real declaration is set at its creation and never changes after.
    if (handle == m_LastDeclaration && m_LastRealDeclaration != nullptr)
        return m_LastRealDeclaration;
    ThreadedVertexDeclaration* proxy = dynamic_cast<ThreadedVertexDeclaration*>(handle);
    VertexDeclaration* real = proxy != nullptr ? proxy->m_RealDeclaration : handle;
    m_LastDeclaration = handle;
    m_LastRealDeclaration = real;
    return real;
}

// Reads the arguments of one command and performs it. Arguments must be read in the order, type
// and alignment in which the client wrote them. A case has to consume its data even when it makes
// no device call, because the next command id is read from where this one stops.
void GfxDeviceWorker::RunCommand(uint32_t id)
{
    GfxDevice& real = *m_RealDevice;
    // Bound once at entry: a display list call changes m_Current half way through, while this
    // command's own arguments still come from the stream it was read from.
    GfxCommandReader& in = *m_Current;
    bool handled = true;
    switch (id)
    {
    case kGfxCmd_InvalidateState: real.InvalidateState(); break;
    case kGfxCmd_SetIntSetting: real.SetIntSetting(in.ReadValue<int32_t>()); break;
    case kGfxCmd_Clear:
    {
        // Fields are read into locals one statement at a time, since C++ leaves the order in which
        // call arguments are evaluated open. At most one read, the last, is placed inside the
        // device call. Keep to this when adding a command.
        const uint32_t flags = in.ReadValue<uint32_t>();
        const ColorRGBA color = in.ReadValue<ColorRGBA>();
        const float depth = in.ReadValue<float>();
        real.Clear(flags, color, depth, in.ReadValue<int32_t>());
        break;
    }
    case kGfxCmd_SetInvertCulling: real.SetInvertCulling(in.ReadValue<int32_t>() != 0); break;
    case kGfxCmd_SetForceCullMode: real.SetForceCullMode(in.ReadValue<int32_t>()); break;
    case kGfxCmd_SetInvertProjection: real.SetInvertProjection(in.ReadValue<int32_t>() != 0); break;
    case kGfxCmd_BlendBarrier: real.BlendBarrier(); break;
    case kGfxCmd_CreateBlendState:
        // The generic lambda lets MakeRealState serve four record types; it receives m_SourceState
        // and returns what is stored in m_Real.
        MakeRealState<ClientBlendState>(in, [&real](const auto& state) { return real.CreateBlendState(state); });
        break;
    case kGfxCmd_CreateDepthState:
        MakeRealState<ClientDepthState>(in, [&real](const auto& state) { return real.CreateDepthState(state); });
        break;
    case kGfxCmd_CreateStencilState:
        MakeRealState<ClientStencilState>(in, [&real](const auto& state) { return real.CreateStencilState(state); });
        break;
    case kGfxCmd_CreateRasterState:
        MakeRealState<ClientRasterState>(in, [&real](const auto& state) { return real.CreateRasterState(state); });
        break;
    case kGfxCmd_SetBlendState:
    {
        const ClientBlendState* record = RealState<ClientBlendState>(in.ReadAligned<const void*>());
        real.SetBlendState(record != nullptr ? record->m_Real : nullptr);
        break;
    }
    case kGfxCmd_SetDepthState:
    {
        const ClientDepthState* record = RealState<ClientDepthState>(in.ReadAligned<const void*>());
        real.SetDepthState(record != nullptr ? record->m_Real : nullptr);
        break;
    }
    case kGfxCmd_SetStencilState:
    {
        const ClientStencilState* record = RealState<ClientStencilState>(in.ReadAligned<const void*>());
        real.SetStencilState(record != nullptr ? record->m_Real : nullptr, in.ReadValue<int32_t>());
        break;
    }
    case kGfxCmd_SetRasterState:
    {
        const ClientRasterState* record = RealState<ClientRasterState>(in.ReadAligned<const void*>());
        real.SetRasterState(record != nullptr ? record->m_Real : nullptr);
        break;
    }
    case kGfxCmd_SetSRGBWrite: real.SetSRGBWrite(in.ReadValue<int32_t>() != 0); break;
    case kGfxCmd_SetWorldMatrix: real.SetWorldMatrix(in.ReadValue<Matrix4x4f>()); break;
    case kGfxCmd_SetViewMatrix: real.SetViewMatrix(in.ReadValue<Matrix4x4f>()); break;
    case kGfxCmd_SetProjectionMatrix: real.SetProjectionMatrix(in.ReadValue<Matrix4x4f>()); break;
    case kGfxCmd_SetLODFade: real.SetLODFade(in.ReadValue<float>()); break;
    case kGfxCmd_SetInvertedWinding: real.SetInvertedWinding(in.ReadValue<bool>()); break;
    case kGfxCmd_SetViewport: real.SetViewport(in.ReadValue<RectInt>()); break;
    case kGfxCmd_SetScissorRect: real.SetScissorRect(in.ReadValue<RectInt>()); break;
    case kGfxCmd_DisableScissor: real.DisableScissor(); break;
    case kGfxCmd_SetTextures:
    {
        const ShaderStage stage = static_cast<ShaderStage>(in.ReadValue<int32_t>());
        const int32_t count = in.ReadValue<int32_t>();
        // With a count of 0 no bindings follow in the stream, so nothing is read and the device
        // gets a null pointer with that count.
        const void* bindings =
            count > 0 ? in.ReadRecord(static_cast<size_t>(count) * sizeof(GfxTextureBinding), 4) : nullptr;
        real.SetTextures(stage, count, static_cast<const GfxTextureBinding*>(bindings));
        break;
    }
    case kGfxCmd_SetTextureParams:
    {
        // The variable's name is already in scope in its own initializer, so decltype(record)
        // names the type without repeating it. The reads of other records below use the same form.
        GfxTextureParamsRecord record = in.ReadValue<decltype(record)>();
        real.SetTextureParams(static_cast<TextureID>(record.m_Words[0]),
                              static_cast<TextureDimension>(record.m_Words[1]), record.m_Words[2], record.m_Words[3],
                              record.m_Words[4], record.m_MipBias, record.m_SRGB != 0, record.m_Flags[0]);
        break;
    }
    case kGfxCmd_SetShaderPropertiesCopied:
    {
        const size_t size = static_cast<size_t>(in.ReadAligned<uint64_t>());
        const void* flat = in.ReadRecord(size, 4);
        // The sheet is a local that ends with this case, so the device must be finished with it
        // when the call returns. If no bytes were read, an empty sheet is still set.
        ShaderPropertySheet sheet(kMemGfxThread);
        if (flat != nullptr)
            sheet.ReadFlatInPlace(flat, size);
        real.SetShaderPropertiesCopied(sheet);
        break;
    }
    case kGfxCmd_SetShaderPropertiesShared:
    {
        ShaderPropertySheet* sheet =
            static_cast<ShaderPropertySheet*>(const_cast<void*>(in.ReadAligned<const void*>()));
        real.SetShaderPropertiesShared(*sheet);
        // The client took a reference for this command.
        sheet->Release(kMemShader);
        break;
    }
    case kGfxCmd_CreateGpuProgram:
    {
        // m_Result points at the client's memory, which has to stay valid until this command has
        // been performed. The same holds for the source text and the output address.
        GfxCreateGpuProgramRecord record = in.ReadAligned<decltype(record)>();
        *record.m_Result = real.CreateGpuProgram(record.m_Type, record.m_Source, static_cast<size_t>(record.m_Length),
                                                 reinterpret_cast<void*>(static_cast<uintptr_t>(record.m_Output)));
        break;
    }
    case kGfxCmd_SetShadersMainThread:
    {
        GfxSetShadersRecord record = in.ReadAligned<decltype(record)>();
        const uint8_t* buffers[kShaderStageCount] = {};
        // A length follows in the stream only for a stage that has a program, and bytes only for a
        // length above 0. With programs at stages 0 and 1 and lengths 64 and 0, the reads are a
        // length, 64 bytes and a length; buffers[1] stays null.
        for (int stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (record.m_Programs[stage] == nullptr)
                continue;
            const int32_t length = in.ReadValue<int32_t>();
            if (length > 0)
                buffers[stage] = static_cast<const uint8_t*>(in.ReadRecord(static_cast<size_t>(length), 4));
        }
        // A device that offers a threadable interface gets the call through it, and the other
        // devices get the main-thread variant with the same arguments.
        if (GfxThreadableDevice* threadable = real.GetThreadableDevice())
            threadable->SetShadersThreadable(record.m_Programs, record.m_Parameters, buffers);
        else
            real.SetShadersMainThread(record.m_Programs, record.m_Parameters, buffers);
        break;
    }
    case kGfxCmd_DestroySubProgram:
        real.DestroySubProgram(reinterpret_cast<Vornish::SubProgram*>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>())));
        break;
    case kGfxCmd_DestroyGpuProgram:
        real.DestroyGpuProgram(reinterpret_cast<GpuProgram*>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>())));
        break;
    case kGfxCmd_RegisterConstantBuffer:
    {
        const int32_t name = in.ReadValue<int32_t>();
        real.RegisterConstantBuffer(name, in.ReadValue<int32_t>());
        break;
    }
    case kGfxCmd_EndAllGeometryJobs: break;
    // Nothing is done for the job on this side, but its value must still be taken off the stream.
    case kGfxCmd_EndGeometryJob: (void)in.ReadValue<uint32_t>(); break;
    case kGfxCmd_AddBatchStats:
    case kGfxCmd_AddDrawCallStats:
    {
        // Both commands have the same layout, so the reads are shared and the id chooses the call.
        // The grouped cases below work alike.
        const int32_t primitives = in.ReadValue<int32_t>();
        const int32_t vertices = in.ReadValue<int32_t>();
        const int32_t draws = in.ReadValue<int32_t>();
        if (id == kGfxCmd_AddBatchStats)
            real.AddBatchStats(primitives, vertices, draws);
        else
            real.AddDrawCallStats(primitives, vertices, draws);
        break;
    }
    case kGfxCmd_CountSetPassCall: real.CountSetPassCall(); break;
    case kGfxCmd_ReleaseSharedMeshData:
    case kGfxCmd_ReleaseSharedTextureData:
    case kGfxCmd_ReleaseSharedRenderData:
    {
        ThreadSharedObject* data =
            reinterpret_cast<ThreadSharedObject*>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>()));
        if (id == kGfxCmd_ReleaseSharedMeshData)
            real.ReleaseSharedMeshData(data);
        else if (id == kGfxCmd_ReleaseSharedTextureData)
            real.ReleaseSharedTextureData(data);
        else
            real.ReleaseSharedRenderData(data);
        break;
    }
    case kGfxCmd_CreateGPUSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* proxy =
            static_cast<ThreadedGPUSkinPoseBuffer*>(const_cast<void*>(in.ReadAligned<const void*>()));
        // Later commands carry the proxy's address and find the device's object through this
        // field.
        proxy->m_RealPoseBuffer = real.CreateGPUSkinPoseBuffer();
        break;
    }
    case kGfxCmd_DeleteGPUSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* proxy =
            static_cast<ThreadedGPUSkinPoseBuffer*>(const_cast<void*>(in.ReadAligned<const void*>()));
        // A pose buffer the device never made needs no device call.
        if (proxy->m_RealPoseBuffer != nullptr)
            real.DeleteGPUSkinPoseBuffer(proxy->m_RealPoseBuffer);
        // The proxy is deleted here and not by the client, because commands written before this
        // one may still name it; by now they have all been performed.
        NUVRA_DELETE(proxy, kMemGfxThread);
        break;
    }
    case kGfxCmd_UpdateSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* proxy =
            static_cast<ThreadedGPUSkinPoseBuffer*>(const_cast<void*>(in.ReadAligned<const void*>()));
        const int32_t count = in.ReadValue<int32_t>();
        // The bones are read whether or not a real pose buffer exists, so that the reader ends up
        // behind them in both cases.
        const void* bones = ReadPayload(static_cast<size_t>(count) * sizeof(Matrix4x4f), false);
        if (proxy->m_RealPoseBuffer != nullptr)
            real.UpdateSkinPoseBuffer(proxy->m_RealPoseBuffer, static_cast<const Matrix4x4f*>(bones), count);
        break;
    }
    case kGfxCmd_SkinOnGPU:
    {
        GfxSkinOnGPURecord record = in.ReadAligned<decltype(record)>();
        const ThreadedGPUSkinPoseBuffer* proxy = static_cast<const ThreadedGPUSkinPoseBuffer*>(record.m_Pose);
        if (proxy != nullptr && proxy->m_RealPoseBuffer != nullptr)
        {
            // The source is copied so that its buffer can be replaced by the real one; the
            // remaining fields pass through unchanged.
            VertexStreamSource source = record.m_Source;
            source.m_Buffer = RealBuffer(source.m_Buffer);
            real.SkinOnGPU(source, static_cast<VertexBuffer*>(RealBuffer(record.m_BoneWeights)),
                           proxy->m_RealPoseBuffer, static_cast<VertexBuffer*>(RealBuffer(record.m_Destination)),
                           record.m_VertexCount, record.m_BonesPerVertex, record.m_ChannelFlags, record.m_Flush != 0);
        }
        break;
    }
    case kGfxCmd_CreateColorSurfacePlatform:
    case kGfxCmd_CreateDepthSurfacePlatform:
    {
        ClientRenderSurface* record =
            static_cast<ClientRenderSurface*>(const_cast<void*>(in.ReadAligned<const void*>()));
        // The format is read before the surface is tested, so leaving early still consumes the
        // whole command.
        const int32_t format = in.ReadValue<int32_t>();
        RenderSurfaceHandle surface = RealSurface(record);
        if (surface == nullptr)
            break;
        // The description was written on the client's record.
        if (surface != &record->m_Base)
            *surface = record->m_Base;
        if (id == kGfxCmd_CreateColorSurfacePlatform)
            real.CreateColorSurfacePlatform(surface, format);
        else
            real.CreateDepthSurfacePlatform(surface, format);
        break;
    }
    case kGfxCmd_DestroySurfacePlatform:
        if (RenderSurfaceHandle surface = RealSurface(in.ReadAligned<const void*>()))
            real.DestroySurfacePlatform(surface);
        break;
    case kGfxCmd_DiscardContents:
        if (RenderSurfaceHandle surface = RealSurface(in.ReadAligned<const void*>()))
            real.DiscardContents(surface);
        break;
    case kGfxCmd_SetRenderTargets:
    {
        // The setup is a local copy, so replacing its handles does not touch what the client
        // holds. Only colour slot 0 and depth fall back to the back buffer below; a null in
        // another colour slot stays null.
        RenderTargetSetup setup = in.ReadAligned<RenderTargetSetup>();
        for (RenderSurfaceHandle& color : setup.m_Color)
            color = RealSurface(color);
        setup.m_Depth = RealSurface(setup.m_Depth);
        // A missing colour or depth reference targets the real back buffer.
        if (setup.m_Color[0] == nullptr)
            setup.m_Color[0] = real.GetBackBufferColorSurface();
        if (setup.m_Depth == nullptr)
            setup.m_Depth = real.GetBackBufferDepthSurface();
        real.SetRenderTargets(setup);
        break;
    }
    case kGfxCmd_ResolveColorSurface:
    case kGfxCmd_ResolveDepthIntoTexture:
    {
        RenderSurfaceHandle first = RealSurface(in.ReadAligned<const void*>());
        RenderSurfaceHandle second = RealSurface(in.ReadAligned<const void*>());
        if (id == kGfxCmd_ResolveColorSurface)
            real.ResolveColorSurface(first, second);
        else
            real.ResolveDepthIntoTexture(first, second);
        break;
    }
    case kGfxCmd_SetRenderSurfaceParams:
    {
        RenderSurfaceHandle surface = RealSurface(in.ReadAligned<const void*>());
        // Both values are taken off the stream before the null test, for the same reason as in the
        // other surface commands.
        const int32_t first = in.ReadValue<int32_t>();
        const int32_t second = in.ReadValue<int32_t>();
        if (surface != nullptr)
            real.SetRenderSurfaceParams(surface, first, second);
        break;
    }
    case kGfxCmd_RegisterNativeTexture:
    {
        GfxRegisterNativeTextureRecord record = in.ReadAligned<decltype(record)>();
        real.RegisterNativeTexture(static_cast<TextureID>(record.m_Texture),
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(record.m_Native)));
        break;
    }
    case kGfxCmd_UnregisterNativeTexture:
        real.UnregisterNativeTexture(static_cast<TextureID>(in.ReadValue<int32_t>()));
        break;
    case kGfxCmd_UploadTexture2D:
    {
        // The words travel as uint32_t and signed arguments are cast back, which keeps their bits:
        // -1 is carried as 0xFFFFFFFF and arrives as -1. words[2] is the byte count of the payload
        // that follows.
        const auto words = in.ReadValue<std::array<uint32_t, 10>>();
        const void* data = ReadPayload(words[2], false);
        real.UploadTexture2D(static_cast<TextureID>(words[0]), static_cast<TextureDimension>(words[1]),
                             static_cast<const uint8_t*>(data), words[2], static_cast<int32_t>(words[3]),
                             static_cast<int32_t>(words[4]), static_cast<int32_t>(words[5]),
                             static_cast<int32_t>(words[6]), words[7], static_cast<int32_t>(words[8]));
        break;
    }
    case kGfxCmd_UploadTextureSubData2D:
    {
        const auto words = in.ReadValue<std::array<int32_t, 9>>();
        // The size is a signed word here and goes through uint32_t before it widens. 0x80000000
        // thus stays 2147483648 bytes, where a direct conversion to a 64-bit size_t would extend
        // the sign into a huge value.
        const void* data = ReadPayload(static_cast<uint32_t>(words[1]), false);
        real.UploadTextureSubData2D(static_cast<TextureID>(words[0]), static_cast<const uint8_t*>(data),
                                    static_cast<uint32_t>(words[1]), words[2], words[3], words[4], words[5], words[6],
                                    words[7], words[8]);
        break;
    }
    case kGfxCmd_UploadTextureCube:
    {
        const auto words = in.ReadValue<std::array<uint32_t, 8>>();
        const void* data = ReadPayload(words[1], false);
        real.UploadTextureCube(static_cast<TextureID>(words[0]), static_cast<const uint8_t*>(data), words[1],
                               words[2], static_cast<int32_t>(words[3]), static_cast<int32_t>(words[4]),
                               static_cast<int32_t>(words[5]), words[6], static_cast<int32_t>(words[7]));
        break;
    }
    case kGfxCmd_UploadTexture3D:
    {
        const auto words = in.ReadValue<std::array<uint32_t, 8>>();
        const void* data = ReadPayload(words[1], false);
        real.UploadTexture3D(static_cast<TextureID>(words[0]), static_cast<const uint8_t*>(data), words[1],
                             static_cast<int32_t>(words[2]), static_cast<int32_t>(words[3]),
                             static_cast<int32_t>(words[4]), static_cast<int32_t>(words[5]),
                             static_cast<int32_t>(words[6]), words[7]);
        break;
    }
    case kGfxCmd_DeleteTexture: real.DeleteTexture(static_cast<TextureID>(in.ReadValue<int32_t>())); break;
    case kGfxCmd_CreateSparseTexture:
    {
        GfxSparseTextureRecord record = in.ReadAligned<decltype(record)>();
        real.CreateSparseTexture(static_cast<TextureID>(record.m_Words[0]), record.m_Words[1], record.m_Words[2],
                                 record.m_Words[3], record.m_Words[4], record.m_Words[5], record.m_Result[0],
                                 record.m_Result[1]);
        break;
    }
    case kGfxCmd_UploadSparseTextureTile:
    {
        const auto words = in.ReadValue<std::array<int32_t, 6>>();
        // words[4] is the byte count. For 0 or less no payload follows, so none is read, and the
        // device gets null with a size clamped to 0; without the clamp, -1 would turn into the
        // largest size_t.
        const void* data = words[4] > 0 ? ReadPayload(static_cast<size_t>(words[4]), false) : nullptr;
        real.UploadSparseTextureTile(static_cast<TextureID>(words[0]), words[1], words[2], words[3],
                                     static_cast<const uint8_t*>(data), static_cast<size_t>(std::max(words[4], 0)),
                                     words[5]);
        break;
    }
    case kGfxCmd_BeginFrame: real.BeginFrame(); break;
    case kGfxCmd_EndFrame: real.EndFrame(); break;
    case kGfxCmd_PresentToDisplay:
    {
        GfxPresentHeader header = in.ReadValue<decltype(header)>();
        if (header.m_HasRegion != 0)
        {
            // All nine words are consumed, and the leading sizeof(RectInt) bytes of them form the
            // rectangle.
            const auto region = in.ReadValue<std::array<uint32_t, 9>>();
            RectInt rect;
            std::memcpy(static_cast<void*>(&rect), region.data(), sizeof(RectInt));
            real.PresentToDisplay(&rect);
        }
        else
            real.PresentFrame();
        // The signal comes after the present has been performed and only for a header that asks
        // for it, so the count of the semaphore stays in step with WaitForPresent.
        if (header.m_NoneWasPending != 0 && m_WithThread)
            m_PresentSemaphore.Signal();
        break;
    }
    case kGfxCmd_FinishRendering: real.FinishRendering(); break;
    // The release order lets a thread that reads the counter with acquire see the effects of the
    // commands performed before the fence.
    case kGfxCmd_InsertCPUFence: m_ExecutedFences.fetch_add(1, std::memory_order_release); break;
    case kGfxCmd_ImmediateVertex:
    case kGfxCmd_ImmediateNormal:
    case kGfxCmd_ImmediateTexCoordAll:
    {
        const auto values = in.ReadValue<std::array<float, 3>>();
        if (id == kGfxCmd_ImmediateVertex)
            real.ImmediateVertex(values[0], values[1], values[2]);
        else if (id == kGfxCmd_ImmediateNormal)
            real.ImmediateNormal(values[0], values[1], values[2]);
        else
            real.ImmediateTexCoordAll(values[0], values[1], values[2]);
        break;
    }
    case kGfxCmd_ImmediateColor:
    {
        const auto values = in.ReadValue<std::array<float, 4>>();
        real.ImmediateColor(values[0], values[1], values[2], values[3]);
        break;
    }
    case kGfxCmd_ImmediateTexCoord:
    {
        const int32_t unit = in.ReadValue<int32_t>();
        const auto values = in.ReadValue<std::array<float, 3>>();
        real.ImmediateTexCoord(unit, values[0], values[1], values[2]);
        break;
    }
    case kGfxCmd_ImmediateBegin:
    {
        const auto header = in.ReadValue<std::array<int32_t, 2>>();
        // When the second header word is not 0, 36 bytes follow: nine uint32_t values. Otherwise
        // the device gets null.
        const void* channels = header[1] != 0 ? in.ReadRecord(36, 4) : nullptr;
        real.ImmediateBegin(header[0], static_cast<const uint32_t*>(channels));
        break;
    }
    case kGfxCmd_ImmediateEnd:
        real.BeforeDrawCall();
        real.ImmediateEnd();
        break;
    case kGfxCmd_CaptureScreenshot:
    {
        // The result and destination addresses belong to the client and must stay valid until the
        // command is done. The bool is stored as 1 or 0. ReadbackImage below follows the same rule
        // for its image.
        GfxCaptureScreenshotRecord record = in.ReadAligned<decltype(record)>();
        *record.m_Result =
            real.CaptureScreenshot(record.m_Words[0], record.m_Words[1], record.m_Words[2], record.m_Words[3],
                                   reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(record.m_Destination)))
                ? 1
                : 0;
        break;
    }
    case kGfxCmd_ReadbackImage:
    {
        GfxReadbackImageRecord record = in.ReadAligned<decltype(record)>();
        ImageRef& image = *reinterpret_cast<ImageRef*>(static_cast<uintptr_t>(record.m_Image));
        *record.m_Result = real.ReadbackImage(image, record.m_Words[0], record.m_Words[1], record.m_Words[2],
                                              record.m_Words[3], record.m_Words[4], record.m_Words[5])
                               ? 1
                               : 0;
        break;
    }
    case kGfxCmd_GrabIntoRenderTexture:
    {
        GfxGrabIntoRenderTextureRecord record = in.ReadAligned<decltype(record)>();
        real.GrabIntoRenderTexture(RealSurface(record.m_Destination), RealSurface(record.m_Depth), record.m_Words[0],
                                   record.m_Words[1], record.m_Words[2], record.m_Words[3]);
        break;
    }
    case kGfxCmd_SetActiveContext:
        real.SetActiveContext(reinterpret_cast<void*>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>())));
        break;
    case kGfxCmd_ResetFrameStats: real.ResetFrameStats(); break;
    case kGfxCmd_BeginFrameStats: real.BeginFrameStats(); break;
    case kGfxCmd_EndFrameStats: real.EndFrameStats(); break;
    case kGfxCmd_SaveFrameStats: real.SaveFrameStats(); break;
    case kGfxCmd_RestoreFrameStats: real.RestoreFrameStats(); break;
    case kGfxCmd_SynchronizeStats:
    {
        // The lock covers just this copy, so a client in CopyStatsSnapshot waits no longer than
        // that.
        ScopedMutexLock lock(m_StatsMutex);
        m_StatsSnapshot.CopyCountersFrom(real.GetFrameStats());
        break;
    }
    case kGfxCmd_SetGlobalDepthBias:
    {
        const float depthBias = in.ReadValue<float>();
        real.SetGlobalDepthBias(depthBias, in.ReadValue<float>());
        break;
    }
    case kGfxCmd_SetWireframe: real.SetWireframe(in.ReadValue<int32_t>() != 0); break;
    // Sets the flag and nothing more. The rest of RunCommand still runs, and the loops in
    // ThreadBody and RunPublishedCommands test the flag before they read another command.
    case kGfxCmd_Quit: m_Quit.store(true, std::memory_order_release); break;
    case kGfxCmd_CreateIndexBuffer:
    case kGfxCmd_CreateVertexBuffer:
    {
        // The stream holds the address as a GfxBuffer pointer, so it is cast to that base first
        // and then down to the proxy. Casting straight from void to ThreadedBuffer would be wrong
        // if the base did not lie at the start of the proxy.
        ThreadedBuffer* proxy = static_cast<ThreadedBuffer*>(
            static_cast<GfxBuffer*>(const_cast<void*>(in.ReadAligned<const void*>())));
        proxy->m_RealBuffer = id == kGfxCmd_CreateIndexBuffer ? static_cast<GfxBuffer*>(real.CreateIndexBuffer())
                                                              : static_cast<GfxBuffer*>(real.CreateVertexBuffer());
        break;
    }
    case kGfxCmd_DeleteBuffer:
    {
        ThreadedBuffer* proxy = static_cast<ThreadedBuffer*>(
            static_cast<GfxBuffer*>(const_cast<void*>(in.ReadAligned<const void*>())));
        if (proxy->m_RealBuffer != nullptr)
            real.DeleteBuffer(proxy->m_RealBuffer);
        // As with pose buffers, the proxy lives until this command, since earlier draws and
        // updates in the stream may refer to it.
        NUVRA_DELETE(proxy, kMemGfxThread);
        break;
    }
    case kGfxCmd_UpdateBuffer:
    {
        GfxUpdateBufferRecord record = in.ReadAligned<decltype(record)>();
        // m_HasData of 0 means that the client gave a size without contents: no payload follows
        // and the device receives null. The payload is read before the buffer is looked up, so a
        // missing buffer does not leave it in the stream.
        const void* data =
            record.m_HasData != 0 ? ReadPayload(record.m_Size, false) : nullptr;
        if (GfxBuffer* buffer = RealBuffer(record.m_Buffer))
            real.UpdateBuffer(buffer, record.m_Usage, record.m_Mode, static_cast<uint32_t>(record.m_Size), data,
                              record.m_Flags);
        break;
    }
    case kGfxCmd_EndBufferWrite:
    {
        GfxEndBufferWriteRecord record = in.ReadAligned<decltype(record)>();
        // The payload is read ahead of the checks below, so a refused write still leaves the
        // reader at the next command.
        const void* data = ReadPayload(record.m_Size, false);
        const ThreadedBuffer* proxy =
            static_cast<const ThreadedBuffer*>(static_cast<const GfxBuffer*>(record.m_Buffer));
        GfxBuffer* buffer = RealBuffer(record.m_Buffer);
        // An offset and size past the buffer's end would write outside it.
        if (proxy == nullptr || record.m_Offset > proxy->m_ByteSize ||
            record.m_Size > proxy->m_ByteSize - record.m_Offset)
        {
            // The test subtracts the offset from the buffer's size instead of adding offset and
            // size, so a sum cannot overflow, and the offset is compared first so the difference
            // cannot wrap. With 256 bytes, offset 200 and size 100, 56 bytes are left and the
            // write is refused.
            ErrorString("Illegal offset/size in BeginBufferWrite()");
            break;
        }
        if (buffer == nullptr || record.m_Size == 0)
            break;
        // A null result means that the device did not open the write; then nothing is copied and
        // EndBufferWrite is not called.
        if (void* destination = real.BeginBufferWrite(buffer, static_cast<uint32_t>(record.m_Offset),
                                                      static_cast<uint32_t>(record.m_Size)))
        {
            if (data != nullptr)
                std::memcpy(destination, data, record.m_Size);
            real.EndBufferWrite(buffer, static_cast<uint32_t>(record.m_Size));
        }
        break;
    }
    case kGfxCmd_GetVertexDeclaration:
    {
        ThreadedVertexDeclaration* declaration =
            static_cast<ThreadedVertexDeclaration*>(const_cast<void*>(in.ReadAligned<const void*>()));
        const VertexChannelsLayout layout = in.ReadValue<VertexChannelsLayout>();
        // RealDeclaration returns this for the proxy from now on, so the command must come before
        // the draws that use the declaration.
        declaration->m_RealDeclaration = real.GetVertexDeclaration(layout);
        break;
    }
    case kGfxCmd_DrawBuffers:
    {
        GfxDrawBuffersHeader header = in.ReadAligned<decltype(header)>();
        // Up to eight streams are held on the stack, so a usual draw allocates nothing. With ten,
        // say, the vector supplies the storage instead; it is declared out here so that it
        // outlives the DrawBuffers call.
        constexpr int32_t kInlineStreams = 8;
        VertexStreamSource inlineStreams[kInlineStreams];
        std::vector<VertexStreamSource> manyStreams;
        VertexStreamSource* streams = inlineStreams;
        if (header.m_StreamCount > kInlineStreams)
        {
            manyStreams.resize(static_cast<size_t>(header.m_StreamCount));
            streams = manyStreams.data();
        }
        for (int32_t i = 0; i < header.m_StreamCount; ++i)
        {
            // The sources are read one by one into local storage because their buffer handles have
            // to be replaced by real ones before the draw.
            streams[i] = in.ReadAligned<VertexStreamSource>();
            streams[i].m_Buffer = RealBuffer(streams[i].m_Buffer);
        }
        const void* ranges =
            header.m_RangeCount > 0
                ? in.ReadRecord(static_cast<size_t>(header.m_RangeCount) * sizeof(DrawBuffersRange), 4)
                : nullptr;
        real.DrawBuffers(RealBuffer(header.m_IndexBuffer), streams, header.m_StreamCount,
                         static_cast<const DrawBuffersRange*>(ranges), header.m_RangeCount,
                         RealDeclaration(header.m_Declaration), header.m_Channels[0]);
        break;
    }
    case kGfxCmd_DynamicVBOChunkRelease:
    {
        const GfxDynamicVBOReleaseRecord record = in.ReadAligned<GfxDynamicVBOReleaseRecord>();
        // A local copy, because GetChunk fills in the device's memory addresses, or the failure
        // path below clears them.
        DynamicVBOChunkHandle handle = record.m_Handle;
        const uint32_t vertexCount = static_cast<uint32_t>(record.m_VertexCount);
        const uint32_t indexCount = static_cast<uint32_t>(record.m_IndexCount);
        // Widened before multiplying, so on a 64-bit build the product does not wrap at 32 bits.
        // 100 vertices with a stride of 32 take 3200 bytes; 150 indices of two bytes then take
        // another 300.
        const size_t vertexBytes = size_t{vertexCount} * static_cast<uint32_t>(record.m_Stride);
        // A lost device still consumes the bytes, into nowhere.
        const bool got = real.IsValidState() &&
                         real.GetDynamicVBO().GetChunk(static_cast<uint32_t>(record.m_Stride), vertexCount,
                                                       indexCount, record.m_RenderMode, handle);
        if (!got)
        {
            handle.m_VertexMemory = nullptr;
            handle.m_IndexMemory = nullptr;
        }
        // Vertices come first in the stream and indices after them, and the indices are left out
        // altogether when there are none. The bytes go straight into the device's chunk, without a
        // stop in m_Scratch.
        in.ReadStreamingData(handle.m_VertexMemory, vertexBytes);
        if (indexCount != 0)
            in.ReadStreamingData(handle.m_IndexMemory, size_t{indexCount} * sizeof(uint16_t));
        if (got)
            real.GetDynamicVBO().ReleaseChunk(handle, vertexCount, indexCount);
        break;
    }
    case kGfxCmd_DynamicVBOChunkDraw:
    {
        const GfxDynamicVBODrawRecord record = in.ReadAligned<GfxDynamicVBODrawRecord>();
        const auto count = static_cast<uint32_t>(record.m_RangeCount);
        // The ranges are read before the device's state is checked, so a lost device skips the
        // draw but not the data.
        const void* ranges = count > 0 ? in.ReadRecord(size_t{count} * sizeof(DynamicVBODraw), 4) : nullptr;
        if (real.IsValidState())
            real.GetDynamicVBO().DrawChunk(record.m_Handle, RealDeclaration(record.m_Declaration),
                                           record.m_Channels[0], static_cast<const DynamicVBODraw*>(ranges),
                                           ranges != nullptr ? count : 0);
        break;
    }
    case kGfxCmd_CallDisplayList:
    {
        auto* list = static_cast<ThreadedDisplayList*>(const_cast<void*>(in.ReadAligned<const void*>()));
        if (list == nullptr)
            break;
        // The list itself knows how many bytes of patch values belong to a call, so the stream
        // carries no size. They sit in the calling stream, right behind the list's address, and
        // are read before the list becomes current.
        const size_t valueSize = list->GetPatchValueSize();
        const void* values = valueSize != 0 ? in.ReadRecord(valueSize, 4) : nullptr;
        // A call inside a list is played once per play of that list: the
        // reference this play drops is taken here.
        if (m_Depth > 0)
            list->AddRef();
        // From here on m_Current is the list's reader, so the next RunCommand performs the list's
        // first command. At depth 0 the reference dropped later is the one that came with the
        // client's call.
        EnterDisplayList(*list, static_cast<const uint8_t*>(values));
        break;
    }
    case kGfxCmd_EndOfDisplayList: LeaveDisplayList(); break;
    case kGfxCmd_BeginDynamicVBOFrame:
        real.BeginDynamicVBOFrame(static_cast<uint16_t>(in.ReadValue<int32_t>()));
        break;
    case kGfxCmd_AllocRenderSurface:
    {
        ClientRenderSurface* record =
            static_cast<ClientRenderSurface*>(const_cast<void*>(in.ReadAligned<const void*>()));
        record->m_RealSurface = real.AllocRenderSurface(in.ReadValue<bool>());
        // Once the record is registered, RealSurface translates it. Until then its address would
        // be taken for a real surface, so this command must precede other uses of the record.
        m_ClientSurfaces.insert(record);
        break;
    }
    case kGfxCmd_CopyRenderSurfaceDesc:
    {
        RenderSurfaceHandle destination = RealSurface(in.ReadAligned<const void*>());
        RenderSurfaceHandle source = RealSurface(in.ReadAligned<const void*>());
        // Two different client records can resolve to the same real surface, for instance two that
        // stand for the back buffer's colour, and then there is nothing to copy.
        if (destination != nullptr && source != nullptr && destination != source)
            real.CopyRenderSurfaceDesc(destination, source);
        break;
    }
    case kGfxCmd_FreeRenderSurface:
    {
        ClientRenderSurface* record =
            static_cast<ClientRenderSurface*>(const_cast<void*>(in.ReadAligned<const void*>()));
        // The erase both tests whether this is a client record and ends the registration. It comes
        // before the memory is freed, so an address that is used again later is not mistaken for a
        // client surface. On the branch below, the pointer is not read as a record.
        if (m_ClientSurfaces.erase(record) == 0)
        {
            // A real surface handed to the client: the real device frees it.
            real.FreeRenderSurface(reinterpret_cast<RenderSurfaceHandle>(record));
            break;
        }
        if (record->m_RealSurface != nullptr)
            real.FreeRenderSurface(record->m_RealSurface);
        NUVRA_FREE(kMemGfxDevice, record);
        break;
    }
    // The client's thread takes the device (the worker lets go) or gives
    // it back (the worker takes it again).
    case kGfxCmd_AcquireThreadOwnership: real.ReleaseThreadOwnership(); break;
    case kGfxCmd_ReleaseThreadOwnership: real.AcquireThreadOwnership(); break;
    case kGfxCmd_RunPluginRenderCallbacks: real.RunPluginRenderCallbacks(in.ReadValue<int32_t>()); break;
    case kGfxCmd_InvokePluginEvent:
    {
        const auto callback = reinterpret_cast<PluginEventCallback>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>()));
        real.InvokePluginEvent(callback, in.ReadValue<int32_t>());
        break;
    }
    case kGfxCmd_SetStereoTarget: real.SetStereoTarget(in.ReadValue<int32_t>()); break;
    case kGfxCmd_ForwardToVRDeviceFirst: real.ForwardToVRDeviceFirst(in.ReadValue<int32_t>()); break;
    case kGfxCmd_ForwardToVRDeviceSecond: real.ForwardToVRDeviceSecond(in.ReadValue<int32_t>()); break;
    case kGfxCmd_ForwardToVRDeviceThird: real.ForwardToVRDeviceThird(in.ReadValue<int32_t>()); break;
    case kGfxCmd_SetTextureName:
    {
        const int32_t texture = in.ReadValue<int32_t>();
        real.SetTextureName(static_cast<TextureID>(texture), in.ReadString());
        break;
    }
    case kGfxCmd_SetRenderSurfaceName:
    {
        RenderSurfaceHandle surface = RealSurface(in.ReadAligned<const void*>());
        // The name is read even if no surface is found, as its characters are part of this
        // command. SetBufferName does the same.
        const char* name = in.ReadString();
        if (surface != nullptr)
            real.SetRenderSurfaceName(surface, name);
        break;
    }
    case kGfxCmd_SetBufferName:
    {
        GfxBuffer* buffer = RealBuffer(in.ReadAligned<const void*>());
        const char* name = in.ReadString();
        if (buffer != nullptr)
            real.SetBufferName(buffer, name);
        break;
    }
    case kGfxCmd_SetGpuProgramName:
    {
        GpuProgram* program = reinterpret_cast<GpuProgram*>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>()));
        real.SetGpuProgramName(program, in.ReadString());
        break;
    }
    case kGfxCmd_SetDisplayTarget: real.SetDisplayTarget(in.ReadValue<int32_t>()); break;
    case kGfxCmd_ProcessAsyncUploads:
    {
        const int32_t slice = in.ReadValue<int32_t>();
        real.ProcessAsyncUploads(slice, in.ReadValue<int32_t>());
        break;
    }
    case kGfxCmd_WaitForAsyncUpload:
    {
        const int32_t request = in.ReadValue<int32_t>();
        const auto pair = in.ReadAligned<std::array<uint64_t, 2>>();
        real.WaitForAsyncUpload(request, static_cast<uint32_t>(pair[0]), in.ReadValue<int32_t>());
        break;
    }
    case kGfxCmd_SetBackBufferSurfaces:
    {
        RenderSurfaceHandle color = RealSurface(in.ReadAligned<const void*>());
        RenderSurfaceHandle depth = RealSurface(in.ReadAligned<const void*>());
        real.SetBackBufferSurfaces(color, depth);
        break;
    }
    case kGfxCmd_SetComputeBufferData:
    {
        const ComputeBufferID buffer = static_cast<ComputeBufferID>(in.ReadValue<int32_t>());
        const size_t size = static_cast<size_t>(in.ReadAligned<uint64_t>());
        // A refused or failed read gives null, and the buffer then keeps its old contents.
        if (const void* data = ReadStreamed(size))
            real.SetComputeBufferData(buffer, data, size);
        break;
    }
    case kGfxCmd_GetComputeBufferData:
    {
        const ComputeBufferID buffer = static_cast<ComputeBufferID>(in.ReadValue<int32_t>());
        const size_t size = static_cast<size_t>(in.ReadAligned<uint64_t>());
        // An address in the client's memory that the device writes to; it has to stay valid, with
        // room for size bytes, until the command has been performed.
        void* destination = reinterpret_cast<void*>(static_cast<uintptr_t>(in.ReadAligned<uint64_t>()));
        real.GetComputeBufferData(buffer, destination, size);
        break;
    }
    case kGfxCmd_CopyComputeBufferCount:
    {
        const auto words = in.ReadValue<std::array<uint32_t, 3>>();
        real.CopyComputeBufferCount(words[0], words[1], words[2]);
        break;
    }
    case kGfxCmd_SetRandomWriteTargetTexture:
    case kGfxCmd_SetRandomWriteTargetBuffer:
    {
        const auto words = in.ReadValue<std::array<int32_t, 2>>();
        if (id == kGfxCmd_SetRandomWriteTargetTexture)
            real.SetRandomWriteTargetTexture(words[0], static_cast<TextureID>(words[1]));
        else
            real.SetRandomWriteTargetBuffer(words[0], static_cast<ComputeBufferID>(words[1]));
        break;
    }
    case kGfxCmd_ClearRandomWriteTargets: real.ClearRandomWriteTargets(); break;
    case kGfxCmd_CreateComputeProgram:
    {
        ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(const_cast<void*>(in.ReadAligned<const void*>()));
        const size_t size = static_cast<size_t>(in.ReadAligned<uint64_t>());
        const void* code = ReadStreamed(size);
        // Null code is accepted with size 0, where it says nothing about failure. Null with a
        // larger size means that the read was refused or failed, and the cell then records that it
        // has no program.
        cell->m_RealProgram = code != nullptr || size == 0
                                  ? real.CreateComputeProgram(static_cast<const uint8_t*>(code), size)
                                  : nullptr;
        break;
    }
    case kGfxCmd_DestroyComputeProgram:
    {
        ComputeProgramCell* cell = static_cast<ComputeProgramCell*>(const_cast<void*>(in.ReadAligned<const void*>()));
        if (cell->m_RealProgram != nullptr)
            real.DestroyComputeProgram(cell->m_RealProgram);
        // The cell goes away with its program, and commands written earlier have already finished
        // using it.
        NUVRA_DELETE(cell, kMemGfxThread);
        break;
    }
    case kGfxCmd_ResolveComputeProgramResources:
    {
        GfxResolveComputeResourcesRecord record = in.ReadAligned<decltype(record)>();
        const ComputeProgramCell* cell = static_cast<const ComputeProgramCell*>(record.m_Cell);
        if (cell != nullptr)
            real.ResolveComputeProgramResources(cell->m_RealProgram,
                                                reinterpret_cast<void*>(static_cast<uintptr_t>(record.m_Arguments[0])),
                                                reinterpret_cast<void*>(static_cast<uintptr_t>(record.m_Arguments[1])),
                                                reinterpret_cast<void*>(static_cast<uintptr_t>(record.m_Arguments[2])),
                                                record.m_Flags);
        break;
    }
    case kGfxCmd_ReleaseComputeProgramResources:
    {
        const ComputeProgramCell* cell = static_cast<const ComputeProgramCell*>(in.ReadAligned<const void*>());
        if (cell != nullptr)
            real.ReleaseComputeProgramResources(cell->m_RealProgram);
        break;
    }
    case kGfxCmd_UpdateComputeConstantBuffers:
    {
        constexpr int32_t kMaxBuffers = 16;
        const int32_t count = in.ReadValue<int32_t>();
        const uint32_t bindMask = in.ReadValue<uint32_t>();
        void* buffers[kMaxBuffers] = {};
        uint32_t offsets[kMaxBuffers] = {};
        // The loop runs over the full count even beyond the 16 slots, since the entries must be
        // consumed. With a count of 20, entries 16 to 19 are read and dropped, and the range test
        // further down then skips the device call.
        for (int32_t i = 0; i < count; ++i)
        {
            const ComputeConstantBufferCell* cell =
                static_cast<const ComputeConstantBufferCell*>(in.ReadAligned<const void*>());
            const auto words = in.ReadValue<std::array<uint32_t, 3>>();
            if (i < kMaxBuffers)
            {
                buffers[i] = cell != nullptr ? cell->m_RealBuffer : nullptr;
                // The first of the three words read for a buffer is its offset into the data block
                // that follows the entries.
                offsets[i] = words[0];
            }
        }
        const size_t size = static_cast<size_t>(in.ReadAligned<uint64_t>());
        const void* data = ReadStreamed(size);
        if (count > 0 && count <= kMaxBuffers)
            real.UpdateComputeConstantBuffers(count, buffers, bindMask, size, static_cast<const uint8_t*>(data),
                                              offsets);
        break;
    }
    case kGfxCmd_CreateComputeConstantBuffers:
    case kGfxCmd_DestroyComputeConstantBuffers:
    {
        constexpr int32_t kMaxBuffers = 16;
        const int32_t count = in.ReadValue<int32_t>();
        ComputeConstantBufferCell* cells[kMaxBuffers] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            ComputeConstantBufferCell* cell =
                static_cast<ComputeConstantBufferCell*>(const_cast<void*>(in.ReadAligned<const void*>()));
            // Cells past the array are read but not stored. A count above 16 leaves through the
            // test below, so nothing is created or destroyed for it, not even for the first 16.
            if (i < kMaxBuffers)
                cells[i] = cell;
        }
        if (count <= 0 || count > kMaxBuffers)
            break;
        // This array hides the device reference of the same name, which is why the calls below go
        // through m_RealDevice.
        void* real[kMaxBuffers] = {};
        uint32_t sizes[kMaxBuffers] = {};
        for (int32_t i = 0; i < count; ++i)
        {
            sizes[i] = cells[i] != nullptr ? cells[i]->m_Size : 0;
            real[i] = cells[i] != nullptr ? cells[i]->m_RealBuffer : nullptr;
        }
        if (id == kGfxCmd_CreateComputeConstantBuffers)
        {
            m_RealDevice->CreateComputeConstantBuffers(count, sizes, real);
            // The device filled the array, and the handles are copied to the cells, where
            // UpdateComputeConstantBuffers and the destroy command look for them.
            for (int32_t i = 0; i < count; ++i)
                if (cells[i] != nullptr)
                    cells[i]->m_RealBuffer = real[i];
        }
        else
        {
            m_RealDevice->DestroyComputeConstantBuffers(count, real);
            for (int32_t i = 0; i < count; ++i)
                NUVRA_DELETE(cells[i], kMemGfxThread);
        }
        break;
    }
    case kGfxCmd_CreateComputeBuffer:
    {
        const ComputeBufferID buffer = static_cast<ComputeBufferID>(in.ReadValue<int32_t>());
        const size_t count = static_cast<size_t>(in.ReadAligned<uint64_t>());
        const size_t stride = static_cast<size_t>(in.ReadAligned<uint64_t>());
        real.CreateComputeBuffer(buffer, count, stride, in.ReadValue<uint32_t>());
        break;
    }
    case kGfxCmd_DestroyComputeBuffer:
        real.DestroyComputeBuffer(static_cast<ComputeBufferID>(in.ReadValue<int32_t>()));
        break;
    case kGfxCmd_DispatchComputeProgram:
    {
        const ComputeProgramCell* cell = static_cast<const ComputeProgramCell*>(in.ReadAligned<const void*>());
        const auto groups = in.ReadValue<std::array<uint32_t, 3>>();
        if (cell != nullptr)
            real.DispatchComputeProgram(cell->m_RealProgram, groups[0], groups[1], groups[2]);
        break;
    }
    case kGfxCmd_DrawNullGeometry:
    {
        const auto words = in.ReadValue<std::array<int32_t, 3>>();
        real.DrawNullGeometry(static_cast<GfxPrimitiveType>(words[0]), words[1], words[2]);
        break;
    }
    case kGfxCmd_DrawNullGeometryIndirect:
    {
        const auto words = in.ReadValue<std::array<uint32_t, 3>>();
        real.DrawNullGeometryIndirect(static_cast<GfxPrimitiveType>(words[0]), words[1], words[2]);
        break;
    }
    // An id without a case has no known arguments, so nothing after the id is consumed. The report
    // also names the command before it, since reading too much or too little there would put the
    // reader in the wrong place.
    default: handled = false; break;
    }
    if (!handled)
        ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", static_cast<int>(id),
                                 static_cast<int>(m_LastCommand))
                        .c_str());
    // Called on the main reader even while a list is playing, and only after the switch, when the
    // command no longer needs pointers into the stream's memory.
    m_Reader.Release();
    m_LastCommand = id;
    m_ExecutedCount.fetch_add(1, std::memory_order_release);
    // The reply is the last step, so a client that wakes finds its results written and the
    // executed count already raised. An id that has no info entry gets no reply.
    if (const GfxCommandInfo* info = GetGfxCommandInfo(id); info != nullptr && info->m_Wait)
        Reply();
}
} // namespace Nuvra
