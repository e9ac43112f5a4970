#pragma once
// GfxDeviceWorker: the render side of a threaded device client. It owns the
// real device and replays the client's command stream on it, one command
// at a time, either on its own thread ("NuvraGfxDeviceWorker") or, without
// a thread, whenever the client drains it. Commands the client waits on are
// answered through a semaphore once their result slots are filled.
//
//   GfxDeviceWorker* worker = new GfxDeviceWorker(client.GetCommandStream(), withThread);
//   GfxDevice* real = worker->Startup(kind);   // null: unsupported kind, no thread made
//   ...
//   worker->Shutdown();                         // after the client wrote Quit

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"

#include <atomic>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Nuvra
{
class GfxDevice;
class ThreadedDisplayList;

class GfxDeviceWorker
{
public:
    GfxDeviceWorker(ThreadedStreamBuffer& stream, bool withThread);
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Makes the real device of `kind` on the calling thread; with a thread,
    // hands the device's ownership to the new thread and starts replaying.
    // Null (and no thread) when the kind has no device.
    GfxDevice* Startup(GfxDeviceRenderer kind);
    // Adopts a device made elsewhere (tests); the same hand-over follows.
    bool StartupWithDevice(GfxDevice* real);
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool HasThread() const { return m_WithThread; }

    // A surface record of the client (its back buffers; the others arrive
    // with their allocation). Any other surface handle is a real one.
    void AddClientSurface(const void* record) { m_ClientSurfaces.insert(record); }

    // A device to play display lists on at once, on the calling thread,
    // for a client without a worker (not owned, no hand-over).
    void UseDeviceForImmediatePlay(GfxDevice* real) { m_RealDevice = real; }
    // Plays a list whole on the calling thread.
    void CallImmediate(ThreadedDisplayList& list);
    int32_t GetDisplayListDepth() const { return m_Depth; }
    bool IsReadingMainStream() const { return m_Current == &m_Reader; }

    // Runs one command, its id already read.
    void RunCommand(uint32_t id);
    // Without a thread: replays everything published so far.
    void RunPublishedCommands();
    // The client's side of a waiting command: returns once it was answered.
    void WaitForReply();
    // The client's side of present pacing: returns once the worker has
    // performed a present that was sent with no other pending.
    void WaitForPresent();
    // Ends the thread (the client has written Quit before) and takes the
    // real device's ownership back to the calling thread, or destroys the
    // device without a thread.
    void Shutdown(bool destroyDevice);

    // Copies the real device's statistics as of the last synchronisation
    // command (the render side's view, one synchronisation late).
    void CopyStatsSnapshot(GfxDeviceStats& destination);

    // Commands executed so far; fences compare against it.
    uint32_t GetExecutedCommandCount() const { return m_ExecutedCount.load(std::memory_order_acquire); }
    uint32_t GetExecutedFenceCount() const { return m_ExecutedFences.load(std::memory_order_acquire); }
    bool HasQuit() const { return m_Quit.load(std::memory_order_acquire); }
    // Largest payload the writer can produce; a bigger streamed size is refused.
    size_t GetMaxPayloadSize() const;

private:
    static void* ThreadBody(void* userData);
    void Reply();
    GfxBuffer* RealBuffer(const void* buffer) const;
    RenderSurfaceHandle RealSurface(const void* surface) const;
    VertexDeclaration* RealDeclaration(const void* declaration);
    const void* ReadPayload(size_t size, bool byReference);
    // A payload the writer always streams (compute data and code).
    const void* ReadStreamed(size_t size);

    // Enters a list: its patch values (when given) go into its bytes and
    // the next level's reader reads them.
    void EnterDisplayList(ThreadedDisplayList& list, const uint8_t* values);
    void LeaveDisplayList();

    ThreadedStreamBuffer& m_Stream;
    GfxCommandReader m_Reader;
    // The reader of the stream being played: the main one, or a list's.
    GfxCommandReader* m_Current = &m_Reader;
    // One reader per nesting level, made with the worker, so a call
    // allocates nothing.
    ThreadedStreamBuffer m_NestedStreams[4];
    std::vector<GfxCommandReader> m_NestedReaders;
    ThreadedDisplayList* m_NestedLists[4] = {};
    int32_t m_Depth = 0;
    GfxDevice* m_RealDevice = nullptr;
    bool m_WithThread;
    Thread m_Thread;
    // Signalled once per answered waiting command; the client is the only
    // one who waits, so one count per reply keeps both in step.
    Semaphore m_ReplySemaphore;
    // Signalled after each present whose header says none was pending.
    Semaphore m_PresentSemaphore;
    std::vector<uint8_t> m_Scratch;
    Mutex m_StatsMutex;
    GfxDeviceStats m_StatsSnapshot;
    // Touched only by the replaying thread (and before it starts).
    std::unordered_set<const void*> m_ClientSurfaces;
    uint32_t m_LastCommand = 0;
    const VertexDeclaration* m_LastDeclaration = nullptr;
    VertexDeclaration* m_LastRealDeclaration = nullptr;
    // Release/acquire pairs: the client reads these counters while the
    // worker writes them, and everything the command did happens before.
    std::atomic<uint32_t> m_ExecutedCount{0};
    std::atomic<uint32_t> m_ExecutedFences{0};
    std::atomic<bool> m_Quit{false};
};
} // namespace Nuvra
