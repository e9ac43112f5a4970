#pragma once
// A script component's audio filter: the native side of a script whose
// `OnAudioFilterRead` (float[] data, int channels) shapes the sound. It owns
// one kit DSP unit whose read callback runs on the kit's mixer thread, hands
// the incoming block to the script in a managed array and takes the array
// back as the unit's output. Sources put the unit in their wet group,
// listeners in their chain, and a source without a clip plays it as its
// channel.
//
//   AudioCustomFilter* filter = module->CreateCustomFilter(script);  // main thread
//   AudioKit::DSP* dsp = filter->GetOrCreateDSP();                    // starts bypassed
//   dsp->setBypass(!script->GetEnabled());
//
// Everything but ProcessOnMixerThread runs on the main thread.

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class AudioListener;
class AudioSource;
class ScriptBehaviour;

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(ScriptBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the DSP (bypassed) when missing and records the current domain;
    // nothing with audio disabled.
    void Init();
    // Stops the source that plays the DSP and releases the DSP.
    void Cleanup();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    ScriptBehaviour* GetBehaviour() const { return m_Behaviour; }

    // The kit's read callback; always answers success.
    static AudioKit::Result ProcessOnMixerThread(AudioKit::DSPState* state, float* input, float* output,
                                                 unsigned int length, int inChannels, int outChannels);

    // Calls that could not go into the managed runtime (no foreign-thread
    // slot free, or the scripts going away) and passed the input through.
    static uint64_t GetSkippedCallCount();

    ScriptingDomainPtr m_Domain = nullptr;
    AudioKit::DSP* m_DSP = nullptr;
    ScriptBehaviour* m_Behaviour = nullptr;
    bool m_SavedBypassState = false;
    AudioSource* m_PlayingSource = nullptr;
    AudioListener* m_Listener = nullptr;
};

// Whether managed code may be entered from the mixer thread: set when the
// script classes load, cleared (under the script buffer mutexes, so no call
// is in flight) before they go away.
void SetAudioScriptsAvailable(bool available);
bool AreAudioScriptsAvailable();
} // namespace Nuvra
