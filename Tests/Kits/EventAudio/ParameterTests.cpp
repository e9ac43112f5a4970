// Parameters: the curve targets (volume, sound choice), clamping, lookups
// by name and index, descriptions.

#include "Tests/Kits/EventAudio/EventAudioTestSupport.h"

#include <cstring>

namespace Nuvra::EventAudio::Test
{
namespace
{
// Checks that event parameters steer what is heard and that their values and handles obey the
// lookup, range and lifetime rules. The fixture builds one looping event from two constant sounds,
// 0.25 and 0.5, so a recorded sample reveals both which sound was chosen and what volume was
// applied. Tests set a parameter by name or through a handle, pump a block and read the frames
// after that change. The last test adds a bank of its own with extreme curves.
class ParameterTest : public EventAudioTest
{
protected:
    void SetUp() override
    {
        EventAudioTest::SetUp();
        BankWriter writer;
        writer.SetID(MakeID(2));
        const std::vector<int16_t> low = Level(4096, 0.25f), high = Level(4096, 0.5f);
        const uint32_t first = writer.AddSoundPCM16(low.data(), 4096, 1, kRate);
        // The returned index is not needed: the event names its first sound and a count of 2, so
        // this one must be added directly after it.
        writer.AddSoundPCM16(high.data(), 4096, 1, kRate);
        BankWriter::Event event;
        event.m_Path = "event:/engine";
        event.m_ID = MakeID(20);
        event.m_FirstSound = first;
        event.m_SoundCount = 2;
        event.m_Loop = true;
        BankWriter::Parameter intensity;
        intensity.m_Name = "Intensity";
        intensity.m_Minimum = 0.0f;
        intensity.m_Maximum = 2.0f;
        // The default sits at the top of the curve, where the volume is 1, so an untouched event
        // plays at full amplitude.
        intensity.m_Default = 2.0f;
        intensity.m_Target = kParameterTargetVolume;
        intensity.m_Curve = {{0.0f, 0.0f}, {2.0f, 1.0f}};
        // No default is set here. The volume test hears 0.25 without touching this parameter, so
        // its starting value has to lie below the step at 1.
        BankWriter::Parameter surface;
        surface.m_Name = "Surface";
        surface.m_Minimum = 0.0f;
        surface.m_Maximum = 2.0f;
        surface.m_Target = kParameterTargetSoundChoice;
        // A step at 1: below it the first sound, from it on the second.
        surface.m_Curve = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}};
        // The order counts: the lookup by index expects "Intensity" at 0.
        event.m_Parameters = {intensity, surface};
        writer.AddEvent(event);
        Load(writer, "parameters.bank");
    }
};

TEST_F(ParameterTest, VolumeCurveHalvesTheAmplitudeAtItsMidValue)
{
    EventInstance engine = Create("event:/engine");
    ASSERT_EQ(AudioKit::kResultOK, engine.start());
    MixedAudio mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.25f, mixed.At(kBlock - 1, 0));

    ASSERT_EQ(AudioKit::kResultOK, engine.setParameterValue("Intensity", 1.0f));
    mixed = Pump(1);
    // The curve runs straight from 0 at 0 to 1 at 2, so 1.0 gives 0.5, and 0.25 * 0.5 = 0.125.
    // Checking the first and last frames of the block shows that the change applies at once and
    // holds.
    EXPECT_FLOAT_EQ(0.125f, mixed.At(kBlock, 0));
    EXPECT_FLOAT_EQ(0.125f, mixed.At(2 * kBlock - 1, 1));
}

TEST_F(ParameterTest, SoundChoiceSwitchesAtTheBoundary)
{
    EventInstance engine = Create("event:/engine");
    ParameterInstance surface;
    ASSERT_EQ(AudioKit::kResultOK, engine.getParameter("Surface", &surface));
    // Just under the step the curve is still 0, which picks the 0.25 sound. At exactly 1.0 two
    // points share the position and the later one wins, which picks the 0.5 sound.
    ASSERT_EQ(AudioKit::kResultOK, surface.setValue(0.999f));
    ASSERT_EQ(AudioKit::kResultOK, engine.start());
    MixedAudio mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.25f, mixed.At(0, 0));

    ASSERT_EQ(AudioKit::kResultOK, surface.setValue(1.0f));
    mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.5f, mixed.At(kBlock, 0));
    // Going back below the step shows that the choice follows the value in both directions while
    // the instance plays.
    ASSERT_EQ(AudioKit::kResultOK, surface.setValue(0.5f));
    mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.25f, mixed.At(2 * kBlock, 0));
}

TEST_F(ParameterTest, LookupsClampingAndDescriptions)
{
    EventInstance engine = Create("event:/engine");
    ParameterInstance missing;
    EXPECT_EQ(AudioKit::kResultEventNotFound, engine.getParameter("Speed", &missing));
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(AudioKit::kResultEventNotFound, engine.setParameterValue("Speed", 1.0f));

    int count = 0;
    ASSERT_EQ(AudioKit::kResultOK, engine.getParameterCount(&count));
    ASSERT_EQ(2, count);
    ParameterInstance byIndex;
    // With two parameters the valid indices are 0 and 1, so the count itself is already out of
    // range.
    EXPECT_EQ(AudioKit::kResultInvalidParam, engine.getParameterByIndex(2, &byIndex));
    ASSERT_EQ(AudioKit::kResultOK, engine.getParameterByIndex(0, &byIndex));
    ParameterDescription description;
    ASSERT_EQ(AudioKit::kResultOK, byIndex.getDescription(&description));
    EXPECT_STREQ("Intensity", description.name);
    EXPECT_EQ(0.0f, description.minimum);
    EXPECT_EQ(2.0f, description.maximum);

    float value = -1.0f;
    ASSERT_EQ(AudioKit::kResultOK, byIndex.getValue(&value));
    EXPECT_EQ(2.0f, value) << "starts at its default";
    const struct
    {
        float m_Set, m_Expected;
    } cases[] = {{5.0f, 2.0f}, {-3.0f, 0.0f}, {1.25f, 1.25f}};
    // Values outside 0 to 2 are pulled to the nearer end, 5 to 2 and -3 to 0, with an OK result
    // and no error; 1.25 is kept as it is.
    for (const auto& c : cases)
    {
        ASSERT_EQ(AudioKit::kResultOK, byIndex.setValue(c.m_Set));
        ASSERT_EQ(AudioKit::kResultOK, byIndex.getValue(&value));
        EXPECT_EQ(c.m_Expected, value) << c.m_Set;
    }
    // Set by name and read through the handle found by index: both reach the same parameter, and
    // both ways of setting clamp.
    ASSERT_EQ(AudioKit::kResultOK, engine.setParameterValue("Intensity", 7.0f));
    ASSERT_EQ(AudioKit::kResultOK, byIndex.getValue(&value));
    EXPECT_EQ(2.0f, value);

    // A parameter handle dies with its instance.
    ASSERT_EQ(AudioKit::kResultOK, engine.release());
    Pump(1);
    EXPECT_FALSE(byIndex.isValid());
    EXPECT_EQ(AudioKit::kResultInvalidHandle, byIndex.getValue(&value));
}
// Guards curves whose values leave the float or int range: a choice far
// beyond the last sound plays the last, a curve that overflows between its
// points drives nothing.
TEST_F(ParameterTest, CurvesBeyondTheNumberRangesStayInRange)
{
    BankWriter writer;
    // The fixture's bank is already loaded, so this bank and its event take IDs of their own.
    writer.SetID(MakeID(6));
    const std::vector<int16_t> low = Level(4096, 0.25f), high = Level(4096, 0.5f);
    BankWriter::Event event;
    event.m_Path = "event:/steep";
    event.m_ID = MakeID(60);
    event.m_FirstSound = writer.AddSoundPCM16(low.data(), 4096, 1, kRate);
    writer.AddSoundPCM16(high.data(), 4096, 1, kRate);
    event.m_SoundCount = 2;
    event.m_Loop = true;
    // The default of 1 puts the curve at 3e38, far above what an int can hold, yet the event has
    // two sounds and must play the second.
    BankWriter::Parameter choice{"Choice", 0.0f, 1.0f, 1.0f, kParameterTargetSoundChoice, {{0.0f, 0.0f}, {1.0f, 3e38f}}};
    // The step between the points is 6e38, above the float maximum of about 3.4e38, so
    // interpolating at the default 0.5 overflows. The exact midpoint would be 0, which is silence,
    // so hearing 0.5 below shows that the curve was left out.
    BankWriter::Parameter volume{"Volume", 0.0f, 1.0f, 0.5f, kParameterTargetVolume, {{0.0f, -3e38f}, {1.0f, 3e38f}}};
    event.m_Parameters = {choice, volume};
    writer.AddEvent(event);
    Load(writer, "steep.bank");

    EventInstance steep = Create("event:/steep");
    ASSERT_EQ(AudioKit::kResultOK, steep.start());
    const MixedAudio mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.5f, mixed.At(0, 0)) << "the last sound, at full volume";
}
} // namespace
} // namespace Nuvra::EventAudio::Test
