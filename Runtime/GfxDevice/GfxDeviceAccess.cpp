#include "Runtime/GfxDevice/GfxDeviceAccess.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceVR.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include <atomic>

namespace Nuvra
{
namespace
{
// Plain words: written during start-up (and by the render worker when it
// starts and ends), before any concurrent reader exists.
GfxDevice* s_RealGfxDevice = nullptr;
ThreadId s_RenderThread{};
// The thread replaying a client's stream right now, if any.
ThreadId s_ReplayThread{};

struct FactoryEntry
{
    GfxDeviceRenderer m_Kind;
    RealGfxDeviceFactory m_Factory;
};
FactoryEntry s_Factories[] = {
    {kGfxRendererOpenGLES20, nullptr},
    {kGfxRendererOpenGLES3x, nullptr},
    {kGfxRendererMetal, nullptr},
    {kGfxRendererOpenGLCore, nullptr},
};

FactoryEntry* FindFactory(GfxDeviceRenderer kind)
{
    for (FactoryEntry& entry : s_Factories)
    {
        if (entry.m_Kind == kind)
            return &entry;
    }
    return nullptr;
}
} // namespace

// Written during start-up (and by the render worker when it starts and
// ends), before any concurrent reader exists.
GfxDevice* GfxDeviceAccessDetail::g_Device = nullptr;
std::atomic<bool> GfxDeviceAccessDetail::g_ReplayActive{false};

bool HasGfxDevice()
{
    return GfxDeviceAccessDetail::g_Device != nullptr;
}

GfxDevice& GfxDeviceAccessDetail::GetGfxDeviceDuringReplay()
{
    // Code the real device calls back while it replays a client's stream
    // (a present hook taking a screenshot) must reach the real device, not
    // write into the stream being replayed.
    if (g_ReplayActive.load(std::memory_order_relaxed) && s_RealGfxDevice != nullptr &&
        pthread_equal(s_ReplayThread, GetCurrentThreadId()) != 0)
        return *s_RealGfxDevice;
    return *g_Device;
}

void SetGfxDeviceReplayThread(bool active)
{
    // Set and cleared by the replaying thread itself; other threads only
    // compare the id with their own, so a stale id never matches them.
    s_ReplayThread = GetCurrentThreadId();
    GfxDeviceAccessDetail::g_ReplayActive.store(active, std::memory_order_relaxed);
}

void SetGfxDevice(GfxDevice* device)
{
    GfxDeviceAccessDetail::g_Device = device;
}

GfxDevice* GetRealGfxDevicePointer()
{
    return s_RealGfxDevice != nullptr ? s_RealGfxDevice : GfxDeviceAccessDetail::g_Device;
}

GfxDevice& GetRealGfxDevice()
{
    return *GetRealGfxDevicePointer();
}

void SetRealGfxDevice(GfxDevice* device)
{
    s_RealGfxDevice = device;
    s_RenderThread = GetCurrentThreadId();
}

void MarkRenderThread()
{
    s_RenderThread = GetCurrentThreadId();
}

bool IsRenderThread()
{
    return s_RealGfxDevice == nullptr || pthread_equal(s_RenderThread, GetCurrentThreadId()) != 0;
}

void DestroyRealGfxDevice()
{
    if (s_RealGfxDevice == nullptr)
        return;
    GetGfxDeviceVREvents().m_DeviceShutdown.Invoke();
    NUVRA_DELETE(s_RealGfxDevice, kMemGfxDevice);
    s_RealGfxDevice = nullptr;
}

bool RegisterRealGfxDeviceFactory(GfxDeviceRenderer kind, RealGfxDeviceFactory factory)
{
    FactoryEntry* entry = FindFactory(kind);
    if (entry == nullptr)
        return false;
    entry->m_Factory = factory;
    return true;
}

GfxDeviceRenderer GetDeviceKindForRenderingAPI(int32_t renderingAPI)
{
    switch (renderingAPI)
    {
    case 2: return kGfxRendererOpenGLES20;
    case 3: return kGfxRendererOpenGLES3x;
    case 4: return kGfxRendererMetal;
    default: return kGfxRendererNull;
    }
}

GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer kind)
{
    const FactoryEntry* entry = FindFactory(kind);
    if (entry == nullptr || entry->m_Factory == nullptr)
        return nullptr;
    return entry->m_Factory(kind);
}

GfxDevice* CreateGfxDeviceWithFlags(GfxDeviceRenderer kind, uint32_t flags)
{
    if ((flags & kGfxCreateDirect) != 0)
        return CreateRealGfxDevice(kind);
    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    const bool detached = (flags & kGfxCreateClientOnly) != 0;
    const bool worker = threaded && !detached;
    const bool withThread = (flags & kGfxCreateWorkerWithoutThread) == 0;
    PrintConsole("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    // A worker without a thread drains a growable stream on the calling
    // thread; one with a thread shares the ring. The client's stream keeps
    // its positions on cache lines of their own.
    const int ringSize = worker && !withThread ? 0 : GfxDeviceClient::kMainRingSize;
    void* memory = NUVRA_MALLOC_ALIGNED(kMemGfxDevice, sizeof(GfxDeviceClient), alignof(GfxDeviceClient));
    GfxDeviceClient* client = new (memory) GfxDeviceClient(threaded, flags, ringSize);
    if (detached)
    {
        client->SetDetachedState();
        return client;
    }
    GfxDevice* real = CreateRealGfxDevice(kind);
    if (real == nullptr)
    {
        ErrorString(FormatString("GfxDevice: could not create the real device of kind %d for the client",
                                 static_cast<int>(kind))
                        .c_str());
        NUVRA_DELETE(client, kMemGfxDevice);
        return nullptr;
    }
    SetRealGfxDevice(real);
    // The precreated states are made on the real device here, before the
    // worker takes the device over.
    client->AttachRealDevice(real);
    if (GfxThreadableDevice* threadable = real->GetThreadableDevice())
        threadable->NotifyThreadingMode(worker);
    if (!worker)
        return client;
    GfxDeviceWorker* render = NUVRA_NEW(GfxDeviceWorker, kMemGfxDevice)(client->GetCommandStream(), withThread);
    if (!render->StartupWithDevice(real))
    {
        ErrorString("GfxDevice: the render worker could not start");
        NUVRA_DELETE(render, kMemGfxDevice);
        NUVRA_DELETE(client, kMemGfxDevice);
        return nullptr;
    }
    client->AttachWorker(render);
    return client;
}

GfxDevice* CreateGraphicsDevice(uint32_t flags)
{
    GetGlobalCallbacks().m_BeforeGraphicsDeviceCreated.Invoke();
    const GfxDeviceRenderer kind = GetDeviceKindForRenderingAPI(GetSelectedRenderingAPI());
    // "-gfxclient" puts an unthreaded device client in front of the real
    // device for the whole run: every call passes through it.
    // "-gfxthreaded" replays it on the render worker's thread instead, and
    // with "-gfxnothread" on a worker without a thread.
    uint32_t creation = flags | kGfxCreateDirect;
    if (HasCommandLineOption("gfxthreaded"))
    {
        creation = (flags & ~kGfxCreateDirect) | kGfxCreateThreaded;
        if (HasCommandLineOption("gfxnothread"))
            creation |= kGfxCreateWorkerWithoutThread;
    }
    else if (HasCommandLineOption("gfxclient"))
        creation = flags & ~(kGfxCreateDirect | kGfxCreateThreaded);
    GfxDevice* device = CreateGfxDeviceWithFlags(kind, creation);
    if (device == nullptr)
        return nullptr;
    if ((flags & kGfxCreateDontMakeCurrent) == 0)
        SetGfxDevice(device);
    GetActiveColorSpace();
    PostInitializeGraphicsCaps(GetGraphicsCaps());
    CreateNativeTextureMap();
    GetRenderTextureStartup().CreateRenderTextureGlobals();
    GetRenderTextureStartup().SetBackBufferActive();
    GetGfxDeviceVREvents().m_DeviceInitialized.Invoke();
    return device;
}
} // namespace Nuvra
