#pragma once
// ThreadedSetup: a threaded device client with its worker over a recording
// device, for the worker's tests.
//
//   ThreadedSetup setup(true);          // with the worker's thread
//   setup.m_Client.Clear(...);
//   setup.Flush();                      // everything sent has run
//   setup.m_Real->GetRecordedCalls();

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra
{
// A client with its worker over a recording device: on its own thread, or
// without one (a growable stream drained by the client's waits).
struct ThreadedSetup
{
    explicit ThreadedSetup(bool withThread, int ringSize = GfxDeviceClient::kMainRingSize,
                           RecordingGfxDevice* device = nullptr)
        : m_Client(true, kGfxCreateThreaded, withThread ? ringSize : 0)
    {
        m_Real = device != nullptr ? device : CreateRecordingGfxDevice();
        m_Client.AttachRealDevice(m_Real);
        m_Real->SetRecording(true);
        GfxDeviceWorker* worker = NUVRA_NEW(GfxDeviceWorker, kMemGfxDevice)(m_Client.GetCommandStream(), withThread);
        EXPECT_TRUE(worker->StartupWithDevice(m_Real));
        m_Client.AttachWorker(worker);
    }
    // Everything written so far has been performed once this returns.
    void Flush() { m_Client.FinishRendering(); }

    GfxDeviceClient m_Client;
    RecordingGfxDevice* m_Real = nullptr;
};

} // namespace Nuvra
