#include "Runtime/Audio/AudioCustomFilter.h"

#include "Runtime/Audio/AudioCallCheck.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr const char* kSourcePath = "Runtime/Audio/AudioCustomFilter";
constexpr int kCreateLine = 86;
constexpr int kReleaseLine = 107;

// Counted on the mixer thread, read by tests and the player's report: a
// plain counter, no ordering with anything else.
std::atomic<uint64_t> s_SkippedCalls{0};
// Written on the main thread under both script buffer mutexes, read on the
// mixer thread under the DSP mutex (the mutex orders them); atomic because
// the clip reader reads it under the PCM mutex only.
std::atomic<bool> s_ScriptsAvailable{false};
// Set while this thread runs a script filter (it then holds the DSP mutex).
thread_local bool s_InFilterCallback = false;

// The managed half of one block: the thread is attached and the DSP mutex
// held. The output stays as the kit had it when the script raised or the
// component has no managed object.
void RunScriptFilter(AudioCustomFilter& filter, AudioScriptBufferManager& buffers, const float* input, float* output,
                     int32_t n, int inChannels)
{
    ScriptBehaviour& behaviour = *filter.m_Behaviour;
    System::ArrayOf<float>* data = buffers.GetDSPReadBuffer(n);
    if (data == nullptr)
        return;
    std::memcpy(data->GetData(), input, sizeof(float) * static_cast<size_t>(n));
    ScriptingObjectPtr instance = behaviour.GetInstance();
    ScriptingMethodPtr method = behaviour.GetMethod(kScriptMethodOnAudioFilterRead);
    if (instance == nullptr || method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.m_Object = instance;
    invocation.m_ContextInstanceId = behaviour.GetInstanceID();
    invocation.m_Arguments.AddObject(data);
    invocation.m_Arguments.AddInt(inChannels);
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
    if (exception != nullptr)
        return;
    std::memcpy(output, data->GetData(), sizeof(float) * static_cast<size_t>(n));
}
} // namespace

void SetAudioScriptsAvailable(bool available)
{
    AudioManager* manager = AudioManager::GetRunning();
    AudioScriptBufferManager* buffers = manager != nullptr ? manager->GetExistingScriptBufferManager() : nullptr;
    if (buffers == nullptr)
    {
        s_ScriptsAvailable.store(available, std::memory_order_relaxed);
        return;
    }
    // Taking both mutexes waits for a filter or reader call in flight; none
    // starts after the flag is cleared.
    ScopedMutexLock dspLock(buffers->GetDSPMutex());
    ScopedMutexLock pcmLock(buffers->GetPCMMutex());
    s_ScriptsAvailable.store(available, std::memory_order_relaxed);
}

bool AreAudioScriptsAvailable()
{
    return s_ScriptsAvailable.load(std::memory_order_relaxed);
}

AudioCustomFilter::AudioCustomFilter(ScriptBehaviour* behaviour) : m_Behaviour(behaviour)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
}

void AudioCustomFilter::Init()
{
    AudioManager* manager = AudioManager::GetRunning();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    if (m_DSP == nullptr && manager->GetFMODSystem() != nullptr)
    {
        AudioKit::DSPDescription description;
        description.read = &AudioCustomFilter::ProcessOnMixerThread;
        description.userData = this;
        const int result = manager->GetFMODSystem()->createDSP(&description, &m_DSP);
        if (result != AudioKit::kResultOK)
        {
            LogAudioCallFailure(kSourcePath, kCreateLine,
                                "GetAudioManager().GetFMODSystem()->createDSP(&dspdesc, &m_DSP)", result);
            m_DSP = nullptr;
        }
        else
        {
            // A unit made again after its source let go of the old one (the
            // source was disabled) belongs to a script that may still be
            // running: it starts as the script is, not bypassed for good.
            // The script's enable and disable switch it from here on.
            const bool running = m_Behaviour != nullptr && m_Behaviour->IsAddedToManager();
            m_DSP->setBypass(!running);
        }
    }
    // The buffers and the scripting cache are made here, on the main
    // thread, so that the mixer thread never makes them.
    manager->GetScriptBufferManager();
    GetAudioScriptingCache();
    m_Domain = ScriptingCurrentDomain();
}

void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    m_PlayingSource = nullptr;
    // The kit frees the unit only after the mixer let go of it, but this
    // filter may be deleted next: the unit stops pointing here first, then
    // a call already past that point is waited for (it holds the DSP mutex
    // and checks the pointer again under it). A filter callback on this
    // very thread (the pumped outputs mix on the main thread) is not waited
    // for: it is this call's caller.
    m_DSP->setUserData(nullptr);
    if (!s_InFilterCallback)
        if (AudioManager* manager = AudioManager::GetRunning())
            if (AudioScriptBufferManager* buffers = manager->GetExistingScriptBufferManager())
            {
                ScopedMutexLock wait(buffers->GetDSPMutex());
            }
    const int result = m_DSP->release();
    if (result != AudioKit::kResultOK)
        LogAudioCallFailure(kSourcePath, kReleaseLine, "m_DSP->release()", result);
    m_DSP = nullptr;
}

AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

uint64_t AudioCustomFilter::GetSkippedCallCount()
{
    return s_SkippedCalls.load(std::memory_order_relaxed);
}

AudioKit::Result AudioCustomFilter::ProcessOnMixerThread(AudioKit::DSPState* state, float* input, float* output,
                                                         unsigned int length, int inChannels, int)
{
    void* userData = nullptr;
    if (state == nullptr || state->instance == nullptr || state->instance->getUserData(&userData) != 0 ||
        userData == nullptr)
        return AudioKit::kResultOK;
    AudioManager* manager = AudioManager::GetRunning();
    AudioScriptBufferManager* buffers = manager != nullptr ? manager->GetExistingScriptBufferManager() : nullptr;
    if (buffers == nullptr)
        return AudioKit::kResultOK;
    ScopedMutexLock lock(buffers->GetDSPMutex());
    // Again under the mutex: a filter being cleaned up has cleared it and
    // waits for this mutex before it may go away.
    if (state->instance->getUserData(&userData) != 0 || userData == nullptr)
        return AudioKit::kResultOK;
    auto& filter = *static_cast<AudioCustomFilter*>(userData);
    // The enabled flag is read without its own lock: a change reaches the
    // mixer one block late at worst.
    if (filter.m_Behaviour == nullptr || !filter.m_Behaviour->GetEnabled())
        return AudioKit::kResultOK;

    const int32_t n = static_cast<int32_t>(length) * inChannels;
    auto passThrough = [&]() {
        std::memcpy(output, input, sizeof(float) * static_cast<size_t>(n));
        s_SkippedCalls.fetch_add(1, std::memory_order_relaxed);
    };
    // Never into a runtime that is going away, and never from a thread it
    // does not know: without a free foreign-thread slot the block passes.
    if (!AreAudioScriptsAvailable())
    {
        passThrough();
        return AudioKit::kResultOK;
    }
    const bool attach = !IsMainThread();
    if (attach && AttachCurrentThreadToScripting(filter.m_Domain) == nullptr)
    {
        passThrough();
        return AudioKit::kResultOK;
    }
    s_InFilterCallback = true;
    RunScriptFilter(filter, *buffers, input, output, n, inChannels);
    s_InFilterCallback = false;
    if (attach)
        DetachCurrentThreadFromScripting();
    return AudioKit::kResultOK;
}
} // namespace Nuvra
