/*
 * Turns slot numbers into SoundEvent pointers and registers the tables' fields with the scripting
 * runtime, which lets the scene fill them and callers find them by name. The numbered tables keep
 * each slot as a separate member; a lookup gathers those members into a local array on every call,
 * so it sees whatever the slots hold at that moment. An index out of range gives null, and so does
 * an empty slot. The named tables register their fields from the same macro lists that declare
 * them in the header.
 */
#include "Game/Presentation/Audio/SoundTables.h"

#include "Platform/Vorpex/ObjectAllocation.h"


namespace Game
{
// Index 0 gives track0 and index 19 gives track19; -1 and 20 give null. Null can also mean that
// the scene left the slot empty, and the result does not tell the two cases apart.
SoundEvent* MusicTable::GetTrack(int32_t index)
{
    // The array has the fixed size kTrackCount: one initializer too many does not compile, but one
    // too few silently leaves the last element null. Raise the constant and extend this list
    // together.
    SoundEvent* const tracks[kTrackCount] = {track0,  track1,  track2,  track3,  track4,  track5,  track6,
                                             track7,  track8,  track9,  track10, track11, track12, track13,
                                             track14, track15, track16, track17, track18, track19};
    return index >= 0 && index < kTrackCount ? tracks[index] : nullptr;
}

// Resolves in two steps, first the chapter's record and then the slot inside it. Chapter 2 with
// slot 6 reads chapters[1], which is chapter2, and returns its slot6; chapter 5 gives null, and so
// does slot 7 of chapters 1 to 4.
SoundEvent* CutsceneSoundTable::GetSound(int32_t chapter, int32_t slot) const
{
    // Chapter 0 has a single sound, so slot is ignored here, even when it lies outside 0-6.
    if (chapter == 0)
        return introSound;
    CutsceneChapterSounds* const chapters[] = {chapter1, chapter2, chapter3, chapter4};
    // The range test has to stand before the null test: short-circuit evaluation is what keeps
    // chapters[chapter - 1] from being read out of bounds. A chapter without a record counts as
    // having no sounds.
    if (chapter < 1 || chapter > 4 || chapters[chapter - 1] == nullptr)
        return nullptr;
    const CutsceneChapterSounds* sounds = chapters[chapter - 1];
    SoundEvent* const slots[] = {sounds->slot0, sounds->slot1, sounds->slot2, sounds->slot3,
                                 sounds->slot4, sounds->slot5, sounds->slot6};
    return slot >= 0 && slot < 7 ? slots[slot] : nullptr;
}

// Room indices run from 0 to 16 and the member names carry the same number: index 9 is room9.
SoundEvent* RoomSoundTable::GetSlot(int32_t index)
{
    SoundEvent* const slots[kSlotCount] = {room0, room1,  room2,  room3,  room4,  room5,  room6,  room7, room8,
                                           room9, room10, room11, room12, room13, room14, room15, room16};
    return index >= 0 && index < kSlotCount ? slots[index] : nullptr;
}

// Follows the order of GAME_SEQUENCE_SOUNDS: index 0 is sequenceSound1, index 7 StationSectionOpen
// and index 12 specialEnemyArrival.
SoundEvent* SequenceSoundTable::GetSlot(int32_t index)
{
// Expands each list entry to its member and a comma, dropping the name; the comma left after the
// last entry is allowed in an initializer list.
#define GAME_SEQUENCE_ENTRY(member, name) member,
    // Built from the same list as the members, so reordering the list moves members and indices
    // together. An entry added there needs a higher kSlotCount, or this line no longer compiles.
    SoundEvent* const slots[kSlotCount] = {GAME_SEQUENCE_SOUNDS(GAME_SEQUENCE_ENTRY)};
#undef GAME_SEQUENCE_ENTRY
    return index >= 0 && index < kSlotCount ? slots[index] : nullptr;
}

// Gives a new PlayerSoundTables its five sub-tables at once, so code can reach through character,
// kits and the others without creating them first.
void PlayerSoundTables::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    character = Nuvra::Vorpex::New<PlayerCharacterSoundTable>();
    kits = Nuvra::Vorpex::New<PlayerKitSoundTable>();
    skills = Nuvra::Vorpex::New<PlayerSkillSoundTable>();
    combat = Nuvra::Vorpex::New<PlayerCombatSoundTable>();
    upgrades = Nuvra::Vorpex::New<PlayerUpgradeSoundTable>();
}

// Indices count from 0 and member names from 1: index 0 gives variant1, index 9 gives variant10
// and index 10 gives null.
SoundEvent* VariantSoundTable::GetSlot(int32_t index)
{
    SoundEvent* const slots[kSlotCount] = {variant1, variant2, variant3, variant4, variant5,
                                           variant6, variant7, variant8, variant9, variant10};
    return index >= 0 && index < kSlotCount ? slots[index] : nullptr;
}
} // namespace Game

// The numbered tables list their fields by hand, so a new slot needs an entry here as well as its
// member, its place in the lookup array and a higher count. currentTrack, and currentCutsceneSound
// further down, are marked as not serialized: they are run-time state, not something the scene
// supplies. companionTrack is serialized like the numbered tracks.
VORPEX_BEGIN_CLASS(Game::MusicTable, "Game", "MusicTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(track0, kFieldPublic)
    VORPEX_FIELD(track1, kFieldPublic)
    VORPEX_FIELD(track2, kFieldPublic)
    VORPEX_FIELD(track3, kFieldPublic)
    VORPEX_FIELD(track4, kFieldPublic)
    VORPEX_FIELD(track5, kFieldPublic)
    VORPEX_FIELD(track6, kFieldPublic)
    VORPEX_FIELD(track7, kFieldPublic)
    VORPEX_FIELD(track8, kFieldPublic)
    VORPEX_FIELD(track9, kFieldPublic)
    VORPEX_FIELD(track10, kFieldPublic)
    VORPEX_FIELD(track11, kFieldPublic)
    VORPEX_FIELD(track12, kFieldPublic)
    VORPEX_FIELD(track13, kFieldPublic)
    VORPEX_FIELD(track14, kFieldPublic)
    VORPEX_FIELD(track15, kFieldPublic)
    VORPEX_FIELD(track16, kFieldPublic)
    VORPEX_FIELD(track17, kFieldPublic)
    VORPEX_FIELD(track18, kFieldPublic)
    VORPEX_FIELD(track19, kFieldPublic)
    VORPEX_FIELD(currentTrack, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(companionTrack, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CutsceneChapterSounds, "Game", "CutsceneChapterSounds", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(slot0, kFieldPublic)
    VORPEX_FIELD(slot1, kFieldPublic)
    VORPEX_FIELD(slot2, kFieldPublic)
    VORPEX_FIELD(slot3, kFieldPublic)
    VORPEX_FIELD(slot4, kFieldPublic)
    VORPEX_FIELD(slot5, kFieldPublic)
    VORPEX_FIELD(slot6, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CutsceneSoundTable, "Game", "CutsceneSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(introSound, kFieldPublic)
    VORPEX_FIELD(chapter1, kFieldPublic)
    VORPEX_FIELD(chapter2, kFieldPublic)
    VORPEX_FIELD(chapter3, kFieldPublic)
    VORPEX_FIELD(chapter4, kFieldPublic)
    VORPEX_FIELD(currentCutsceneSound, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomSoundTable, "Game", "RoomSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(room0, kFieldPublic)
    VORPEX_FIELD(room1, kFieldPublic)
    VORPEX_FIELD(room2, kFieldPublic)
    VORPEX_FIELD(room3, kFieldPublic)
    VORPEX_FIELD(room4, kFieldPublic)
    VORPEX_FIELD(room5, kFieldPublic)
    VORPEX_FIELD(room6, kFieldPublic)
    VORPEX_FIELD(room7, kFieldPublic)
    VORPEX_FIELD(room8, kFieldPublic)
    VORPEX_FIELD(room9, kFieldPublic)
    VORPEX_FIELD(room10, kFieldPublic)
    VORPEX_FIELD(room11, kFieldPublic)
    VORPEX_FIELD(room12, kFieldPublic)
    VORPEX_FIELD(room13, kFieldPublic)
    VORPEX_FIELD(room14, kFieldPublic)
    VORPEX_FIELD(room15, kFieldPublic)
    VORPEX_FIELD(room16, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::VariantSoundTable, "Game", "VariantSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(variant1, kFieldPublic)
    VORPEX_FIELD(variant2, kFieldPublic)
    VORPEX_FIELD(variant3, kFieldPublic)
    VORPEX_FIELD(variant4, kFieldPublic)
    VORPEX_FIELD(variant5, kFieldPublic)
    VORPEX_FIELD(variant6, kFieldPublic)
    VORPEX_FIELD(variant7, kFieldPublic)
    VORPEX_FIELD(variant8, kFieldPublic)
    VORPEX_FIELD(variant9, kFieldPublic)
    VORPEX_FIELD(variant10, kFieldPublic)
VORPEX_END_CLASS()

// A named slot is registered under the name callers pass. The scene can fill
// only a slot whose name holds no dot: the script serializer skips such fields.
#define GAME_SOUND_FIELD(member, name) builder.template AddField<>(name, &Self::member, kFieldPublic);
VORPEX_BEGIN_CLASS(Game::InterfaceSoundTable, "Game", "InterfaceSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_INTERFACE_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WorldSoundTable, "Game", "WorldSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_WORLD_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PickupSoundTable, "Game", "PickupSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PICKUP_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SequenceSoundTable, "Game", "SequenceSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_SEQUENCE_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PanelSoundTable, "Game", "PanelSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PANEL_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerCharacterSoundTable, "Game", "PlayerCharacterSoundTable",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PLAYER_CHARACTER_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerKitSoundTable, "Game", "PlayerKitSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PLAYER_KIT_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerSkillSoundTable, "Game", "PlayerSkillSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PLAYER_SKILL_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerCombatSoundTable, "Game", "PlayerCombatSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PLAYER_COMBAT_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerUpgradeSoundTable, "Game", "PlayerUpgradeSoundTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    GAME_PLAYER_UPGRADE_SOUNDS(GAME_SOUND_FIELD)
VORPEX_END_CLASS()

#undef GAME_SOUND_FIELD

VORPEX_BEGIN_CLASS(Game::PlayerSoundTables, "Game", "PlayerSoundTables", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(character, kFieldPublic)
    VORPEX_FIELD(kits, kFieldPublic)
    VORPEX_FIELD(skills, kFieldPublic)
    VORPEX_FIELD(combat, kFieldPublic)
    VORPEX_FIELD(upgrades, kFieldPublic)
VORPEX_END_CLASS()
