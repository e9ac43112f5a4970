#pragma once
// GameUiController: the in-run UI controller whose mode presets switch the
// HUD's sections. The HUD asks it how many ability slots are unlocked in
// game mode 1 and the popups ask it to hide the extra slots; the presets
// themselves arrive with the in-run screens, so until then the controller
// only keeps that count. In game mode 1 it also counts the kills and keeps
// the objects the guided run points at (the broken guard pieces of the
// guided enemy among them).
//
//   GameUiController* ui = GameUiController::get_Instance();   // null without one
//   int32_t slots = ui != nullptr ? ui->get_UnlockedSlotCount() : 0;

#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class GameUiController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameUiController, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    void ManagedConstructor() override;
    static GameUiController* get_Instance() { return Instance; }
    void Awake() { Instance = this; }
    void OnDestroy()
    {
        if (Instance == this)
            Instance = nullptr;
    }
    int32_t get_UnlockedSlotCount() { return unlockedSlotCount; }
    // The extra HUD slots hidden (true) or shown again (false) around the
    // pausing popups; the presets that do it arrive with the in-run screens.
    static void UpdateSlotVisibility(bool hideExtraSlots) { (void)hideExtraSlots; }
    // The walk out of the scene, from its start.
    static void BeginExitWalk() { GetUiServices().BeginExitWalk(false); }

    // What an in-run dialog that finished the room hands back: the dialog
    // flag cleared, the room counted as cleared, the slot marked used and
    // the after-room step run.
    bool get_DialogFlag() { return dialogFlag; }
    void set_DialogFlag(bool value) { dialogFlag = value; }
    bool get_RoomCleared() { return roomCleared; }
    void set_RoomCleared(bool value) { roomCleared = value; }
    // A slot outside 0..kSlotCount-1 marks nothing.
    void MarkSlotUsed(int32_t slot);
    bool IsSlotUsed(int32_t slot);
    // The after-room callback when one is set, then the overlay's spare
    // object hidden.
    void ResumeAfterRoom();

    int32_t unlockedSlotCount;
    // Kills in game mode 1 (the enemies add one at each death there).
    int32_t killCounter;
    // Objects the guided run tracks; appended to, never cleared here.
    ObjectList* trackedObjects;
    bool dialogFlag;
    bool roomCleared;
    static constexpr int32_t kSlotCount = 8;
    // One flag per slot, set once the slot is used.
    System::Collections::Generic::List<bool>* slotFlags;
    // Run by ResumeAfterRoom; none by default.
    System::Delegate* afterRoomCallback;

    static inline GameUiController* Instance = nullptr;
};
} // namespace Game
