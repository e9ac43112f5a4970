#include "Runtime/Audio/AudioScriptBufferManager.h"

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
System::ArrayOf<float>* StandingOrNew(uint32_t handle, int32_t length, int32_t n)
{
    if (handle != 0 && n == length)
        if (ScriptingObjectPtr standing = ScriptingGCHandleTarget(handle))
            return static_cast<System::ArrayOf<float>*>(standing);
    return Vorpex::NewArray<float>(n);
}
} // namespace

AudioScriptBufferManager::AudioScriptBufferManager()
{
    Init();
}

AudioScriptBufferManager::~AudioScriptBufferManager()
{
    FreeHandles();
}

void AudioScriptBufferManager::FreeHandles()
{
    if (m_PCMBufferHandle != 0)
        ScriptingGCHandleFree(m_PCMBufferHandle);
    if (m_DSPBufferHandle != 0)
        ScriptingGCHandleFree(m_DSPBufferHandle);
    m_PCMBufferHandle = 0;
    m_DSPBufferHandle = 0;
    m_PCMBufferLength = 0;
    m_DSPBufferLength = 0;
}

void AudioScriptBufferManager::Init()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr)
        return;
    // Both locks: no filter or reader may be using an array while it is
    // replaced.
    ScopedMutexLock dspLock(m_DSPMutex);
    ScopedMutexLock pcmLock(m_PCMMutex);
    unsigned int blockLength = 0;
    int buffers = 0;
    manager->GetFMODSystem()->getDSPBufferSize(&blockLength, &buffers);
    int rate = 0;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    int outputChannels = 0;
    int maxInputChannels = 0;
    int resampler = 0;
    int bits = 0;
    manager->GetFMODSystem()->getSoftwareFormat(&rate, &format, &outputChannels, &maxInputChannels, &resampler,
                                                &bits);
    FreeHandles();
    m_PCMBufferHandle = ScriptingGCHandleNewPinned(Vorpex::NewArray<float>(kPCMBufferLength));
    m_PCMBufferLength = kPCMBufferLength;
    const int32_t dspLength = static_cast<int32_t>(blockLength) * std::max(outputChannels, maxInputChannels);
    m_DSPBufferHandle = ScriptingGCHandleNewPinned(Vorpex::NewArray<float>(dspLength));
    m_DSPBufferLength = dspLength;
}

System::ArrayOf<float>* AudioScriptBufferManager::GetDSPReadBuffer(int32_t n)
{
    return StandingOrNew(m_DSPBufferHandle, m_DSPBufferLength, n);
}

System::ArrayOf<float>* AudioScriptBufferManager::GetPCMReadBuffer(int32_t n)
{
    return StandingOrNew(m_PCMBufferHandle, m_PCMBufferLength, n);
}
} // namespace Nuvra
