#pragma once
// Effect definitions: fixed-layout records (name, flags, parameters and
// callbacks) that the engine wraps into kit DSP units. The layouts are an
// interface shared with plugins, so sizes and offsets are checked below.

#include "Platform/AudioKit/AudioKit.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct AudioEffectSharedState;
struct AudioEffectState;

using AudioEffectCallback = int (*)(AudioEffectState* state);
using AudioEffectProcessCallback = int (*)(AudioEffectState* state, float* in, float* out, unsigned int frames,
                                           int inChannels, int outChannels);
using AudioEffectSetPositionCallback = int (*)(AudioEffectState* state, unsigned int position);
using AudioEffectSetFloatCallback = int (*)(AudioEffectState* state, int index, float value);
using AudioEffectGetFloatCallback = int (*)(AudioEffectState* state, int index, float* value, char* valueText);

struct AudioEffectParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float min;
    float max;
    float defaultValue;
    uint8_t unread[12];
};
static_assert(sizeof(AudioEffectParameterDefinition) == 64);
static_assert(offsetof(AudioEffectParameterDefinition, min) == 40);

enum AudioEffectDefinitionFlags : uint64_t
{
    kAudioEffectSideChainTarget = 1,
    kAudioEffectSpatializer = 2,
};

struct AudioEffectDefinition
{
    uint32_t structSize;
    uint32_t paramStructSize;
    uint32_t unread[3];
    uint32_t numParameters;
    uint64_t flags;
    char name[32];
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectSetPositionCallback setPosition;
    const AudioEffectParameterDefinition* parameters;
    AudioEffectSetFloatCallback setFloatParameter;
    AudioEffectGetFloatCallback getFloatParameter;
    void* unused;
};
static_assert(sizeof(AudioEffectDefinition) == 136);
static_assert(offsetof(AudioEffectDefinition, create) == 64);
static_assert(offsetof(AudioEffectDefinition, getFloatParameter) == 120);

class AudioPluginDSP;

// The record handed to a definition's callbacks (the first 80 bytes), then
// the engine's own fields.
struct AudioEffectState
{
    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t currentDSPTick;
    uint64_t previousDSPTick;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    uint32_t reserved0;
    AudioEffectSharedState* sharedState;
    void* spatializerData;
    uint32_t dspBufferSize;
    uint32_t hostAPIVersion;
    uint8_t reserved1[40];
    AudioPluginDSP* pluginDSP;
    AudioKit::DSP* dsp;
};
static_assert(offsetof(AudioEffectState, flags) == 40);
static_assert(offsetof(AudioEffectState, sharedState) == 48);
static_assert(offsetof(AudioEffectState, dspBufferSize) == 64);
static_assert(offsetof(AudioEffectState, pluginDSP) == 112);
static_assert(offsetof(AudioEffectState, dsp) == 120);

constexpr uint32_t kAudioEffectStateSize = 80;
constexpr uint32_t kAudioEffectHostVersion = 0x10300;
constexpr uint32_t kAudioEffectSideChainTargetFlag = 8;
constexpr size_t kAudioSpatializerDataSize = 152;

// A definition copied and wrapped into a kit DSP description; shared by
// reference count between the registry and every DSP made from it.
struct AudioPluginDefinition
{
    AudioKit::DSPDescription m_Description;
    AudioEffectDefinition m_Definition;
    AudioKit::DSPParameterDesc* m_ParameterDescs = nullptr;
    AudioEffectParameterDefinition* m_Parameters = nullptr;
    uint32_t m_RefCount = 0;
};

class AudioPluginDSP
{
public:
    explicit AudioPluginDSP(const AudioEffectDefinition& definition);
    AudioPluginDSP(const AudioPluginDSP&) = delete;
    AudioPluginDSP& operator=(const AudioPluginDSP&) = delete;

    // A kit DSP running the definition, or null. effectData is the creator's
    // record; spatializerDataOut receives the spatializer data when asked.
    AudioKit::DSP* CreateDSP(AudioKit::System* system, void* effectData, float* sideChainBuffer,
                             void** spatializerDataOut);
    // Drops this handle's reference to the definition.
    void Release();

    const AudioEffectDefinition& GetDefinition() const { return m_Definition->m_Definition; }
    const AudioKit::DSPDescription& GetDescription() const { return m_Definition->m_Description; }
    uint32_t GetReferenceCount() const { return m_Definition ? m_Definition->m_RefCount : 0; }
    bool m_Seen = true;
    uint32_t m_KitPluginHandle = 0;

    void AddReference();

private:
    ~AudioPluginDSP() = default;
    AudioPluginDefinition* m_Definition = nullptr;
};
} // namespace Nuvra
