#pragma once
// NuvraEngine.GUIUtility and GUIClip: the static core of the immediate-mode
// GUI. GUIUtility hands out control IDs, exposes the hot and keyboard
// controls and the per-control state objects, and frames each script's GUI
// pass (the engine calls BeginGUI, EndGUI and EndGUIFromException by name);
// GUIClip is the face of the native clip stack and GUI matrix. The state
// lives in the native GUI state of the current display.
//
//   int32_t id = GUIUtility::GetControlID(hint, FocusType::Passive, rect);
//   GUIUtility::RotateGUIAroundPoint(90.0f, Vector2(100, 100));
//   GUIClip::Push(rect, Vector2(), Vector2(), false);  ...  GUIClip::Pop();
//
// Every drawing member of the GUI calls EnsureInsideGUIPass first. Main
// thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class Type;
}

namespace NuvraEngine
{
class GUISkin;

// 1: the control can take keyboard focus; 0 and 2 cannot (3 and above count as 1).
enum class FocusType : int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
};
VORPEX_ENUM(FocusType, "NuvraEngine", "FocusType", kEngineImageName)
VORPEX_MANAGED_NAME(FocusType, "NuvraEngine.FocusType")

// What a script raises to leave its GUI pass early; the pass takes it as an
// ordinary way out.
class GUIAbortException : public System::Exception
{
    VORPEX_CLASS(GUIAbortException, System::Exception)
};
VORPEX_MANAGED_NAME(GUIAbortException, "NuvraEngine.GUIAbortException")

// Selects the displays (bit per display) a behaviour's GUI callback runs on.
class GUITargetAttribute : public System::Attribute
{
    VORPEX_CLASS(GUITargetAttribute, System::Attribute)

    // Called by the engine by name: the mask of the attribute on the method,
    // -1 without such a method or attribute.
    static int32_t GetGUITargetAttrValue(System::Type* type, System::String* methodName);

    int32_t displayMask;
};
VORPEX_MANAGED_NAME(GUITargetAttribute, "NuvraEngine.GUITargetAttribute")

class GUIUtility : public System::Object
{
    VORPEX_CLASS(GUIUtility, System::Object)

    static int32_t GetControlID(int32_t hint, FocusType focus);
    static int32_t GetControlID(FocusType focus, Rect position) { return Internal_GetNextControlID2(0, focus, position); }
    static int32_t GetControlID(int32_t hint, FocusType focus, Rect position)
    {
        return Internal_GetNextControlID2(hint, focus, position);
    }
    static int32_t Internal_GetNextControlID2(int32_t hint, FocusType focus, Rect rect);
    static System::Object* GetStateObject(System::Type* type, int32_t controlID);

    static int32_t get_hotControl() { return Internal_GetHotControl(); }
    static void set_hotControl(int32_t value) { Internal_SetHotControl(value); }
    static int32_t get_keyboardControl();
    static void set_keyboardControl(int32_t value);
    static System::String* get_systemCopyBuffer();
    static void set_systemCopyBuffer(System::String* value);
    static float get_pixelsPerPoint() { return Internal_GetPixelsPerPoint(); }
    static GUISkin* GetDefaultSkin();

    // Called by the engine by name around each script's GUI callback.
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
    static void EndGUI(int32_t layoutType);
    static bool EndGUIFromException(System::Exception* exception);
    // Raises ArgumentException outside a GUI pass. Every control starts with
    // it, so the check itself is inline.
    static void EnsureInsideGUIPass()
    {
        if (Internal_GetGUIDepth() <= 0) [[unlikely]]
            RaiseOutsideGUIPass();
    }
    [[noreturn]] static void RaiseOutsideGUIPass();

    static void RotateGUIAroundPoint(float angle, Vector2 pivotPoint);
    static void ScaleGUIAroundPoint(Vector2 scale, Vector2 pivotPoint);

    // Makes the skin of the pass current: the given one, or the default skin
    // for null (what setting the GUI's skin does, for the pass's start).
    static void ApplySkin(GUISkin* skin);

    // --- Internal calls -----------------------------------------------------
    static float Internal_GetPixelsPerPoint();
    static int32_t INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, FocusType focus, Rect& rect);
    static int32_t Internal_GetHotControl();
    static void Internal_SetHotControl(int32_t value);
    static GUISkin* Internal_GetDefaultSkin(int32_t skinMode);
    static void Internal_ExitGUI();
    static int32_t Internal_GetGUIDepth();
    static void set_mouseUsed(bool value);
    static void set_textFieldInput(bool value);

    static int32_t s_SkinMode;
    static int32_t s_OriginalID;
    // Stands in for a missing built-in skin asset, made once.
    static GUISkin* s_FallbackSkin;
};
VORPEX_MANAGED_NAME(GUIUtility, "NuvraEngine.GUIUtility")

class GUIClip : public System::Object
{
    VORPEX_CLASS(GUIClip, System::Object)

    static void Push(Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, bool resetOffset)
    {
        INTERNAL_CALL_Push(screenRect, scrollOffset, renderOffset, resetOffset);
    }
    static void Pop();
    // A point of the current clip space in screen space.
    static Vector2 Unclip(Vector2 pos)
    {
        Unclip_Vector2(pos);
        return pos;
    }
    static void Unclip_Vector2(Vector2& pos) { INTERNAL_CALL_Unclip_Vector2(pos); }
    static Matrix4x4 GetMatrix()
    {
        Matrix4x4 value;
        INTERNAL_CALL_GetMatrix(value);
        return value;
    }
    // A matrix without inverse is refused with an error.
    static void SetMatrix(Matrix4x4 m) { INTERNAL_CALL_SetMatrix(m); }

    // --- Internal calls -----------------------------------------------------
    static void INTERNAL_CALL_Push(Rect& screenRect, Vector2& scrollOffset, Vector2& renderOffset, bool resetOffset);
    static void INTERNAL_CALL_Unclip_Vector2(Vector2& pos);
    static void INTERNAL_CALL_GetMatrix(Matrix4x4& value);
    static void INTERNAL_CALL_SetMatrix(Matrix4x4& m);
};
VORPEX_MANAGED_NAME(GUIClip, "NuvraEngine.GUIClip")

void RegisterGUIUtilityApiClasses();
} // namespace NuvraEngine
