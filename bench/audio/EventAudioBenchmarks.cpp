// The event kit against plain channels of the audio kit in the same run:
//   EventMix64/Events: 64 instances of looping events (48 kHz mono, one
//     second each) on two buses under a master bus, both in one VCA, mixed
//     into one 1024-frame block after the event system's update;
//   EventMix64/KitChannels: the same sounds played as plain channels in two
//     channel groups with the same volumes, mixed into one block after the
//     low-level update.

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/SoundContainer.h"
#include "Kits/EventAudio/BankWriter.h"
#include "Kits/EventAudio/EventAudio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
// Plays the same 64 looping voices by two routes, once from a bank file through the event system
// and once as channels wired up by hand, and times an update plus one mixed block for each. Both
// routes share the constants here, the sample generator and the low-level start, so only the way
// the voices reach the mixer differs. Each benchmark builds its own system, starts its voices,
// runs one untimed update, then repeats update and mix before tearing down. Voice numbers, IDs and
// bus order written by WriteBank have to agree with what MixEvents looks up.
constexpr int kRate = 48000;
constexpr unsigned int kBlock = 1024;
constexpr int kInstances = 64;
constexpr uint32_t kFrames = kRate;
// Indexed by voice % 2 on both routes: even voices get 0.7, odd ones 0.4.
constexpr float kBusVolumes[2] = {0.7f, 0.4f};
constexpr float kVCALevel = 0.8f;

std::vector<int16_t> Samples(int voice)
{
    std::vector<int16_t> samples(kFrames);
    // The voice number sets the pitch, so no two sounds hold the same data: voice 0 advances 0.01
    // radians per sample (about 76 Hz), voice 63 advances 0.64 (about 4.9 kHz).
    for (uint32_t i = 0; i < kFrames; ++i)
        samples[i] = int16_t(3000.0 * std::sin(0.01 * (voice + 1) * i));
    return samples;
}

// Distinct n give distinct IDs. The bank takes 1 to 5 for itself, its buses and the VCA, and 100
// to 163 for the events, so a new object needs a number outside both ranges.
EventAudio::ID BenchID(uint32_t n)
{
    EventAudio::ID id;
    id.data1 = n;
    id.data4[0] = 0xBE;
    return id;
}

// Returns a running system the caller must release, or null after releasing the one that failed to
// start. The block size set here is what makes mixBlocks(1) produce 1024 frames, which the item
// counts below rely on.
AudioKit::System* StartLowLevel()
{
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->setOutput(AudioKit::kOutputTypeNoSound);
    system->setDSPBufferSize(kBlock, 2);
    system->setSoftwareChannels(kInstances);
    if (system->init(kInstances, AudioKit::kInitNormal, nullptr) != AudioKit::kResultOK)
    {
        system->release();
        return nullptr;
    }
    return system;
}

// The process ID keeps two runs at the same time from overwriting each other's bank.
std::string BankPath()
{
    return (std::filesystem::temp_directory_path() / ("nuvra-bench-events-" + std::to_string(getpid()) + ".bank"))
        .string();
}

bool WriteBank(const std::string& path)
{
    EventAudio::BankWriter writer;
    writer.SetID(BenchID(1));
    writer.SetMaster(true);
    writer.AddBus({"bus:/", BenchID(2), EventAudio::ID(), 1.0f});
    writer.AddBus({"bus:/a", BenchID(3), BenchID(2), kBusVolumes[0]});
    writer.AddBus({"bus:/b", BenchID(4), BenchID(2), kBusVolumes[1]});
    writer.AddVCA({"vca:/all", BenchID(5), {BenchID(3), BenchID(4)}});
    for (int v = 0; v < kInstances; ++v)
    {
        const std::vector<int16_t> samples = Samples(v);
        EventAudio::BankWriter::Event event;
        event.m_Path = "event:/voice" + std::to_string(v);
        event.m_ID = BenchID(100 + uint32_t(v));
        event.m_FirstSound = writer.AddSoundPCM16(samples.data(), kFrames, 1, kRate);
        event.m_Loop = true;
        // IDs 3 and 4 are the two buses added above, so voice 4 goes to bus:/a and voice 5 to
        // bus:/b.
        event.m_Bus = BenchID(3 + uint32_t(v % 2));
        writer.AddEvent(event);
    }
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file.good();
}

void MixEvents(benchmark::State& state)
{
    const std::string path = BankPath();
    AudioKit::System* lowLevel = StartLowLevel();
    EventAudio::System* events = nullptr;
    EventAudio::System_Create(&events);
    EventAudio::Bank* bank = nullptr;
    // The order matters: the bank must be on disk before it is loaded, and the event system must
    // be initialised on the low-level one first. The first failure stops the rest.
    if (!lowLevel || !WriteBank(path) || events->initialize(lowLevel, kInstances) != AudioKit::kResultOK ||
        events->loadBankFile(path.c_str(), &bank) != AudioKit::kResultOK)
    {
        state.SkipWithError("the event kit did not start");
        // The event system goes first because it runs on the low-level system, which may be null
        // here.
        events->release();
        if (lowLevel)
            lowLevel->release();
        std::remove(path.c_str());
        return;
    }
    const EventAudio::ID vcaID = BenchID(5);
    EventAudio::VCA* vca = nullptr;
    events->getVCAByID(&vcaID, &vca);
    vca->setFaderLevel(kVCALevel);
    for (int v = 0; v < kInstances; ++v)
    {
        EventAudio::EventDescription* description = nullptr;
        events->getEvent(("event:/voice" + std::to_string(v)).c_str(), &description);
        EventAudio::EventInstance instance;
        description->createInstance(&instance);
        instance.start();
        instance.release();
    }
    // Run once outside the timing, as in MixKitChannels, so that work left over from the starts is
    // not charged to the first iteration.
    events->update();
    for (auto _ : state)
    {
        events->update();
        lowLevel->mixBlocks(1);
    }
    // An item is one frame of one voice: 64 * 1024 = 65536 per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * kInstances * kBlock);
    events->release();
    lowLevel->release();
    std::remove(path.c_str());
}

void MixKitChannels(benchmark::State& state)
{
    AudioKit::System* system = StartLowLevel();
    if (!system)
    {
        state.SkipWithError("the kit did not start");
        return;
    }
    AudioKit::SoundContainerWriter writer;
    for (int v = 0; v < kInstances; ++v)
    {
        const std::vector<int16_t> samples = Samples(v);
        writer.AddPCM16(samples.data(), kFrames, 1, kRate);
    }
    std::vector<uint8_t> bytes;
    writer.Finish(bytes);
    AudioKit::CreateSoundExInfo exInfo;
    // A bare memory pointer carries no size, so the length has to come with it.
    exInfo.length = uint32_t(bytes.size());
    exInfo.suggestedSoundType = AudioKit::kSoundTypeContainer;
    AudioKit::Sound* container = nullptr;
    system->createSound(reinterpret_cast<const char*>(bytes.data()),
                        AudioKit::kModeOpenMemory | AudioKit::kModeCreateSample, &exInfo, &container);
    AudioKit::ChannelGroup* master = nullptr;
    AudioKit::ChannelGroup* groups[2] = {};
    system->createChannelGroup("bus:/", &master);
    for (int g = 0; g < 2; ++g)
    {
        system->createChannelGroup("bus", &groups[g]);
        master->addGroup(groups[g]);
        // The channel groups have no VCA above them, so its level is multiplied in: 0.7 * 0.8 =
        // 0.56 and 0.4 * 0.8 = 0.32.
        groups[g]->setVolume(kBusVolumes[g] * kVCALevel);
    }
    for (int v = 0; v < kInstances; ++v)
    {
        AudioKit::Sound* sound = nullptr;
        // Subsound v is voice v because the writer received the sounds in that order.
        container->getSubSound(v, &sound);
        AudioKit::Channel* channel = nullptr;
        // Started paused, so that the group and the loop mode are in place before the voice is
        // mixed.
        system->playSound(AudioKit::kChannelFree, sound, true, &channel);
        channel->setChannelGroup(groups[v % 2]);
        channel->setMode(AudioKit::kModeLoopNormal | AudioKit::kMode2D);
        channel->setPaused(false);
    }
    system->update();
    for (auto _ : state)
    {
        system->update();
        system->mixBlocks(1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kInstances * kBlock);
    system->release();
}

BENCHMARK(MixEvents)->Name("EventMix64/Events");
BENCHMARK(MixKitChannels)->Name("EventMix64/KitChannels");
} // namespace
} // namespace Nuvra
