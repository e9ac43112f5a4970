/*
 * Shows or hides a group of objects that marks something as selected, with parts that appear only
 * while a gamepad is in use. Setting the selection leads to Show or Hide, and Show ends in
 * Refresh, which settles the parts that depend on StateObject and the gamepad. Update compares the
 * gamepad state with the last frame's and hides or shows the group again. Each Show also starts a
 * timed routine that disables a tweener under MainObject.
 */
#include "Game/Orchestration/Scene/SelectionHighlight.h"

#include "Game/Player/InputController.h"
#include "Game/UI/Toolkit/PointerWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

namespace
{
// Asks the engine and not the pointer, since an object that has been destroyed can leave a pointer
// that is not null.
bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

Nuvra::Vorpex::ManagedEnumerator TimedStop(SelectionHighlight* highlight)
{
    co_yield NuvraEngine::WaitForSeconds::New(SelectionHighlight::kTimedStopSeconds);
    // The tweener may have gone, or never been found, by the time the wait ends, so it is looked
    // up again before use.
    if (!Exists(highlight->TimedComponent))
        highlight->TimedComponent = Obj<NuvraEngine::GameObject>(highlight->MainObject)->GetComponentInChildren<Kite::KiteTweener>(true);
    if (Exists(highlight->TimedComponent) && highlight->TimedComponent->get_enabled())
        highlight->TimedComponent->set_enabled(false);
}
} // namespace

bool SelectionHighlight::GamepadActive()
{
    return Obj<InputController>(InputController::get_Instance())->get_GamepadActive();
}

void SelectionHighlight::FindTimedComponent()
{
    // The argument true takes in inactive children, which matters because Hide switches MainObject
    // off.
    TimedComponent = Obj<NuvraEngine::GameObject>(MainObject)->GetComponentInChildren<Kite::KiteTweener>(true);
}

void SelectionHighlight::Awake()
{
    FindTimedComponent();
}

void SelectionHighlight::Start()
{
    // Seeds the comparison in Update, so a gamepad lost between Start and the first update is
    // still noticed.
    WasGamepad = GamepadActive();
}

System::Collections::IEnumerator* SelectionHighlight::TimedStopRoutine()
{
    return TimedStop(this);
}

// Setting the same value again is not skipped: a second true runs Show once more and starts
// another timed routine.
void SelectionHighlight::set_Selected(bool value)
{
    Selected = value;
    Obj<NuvraEngine::Behaviour>(SelectionBehaviour)->set_enabled(value);
    if (value)
        Show();
    else
        Hide();
}

// Leaves Selected alone, so a highlight hidden by the loss of the gamepad comes back in Update
// when the gamepad does. FrameObject and SecondaryObjectB also keep their state.
void SelectionHighlight::Hide()
{
    if (Exists(LinkedPointer))
        LinkedPointer->SetShown(false);
    Obj<NuvraEngine::GameObject>(MainObject)->SetActive(false);
    Obj<NuvraEngine::GameObject>(SecondaryObject)->SetActive(false);
}

void SelectionHighlight::Show()
{
    // A coroutine cannot be started on an inactive object, so the timed stop is left out in that
    // case.
    if (get_gameObject()->get_activeInHierarchy())
        StartCoroutine(TimedStopRoutine());
    Obj<NuvraEngine::GameObject>(MainObject)->SetActive(true);
    Obj<NuvraEngine::GameObject>(FrameObject)->SetActive(true);
    // Must come last, because it may switch off the FrameObject that was just switched on.
    Refresh();
}

void SelectionHighlight::Refresh()
{
    // Tests StateObject's own flag, regardless of its parents. The linked pointer is shown only
    // while that flag is off; the other branch does not touch it.
    if (!Obj<NuvraEngine::GameObject>(StateObject)->get_activeSelf())
    {
        Obj<NuvraEngine::GameObject>(SecondaryObject)->SetActive(false);
        Obj<NuvraEngine::GameObject>(SecondaryObjectB)->SetActive(false);
        if (Exists(LinkedPointer))
            LinkedPointer->SetShown(true);
    }
    else
    {
        Obj<NuvraEngine::GameObject>(SecondaryObject)->SetActive(true);
        Obj<NuvraEngine::GameObject>(SecondaryObjectB)->SetActive(true);
    }
    // Applied after the choice above so that it overrides it: with StateObject on and no gamepad,
    // SecondaryObjectB stays on while SecondaryObject and FrameObject go off.
    if (!GamepadActive())
    {
        Obj<NuvraEngine::GameObject>(SecondaryObject)->SetActive(false);
        Obj<NuvraEngine::GameObject>(FrameObject)->SetActive(false);
    }
}

void SelectionHighlight::Update()
{
    const bool gamepad = GamepadActive();
    // True only on the frame the gamepad is lost. A highlight selected later without a gamepad is
    // therefore not hidden by this test.
    if (WasGamepad && !gamepad)
    {
        Hide();
        // Stored before the early return; otherwise the loss would be seen again on every
        // following frame.
        WasGamepad = gamepad;
        return;
    }
    // Shown again on every such frame, which restarts the intro's timer.
    if (Selected && gamepad)
        Show();
    WasGamepad = gamepad;
}
} // namespace Game

// TimedComponent and WasGamepad are kept out of serialization, as Awake and Start work them out
// afresh.
VORPEX_BEGIN_CLASS(Game::SelectionHighlight, "Game", "SelectionHighlight", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(StateObject, kFieldPublic)
    VORPEX_FIELD(LinkedPointer, kFieldPublic)
    VORPEX_FIELD(SecondaryObject, kFieldPublic)
    VORPEX_FIELD(MainObject, kFieldPublic)
    VORPEX_FIELD(SecondaryObjectB, kFieldPublic)
    VORPEX_FIELD(FrameObject, kFieldPublic)
    VORPEX_FIELD(Selected, kFieldPublic)
    VORPEX_FIELD(SelectionBehaviour, kFieldPublic)
    VORPEX_FIELD(TimedComponent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(WasGamepad, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(set_Selected)
    VORPEX_METHOD(get_Selected)
    VORPEX_METHOD(TimedStopRoutine)
VORPEX_END_CLASS()
