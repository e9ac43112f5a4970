// Seeds of the event bank reader fuzz target, written with the kit's own
// bank writer: a master bank with a bus tree and a VCA, and a bank of
// events using every flag, parameter target and curve shape.

#include "Tools/Fuzz/BankSeeds.h"

#include "Kits/EventAudio/BankWriter.h"
#include "Tools/Fuzz/SoundSeeds.h"

namespace Nuvra::Fuzz
{
namespace
{
using namespace Nuvra::EventAudio;

constexpr int kSeedRate = 22050;
// At 22050 frames a second this is about 13.6 ms of sound.
constexpr uint32_t kSeedFrames = 300;

// The same n gives the same ID, which is how events, buses and VCAs refer to each other, even from
// one bank to the other.
ID SeedID(uint32_t n)
{
    ID id;
    id.data1 = n;
    id.data4[0] = 0x42;
    return id;
}

bool Write(const std::filesystem::path& path, const BankWriter& writer)
{
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    return WriteSeedFile(path, bytes);
}
} // namespace

// The answer is 0 to 2: each Write adds 1 on success and 0 on failure, and a failed master bank
// does not keep the events bank from being tried.
int WriteBankSeeds(const std::filesystem::path& folder)
{
    int written = 0;
    BankWriter master;
    master.SetID(SeedID(1));
    master.SetMaster(true);
    master.AddBus({"bus:/", SeedID(10), ID(), 1.0f});
    master.AddBus({"bus:/music", SeedID(11), SeedID(10), 0.8f});
    master.AddBus({"bus:/effects", SeedID(12), SeedID(10), 1.0f});
    master.AddVCA({"vca:/music", SeedID(20), {SeedID(11)}});
    master.AddVCA({"vca:/all", SeedID(21), {SeedID(11), SeedID(12)}});
    written += Write(folder / "master", master);

    BankWriter events;
    events.SetID(SeedID(2));
    // Room for 300 stereo frames; the mono sound uses only the first half.
    std::vector<int16_t> pcm(kSeedFrames * 2);
    // Spreads the samples over -10000 to 9999: sample 1 is -9023, and sample 21 wraps round to
    // -9483.
    for (uint32_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t((i * 977) % 20000 - 10000);
    const uint32_t mono = events.AddSoundPCM16(pcm.data(), kSeedFrames, 1, kSeedRate);
    events.AddSoundPCM16(pcm.data(), kSeedFrames, 2, kSeedRate);
    BankWriter::Event event;
    event.m_Path = "event:/shot";
    event.m_ID = SeedID(30);
    event.m_FirstSound = mono;
    event.m_Bus = SeedID(12);
    events.AddEvent(event);
    // The same object is reused, so this event keeps the first sound and the effects bus set for
    // the shot.
    event.m_Path = "event:/engine";
    event.m_ID = SeedID(31);
    // Covers the mono sound and the stereo one added right after it.
    event.m_SoundCount = 2;
    event.m_Loop = true;
    event.m_Is3D = true;
    event.m_FadeOutMs = 5.0f;
    event.m_SustainMs = 3.0f;
    event.m_MinDistance = 1.0f;
    event.m_MaxDistance = 30.0f;
    BankWriter::Parameter volume{"Intensity", 0.0f, 1.0f, 0.5f, kParameterTargetVolume, {{0, 0}, {1, 1}}};
    BankWriter::Parameter pitch{"Speed", -1.0f, 1.0f, 0.0f, kParameterTargetPitch, {{-1, 0.5f}, {1, 2}}};
    // Two points share position 1, which makes a step from 0 to 1 there instead of a slope.
    BankWriter::Parameter choice{"Surface", 0.0f, 2.0f, 0.0f, kParameterTargetSoundChoice, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}};
    event.m_Parameters = {volume, pitch, choice};
    events.AddEvent(event);
    written += Write(folder / "events", events);
    return written;
}
} // namespace Nuvra::Fuzz
