/*
 * Defines part of TutorialController through its alias GameUiController: the creation of its
 * lists, the used marks of the slots, and the hand-back after a room. The constructor fills
 * slotFlags, and MarkSlotUsed and IsSlotUsed then work by index on that list.
 */
#include "Game/UI/GameUiController.h"

#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

void Game::GameUiController::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    trackedObjects = Nuvra::Vorpex::New<ObjectList>();
    slotFlags = Nuvra::Vorpex::New<System::Collections::Generic::List<bool>>();
    // MarkSlotUsed writes only below the list's count, so without these entries no mark would ever
    // be kept.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        slotFlags->Add(false);
}

void Game::GameUiController::MarkSlotUsed(int32_t slot)
{
    if (slotFlags != nullptr && slot >= 0 && slot < slotFlags->GetCount())
        (*slotFlags)[slot] = true;
}

bool Game::GameUiController::IsSlotUsed(int32_t slot)
{
    // The checks run left to right, so the list is indexed only once the slot is known to be in
    // range; any other slot reads as unused.
    return slotFlags != nullptr && slot >= 0 && slot < slotFlags->GetCount() && (*slotFlags)[slot];
}

void Game::GameUiController::ResumeAfterRoom()
{
    // The callback runs first, so the search below sees an overlay that it opened or closed. It is
    // not cleared here, and another call invokes it again.
    if (afterRoomCallback != nullptr)
    {
        void* arguments[1] = {nullptr};
        afterRoomCallback->DynamicInvoke(arguments);
    }
    // Only an overlay that is open: the hand-back never creates one.
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::FindOpen(); NuvraEngine::Obj<AnchoredHintPanel>(overlay))
        overlay->HideSpareObject();
}

VORPEX_BEGIN_CLASS(Game::GameUiController, "Game", "GameUiController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(unlockedSlotCount, kFieldPublic)
    VORPEX_FIELD(killCounter, kFieldPublic)
    VORPEX_FIELD(trackedObjects, kFieldPublic)
    VORPEX_FIELD(dialogFlag, kFieldPublic)
    VORPEX_FIELD(roomCleared, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(get_UnlockedSlotCount)
    VORPEX_METHOD_EX("UpdateSlotVisibility", &Self::UpdateSlotVisibility, kMethodPublic)
    VORPEX_METHOD(set_DialogFlag)
    VORPEX_METHOD(set_RoomCleared)
    VORPEX_METHOD(MarkSlotUsed)
    VORPEX_METHOD(ResumeAfterRoom)
VORPEX_END_CLASS()
