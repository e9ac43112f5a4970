/*
 * Keeps the class-wide state of UI input: the cameras that take events, the pointer records of
 * mouse, touches and controller, the selected object, and the key and axis queries. Cameras enter
 * a depth-sorted list when enabled, and look-ups by activity or layer take the first match in it.
 * A selection change is only noted at first and then applied by a coroutine at the end of the
 * frame, which sends OnSelect to the old and the new object. The shared records are made once by
 * EnsureClassState, which the registry and pointer methods call before they touch them.
 */
#include "Game/UI/Toolkit/UICamera.h"

#include "Game/Core/Support/UnscaledClock.h"
#include "Game/UI/Toolkit/UICameraEvents.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
// As a mask, -1 has all 32 bits set, so no layer is left out.
constexpr int32_t kAllLayers = -1;
constexpr int32_t kReturn = 13, kEscape = 27, kJoystickButton0 = 330, kJoystickButton1 = 331;

// A destroyed object reads as none: the records keep the managed reference,
// which stays readable memory, but nothing is sent to it or compared with it.
template <class T>
T* Live(T* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value) ? value : nullptr;
}

// The target is null because the method is static. It is looked up by name and argument count, so
// renaming an Engine method means changing the string passed here and the registration at the end
// of the file too.
UIKeyQuery* MakeKeyQuery(const char* method)
{
    return static_cast<UIKeyQuery*>(Nuvra::Vorpex::NewDelegate(
        UIKeyQuery::VorpexClass(), nullptr,
        UICamera::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
}
} // namespace

// SendMessage carries its argument as an object, so the flag of OnSelect has to be boxed first.
System::Object* BoxBool(bool value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &value);
}

bool UIKeyQuery::Invoke(int32_t key)
{
    // Each slot holds the address of an argument, not the argument itself. A null result reads as
    // not pressed.
    void* arguments[] = {&key};
    System::Object* result = DynamicInvoke(arguments);
    return result != nullptr && *static_cast<bool*>(Nuvra::Vorpex::UnboxValue(result));
}

float UIAxisQuery::Invoke(System::String* axisName)
{
    // The string is already a reference, yet its slot still takes the address of the variable that
    // holds it.
    void* arguments[] = {&axisName};
    System::Object* result = DynamicInvoke(arguments);
    return result != nullptr ? *static_cast<float*>(Nuvra::Vorpex::UnboxValue(result)) : 0.0f;
}

void PointerState::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    clickNotification = static_cast<int32_t>(UIClickPolicy::Always);
    // A new record counts as just begun until code that handles the pointer clears the flag.
    touchBegan = true;
}

void UICamera::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    eventType = static_cast<int32_t>(RaycastMode::UI3D);
    eventsGoToColliders = false;
    eventReceiverMask = kAllLayers;
    debug = false;
    useMouse = useTouch = allowMultiTouch = useKeyboard = useController = true;
    stickyTooltip = true;
    tooltipDelay = 1.0f;
    mouseDragThreshold = 4.0f;
    mouseClickThreshold = 10.0f;
    // Touch gets wider limits than the mouse: 40 against 4 for a drag and 40 against 10 for a
    // click.
    touchDragThreshold = 40.0f;
    touchClickThreshold = 40.0f;
    rangeDistance = -1.0f;
    scrollAxisName = Nuvra::Vorpex::NewString("Mouse ScrollWheel");
    verticalAxisName = Nuvra::Vorpex::NewString("Vertical");
    horizontalAxisName = Nuvra::Vorpex::NewString("Horizontal");
    submitKey0 = kReturn;
    submitKey1 = kJoystickButton0;
    cancelKey0 = kEscape;
    cancelKey1 = kJoystickButton1;
    EnsureClassState();
}

// The class-wide records are made on first use, so a test or a scene that
// never makes a camera still reads sane defaults.
void UICamera::EnsureClassState()
{
    // The list doubles as the mark that everything below exists, so a new shared record must be
    // made in this same pass. The pass runs once: a query replaced afterwards stays, while one set
    // before the first call is overwritten.
    if (list != nullptr)
        return;
    list = Kite::KiteList<UICamera*>::New();
    // One record per mouse button; GetPointer reaches them through the ids -1 to -3.
    mMouse = Nuvra::Vorpex::NewArray<PointerState*>(3);
    for (int32_t i = 0; i < 3; ++i)
        (*mMouse)[i] = Nuvra::Vorpex::New<PointerState>();
    controller = Nuvra::Vorpex::New<PointerState>();
    // Ids and touch records share their index, so an insert or removal has to be done on both
    // lists.
    mTouchIds = Kite::KiteList<int32_t>::New();
    mTouches = Kite::KiteList<PointerState*>::New();
    mHit = Nuvra::Vorpex::New<DepthEntry>();
    mHits = Kite::KiteList<DepthEntry*>::New();
    mEntryPool = Kite::KiteList<DepthEntry*>::New();
    mSortedHits = Kite::KiteList<DepthEntry*>::New();
    m2DPlane = NuvraEngine::Plane(Vector3(0.0f, 0.0f, -1.0f), 0.0f);
    KeyDownQuery = MakeKeyQuery("EngineKeyDown");
    KeyUpQuery = MakeKeyQuery("EngineKeyUp");
    KeyHeldQuery = MakeKeyQuery("EngineKeyHeld");
    AxisQuery = static_cast<UIAxisQuery*>(Nuvra::Vorpex::NewDelegate(
        UIAxisQuery::VorpexClass(), nullptr,
        UICamera::VorpexClass()->FindMethod("EngineAxis", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

Kite::KiteList<UICamera*>* UICamera::get_List()
{
    EnsureClassState();
    return list;
}

NuvraEngine::Camera* UICamera::get_CachedCamera()
{
    // The look-up repeats while no camera has been found. Once found, the reference is kept, and a
    // destroyed camera reads as null without a new search.
    if (mCam == nullptr)
        mCam = GetComponent<NuvraEngine::Camera>();
    return Live(mCam);
}

// ---- registry ---------------------------------------------------------------

int32_t UICamera::CompareByDepth(UICamera* a, UICamera* b)
{
    // The signs are reversed so that the greatest depth comes first: depths 0, 2 and 1 sort to 2,
    // 1, 0. A UICamera without a live engine camera counts as depth 0.
    NuvraEngine::Camera* ca = a->get_CachedCamera();
    NuvraEngine::Camera* cb = b->get_CachedCamera();
    const float da = ca != nullptr ? ca->get_depth() : 0.0f;
    const float db = cb != nullptr ? cb->get_depth() : 0.0f;
    if (da < db)
        return 1;
    if (da > db)
        return -1;
    return 0;
}

void UICamera::OnEnable()
{
    Kite::KiteList<UICamera*>* cameras = get_List();
    cameras->Add(this);
    // Sorting happens here and not on look-up, so a depth changed while the camera is enabled
    // takes effect in the list at the next enable of some camera.
    cameras->Sort(&CompareByDepth);
}

void UICamera::OnDisable()
{
    // Taking one entry out leaves the rest in order, so no sort is needed.
    get_List()->Remove(this);
}

UICamera* UICamera::get_ActiveEventCamera()
{
    Kite::KiteList<UICamera*>* cameras = get_List();
    for (int32_t i = 0; i < cameras->get_Count(); ++i)
        if (UICamera* cam = Live((*cameras)[i]); cam != nullptr && Kite::KiteTools::GetActive(cam))
            return cam;
    return nullptr;
}

UICamera* UICamera::FindEventCameraForLayer(int32_t layer)
{
    // The mask with 31 keeps the shift within the 32 bits of a culling mask. Layer 5 gives 32, and
    // a camera matches when its mask contains that bit.
    const int32_t bit = 1 << (layer & 31);
    Kite::KiteList<UICamera*>* cameras = get_List();
    for (int32_t i = 0; i < cameras->get_Count(); ++i)
    {
        UICamera* cam = Live((*cameras)[i]);
        NuvraEngine::Camera* engineCamera = cam != nullptr ? cam->get_CachedCamera() : nullptr;
        if (engineCamera != nullptr && (engineCamera->get_cullingMask() & bit) != 0)
            return cam;
    }
    return nullptr;
}

// ---- notifications ----------------------------------------------------------

void UICamera::Notify(GameObject* go, System::String* funcName, System::Object* obj)
{
    // One notification at a time: one sent from inside a receiver is dropped.
    if (mNotifying)
        return;
    mNotifying = true;
    // An inactive target gets nothing, and an object without a method of that name is no error.
    if (Kite::KiteTools::GetActive(go) && funcName != nullptr)
        go->SendMessage(funcName, obj, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    mNotifying = false;
}

void UICamera::Notify(GameObject* go, const char* funcName, System::Object* obj)
{
    // Both tests come before the managed string is made, so a notification that would be dropped
    // costs no allocation.
    if (mNotifying || !Kite::KiteTools::GetActive(go))
        return;
    Notify(go, Nuvra::Vorpex::NewString(funcName), obj);
}

// ---- selection --------------------------------------------------------------

GameObject* UICamera::get_SelectedObject()
{
    return Live(mCurrentSelection);
}

void UICamera::set_SelectedObject(GameObject* value)
{
    SetSelection(value, currentScheme);
}

void UICamera::SetSelection(GameObject* go, InputScheme scheme)
{
    // An object is already waiting and its coroutine will read mNextSelection later, so swapping
    // the target is enough. Selecting A and then B in one frame starts one coroutine and ends with
    // B; the scheme noted for A is kept.
    if (Live(mNextSelection) != nullptr)
    {
        mNextSelection = go;
        return;
    }
    if (Live(mCurrentSelection) == Live(go))
        return;
    mNextSelection = go;
    mNextScheme = scheme;
    mSelectionPending = true;
    Kite::KiteList<UICamera*>* cameras = get_List();
    if (cameras->get_Count() == 0)
        return;
    // The coroutine needs a camera to run on, which then also becomes current during the
    // notification. For an object it is the first one that draws its layer; for a deselection it
    // is the head of the list.
    UICamera* cam = Live(go) != nullptr ? FindEventCameraForLayer(go->get_layer()) : Live((*cameras)[0]);
    if (cam != nullptr)
        cam->StartCoroutine(cam->ApplyPendingSelection());
}

void UICamera::ClearSelectionPending()
{
    // A coroutine already started is not stopped; it wakes at the end of the frame, finds the flag
    // cleared and leaves.
    mNextSelection = nullptr;
    mSelectionPending = false;
}

Nuvra::Vorpex::ManagedEnumerator UICamera::ApplyPendingSelection()
{
    // Waiting lets several requests of one frame settle into a single change. If two coroutines
    // were started, the first to wake applies the selection and the second finds nothing pending.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // A click selected directly in the meantime: that selection stands.
    if (!mSelectionPending)
        co_return;
    mSelectionPending = false;
    // The old object is told before the field changes, so get_SelectedObject still returns it
    // during its OnSelect(false).
    Notify(Live(mCurrentSelection), "OnSelect", BoxBool(false));
    mCurrentSelection = Live(mNextSelection);
    mNextSelection = nullptr;
    if (mCurrentSelection != nullptr)
    {
        // Camera, scheme and input focus are set before OnSelect(true), so the receiver can read
        // them. Afterwards only current is cleared; currentCamera and the scheme stay.
        current = this;
        currentCamera = get_CachedCamera();
        currentScheme = mNextScheme;
        inputHasFocus = mCurrentSelection->GetComponent<Kite::ToolkitTextInput>() != nullptr;
        Notify(mCurrentSelection, "OnSelect", BoxBool(true));
        current = nullptr;
    }
    else
        inputHasFocus = false;
}

// ---- class-wide queries -----------------------------------------------------

bool UICamera::IsHighlightedObject(GameObject* go)
{
    switch (currentScheme)
    {
    // The live test on go matters: without it a null argument would equal an empty hitObject and
    // count as highlighted.
    case InputScheme::Mouse: return Live(go) != nullptr && Live(hitObject) == go;
    case InputScheme::Controller: return Live(go) != nullptr && get_SelectedObject() == go;
    // Under any other scheme nothing counts as highlighted.
    default: return false;
    }
}

bool UICamera::IsPressedObject(GameObject* go)
{
    EnsureClassState();
    // An idle pointer has no pressed object, so a null argument would match it in the loops below;
    // hence the early return.
    if (Live(go) == nullptr)
        return false;
    for (int32_t i = 0; i < 3; ++i)
        if (Live((*mMouse)[i]->pressed) == go)
            return true;
    for (int32_t i = 0; i < mTouches->get_Count(); ++i)
        if (Live((*mTouches)[i]->pressed) == go)
            return true;
    return Live(controller->pressed) == go;
}

int32_t UICamera::get_PressedCount()
{
    EnsureClassState();
    // Pointers are counted, not objects: two touches and one mouse button holding the same widget
    // give 3.
    int32_t count = 0;
    for (int32_t i = 0; i < mTouches->get_Count(); ++i)
        if (Live((*mTouches)[i]->pressed) != nullptr)
            ++count;
    for (int32_t i = 0; i < 3; ++i)
        if (Live((*mMouse)[i]->pressed) != nullptr)
            ++count;
    if (Live(controller->pressed) != nullptr)
        ++count;
    return count;
}

NuvraEngine::Ray UICamera::get_CurrentRay()
{
    NuvraEngine::Camera* cam = Live(currentCamera);
    // Without a live camera or a current pointer the caller gets a default ray, which is no screen
    // position.
    if (cam == nullptr || currentTouch == nullptr)
        return NuvraEngine::Ray();
    return cam->ScreenPointToRay(Vector3(currentTouch->pos.x, currentTouch->pos.y, 0.0f));
}

PointerState* UICamera::GetPointer(int32_t id)
{
    EnsureClassState();
    if (id < 0)
    {
        // Mouse buttons use negative ids: -1 becomes index 0, -2 index 1 and -3 index 2. From -4
        // down the result is null, which the caller has to expect.
        const int32_t button = -id - 1;
        return button < 3 ? (*mMouse)[button] : nullptr;
    }
    // The ids are kept ascending, so the scan stops at the match or at the place to insert. With
    // ids 1 and 4 stored, asking for 3 stops at index 1, and the new record goes between them.
    int32_t at = 0;
    while (at < mTouchIds->get_Count() && (*mTouchIds)[at] < id)
        ++at;
    if (at < mTouchIds->get_Count() && (*mTouchIds)[at] == id)
        return (*mTouches)[at];
    // Asking for an unknown touch creates it, so this is more than a look-up; the record stays
    // until RemovePointer is called with the same id.
    PointerState* touch = Nuvra::Vorpex::New<PointerState>();
    touch->pressTime = UnscaledClock::GetTime();
    mTouchIds->Insert(at, id);
    mTouches->Insert(at, touch);
    return touch;
}

void UICamera::RemovePointer(int32_t id)
{
    EnsureClassState();
    // An unknown id changes nothing. Mouse ids are not stored in this list, so their three records
    // cannot be removed here.
    for (int32_t i = 0; i < mTouchIds->get_Count(); ++i)
        if ((*mTouchIds)[i] == id)
        {
            mTouchIds->RemoveAt(i);
            mTouches->RemoveAt(i);
            return;
        }
}

// ---- key and axis queries ---------------------------------------------------

bool UICamera::QueryKeyDown(int32_t key)
{
    // The query methods do not call EnsureClassState: while a query is null, keys read as not
    // pressed and axes as 0.
    return KeyDownQuery != nullptr && KeyDownQuery->Invoke(key);
}
bool UICamera::QueryKeyUp(int32_t key)
{
    return KeyUpQuery != nullptr && KeyUpQuery->Invoke(key);
}
bool UICamera::QueryKeyHeld(int32_t key)
{
    return KeyHeldQuery != nullptr && KeyHeldQuery->Invoke(key);
}
float UICamera::QueryAxis(System::String* axisName)
{
    return AxisQuery != nullptr ? AxisQuery->Invoke(axisName) : 0.0f;
}
// The Engine methods are the default targets of the query delegates. Replacing a delegate
// redirects input without any change to the callers of the Query methods.
bool UICamera::EngineKeyDown(int32_t key)
{
    return NuvraEngine::Input::GetKeyDownInt(key);
}
bool UICamera::EngineKeyUp(int32_t key)
{
    return NuvraEngine::Input::GetKeyUpInt(key);
}
bool UICamera::EngineKeyHeld(int32_t key)
{
    return NuvraEngine::Input::GetKeyInt(key);
}
float UICamera::EngineAxis(System::String* axisName)
{
    return NuvraEngine::Input::GetAxis(axisName);
}
} // namespace Game

// Registration of the classes above. The four Engine methods must stay listed under these names,
// as EnsureClassState finds them by name; the four private camera fields are run-time state and
// are not serialized.
VORPEX_BEGIN_CLASS(Game::UIKeyQuery, "Game", "UIKeyQuery", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UIAxisQuery, "Game", "UIAxisQuery", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PointerState, "Game", "PointerState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pos, kFieldPublic)
    VORPEX_FIELD(lastPos, kFieldPublic)
    VORPEX_FIELD(delta, kFieldPublic)
    VORPEX_FIELD(totalDelta, kFieldPublic)
    VORPEX_FIELD(pressedCam, kFieldPublic)
    VORPEX_FIELD(last, kFieldPublic)
    VORPEX_FIELD(current, kFieldPublic)
    VORPEX_FIELD(pressed, kFieldPublic)
    VORPEX_FIELD(dragged, kFieldPublic)
    VORPEX_FIELD(pressTime, kFieldPublic)
    VORPEX_FIELD(clickTime, kFieldPublic)
    VORPEX_FIELD(clickNotification, kFieldPublic)
    VORPEX_FIELD(touchBegan, kFieldPublic)
    VORPEX_FIELD(pressStarted, kFieldPublic)
    VORPEX_FIELD(dragStarted, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DepthEntry, "Game", "DepthEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPublic)
    VORPEX_FIELD(point, kFieldPublic)
    VORPEX_FIELD(go, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UICamera, "Game", "UICamera", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(eventType, kFieldPublic)
    VORPEX_FIELD(eventsGoToColliders, kFieldPublic)
    VORPEX_FIELD(eventReceiverMask, kFieldPublic)
    VORPEX_FIELD(debug, kFieldPublic)
    VORPEX_FIELD(useMouse, kFieldPublic)
    VORPEX_FIELD(useTouch, kFieldPublic)
    VORPEX_FIELD(allowMultiTouch, kFieldPublic)
    VORPEX_FIELD(useKeyboard, kFieldPublic)
    VORPEX_FIELD(useController, kFieldPublic)
    VORPEX_FIELD(stickyTooltip, kFieldPublic)
    VORPEX_FIELD(tooltipDelay, kFieldPublic)
    VORPEX_FIELD(mouseDragThreshold, kFieldPublic)
    VORPEX_FIELD(mouseClickThreshold, kFieldPublic)
    VORPEX_FIELD(touchDragThreshold, kFieldPublic)
    VORPEX_FIELD(touchClickThreshold, kFieldPublic)
    VORPEX_FIELD(rangeDistance, kFieldPublic)
    VORPEX_FIELD(scrollAxisName, kFieldPublic)
    VORPEX_FIELD(verticalAxisName, kFieldPublic)
    VORPEX_FIELD(horizontalAxisName, kFieldPublic)
    VORPEX_FIELD(submitKey0, kFieldPublic)
    VORPEX_FIELD(submitKey1, kFieldPublic)
    VORPEX_FIELD(cancelKey0, kFieldPublic)
    VORPEX_FIELD(cancelKey1, kFieldPublic)
    VORPEX_FIELD(mTooltip, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mCam, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mTooltipTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mNextRaycast, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(OnApplicationPause)
    VORPEX_METHOD(EngineKeyDown)
    VORPEX_METHOD(EngineKeyUp)
    VORPEX_METHOD(EngineKeyHeld)
    VORPEX_METHOD(EngineAxis)
VORPEX_END_CLASS()
