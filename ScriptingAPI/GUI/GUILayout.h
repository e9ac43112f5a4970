#pragma once
// NuvraEngine.GUILayout: the controls of GUI without rectangles. Each one
// reserves its rectangle through the layout utility (an entry recorded in
// the layout event, the placed rectangle handed back in later events) and
// runs the GUI control with it; groups, areas, scroll areas and layouted
// windows arrange what is inside them, and the option factories make the
// layout options. Options are a trailing array, possibly null.
//
//   GUILayout::BeginVertical(nullptr);
//   GUILayout::Label(NewString("Menu"), nullptr);
//   if (GUILayout::Button(NewString("Start"), GUILayout::Options({GUILayout::Height(60)})))
//       ...
//   GUILayout::EndVertical();
//
// Every call must be made in the same order in every event of a GUI pass.
// Main thread only.

#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayoutEntries.h"

#include <initializer_list>

namespace NuvraEngine
{
class GUIContent;
class GUIStyle;

class GUILayout : public System::Object
{
    VORPEX_CLASS(GUILayout, System::Object)

    // The state of one layouted window call; its Invoke is the window's content function.
    class LayoutWindowCallback : public System::Object
    {
        VORPEX_CLASS(LayoutWindowCallback, System::Object)

        static LayoutWindowCallback* New(GUI::WindowFunction* function, Rect screenRect, GUIContent* content,
                                         GUILayoutHints* options, GUIStyle* style);
        void Invoke(int32_t windowID);

        GUI::WindowFunction* m_Function;
        Rect m_ScreenRect;
        GUILayoutHints* m_Options;
        GUIStyle* m_WindowStyle;
    };

    // The options array of a C++ caller (null for an empty list).
    static GUILayoutHints* Options(std::initializer_list<GUILayoutHint*> options);

    static void Label(System::String* text, GUILayoutHints* options);
    static void Label(System::String* text, GUIStyle* style, GUILayoutHints* options);
    static void Label(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static void DoLabel(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static void Box(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static void DoBox(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static bool Button(System::String* text, GUILayoutHints* options);
    static bool Button(GUIContent* content, GUILayoutHints* options);
    static bool DoButton(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static bool Toggle(bool value, System::String* text, GUILayoutHints* options);
    static bool Toggle(bool value, GUIContent* content, GUILayoutHints* options);
    static bool Toggle(bool value, System::String* text, GUIStyle* style, GUILayoutHints* options);
    static bool DoToggle(bool value, GUIContent* content, GUIStyle* style, GUILayoutHints* options);

    static void Space(float pixels);
    // Stretches with weight 10000: takes nearly all of its group's surplus.
    static void FlexibleSpace();

    static void BeginHorizontal(GUILayoutHints* options);
    static void BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static void EndHorizontal();
    static void BeginVertical(GUILayoutHints* options);
    static void BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static void EndVertical();

    static void BeginArea(Rect screenRect);
    static void BeginArea(Rect screenRect, GUIContent* content, GUIStyle* style);
    static void EndArea();

    static Vector2 BeginScrollArea(Vector2 scrollPosition, GUILayoutHints* options);
    static Vector2 BeginScrollArea(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar, GUIStyle* background,
                                   GUILayoutHints* options);
    static void EndScrollArea() { EndScrollArea(true); }
    static void EndScrollArea(bool handleScrollWheel);

    static Rect Window(int32_t id, Rect screenRect, GUI::WindowFunction* function, System::String* text,
                       GUILayoutHints* options);
    static Rect DoWindow(int32_t id, Rect screenRect, GUI::WindowFunction* function, GUIContent* content,
                         GUIStyle* style, GUILayoutHints* options);

    static GUILayoutHint* Width(float width);
    static GUILayoutHint* MinWidth(float minWidth);
    static GUILayoutHint* Height(float height);
    static GUILayoutHint* ExpandWidth(bool expand);
    static GUILayoutHint* ExpandHeight(bool expand);
};
VORPEX_MANAGED_NAME(GUILayout, "NuvraEngine.GUILayout")
VORPEX_MANAGED_NAME(GUILayout::LayoutWindowCallback, "NuvraEngine.GUILayout/LayoutWindowCallback")

void RegisterGUILayoutControlsApiClasses();
} // namespace NuvraEngine
