#pragma once
// AsyncReadManager: one background thread that reads blocks of files for
// other threads. A requester fills an AsyncReadRequest, queues it and waits
// for it when it needs the bytes; requests are served one at a time in the
// order queued, through a small cache of open files.
//
//   AsyncReadRequest request;
//   request.m_Path = "/data/level.bin";
//   request.m_Buffer = buffer; request.m_Size = 4096; request.m_Offset = 0;
//   QueueAsyncRead(request);
//   WaitForAsyncRead(request);              // m_Status: 0 done, 2 failed

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/AsyncReadFileCache.h"

#include <cstdint>

namespace Nuvra
{
enum AsyncReadStatus : int32_t
{
    kAsyncReadDone = 0,
    kAsyncReadQueued = 1,
    kAsyncReadFailed = 2,
    kAsyncReadNotQueued = 3,
};

enum AsyncReadKind : int32_t
{
    kAsyncReadBlock = 0,
    kAsyncReadCloseFile = 1, // close the cached file of the path
    kAsyncReadCloseAll = 2,  // close every cached file
};

// Owned by the requester; the manager refers to it only while it is queued.
struct AsyncReadRequest
{
    EngineString m_Path;
    void* m_Buffer = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Offset = 0;
    // Status and waiting flag are guarded by the manager's mutex.
    int32_t m_Status = kAsyncReadNotQueued;
    int32_t m_Kind = kAsyncReadBlock;
    bool m_Waiting = false;
    Semaphore m_Completion;
};

class AsyncReadManager
{
public:
    AsyncReadManager();
    // Lets the worker finish the batch in hand, then completes every request
    // still queued as failed, waking its waiter.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void QueueAsyncRead(AsyncReadRequest& request);
    void WaitForAsyncRead(AsyncReadRequest& request);
    // Synchronous: the worker closes its cached file of the path.
    void CloseCachedFile(const char* path);

private:
    static void* WorkerEntry(void* self);
    void WorkerLoop();
    void Serve(AsyncReadRequest& request);
    void Complete(AsyncReadRequest& request, int32_t status);

    dynamic_array<AsyncReadRequest*> m_Pending;
    Mutex m_Mutex;
    Thread m_Thread;
    Semaphore m_WakeUp;
    AsyncReadFileCache m_Cache; // worker thread only
};

void CreateAsyncReadManager();
void DestroyAsyncReadManager();
// The process's manager; null outside Create..Destroy.
AsyncReadManager* GetAsyncReadManager();
// Forward to the process's manager; without one a read fails at once.
void QueueAsyncRead(AsyncReadRequest& request);
void WaitForAsyncRead(AsyncReadRequest& request);
void CloseCachedFile(const char* path);
} // namespace Nuvra
