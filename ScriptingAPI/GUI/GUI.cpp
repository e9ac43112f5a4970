/*
 * Implements immediate-mode GUI controls: a script calls them again for each event, and a call
 * draws or reacts according to the current event's type. The public forms check that a GUI pass is
 * running, settle content and style, and hand over to a native call; boxes, repeat buttons and
 * groups are instead worked out here from Event::get_current and a control id. The current skin is
 * shared static state that supplies default styles. BeginGroup and EndGroup push and pop a clip
 * area and have to be paired.
 */
#include "ScriptingAPI/GUI/GUI.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

float GUI::s_ScrollStepSize = 10.0f;
int32_t GUI::s_ScrollControlId = 0;
int32_t GUI::s_HotTextField = -1;
ObjectStack* GUI::s_ScrollViewStates = nullptr;
double GUI::s_NextScrollStepTime = 0.0;
// Null until a skin is applied. get_skin hands that null to the caller, while Skin() raises
// instead.
GUISkin* GUI::s_Skin = nullptr;
int32_t GUI::s_TroughSide = 0;

namespace
{
// The hint is the hash of the exact spelling, so changing even the case of a name, as in
// "repeatButton", changes the hint passed to GetControlID.
int32_t HintOf(const char* name)
{
    return Nuvra::Vorpex::StringHashCode(Nuvra::Vorpex::NewString(name));
}

// Reading a null style's handle is the null-reference error scripts expect.
void* HandleOf(GUIStyle* style)
{
    if (style == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return style->m_NativeHandle;
}


// Reads the current event without a null check, so it may be called just where an event has been
// made current; the callers here check the GUI pass first.
EventType CurrentType() { return Event::get_current()->get_type(); }
} // namespace

int32_t GUI::BoxHint()
{
    // Hashing needs a managed string, so the value is computed on the first call and then kept;
    // the other hints follow the same pattern.
    static const int32_t s_Hint = HintOf("Box");
    return s_Hint;
}
int32_t GUI::RepeatButtonHint()
{
    static const int32_t s_Hint = HintOf("repeatButton");
    return s_Hint;
}
int32_t GUI::ToggleHint()
{
    static const int32_t s_Hint = HintOf("Toggle");
    return s_Hint;
}
int32_t GUI::ButtonGridHint()
{
    static const int32_t s_Hint = HintOf("ButtonGrid");
    return s_Hint;
}
int32_t GUI::SliderHint()
{
    static const int32_t s_Hint = HintOf("Slider");
    return s_Hint;
}
int32_t GUI::BeginGroupHint()
{
    static const int32_t s_Hint = HintOf("BeginGroup");
    return s_Hint;
}
int32_t GUI::ScrollViewHint()
{
    static const int32_t s_Hint = HintOf("scrollView");
    return s_Hint;
}

void GUI::WindowFunction::Invoke(int32_t id)
{
    // The array holds the address of the local id, which is valid just for the duration of the
    // call.
    void* arguments[] = {&id};
    DynamicInvoke(arguments);
}

// --- State -------------------------------------------------------------------

GUISkin* GUI::get_skin()
{
    GUIUtility::EnsureInsideGUIPass();
    return s_Skin;
}

// Makes no pass check of its own, so each caller decides whether a missing skin or a missing pass
// is reported first.
GUISkin* GUI::Skin()
{
    if (s_Skin == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    return s_Skin;
}

void GUI::set_skin(GUISkin* value)
{
    GUIUtility::EnsureInsideGUIPass();
    ApplySkin(value);
}

// Leaves out the pass check that set_skin makes, so it can also be used outside a GUI pass.
void GUI::ApplySkin(GUISkin* skin)
{
    // The utility resolves null and destroyed skins and stores the one made current here.
    GUIUtility::ApplySkin(skin);
}

Color GUI::get_color()
{
    Color value;
    INTERNAL_get_color(value);
    return value;
}
// The by-value parameter gives the internal call a variable to refer to, since it takes a
// non-const reference.
void GUI::set_color(Color value) { INTERNAL_set_color(value); }
void GUI::set_contentColor(Color value) { INTERNAL_set_contentColor(value); }

// --- Labels, boxes, textures ------------------------------------------------------

// The plain-text forms go straight to the control, in the order of the
// content-and-style form: the temporary, then the pass check, then the style.
void GUI::Label(Rect position, System::String* text)
{
    // The skin is read before the pass check: with no skin ever set this is
    // the null-reference error.
    GUISkin* skin = Skin();
    GUIContent* content = GUIContent::Temporary(text);
    // The style is fetched before the pass check, but its handle is read after it, so outside a
    // pass a null style is not what gets reported.
    GUIStyle* style = skin->get_label();
    GUIUtility::EnsureInsideGUIPass();
    DoLabel(position, content, HandleOf(style));
}

// With a style given, the skin is not touched, so this form works before a skin has been set.
void GUI::Label(Rect position, System::String* text, GUIStyle* style)
{
    GUIContent* content = GUIContent::Temporary(text);
    GUIUtility::EnsureInsideGUIPass();
    DoLabel(position, content, HandleOf(style));
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    DoLabel(position, content, HandleOf(style));
}

// The position is a copy, so whatever the native side does through the reference cannot reach the
// caller's rectangle.
void GUI::DoLabel(Rect position, GUIContent* content, void* style) { INTERNAL_CALL_DoLabel(position, content, style); }

void GUI::DrawTexture(Rect position, Texture* image, int32_t scaleMode, bool alphaBlend, float imageAspect)
{
    GUIUtility::EnsureInsideGUIPass();
    // Comes before the texture test, so a null texture is logged during repaint and not again for
    // each input event.
    if (CurrentType() != EventType::Repaint)
        return;
    if (!NuvraEngine::Object::op_Implicit(image))
    {
        Debug::LogError(Nuvra::Vorpex::NewString("null texture passed to GUI.DrawTexture"));
        return;
    }
    // Zero stands for the texture's own proportions. The casts come before the division: a 100 by
    // 200 image gives 0.5, where integer division would give 0.
    if (imageAspect == 0.0f)
        imageAspect = static_cast<float>(image->get_width()) / static_cast<float>(image->get_height());
    Material* material = alphaBlend ? get_blendMaterial() : get_blitMaterial();
    const float destinationAspect = position.get_width() / position.get_height();

    InternalDrawTextureArguments arguments;
    arguments.screenRect = position;
    arguments.texture = image;
    // The texture is tinted with the GUI colour in force at the time of the call.
    arguments.color = Color32(get_color());
    arguments.material = material;
    const float i = imageAspect;
    const float d = destinationAspect;
    switch (scaleMode)
    {
    // Stretch: the whole texture, in 0 to 1 coordinates, fills the rectangle whatever its shape.
    case 0:
        arguments.sourceRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
        break;
    // Crop: the rectangle is filled and the texture's overhang is cut evenly on both sides. With d
    // = 2 and i = 1 the source starts at 0.25 and is 0.5 high; with d = 1 and i = 2 the same
    // happens across the width.
    case 1:
        if (d > i)
            arguments.sourceRect = Rect(0.0f, (1.0f - i / d) * 0.5f, 1.0f, i / d);
        else
            arguments.sourceRect = Rect(0.5f - (d / i) * 0.5f, 0.0f, d / i, 1.0f);
        break;
    // Fit: the whole texture is shown and the rectangle shrinks around its centre. A square image
    // in a 200 by 100 rectangle at x = 0 has i / d = 0.5, so it is drawn 100 wide from x = 50.
    // Equal proportions take the second branch with a ratio of 1 and change nothing.
    case 2:
        if (d > i)
            arguments.screenRect =
                Rect(position.get_x() + (1.0f - i / d) * position.get_width() * 0.5f, position.get_y(),
                     (i / d) * position.get_width(), position.get_height());
        else
            arguments.screenRect =
                Rect(position.get_x(), position.get_y() + (1.0f - d / i) * position.get_height() * 0.5f,
                     position.get_width(), (d / i) * position.get_height());
        arguments.sourceRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
        break;
    // An unknown mode draws nothing and reports nothing.
    default:
        return;
    }
    Graphics::DrawTexture(arguments);
}

void GUI::Box(Rect position, System::String* text)
{
    GUISkin* skin = Skin();
    Box(position, GUIContent::Temporary(text), skin->get_box());
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    // The id is requested for every event type, not just for repaint, so that the sequence of
    // requests stays the same from one event to the next.
    const int32_t id = GUIUtility::GetControlID(BoxHint(), FocusType::Passive);
    if (CurrentType() == EventType::Repaint)
    {
        // A null style is noticed during repaint alone; other events pass without an error.
        if (style == nullptr)
            Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
        style->Draw(position, content, id);
    }
}

// --- Buttons and toggles ------------------------------------------------------------

// The pass is checked once, before the skin is read: the content-and-style
// form would only check it again, and nothing in between can leave the pass.
bool GUI::Button(Rect position, System::String* text)
{
    GUIUtility::EnsureInsideGUIPass();
    GUIContent* content = GUIContent::Temporary(text);
    return DoButton(position, content, HandleOf(Skin()->get_button()));
}

bool GUI::Button(Rect position, Texture* image)
{
    GUIUtility::EnsureInsideGUIPass();
    GUIContent* content = GUIContent::Temporary(image);
    return DoButton(position, content, HandleOf(Skin()->get_button()));
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    return DoButton(position, content, HandleOf(style));
}

// Press, release and drawing are handled by the native side, unlike DoRepeatButton, which handles
// them here.
bool GUI::DoButton(Rect position, GUIContent* content, void* style)
{
    return INTERNAL_CALL_DoButton(position, content, style);
}

// Returns true on each repaint while the button is held with the pointer inside, and once more on
// a release inside. The press itself returns false, so the first true comes with a later event.
bool GUI::DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focus)
{
    GUIUtility::EnsureInsideGUIPass();
    const int32_t id = GUIUtility::GetControlID(RepeatButtonHint(), focus, position);
    Event* current = Event::get_current();
    switch (current->GetTypeForControl(id))
    {
    case EventType::MouseDown:
        if (!position.Contains(current->get_mousePosition()))
            return false;
        // Being the hot control marks this button as owner of the press; the release and repaint
        // cases below depend on it.
        GUIUtility::set_hotControl(id);
        current->Use();
        return false;
    case EventType::MouseUp:
        // A release that belongs to another control's press is left unused for that control.
        if (GUIUtility::get_hotControl() != id)
            return false;
        // Ownership is given up even when the pointer has left the button; the position decides
        // just the return value.
        GUIUtility::set_hotControl(0);
        current->Use();
        return position.Contains(current->get_mousePosition());
    case EventType::Repaint:
        if (style == nullptr)
            Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
        style->Draw(position, content, id);
        // Sliding off the button stops the repeat and sliding back resumes it, because the button
        // stays hot until the release.
        return id == GUIUtility::get_hotControl() && position.Contains(current->get_mousePosition());
    default:
        return false;
    }
}

bool GUI::Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    const int32_t id = GUIUtility::GetControlID(ToggleHint(), FocusType::Native, position);
    // No toggle state is kept here: the caller passes the value in with each call and gets the
    // native result back.
    return DoToggle(position, id, value, content, HandleOf(style));
}

bool GUI::DoToggle(Rect position, int32_t id, bool value, GUIContent* content, void* style)
{
    return INTERNAL_CALL_DoToggle(position, id, value, content, style);
}

// --- Groups ---------------------------------------------------------------------------

void GUI::BeginGroup(Rect position) { BeginGroup(position, GUIContent::get_none(), GUIStyle::get_none()); }

void GUI::BeginGroup(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::EnsureInsideGUIPass();
    // Requested even for a group without a background, so giving a group content or a style does
    // not shift the ids of later controls.
    const int32_t id = GUIUtility::GetControlID(BeginGroupHint(), FocusType::Passive);
    // Compares by identity with the shared empty content and style. The plain form passes exactly
    // those, so such a group draws nothing and does not mark the mouse as used.
    if (content != GUIContent::get_none() || style != GUIStyle::get_none())
    {
        Event* current = Event::get_current();
        if (current->get_type() == EventType::Repaint)
        {
            if (style == nullptr)
                Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
            style->Draw(position, content, id);
        }
        else if (position.Contains(current->get_mousePosition()))
            GUIUtility::set_mouseUsed(true);
    }
    // Pushed last, so the background and the pointer test above still use the surrounding
    // coordinates, and a raise for a null style leaves the clip stack as it was.
    GUIClip::Push(position, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), false);
}

// No count is kept here, so each BeginGroup needs one EndGroup on every path, early returns
// included; otherwise later controls stay inside the group's clip area.
void GUI::EndGroup()
{
    GUIUtility::EnsureInsideGUIPass();
    GUIClip::Pop();
}

// --- Internal calls ----------------------------------------------------------------------

void GUI::INTERNAL_get_color(Color& value)
{
    // The colour comes back through the reference, which is why get_color passes a local.
    InternalCall<"NuvraEngine.GUI::INTERNAL_get_color", void(Color&)>::Invoke(value);
}
void GUI::INTERNAL_set_color(Color& value)
{
    InternalCall<"NuvraEngine.GUI::INTERNAL_set_color", void(Color&)>::Invoke(value);
}
void GUI::INTERNAL_set_contentColor(Color& value)
{
    InternalCall<"NuvraEngine.GUI::INTERNAL_set_contentColor", void(Color&)>::Invoke(value);
}
void GUI::set_changed(bool value) { InternalCall<"NuvraEngine.GUI::set_changed", void(bool)>::Invoke(value); }
bool GUI::get_enabled() { return InternalCall<"NuvraEngine.GUI::get_enabled", bool()>::Invoke(); }
void GUI::set_enabled(bool value) { InternalCall<"NuvraEngine.GUI::set_enabled", void(bool)>::Invoke(value); }
void GUI::set_depth(int32_t value) { InternalCall<"NuvraEngine.GUI::set_depth", void(int32_t)>::Invoke(value); }
// DrawTexture picks this material when alpha blending is asked for and get_blitMaterial otherwise.
Material* GUI::get_blendMaterial()
{
    return InternalCall<"NuvraEngine.GUI::get_blendMaterial", Material*()>::Invoke();
}
Material* GUI::get_blitMaterial()
{
    return InternalCall<"NuvraEngine.GUI::get_blitMaterial", Material*()>::Invoke();
}
bool GUI::get_usePageScrollbars()
{
    return InternalCall<"NuvraEngine.GUI::get_usePageScrollbars", bool()>::Invoke();
}
void GUI::InternalRepaintEditorWindow()
{
    InternalCall<"NuvraEngine.GUI::InternalRepaintEditorWindow", void()>::Invoke();
}
void GUI::SetNextControlName(System::String* name)
{
    InternalCall<"NuvraEngine.GUI::SetNextControlName", void(System::String*)>::Invoke(name);
}
void GUI::FocusControl(System::String* name)
{
    InternalCall<"NuvraEngine.GUI::FocusControl", void(System::String*)>::Invoke(name);
}
void GUI::FocusWindow(int32_t windowID)
{
    InternalCall<"NuvraEngine.GUI::FocusWindow", void(int32_t)>::Invoke(windowID);
}
// The style crosses as the raw handle from HandleOf, so a null style has already raised by the
// time the public forms get here.
void GUI::INTERNAL_CALL_DoLabel(Rect& position, GUIContent* content, void* style)
{
    InternalCall<"NuvraEngine.GUI::INTERNAL_CALL_DoLabel", void(Rect&, GUIContent*, void*)>::Invoke(position, content,
                                                                                                    style);
}
bool GUI::INTERNAL_CALL_DoButton(Rect& position, GUIContent* content, void* style)
{
    return InternalCall<"NuvraEngine.GUI::INTERNAL_CALL_DoButton", bool(Rect&, GUIContent*, void*)>::Invoke(
        position, content, style);
}
// Takes the id that Toggle requested on this side, whereas the button call passes none.
bool GUI::INTERNAL_CALL_DoToggle(Rect& position, int32_t id, bool value, GUIContent* content, void* style)
{
    return InternalCall<"NuvraEngine.GUI::INTERNAL_CALL_DoToggle",
                        bool(Rect&, int32_t, bool, GUIContent*, void*)>::Invoke(position, id, value, content, style);
}
// Style and skin cross as managed objects here, not as raw handles, so HandleOf's null check does
// not apply. The resulting rectangle is written through the last parameter.
void GUI::INTERNAL_CALL_DoWindow(int32_t id, Rect& clientRect, WindowFunction* function, GUIContent* title,
                                 GUIStyle* style, GUISkin* skin, bool forceRectOnLayout, Rect& result)
{
    InternalCall<"NuvraEngine.GUI::INTERNAL_CALL_DoWindow",
                 void(int32_t, Rect&, WindowFunction*, GUIContent*, GUIStyle*, GUISkin*, bool, Rect&)>::
        Invoke(id, clientRect, function, title, style, skin, forceRectOnLayout, result);
}
void GUI::INTERNAL_CALL_DragWindow(Rect& position)
{
    InternalCall<"NuvraEngine.GUI::INTERNAL_CALL_DragWindow", void(Rect&)>::Invoke(position);
}
} // namespace NuvraEngine
