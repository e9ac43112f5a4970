#pragma once
// NuvraEngine.GUI: the static class scripts draw and operate immediate-mode
// controls with from their GUI callback. Each control is one call that both
// draws (in the repaint event) and reacts to input (in the other events) for
// the rectangle it is given: labels, boxes, textures, buttons, repeat
// buttons, toggles, text fields, sliders, scrollbars, groups, scroll areas
// and windows. It also holds the pass's skin, colour, enabled, changed and
// depth state (the last four in the native GUI state of the display).
//
//   if (GUI::Button(Rect(10, 10, 80, 20), NewString("Play")))   // in OnGUI
//       ...
//   scroll = GUI::BeginScrollArea(area, scroll, content, false, false, h, v, GUIStyle::get_none());
//   ...  GUI::EndScrollArea(true);
//   rect = GUI::Window(1, rect, function, NewString("Options"));
//
// Every control raises ArgumentException outside a GUI pass. Held repeat and
// scrollbar buttons time themselves on the engine's injectable clock.
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class GUIContent;
class GUISkin;
class GUIStyle;
class Material;
class ObjectStack;
class TextEditState;
class Texture;

// The state of one scroll area, kept in the state-object cache under the
// area's control ID.
class ScrollViewData : public System::Object
{
    VORPEX_CLASS(ScrollViewData, System::Object)

    Rect position;
    Rect visibleArea;
    Rect contentRect;
    Vector2 scroll;
    // The wheel moved scroll: the next begin answers it instead of the caller's.
    bool applyScroll;
};
VORPEX_MANAGED_NAME(ScrollViewData, "NuvraEngine.ScrollViewData")

class GUI : public System::Object
{
    VORPEX_CLASS(GUI, System::Object)

    // A window's content function: takes the window's ID.
    class WindowFunction : public System::MulticastDelegate
    {
        VORPEX_CLASS(WindowFunction, System::MulticastDelegate)
        void Invoke(int32_t id);
    };

    // --- State ---------------------------------------------------------------
    static GUISkin* get_skin();
    static void set_skin(GUISkin* value);
    // Null or destroyed: the default skin.
    static void ApplySkin(GUISkin* skin);
    static Matrix4x4 get_matrix() { return GUIClip::GetMatrix(); }
    static void set_matrix(Matrix4x4 value) { GUIClip::SetMatrix(value); }
    static Color get_color();
    static void set_color(Color value);
    static void set_contentColor(Color value);
    static bool get_enabled();
    static void set_enabled(bool value);
    static void set_changed(bool value);
    static void set_depth(int32_t value);
    // Seconds of the engine's clock when a held trough or step button steps next.
    static double get_nextScrollStepTime() { return s_NextScrollStepTime; }
    static void set_nextScrollStepTime(double value) { s_NextScrollStepTime = value; }
    static int32_t get_troughSide() { return s_TroughSide; }
    static void set_troughSide(int32_t value) { s_TroughSide = value; }
    static Material* get_blendMaterial();
    static Material* get_blitMaterial();
    static bool get_usePageScrollbars();
    static void InternalRepaintEditorWindow();
    static void SetNextControlName(System::String* name);
    static void FocusControl(System::String* name);
    static void FocusWindow(int32_t windowID);

    // --- Labels, boxes, textures ------------------------------------------------
    static void Label(Rect position, System::String* text);
    static void Label(Rect position, System::String* text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void DoLabel(Rect position, GUIContent* content, void* style);
    // Scale modes: 0 stretches, 1 crops to fill, 2 fits inside; imageAspect
    // 0 takes the texture's own.
    static void DrawTexture(Rect position, Texture* image) { DrawTexture(position, image, 0, true, 0.0f); }
    static void DrawTexture(Rect position, Texture* image, int32_t scaleMode)
    {
        DrawTexture(position, image, scaleMode, true, 0.0f);
    }
    static void DrawTexture(Rect position, Texture* image, int32_t scaleMode, bool alphaBlend)
    {
        DrawTexture(position, image, scaleMode, alphaBlend, 0.0f);
    }
    static void DrawTexture(Rect position, Texture* image, int32_t scaleMode, bool alphaBlend, float imageAspect);
    static void Box(Rect position, System::String* text);
    static void Box(Rect position, GUIContent* content, GUIStyle* style);

    // --- Buttons and toggles -----------------------------------------------------
    static bool Button(Rect position, System::String* text);
    static bool Button(Rect position, Texture* image);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    static bool DoButton(Rect position, GUIContent* content, void* style);
    // True in every repaint while held with the pointer over it, and once on
    // the release over it.
    static bool DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focus);
    static bool Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style);
    static bool DoToggle(Rect position, int32_t id, bool value, GUIContent* content, void* style);

    // --- Text fields -------------------------------------------------------------
    static System::String* TextField(Rect position, System::String* text, int32_t maxLength);
    static System::String* TextArea(Rect position, System::String* text);
    static System::String* TextArea(Rect position, System::String* text, int32_t maxLength);
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style);
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, System::String* secureText);
    static void DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                            GUIStyle* style, System::String* secureText, char16_t maskChar);
    static System::String* MaskedTextForDisplay(System::String* password, char16_t maskChar);
    static void HandleTouchTextField(Rect position, int32_t id, GUIContent* content, bool multiline,
                                     int32_t maxLength, GUIStyle* style, System::String* secureText,
                                     char16_t maskChar, TextEditState* editor);
    static void HandleDesktopTextField(Rect position, int32_t id, GUIContent* content, bool multiline,
                                       int32_t maxLength, GUIStyle* style, TextEditState* editor);

    // --- Sliders and scrollbars ------------------------------------------------------
    static float Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider,
                        GUIStyle* thumb, bool horizontal, int32_t id);
    static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                                     GUIStyle* style);
    static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                                   GUIStyle* style);
    static float DoScroller(Rect position, float value, float size, float leftValue, float rightValue,
                            GUIStyle* slider, GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton,
                            bool horizontal);
    static bool ScrollerStepButton(int32_t scrollerID, Rect position, GUIStyle* style);

    // --- Groups, scroll areas, windows ------------------------------------------------
    static void BeginGroup(Rect position);
    static void BeginGroup(Rect position, GUIContent* content, GUIStyle* style);
    static void EndGroup();
    static Vector2 BeginScrollArea(Rect position, Vector2 scroll, Rect contentRect, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, GUIStyle* horizontalScrollbar,
                                   GUIStyle* verticalScrollbar, GUIStyle* background);
    static void EndScrollArea(bool handleScrollWheel);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* function, System::String* text);
    static Rect Window(int32_t id, Rect clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style);
    static Rect DoWindow(int32_t id, Rect clientRect, WindowFunction* function, GUIContent* title, GUIStyle* style,
                         GUISkin* skin, bool forceRectOnLayout);
    // Called by the engine by name to run a window's content function.
    static void CallWindowDelegate(WindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect,
                                   float width, float height, GUIStyle* style);
    // Inside a content function: position (window space) drags the window.
    static void DragWindow(Rect position) { INTERNAL_CALL_DragWindow(position); }

    // --- Internal calls -----------------------------------------------------------
    static void INTERNAL_get_color(Color& value);
    static void INTERNAL_set_color(Color& value);
    static void INTERNAL_set_contentColor(Color& value);
    static void INTERNAL_CALL_DoLabel(Rect& position, GUIContent* content, void* style);
    static bool INTERNAL_CALL_DoButton(Rect& position, GUIContent* content, void* style);
    static bool INTERNAL_CALL_DoToggle(Rect& position, int32_t id, bool value, GUIContent* content, void* style);
    static void INTERNAL_CALL_DoWindow(int32_t id, Rect& clientRect, WindowFunction* function, GUIContent* title,
                                       GUIStyle* style, GUISkin* skin, bool forceRectOnLayout, Rect& result);
    static void INTERNAL_CALL_DragWindow(Rect& position);

    // The seven control hints, each the text hash of its name.
    static int32_t BoxHint();
    static int32_t RepeatButtonHint();
    static int32_t ToggleHint();
    static int32_t ButtonGridHint();
    static int32_t SliderHint();
    static int32_t BeginGroupHint();
    static int32_t ScrollViewHint();

    static float s_ScrollStepSize;
    // The scroller whose step button is held; 0: none.
    static int32_t s_ScrollControlId;
    // The text field whose on-screen keyboard is open; -1: none.
    static int32_t s_HotTextField;
    static ObjectStack* s_ScrollViewStates;
    // Engine-clock seconds, never a wall-clock date: a clock change must not
    // stall or race a held button.
    static double s_NextScrollStepTime;
    static GUISkin* s_Skin;
    // The current skin; a script reading it before any skin was set gets
    // the null-reference error, as for any null member access.
    static GUISkin* Skin();
    // 0 while no trough press is going on, else the side (+1 or -1) of the
    // thumb the press is on.
    static int32_t s_TroughSide;
};
VORPEX_MANAGED_NAME(GUI, "NuvraEngine.GUI")
VORPEX_MANAGED_NAME(GUI::WindowFunction, "NuvraEngine.GUI/WindowFunction")

void RegisterGUIControlsApiClasses();
} // namespace NuvraEngine
