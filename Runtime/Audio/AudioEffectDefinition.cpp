/*
 * Wraps plugin effect definitions into kit DSP units. The AudioPluginDSP constructor copies a
 * definition and points a kit description at the Kit* callbacks; CreateDSP then makes units from
 * that description, each with its own AudioEffectState stored as the unit's user data. Every Kit*
 * callback first fetches that state, then forwards to the definition's matching callback, and a
 * callback the definition leaves null counts as success. The wrapped definition is reference
 * counted: the creator holds one reference and each live unit another, dropped in KitRelease.
 */
#include "Runtime/Audio/AudioEffectDefinition.h"

#include "Runtime/Audio/AudioManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// Every nonzero answer of a definition's callback reaches the kit as "not
// supported".
Result FromEffect(int answer)
{
    return answer == 0 ? kResultOK : kResultUnsupported;
}

Result ReadState(DSPState* kitState, AudioEffectState** state)
{
    void* userData = nullptr;
    const Result result = kitState->instance->getUserData(&userData);
    if (result != kResultOK)
        return result;
    *state = static_cast<AudioEffectState*>(userData);
    // Null user data is what KitRelease leaves behind, so a callback arriving after it stops here
    // with an invalid handle instead of touching freed memory.
    return *state ? kResultOK : kResultInvalidHandle;
}

void RefreshFromShared(AudioEffectState& state)
{
    const AudioEffectSharedState& shared = *state.sharedState;
    // Only the low two bits come from the shared flags; the rest belong to this unit. With state
    // flags 8 (side-chain target) and shared flags 1, the result is 9.
    state.flags = (state.flags & ~3u) | (shared.m_Flags.load(std::memory_order_relaxed) & 3u);
    state.currentDSPTick = shared.m_DSPClock.load(std::memory_order_relaxed);
    state.sampleRate = static_cast<uint32_t>(shared.m_SampleRate.load(std::memory_order_relaxed));
    state.dspBufferSize = shared.m_DSPBufferLength.load(std::memory_order_relaxed);
}

// Lays out 152 zeroed bytes, 38 floats, as two 4x4 identity matrices: the ones land at 0, 5, 10,
// 15 and at 16, 21, 26, 31, and the last six floats stay zero. Returns null when memory runs out.
// KitRelease hands the block to std::free, so it has to come from the malloc family.
void* NewSpatializerData()
{
    float* data = static_cast<float*>(std::calloc(1, kAudioSpatializerDataSize));
    if (data)
        for (int i = 0; i < 4; ++i)
        {
            data[i * 5] = 1.0f;
            data[16 + i * 5] = 1.0f;
        }
    return data;
}

Result KitCreate(DSPState* kitState)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    // Refreshed before the definition's create runs, so that callback can already size its data
    // from the sample rate and buffer length.
    RefreshFromShared(*state);
    const AudioEffectDefinition& definition = state->pluginDSP->GetDefinition();
    if ((definition.flags & kAudioEffectSpatializer) && !state->spatializerData)
        state->spatializerData = NewSpatializerData();
    if (definition.create)
    {
        const Result created = FromEffect(definition.create(state));
        if (created != kResultOK)
            return created;
    }
    kitState->pluginData = state;
    return kResultOK;
}

Result KitRelease(DSPState* kitState)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    // Cleared before anything is freed, so no later callback can reach the state through the unit.
    kitState->instance->setUserData(nullptr);
    // Kept in a local because the state that holds it is freed before the last use.
    AudioPluginDSP* plugin = state->pluginDSP;
    Result result = kResultOK;
    if (plugin->GetDefinition().release)
        result = FromEffect(plugin->GetDefinition().release(state));
    std::free(state->spatializerData);
    std::free(state);
    // Comes last: this may delete the plugin and its definition, whose release callback was needed
    // above. The memory goes even when that callback reports failure.
    plugin->Release();
    return result;
}

// Like the position and parameter callbacks, this does not refresh the state, so the definition
// sees the tick and flags of the last create or read.
Result KitReset(DSPState* kitState)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    const AudioEffectDefinition& definition = state->pluginDSP->GetDefinition();
    return definition.reset ? FromEffect(definition.reset(state)) : kResultOK;
}

Result KitRead(DSPState* kitState, float* in, float* out, unsigned int frames, int inChannels, int outChannels)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    RefreshFromShared(*state);
    // The side-chain buffer must hold at least this much: 1024 frames of 2 channels take 8192
    // bytes.
    const size_t sideChainBytes = sizeof(float) * frames * static_cast<size_t>(inChannels);
    const bool sideChainTarget = state->sideChainBuffer && (state->flags & kAudioEffectSideChainTargetFlag);
    // In step means the clock moved by exactly one block since the last read. With 1024 frames and
    // a previous tick of 4096, a clock of 5120 is in step, while 6144 means a block was missed.
    const bool inStep = state->currentDSPTick - state->previousDSPTick == frames;
    // A target that missed a block must not hear stale side-chain data.
    if (sideChainTarget && !inStep)
        std::memset(state->sideChainBuffer, 0, sideChainBytes);
    const AudioEffectDefinition& definition = state->pluginDSP->GetDefinition();
    Result result = kResultOK;
    if (definition.process)
        result = FromEffect(definition.process(state, in, out, frames, inChannels, outChannels));
    // Cleared after use, so the next block does not hear the same side-chain data again.
    if (sideChainTarget && inStep)
        std::memset(state->sideChainBuffer, 0, sideChainBytes);
    // Updated after process, which can therefore still compare both ticks, and also when process
    // failed.
    state->previousDSPTick = state->currentDSPTick;
    return result;
}

Result KitSetPosition(DSPState* kitState, unsigned int position)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    const AudioEffectDefinition& definition = state->pluginDSP->GetDefinition();
    return definition.setPosition ? FromEffect(definition.setPosition(state, position)) : kResultOK;
}

Result KitSetParameter(DSPState* kitState, int index, float value)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    const AudioEffectDefinition& definition = state->pluginDSP->GetDefinition();
    return definition.setFloatParameter ? FromEffect(definition.setFloatParameter(state, index, value)) : kResultOK;
}

Result KitGetParameter(DSPState* kitState, int index, float* value, char* valueText)
{
    AudioEffectState* state = nullptr;
    const Result read = ReadState(kitState, &state);
    if (read != kResultOK)
        return read;
    const AudioEffectDefinition& definition = state->pluginDSP->GetDefinition();
    return definition.getFloatParameter ? FromEffect(definition.getFloatParameter(state, index, value, valueText))
                                        : kResultOK;
}

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(length));
    if (copy)
        std::memcpy(copy, text, length);
    return copy;
}
} // namespace

AudioPluginDSP::AudioPluginDSP(const AudioEffectDefinition& definition)
{
    m_Definition = new AudioPluginDefinition();
    AudioPluginDefinition& wrapped = *m_Definition;
    std::memcpy(&wrapped.m_Definition, &definition, sizeof(definition));
    std::memcpy(wrapped.m_Description.name, definition.name, sizeof(wrapped.m_Description.name));
    // A name that fills the whole field loses its last character to the terminator.
    wrapped.m_Description.name[sizeof(wrapped.m_Description.name) - 1] = 0;
    const uint32_t count = definition.numParameters;
    wrapped.m_Description.numParameters = static_cast<int>(count);
    wrapped.m_ParameterDescs = new DSPParameterDesc[count];
    wrapped.m_Parameters = new AudioEffectParameterDefinition[count];
    for (uint32_t i = 0; i < count; ++i)
    {
        const AudioEffectParameterDefinition& parameter = definition.parameters[i];
        wrapped.m_Parameters[i] = parameter;
        DSPParameterDesc& desc = wrapped.m_ParameterDescs[i];
        desc.min = parameter.min;
        desc.max = parameter.max;
        desc.defaultValue = parameter.defaultValue;
        std::memcpy(desc.name, parameter.name, sizeof(desc.name));
        std::memcpy(desc.label, parameter.unit, sizeof(desc.label));
        // Each description is a separate heap copy owned by the kit's parameter record; Release
        // frees it. It stays null when the definition gives none.
        desc.description = CopyText(parameter.description);
    }
    // The memcpy above brought over the caller's array pointer; from here the definition uses the
    // copied array.
    wrapped.m_Definition.parameters = wrapped.m_Parameters;
    wrapped.m_Description.parameterDesc = wrapped.m_ParameterDescs;
    wrapped.m_Description.create = &KitCreate;
    wrapped.m_Description.release = &KitRelease;
    wrapped.m_Description.reset = &KitReset;
    wrapped.m_Description.read = &KitRead;
    wrapped.m_Description.setPosition = &KitSetPosition;
    wrapped.m_Description.setParameter = &KitSetParameter;
    wrapped.m_Description.getParameter = &KitGetParameter;
    // This first reference belongs to whoever constructed the handle.
    wrapped.m_RefCount = 1;
}

void AudioPluginDSP::AddReference()
{
    ++m_Definition->m_RefCount;
}

// With the creator and two units the count is 3, and only the third call frees the arrays, the
// definition and the handle itself. The handle must therefore come from new, and must not be used
// after a call that could be the last.
void AudioPluginDSP::Release()
{
    if (--m_Definition->m_RefCount != 0)
        return;
    for (int i = 0; i < m_Definition->m_Description.numParameters; ++i)
        std::free(const_cast<char*>(m_Definition->m_ParameterDescs[i].description));
    delete[] m_Definition->m_ParameterDescs;
    delete[] m_Definition->m_Parameters;
    delete m_Definition;
    delete this;
}

DSP* AudioPluginDSP::CreateDSP(System* system, void* effectData, float* sideChainBuffer, void** spatializerDataOut)
{
    // No kit-registered plugins exist here: every DSP runs a wrapped
    // definition.
    AudioEffectState* state = static_cast<AudioEffectState*>(std::calloc(1, sizeof(AudioEffectState)));
    if (!state)
        return nullptr;
    // The size told to callbacks is the 80 bytes they share; pluginDSP at offset 112 and dsp at
    // 120 lie beyond it.
    state->structSize = kAudioEffectStateSize;
    state->effectData = effectData;
    state->sideChainBuffer = sideChainBuffer;
    state->pluginDSP = this;
    // Taken for the unit before it exists, because its KitRelease will drop one.
    AddReference();
    state->sharedState = &GetAudioEffectSharedState();
    state->hostAPIVersion = kAudioEffectHostVersion;
    // The definition's flag is 1 but the state's is 8, outside the two bits that RefreshFromShared
    // overwrites on every block.
    if (GetDefinition().flags & kAudioEffectSideChainTarget)
        state->flags |= kAudioEffectSideChainTargetFlag;
    // The description is shared by all units of this plugin, so it carries this unit's state only
    // during createDSP. Calls on one handle must not overlap.
    m_Definition->m_Description.userData = state;
    DSP* dsp = nullptr;
    const Result result = system->createDSP(&m_Definition->m_Description, &dsp);
    m_Definition->m_Description.userData = nullptr;
    if (result != kResultOK || !dsp)
    {
        std::free(state->spatializerData);
        std::free(state);
        Release();
        return nullptr;
    }
    state->dsp = dsp;
    // Read only after createDSP, since KitCreate allocates the data; null for a definition without
    // the spatializer flag. The unit keeps ownership, so the pointer is valid until KitRelease.
    if (spatializerDataOut)
        *spatializerDataOut = state->spatializerData;
    return dsp;
}
} // namespace Nuvra
