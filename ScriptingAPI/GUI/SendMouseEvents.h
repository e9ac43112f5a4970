#pragma once
// Pointer messages to scene objects. Once a frame the engine calls
// DoSendMouseEvents by name: through every camera under the pointer it finds
// the GUI element (slot 0), the 3D physics object (slot 1) and the 2D
// physics object (slot 2) hit, and sends each slot's object the messages
// below as the pointer enters, stays over, leaves, presses, drags and
// releases. The GUI module calls SetMouseMoved by name when the
// immediate-mode GUI used the pointer; the next dispatch then sees nothing.
//
//   class Button : public MonoBehaviour
//   {
//       void OnPointerClick() { ... }     // pressed and released over it
//   };
//
// Main thread only.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Camera;
class GameObject;

// The message texts; scripts name their handlers the same.
inline constexpr const char* kPointerPressedMessage = "OnPointerPress";
inline constexpr const char* kPointerDraggedMessage = "OnPointerDrag";
inline constexpr const char* kPointerClickedMessage = "OnPointerClick";
inline constexpr const char* kPointerReleasedMessage = "OnPointerRelease";
inline constexpr const char* kPointerEnteredMessage = "OnPointerEnter";
inline constexpr const char* kPointerOverMessage = "OnPointerOver";
inline constexpr const char* kPointerLeftMessage = "OnPointerLeave";

// One slot's hit: the object and the camera it was seen through.
struct HitInfo
{
    VORPEX_VALUE_TYPE(HitInfo)

    GameObject* target = nullptr;
    Camera* camera = nullptr;

    // Sends the message to the target, no receiver required; a null target
    // raises NullReferenceException.
    void Send(System::String* message);
    // Both fields equal by the engine-object equality (a destroyed object
    // equals null).
    static bool SameAs(HitInfo lhs, HitInfo rhs);
    // Both fields alive.
    static bool op_Implicit(HitInfo exists);
};
VORPEX_MANAGED_NAME(HitInfo, "NuvraEngine.SendMouseEvents/HitInfo")

class SendMouseEvents : public System::Object
{
    VORPEX_CLASS(SendMouseEvents, System::Object)

    static constexpr int32_t kHitSlots = 3;

    static void SetMouseMoved();
    // skipRenderTextureCameras not 0: cameras drawing into textures take no part.
    static void DoSendMouseEvents(int32_t skipRenderTextureCameras);
    static void DispatchHitMessages(int32_t slot, HitInfo hit);

    // Process-long state. The hit records live in static data, which the
    // collector scans, so the objects they name stay reachable between
    // frames; they are compared by engine-object equality, so a destroyed
    // object reads as absent rather than as a stale reference.
    static bool s_GuiTookMouse;
    static HitInfo s_PreviousHits[kHitSlots];
    static HitInfo s_PressedHits[kHitSlots];
    static HitInfo s_FrameHits[kHitSlots];
    static System::ArrayOf<Camera*>* s_CameraBuffer;
};
VORPEX_MANAGED_NAME(SendMouseEvents, "NuvraEngine.SendMouseEvents")

void RegisterSendMouseEventsApiClasses();
} // namespace NuvraEngine
