/*
 * Lends managed float arrays to script audio callbacks without allocating on each call. The PCM
 * and DSP sides each have a standing array, sized in Init, and one spare for the last other length
 * asked for. Pinned handles keep the arrays alive and in place. The getters take no lock, so a
 * caller must hold the matching mutex while it uses an array.
 */
#include "Runtime/Audio/AudioScriptBufferManager.h"

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
System::ArrayOf<float>* Held(uint32_t handle, int32_t length, int32_t n)
{
    // The length must match exactly: a longer array is not lent for a shorter request. Handle 0
    // means no array is held.
    if (handle != 0 && n == length)
        if (ScriptingObjectPtr held = ScriptingGCHandleTarget(handle))
            return static_cast<System::ArrayOf<float>*>(held);
    return nullptr;
}

// The standing array, else the kept array of another length, else a new
// array of n that is kept in its place.
System::ArrayOf<float>* StandingOrKept(uint32_t standingHandle, int32_t standingLength, uint32_t& otherHandle,
                                       int32_t& otherLength, int32_t n)
{
    if (System::ArrayOf<float>* standing = Held(standingHandle, standingLength, n))
        return standing;
    if (System::ArrayOf<float>* kept = Held(otherHandle, otherLength, n))
        return kept;
    // With a standing length of 4096, a first request for 1024 allocates and later ones reuse that
    // array; a request for 512 then replaces it. Alternating 1024 and 512 would allocate every
    // time.
    System::ArrayOf<float>* made = Vorpex::NewArray<float>(n);
    if (otherHandle != 0)
        ScriptingGCHandleFree(otherHandle);
    otherHandle = ScriptingGCHandleNewPinned(made);
    otherLength = n;
    return made;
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
    if (m_PCMOtherHandle != 0)
        ScriptingGCHandleFree(m_PCMOtherHandle);
    if (m_DSPOtherHandle != 0)
        ScriptingGCHandleFree(m_DSPOtherHandle);
    // Zeroed so that neither a second call nor Held touches a freed handle.
    m_PCMBufferHandle = 0;
    m_DSPBufferHandle = 0;
    m_PCMOtherHandle = 0;
    m_DSPOtherHandle = 0;
    m_PCMBufferLength = 0;
    m_DSPBufferLength = 0;
    m_PCMOtherLength = 0;
    m_DSPOtherLength = 0;
}

void AudioScriptBufferManager::Init()
{
    AudioManager* manager = AudioManager::GetRunning();
    // Returning here leaves the arrays as they were. With no standing array, the getters still
    // work through the spare.
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr)
        return;
    // Both locks: no filter or reader may be using an array while it is
    // replaced.
    ScopedMutexLock dspLock(m_DSPMutex);
    // Code that takes both mutexes must keep this order, DSP first, or it can deadlock.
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
    // Sized for the wider side: 1024 frames with 2 output and 6 input channels give 6144 floats. A
    // stereo block of 2048 then uses the spare.
    const int32_t dspLength = static_cast<int32_t>(blockLength) * std::max(outputChannels, maxInputChannels);
    m_DSPBufferHandle = ScriptingGCHandleNewPinned(Vorpex::NewArray<float>(dspLength));
    m_DSPBufferLength = dspLength;
}

System::ArrayOf<float>* AudioScriptBufferManager::GetDSPReadBuffer(int32_t n)
{
    return StandingOrKept(m_DSPBufferHandle, m_DSPBufferLength, m_DSPOtherHandle, m_DSPOtherLength, n);
}

System::ArrayOf<float>* AudioScriptBufferManager::GetPCMReadBuffer(int32_t n)
{
    return StandingOrKept(m_PCMBufferHandle, m_PCMBufferLength, m_PCMOtherHandle, m_PCMOtherLength, n);
}
} // namespace Nuvra
