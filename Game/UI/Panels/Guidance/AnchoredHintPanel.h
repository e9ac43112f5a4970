#pragma once
// AnchoredHintPanel: the overlay the tutorial and the guided runs lay over
// the HUD. Two hints blink against HUD anchors (HUD elements 7 and 8), the
// upgrade popup opens after an upgrade and can complete a kind-3 room on
// closing, and markers, a HUD marker, two decorations and five indicator
// slots are placed from prefab fields. Everyone reaches it through the UI
// manager's panel of its name:
//
//   AnchoredHintPanel* overlay = AnchoredHintPanel::Find();   // null without a UI manager
//   overlay->SetShown(true);                                   // blinks from the next interval
//
// Clones of the prefab fields are checked: a clone that is not a game
// object raises the invalid-cast exception and leaves its slot empty.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Kite
{
class ToolkitRect;
}

namespace Game
{
class PlayerCharacter;

// One hint: the blinking root and its two placed elements.
class HintElements : public System::Object
{
    VORPEX_CLASS(HintElements, System::Object)
public:
    NuvraEngine::GameObject* root;
    System::Object* unused;
    NuvraEngine::GameObject* elementA;
    NuvraEngine::GameObject* elementB;
};

class AnchoredHintPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnchoredHintPanel, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    using TransformList = System::Collections::Generic::List<NuvraEngine::Transform*>;

    // The overlay panel's component (made by the UI manager when missing).
    static AnchoredHintPanel* Find();
    // The overlay only when it is open: null otherwise, never creating it.
    static AnchoredHintPanel* FindOpen();

    void ManagedConstructor() override;

    bool get_FirstHintShown() { return firstHintShown; }
    void set_FirstHintShown(bool value) { firstHintShown = value; }
    bool get_SecondHintShown() { return secondHintShown; }
    void set_SecondHintShown(bool value) { secondHintShown = value; }
    NuvraEngine::GameObject* get_Indicator1() { return indicator1; }
    void set_Indicator1(NuvraEngine::GameObject* value) { indicator1 = value; }
    NuvraEngine::GameObject* get_Indicator2() { return indicator2; }
    void set_Indicator2(NuvraEngine::GameObject* value) { indicator2 = value; }
    NuvraEngine::GameObject* get_Indicator3() { return indicator3; }
    void set_Indicator3(NuvraEngine::GameObject* value) { indicator3 = value; }
    NuvraEngine::GameObject* get_Indicator4() { return indicator4; }
    void set_Indicator4(NuvraEngine::GameObject* value) { indicator4 = value; }
    NuvraEngine::GameObject* get_Indicator5() { return indicator5; }
    void set_Indicator5(NuvraEngine::GameObject* value) { indicator5 = value; }

    void SetShown(bool on);
    void SetSecondShown(bool on);
    void ShowFirstSteady();
    void ShowSecondSteady();
    void HideHints();
    void HideSpareObject();
    void CachePlayer();
    void Update();
    void NotifyAction() {}
    void NotifyStep(int32_t) {}
    void RefreshMarkers();
    void ClearMarkers();
    void DestroyIndicators();
    void ShowUpgradePopup();
    void CloseUpgradePopup();
    void OnUpgradePopupClosed();
    void PlaceHudMarker();
    void RemoveHudMarker();
    void PlaceDecorations();
    void RemoveDecorations();
    void ResetDecorations() { decorationsPlaced = false; }
    void FadeOverlay(bool show);
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine(bool show);
    Nuvra::Vorpex::ManagedEnumerator MarkerRoutine();
    Nuvra::Vorpex::ManagedEnumerator UpgradePopupRoutine();
    // The animator of the animated (pointer) object, or null.
    NuvraEngine::Animator* PointerAnimator();

    HintElements* firstHint;
    HintElements* secondHint;
    int32_t hintOffset;
    float blinkInterval;
    bool firstHintSteady;
    bool secondHintSteady;
    float blinkElapsed;
    NuvraEngine::GameObject* stepContentObject;
    NuvraEngine::GameObject* pointerObject;
    NuvraEngine::GameObject* stepFourObject;
    ObjectList* listA;
    ObjectList* listB;
    NuvraEngine::GameObject* indicatorRoot;
    NuvraEngine::Transform* indicatorAnchor;
    NuvraEngine::Object* indicatorPrefab;
    TransformList* markerAnchors;
    NuvraEngine::Object* markerPrefab;
    NuvraEngine::Transform* decorationParentA;
    NuvraEngine::Transform* hudMarkerAnchor;
    NuvraEngine::Transform* decorationParentB;
    NuvraEngine::Object* decorationPrefabA;
    NuvraEngine::Object* hudMarkerPrefab;
    NuvraEngine::Object* decorationPrefabB;
    NuvraEngine::GameObject* stepOneObject;
    NuvraEngine::GameObject* decorationA;
    NuvraEngine::GameObject* hudMarker;
    NuvraEngine::GameObject* decorationB;
    bool decorationsPlaced;
    Kite::ToolkitRect* fadeTarget;
    float fadeSpeed;
    ObjectList* markers;
    PlayerCharacter* player;
    NuvraEngine::GameObject* spareObject;
    NuvraEngine::GameObject* upgradePopup;
    float upgradePopupDelay;
    bool upgradePopupOpen;
    bool firstHintShown;
    bool secondHintShown;
    NuvraEngine::GameObject* indicator1;
    NuvraEngine::GameObject* indicator2;
    NuvraEngine::GameObject* indicator3;
    NuvraEngine::GameObject* indicator4;
    NuvraEngine::GameObject* indicator5;

private:
    void SetHint(HintElements* hint, bool on, bool& shown, bool& steady, int32_t anchorNumber);
    void UpdateBlink();
    void CompleteKindThreeRoom();
};
} // namespace Game
