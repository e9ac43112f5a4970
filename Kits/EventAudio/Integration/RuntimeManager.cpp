/*
 * Keeps one event audio runtime for the process and ties it to a hidden game object. Script entry
 * points go through get_Instance, which makes that object if needed and starts the runtime if it
 * is stopped; instances are then created from the runtime and wrapped for the game. Each frame
 * LateUpdate passes the listener's placement on, and quitting or destroying the object stops the
 * runtime. The runtime's serial decides when the shared StudioSystem wrapper has to be replaced.
 */
#include "Kits/EventAudio/Integration/RuntimeManager.h"

#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/IntegrationRuntime.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Nuvra::EventAudio
{
namespace
{
std::string s_BankFolder;
// Kept apart from the text so that an empty folder name still counts as an override; only null
// restores the default.
bool s_BankFolderSet = false;
} // namespace

const char* GetGameEventBankFolderOverride()
{
    // The pointer refers to s_BankFolder's own buffer and can go stale at the next
    // SetGameEventBankFolder, so callers should copy it, as StartRuntime does.
    return s_BankFolderSet ? s_BankFolder.c_str() : nullptr;
}

IntegrationRuntime& GetGameEventRuntime()
{
    // Never destroyed: at process exit the engine's audio system may be gone
    // already, and releasing events over it then would touch freed channels.
    // The manager stops the runtime while the engine still runs.
    static IntegrationRuntime* runtime = new IntegrationRuntime();
    return *runtime;
}

void SetGameEventBankFolder(const char* folder)
{
    // Takes effect at the next start: StartRuntime reads the folder only while the runtime is
    // stopped, so banks already loaded are unaffected. The text is copied, and null is swapped for
    // an empty string because std::string cannot be assigned from null.
    s_BankFolderSet = folder != nullptr;
    s_BankFolder = folder != nullptr ? folder : "";
}
} // namespace Nuvra::EventAudio

namespace EventAudio
{
namespace
{
constexpr const char* kManagerObjectName = "EventAudio Runtime";

Nuvra::AudioKit::Vector ToKit(const Nuvra::Vector3f& v)
{
    return Nuvra::AudioKit::Vector{v.x, v.y, v.z};
}

void StartRuntime()
{
    Nuvra::EventAudio::IntegrationRuntime& runtime = Nuvra::EventAudio::GetGameEventRuntime();
    if (!runtime.IsRunning())
    {
        // On the engine audio module's system when it runs, so engine and
        // game sound share one output; without it the runtime makes a
        // silent one of its own.
        Nuvra::AudioManager* audio = Nuvra::AudioManager::GetRunning();
        Nuvra::AudioKit::System* lowLevel = audio != nullptr ? audio->GetFMODSystem() : nullptr;
        const char* override = Nuvra::EventAudio::GetGameEventBankFolderOverride();
        // Copied into a string at once, since the default path comes from a call whose result may
        // be a temporary that ends with this statement.
        const std::string folder = override != nullptr ? override : Nuvra::GetStreamingAssetsPath().c_str();
        runtime.Start(lowLevel, folder.c_str());
    }
    // If the start failed, no wrapper is made. After a restart the serial differs, so a new
    // wrapper replaces the old one; copies the game still holds keep the old serial and answer as
    // invalid.
    if (runtime.IsRunning() &&
        (RuntimeManager::s_StudioSystem == nullptr || RuntimeManager::s_StudioSystem->m_Serial != runtime.GetSerial()))
    {
        RuntimeManager::s_StudioSystem = Nuvra::Vorpex::New<StudioSystem>();
        RuntimeManager::s_StudioSystem->m_Serial = runtime.GetSerial();
    }
}

// The first enabled listener's placement, or false when there is none.
bool ListenerAttributes(Nuvra::EventAudio::Attributes3D& attributes)
{
    const Nuvra::AudioManager* audio = Nuvra::AudioManager::GetRunning();
    const Nuvra::AudioListener* listener = audio != nullptr ? audio->GetFirstListener() : nullptr;
    if (listener == nullptr)
        return false;
    const Nuvra::Transform& transform = listener->GetGameObject().GetTransform();
    const Nuvra::Quaternionf rotation = transform.GetRotation();
    attributes.position = ToKit(transform.GetPosition());
    // The listener is reported as motionless, so its own movement adds nothing to the velocity the
    // kit receives.
    attributes.velocity = Nuvra::AudioKit::Vector{};
    // Local +Z is forward and +Y is up. An unrotated listener gives forward (0, 0, 1) and up (0,
    // 1, 0).
    attributes.forward = ToKit(Nuvra::RotateVectorByQuaternion(rotation, Nuvra::Vector3f(0.0f, 0.0f, 1.0f)));
    attributes.up = ToKit(Nuvra::RotateVectorByQuaternion(rotation, Nuvra::Vector3f(0.0f, 1.0f, 0.0f)));
    return true;
}
} // namespace

RuntimeManager* RuntimeManager::s_Instance;
StudioSystem* RuntimeManager::s_StudioSystem;

RuntimeManager* RuntimeManager::get_Instance()
{
    // The engine's own test is used because a destroyed object can still have a non-null pointer;
    // a plain null check would keep returning it.
    if (!NuvraEngine::Object::op_Implicit(s_Instance))
    {
        s_Instance = nullptr;
        NuvraEngine::GameObject* holder = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(kManagerObjectName));
        holder->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
        NuvraEngine::Object::DontDestroyOnLoad(holder);
        s_Instance = holder->AddComponent<RuntimeManager>();
    }
    // Runs on each call, not just when the object is made, so the next use after a stop starts the
    // runtime again.
    StartRuntime();
    return s_Instance;
}

bool RuntimeManager::get_IsInitialized()
{
    return Nuvra::EventAudio::GetGameEventRuntime().IsRunning();
}

StudioSystem* RuntimeManager::get_StudioSystem()
{
    // Called for its side effect: it starts the system and refreshes s_StudioSystem. The result is
    // still null if no start has ever succeeded.
    get_Instance();
    return s_StudioSystem;
}

EventInstance* RuntimeManager::CreateInstance(System::String* path)
{
    get_Instance();
    // A null path becomes empty text here, so null and empty share one refusal and one log line.
    const Nuvra::EngineString text = path != nullptr ? Nuvra::Vorpex::StringToUtf8(path) : Nuvra::EngineString();
    if (text.empty())
    {
        RuntimeUtils::LogError(Nuvra::Vorpex::NewString("no event path was given"));
        return nullptr;
    }
    Nuvra::EventAudio::EventInstance handle;
    const int32_t result = Nuvra::EventAudio::GetGameEventRuntime().CreateInstance(text.c_str(), &handle);
    if (result != Nuvra::AudioKit::kResultOK)
    {
        const std::string line = std::string("no event ") + text.c_str() + " (" + Nuvra::AudioKit::ErrorText(result) + ")";
        RuntimeUtils::LogError(Nuvra::Vorpex::NewString(line.c_str()));
        return nullptr;
    }
    return EventInstance::Wrap(handle);
}

EventInstance* RuntimeManager::CreateInstanceOf(EventAsset* asset)
{
    if (!NuvraEngine::Object::op_Implicit(asset))
        return nullptr;
    return CreateInstance(asset->eventPath);
}

void RuntimeManager::LateUpdate()
{
    // Only the registered manager drives the runtime; a second component of this type would
    // otherwise update it twice a frame.
    if (s_Instance != this)
        return;
    Nuvra::EventAudio::Attributes3D listener;
    const bool hasListener = ListenerAttributes(listener);
    // With no enabled listener the update still runs, with null in place of a placement, so
    // playback is not held up.
    Nuvra::EventAudio::GetGameEventRuntime().Update(hasListener ? &listener : nullptr);
}

void RuntimeManager::OnApplicationQuit()
{
    // s_Instance stays set, so OnDestroy can call Stop a second time afterwards; Stop has to
    // accept that.
    if (s_Instance == this)
        Nuvra::EventAudio::GetGameEventRuntime().Stop();
}

void RuntimeManager::OnDestroy()
{
    if (s_Instance != this)
        return;
    Nuvra::EventAudio::GetGameEventRuntime().Stop();
    // Cleared so the next use builds a new object. s_StudioSystem is left alone, as StartRuntime
    // replaces it once the serial has changed.
    s_Instance = nullptr;
}
} // namespace EventAudio

VORPEX_BEGIN_CLASS(EventAudio::RuntimeManager, "EventAudio", "RuntimeManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(s_Instance, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(s_StudioSystem, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(get_Instance)
    VORPEX_METHOD(get_IsInitialized)
    VORPEX_METHOD(get_StudioSystem)
    VORPEX_METHOD(CreateInstance)
    VORPEX_METHOD(CreateInstanceOf)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
