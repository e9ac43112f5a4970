// The player's start-up, frames and shutdown through the shell's entry
// points, each run in a child process of its own (start-up happens once per
// process): a test stands in for the shell, with the stand-in device, over
// a Data folder the data writer builds from the sample content. The suite
// counts as threaded: the deletion, read and worker threads run in each child.

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RuntimeScene.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Meshes/SpeedTreeWind.h"
#include "Runtime/Meshes/TerrainStartupData.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Runtime/Player/Startup/StartupChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{

TEST_F(PlayerStartupThreaded, RunsTheSampleForAHundredFramesAndShutsDown)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartEngine(*s_Bundle);
            RuntimeSceneManager& scenes = GetRuntimeSceneManager();
            checks.Expect(scenes.GetActiveScene() != nullptr && scenes.GetActiveScene()->IsLoaded(),
                          "the first scene is loaded and active");
            dynamic_array<int32_t> gameObjects(kMemTempAlloc);
            FindAllObjectIDsOfClass(ClassIDs::GameObject, gameObjects, false);
            checks.Expect(!gameObjects.empty(), "the first scene's game objects exist");
            checks.Expect(HasThread("BatchDeleteObje"), "the deletion thread runs after start-up");
            checks.Expect(HasThread("AsyncReadManage"), "the read thread runs after start-up");
            checks.Expect(HasThread("NuvraPreload"), "the first scene was read on the loader thread");
            checks.Expect(Shader::GetClearShader() != nullptr && Shader::GetErrorShader() != nullptr &&
                              Shader::GetDefaultParsedShader() == Shader::GetErrorShader()->GetParsedShader() &&
                              Shader::GetDefaultParsedShader() != nullptr,
                          "graphics start-up made the built-in shaders, the error shader the default");
            // nuvra_DeltaTime's y is 1/dt with dt at least 0.005: written values are never 0.
            checks.Expect(GetGfxDevice().GetBuiltinParamValues().m_Vectors[FindBuiltinVector("nuvra_DeltaTime")].y > 0,
                          "graphics start-up wrote the time values");
            for (int frame = 0; frame < 100; ++frame)
                checks.Expect(EnginePlayerLoop(), "no frame ends the engine");
            checks.Expect(GetTimeManager().GetFrameCount() == 100, "the time manager counted 100 frames");
            checks.Expect(GetPlayerLoopFrameCount() == 100, "the loop completed 100 frames");
            checks.Expect(IsFirstPresentDone(), "frames were presented");
            EngineCleanup();
            checks.Expect(!HasThread("BatchDeleteObje"), "the deletion thread is gone after shutdown");
            checks.Expect(!HasThread("AsyncReadManage"), "the read thread is gone after shutdown");
            checks.Expect(!HasThread("NuvraPreload"), "the loader thread is gone after shutdown");
            checks.Expect(!IsRuntimeInitialized(), "the runtime is cleaned up");
            checks.Expect(!HasBuiltinResourceQuery() && Shader::GetDefaultParsedShader() == nullptr,
                          "shutdown released the default shader and the built-in shaders");
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "Initialize engine version: 5\\.6\\.7f1\n(.|\n)*RESULT ok");
}

TEST_F(PlayerStartupThreaded, FailuresStopStartUpWithTheirLineAndExitCodeOne)
{
    // No global managers file: nothing is loaded and the shell's line follows.
    const std::string empty = CopyOfBundle("empty");
    std::filesystem::remove(empty + "/Data/globalgamemanagers");
    EXPECT_EXIT(StartEngine(empty), ::testing::ExitedWithCode(1),
                "^No GlobalGameManagers file was found, quitting player!\n   engine intialization failed\n$");

    // No assets file: its PreloadData is missing when graphics start.
    const std::string noAssets = CopyOfBundle("no-assets");
    std::filesystem::remove(noAssets + "/Data/globalgamemanagers.assets");
    EXPECT_EXIT(StartEngine(noAssets), ::testing::ExitedWithCode(1),
                "PlayerInitEngineGraphics: PreloadData is missing\\. It should always be there\\.\n"
                "   gfx intialization failed\n$");
    std::filesystem::remove_all(empty);
    std::filesystem::remove_all(noAssets);
}

TEST_F(PlayerStartupThreaded, FirstSceneLoadsAndTimeStartsAgain)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartEngine(*s_Bundle);
            for (int frame = 0; frame < 5; ++frame)
                EnginePlayerLoop();
            static int s_Completed = 0;
            GetGlobalCallbacks().m_SceneLoadCompleted.Register([] { ++s_Completed; });
            checks.Expect(LoadFirstScene(false) == nullptr, "the synchronous load answers null");
            checks.Expect(s_Completed == 1, "the load ran the scene-load-completed callbacks once");
            checks.Expect(GetTimeManager().GetFrameCount() == 0 && GetTimeManager().GetFrameTime() == 0.0,
                          "time starts again from zero");
            // The frame after a load counts itself but does not advance time.
            EnginePlayerLoop();
            checks.Expect(GetTimeManager().GetFrameCount() == 1 && GetTimeManager().GetFrameTime() == 0.0,
                          "the frame after the load does not advance time");
            AsyncOperation* operation = LoadFirstScene(true);
            checks.Expect(operation != nullptr && !operation->IsDone(), "the asynchronous load answers a queued operation");
            checks.Expect(RunFramesUntilLoaded(operation, [] {}), "frames complete the asynchronous load");
            checks.Expect(s_Completed == 2, "which ran the scene-load-completed callbacks again");
            if (operation != nullptr)
                AsyncOperation::Release(operation);
            EngineCleanup();
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "RESULT ok");
}

// A scene load queued before the first scene, and not yet picked by the
// loader, is cancelled by the first scene's load: it reads as done, its
// scene record goes at once, and the first scene still loads.
void CheckFirstSceneCancelsPendingLoads(const std::string& bundle)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    // With the loader thread stopped a queued load stays unpicked until the
    // next integration step starts the thread again.
    GetPreloadManager().StopLoaderThread();
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    const size_t scenesBefore = scenes.GetSceneCount();
    const EngineString loadPath = JoinPath(GetPlayerDataFolder(), kFirstSceneFileName);
    RuntimeScene* queuedScene = nullptr;
    AsyncOperation* queued = scenes.LoadSceneAsync("Queued", loadPath.c_str(), "", GUID(), 0, kSceneLoadAdditive,
                                                   true, &queuedScene);
    checks.Expect(queued != nullptr && scenes.GetSceneCount() == scenesBefore + 1, "the queued load lists its scene");
    // By handle: the first scene's record may take the freed one's address.
    const int32_t queuedHandle = queuedScene != nullptr ? queuedScene->GetHandle() : 0;
    AsyncOperation* first = LoadFirstScene(true);
    checks.Expect(queued != nullptr && queued->IsDone(), "the queued load is cancelled");
    checks.Expect(scenes.GetSceneByHandle(queuedHandle) == nullptr && scenes.GetSceneCount() == scenesBefore + 1,
                  "its scene record is gone and the first scene's is listed");
    checks.Expect(RunFramesUntilLoaded(first, [] {}), "the first scene loads");
    checks.Expect(scenes.GetActiveScene() != nullptr && scenes.GetActiveScene()->GetName() != "Queued",
                  "the first scene is active");
    if (queued != nullptr)
        AsyncOperation::Release(queued);
    if (first != nullptr)
        AsyncOperation::Release(first);
    EngineCleanup();
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, FirstSceneLoadCancelsTheLoadsQueuedBeforeIt)
{
    EXPECT_EXIT(CheckFirstSceneCancelsPendingLoads(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}

// Names only the terrain interns, one from each group after the first:
// each later group's ids lie above the earlier ones'.
bool TerrainGroupsInternInOrder()
{
    const auto idOf = [](const char* name) {
        for (int32_t i = 0; i < kTerrainStartupPropertyCount; ++i)
            if (std::strcmp(GetTerrainStartupPropertyName(i), name) == 0)
                return GetTerrainStartupPropertyId(i);
        return kShaderPropertyNone;
    };
    const char* const ordered[] = {"_maxDistanceSqr", "_WaveAndDistance", "_Splat0", "_Smoothness3",
                                   "_Wind", "_TerrainTreeLightDirections0", "_TreeBillboardDistances"};
    for (size_t i = 1; i < sizeof(ordered) / sizeof(ordered[0]); ++i)
        if (!(idOf(ordered[i - 1]) < idOf(ordered[i])))
            return false;
    return true;
}

// The terrain renderers' start-up data exists while the engine runs.
TEST_F(PlayerStartupThreaded, TerrainStartupDataLivesFromStartUpToShutdown)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartEngine(*s_Bundle);
            PoolAllocator* pool = GetQuadTreeNodeRendererPool();
            checks.Expect(pool != nullptr && pool->GetBlockSize() == 264, "the QuadTreeNodeRenderer pool exists");
            bool interned = true;
            for (int32_t i = 0; i < kTerrainStartupPropertyCount; ++i)
            {
                const int32_t id = GetTerrainStartupPropertyId(i);
                interned = interned && id != kShaderPropertyNone;
                std::fprintf(stderr, "terrain property %s = %d\n", GetTerrainStartupPropertyName(i), id);
            }
            checks.Expect(interned, "every terrain property name is interned");
            checks.Expect(TerrainGroupsInternInOrder(), "the groups intern in order");
            checks.Expect(GetTerrainStartupPropertyId(0) == GetTerrainStartupPropertyId(2) &&
                              GetTerrainStartupPropertyId(0) == GetTerrainStartupPropertyId(35) &&
                              GetTerrainStartupPropertyId(37) == GetTerrainStartupPropertyId(39) &&
                              std::strcmp(GetTerrainStartupPropertyName(39), "_WindQuality") == 0,
                          "the second _MainTex and _WindQuality add nothing");
            bool wind = true;
            for (int32_t i = 0; i < kSpeedTreeWindPropertyCount; ++i)
                wind = wind && std::strcmp(GetShaderPropertyName(GetSpeedTreeWindPropertyId(i)),
                                           GetSpeedTreeWindPropertyName(i)) == 0;
            checks.Expect(wind && GetSpeedTreeWindPropertyId(0) < GetSpeedTreeWindPropertyId(14),
                          "the wind's property names are interned in order");
            checks.Expect(GetTerrainStartupRecord(15) != nullptr, "the 16 records exist");
            EngineCleanup();
            checks.Expect(GetQuadTreeNodeRendererPool() == nullptr && GetTerrainStartupRecord(0) == nullptr,
                          "shutdown freed the pool and the records");
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "terrain property _TreeBillboardDistances = [0-9]+\n(.|\n)*RESULT ok");
}

// The player advances the vegetation wind every frame from its wind hook,
// fed by the wind zones, at the game time of the frame.
TEST_F(PlayerStartupThreaded, WindHookAdvancesTheWindsEveryFrame)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartEngine(*s_Bundle);
            checks.Expect(GetPlayerLoopHooks().speedTreeUpdate != nullptr, "graphics start-up installed the wind hook");
            WindZone zone;
            zone.m_WindMain = 0.6f;
            zone.m_Forward = Vector3f(0.0f, 0.0f, 1.0f);
            AddWindZone(&zone);
            SpeedTreeWind wind;
            for (int32_t i = 0; i < 10; ++i)
                wind.m_Params[i] = 2.0f; // the first oscillator turns at 2 per second at any strength
            SpeedTreeWindManager& manager = *SpeedTreeWindManager::GetPtr();
            manager.AddSharedWind(&wind);
            checks.Expect(EnginePlayerLoop(), "the first frame runs");
            const double firstTime = wind.m_LastTime;
            checks.Expect(firstTime == GetTimeManager().GetCurrentTime(), "the wind advanced to the frame's time");
            for (int frame = 1; frame < 60; ++frame)
            {
                manager.RequestUpdate(&wind);
                checks.Expect(EnginePlayerLoop(), "no frame ends the engine");
            }
            const double lastTime = GetTimeManager().GetCurrentTime();
            checks.Expect(lastTime > firstTime && wind.m_LastTime == lastTime, "the 60th frame advanced the wind");
            const Vector4f vector = wind.m_Outputs[kWindVector];
            checks.Expect(vector.x == 0.0f && vector.y == 0.0f && vector.z == 1.0f && std::fabs(vector.w - 0.6f) < 1e-6f,
                          "_ST_WindVector is the zone's direction and strength");
            const float phase = wind.m_Outputs[kWindGlobal].x;
            checks.Expect(std::fabs(phase - 2.0f * static_cast<float>(lastTime - firstTime)) < 1e-4f,
                          "_ST_WindGlobal.x is the first oscillator's phase over the frames");
            manager.RemoveSharedWind(&wind);
            RemoveWindZone(&zone);
            EngineCleanup();
            checks.Expect(GetPlayerLoopHooks().speedTreeUpdate == nullptr, "shutdown removed the wind hook");
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "RESULT ok");
}

// A quit request set during a frame ends the engine right after it; one set
// and cancelled within the frame leaves it running.
TEST_F(PlayerStartupThreaded, QuitRequestEndsTheEngineAfterItsFrame)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartEngine(*s_Bundle);
            GetPlayerLoopHooks().directorAfterUpdate = [] {
                GetInputManager().SetShouldQuit(true);
                GetInputManager().SetShouldQuit(false);
            };
            checks.Expect(EnginePlayerLoop(), "a cancelled request leaves the engine running");
            GetPlayerLoopHooks().directorAfterUpdate = [] { GetInputManager().SetShouldQuit(true); };
            const bool running = EnginePlayerLoop();
            GetPlayerLoopHooks().directorAfterUpdate = nullptr;
            checks.Expect(!running, "a request ends the engine after the frame");
            checks.Expect(!IsRuntimeInitialized(), "the engine was cleaned up");
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "RESULT ok");
}

// Re-entry from inside a frame is refused and the outer frame completes; a
// frame left by an exception does not keep later frames out.
TEST_F(PlayerStartupThreaded, RecursionGuardRefusesReentryAndIsClearedOnEveryExit)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartEngine(*s_Bundle);
            GetPlayerLoopHooks().textUpdate = [] { PlayerLoop(); };
            const uint32_t before = GetPlayerLoopFrameCount();
            EnginePlayerLoop();
            checks.Expect(GetPlayerLoopFrameCount() == before + 1, "only the outer frame completed");

            GetPlayerLoopHooks().textUpdate = [] { throw std::runtime_error("hook failed"); };
            try
            {
                PlayerLoop();
            }
            catch (const std::runtime_error&)
            {
            }
            GetPlayerLoopHooks().textUpdate = nullptr;
            const uint32_t afterThrow = GetPlayerLoopFrameCount();
            EnginePlayerLoop();
            checks.Expect(GetPlayerLoopFrameCount() == afterThrow + 1, "the next frame runs after an exception");
            EngineCleanup();
            checks.Finish();
        },
        ::testing::ExitedWithCode(0),
        "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively\\. "
        "Please contact Customer Support with a sample project so that we can reproduce the problem and "
        "troubleshoot it\\.(.|\n)*RESULT ok");
}

void CheckRenderingAPIs(const std::string& bundle)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    struct Case
    {
        std::vector<int32_t> m_List;
        int32_t m_MaxCount;
        std::vector<int32_t> m_Expected;
    };
    const Case cases[] = {
        {{1, 21}, 4, {2}},           // only other types: the single default
        {{}, 4, {2}},                // an empty list: the default
        {{16, 11, 8}, 4, {4, 3, 2}}, // Metal, OpenGL ES 3, OpenGL ES 2
        {{16, 11, 8}, 2, {4, 3}},    // only the first two entries examined
        {{16, 11, 8}, 0, {}},        // no room: nothing written, not even the default
    };
    for (const Case& testCase : cases)
    {
        GetBuildSettings().m_GraphicsAPIs.assign(testCase.m_List.begin(), testCase.m_List.end());
        int32_t apis[4] = {-1, -1, -1, -1};
        const int32_t written = EngineSelectRenderingAPI(testCase.m_MaxCount, apis);
        const std::vector<int32_t> got(apis, apis + (written > 0 ? written : 0));
        checks.Expect(got == testCase.m_Expected, "the codes written");
        checks.Expect(apis[testCase.m_Expected.size()] == -1, "nothing beyond the codes written");
    }
    checks.Expect(EngineDisplayLinkFrameRate() == 30, "the display link runs at 30");
    EngineCleanup();
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, RenderingAPIsFromTheBuildsGraphicsList)
{
    EXPECT_EXIT(CheckRenderingAPIs(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}
// The scene's own objects go; objects stored in a file and do-not-save
// objects stay; the unload reports its time.
void CheckUnloadGameScene(const std::string& bundle)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    GameObject* runtimeObject = CreateGameObjectWithTransform("Runtime");
    GameObject* keptObject = CreateGameObjectWithHideFlags("Kept", true, kHideFlagDontSave, nullptr);
    const int32_t runtimeID = runtimeObject->GetInstanceID();
    const int32_t keptID = keptObject->GetInstanceID();
    // A game object stored in a file, as a prefab of an assets file is.
    GameObject* storedObject = CreateGameObjectWithTransform("Stored");
    storedObject->SetIsPersistent(true);
    const int32_t storedID = storedObject->GetInstanceID();
    dynamic_array<int32_t> sceneObjects(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::GameObject, sceneObjects, false);

    UnloadGameScene();
    checks.Expect(ResolveInstanceId(runtimeID) == nullptr, "the scene's own game object is destroyed");
    checks.Expect(ResolveInstanceId(keptID) != nullptr, "the do-not-save game object stays");
    checks.Expect(ResolveInstanceId(storedID) != nullptr, "the stored game object stays");
    dynamic_array<int32_t> left(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::GameObject, left, false);
    checks.Expect(left.size() == 2 && sceneObjects.size() > 3, "the first scene's game objects are destroyed");
    storedObject->SetIsPersistent(false);
    EngineCleanup();
    checks.Finish();
}

// Regression: the player settings' table entry pointed at freed memory after
// the object teardown, and the quit and focus notifications read it.
void CheckManagerTableAfterTeardown(const std::string& bundle)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    checks.Expect(HasManagerInTable(kPlayerSettingsIndex), "the player settings are loaded");
    DestroyAllObjects();
    checks.Expect(!HasManagerInTable(kPlayerSettingsIndex), "the entry is cleared with its object");
    NotifyQuit();
    NotifyApplicationFocus(true);
    EngineCleanup();
    checks.Finish();
}

// The object teardown lets go of the text module's font data and of every
// pooled texture after the scene's game objects are gone and before any
// other object is deleted; by the late teardown callbacks the pooled
// textures no longer exist, and no material holds its shared data after it.
class FontDataWatchingText final : public TextRendering::ITextRendering
{
public:
    void ReleaseFontData() override
    {
        ++m_Releases;
        m_SceneObjectGone = ResolveInstanceId(m_SceneObjectID) == nullptr;
        m_AssetThere = ResolveInstanceId(m_AssetID) != nullptr;
    }
    int32_t m_SceneObjectID = 0;
    int32_t m_AssetID = 0;
    int m_Releases = 0;
    bool m_SceneObjectGone = false;
    bool m_AssetThere = false;
};

struct PooledTextureWatch
{
    int32_t m_FreeID = 0;
    int32_t m_HandedOutID = 0;
    bool m_GoneByLateTeardown = false;
};
PooledTextureWatch s_PooledTextures;

void NotePooledTexturesAtLateTeardown()
{
    s_PooledTextures.m_GoneByLateTeardown = ResolveInstanceId(s_PooledTextures.m_FreeID) == nullptr &&
                                            ResolveInstanceId(s_PooledTextures.m_HandedOutID) == nullptr;
}

void CheckTeardownReleasesFontDataAndPooledTextures(const std::string& bundle)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    static FontDataWatchingText s_Text;
    s_Text.m_SceneObjectID = CreateGameObjectWithTransform("Scene")->GetInstanceID();
    // An object that is no game object: only the deletions after the
    // release take it.
    s_Text.m_AssetID = ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
    SetTextRenderingModule(&s_Text);
    // The stand-in device is not made through the device creation that
    // installs the pool's destroyer.
    InstallTemporaryRenderTextureDestroyer();
    RenderTexture* released = RenderTextureTempPool::GetTempBuffer(32, 32, 0, 0, 0, 0, 1);
    RenderTexture* handedOut = RenderTextureTempPool::GetTempBuffer(16, 16, 0, 0, 0, 0, 1);
    checks.Expect(released != nullptr && handedOut != nullptr, "the pool makes two textures");
    if (released == nullptr || handedOut == nullptr)
        checks.Finish();
    s_PooledTextures.m_FreeID = released->GetInstanceID();
    s_PooledTextures.m_HandedOutID = handedOut->GetInstanceID();
    RenderTextureTempPool::ReleaseTempBuffer(released);
    GetGlobalCallbacks().m_EngineCleanupLate.Register(&NotePooledTexturesAtLateTeardown);
    // The materials' shared data goes with the materials themselves.
    dynamic_array<Object*> materials(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Material, materials, false);
    checks.Expect(!materials.empty(), "the first scene has materials");
    SharedMaterialData* shared =
        materials.empty() ? nullptr : static_cast<Material*>(materials[0])->AcquireSharedData();
    DestroyAllObjects();
    checks.Expect(shared != nullptr && shared->GetRefCount() == 1, "only the test's reference to shared data is left");
    if (shared != nullptr)
        shared->Release(kMemMaterial);
    SetTextRenderingModule(nullptr);
    checks.Expect(s_Text.m_Releases == 1, "the text module releases its font data once");
    checks.Expect(s_Text.m_SceneObjectGone, "after the scene's game objects are destroyed");
    checks.Expect(s_Text.m_AssetThere, "and before the remaining objects are deleted");
    checks.Expect(s_PooledTextures.m_GoneByLateTeardown,
                  "free and handed-out pooled textures go before the late callbacks");
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    checks.Expect(pool != nullptr && pool->m_Free.IsEmpty() && pool->m_HandedOut.empty(),
                  "the pool holds nothing");
    EngineCleanup();
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, TeardownReleasesFontDataAndPooledTexturesBeforeDeletingObjects)
{
    EXPECT_EXIT(CheckTeardownReleasesFontDataAndPooledTextures(*s_Bundle), ::testing::ExitedWithCode(0),
                "RESULT ok");
}

// The quit step of the audio module, and what the quitting scripts could
// still read when it runs (right after "OnApplicationQuit" was sent).
class QuitWatchingAudio final : public IAudio
{
public:
    // The player's own module goes back in place at once: its clean-up
    // deletes whatever the slot holds.
    void Quit() override
    {
        ++m_Quits;
        m_AccelerationAtQuit = GetAcceleration().x;
        SetAudioModule(m_Player);
        if (m_Player != nullptr)
            m_Player->Quit();
    }
    IAudio* m_Player = nullptr;
    int m_Quits = 0;
    float m_AccelerationAtQuit = 0.0f;
};

void CheckQuitComesBeforeTheInputGoes(const std::string& bundle)
{
    ChildChecks checks;
    PlayerStartupStart(bundle);
    static QuitWatchingAudio s_Audio;
    s_Audio.m_Player = GetAudioModule();
    SetAudioModule(&s_Audio);
    EngineSetAcceleration(0.5f, 0.0f, 0.0f, 1.0);
    EngineCleanup();
    checks.Expect(s_Audio.m_Quits == 1, "shutdown runs the audio module's quit step once");
    checks.Expect(s_Audio.m_AccelerationAtQuit == 0.5f, "the input state is still there when the application quits");
    checks.Expect(GetAcceleration().x == 0.0f, "and is cleared by the end of shutdown");
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, TheQuitStepsRunBeforeTheInputStateGoes)
{
    EXPECT_EXIT(CheckQuitComesBeforeTheInputGoes(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}

TEST_F(PlayerStartupThreaded, UnloadGameSceneLeavesStoredAndDoNotSaveObjects)
{
    EXPECT_EXIT(CheckUnloadGameScene(*s_Bundle), ::testing::ExitedWithCode(0),
                "UnloadTime: [0-9]+\\.[0-9]+ ms\n(.|\n)*RESULT ok");
}

TEST_F(PlayerStartupThreaded, NothingReadsThePlayerSettingsOnceTheyAreGone)
{
    EXPECT_EXIT(CheckManagerTableAfterTeardown(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}
// A script that records the application messages it receives and its own destruction.
std::vector<std::string>* g_Received = nullptr;

void Receive(const std::string& text)
{
    if (g_Received != nullptr)
        g_Received->push_back(text);
}

class ApplicationProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ApplicationProbe, NuvraEngine::ScriptBehaviour)
    void OnApplicationQuit()
    {
        Receive("quit");
        // Whatever the handler does to the request, the quit goes on.
        GetInputManager().SetShouldQuit(false);
    }
    // Without their argument: the message-method check refuses a boolean
    // parameter here, so the count and the moment are what is checked.
    void OnApplicationPause() { Receive("pause"); }
    void OnApplicationFocus() { Receive("focus"); }
    void OnDestroy() { Receive("destroy"); }
};

VORPEX_BEGIN_CLASS(ApplicationProbe, "Tests", "ApplicationProbe", "Tests.dll", kTypeAttributePublic)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()

// The shell's start with the probe's script image open, and one probe in the scene.
void StartWithProbe(const std::string& bundle, const char* version = nullptr)
{
    SetConsolePrintHandler(PrintToStandardError);
    const char* const argv[] = {"nuvra-player"};
    EngineInitRuntime(1, argv);
    NuvraEngine::RegisterScriptingApiClasses();
    ApplicationProbe::VorpexClass();
    EngineInitApplicationNoGraphics(bundle.c_str());
    const char* images[] = {NuvraEngine::kEngineImageName, "Tests.dll"};
    OpenScriptAssemblies(images, 2);
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
    if (version != nullptr)
    {
        GetBuildSettings().m_Version = version;
        GetBuildSettings().AwakeAfterLoad(kAwakeDefault);
    }
    InstallRecordingDevice();
    EngineInitApplicationGraphics();
    EngineLoadApplication();
    // The sample has no scripts yet: the script assembly manager, which owns
    // the scripts' class caches, is made here, once the global managers are in.
    SetManagerInTable(kScriptAssemblyManagerIndex,
                      ProduceObject(ClassIDs::ScriptAssemblyManager, 0, kMemBaseObject, kCreateObjectDefault));
    GameObject* gameObject = CreateGameObjectWithTransform("Probe");
    gameObject->AddComponent(ClassIDs::ScriptBehaviour, ApplicationProbe::VorpexClass(), nullptr);
    g_Received = new std::vector<std::string>();
}

void CheckQuitAndPause(const std::string& bundle)
{
    ChildChecks checks;
    StartWithProbe(bundle);
    std::vector<std::string>& received = *g_Received;

    // A pause outside the life-cycle callbacks is told at once.
    EngineSetPause(true);
    checks.Expect(received == std::vector<std::string>{"pause"}, "a direct pause is told at once");
    EngineSetPause(false);
    received.clear();

    // A resign is told by the next frame, once, and its pause says nothing more.
    EngineWillResignActive();
    checks.Expect(received.empty(), "nothing is told before the frame");
    EnginePlayerLoop();
    EngineSetPause(true);
    checks.Expect(received == std::vector<std::string>{"pause"}, "the resign is told in the next frame");
    EngineDidBecomeActive();
    EngineSetPause(false);
    EnginePlayerLoop();
    EnginePlayerLoop();
    checks.Expect(received == (std::vector<std::string>{"pause", "pause"}), "each told once, in its next frame");
    received.clear();

    EngineSetFocus(true);
    checks.Expect(received == std::vector<std::string>{"focus"}, "a current build is told of focus");
    received.clear();

    // Quit: told exactly once, before anything is destroyed.
    EngineCleanup();
    checks.Expect(!received.empty() && received.front() == "quit", "the quit message comes first");
    checks.Expect(std::count(received.begin(), received.end(), "quit") == 1, "the quit message comes once");
    checks.Expect(std::count(received.begin(), received.end(), "destroy") == 1, "the probe is destroyed after it");
    delete g_Received;
    g_Received = nullptr;
    checks.Finish();
}

// Builds made for engine versions up to "2.6.1f3" never hear of focus.
void CheckOldBuildGetsNoFocus(const std::string& bundle)
{
    ChildChecks checks;
    StartWithProbe(bundle, "2.6.1f3");
    EngineSetFocus(true);
    EngineSetFocus(false);
    checks.Expect(g_Received->empty(), "no focus message");
    EngineCleanup();
    delete g_Received;
    g_Received = nullptr;
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, PauseFocusAndQuitReachScriptsAsTheShellAsks)
{
    EXPECT_EXIT(CheckQuitAndPause(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}

TEST_F(PlayerStartupThreaded, AnOldBuildNeverReceivesFocus)
{
    EXPECT_EXIT(CheckOldBuildGetsNoFocus(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}
// Static methods the runtime-initialize-on-load lists name.
class InitProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InitProbe, NuvraEngine::ScriptBehaviour)
    static void EngineBefore() { Receive("engine before"); }
    static void GameBefore() { Receive("game before"); }
    static void EngineAfter() { Receive("engine after"); }
    static void GameAfter() { Receive("game after"); }
    static void Throws()
    {
        Receive("throws");
        Vorpex::RaiseException(System::Exception::VorpexClass(), "initialize failed");
    }
};

VORPEX_BEGIN_CLASS(InitProbe, "Tests", "InitProbe", "Tests.dll", kTypeAttributePublic)
    VORPEX_METHOD(EngineBefore)
    VORPEX_METHOD(GameBefore)
    VORPEX_METHOD(EngineAfter)
    VORPEX_METHOD(GameAfter)
    VORPEX_METHOD(Throws)
VORPEX_END_CLASS()

void CheckInitializeOnLoad(const std::string& bundle)
{
    ChildChecks checks;
    InitProbe::VorpexClass();
    StartWithProbe(bundle);
    std::vector<std::string>& received = *g_Received;
    RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManagerPtr();
    checks.Expect(manager != nullptr && manager->m_BeforeMethodExecutionOrders.empty(), "the sample's lists are empty");
    LoadFirstScene(false);
    // The reload takes the application probe with the old scene; nothing else runs.
    checks.Expect(received == std::vector<std::string>{"destroy"}, "empty lists invoke nothing");
    received.clear();

    // The sample's script assembly manager lists the engine's and the
    // content's images; the probe's joins them, as a project's would.
    if (ScriptAssemblyManager* scripts = GetScriptAssemblyManager())
    {
        dynamic_array<EngineString> images = scripts->GetAssemblyNames();
        images.push_back(EngineString("Tests.dll"));
        scripts->SetAssemblyNames(images);
        scripts->LoadAssemblies();
    }
    // The stored assembly name differs from the class's: it is still found.
    manager->m_AssemblyNames.push_back(EngineString("Other.dll"));
    manager->m_NamespaceNames.push_back(EngineString("Tests"));
    RuntimeInitializeOnLoadManager::ClassInfo klass;
    klass.m_ClassName = "InitProbe";
    manager->m_ClassInfos.push_back(klass);
    const char* methods[] = {"EngineBefore", "GameBefore", "EngineAfter", "GameAfter", "Throws", "Missing"};
    manager->m_ClassMethodInfos.clear();
    for (const char* name : methods)
    {
        RuntimeInitializeOnLoadManager::ClassMethodInfo method;
        method.m_MethodName = name;
        manager->m_ClassMethodInfos.push_back(method);
    }
    const auto fill = [](dynamic_array<int32_t>& list, std::initializer_list<int32_t> indices) {
        list.assign(indices.begin(), indices.end());
    };
    fill(manager->m_BeforeNuvraMethodExecutionOrders, {0, 4, 0}); // twice; a throwing one between
    fill(manager->m_BeforeMethodExecutionOrders, {1, 5, 99});     // a missing method, an index outside the list
    fill(manager->m_AfterNuvraMethodExecutionOrders, {2});
    fill(manager->m_AfterMethodExecutionOrders, {3});

    LoadedObjectQueue queue(kMemTempAlloc);
    for (int mode : {0, 1})
    {
        RuntimeInitializeOnLoadManager::BeforeSceneAwakeCallback(0, queue, mode);
        RuntimeInitializeOnLoadManager::AfterSceneAwakeCallback(0, queue, mode);
    }
    checks.Expect(received.empty(), "loads of modes 0 and 1 run nothing");

    LoadFirstScene(false);
    const std::vector<std::string> expected = {"engine before", "throws", "engine before", "game before",
                                               "engine after", "game after"};
    checks.Expect(received == expected, "engine lists before game lists, each in order, past failures");
    EngineCleanup();
    delete g_Received;
    g_Received = nullptr;
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, InitializeOnLoadMethodsRunAroundTheFirstSceneLoad)
{
    EXPECT_EXIT(CheckInitializeOnLoad(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}
// Where in the frame the loop is, as the hooks around the finaliser step see it.
enum FrameStage
{
    kOutsideFrame,
    kAfterUpdate,      // the collection ran in the Update phase
    kEndOfFrame,       // the end-of-frame calls have run; the finaliser step is next
};
FrameStage g_Stage = kOutsideFrame;
std::vector<FrameStage>* g_FinalizedAt = nullptr;

class DroppedObject : public System::Object
{
    VORPEX_CLASS(DroppedObject, System::Object)
    void Finalize()
    {
        if (g_FinalizedAt != nullptr)
            g_FinalizedAt->push_back(Vorpex::IsRunningFinalizers() ? g_Stage : kOutsideFrame);
    }
    int32_t m_Value;
};

VORPEX_BEGIN_CLASS(DroppedObject, "Tests", "DroppedObject", "Tests.dll", kTypeAttributePublic)
    VORPEX_FIELD(m_Value, kFieldPrivate)
VORPEX_END_CLASS()

__attribute__((noinline)) void DropObject()
{
    Vorpex::New<DroppedObject>()->m_Value = 1;
}

// The collector scans stacks conservatively: the stack below the hook is
// cleared before collecting, so the dropped object's address is gone.
__attribute__((noinline)) void ScrubStack()
{
    char scratch[16 * 1024];
    std::memset(scratch, 0, sizeof(scratch));
    asm volatile("" : : "r"(scratch) : "memory");
}

void CheckFinalizersRunAtTheFramesFixedPoint(const std::string& bundle)
{
    ChildChecks checks;
    DroppedObject::VorpexClass();
    StartWithProbe(bundle);
    g_FinalizedAt = new std::vector<FrameStage>();
    GetPlayerLoopHooks().directorAfterUpdate = [] {
        DropObject();
        ScrubStack();
        Vorpex::CollectGarbage();
        g_Stage = kAfterUpdate;
    };
    GetPlayerLoopHooks().endOfFrameVR = [] { g_Stage = kEndOfFrame; };
    // A stale copy of the address in a register can outlive one collection:
    // a few frames at most.
    for (int frame = 0; frame < 3 && g_FinalizedAt->empty(); ++frame)
    {
        EnginePlayerLoop();
        g_Stage = kOutsideFrame;
    }
    GetPlayerLoopHooks().directorAfterUpdate = nullptr;
    GetPlayerLoopHooks().endOfFrameVR = nullptr;
    checks.Expect(!g_FinalizedAt->empty(), "the dropped object was finalised within its frames");
    for (FrameStage stage : *g_FinalizedAt)
        checks.Expect(stage == kEndOfFrame, "finalised in the frame's finaliser step");
    EngineCleanup();
    delete g_FinalizedAt;
    g_FinalizedAt = nullptr;
    delete g_Received;
    g_Received = nullptr;
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, DroppedObjectsAreFinalisedAtTheFramesFixedPoint)
{
    EXPECT_EXIT(CheckFinalizersRunAtTheFramesFixedPoint(*s_Bundle), ::testing::ExitedWithCode(0), "RESULT ok");
}
} // namespace
} // namespace Nuvra::Testing
