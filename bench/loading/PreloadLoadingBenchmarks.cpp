// A background scene load against the synchronous load of the same file:
//   SceneLoad/LoadFile: the persistent manager's LoadFile of a file of 50k
//     game objects and their 50k transforms, integrated and awakened, all on
//     the main thread (the reference, 1.0);
//   SceneLoad/Preload: the same file loaded as an additive scene through
//     the preload manager: read on the loader thread, stepped each frame
//     with the 4 ms budget until done (1 ms of other work between steps).
// Both in wall-clock time. After the table the main thread's time of the
// background load (the sum of its frames' steps) is printed as a multiple
// of the reference, with its longest frame.

#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kGameObjectCount = 50000;
constexpr const char* kSceneName = "level1";
// What the rest of a frame takes between two integration steps.
constexpr useconds_t kRestOfFrameMicroseconds = 1000;

std::string g_ScenePath;

struct MainThreadTotals
{
    // From queueing until the main thread sees the loader thread's half done.
    double m_ReadSeconds = 0;
    double m_Seconds = 0;
    double m_LongestFrame = 0;
    int64_t m_Loads = 0;
    int64_t m_Frames = 0;
};
MainThreadTotals g_Reference;
MainThreadTotals g_Preload;

bool WriteSceneFile()
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<GameObject*> made;
    made.reserve(kGameObjectCount);
    for (int i = 0; i < kGameObjectCount; ++i)
    {
        GameObject* gameObject = CreateGameObject(("GameObject" + std::to_string(i)).c_str(), "Transform", nullptr);
        writer.AddObject(*gameObject, 2 * i + 1);
        writer.AddObject(*gameObject->QueryTransform(), 2 * i + 2);
        made.push_back(gameObject);
    }
    const bool written = writer.WriteToFile(g_ScenePath.c_str());
    for (GameObject* gameObject : made)
        DestroyObjectChecked(gameObject, false);
    GetPersistentManager().SetPathRemap(kSceneName, g_ScenePath.c_str());
    return written;
}

// Every live game object and transform made since the run began goes, and
// every scene but the first.
void DestroyLoaded(const std::set<int32_t>& before)
{
    std::vector<int32_t> loaded;
    for (const auto& [instanceID, object] : GetObjectIDMap())
    {
        if (before.count(instanceID) == 0)
            loaded.push_back(instanceID);
    }
    DestroyObjectsByInstanceIDs(loaded.data(), loaded.size());
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    while (scenes.GetSceneCount() > 1)
        scenes.RemoveScene(scenes.GetSceneAt(scenes.GetSceneCount() - 1));
}

std::set<int32_t> LiveIDs()
{
    std::set<int32_t> ids;
    for (const auto& [instanceID, object] : GetObjectIDMap())
        ids.insert(instanceID);
    return ids;
}

void SceneLoad_LoadFile(benchmark::State& state)
{
    PersistentManager& manager = GetPersistentManager();
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::set<int32_t> before = LiveIDs();
        state.ResumeTiming();
        const double start = GetTimeSinceStartup();
        manager.LoadFile(kSceneName, nullptr, nullptr, -1, true, nullptr);
        manager.IntegrateAllPendingObjects();
        const double seconds = GetTimeSinceStartup() - start;
        state.PauseTiming();
        g_Reference.m_Seconds += seconds;
        g_Reference.m_LongestFrame = std::max(g_Reference.m_LongestFrame, seconds);
        ++g_Reference.m_Loads;
        ++g_Reference.m_Frames;
        manager.UnloadStream(kSceneName, true);
        DestroyLoaded(before);
        state.ResumeTiming();
    }
}

void SceneLoad_Preload(benchmark::State& state)
{
    PreloadManager& preload = GetPreloadManager();
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::set<int32_t> before = LiveIDs();
        state.ResumeTiming();
        const double queued = GetTimeSinceStartup();
        AsyncOperation* load = GetRuntimeSceneManager().LoadSceneAsync("Assets/Bench.scene", kSceneName, "", GUID(),
                                                                       1, kSceneLoadAdditive, true, nullptr);
        bool performed = false;
        while (!load->IsDone())
        {
            if (!performed && static_cast<PreloadManagerOperation*>(load)->GetState() != kPreloadOperationQueued)
            {
                performed = true;
                g_Preload.m_ReadSeconds += GetTimeSinceStartup() - queued;
            }
            const double start = GetTimeSinceStartup();
            preload.UpdateFromMainThread();
            const double frame = GetTimeSinceStartup() - start;
            g_Preload.m_Seconds += frame;
            g_Preload.m_LongestFrame = std::max(g_Preload.m_LongestFrame, frame);
            ++g_Preload.m_Frames;
            // The rest of a frame: the main thread is busy elsewhere.
            if (!load->IsDone())
                usleep(kRestOfFrameMicroseconds);
        }
        state.PauseTiming();
        ++g_Preload.m_Loads;
        AsyncOperation::Release(load);
        DestroyLoaded(before);
        state.ResumeTiming();
    }
}

BENCHMARK(SceneLoad_LoadFile)->Name("SceneLoad/LoadFile")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SceneLoad_Preload)->Name("SceneLoad/Preload")->UseRealTime()->Unit(benchmark::kMillisecond);

void PrintMainThreadTimes()
{
    if (g_Reference.m_Loads == 0 || g_Preload.m_Loads == 0)
        return;
    const double reference = g_Reference.m_Seconds / static_cast<double>(g_Reference.m_Loads);
    const double preload = g_Preload.m_Seconds / static_cast<double>(g_Preload.m_Loads);
    std::printf("\nMain-thread time per load (the reference's is all of it):\n");
    std::printf("  SceneLoad/LoadFile   %9.3f ms  1.00 x LoadFile\n", reference * 1000.0);
    std::printf("  SceneLoad/Preload    %9.3f ms  %.2f x LoadFile, %.1f frames per load, longest frame %.3f ms\n",
                preload * 1000.0, preload / reference,
                static_cast<double>(g_Preload.m_Frames) / static_cast<double>(g_Preload.m_Loads),
                g_Preload.m_LongestFrame * 1000.0);
    std::printf("  the loader thread's half took %.3f ms per load (from queueing)\n",
                g_Preload.m_ReadSeconds * 1000.0 / static_cast<double>(g_Preload.m_Loads));
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    using namespace Nuvra;
    char pattern[] = "/tmp/nuvra_bench_preload_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    g_ScenePath = std::string(pattern) + "/" + kSceneName;
    RuntimeInitialize(argc, argv);
    RegisterEngineClasses();
    ClassRegistry& registry = GetClassRegistry();
    registry.InitializeClasses();
    CreateMessageHandler();
    registry.CallClassInitializeCallbacks();
    InitializeManagerTableClassIDs();
    BuildMessageTable();
    if (GetFileSystem() == nullptr)
        CreateFileSystem();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    CreatePersistentManager();
    GetRuntimeSceneManager().CreateAndActivateScene();
    InstallPreloadBackgroundLoader();

    int result = 1;
    if (WriteSceneFile())
    {
        result = RunBenchmarksWithRatios(argc, argv, {"LoadFile"});
        PrintMainThreadTimes();
    }
    RemovePreloadBackgroundLoader();
    std::remove(g_ScenePath.c_str());
    rmdir(pattern);
    return result;
}
