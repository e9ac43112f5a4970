#include "ScriptingAPI/GUI/GUIUtility.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InternalCall;

constexpr int32_t kLayoutTypeGroups = 1;
constexpr int32_t kLayoutTypeWholeView = 2;
// Instance, public and non-public: the runtime's binding flags 52.
constexpr uint32_t kFindInstanceMethods = Nuvra::Vorpex::kFindMethodInstanceOnly;

bool IsGUIAbort(System::Exception* exception)
{
    return exception != nullptr &&
           exception->GetScriptingClass()->DerivesFrom(GUIAbortException::VorpexClass());
}

Matrix4x4 TranslateAroundPivot(Vector2 pivot, Quaternion rotation, Vector3 scale)
{
    const Vector3 point(pivot.x, pivot.y, 0.0f);
    return Matrix4x4::TRS(point, rotation, scale) *
           Matrix4x4::TRS(Vector3(-point.x, -point.y, -point.z), Quaternion::get_identity(), Vector3::get_one());
}
} // namespace

int32_t GUIUtility::s_SkinMode = 0;
int32_t GUIUtility::s_OriginalID = 0;
GUISkin* GUIUtility::s_FallbackSkin = nullptr;

// --- GUITargetAttribute ----------------------------------------------------

int32_t GUITargetAttribute::GetGUITargetAttrValue(System::Type* type, System::String* methodName)
{
    Nuvra::Vorpex::ScriptingClass* klass = type != nullptr ? type->GetRepresentedClass() : nullptr;
    if (klass == nullptr || methodName == nullptr)
        return -1;
    const Nuvra::EngineString name = Nuvra::Vorpex::StringToUtf8(methodName);
    if (klass->FindMethod(name.c_str(), -1, kFindInstanceMethods) == nullptr)
        return -1;
    // The runtime keeps custom attributes on classes only, so a method never
    // carries a display mask of its own.
    return -1;
}

// --- GUIUtility ------------------------------------------------------------

int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
{
    return InternalCall<"NuvraEngine.GUIUtility::GetControlID", int32_t(int32_t, FocusType)>::Invoke(hint, focus);
}

int32_t GUIUtility::Internal_GetNextControlID2(int32_t hint, FocusType focus, Rect rect)
{
    return INTERNAL_CALL_Internal_GetNextControlID2(hint, focus, rect);
}

System::Object* GUIUtility::GetStateObject(System::Type* type, int32_t controlID)
{
    return GetGUIStateObject(type, controlID);
}

GUISkin* GUIUtility::GetDefaultSkin()
{
    return Internal_GetDefaultSkin(s_SkinMode);
}

void GUIUtility::ApplySkin(GUISkin* skin)
{
    if (!NuvraEngine::Object::op_Implicit(skin))
        skin = GetDefaultSkin();
    if (!NuvraEngine::Object::op_Implicit(skin))
    {
        // No built-in skin asset: one plain skin, made once, keeps every
        // control drawable with the module's built-in font.
        if (!NuvraEngine::Object::op_Implicit(s_FallbackSkin))
            s_FallbackSkin = ScriptableObject::CreateInstance<GUISkin>();
        skin = s_FallbackSkin;
    }
    GUI::s_Skin = skin;
    if (skin != nullptr)
        skin->MakeCurrent();
}

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    s_SkinMode = skinMode;
    s_OriginalID = instanceID;
    ApplySkin(nullptr);
    if (useGUILayout != 0)
    {
        GUILayoutHooks& hooks = GetGUILayoutHooks();
        hooks.SelectIDList(instanceID, false);
        hooks.Begin(instanceID);
    }
    // The GUI's changed flag is already false here: the engine resets the
    // display's GUI state before it calls BeginGUI.
}

void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        Event* current = Event::get_current();
        if (current != nullptr && current->get_type() == EventType::Layout)
        {
            if (layoutType == kLayoutTypeGroups)
                GetGUILayoutHooks().Layout();
            else if (layoutType == kLayoutTypeWholeView)
                GetGUILayoutHooks().LayoutFromEditorWindow();
        }
        GetGUILayoutHooks().SelectIDList(s_OriginalID, false);
        GUIContent::ResetTemporaries();
    }
    catch (...)
    {
        GetGUILayoutHooks().EndFromError();
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

bool GUIUtility::EndGUIFromException(System::Exception* exception)
{
    // Whatever ended the pass, the groups it left open must not carry over.
    GetGUILayoutHooks().EndFromError();
    if (exception == nullptr)
        return false;
    if (!IsGUIAbort(exception) && !IsGUIAbort(exception->GetInnerException()))
        return false;
    Internal_ExitGUI();
    return true;
}

void GUIUtility::RaiseOutsideGUIPass()
{
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(),
                                  "You can only call GUI functions from inside OnGUI.");
}

void GUIUtility::RotateGUIAroundPoint(float angle, Vector2 pivotPoint)
{
    const Matrix4x4 current = GUIClip::GetMatrix();
    GUIClip::SetMatrix(Matrix4x4::get_identity());
    const Vector2 pivot = GUIClip::Unclip(pivotPoint);
    const Matrix4x4 rotation = TranslateAroundPivot(pivot, Quaternion::Euler(0.0f, 0.0f, angle), Vector3::get_one());
    GUIClip::SetMatrix(rotation * current);
}

void GUIUtility::ScaleGUIAroundPoint(Vector2 scale, Vector2 pivotPoint)
{
    const Matrix4x4 current = GUIClip::GetMatrix();
    // Unlike the rotation, the pivot is converted through the matrix in place.
    const Vector2 pivot = GUIClip::Unclip(pivotPoint);
    const Matrix4x4 scaling =
        TranslateAroundPivot(pivot, Quaternion::get_identity(), Vector3(scale.x, scale.y, 1.0f));
    GUIClip::SetMatrix(scaling * current);
}

float GUIUtility::Internal_GetPixelsPerPoint()
{
    return InternalCall<"NuvraEngine.GUIUtility::Internal_GetPixelsPerPoint", float()>::Invoke();
}
int32_t GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, FocusType focus, Rect& rect)
{
    return InternalCall<"NuvraEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
                        int32_t(int32_t, FocusType, Rect&)>::Invoke(hint, focus, rect);
}
int32_t GUIUtility::Internal_GetHotControl()
{
    return InternalCall<"NuvraEngine.GUIUtility::Internal_GetHotControl", int32_t()>::Invoke();
}
void GUIUtility::Internal_SetHotControl(int32_t value)
{
    InternalCall<"NuvraEngine.GUIUtility::Internal_SetHotControl", void(int32_t)>::Invoke(value);
}
int32_t GUIUtility::get_keyboardControl()
{
    return InternalCall<"NuvraEngine.GUIUtility::get_keyboardControl", int32_t()>::Invoke();
}
void GUIUtility::set_keyboardControl(int32_t value)
{
    InternalCall<"NuvraEngine.GUIUtility::set_keyboardControl", void(int32_t)>::Invoke(value);
}
System::String* GUIUtility::get_systemCopyBuffer()
{
    return InternalCall<"NuvraEngine.GUIUtility::get_systemCopyBuffer", System::String*()>::Invoke();
}
void GUIUtility::set_systemCopyBuffer(System::String* value)
{
    InternalCall<"NuvraEngine.GUIUtility::set_systemCopyBuffer", void(System::String*)>::Invoke(value);
}
GUISkin* GUIUtility::Internal_GetDefaultSkin(int32_t skinMode)
{
    return InternalCall<"NuvraEngine.GUIUtility::Internal_GetDefaultSkin", GUISkin*(int32_t)>::Invoke(skinMode);
}
void GUIUtility::Internal_ExitGUI()
{
    InternalCall<"NuvraEngine.GUIUtility::Internal_ExitGUI", void()>::Invoke();
}
int32_t GUIUtility::Internal_GetGUIDepth()
{
    return InternalCall<"NuvraEngine.GUIUtility::Internal_GetGUIDepth", int32_t()>::Invoke();
}
void GUIUtility::set_mouseUsed(bool value)
{
    InternalCall<"NuvraEngine.GUIUtility::set_mouseUsed", void(bool)>::Invoke(value);
}
void GUIUtility::set_textFieldInput(bool value)
{
    InternalCall<"NuvraEngine.GUIUtility::set_textFieldInput", void(bool)>::Invoke(value);
}

// --- GUIClip ---------------------------------------------------------------

void GUIClip::Pop()
{
    InternalCall<"NuvraEngine.GUIClip::Pop", void()>::Invoke();
}
void GUIClip::INTERNAL_CALL_Push(Rect& screenRect, Vector2& scrollOffset, Vector2& renderOffset, bool resetOffset)
{
    InternalCall<"NuvraEngine.GUIClip::INTERNAL_CALL_Push", void(Rect&, Vector2&, Vector2&, bool)>::Invoke(
        screenRect, scrollOffset, renderOffset, resetOffset);
}
void GUIClip::INTERNAL_CALL_Unclip_Vector2(Vector2& pos)
{
    InternalCall<"NuvraEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", void(Vector2&)>::Invoke(pos);
}
void GUIClip::INTERNAL_CALL_GetMatrix(Matrix4x4& value)
{
    InternalCall<"NuvraEngine.GUIClip::INTERNAL_CALL_GetMatrix", void(Matrix4x4&)>::Invoke(value);
}
void GUIClip::INTERNAL_CALL_SetMatrix(Matrix4x4& m)
{
    InternalCall<"NuvraEngine.GUIClip::INTERNAL_CALL_SetMatrix", void(Matrix4x4&)>::Invoke(m);
}

VORPEX_BEGIN_CLASS(GUIAbortException, "NuvraEngine", "GUIAbortException", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUITargetAttribute, "NuvraEngine", "GUITargetAttribute", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(displayMask, kFieldPublic)
    VORPEX_METHOD_EX("GetGUITargetAttrValue", &Self::GetGUITargetAttrValue, kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUIUtility, "NuvraEngine", "GUIUtility", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("BeginGUI", &Self::BeginGUI, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("EndGUI", &Self::EndGUI, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("EndGUIFromException", &Self::EndGUIFromException, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD(get_hotControl)
    VORPEX_METHOD(set_hotControl)
    VORPEX_METHOD(get_keyboardControl)
    VORPEX_METHOD(set_keyboardControl)
    VORPEX_METHOD(get_systemCopyBuffer)
    VORPEX_METHOD(set_systemCopyBuffer)
    VORPEX_METHOD(get_pixelsPerPoint)
    VORPEX_METHOD(GetDefaultSkin)
    VORPEX_METHOD(GetStateObject)
    VORPEX_METHOD(RotateGUIAroundPoint)
    VORPEX_METHOD(ScaleGUIAroundPoint)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUIClip, "NuvraEngine", "GUIClip", kEngineImageName, kTypeAttributeSealed)
    VORPEX_METHOD(Push)
    VORPEX_METHOD(Pop)
    VORPEX_METHOD(Unclip)
    VORPEX_METHOD(GetMatrix)
    VORPEX_METHOD(SetMatrix)
VORPEX_END_CLASS()

void RegisterGUIUtilityApiClasses()
{
    Nuvra::Vorpex::ClassOf<FocusType>();
    GUIAbortException::VorpexClass();
    GUITargetAttribute::VorpexClass();
    GUIUtility::VorpexClass();
    GUIClip::VorpexClass();
}
} // namespace NuvraEngine
