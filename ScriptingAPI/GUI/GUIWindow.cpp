// GUI's windows: a script declares a window in its GUI pass, the engine's
// window manager records it and later runs its content function through
// CallWindowDelegate, with the window's skin, style and layout.

#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace NuvraEngine
{
Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* function, System::String* text)
{
    GUIUtility::EnsureInsideGUIPass();
    return DoWindow(id, clientRect, function, GUIContent::Temporary(text), Skin()->get_window(), s_Skin, true);
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    return DoWindow(id, clientRect, function, title, style, s_Skin, true);
}

Rect GUI::DoWindow(int32_t id, Rect clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style,
                   GUISkin* skin, bool forceRectOnLayout)
{
    Rect result;
    INTERNAL_CALL_DoWindow(id, clientRect, function, title, style, skin, forceRectOnLayout, result);
    return result;
}

void GUI::CallWindowDelegate(WindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    GUILayoutHooks& hooks = GetGUILayoutHooks();
    hooks.SelectIDList(id, true);
    GUISkin* previous = s_Skin;
    const bool layout = Event::get_current()->get_type() == EventType::Layout;
    if (layout)
        hooks.BeginWindow(id, style, forceRect != 0, width, height);
    set_skin(skin);
    // A raising content function leaves the rest to the engine, which ends
    // the pass through EndGUIFromException; the window's own open groups
    // are dropped here, as the script's are there.
    try
    {
        function->Invoke(id);
        if (layout)
            hooks.Layout();
    }
    catch (...)
    {
        hooks.EndFromError();
        throw;
    }
    set_skin(previous);
}
} // namespace NuvraEngine

// The class records of the GUI: its windows' callback type, the scroll
// areas' state and the static control calls.
namespace NuvraEngine
{
VORPEX_BEGIN_CLASS(ScrollViewData, "NuvraEngine", "ScrollViewData", kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(visibleArea, kFieldPublic)
    VORPEX_FIELD(contentRect, kFieldPublic)
    VORPEX_FIELD(scroll, kFieldPublic)
    VORPEX_FIELD(applyScroll, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUI::WindowFunction, "NuvraEngine", "WindowFunction", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(GUI)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUI, "NuvraEngine", "GUI", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_skin)
    VORPEX_METHOD(set_skin)
    VORPEX_METHOD(get_matrix)
    VORPEX_METHOD(set_matrix)
    VORPEX_METHOD(get_color)
    VORPEX_METHOD(set_color)
    VORPEX_METHOD(set_contentColor)
    VORPEX_METHOD(get_enabled)
    VORPEX_METHOD(set_enabled)
    VORPEX_METHOD(set_changed)
    VORPEX_METHOD(set_depth)
    VORPEX_METHOD(get_troughSide)
    VORPEX_METHOD(set_troughSide)
    VORPEX_METHOD(get_blendMaterial)
    VORPEX_METHOD(get_blitMaterial)
    VORPEX_METHOD(SetNextControlName)
    VORPEX_METHOD(FocusControl)
    VORPEX_METHOD(FocusWindow)
    VORPEX_METHOD_EX("Label", static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Label), kMethodPublic)
    VORPEX_METHOD_EX("Box", static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Box), kMethodPublic)
    VORPEX_METHOD_EX("DrawTexture", static_cast<void (*)(Rect, Texture*, int32_t, bool, float)>(&Self::DrawTexture),
                     kMethodPublic)
    VORPEX_METHOD_EX("Button", static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Button), kMethodPublic)
    VORPEX_METHOD(DoRepeatButton)
    VORPEX_METHOD(Toggle)
    VORPEX_METHOD_EX("TextField", &Self::TextField, kMethodPublic)
    VORPEX_METHOD_EX("TextArea", static_cast<System::String* (*)(Rect, System::String*, int32_t)>(&Self::TextArea),
                     kMethodPublic)
    VORPEX_METHOD(Slider)
    VORPEX_METHOD(HorizontalScrollbar)
    VORPEX_METHOD(VerticalScrollbar)
    VORPEX_METHOD_EX("BeginGroup", static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::BeginGroup),
                     kMethodPublic)
    VORPEX_METHOD(EndGroup)
    VORPEX_METHOD(BeginScrollArea)
    VORPEX_METHOD(EndScrollArea)
    VORPEX_METHOD_EX("Window",
                     static_cast<Rect (*)(int32_t, Rect, WindowFunction*, GUIContent*, GUIStyle*)>(&Self::Window),
                     kMethodPublic)
    VORPEX_METHOD(DragWindow)
    VORPEX_METHOD_EX("CallWindowDelegate", &Self::CallWindowDelegate, kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()

void RegisterGUIControlsApiClasses()
{
    ScrollViewData::VorpexClass();
    GUI::WindowFunction::VorpexClass();
    GUI::VorpexClass();
}
} // namespace NuvraEngine
