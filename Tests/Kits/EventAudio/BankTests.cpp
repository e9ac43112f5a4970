// Banks from outside: the reader's checks, loading twice, unloading, load
// order; and the braced ID text parser.

#include "Kits/EventAudio/BankFormat.h"
#include "Tests/Kits/EventAudio/EventAudioTestSupport.h"

#include <cstring>
#include <functional>

namespace Nuvra::EventAudio::Test
{
namespace
{
// The output must change only on success, so each failing case also compares the ID with what it
// held before the call.
TEST(EventAudioIDText, ParsesOnlyBracedHexadecimalGroups)
{
    // A non-zero ID stands in the output beforehand, so a parser that cleared or half filled it on
    // failure would be noticed.
    const ID untouched = MakeID(77);
    const struct
    {
        const char* m_Text;
        Result m_Expected;
    } cases[] = {
        {"{0123abcd-4567-89ef-ABCD-0123456789ef}", AudioKit::kResultOK},
        {"{0123abcd-4567-89ef-ABCD-0123456789e}", AudioKit::kResultInvalidIDText},   // 37 characters
        {"{0123abcd-4567-89ef-ABCD-0123456789eff}", AudioKit::kResultInvalidIDText}, // 39 characters
        {"00123abcd-4567-89ef-ABCD-0123456789ef}", AudioKit::kResultInvalidIDText},  // no opening brace
        {"{0123abcd-4567-89ef-ABCD-0123456789ef)", AudioKit::kResultInvalidIDText},  // no closing brace
        {"{0123abcg-4567-89ef-ABCD-0123456789ef}", AudioKit::kResultInvalidIDText},  // not hexadecimal
        {"{0123abcd-4567-89ef-ABCD+0123456789ef}", AudioKit::kResultInvalidIDText},  // hyphen missing
        {"", AudioKit::kResultInvalidIDText},
    };
    for (const auto& c : cases)
    {
        ID id = untouched;
        EXPECT_EQ(c.m_Expected, ParseID(c.m_Text, &id)) << c.m_Text;
        if (c.m_Expected != AudioKit::kResultOK)
        {
            EXPECT_TRUE(id == untouched) << "output changed for " << c.m_Text;
        }
    }
    // The first three groups are read as whole numbers, while the last two become eight bytes in
    // text order: "ABCD" gives 0xAB, 0xCD, whatever the machine's byte order.
    ID id;
    ASSERT_EQ(AudioKit::kResultOK, ParseID("{0123abcd-4567-89ef-ABCD-0123456789ef}", &id));
    EXPECT_EQ(0x0123abcdu, id.data1);
    EXPECT_EQ(0x4567u, id.data2);
    EXPECT_EQ(0x89efu, id.data3);
    const uint8_t tail[8] = {0xAB, 0xCD, 0x01, 0x23, 0x45, 0x67, 0x89, 0xEF};
    EXPECT_EQ(0, std::memcmp(tail, id.data4, 8));
}

// One looping event with one sound and one parameter of two curve points. The damage cases below
// compute their offsets and out-of-range counts from exactly this content, so adding to it means
// revisiting them.
BankWriter SmallBank()
{
    BankWriter writer;
    writer.SetID(MakeID(3));
    const std::vector<int16_t> level = Level(512, 0.5f);
    BankWriter::Event event;
    event.m_Path = "event:/step";
    event.m_ID = MakeID(30);
    event.m_FirstSound = writer.AddSoundPCM16(level.data(), 512, 1, kRate);
    event.m_Loop = true;
    BankWriter::Parameter parameter;
    parameter.m_Name = "Weight";
    parameter.m_Curve = {{0.0f, 1.0f}, {1.0f, 0.5f}};
    event.m_Parameters = {parameter};
    writer.AddEvent(event);
    return writer;
}

// Copies the bytes rather than casting the pointer, so the offset needs no alignment; the value is
// in the machine's byte order.
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
// Overwrites four bytes in place, so the size stays the same and offsets computed from the good
// bank still hold in the damaged copy.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

class BankTest : public EventAudioTest
{
};

TEST_F(BankTest, DamagedBanksFailAsBadFilesAndLoadNothing)
{
    std::vector<uint8_t> good;
    SmallBank().Finish(good);
    // The header's word at 28 is the string table's size, and the table sits between header and
    // events, so adding the two finds the first event.
    const size_t events = kBankHeaderSize + Get32(good, 28);
    // Holds because the bank has a single event: its parameter record follows directly.
    const size_t parameters = events + kBankEventSize;
    // The sound container ends the file and its size is the header's word at 56, so counting back
    // from the end finds its start without knowing the tables between.
    const size_t sound = good.size() - Get32(good, 56);
    const struct
    {
        const char* m_Name;
        // The lambdas have different types, some capturing the offsets, so std::function gives
        // them one. The captured offsets are copies and never change from case to case.
        std::function<void(std::vector<uint8_t>&)> m_Damage;
    } cases[] = {
        {"truncated header", [](std::vector<uint8_t>& b) { b.resize(kBankHeaderSize - 1); }},
        {"truncated body", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"bad magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"newer version", [](std::vector<uint8_t>& b) { Put32(b, 4, kBankVersion + 1); }},
        {"zero bank ID", [](std::vector<uint8_t>& b) { std::memset(b.data() + 12, 0, 16); }},
        {"huge event count", [](std::vector<uint8_t>& b) { Put32(b, 32, 0xFFFFFFFFu); }},
        {"string size past the end", [](std::vector<uint8_t>& b) { Put32(b, 28, 0x7FFFFFFFu); }},
        {"path offset past the table", [=](std::vector<uint8_t>& b) { Put32(b, events + 16, 0xFFFFFFF0u); }},
        {"path without its end", [=](std::vector<uint8_t>& b) { Put32(b, events + 20, Get32(b, events + 20) + 1); }},
        {"zero event ID", [=](std::vector<uint8_t>& b) { std::memset(b.data() + events, 0, 16); }},
        {"sound beyond the container", [=](std::vector<uint8_t>& b) { Put32(b, events + 24, 1); }},
        {"no sound", [=](std::vector<uint8_t>& b) { Put32(b, events + 28, 0); }},
        {"negative fade", [=](std::vector<uint8_t>& b) {
             const float fade = -1.0f;
             std::memcpy(b.data() + events + 36, &fade, 4);
         }},
        {"parameters beyond the table", [=](std::vector<uint8_t>& b) { Put32(b, events + 72, 2); }},
        {"parameter minimum above maximum", [=](std::vector<uint8_t>& b) {
             const float minimum = 5.0f;
             std::memcpy(b.data() + parameters + 8, &minimum, 4);
         }},
        {"unknown target", [=](std::vector<uint8_t>& b) { Put32(b, parameters + 20, 9); }},
        {"curve beyond the points", [=](std::vector<uint8_t>& b) { Put32(b, parameters + 28, 3); }},
        {"sound payload past the container", [=](std::vector<uint8_t>& b) { Put32(b, sound + 16 + 28, 0x10000000u); }},
        {"container magic", [=](std::vector<uint8_t>& b) { b[sound] = 'X'; }},
    };
    for (const auto& c : cases)
    {
        // Every case starts from a fresh copy, so a failure comes from that case's damage alone.
        std::vector<uint8_t> bytes = good;
        c.m_Damage(bytes);
        const std::string path = ScratchPath("damaged.bank");
        AudioKit::Test::WriteFile(path, bytes);
        // The same path is recorded once per case; TearDown ignores the result of removing a file
        // that is already gone.
        m_Files.push_back(path);
        // A non-null pointer that is never followed: the check for nullptr below then proves that
        // the failing load itself cleared the output.
        Bank* bank = reinterpret_cast<Bank*>(this);
        EXPECT_EQ(AudioKit::kResultBadFile, m_Events->loadBankFile(path.c_str(), &bank)) << c.m_Name;
        EXPECT_EQ(nullptr, bank) << c.m_Name;
        // The event's path must not be found either, which shows that a failed load leaves nothing
        // of the bank registered.
        EventDescription* description = nullptr;
        EXPECT_EQ(AudioKit::kResultEventNotFound, m_Events->getEvent("event:/step", &description)) << c.m_Name;
    }
    // The undamaged bank loads after all of them.
    EXPECT_NE(nullptr, Load(SmallBank(), "good.bank"));
}

TEST_F(BankTest, LoadTwiceUnloadAndMissingFiles)
{
    Bank* bank = Load(SmallBank(), "small.bank");
    ASSERT_NE(nullptr, bank);
    Bank* again = nullptr;
    // The second file has another name but the same bank ID and content, so a new name does not
    // make it a new bank. The call fails, yet still hands back the bank that is already loaded.
    EXPECT_EQ(AudioKit::kResultBankAlreadyLoaded, m_Events->loadBankFile(WriteBank(SmallBank(), "copy.bank").c_str(), &again));
    EXPECT_EQ(bank, again);
    Bank* missing = nullptr;
    EXPECT_EQ(AudioKit::kResultFileNotFound, m_Events->loadBankFile(ScratchPath("absent.bank").c_str(), &missing));

    EventInstance step = Create("event:/step");
    ASSERT_EQ(AudioKit::kResultOK, step.start());
    MixedAudio mixed = Pump(1);
    EXPECT_FLOAT_EQ(0.5f, mixed.At(0, 0));

    // Unloading invalidates the handle at once, without an update in between.
    ASSERT_EQ(AudioKit::kResultOK, m_Events->unloadBank(bank));
    EXPECT_FALSE(step.isValid());
    // The pumped audio covers everything since the start, so the block mixed after the unload
    // begins at kBlock. The event loops, so silence there can only come from the unload and not
    // from the sound's end.
    mixed = Pump(1);
    for (uint32_t frame = kBlock; frame < 2 * kBlock; ++frame)
        ASSERT_EQ(0.0f, mixed.At(frame, 0)) << "an unloaded bank's instances stop";
    // The pointer is stale by now; unloading it again answers with an error.
    EXPECT_EQ(AudioKit::kResultBankNotLoaded, m_Events->unloadBank(bank));
    EventDescription* description = nullptr;
    EXPECT_EQ(AudioKit::kResultEventNotFound, m_Events->getEvent("event:/step", &description));
    EXPECT_STREQ("The bank is already loaded.", AudioKit::ErrorText(AudioKit::kResultBankAlreadyLoaded));
}

TEST(EventAudioCurve, PiecewiseLinearHeldAtItsEnds)
{
    // Two points share x = 1, which makes a step: just below it 0.999 gives 1 + 0.999 * 2 = 2.998,
    // and at exactly 1 the later point wins with 10. Past the step, x = 2 is halfway from 10 to 0
    // and gives 5.
    const CurvePoint curve[] = {{0.0f, 1.0f}, {1.0f, 3.0f}, {1.0f, 10.0f}, {3.0f, 0.0f}};
    const struct
    {
        float m_X, m_Y;
    } cases[] = {{-5.0f, 1.0f}, {0.5f, 2.0f}, {0.999f, 2.998f}, {1.0f, 10.0f}, {2.0f, 5.0f}, {9.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.m_Y, EvaluateCurve(curve, 4, c.m_X, -1.0f), 1e-5f) << c.m_X;
    // With no points there is nothing to interpolate, so the last argument comes back unchanged.
    EXPECT_EQ(-1.0f, EvaluateCurve(curve, 0, 0.5f, -1.0f));
}
} // namespace
} // namespace Nuvra::EventAudio::Test
