#pragma once
// UICamera: the game's UI event system. One sits on every camera whose view
// takes pointer, touch and controller events; the active one turns each
// frame's input into named notifications (OnPress, OnClick, OnDrag ...)
// sent to the object under the pointer, found by hit testing through every
// registered camera, deepest first. The class-wide state (selection,
// scheme, current pointer, hover) lives in statics, and the first camera to
// wake installs the class as the toolkit's event system.
//
//   if (UICamera::Raycast(position)) Use(UICamera::hitObject);
//   UICamera::set_SelectedObject(button);             // applied at the end of the frame
//   UICamera::Notify(target, "OnClick", nullptr);

#include "Game/UI/Toolkit/UICameraRecords.h"
#include "Kits/Kite/KiteList.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdint>

namespace System
{
class String;
}
namespace NuvraEngine
{
class Camera;
class GameObject;
class Transform;
class Rigidbody;
class Rigidbody2D;
}

namespace Game
{
// A key query of the event system: key code in, held / went down / went up out.
class UIKeyQuery : public System::MulticastDelegate
{
    VORPEX_CLASS(UIKeyQuery, System::MulticastDelegate)
public:
    bool Invoke(int32_t key);
};

// The axis query of the event system: axis name in, value out.
class UIAxisQuery : public System::MulticastDelegate
{
    VORPEX_CLASS(UIAxisQuery, System::MulticastDelegate)
public:
    float Invoke(System::String* axisName);
};

class UICamera : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UICamera, NuvraEngine::ScriptBehaviour)
public:
    enum class RaycastMode : int32_t
    {
        World3D = 0,
        UI3D = 1,
        World2D = 2,
        UI2D = 3,
    };
    enum class InputScheme : int32_t
    {
        Mouse = 0,
        Touch = 1,
        Controller = 2,
    };

    static constexpr int32_t kPointerNone = -100;
    static constexpr float kHoverRaycastInterval = 0.02f;
    static constexpr float kMovementEpsilon = 0.001f;
    static constexpr float kDoubleClickWindow = 0.35f;
    static constexpr float kAxisThreshold = 0.75f;
    static constexpr float kAxisRepeatDelay = 0.25f;
    // The action of the input kit whose button is the controller-driven
    // pointer's click.
    static constexpr const char* kUiClickAction = "MenuConfirm";
    // Sent to every toolkit root when the screen size changes.
    static constexpr const char* kAnchorRefreshMessage = "UpdateAnchors";

    void ManagedConstructor() override;

    // Engine messages.
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Update();
    void LateUpdate();
    void OnApplicationPause(bool paused);

    NuvraEngine::Camera* get_CachedCamera();
    bool get_IsActiveEventCamera() { return get_ActiveEventCamera() == this; }

    // Class-wide operations.
    static NuvraEngine::GameObject* get_SelectedObject();
    static void set_SelectedObject(NuvraEngine::GameObject* value);
    static void SetSelection(NuvraEngine::GameObject* go, InputScheme scheme);
    static void Notify(NuvraEngine::GameObject* go, System::String* funcName, System::Object* obj);
    static void Notify(NuvraEngine::GameObject* go, const char* funcName, System::Object* obj);
    static bool Raycast(NuvraEngine::Vector2 inPos);
    // True when a hit test at the screen position finds a UI object: the UI
    // takes a press there, so the game's own controls must leave it alone.
    // The event pass's hit state (hit object, last hit, current camera) is
    // left as it was, so the query may run at any point of the frame.
    static bool IsOverUi(NuvraEngine::Vector2 screenPosition);
    static UICamera* get_ActiveEventCamera();
    static UICamera* FindEventCameraForLayer(int32_t layer);
    static bool IsHighlightedObject(NuvraEngine::GameObject* go);
    static bool IsPressedObject(NuvraEngine::GameObject* go);
    static int32_t get_PressedCount();
    static NuvraEngine::Ray get_CurrentRay();
    static PointerState* GetPointer(int32_t id);
    static void RemovePointer(int32_t id);
    static NuvraEngine::Rigidbody* FindRootBody(NuvraEngine::Transform* trans);
    static NuvraEngine::Rigidbody2D* FindRootBody2D(NuvraEngine::Transform* trans);
    static bool IsPointVisible(NuvraEngine::GameObject* go, NuvraEngine::Vector3 worldPoint);
    static bool IsEntryVisible(DepthEntry* entry) { return IsPointVisible(entry->go, entry->point); }
    static int32_t CompareByDepth(UICamera* a, UICamera* b);
    static Kite::KiteList<UICamera*>* get_List();

    // The queries every key and axis read goes through; the input layer
    // replaces them. Null ones answer false and 0.
    static bool QueryKeyDown(int32_t key);
    static bool QueryKeyUp(int32_t key);
    static bool QueryKeyHeld(int32_t key);
    static float QueryAxis(System::String* axisName);
    // The defaults: the engine's own queries.
    static bool EngineKeyDown(int32_t key);
    static bool EngineKeyUp(int32_t key);
    static bool EngineKeyHeld(int32_t key);
    static float EngineAxis(System::String* axisName);

    // Input passes.
    void ProcessTouches();
    void ProcessMouse();
    void ProcessControllerInput();
    void ProcessPress(bool pressed, bool unpressed);
    void ShowTooltip(bool val);
    static int32_t GetKeyDirection(int32_t up, int32_t down);
    static int32_t GetKeyDirection(int32_t up0, int32_t up1, int32_t down0, int32_t down1);
    int32_t GetAxisDirection(System::String* axis);
    Nuvra::Vorpex::ManagedEnumerator ApplyPendingSelection();

    // Serialized, in this order.
    int32_t eventType;
    bool eventsGoToColliders;
    int32_t eventReceiverMask;
    bool debug;
    bool useMouse;
    bool useTouch;
    bool allowMultiTouch;
    bool useKeyboard;
    bool useController;
    bool stickyTooltip;
    float tooltipDelay;
    float mouseDragThreshold;
    float mouseClickThreshold;
    float touchDragThreshold;
    float touchClickThreshold;
    float rangeDistance;
    System::String* scrollAxisName;
    System::String* verticalAxisName;
    System::String* horizontalAxisName;
    int32_t submitKey0;
    int32_t submitKey1;
    int32_t cancelKey0;
    int32_t cancelKey1;

    // Run time.
    NuvraEngine::GameObject* mTooltip;
    NuvraEngine::Camera* mCam;
    float mTooltipTime;
    float mNextRaycast;

    // Class-wide state.
    static inline Kite::KiteList<UICamera*>* list = nullptr;
    static inline UIKeyQuery* KeyDownQuery = nullptr;
    static inline UIKeyQuery* KeyUpQuery = nullptr;
    static inline UIKeyQuery* KeyHeldQuery = nullptr;
    static inline UIAxisQuery* AxisQuery = nullptr;
    static inline bool showTooltips = true;
    static inline NuvraEngine::Vector2 lastTouchPosition{};
    static inline NuvraEngine::Vector3 lastWorldPosition{};
    static inline NuvraEngine::RaycastHit lastHit{};
    static inline UICamera* current = nullptr;
    static inline NuvraEngine::Camera* currentCamera = nullptr;
    static inline InputScheme currentScheme = InputScheme::Mouse;
    static inline int32_t currentTouchID = kPointerNone;
    static inline int32_t currentKey = 0;
    static inline PointerState* currentTouch = nullptr;
    static inline bool inputHasFocus = false;
    static inline NuvraEngine::GameObject* fallThrough = nullptr;
    static inline NuvraEngine::GameObject* mCurrentSelection = nullptr;
    static inline NuvraEngine::GameObject* mNextSelection = nullptr;
    static inline InputScheme mNextScheme = InputScheme::Controller;
    // A deferred change is waiting for the end of the frame; a direct
    // selection on a click cancels it.
    static inline bool mSelectionPending = false;
    static inline System::ArrayOf<PointerState*>* mMouse = nullptr;
    static inline NuvraEngine::GameObject* mHover = nullptr;
    static inline PointerState* controller = nullptr;
    static inline float mNextEvent = 0.0f;
    // Touch pointers, kept sorted by finger id: two parallel lists.
    static inline Kite::KiteList<int32_t>* mTouchIds = nullptr;
    static inline Kite::KiteList<PointerState*>* mTouches = nullptr;
    static inline int32_t mWidth = 0;
    static inline int32_t mHeight = 0;
    static inline bool isDragging = false;
    static inline NuvraEngine::GameObject* hitObject = nullptr;
    static inline DepthEntry* mHit = nullptr;
    static inline Kite::KiteList<DepthEntry*>* mHits = nullptr;
    static inline Kite::KiteList<DepthEntry*>* mEntryPool = nullptr;
    static inline Kite::KiteList<DepthEntry*>* mSortedHits = nullptr;
    static inline NuvraEngine::Plane m2DPlane{NuvraEngine::Vector3(0.0f, 0.0f, -1.0f), 0.0f};
    static inline bool mNotifying = false;
    static inline bool mUsingTouchEvents = true;
    // The toolkit's hit-test debug switch, copied from the active camera.
    static inline bool debugRaycast = false;

private:
    static void EnsureClassState();
    static bool PassesWidgetFilter(NuvraEngine::GameObject* go, NuvraEngine::Vector3 point);
    static bool RaycastCamera(UICamera* cam, NuvraEngine::Vector2 inPos);
    static void ClearSelectionPending();
    static inline int32_t s_AwakeCameras = 0;
};
} // namespace Game
