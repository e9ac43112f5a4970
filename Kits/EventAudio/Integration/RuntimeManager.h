#pragma once
// RuntimeManager: the game's entry to its event audio. A static class over
// one hidden persistent object: the first use makes that object, which
// starts the event system over the engine audio module's kit system and
// loads every bank the Data folder's streaming-assets folder lists. Its
// LateUpdate (after every script's Update) hands the kit the first enabled
// AudioListener's placement and runs the kit's update, so a sound started
// in a frame is mixed in that frame; it shuts the system down when the
// application quits or the object goes.
//
//   EventInstance* music = RuntimeManager::CreateInstance(Vorpex::NewString("event:/music/menu"));
//   if (music != nullptr)
//       RuntimeUtils::CheckResult(music->start());
//
// Main thread only.

#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "ScriptingAPI/Component.h"

namespace Nuvra::EventAudio
{
class IntegrationRuntime;
}

namespace EventAudio
{
class EventAsset;

class RuntimeManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RuntimeManager, NuvraEngine::ScriptBehaviour)

    // The manager, made with its object and system on first use.
    static RuntimeManager* get_Instance();
    static bool get_IsInitialized();
    static StudioSystem* get_StudioSystem();
    // A new, not yet started instance of the event; null (and one logged
    // line) when the path is null or empty or names no loaded event.
    static EventInstance* CreateInstance(System::String* path);
    // Null for a null or destroyed asset, else as for its path.
    static EventInstance* CreateInstanceOf(EventAsset* asset);

    void LateUpdate();
    void OnApplicationQuit();
    void OnDestroy();

    static RuntimeManager* s_Instance;
    static StudioSystem* s_StudioSystem;
};
VORPEX_MANAGED_NAME(RuntimeManager, "EventAudio.RuntimeManager")
} // namespace EventAudio

namespace Nuvra::EventAudio
{
// The process's runtime, behind the managed manager (tests read it).
IntegrationRuntime& GetGameEventRuntime();
// The bank folder the manager loads from: null (the default) is the Data
// folder's streaming-assets folder.
void SetGameEventBankFolder(const char* folder);
const char* GetGameEventBankFolderOverride();
} // namespace Nuvra::EventAudio
