#pragma once
// RunModifier: the rule one room of a normal run carries while the player
// fights in it (icy floor, wind, golden enemies, no HUD ...). Each kind is a
// small subclass overriding a few hooks; the room drives the life cycle:
//
//   RunModifier* modifier = RunModifier::CreateForRecord(room->get_Data());  // at the room's start
//   if (modifier != nullptr) modifier->Setup(room);
//   modifier->Activate(room);        // one frame after the player arrived
//   modifier->Update();              // every frame until the room is completed
//   modifier->OnRoomCleared();       // from the room's completion
//   modifier->End();                 // when the room goes away
//
// Activate and End run their bodies once. The first activation after the
// save store's modifier-counted flag was cleared (each floor, each new run)
// adds to the activation statistics; every end adds to its end statistic,
// whether the modifier was activated or not.

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class GameCamera;
class HudPanel;
class PlayerCharacter;
class Room;
class RoomData;
class RunTuning;

class RunModifier : public System::Object
{
    VORPEX_CLASS(RunModifier, System::Object)
public:
    // The statistic ids: prefix + GetName() per kind, and the two totals.
    static constexpr const char* kActivationStatPrefix = "modifierActivated.";
    static constexpr const char* kEndStatPrefix = "modifierEnded.";
    static constexpr const char* kActivatedTotalStat = "modifiersActivated";
    static constexpr const char* kActivatedRoomsStat = "modifierRooms";
    // The save key of the flag that keeps a floor's later modifiers from
    // counting again.
    static constexpr const char* kCountedFlagKey = "modifierCounted";
    // The panel that shows the current room's modifier card.
    static constexpr const char* kCardPanelName = "ModifierCardPanel";

    // A new modifier of the kind; null for a kind outside 0..11.
    static RunModifier* Create(int32_t kind);
    // The modifier a room's record asks for when the room starts: none
    // outside game mode 0, none when the record carries a challenge (the
    // room makes the challenge instead), none without the record's
    // has-modifier flag; else Create(record's kind).
    static RunModifier* CreateForRecord(RoomData* record);

    // Hooks, in slot order; the base's do nothing (CanActivate allows).
    virtual void Setup(Room* owner);
    virtual System::String* GetName() = 0;
    virtual bool CanActivate();
    virtual void OnActivate();
    virtual void OnUpdate();
    virtual void OnEnd();
    virtual void OnRoomCleared();

    void Activate(Room* activatingRoom);
    // OnUpdate while activated and not ended.
    void Update();
    void End();
    void RecordEndStat();

    Room* get_Room() { return room; }
    bool get_Activated() { return activated; }
    bool get_Ended() { return ended; }

    // Serialized, in this order.
    Room* room;
    bool activated;
    bool ended;

protected:
    // The method of this modifier's class with that name and one enemy
    // argument joins the spawned-enemy event of every spawn group of the
    // room; the subscriptions end with the groups.
    void SubscribeToSpawnGroups(const char* handler);
    // The current player (null while there is none) and the modifier
    // settings (null without the scene's instance).
    static PlayerCharacter* Player();
    static RunTuning* Settings();
    // What the kinds must reach: a missing one raises the managed
    // NullReferenceException (the engine logs it and goes on).
    static PlayerCharacter* RequirePlayer();
    static RunTuning* RequireSettings();
    static HudPanel* RequireHud();
    static GameCamera* RequireCamera();

private:
    void ShowCard();
    void CountActivation();
};
} // namespace Game
