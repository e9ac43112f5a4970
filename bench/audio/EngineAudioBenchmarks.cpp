// The engine's audio layer against plain loops over the same data, in the
// same run as the kit's benchmarks:
//   SourcesUpdate3D/Engine: AudioSource::UpdateChannels3D of 256 playing
//     sources whose four distance curves have four keys each (it also writes
//     the channel wrappers' 3D parameters, pan level, spread, reverb and
//     volume to the kit);
//   SourcesUpdate3D/PlainLoop: the same listener distances and the same
//     four curve lookups written into an array.
//   SoundManagerUpdate/Engine: SoundManager::Update with 256 live channel
//     wrappers and 64 sounds still opening;
//   SoundManagerUpdate/PlainLoop: isPlaying on the same 256 kit channels.
// The manager writes into a scratch WAV file, never a sound device.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFileHooks.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Audio/RegisterAudioClasses.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Platform/AudioKit/SoundContainer.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace Nuvra
{
namespace
{
using namespace Nuvra::AudioKit;

// This is one more than the 255 real voices EngineAudio asks for, and well within its 1024 virtual
// ones.
constexpr int kSources = 256;
constexpr int kLoadingSounds = 64;

// A running manager, a listener at the origin and one stored clip.
struct EngineAudio
{
    AudioManager* m_Manager = nullptr;
    std::string m_WavPath;
    std::string m_ClipPath;
    // The last entry points into m_WavPath, so that string must not change once the list is built.
    // Both are members, which keeps the pointers valid for the object's lifetime.
    std::vector<const char*> m_Arguments;
    AudioClip* m_Clip = nullptr;
    GameObject* m_ListenerObject = nullptr;

    EngineAudio()
    {
        // The process id in both file names keeps two runs at the same time from writing over each
        // other's files.
        m_WavPath = "/tmp/nuvra-bench-audio-" + std::to_string(getpid()) + ".wav";
        m_Arguments = {"bench", "-audiowav", m_WavPath.c_str()};
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
        m_Manager = static_cast<AudioManager*>(
            ProduceObject(ClassIDs::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        // The command line and the voice counts are in place before AwakeAfterLoad, so the manager
        // wakes with them.
        m_Manager->GetSettings().m_RealVoiceCount = 255;
        m_Manager->GetSettings().m_VirtualVoiceCount = 1024;
        m_Manager->AwakeAfterLoad();

        SoundContainerWriter writer;
        // One second of a constant level is enough, as the benchmarks time bookkeeping and not the
        // signal. The rate, channel count and length in the description below must agree with
        // these 48000 mono samples.
        std::vector<int16_t> samples(48000, 1000);
        writer.AddPCM16(samples.data(), 48000, 1, 48000);
        std::vector<uint8_t> bytes;
        writer.Finish(bytes);
        m_ClipPath = GetAudioFileRoots().back() + "/nuvra-bench-clip-" + std::to_string(getpid()) + ".nvsc";
        // The temporary stream is closed at the end of this statement, so the whole container is
        // on disk before the clip is pointed at it.
        std::ofstream(m_ClipPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        m_Clip = static_cast<AudioClip*>(ProduceObject(ClassIDs::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
        SampleClip::Description description;
        description.m_Frequency = 48000;
        description.m_Channels = 1;
        description.m_Length = 1.0f;
        description.m_Resource.m_Source = m_ClipPath.c_str();
        // This is the size of the finished container, not the 96000 bytes of samples put into it.
        description.m_Resource.m_Size = bytes.size();
        m_Clip->SetDescription(description);
        m_ListenerObject = CreateGameObject("Listener", "Transform", "AudioListener", nullptr);
    }
    ~EngineAudio()
    {
        // Tear-down reverses the set-up: the listener and the clip go while the manager still
        // exists, and the files are removed last, when neither the manager nor the clip is left to
        // use them.
        DestroyObjectChecked(m_ListenerObject, true);
        DestroySingleObject(m_Clip);
        DestroySingleObject(m_Manager);
        std::remove(m_WavPath.c_str());
        std::remove(m_ClipPath.c_str());
    }
};

// Key times ascend from 0 to 1 because the curves are read at distance divided by maximum
// distance, not at seconds.
void FourKeys(AnimationCurve& curve, float a, float b, float c, float d)
{
    const Keyframe keys[4] = {Keyframe(0.0f, a), Keyframe(0.3f, b), Keyframe(0.6f, c), Keyframe(1.0f, d)};
    curve.Assign(keys, keys + 4);
}

// A grid 16 wide with steps of 3, one unit above the listener. Source 37 lands at (15, 1, 6).
// Distances run from 1 to about 63.6, so no source sits on the listener or beyond the maximum
// distance of 100.
Vector3f SourcePosition(int i)
{
    return Vector3f(float(i % 16) * 3.0f, 1.0f, float(i / 16) * 3.0f);
}

// SourcesPlain repeats these values in the same order; change both together or the two cases
// evaluate different curves.
void FillCurves(AudioSource& source)
{
    FourKeys(source.GetRolloffCurve(), 1.0f, 0.6f, 0.2f, 0.0f);
    FourKeys(source.GetSpatialBlendCurve(), 1.0f, 0.8f, 0.7f, 0.5f);
    FourKeys(source.GetSpreadCurve(), 0.0f, 0.2f, 0.4f, 0.6f);
    FourKeys(source.GetReverbZoneMixCurve(), 1.0f, 0.9f, 0.8f, 0.5f);
}

void SourcesEngine(benchmark::State& state)
{
    // Declared first and so destroyed last: the sources are destroyed at the end of the function,
    // while the manager and clip they use still exist.
    EngineAudio audio;
    std::vector<GameObject*> objects;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSources; ++i)
    {
        GameObject* go = CreateGameObject("Source", "Transform", nullptr);
        go->GetTransform().SetPosition(SourcePosition(i));
        go->AddComponentByName("AudioSource", nullptr);
        auto* source = static_cast<AudioSource*>(go->QueryComponentExactClass(ClassIDs::AudioSource));
        // The custom mode goes with the roll-off curve that FillCurves sets, and 100 matches
        // maxDistance in SourcesPlain.
        source->SetRolloffMode(AudioSource::kRolloffCustom);
        source->SetMaxDistance(100.0f);
        FillCurves(*source);
        source->SetAudioClip(audio.m_Clip);
        // The clip lasts one second, so without looping the sources could run out during a longer
        // measurement.
        source->SetLoop(true);
        source->Play();
        objects.push_back(go);
        sources.push_back(source);
    }
    audio.m_Manager->Update();
    int live = 0;
    for (AudioSource* source : sources)
        live += source->GetMainChannel().Get() != nullptr;
    // A source without a channel would make the update look cheaper than it is. After
    // SkipWithError the timed loop runs no iterations, and the objects are still destroyed below.
    if (live != kSources)
        state.SkipWithError("not every source plays");
    for (auto _ : state)
        for (AudioSource* source : sources)
            source->UpdateChannels3D();
    for (GameObject* go : objects)
        DestroyObjectChecked(go, true);
}

void SourcesPlain(benchmark::State& state)
{
    std::vector<Vector3f> positions;
    // Each source has its own four curves, as on the engine side. Source i owns curves 4 * i to 4
    // * i + 3 and results 5 * i to 5 * i + 4; for source 2 that is curves 8 to 11 and results 10
    // to 14.
    std::vector<AnimationCurve> curves(4 * kSources);
    for (int i = 0; i < kSources; ++i)
    {
        positions.push_back(SourcePosition(i));
        FourKeys(curves[4 * i], 1.0f, 0.6f, 0.2f, 0.0f);
        FourKeys(curves[4 * i + 1], 1.0f, 0.8f, 0.7f, 0.5f);
        FourKeys(curves[4 * i + 2], 0.0f, 0.2f, 0.4f, 0.6f);
        FourKeys(curves[4 * i + 3], 1.0f, 0.9f, 0.8f, 0.5f);
    }
    const Vector3f listener(0.0f, 0.0f, 0.0f);
    const float maxDistance = 100.0f;
    std::vector<float> out(5 * kSources);
    for (auto _ : state)
    {
        for (int i = 0; i < kSources; ++i)
        {
            const float distance = Magnitude(positions[i] - listener);
            // Source 37 is about 16.2 away, so t is about 0.162 and each curve is read between its
            // keys at 0 and 0.3.
            const float t = distance / maxDistance;
            out[5 * i] = distance;
            for (int c = 0; c < 4; ++c)
                out[5 * i + 1 + c] = EvaluateAnimationCurve(curves[4 * i + c], t);
        }
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler treat the results as read, so the stores of each iteration are really
        // carried out.
        benchmark::ClobberMemory();
    }
}

void SoundManagerEngine(benchmark::State& state)
{
    EngineAudio audio;
    SoundManager& sounds = *audio.m_Manager->GetSoundManager();
    // Opened without kModeNonBlocking, so the sound can give out channels at once. This handle and
    // the vectors below are declared after audio and are therefore destroyed before its manager.
    SoundHandle loaded = sounds.GetHandle(audio.m_Clip->GetResource(), 0, kModeSoftware | kModeCreateSample, 0,
                                          audio.m_Clip, false);
    std::vector<SoundChannel> channels;
    for (int i = 0; i < kSources; ++i)
        channels.push_back(loaded.CreateChannel(true));
    // Non-blocking opens finish only in the kit's update, which the loop
    // never runs: they stay opening.
    std::vector<SoundHandle> opening;
    for (int i = 0; i < kLoadingSounds; ++i)
        opening.push_back(sounds.GetHandle(audio.m_Clip->GetResource(), 0,
                                           kModeSoftware | kModeCreateSample | kModeNonBlocking, 0, audio.m_Clip, true));
    // Checks that all 256 channels and 64 pending opens are registered before timing starts, since
    // Update is meant to be measured over exactly that load.
    if (sounds.GetChannelCount() != size_t(kSources) || sounds.GetLoadingCount() != size_t(kLoadingSounds))
        state.SkipWithError("the scene is not as described");
    for (auto _ : state)
        sounds.Update();
}

void SoundManagerPlain(benchmark::State& state)
{
    EngineAudio audio;
    SoundHandle loaded = audio.m_Manager->GetSoundManager()->GetHandle(
        audio.m_Clip->GetResource(), 0, kModeSoftware | kModeCreateSample, 0, audio.m_Clip, false);
    // The wrappers are kept next to the raw pointers so that the kit channels are still held while
    // the loop queries them. There are no pending opens here, so this side covers only the channel
    // query.
    std::vector<SoundChannel> wrappers;
    std::vector<Channel*> channels;
    for (int i = 0; i < kSources; ++i)
    {
        wrappers.push_back(loaded.CreateChannel(true));
        channels.push_back(wrappers.back()->GetFMODChannel());
    }
    for (auto _ : state)
    {
        int playing = 0;
        for (Channel* channel : channels)
        {
            bool isPlaying = false;
            channel->isPlaying(&isPlaying);
            playing += isPlaying;
        }
        benchmark::DoNotOptimize(playing);
    }
}
} // namespace

// Outside the unnamed namespace because main, in another source file, calls it. Classes are
// registered before InitializeClasses, and the message table is built last, after the message
// handler exists and the audio classes have done their own set-up.
void SetUpEngineAudioBenchmarks()
{
    RegisterEngineClasses();
    RegisterScriptingClasses();
    RegisterAudioClasses();
    // The script filter benchmark's managed classes and the audio bindings,
    // before its runtime starts.
    NuvraEngine::RegisterScriptingApiClasses();
    InstallAudioBindings();
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
    GameObject::InitializeClass();
    CreateMessageHandler();
    AudioListener::InitializeClass();
    AudioSource::InitializeClass();
    BuildMessageTable();
}
} // namespace Nuvra

// These macros register the cases during static initialisation, but the functions first run from
// main, after SetUpEngineAudioBenchmarks. The shared text before the slash pairs each engine case
// with its loop, and main passes PlainLoop as a reference name.
BENCHMARK(Nuvra::SourcesEngine)->Name("SourcesUpdate3D/Engine");
BENCHMARK(Nuvra::SourcesPlain)->Name("SourcesUpdate3D/PlainLoop");
BENCHMARK(Nuvra::SoundManagerEngine)->Name("SoundManagerUpdate/Engine");
BENCHMARK(Nuvra::SoundManagerPlain)->Name("SoundManagerUpdate/PlainLoop");
