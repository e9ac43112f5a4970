/*
 * Holds the working code of several small scene components that do not depend on each other. Each
 * reads its own fields, and those with a per-frame Update compare what is on screen with what the
 * fields ask for. The flag item is the one tied to another screen class: it asks its picker
 * whether it is closing and passes the chosen code to it. Missing widgets, targets and pickers are
 * tolerated by skipping the step that needs them.
 */
#include "Game/UI/Screens/SmallScreenParts.h"

#include "Game/UI/Hud/HudVisibility.h"
#include "Game/UI/Panels/Settings/FlagPicker.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Can be called again after a layout change; the new values replace the old ones. Without a widget
// the earlier values stay, and Restore does nothing.
void WidgetStateKeeper::Capture()
{
    widget = GetComponent<Kite::ToolkitWidget>();
    if (!Obj<Kite::ToolkitWidget>(widget))
        return;
    pivot = static_cast<int32_t>(widget->get_Pivot());
    depth = widget->get_Depth();
    localPosition = widget->get_transform()->get_localPosition();
}

void WidgetStateKeeper::Restore()
{
    if (!Obj<Kite::ToolkitWidget>(widget))
        return;
    widget->set_Pivot(static_cast<Kite::Pivot>(pivot));
    widget->set_Depth(depth);
    NuvraEngine::Transform* own = widget->get_transform();
    // The position is written after the pivot and depth, so the captured value stands whatever
    // those setters do to the transform.
    own->set_localPosition(localPosition);
    own->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
}

void TwoStateSwitch::Apply()
{
    HudVisibility::Show(onObject, state);
    HudVisibility::Show(offObject, !state);
}

void TwoStateSwitch::Update()
{
    // Only the object that should be showing is checked: after a change of state it is still
    // inactive, and Apply then sets both. While it is active, no setter is called.
    GameObject* shown = state ? onObject : offObject;
    if (Obj<GameObject>(shown) && !shown->get_activeSelf())
        Apply();
}

void EndOfFrameWaiter::Begin() { StartCoroutine(WaitForFrameEnd()); }

Nuvra::Vorpex::ManagedEnumerator EndOfFrameWaiter::WaitForFrameEnd()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
}

void FlagPickerItem::Start()
{
    widget = GetComponent<Kite::ToolkitWidget>();
    NuvraEngine::Transform* own = get_transform();
    // The item's own place must be read before the move to the target below, or the item would
    // have no place to fly out to.
    startPosition = own->get_position();
    if (Obj<NuvraEngine::Transform>(target))
        own->set_position(target->get_position());
    // The texts are compared by content, not by pointer, and an item without a code is left at its
    // own depth.
    if (Obj<Kite::ToolkitWidget>(widget) && code != nullptr &&
        std::string(Nuvra::Vorpex::StringToUtf8(StoredFlagCode()).c_str()) ==
            Nuvra::Vorpex::StringToUtf8(code).c_str())
        widget->set_Depth(kStoredDepth);
}

void FlagPickerItem::Update()
{
    if (!Obj<NuvraEngine::Transform>(target))
        return;
    NuvraEngine::Transform* own = get_transform();
    const bool closing = Obj<FlagPicker>(picker) && picker->get_IsClosing();
    const NuvraEngine::Vector3 destination = closing ? target->get_position() : startPosition;
    // Measured every frame, so a target that moves is followed.
    const float whole = NuvraEngine::Vector3::Distance(startPosition, target->get_position());
    // An item placed on its target has no way to go: the speed-up over the
    // way left would divide by nothing.
    if (whole <= 0.0f)
    {
        own->set_position(destination);
        return;
    }
    const float left = NuvraEngine::Vector3::Distance(destination, own->get_position());
    // The factor rises from 1 at the start of the way to 2 at its end. The step is a fraction of
    // the way still left, not a distance: with speed 5 and a 0.02 s frame it is 0.1 at the start,
    // 0.15 halfway and close to 0.2 near the end.
    const float step = speed * (2.0f - left / whole) * NuvraEngine::Time::get_unscaledDeltaTime();
    own->set_position(NuvraEngine::Vector3::Lerp(own->get_position(), destination, step));
}

void FlagPickerItem::Choose()
{
    // A press during the closing flight is dropped, so it cannot change the code already handed to
    // the picker.
    if (Obj<FlagPicker>(picker) && picker->get_IsClosing())
        return;
    if (Obj<Kite::ToolkitWidget>(widget))
        widget->set_Depth(kChosenDepth);
    if (Obj<FlagPicker>(picker))
        picker->Choose(code);
    if (Obj<Kite::ToolkitWidget>(widget))
        widget->Refresh();
}
} // namespace Game

// Set is registered without a field because the value is static: every SharedSwitch writes the
// same one, and it is not part of an object's data.
VORPEX_BEGIN_CLASS(Game::SharedSwitch, "Game", "SharedSwitch", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Set)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WidgetStateKeeper, "Game", "WidgetStateKeeper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(widget, kFieldPublic)
    VORPEX_FIELD(localPosition, kFieldPublic)
    VORPEX_FIELD(pivot, kFieldPublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Capture)
    VORPEX_METHOD(Restore)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TwoStateSwitch, "Game", "TwoStateSwitch", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(offObject, kFieldPublic)
    VORPEX_FIELD(onObject, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FlagPickerItem, "Game", "FlagPickerItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(code, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(picker, kFieldPublic)
    VORPEX_FIELD(startPosition, kFieldPublic)
    VORPEX_FIELD(widget, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Choose)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EndOfFrameWaiter, "Game", "EndOfFrameWaiter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Begin)
VORPEX_END_CLASS()
