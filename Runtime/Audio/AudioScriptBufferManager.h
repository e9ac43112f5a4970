#pragma once
// The managed float arrays handed to scripts that make or filter samples:
// one standing array for script filters (a DSP block of the widest channel
// layout) and one for the PCM readers of script-fed clips (4096 floats).
// Each is held by a pinned GC handle, so native code copies into and out of
// it directly. A request of another length gets a fresh array for that call.
//
//   ScopedMutexLock lock(buffers.GetDSPMutex());
//   System::ArrayOf<float>* data = buffers.GetDSPReadBuffer(frames * channels);
//
// Lock order: the DSP mutex before the PCM mutex (Init takes both; a filter
// callback takes only the DSP mutex, a clip reader only the PCM mutex, so
// the order cannot deadlock). Init runs on the main thread; the getters on
// any thread attached to the managed runtime.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <cstdint>

namespace Nuvra
{
class AudioScriptBufferManager
{
public:
    static constexpr int32_t kPCMBufferLength = 4096;

    AudioScriptBufferManager();
    ~AudioScriptBufferManager();
    AudioScriptBufferManager(const AudioScriptBufferManager&) = delete;
    AudioScriptBufferManager& operator=(const AudioScriptBufferManager&) = delete;

    // (Re)allocates both standing arrays from the kit's block length and
    // channel counts; nothing with audio disabled.
    void Init();
    // The standing array when n is its length; else an array of n kept
    // for the next block of that length (a source with fewer channels than
    // the most the kit mixes asks the same length every block), so no
    // block of a steady source allocates. The caller holds the matching
    // mutex.
    System::ArrayOf<float>* GetDSPReadBuffer(int32_t n);
    System::ArrayOf<float>* GetPCMReadBuffer(int32_t n);

    Mutex& GetDSPMutex() { return m_DSPMutex; }
    Mutex& GetPCMMutex() { return m_PCMMutex; }
    int32_t GetDSPBufferLength() const { return m_DSPBufferLength; }

private:
    void FreeHandles();

    uint32_t m_PCMBufferHandle = 0;
    int32_t m_PCMBufferLength = 0;
    uint32_t m_DSPBufferHandle = 0;
    int32_t m_DSPBufferLength = 0;
    // The last arrays of another length than the standing ones.
    uint32_t m_PCMOtherHandle = 0;
    int32_t m_PCMOtherLength = 0;
    uint32_t m_DSPOtherHandle = 0;
    int32_t m_DSPOtherLength = 0;
    // Guards the DSP array; taken before m_PCMMutex.
    Mutex m_DSPMutex;
    // Guards the PCM array.
    Mutex m_PCMMutex;
};
} // namespace Nuvra
