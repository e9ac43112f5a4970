#pragma once
// A serialized reference to one sound with its cached playing instance, as
// every game class that makes a sound holds it: the event it plays, whether
// it keeps one long-lived instance, and the gates the sound facade applies
// (disabled, repeat interval, the per-path throttle, the global parameter).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

namespace EventAudio
{
class EventAsset;
}

namespace Game
{
class SoundEvent : public System::Object
{
    VORPEX_CLASS(SoundEvent, System::Object)
public:
    // A slot loaded from a prefab always holds a record (the serializer
    // makes one for every field), so a slot the author left blank is a
    // record that names no event: it is as empty as a missing one.
    static bool HoldsEvent(SoundEvent* sound)
    {
        return sound != nullptr && sound->path != nullptr && sound->path->GetLength() > 0;
    }
    System::Object* get_Instance() { return instance; }
    void set_Instance(System::Object* value) { instance = value; }
    float get_LastPlayTime() { return lastPlayTime; }
    void set_LastPlayTime(float value) { lastPlayTime = value; }
    // The cached instance made (none for a one-shot or a missing event).
    void EnsureInstance();

    // The event the sound plays.
    System::String* path;
    // A sound that plays on by itself until stopped (a fire's crackle): its
    // owner stops it when it ends.
    bool persistent;
    System::Object* instance;
    // An event asset, when the slot names its event through one: it then
    // holds the path (and a destroyed asset leaves the slot silent).
    EventAudio::EventAsset* eventAsset;
    bool disabled;
    bool usesGlobalParameter;
    float minRepeatInterval;
    bool throttleByPath;
    float lastPlayTime;
};
} // namespace Game
