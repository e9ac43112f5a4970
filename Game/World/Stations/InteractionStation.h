#pragma once
// InteractionStation: a room object the player walks up to (a shop
// counter, an altar). While the player stands in its trigger it is engaged
// and shows its UI panel of option buttons; leaving disengages it, and
// after it was left or closed a short timer completes the room.
// Subclasses override the panel hooks and the option factory.
//
//   station->SetAvailable(false);        // hidden, panel gone, room completes soon
//
// While engaged the player's secondary controls are hidden and, in game
// mode 2, so is the guide panel's auto-hide widget; standing at the station
// hides the HUD's hint object and plays the approach sound once a visit.
// While the room's upgrade cards are up they hold the screen and the
// input: an engaged station's panel steps aside and comes back once they
// are gone (the player still standing there).

#include "Game/World/Attractor.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Collider;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class Room;
class RoomData;

class InteractionStation : public Attractor
{
    VORPEX_CLASS(InteractionStation, Attractor)
public:
    static constexpr int32_t kMaxOptions = 4;
    static constexpr float kCompletionDelay = 0.4f;
    static constexpr const char* kDefaultTitleKey = "StationTitle";
    // The UI manager's panel of a station ("Panel_Station"), and the name
    // of this station's instance of it (the prefix and the station's slot).
    static constexpr const char* kPanelName = "Station";
    static constexpr const char* kPanelInstancePrefix = "Station_";
    // The UI sound set's station sound, played once a visit.
    static constexpr const char* kPromptSound = "StationPrompt";
    // The game mode whose guide panel hides while a station is engaged.
    static constexpr int32_t kGuideGameMode = 2;

    void ManagedConstructor() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerStay(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

    virtual void Disengage();
    virtual void Engage(bool force);
    virtual bool CanEngage();
    virtual void CreateSingleOption();
    virtual void CreateOptions();
    // Makes one option under the panel at the slot's position.
    virtual NuvraEngine::GameObject* CreateOption(int32_t slot);
    virtual void StartCompletionTimer();
    virtual void OnComplete();
    virtual void OnEngaged();

    void SetAvailable(bool value);
    void ClosePanel();
    void CloseIfUnavailable();
    void CreatePanel();
    void StartCooldown();
    // Slot 1 (350, 50), 2 (-350, 50), 3 (0, -250), any other (0, 350).
    static NuvraEngine::Vector3 SlotPosition(int32_t slot);
    static void PlayPromptSound();
    // The panel instance's name for this station.
    System::String* GetPanelInstanceName();
    // Whether the station wants its panel shown (it is engaged), and the
    // panel made again and shown.
    bool get_PanelWanted() { return engaged; }
    void ReopenPanel();
    // An instance of the prefab on numbered position i of positions (local
    // origin, identity rotation); null with an error when either is missing.
    NuvraEngine::GameObject* SpawnAtPosition(NuvraEngine::GameObject* prefab, int32_t position);
    bool HasPanel();

    NuvraEngine::GameObject* get_Panel() { return panel; }
    void set_Panel(NuvraEngine::GameObject* value) { panel = value; }
    bool get_Engaged() { return engaged; }
    void set_Engaged(bool value) { engaged = value; }

    NuvraEngine::GameObject* contentRoot;
    NuvraEngine::GameObject* optionPrefab;
    int32_t optionCount;
    bool available;
    System::String* titleKey;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* extraObjects;
    Room* room;
    RoomData* roomData;
    float cooldownTime;
    float cooldownLeft;
    float completionTimer;
    float completionDelay;
    bool promptSoundPlayed;
    int32_t stationId;
    NuvraEngine::GameObject* panel;
    bool engaged;
    // The numbered positions objects of the station stand on.
    System::Collections::Generic::List<NuvraEngine::Transform*>* positions;

private:
    // The HUD's hint object shown or hidden; the player's secondary
    // controls and the game-mode-2 guide widget hidden or shown.
    static void SetHintShown(bool shown);
    static void SetEngagedLook(bool engagedLook);
    void AfterStay();
    // Whether the room's upgrade choice panel is up.
    static bool UpgradeChoiceOpen();
};
} // namespace Game
