#pragma once
// EnemySounds: the thirteen sounds an enemy can make. Each field is named
// by the sound kind that plays it; the kinds do not follow the field order
// (kind 9 is the third field).

#include "Game/Presentation/SoundEvent.h"

#include <cstdint>

namespace Game
{
class EnemySounds : public System::Object
{
    VORPEX_CLASS(EnemySounds, System::Object)
public:
    // Sound kinds 0..12; a live enemy's stops (death, disabling) cover the
    // kinds before the last, which is left to play out.
    static constexpr int32_t kKindCount = 13;
    static constexpr int32_t kLivingKindCount = 12;

    // Asks the sound facade for every slot's playing instance, in field
    // order. An empty slot (none, or one naming no event) gets none and
    // logs one error naming the owner and the slot; the other slots still
    // get theirs.
    void CreateInstances(System::String* ownerName);
    // The slot that plays a sound kind (kind 9 is the third slot); none
    // outside 0..12 or when the slot names no event, so an empty slot
    // never reaches the sound facade.
    SoundEvent* ForKind(int32_t kind);
    // Whether any slot holds a sound: an enemy made without a voice at all
    // is quiet by design, not missing a sound.
    bool HasAny();

    // Moving.
    SoundEvent* sound0;
    // Contact and the behaviours' hits.
    SoundEvent* sound1;
    SoundEvent* sound9;
    // Hurt.
    SoundEvent* sound2;
    // Death, and the death of a heavy kill when it holds an event.
    SoundEvent* sound3;
    SoundEvent* sound4;
    SoundEvent* sound5;
    SoundEvent* sound6;
    SoundEvent* sound7;
    SoundEvent* sound8;
    // Guard break and hiding; blocked hit and reappearing.
    SoundEvent* sound10;
    SoundEvent* sound11;
    SoundEvent* sound12;
};
} // namespace Game
