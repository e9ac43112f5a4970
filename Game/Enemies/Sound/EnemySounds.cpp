/*
 * Gives an enemy's sound slots their playing instances and finds the slot for a sound kind, by way
 * of two parallel tables that share one index. kSlots picks the field and kSlotKinds the kind
 * number at the same position, so a slot added, moved or dropped in one table has to change in the
 * other too. HoldsEvent is the common test for an empty slot: creation logs and skips it, while a
 * lookup answers null. The class tables at the end describe SoundEvent and SoundFacade to Vorpex
 * as well as EnemySounds.
 */
#include "Game/Enemies/Sound/EnemySounds.h"

#include "Game/Presentation/SoundFacade.h"
#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <iterator>
#include <string>

namespace Game
{
namespace
{
// The sound kind of each slot, in field order.
constexpr int32_t kSlotKinds[] = {0, 1, 9, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};

// The position here is the index into kSlotKinds: entry 2 is sound9 and reads kind 9 there, entry
// 3 is sound2 and reads kind 2. A swap made in one table alone would have ForKind hand out another
// kind's sound.
SoundEvent* EnemySounds::* const kSlots[] = {
    &EnemySounds::sound0, &EnemySounds::sound1, &EnemySounds::sound9,  &EnemySounds::sound2, &EnemySounds::sound3,
    &EnemySounds::sound4, &EnemySounds::sound5, &EnemySounds::sound6,  &EnemySounds::sound7, &EnemySounds::sound8,
    &EnemySounds::sound10, &EnemySounds::sound11, &EnemySounds::sound12,
};

bool HoldsEvent(SoundEvent* sound) { return SoundEvent::HoldsEvent(sound); }
} // namespace

void EnemySounds::CreateInstances(System::String* ownerName)
{
    for (size_t slot = 0; slot < std::size(kSlots); ++slot)
    {
        SoundEvent* sound = this->*kSlots[slot];
        if (!HoldsEvent(sound))
        {
            // The slot number counts from 1 and differs from the kind, so both are logged: an
            // empty sound9 at index 2 reads "sound slot 3 (kind 9)".
            const std::string line = std::string(Nuvra::Vorpex::StringToUtf8(ownerName).c_str()) + ": sound slot " +
                                     std::to_string(slot + 1) + " (kind " + std::to_string(kSlotKinds[slot]) +
                                     ") is empty and stays silent";
            NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
            continue;
        }
        sound->set_Instance(SoundFacade::CreateInstance(sound));
    }
}

bool EnemySounds::HasAny()
{
    for (SoundEvent* EnemySounds::* slot : kSlots)
    {
        if (HoldsEvent(this->*slot))
            return true;
    }
    return false;
}

SoundEvent* EnemySounds::ForKind(int32_t kind)
{
    for (size_t slot = 0; slot < std::size(kSlots); ++slot)
    {
        // Each kind stands once in kSlotKinds, so the first match settles the answer, even when
        // its slot is empty. Kind 9 matches at index 2 and gives sound9 or null; -1 and 13 match
        // nothing and fall through to the null below.
        if (kSlotKinds[slot] == kind)
            return HoldsEvent(this->*kSlots[slot]) ? this->*kSlots[slot] : nullptr;
    }
    return nullptr;
}
} // namespace Game

// The instance and the last play time are runtime state, so they are private and left out of
// serialization; the other fields are public and serialized with the object that holds the event.
VORPEX_BEGIN_CLASS(Game::SoundEvent, "Game", "SoundEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(path, kFieldPublic)
    VORPEX_FIELD(persistent, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(eventAsset, kFieldPublic)
    VORPEX_FIELD(disabled, kFieldPublic)
    VORPEX_FIELD(usesGlobalParameter, kFieldPublic)
    VORPEX_FIELD(minRepeatInterval, kFieldPublic)
    VORPEX_FIELD(throttleByPath, kFieldPublic)
    VORPEX_FIELD(lastPlayTime, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemySounds, "Game", "EnemySounds", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sound0, kFieldPublic)
    VORPEX_FIELD(sound1, kFieldPublic)
    VORPEX_FIELD(sound9, kFieldPublic)
    VORPEX_FIELD(sound2, kFieldPublic)
    VORPEX_FIELD(sound3, kFieldPublic)
    VORPEX_FIELD(sound4, kFieldPublic)
    VORPEX_FIELD(sound5, kFieldPublic)
    VORPEX_FIELD(sound6, kFieldPublic)
    VORPEX_FIELD(sound7, kFieldPublic)
    VORPEX_FIELD(sound8, kFieldPublic)
    VORPEX_FIELD(sound10, kFieldPublic)
    VORPEX_FIELD(sound11, kFieldPublic)
    VORPEX_FIELD(sound12, kFieldPublic)
    VORPEX_METHOD(CreateInstances)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SoundFacade, "Game", "SoundFacade", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
