#pragma once
// A serialized reference to one sound with its cached playing instance, as
// the enemies' sound sets hold it. The sound facade grows this class.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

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

    // The event the sound plays.
    System::String* path;
    // A sound that plays on by itself until stopped (a fire's crackle): its
    // owner stops it when it ends.
    bool persistent;
    System::Object* instance;
};
} // namespace Game
