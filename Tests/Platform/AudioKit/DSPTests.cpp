// DSP units on a group's chain: the read callback sees the group's mix and
// its output replaces it; bypass, removal, user data, error answers, chain
// order and a unit played as a channel.

#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <cstring>

namespace Nuvra::AudioKit::Test
{
namespace
{
struct Recorder
{
    std::vector<float> m_Seen; // every input the unit was given, in order
    int m_InChannels = 0;
    float m_Gain = 3.0f;
    Result m_Answer = kResultOK;
};

Result RecordAndScale(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    Recorder& recorder = *static_cast<Recorder*>(userData);
    recorder.m_InChannels = inChannels;
    recorder.m_Seen.insert(recorder.m_Seen.end(), in, in + size_t(length) * inChannels);
    for (size_t i = 0; i < size_t(length) * outChannels; ++i)
        out[i] = in[i] * recorder.m_Gain;
    if (recorder.m_Answer != kResultOK)
        for (size_t i = 0; i < size_t(length) * outChannels; ++i)
            out[i] = 12345.0f; // garbage the mixer must not pass on
    return recorder.m_Answer;
}

Result AddOne(DSPState*, float* in, float* out, unsigned int length, int inChannels, int)
{
    for (size_t i = 0; i < size_t(length) * inChannels; ++i)
        out[i] = in[i] + 1.0f;
    return kResultOK;
}

class DSPTest : public KitTest
{
protected:
    void SetUp() override
    {
        Start();
        m_Ramp = Ramp(kBlock * 8, 1.0f / 4096.0f);
        const std::string path = ScratchPath("ramp.wav");
        WriteFile(path, MakeWav(m_Ramp, 1, kRate, 32));
        ASSERT_EQ(kResultOK, m_System->createChannelGroup("effects", &m_Group));
        m_Group->setVolume(0.5f);
        Play(Create(path, kModeCreateSample), m_Group);
    }
    DSP* MakeUnit(DSPReadCallback read, void* userData, const char* name)
    {
        DSPDescription description;
        std::strncpy(description.name, name, sizeof(description.name) - 1);
        description.read = read;
        description.userData = userData;
        DSP* dsp = nullptr;
        EXPECT_EQ(kResultOK, m_System->createDSP(&description, &dsp));
        return dsp;
    }

    std::vector<float> m_Ramp;
    ChannelGroup* m_Group = nullptr;
};

TEST_F(DSPTest, ReadCallbackSeesTheGroupMixAndReplacesIt)
{
    Recorder recorder;
    DSP* dsp = MakeUnit(&RecordAndScale, &recorder, "recorder");
    ASSERT_EQ(kResultOK, m_Group->addDSP(dsp, nullptr));
    void* userData = nullptr;
    ASSERT_EQ(kResultOK, dsp->getUserData(&userData));
    EXPECT_EQ(&recorder, userData) << "user data round-trips";
    char name[32] = {};
    ASSERT_EQ(kResultOK, dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("recorder", name);

    const MixedAudio out = Mix(1);
    ASSERT_EQ(2, recorder.m_InChannels);
    ASSERT_EQ(size_t(kBlock) * 2, recorder.m_Seen.size());
    for (size_t i = 0; i < kBlock; ++i)
    {
        // The unit sees the channels' mix before the group's volume...
        ASSERT_FLOAT_EQ(m_Ramp[i], recorder.m_Seen[2 * i]) << i;
        // ...and what it answers is what the group passes on.
        ASSERT_FLOAT_EQ(m_Ramp[i] * 3.0f * 0.5f, out.At(i, 0)) << i;
    }
}

TEST_F(DSPTest, BypassPassesTheInputAndRemoveTakesTheUnitOut)
{
    Recorder recorder;
    DSP* dsp = MakeUnit(&RecordAndScale, &recorder, "recorder");
    ASSERT_EQ(kResultOK, m_Group->addDSP(dsp, nullptr));
    ASSERT_EQ(kResultOK, dsp->setBypass(true));
    MixedAudio out = Mix(1);
    EXPECT_TRUE(recorder.m_Seen.empty()) << "a bypassed unit is not run";
    EXPECT_FLOAT_EQ(m_Ramp[5] * 0.5f, out.At(5, 0));

    ASSERT_EQ(kResultOK, dsp->setBypass(false));
    ASSERT_EQ(kResultOK, dsp->remove());
    out = Mix(1);
    EXPECT_TRUE(recorder.m_Seen.empty()) << "a removed unit is not run";
    EXPECT_FLOAT_EQ(m_Ramp[kBlock + 5] * 0.5f, out.At(kBlock + 5, 0));
    DSP* input = nullptr;
    DSP* head = nullptr;
    ASSERT_EQ(kResultOK, m_Group->getDSPHead(&head));
    EXPECT_EQ(kResultInvalidParam, head->getInput(0, &input, nullptr)) << "the chain is empty again";
    EXPECT_EQ(kResultOK, dsp->release());
}

// Regression: a unit that answers an error must leave silence, not what it
// wrote or what the buffer held before.
TEST_F(DSPTest, ErrorAnswerLeavesSilence)
{
    Recorder recorder;
    recorder.m_Answer = kResultUnsupported;
    ASSERT_EQ(kResultOK, m_Group->addDSP(MakeUnit(&RecordAndScale, &recorder, "failing"), nullptr));
    const MixedAudio out = Mix(2);
    for (size_t i = 0; i < out.Frames(); ++i)
        ASSERT_EQ(0.0f, out.At(i, 0)) << i;
}

TEST_F(DSPTest, ChainRunsFromTheBottomAndWiresInputsAndOutputs)
{
    Recorder recorder;
    recorder.m_Gain = 2.0f;
    DSP* scale = MakeUnit(&RecordAndScale, &recorder, "scale");
    DSP* addOne = MakeUnit(&AddOne, nullptr, "add one");
    // addDSP puts each unit just below the head: the last one added runs last.
    ASSERT_EQ(kResultOK, m_Group->addDSP(scale, nullptr));
    ASSERT_EQ(kResultOK, m_Group->addDSP(addOne, nullptr));
    DSP* head = nullptr;
    DSP* below = nullptr;
    DSP* output = nullptr;
    ASSERT_EQ(kResultOK, m_Group->getDSPHead(&head));
    ASSERT_EQ(kResultOK, head->getInput(0, &below, nullptr));
    EXPECT_EQ(addOne, below);
    ASSERT_EQ(kResultOK, addOne->getInput(0, &below, nullptr));
    EXPECT_EQ(scale, below);
    ASSERT_EQ(kResultOK, scale->getOutput(0, &output, nullptr));
    EXPECT_EQ(addOne, output);
    const MixedAudio out = Mix(1);
    EXPECT_FLOAT_EQ((m_Ramp[7] * 2.0f + 1.0f) * 0.5f, out.At(7, 0));

    // disconnectAll takes a unit out of the chain; addInput wires it back
    // below another.
    ASSERT_EQ(kResultOK, scale->disconnectAll(true, true));
    int inputs = -1;
    ASSERT_EQ(kResultOK, addOne->getNumInputs(&inputs));
    EXPECT_EQ(0, inputs);
    ASSERT_EQ(kResultOK, addOne->addInput(scale, nullptr));
    ASSERT_EQ(kResultOK, addOne->getNumInputs(&inputs));
    EXPECT_EQ(1, inputs);
}

// The walk a host makes from the master's head: its output is the system's
// output unit, its input the unit on the master's chain, whose input is the
// head of each child group.
TEST_F(DSPTest, GraphWalksFromTheMasterHeadToChildGroupHeads)
{
    ChannelGroup* master = nullptr;
    ASSERT_EQ(kResultOK, m_System->getMasterChannelGroup(&master));
    DSP* masterUnit = MakeUnit(&AddOne, nullptr, "master unit");
    ASSERT_EQ(kResultOK, master->addDSP(masterUnit, nullptr));
    DSP* head = nullptr;
    DSP* output = nullptr;
    DSP* below = nullptr;
    DSP* target = nullptr;
    ASSERT_EQ(kResultOK, master->getDSPHead(&head));
    ASSERT_EQ(kResultOK, head->getOutput(0, &output, nullptr));
    ASSERT_EQ(kResultOK, head->getInput(0, &below, nullptr));
    EXPECT_EQ(masterUnit, below);
    ASSERT_EQ(kResultOK, below->getInput(0, &target, nullptr));
    DSP* groupHead = nullptr;
    ASSERT_EQ(kResultOK, m_Group->getDSPHead(&groupHead));
    EXPECT_EQ(groupHead, target) << "the fixture's group hangs below the master";
    DSP* back = nullptr;
    ASSERT_EQ(kResultOK, groupHead->getOutput(0, &back, nullptr));
    EXPECT_EQ(masterUnit, back);
    int inputs = 0;
    ASSERT_EQ(kResultOK, output->getNumInputs(&inputs));
    ASSERT_EQ(1, inputs);
    ASSERT_EQ(kResultOK, output->getInput(0, &below, nullptr));
    EXPECT_EQ(head, below);
    char name[32] = {};
    ASSERT_EQ(kResultOK, below->getInfo(name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("ChannelGroup", name);
    EXPECT_EQ(kResultInvalidParam, output->getOutput(0, &back, nullptr)) << "nothing above the output";
}

Result Generate(DSPState*, float* in, float* out, unsigned int length, int, int outChannels)
{
    for (unsigned int i = 0; i < length; ++i)
        for (int c = 0; c < outChannels; ++c)
            out[i * outChannels + c] = in[i * outChannels + c] + (c == 0 ? 0.25f : -0.25f);
    return kResultOK;
}

TEST_F(DSPTest, UnitPlayedAsAChannelMakesItsOwnSound)
{
    m_Group->setMute(true); // only the unit's channel is heard
    DSP* generator = MakeUnit(&Generate, nullptr, "generator");
    Channel* channel = nullptr;
    ASSERT_EQ(kResultOK, m_System->playDSP(kChannelFree, generator, false, &channel));
    const MixedAudio out = Mix(2);
    for (size_t i = 0; i < out.Frames(); ++i)
    {
        ASSERT_FLOAT_EQ(0.25f, out.At(i, 0)) << i;
        ASSERT_FLOAT_EQ(-0.25f, out.At(i, 1)) << i;
    }
    // Releasing the unit stops its channel.
    ASSERT_EQ(kResultOK, generator->release());
    m_System->update();
    bool playing = true;
    EXPECT_EQ(kResultInvalidHandle, channel->isPlaying(&playing));
}
} // namespace
} // namespace Nuvra::AudioKit::Test
