// The script filter path against a native one, in the same run as the
// kit's benchmarks:
//   ScriptFilter1024/Engine: the filter DSP's read callback over 1024 stereo
//     frames with a script whose OnAudioFilterRead does nothing: the block
//     copied into the managed array, the managed call, the array copied out
//     (on the main thread, as the pumped outputs mix);
//   ScriptFilter1024/PlainLoop: the same copy in and out around a native
//     no-op filter called through a function pointer.
// The standing managed array is sized for the widest channel layout the kit
// takes (8 input channels), so a stereo block of 1024 frames gets a fresh
// array every call. ScriptFilterStanding/Engine and /PlainLoop run the same
// pair over 4096 stereo frames, the standing array's length, to show the
// path without that allocation.
// The manager writes into a scratch WAV file, never a sound device.

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr unsigned int kFrames = 1024;
constexpr int kChannels = 2;

class BenchAudioFilter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BenchAudioFilter, NuvraEngine::ScriptBehaviour)
    void OnAudioFilterRead(System::ArrayOf<float>* data, int32_t) { benchmark::DoNotOptimize(data); }
};
VORPEX_BEGIN_CLASS(BenchAudioFilter, "Bench", "BenchAudioFilter", "BenchAudio.dll", kTypeAttributePublic)
    VORPEX_METHOD(OnAudioFilterRead)
VORPEX_END_CLASS()

// The runtime started once for the program, with the test image open.
void StartScriptsOnce()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    BenchAudioFilter::VorpexClass();
    StartScriptingRuntimeForDataFolder("/nonexistent/Data");
    const char* images[] = {NuvraEngine::kEngineImageName, "BenchAudio.dll"};
    OpenScriptAssemblies(images, 2);
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    SetManagerInTable(kScriptAssemblyManagerIndex,
                      ProduceObject(ClassIDs::ScriptAssemblyManager, 0, kMemBaseObject, kCreateObjectDefault));
    InitializeBehaviourManagers();
}

using NativeFilter = void (*)(float* data, int length, int channels);
__attribute__((noinline)) void NoOpFilter(float* data, int, int)
{
    benchmark::DoNotOptimize(data);
}

template <unsigned int frames> void ScriptFilterEngine(benchmark::State& state)
{
    StartScriptsOnce();
    const std::string wav = "/tmp/nuvra-bench-filter-" + std::to_string(getpid()) + ".wav";
    const char* arguments[] = {"bench", "-audiowav", wav.c_str()};
    SetupCommandLine(3, arguments);
    auto* manager =
        static_cast<AudioManager*>(ProduceObject(ClassIDs::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
    // Blocks of 1024 frames: the script's stereo block is the standing array.
    manager->GetSettings().m_DSPBufferSize = kFrames;
    manager->AwakeAfterLoad();
    SetAudioModule(new AudioModule());
    GameObject* gameObject = CreateGameObjectWithTransform("Filter");
    auto* script = static_cast<ScriptBehaviour*>(
        gameObject->AddComponent(ClassIDs::ScriptBehaviour, BenchAudioFilter::VorpexClass(), nullptr));
    void* dsp = script != nullptr ? script->GetAudioFilterDSP() : nullptr;
    if (dsp == nullptr)
        state.SkipWithError("no filter DSP");
    std::vector<float> in(frames * kChannels, 0.25f);
    std::vector<float> out(in.size());
    AudioKit::DSPState dspState;
    dspState.instance = static_cast<AudioKit::DSP*>(dsp);
    state.counters["standing"] = manager->GetScriptBufferManager().GetDSPBufferLength();
    const uint64_t skipped = AudioCustomFilter::GetSkippedCallCount();
    for (auto _ : state)
    {
        AudioCustomFilter::ProcessOnMixerThread(&dspState, in.data(), out.data(), frames, kChannels, kChannels);
        benchmark::DoNotOptimize(out.data());
    }
    if (AudioCustomFilter::GetSkippedCallCount() != skipped || out[0] != 0.25f)
        state.SkipWithError("the script did not run");
    DestroyGameObjectHierarchy(*gameObject);
    delete static_cast<AudioModule*>(GetAudioModule());
    SetAudioModule(nullptr);
    DestroySingleObject(manager);
    std::remove(wav.c_str());
}

template <unsigned int frames> void ScriptFilterPlain(benchmark::State& state)
{
    std::vector<float> in(frames * kChannels, 0.25f);
    std::vector<float> out(in.size());
    std::vector<float> scratch(in.size());
    volatile NativeFilter filter = &NoOpFilter;
    for (auto _ : state)
    {
        std::memcpy(scratch.data(), in.data(), sizeof(float) * in.size());
        filter(scratch.data(), static_cast<int>(scratch.size()), kChannels);
        std::memcpy(out.data(), scratch.data(), sizeof(float) * out.size());
        benchmark::DoNotOptimize(out.data());
    }
}
} // namespace
} // namespace Nuvra

BENCHMARK(Nuvra::ScriptFilterEngine<1024>)->Name("ScriptFilter1024/Engine");
BENCHMARK(Nuvra::ScriptFilterPlain<1024>)->Name("ScriptFilter1024/PlainLoop");
BENCHMARK(Nuvra::ScriptFilterEngine<4096>)->Name("ScriptFilterStanding/Engine");
BENCHMARK(Nuvra::ScriptFilterPlain<4096>)->Name("ScriptFilterStanding/PlainLoop");
