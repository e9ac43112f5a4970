#pragma once
// The sample's game sound: the full-stop key starts the event its
// `eventPath` names (through the game's event audio runtime manager) and
// the comma key stops it with its fade-out and releases it; each logs the
// frame. While it plays, the instance follows the game object's placement.

#include "ScriptingAPI/Component.h"

namespace EventAudio
{
class EventInstance;
}

namespace Game
{
class EventSoundKeys : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EventSoundKeys, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    System::String* eventPath;
    EventAudio::EventInstance* instance; // not stored
};
} // namespace Game
