#pragma once
// ActionSlot: the button of one card-action kind on the map. It shows the
// kind's title, icon and charge count, pops the count when it changes,
// opens a confirmation panel for the kinds that need one and starts its
// action when pressed. The action bar makes it from the slot prefab.
//
//   slot->SetKindAndCount(2, 3);   // the kind-2 action, "x3"
//   slot->OnPressed();             // highlights the targets, or is denied

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CardAction;
class RoomCardMap;
class UILabel;

class ActionSlot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ActionSlot, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();

    void SetKind(int32_t kind);
    void SetKindAndCount(int32_t kind, int32_t count);
    void SetCount(int32_t count, bool animate);
    void RefreshCount();
    void RefreshTitle();
    void RefreshAll();
    void OnEnableRefresh();
    void OnPressed();
    // The UI toolkit's click notification on the slot's collider.
    void OnClick() { OnPressed(); }
    void SetActiveState(bool on);
    void Deactivate();
    void ConsumeCharge();
    void ResetEffects();
    void Flash();
    void ShowUnlock();
    void HideUnlock(float delay);
    void StopUnlock();
    void PopCount(int32_t value);
    bool IsEmptyLimited() { return Count == 0 && UsesSecondFormat; }
    void ConfirmFirst();
    void CancelFirst();
    void ConfirmSecond();
    void CancelSecond();
    // The wait of SetCount's delayed refresh: 0 unanimated, else 1.75 s
    // while the floor companion's card view is flagged, else 0.75 s.
    static float RefreshDelay(bool animate);

    RoomCardMap* Map;
    CardAction* Action;
    int32_t SlotKind;
    int32_t AppliedKind;
    bool IsActive;
    int32_t Count;
    bool UsesSecondFormat;
    System::String* Title;
    UILabel* TitleLabel;
    UILabel* CountLabel;
    NuvraEngine::GameObject* UnlockEffect;
    NuvraEngine::GameObject* FlashEffect;
    NuvraEngine::GameObject* ActiveMarker;
    NuvraEngine::GameObject* Icon;
    NuvraEngine::GameObject* IconKind0;
    NuvraEngine::GameObject* IconKind2;
    NuvraEngine::GameObject* IconKind5;
    NuvraEngine::GameObject* IconKind1;
    NuvraEngine::GameObject* IconKind3;
    float PopGrowTime;
    float PopHoldTime;
    int32_t NormalFontSize;
    int32_t PopFontSize;
    int32_t ShownCount;
    bool IsConfirming;

private:
    Nuvra::Vorpex::ManagedEnumerator DelayedRefresh(float delay);
    Nuvra::Vorpex::ManagedEnumerator FlashRoutine();
    Nuvra::Vorpex::ManagedEnumerator UnlockRoutine();
    Nuvra::Vorpex::ManagedEnumerator HideUnlockRoutine(float delay);
    Nuvra::Vorpex::ManagedEnumerator PopRoutine(int32_t value);
    // Opens the kind's confirmation panel with its two buttons wired.
    void OpenConfirmation(const char* panel, const char* confirm, const char* cancel);
    // The shared tail of the four panel buttons; false when refused.
    bool CloseConfirmation(const char* panel, bool confirmed);
};
} // namespace Game
