#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/ProceduralMaterialServices.h"
#include "Runtime/Player/QualityTextureOptions.h"
#include "Runtime/Textures/BuiltinTextures.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Files/Archive/PlayerDataArchive.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/BackgroundLoader.h"
#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"
#include "Runtime/Player/PlayerLoopNeighbours.h"
#include "Runtime/Player/PlayerPauseServicesImpl.h"
#include "Runtime/Player/PlayerSceneLoadCompletion.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/VegetationWindHook.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderTimeValues.h"
#include "Runtime/Player/VR/VRModule.h"

#include <string>

namespace Nuvra
{
namespace
{
constexpr const char* kDefaultResourcesName = "library/nuvra default resources";
constexpr const char* kDefaultResourcesFile = "Data/nuvra default resources";
constexpr const char* kBuiltinExtraName = "Resources/nuvra_builtin_extra";
// Builds made for engine versions up to this one get no focus messages.
constexpr const char* kFirstFocusVersionText = "2.6.1f3";
constexpr int kDefaultWorkerCount = -1;
constexpr int kAllManagerAssets = -1;

bool s_GraphicsInitialized = false;
// Computed on the first focus notification, then kept for the process.
int s_FocusGate = -1;
// The scene the first scene load starts on (empty: scene 0).
std::string s_FirstSceneName;

EngineString LowerASCII(const char* text)
{
    EngineString lower(text);
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

void NoStaticModules(ModuleCallbackRegistry&)
{
}

StaticModuleRegistration s_PlayerStaticModules = &NoStaticModules;
} // namespace

void RegisterAllClasses()
{
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    RegisterScriptingClasses();
    RegisterPlayerClasses();
}

void RegisterStaticModules()
{
    // The modules the program links, as it named them before start-up.
    SetStaticModuleRegistration(s_PlayerStaticModules);
}

void SetPlayerStaticModules(StaticModuleRegistration registration)
{
    s_PlayerStaticModules = registration != nullptr ? registration : &NoStaticModules;
}

EngineString GetPlayerDataFolder()
{
    return GetCurrentDirectory();
}

void MapBuiltinResourceFiles(const char* bundlePath)
{
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap(kDefaultResourcesName, JoinPath(bundlePath, kDefaultResourcesFile).c_str());
    manager.SetPathRemap(LowerASCII(kBuiltinExtraName).c_str(), kBuiltinExtraName);
}

bool InitializeEngine()
{
    RecordMainThread();
    StartBatchDeleteThread();
    InstallObjectModelInstanceIDLookup();

    ClassRegistry& registry = GetClassRegistry();
    RegisterAllClasses();
    registry.InitializeClasses();
    // Messages are numbered before the class initialisers register their handlers.
    CreateMessageHandler();
    registry.CallClassInitializeCallbacks();

    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    if (GetRuntimeSceneManagerPtr() == nullptr)
        CreateRuntimeSceneManager();
    InitializeManagerTableClassIDs();
    if (GetTemporaryRenderTexturePool() == nullptr)
        CreateTemporaryRenderTexturePool();

    RegisterStaticModules();
    ModuleCallbackRegistry::RunModuleStartup();

    CreateScreenManager();
    InstallPlayerPauseServices();
    InstallPlayerSceneLoadCompletion();
    registry.CallClassPostInitializeCallbacks();
    return true;
}

bool PlayerInitEngineNoGraphics(const char* dataPath, const char* bundlePath)
{
    // The file system's current directory is the data folder: the fixed
    // file names of the player ("globalgamemanagers", "level0") and any other
    // relative path resolve inside it from now on.
    SetCurrentDirectory(dataPath);
    CreatePersistentManager();
    MapBuiltinResourceFiles(bundlePath);
    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    MountPlayerDataArchive(*GetFileSystem(), dataPath, JoinPath(dataPath, kPlayerDataArchiveName).c_str());

    const EngineString managersPath = JoinPath(dataPath, kGlobalManagersFileName);
    if (!FileExists(managersPath.c_str()))
    {
        PrintConsole("No GlobalGameManagers file was found, quitting player!\n");
        return false;
    }
    const EngineString error = LoadGlobalManagersFile(managersPath.c_str());
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    GetGlobalCallbacks().m_PlayerInitNoGraphics.Invoke();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_GraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", kEngineVersionText);
    if (GetJobQueue() == nullptr)
        CreateJobQueue("Nuvra Job System", "Worker Thread", kDefaultWorkerCount);
    Shader::InitGlobalMaximumLOD();
    BuildMessageTable();
    // The built-in resources are, for now, the interim built-in shaders that
    // the shader defaults install; the device exists, so time values go in.
    InitShaderDefaults();
    SetShaderTimeValues(-1.0f);
    // The engine's own textures, and the quality levels' texture options.
    InitializeBuiltinTextures();
    InstallQualityTextureOptions();
    // Procedural materials generate from here on when a kit is installed.
    StartProceduralMaterials();
    // Scenes holding cameras render in the player's frames from here on.
    InstallCameraPlayerServices();
    InstallVegetationWindUpdate();
    // Graphics settings loaded before this call take effect now; at the
    // player's own start-up they load later and are applied once they are
    // there (the shader system's start, which warms the same collections).
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmupPreloadedShaders();
    s_GraphicsInitialized = true;
    GetGlobalCallbacks().m_InitializeEngineGraphics.Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return s_GraphicsInitialized;
}

void ClearEngineGraphicsInitialized()
{
    s_GraphicsInitialized = false;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const std::string gpuProblem = CheckGPURequirements(GetGraphicsCaps());
    if (!gpuProblem.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuProblem.c_str());
        return false;
    }
    const EngineString dataFolder = GetPlayerDataFolder();
    const EngineString managersPath = JoinPath(dataFolder, kGlobalManagersFileName);
    const EngineString assetsPath = JoinPath(dataFolder, kGlobalManagerAssetsFileName);
    const EngineString error =
        LoadGlobalManagerAssets(managersPath.c_str(), assetsPath.c_str(), static_cast<uint32_t>(kAllManagerAssets));
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GetPlayerLoopNeighbours().StartShaderSystem();
    return true;
}

void SetFirstSceneName(const char* name)
{
    s_FirstSceneName = name != nullptr ? name : "";
}

int FindFirstSceneIndex()
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || s_FirstSceneName.empty())
        return 0;
    const int index = build->GetSceneIndex(s_FirstSceneName.c_str());
    return index > 0 ? index : 0;
}

AsyncOperation* LoadFirstScene(bool asynchronous)
{
    // Loads queued before the first scene (by start-up scripts) are dropped:
    // the player starts with the first scene.
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    scenes.CancelPendingLoads();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    BuildSettings* build = GetBuildSettingsPtr();
    const int index = FindFirstSceneIndex();
    const EngineString path =
        build != nullptr && index < static_cast<int>(build->GetScenes().size()) ? build->GetScenes()[index] : EngineString();
    const EngineString dataFolder = GetPlayerDataFolder();
    const EngineString loadPath =
        JoinPath(dataFolder, index == 0 ? EngineString(kFirstSceneFileName) : FormatString("level%d", index));
    const EngineString sharedPath = JoinPath(
        dataFolder, index == 0 ? EngineString(kFirstSceneSharedAssetsName) : FormatString("sharedassets%d.assets", index));
    RuntimeScene* scene = nullptr;
    AsyncOperation* operation = scenes.LoadSceneAsync(path.c_str(), loadPath.c_str(), sharedPath.c_str(), GUID(),
                                                      index, kSceneLoadFirstScene, true, &scene);
    if (asynchronous)
        return operation;
    GetBackgroundLoader().WaitForAll();
    if (operation != nullptr)
        AsyncOperation::Release(operation);
    return nullptr;
}

AsyncOperation* LoadFirstSceneForPlayer()
{
    GetRuntimeSceneManager().CreateAndActivateScene();
    // A headset shows its splash instead; the splash loads the first scene.
    if (VRDevice* device = GetCurrentVRDevice(); device != nullptr && device->ShouldShowSplashScreen())
    {
        device->ShowSplashScreen();
        return nullptr;
    }
    return LoadFirstScene(false);
}

void NotifyApplicationFocus(bool focused)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    if (s_FocusGate < 0)
        s_FocusGate = build->GetIntVersion() > ParseVersionNumber(kFirstFocusVersionText) ? 1 : 0;
    if (s_FocusGate == 0)
        return;
    SendMessageToAllActiveGameObjects(kOnApplicationFocus, MessageData::FromBool(focused));
}
} // namespace Nuvra
