/*
 * Runs effect definitions through AudioPluginDSP inside a live kit system and checks what the
 * wrapped callbacks receive and what the kit gets back. The callbacks are plain functions, so they
 * report through one global record, s_Seen, which the fixture resets before each test. A test
 * fills a definition, wraps it, creates a unit and, where processing matters, mixes whole blocks
 * by hand. Units are released first and the system updated, and a wrapper made by the test gives
 * up its own reference last.
 */
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// What the effects under test saw, reset by each test.
struct Seen
{
    int m_Processes = 0;
    unsigned int m_Frames = 0;
    uint32_t m_Rate = 0;
    uint32_t m_BufferLength = 0;
    uint32_t m_Version = 0;
    // Starts at -1, which no test stores, so a set call that never arrived shows up as a wrong
    // value.
    float m_Parameter = -1;
    // A copy taken during the callback, because the buffer itself is emptied once the block is
    // done.
    std::vector<float> m_SideChainAtProcess;
    std::vector<float> m_Input;
};
Seen s_Seen;

// Passes the sound through unchanged while recording the block. The copy is sized by the input
// channels, so the output needs at least as many.
int CountingProcess(AudioEffectState* state, float* in, float* out, unsigned int frames, int inChannels, int)
{
    ++s_Seen.m_Processes;
    s_Seen.m_Frames = frames;
    s_Seen.m_Rate = state->sampleRate;
    s_Seen.m_BufferLength = state->dspBufferSize;
    s_Seen.m_Version = state->hostAPIVersion;
    if (state->sideChainBuffer)
        s_Seen.m_SideChainAtProcess.assign(state->sideChainBuffer, state->sideChainBuffer + frames * inChannels);
    std::memcpy(out, in, sizeof(float) * frames * inChannels);
    return 0;
}
// Refuses values below -50 with an answer of its own.
int StoreParameter(AudioEffectState*, int, float value)
{
    // Returns before storing, so a test can see the earlier value still in place after a refusal.
    if (value < -50)
        return 5;
    s_Seen.m_Parameter = value;
    return 0;
}
int ReadParameter(AudioEffectState*, int, float* value, char* text)
{
    *value = s_Seen.m_Parameter;
    // The text pointer may be null. Otherwise it needs room for four bytes, the terminator
    // included.
    if (text)
        std::strcpy(text, "set");
    return 0;
}
// A nonzero answer makes CreateDSP give up and return null.
int RefuseCreate(AudioEffectState*)
{
    return 3;
}
// Frame i of channel c holds (i + 1) * 0.001 + c * 0.0001, whatever comes in.
int WriteRamp(AudioEffectState*, float*, float* out, unsigned int frames, int, int outChannels)
{
    // Samples are interleaved: with two channels, frame 100 of channel 1 lands at index 201 and
    // holds 0.101 + 0.0001 = 0.1011.
    for (unsigned int i = 0; i < frames; ++i)
        for (int c = 0; c < outChannels; ++c)
            out[i * outChannels + c] = (i + 1) * 0.001f + c * 0.0001f;
    return 0;
}
int RecordInput(AudioEffectState*, float* in, float* out, unsigned int frames, int inChannels, int)
{
    // Replaces the earlier contents, so after several blocks only the last one remains.
    s_Seen.m_Input.assign(in, in + frames * inChannels);
    std::memcpy(out, in, sizeof(float) * frames * inChannels);
    return 0;
}

AudioEffectDefinition Definition(const char* name)
{
    // Zeroing leaves the callbacks, flags and parameter list unset, so a test fills in just what
    // it needs. It also keeps the name terminated, since the copy below stops one byte short of
    // the array.
    AudioEffectDefinition definition = {};
    definition.structSize = sizeof(AudioEffectDefinition);
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.process = &CountingProcess;
    return definition;
}

class AudioEffectTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        s_Seen = Seen();
        AudioSettings settings;
        // A fixed block length lets the tests state frame counts and clock steps as plain
        // multiples of 256.
        settings.m_DSPBufferSize = 256;
        Start(settings);
        // A fatal failure here makes gtest skip the test body, so the tests can use m_System
        // without checking it.
        ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
        m_System = m_Manager->GetFMODSystem();
    }
    System* m_System = nullptr;
};

TEST_F(AudioEffectTest, DefinitionWithoutParametersWrapsAndProcessesEachBlock)
{
    AudioEffectDefinition definition = Definition("Counter");
    AudioPluginDSP* plugin = new AudioPluginDSP(definition);
    EXPECT_EQ(0, plugin->GetDescription().numParameters);
    EXPECT_STREQ("Counter", plugin->GetDescription().name);
    DSP* dsp = plugin->CreateDSP(m_System, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    // One reference belongs to the creator of the wrapper, the other to the unit.
    EXPECT_EQ(2u, plugin->GetReferenceCount());
    // The unit has to sit in a group's chain for the mixer to call its process function.
    ASSERT_EQ(kResultOK, m_Manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, nullptr));
    ASSERT_EQ(kResultOK, m_System->mixBlocks(2));
    EXPECT_EQ(2, s_Seen.m_Processes);
    EXPECT_EQ(256u, s_Seen.m_Frames);
    EXPECT_EQ(static_cast<uint32_t>(KitRate(*m_Manager)), s_Seen.m_Rate);
    EXPECT_EQ(256u, s_Seen.m_BufferLength);
    EXPECT_EQ(0x10300u, s_Seen.m_Version);

    ASSERT_EQ(kResultOK, dsp->release());
    ASSERT_EQ(kResultOK, m_System->update());
    // Read after both the release and an update, when only the creator's reference is left.
    EXPECT_EQ(1u, plugin->GetReferenceCount());
    plugin->Release();
}

TEST_F(AudioEffectTest, ParametersForwardAndNonzeroAnswersReachTheKitAs80)
{
    AudioEffectParameterDefinition parameter = {};
    std::strcpy(parameter.name, "Gain");
    std::strcpy(parameter.unit, "dB");
    parameter.description = "How loud";
    parameter.min = -80;
    parameter.max = 10;
    parameter.defaultValue = 0;
    AudioEffectDefinition definition = Definition("Gain");
    definition.numParameters = 1;
    definition.parameters = &parameter;
    definition.setFloatParameter = &StoreParameter;
    definition.getFloatParameter = &ReadParameter;
    AudioPluginDSP* plugin = new AudioPluginDSP(definition);
    const DSPParameterDesc& desc = plugin->GetDescription().parameterDesc[0];
    EXPECT_EQ(-80.0f, desc.min);
    EXPECT_EQ(10.0f, desc.max);
    EXPECT_STREQ("Gain", desc.name);
    EXPECT_STREQ("dB", desc.label);
    EXPECT_STREQ("How loud", desc.description);
    // Compares the pointers, not the text: the wrapper must hold its own copy of the description.
    EXPECT_NE(parameter.description, desc.description);

    DSP* dsp = plugin->CreateDSP(m_System, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, dsp);
    EXPECT_EQ(kResultOK, dsp->setParameter(0, -6.0f));
    EXPECT_EQ(-6.0f, s_Seen.m_Parameter);
    float value = 0;
    char text[16] = {};
    EXPECT_EQ(kResultOK, dsp->getParameter(0, &value, text, sizeof(text)));
    EXPECT_EQ(-6.0f, value);
    // -60 lies inside the declared range of -80 to 10, so the refusal comes from the callback. Its
    // answer of 5 reaches the caller as kResultUnsupported, and the stored value stays at -6.
    EXPECT_EQ(kResultUnsupported, dsp->setParameter(0, -60.0f));
    EXPECT_EQ(-6.0f, s_Seen.m_Parameter);
    dsp->release();
    m_System->update();

    definition.create = &RefuseCreate;
    AudioPluginDSP* refusing = new AudioPluginDSP(definition);
    EXPECT_EQ(nullptr, refusing->CreateDSP(m_System, nullptr, nullptr, nullptr));
    EXPECT_EQ(1u, refusing->GetReferenceCount()); // no state left behind
    refusing->Release();
    plugin->Release();
}

TEST_F(AudioEffectTest, SideChainBufferIsClearedWhenTheTargetMissedABlock)
{
    AudioEffectDefinition definition = Definition("Target");
    definition.flags = kAudioEffectSideChainTarget;
    AudioPluginDSP* plugin = new AudioPluginDSP(definition);
    // Room for 256 frames of up to eight channels, 2048 floats. It must outlive the unit, which
    // works on this memory directly.
    std::vector<float> sideChain(256 * 8, 1.0f);
    DSP* dsp = plugin->CreateDSP(m_System, nullptr, sideChain.data(), nullptr);
    ASSERT_NE(nullptr, dsp);
    // Below the master DSP's group the master runs after this unit, so the
    // unit sees the clock as the previous block left it; the master also
    // advances it by one block each time.
    ASSERT_EQ(kResultOK, m_Manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, nullptr));

    struct Step
    {
        uint64_t skipBefore; // frames added to the clock before the block
        bool seesData;
    };
    // The first block has no predecessor, so its data counts as stale and is cleared. The next two
    // follow without a gap and see the ones. In the fourth, 512 extra frames look like two missed
    // blocks and the buffer is cleared again; the fifth is back in step and sees data.
    const Step steps[] = {{0, false}, {0, true}, {0, true}, {512, false}, {0, true}};
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        SCOPED_TRACE(i);
        // Refilled for each step, since processing the previous block emptied it.
        std::fill(sideChain.begin(), sideChain.end(), 1.0f);
        GetAudioEffectSharedState().m_DSPClock += steps[i].skipBefore;
        // Emptied so that the check after mixing proves the callback ran in this step and was
        // given a side chain buffer.
        s_Seen.m_SideChainAtProcess.clear();
        ASSERT_EQ(kResultOK, m_System->mixBlocks(1));
        ASSERT_FALSE(s_Seen.m_SideChainAtProcess.empty());
        // First and last sample together catch a buffer that was cleared only in part.
        EXPECT_EQ(steps[i].seesData ? 1.0f : 0.0f, s_Seen.m_SideChainAtProcess.front());
        EXPECT_EQ(steps[i].seesData ? 1.0f : 0.0f, s_Seen.m_SideChainAtProcess.back());
        // Either way the buffer is empty once the block is processed.
        EXPECT_EQ(0.0f, sideChain.front());
    }
    dsp->release();
    m_System->update();
    plugin->Release();
}

TEST_F(AudioEffectTest, MasterDSPAdvancesTheClockAndPassesItsInputOn)
{
    ChannelGroup* master = m_Manager->GetMasterChannelGroup();
    AudioEffectDefinition rampDefinition = Definition("Ramp");
    rampDefinition.process = &WriteRamp;
    AudioEffectDefinition probeDefinition = Definition("Probe");
    probeDefinition.process = &RecordInput;
    AudioPluginDSP* ramp = new AudioPluginDSP(rampDefinition);
    AudioPluginDSP* probe = new AudioPluginDSP(probeDefinition);
    DSP* rampDSP = ramp->CreateDSP(m_System, nullptr, nullptr, nullptr);
    DSP* probeDSP = probe->CreateDSP(m_System, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, rampDSP);
    ASSERT_NE(nullptr, probeDSP);
    // Chain from first to last: ramp, master DSP, probe.
    ASSERT_EQ(kResultOK, master->addDSP(rampDSP, nullptr));
    ASSERT_EQ(kResultOK, master->addDSP(m_Manager->GetMasterDSP(), nullptr));
    ASSERT_EQ(kResultOK, master->addDSP(probeDSP, nullptr));

    const uint64_t before = GetAudioEffectSharedState().m_DSPClock;
    ASSERT_EQ(kResultOK, m_System->mixBlocks(1));
    EXPECT_EQ(before + 256, GetAudioEffectSharedState().m_DSPClock);
    // 256 frames in stereo make 512 interleaved samples.
    ASSERT_EQ(256u * 2, s_Seen.m_Input.size());
    // First, middle and last frame. The exact comparison works because the expression is the same
    // as in WriteRamp and the master DSP must not alter a sample on the way.
    for (unsigned int i : {0u, 100u, 255u})
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ((i + 1) * 0.001f + c * 0.0001f, s_Seen.m_Input[i * 2 + c]) << i << "," << c;

    rampDSP->release();
    probeDSP->release();
    m_System->update();
    ramp->Release();
    probe->Release();
}

TEST_F(AudioEffectTest, RegistryWrapsEachNameOnceAndDropsWhatNoPluginOffers)
{
    // Two separate definitions with the same name, as two plugins might offer them.
    const AudioEffectDefinition first = Definition("Echo");
    const AudioEffectDefinition second = Definition("Echo");
    AudioEffectDefinition spatializer = Definition("Space");
    spatializer.flags = kAudioEffectSpatializer;

    // Each inner list is what one plugin offers. Three definitions carry two names, so two
    // wrappers remain.
    EXPECT_EQ(2, m_Manager->RefreshEffectDefinitions({{&first}, {&second, &spatializer}}));
    // The first Echo is gone, but the second still offers that name, so the count stays at two.
    EXPECT_EQ(2, m_Manager->RefreshEffectDefinitions({{&second}, {&spatializer}}));
    std::vector<AudioPluginDSP*> spatializers;
    m_Manager->GetSpatializerDefinitions(spatializers);
    ASSERT_EQ(1u, spatializers.size());
    EXPECT_STREQ("Space", spatializers[0]->GetDefinition().name);
    // A registered spatializer is not used until the settings name it.
    EXPECT_EQ(nullptr, m_Manager->GetSpatializerDefinition());
    m_Manager->GetSettings().m_SpatializerPlugin = "Space";
    EXPECT_TRUE(m_Manager->HasSpatializerPlugin());
    EXPECT_EQ(spatializers[0], m_Manager->GetSpatializerDefinition());

    void* spatializerData = nullptr;
    DSP* dsp = spatializers[0]->CreateDSP(m_System, nullptr, nullptr, &spatializerData);
    ASSERT_NE(nullptr, dsp);
    ASSERT_NE(nullptr, spatializerData);
    const float* matrices = static_cast<const float*>(spatializerData);
    // Two 4x4 matrices lie one after the other and start as identity. The diagonal of each sits at
    // indexes 0, 5, 10 and 15, the multiples of five.
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, matrices[m * 16 + i]);
    // The unit goes before the registry is refreshed, while its wrapper is still registered.
    dsp->release();
    m_System->update();

    // Only what the plugins still offer stays.
    EXPECT_EQ(1, m_Manager->RefreshEffectDefinitions({{&spatializer}}));
    // No plugin is loaded by this player: a lookup empties the registry.
    int count = -1;
    EXPECT_EQ(nullptr, m_Manager->GetEffectDefinitions(&count));
    EXPECT_EQ(0, count);
}
} // namespace
} // namespace Nuvra
