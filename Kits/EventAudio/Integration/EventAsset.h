#pragma once
// EventAsset: the data asset scenes and prefabs reference to name one event
// of the game's sound banks. Its event path identifies the event; its
// object name is what the game's log lines show.
//
//   EventInstance* instance = RuntimeManager::CreateInstance(asset);

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptableObject.h"

namespace EventAudio
{
class EventAsset : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(EventAsset, NuvraEngine::ScriptableObject)

    System::String* get_Path() { return eventPath; }

    // "event:/..." as the bank builder wrote it.
    System::String* eventPath;
};
VORPEX_MANAGED_NAME(EventAsset, "EventAudio.EventAsset")
} // namespace EventAudio
