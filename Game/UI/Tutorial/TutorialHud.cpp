// The overlay's two HUD groups and its five indicator slots as the tutorial
// steps and the guide panels switch them.

#include "Game/UI/Tutorial/TutorialController.h"

#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// Switches the overlay's two object lists and fills its five indicator slots with copies of one
// prefab. The PointAt methods go through PlacementOverlay, which checks the tutorial step and
// turns the indicator root on, then destroy what a slot holds and build a new copy under that
// slot's anchor. The slot pointers live on the overlay panel, so the methods here share them.
// SetHudGroupMode ends by hiding the root and emptying the slots.
constexpr int32_t kIndicatorSlots = 5;

// A null list counts as empty: the loop condition tests the pointer before it asks for the count.
void SetAll(AnchoredHintPanel::ObjectList* list, bool active)
{
    for (int32_t at = 0; list != nullptr && at < list->GetCount(); ++at)
        if (GameObject* object = (*list)[at]; Obj<GameObject>(object))
            object->SetActive(active);
}

// Hands out a reference to the overlay's own field, so callers can both destroy the occupant and
// store a new one. Any number outside 1 to 4 lands on the fifth slot.
GameObject*& Slot(AnchoredHintPanel* overlay, int32_t number)
{
    switch (number)
    {
    case 1: return overlay->indicator1;
    case 2: return overlay->indicator2;
    case 3: return overlay->indicator3;
    case 4: return overlay->indicator4;
    default: return overlay->indicator5;
    }
}

// Slot 1 hangs under the indicator anchor, slots 2 to 5 under the anchors
// that follow it; all are made from the indicator prefab.
NuvraEngine::Transform* Anchor(AnchoredHintPanel* overlay, int32_t number)
{
    if (number == 1)
        return Obj<NuvraEngine::Transform>(overlay->indicatorAnchor) ? overlay->indicatorAnchor : nullptr;
    AnchoredHintPanel::TransformList* anchors = overlay->markerAnchors;
    // Slot 2 reads anchor 0 and slot 5 reads anchor 3. With a shorter list the slot has no anchor
    // and CreateIndicator places nothing.
    const int32_t at = number - 2;
    if (anchors == nullptr || at >= anchors->GetCount())
        return nullptr;
    NuvraEngine::Transform* anchor = (*anchors)[at];
    return Obj<NuvraEngine::Transform>(anchor) ? anchor : nullptr;
}

void DestroyIndicator(AnchoredHintPanel* overlay, int32_t number)
{
    if (GameObject*& slot = Slot(overlay, number); Obj<GameObject>(slot))
        NuvraEngine::Object::Destroy(slot);
}

void CreateIndicator(AnchoredHintPanel* overlay, int32_t number)
{
    NuvraEngine::Transform* anchor = Anchor(overlay, number);
    if (anchor == nullptr || !Obj<NuvraEngine::Object>(overlay->indicatorPrefab))
        return;
    GameObject* prefab = dynamic_cast<GameObject*>(overlay->indicatorPrefab);
    NuvraEngine::Quaternion rotation = Obj<GameObject>(prefab) ? prefab->get_transform()->get_rotation()
                                                                 : NuvraEngine::Quaternion::get_identity();
    NuvraEngine::Object* made = NuvraEngine::Object::Instantiate(overlay->indicatorPrefab, anchor->get_position(), rotation);
    GameObject* indicator = dynamic_cast<GameObject*>(made);
    // Stored even if the cast gave null, so the slot then reads as empty.
    Slot(overlay, number) = indicator;
    if (Obj<GameObject>(indicator))
        indicator->get_transform()->set_parent(anchor);
}

// The overlay, when placements are allowed at the current step (0 or 4).
AnchoredHintPanel* PlacementOverlay()
{
    const int32_t step = TutorialController::get_CurrentStep();
    if (step != 0 && step != 4)
        return nullptr;
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    if (!Obj<AnchoredHintPanel>(overlay))
        return nullptr;
    // Undoes the switch-off left by SetIndicatorsShown(false).
    if (Obj<GameObject>(overlay->indicatorRoot))
        overlay->indicatorRoot->SetActive(true);
    return overlay;
}
} // namespace

void TutorialController::SetHudGroupMode(int32_t mode)
{
    // Modes 0, 1, 2 and 4 are accepted; for others nothing changes. Mode 1 shows list A, mode 2
    // list B, and 0 and 4 hide both.
    if (mode < 0 || mode > 4 || mode == 3)
        return;
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    if (!Obj<AnchoredHintPanel>(overlay))
        return;
    SetAll(overlay->listA, mode == 1);
    SetAll(overlay->listB, mode == 2);
    SetIndicatorsShown(false);
}

void TutorialController::SetIndicatorsShown(bool shown)
{
    AnchoredHintPanel* overlay = AnchoredHintPanel::Find();
    if (!Obj<AnchoredHintPanel>(overlay))
        return;
    if (Obj<GameObject>(overlay->indicatorRoot))
        overlay->indicatorRoot->SetActive(shown);
    // Showing touches just the root; filling the slots is left to the PointAt methods.
    if (shown)
        return;
    for (int32_t number = 1; number <= kIndicatorSlots; ++number)
        if (GameObject*& slot = Slot(overlay, number); Obj<GameObject>(slot))
        {
            // The slot is cleared right after the destruction, so no stale pointer stays on the
            // overlay.
            NuvraEngine::Object::DestroyImmediate(slot);
            slot = nullptr;
        }
}

void TutorialController::PointAtFirst()
{
    if (AnchoredHintPanel* overlay = PlacementOverlay())
    {
        DestroyIndicator(overlay, 1);
        CreateIndicator(overlay, 1);
    }
}

void TutorialController::PointAtSecond()
{
    if (AnchoredHintPanel* overlay = PlacementOverlay())
    {
        DestroyIndicator(overlay, 2);
        CreateIndicator(overlay, 2);
    }
}

void TutorialController::PointAtThird()
{
    if (AnchoredHintPanel* overlay = PlacementOverlay())
    {
        // The third indicator replaces the first, which is removed and not rebuilt.
        DestroyIndicator(overlay, 1);
        DestroyIndicator(overlay, 3);
        CreateIndicator(overlay, 3);
    }
}

void TutorialController::PointAtFourthAndFifth()
{
    if (AnchoredHintPanel* overlay = PlacementOverlay())
    {
        // Slot 2 is emptied for good here, while 4 and 5 are rebuilt.
        DestroyIndicator(overlay, 2);
        DestroyIndicator(overlay, 4);
        CreateIndicator(overlay, 4);
        DestroyIndicator(overlay, 5);
        CreateIndicator(overlay, 5);
    }
}

void TutorialController::SetPointerLayerShown(bool shown)
{
    if (TutorialController* tutorial = get_Instance())
        tutorial->PointerLayerShown = shown;
}
} // namespace Game
