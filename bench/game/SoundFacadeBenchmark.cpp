// bench_game_audio: the sound facade on the game's own banks, in an arena
// child process whose event kit mixes into a WAV sink. 10,000 refused
// plays of each kind (effects level 0, a disabled sound, a path throttled
// by an earlier play) through the facade, against the same gate tests in a
// plain loop over a struct and a std::unordered_map, with the managed bytes
// each refused play allocates; and 1,000 one-shots through the facade
// (gates, create, start, release), against the same create, start and
// release made directly on the integration's wrappers. Each is timed on the
// steady clock; the fastest of several runs is kept.
//
//   build/default/bench/game/bench_game_audio [repeats]

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundEvent.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/Game/GameArena.h"
#include "Tests/Support/Game/GameTrace.h"
#include "bench/game/ArenaBenchMain.h"

#include <gc/gc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using Game::SoundEvent;
using Game::SoundPlayback;
using Game::Testing::GameArena;
using Nuvra::Vorpex::NewString;

constexpr int kRefused = 10000;
constexpr int kOneShots = 1000;
// One-shots are started in batches with the frames between that their
// tones last, so the kit reclaims the released instances as a game's frames
// would (the WAV sink pumps the mix with the virtual clock).
constexpr int kBatch = 10;
constexpr int kFramesBetween = 10;
constexpr const char* kPath = "event:/UI/Click";
int s_Repeats = 5;

// Held in static data, where the collector sees them.
SoundEvent* s_Plain = nullptr;
SoundEvent* s_Disabled = nullptr;
SoundEvent* s_Throttled = nullptr;
System::String* s_Path = nullptr;

using Clock = std::chrono::steady_clock;
double Nanoseconds(Clock::time_point start) { return std::chrono::duration<double, std::nano>(Clock::now() - start).count(); }

SoundEvent* MakeSound()
{
    SoundEvent* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(kPath);
    sound->lastPlayTime = -100.0f;
    return sound;
}

// The plain reference of the gates a refused play passes.
struct PlainSound
{
    const std::string* path;
    bool disabled;
    bool throttleByPath;
    float minRepeatInterval;
};

struct PlainGates
{
    float effectsLevel;
    std::unordered_map<std::string, float> throttle;
};

bool PlainPlay(PlainGates& gates, const PlainSound& given, float now)
{
    // The compiler may not fold the loop over a sound it knows.
    const PlainSound* opaque = &given;
    asm volatile("" : "+r"(opaque) : : "memory");
    const PlainSound& sound = *opaque;
    if (gates.effectsLevel < 0.01f)
        return false;
    if (sound.path == nullptr || sound.disabled)
        return false;
    if (sound.throttleByPath)
    {
        auto found = gates.throttle.find(*sound.path);
        if (found != gates.throttle.end() && found->second + sound.minRepeatInterval > now)
            return false;
        gates.throttle[*sound.path] = now;
    }
    return true;
}

struct Refused
{
    double ns;
    double bytes;
};

template <class Body>
Refused TimeRefused(Body body)
{
    const size_t before = GC_get_total_bytes();
    const Clock::time_point start = Clock::now();
    for (int index = 0; index < kRefused; ++index)
        body();
    const double ns = Nanoseconds(start) / kRefused;
    return {ns, static_cast<double>(GC_get_total_bytes() - before) / kRefused};
}

void Measure(GameArena& arena)
{
    Game::GameAudioManager::InstallServices();
    arena.StepFrames(3);
    Game::GameAudioManager* manager = Game::GameAudioManager::get_Instance();
    arena.Expect(manager != nullptr && manager->volumeControl->loaded,
                 "the main scene's audio manager woke and found both faders");
    if (manager == nullptr || !manager->volumeControl->loaded)
        return;
    Game::VolumeControl* volume = manager->volumeControl;
    s_Plain = MakeSound();
    s_Disabled = MakeSound();
    s_Disabled->disabled = true;
    s_Throttled = MakeSound();
    s_Throttled->throttleByPath = true;
    s_Throttled->minRepeatInterval = 1e6f;
    s_Path = NewString(kPath);

    const std::string path = kPath;
    PlainGates gates{1.0f, {}};
    const PlainSound plain{&path, false, false, 0.0f};
    const PlainSound disabled{&path, true, false, 0.0f};
    const PlainSound throttled{&path, false, true, 1e6f};
    int passed = 0;

    std::vector<double> facade[3], reference[3], bytes[3], oneShots, direct;
    for (int repeat = 0; repeat < s_Repeats; ++repeat)
    {
        // Effects level 0.
        volume->SetSfxLevel(0.0f);
        arena.StepFrames(1);
        Refused r = TimeRefused([] { SoundPlayback::Play(s_Plain, false); });
        facade[0].push_back(r.ns);
        bytes[0].push_back(r.bytes);
        gates.effectsLevel = 0.0f;
        Clock::time_point start = Clock::now();
        for (int index = 0; index < kRefused; ++index)
            passed += PlainPlay(gates, plain, 0.0f);
        reference[0].push_back(Nanoseconds(start) / kRefused);
        volume->SetSfxLevel(1.0f);
        gates.effectsLevel = 1.0f;
        arena.StepFrames(1);

        // A disabled sound.
        r = TimeRefused([] { SoundPlayback::Play(s_Disabled, false); });
        facade[1].push_back(r.ns);
        bytes[1].push_back(r.bytes);
        start = Clock::now();
        for (int index = 0; index < kRefused; ++index)
            passed += PlainPlay(gates, disabled, 0.0f);
        reference[1].push_back(Nanoseconds(start) / kRefused);

        // A path that an earlier play of this sound throttles.
        SoundPlayback::Play(s_Throttled, false);
        r = TimeRefused([] { SoundPlayback::Play(s_Throttled, false); });
        facade[2].push_back(r.ns);
        bytes[2].push_back(r.bytes);
        gates.throttle.clear();
        PlainPlay(gates, throttled, 0.0f);
        start = Clock::now();
        for (int index = 0; index < kRefused; ++index)
            passed += PlainPlay(gates, throttled, 1.0f);
        reference[2].push_back(Nanoseconds(start) / kRefused);
        SoundPlayback::pathThrottle->Clear();
        arena.StepFrames(1);

        // One-shots: through the facade, then straight on the wrappers.
        double facadeNs = 0.0, directNs = 0.0;
        for (int batch = 0; batch < kOneShots / kBatch; ++batch)
        {
            start = Clock::now();
            for (int index = 0; index < kBatch; ++index)
                SoundPlayback::Play(s_Plain, false);
            facadeNs += Nanoseconds(start);
            arena.StepFrames(kFramesBetween);
            start = Clock::now();
            for (int index = 0; index < kBatch; ++index)
            {
                EventAudio::EventInstance* instance = EventAudio::RuntimeManager::CreateInstance(s_Path);
                if (instance == nullptr || !instance->isValid())
                    continue;
                instance->start();
                instance->release();
            }
            directNs += Nanoseconds(start);
            arena.StepFrames(kFramesBetween);
        }
        oneShots.push_back(facadeNs / kOneShots);
        direct.push_back(directNs / kOneShots);
    }
    auto fastest = [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); };
    const char* names[] = {"level", "disabled", "throttled"};
    for (int kind = 0; kind < 3; ++kind)
    {
        char line[128];
        std::snprintf(line, sizeof line, "refused %s %.1f plain %.1f bytes %.2f", names[kind], fastest(facade[kind]),
                      fastest(reference[kind]), *std::max_element(bytes[kind].begin(), bytes[kind].end()));
        Game::Testing::GetGameTrace().Record(line);
    }
    char line[96];
    std::snprintf(line, sizeof line, "oneshot %.1f direct %.1f", fastest(oneShots), fastest(direct));
    Game::Testing::GetGameTrace().Record(line);
    arena.Expect(passed == 0, "no reference gate let a refused play through");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        s_Repeats = std::max(1, std::atoi(argv[1]));
    Game::Testing::ArenaBundle bundle(NUVRA_GAME_CONTENT, "bench-audio");
    if (!ArenaBench::ContentBuilt(bundle))
        return 1;
    // The kit mixes into a WAV file, so released one-shots end and go.
    const std::string wav = (std::filesystem::temp_directory_path() / "bench_game_audio.wav").string();
    GameArena::SetAudioWav(wav);
    const Game::Testing::ArenaRun run = GameArena::Run(bundle.GetPath(), &Measure);
    GameArena::SetAudioWav("");
    std::filesystem::remove(wav);
    int found = 0;
    double oneShot = 0.0, direct = 0.0;
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
    {
        char kind[16];
        double ns = 0.0, plain = 0.0, bytes = 0.0;
        if (const size_t at = line.find("refused "); at != std::string::npos &&
            std::sscanf(line.c_str() + at, "refused %15s %lf plain %lf bytes %lf", kind, &ns, &plain, &bytes) == 4)
        {
            char text[256];
            std::snprintf(text, sizeof text,
                          "refused play (%s), %d plays: %.1f ns per play; the same gates in a plain loop: %.1f ns; "
                          "ratio %.2f; %.2f managed bytes per play",
                          kind, kRefused, ns, plain, plain > 0.0 ? ns / plain : 0.0, bytes);
            lines.push_back(text);
            ++found;
        }
        if (const size_t at = line.find("oneshot "); at != std::string::npos &&
            std::sscanf(line.c_str() + at, "oneshot %lf direct %lf", &oneShot, &direct) == 2)
            ++found;
    }
    if (run.m_ExitCode == 0 && found == 4)
    {
        for (const std::string& text : lines)
            std::printf("%s\n", text.c_str());
        std::printf("one-shot play, %d plays: %.0f ns per play through the facade; create, start and release on the "
                    "integration's wrappers: %.0f ns; ratio %.2f\n",
                    kOneShots, oneShot, direct, direct > 0.0 ? oneShot / direct : 0.0);
        return 0;
    }
    std::fprintf(stderr, "arena run failed (exit %d)\n", run.m_ExitCode);
    for (const std::string& line : run.m_Trace)
        std::fprintf(stderr, "  %s\n", line.c_str());
    for (const std::string& entry : run.m_Log)
        std::fprintf(stderr, "  %s\n", entry.c_str());
    return 1;
}
