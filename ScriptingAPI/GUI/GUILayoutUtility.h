#pragma once
// The engine room of automatic layout. It keeps one stored layout per
// script component and per window, ties the events of a GUI pass together
// (the layout event records an entry per control and lays the tree out at
// its end; every later event hands the placed rectangles back in the same
// order), opens and closes groups and reserves each control's rectangle.
//
//   GUILayoutUtility::SelectLayoutState(instanceID, false);
//   GUILayoutUtility::BeginLayout(instanceID);
//   Rect r = GUILayoutUtility::ReserveRect(content, style, nullptr);  // (0, 0, 1, 1) while recording
//   GUILayoutUtility::PerformLayout();                                // end of the layout event
//
// InstallGUILayout() puts it behind the GUI pass's layout seam. Main
// thread only; all state is static.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/GUI/GUILayoutEntries.h"

namespace System
{
class Type;
}

namespace Nuvra::Vorpex
{
class ScriptingClass;
}

namespace NuvraEngine
{
class GUIContent;
class GUIStyle;
class ObjectStack;

class GUILayoutUtility : public System::Object
{
    VORPEX_CLASS(GUILayoutUtility, System::Object)

    // The stored layout of one script component or window.
    class GUILayoutState : public System::Object
    {
        VORPEX_CLASS(GUILayoutState, System::Object)
        void ManagedConstructor() override;

        // Stored: the outermost group; in the working layout: the group new
        // entries go to (the innermost open one).
        GUILayoutContainer* topLevel;
        ObjectStack* openContainers;
        // Holds the groups of areas, laid out on their own.
        GUILayoutContainer* freeContainers;
    };

    static GUILayoutState* SelectLayoutState(int32_t id, bool isWindow);
    static void BeginLayout(int32_t instanceID);
    static void BeginWindowLayout(int32_t windowID, GUIStyle* style, GUILayoutHints* options);
    static void PerformLayout();
    static void PerformLayoutToScreen();
    static void LayoutFreeContainers(GUILayoutContainer* holder);
    static void LayoutContainer(GUILayoutContainer* container);
    // Drops the groups a pass left open when it ended by an error: the
    // selected layout's stack holds its outermost group only again.
    static void CloseOpenContainers();

    // A new group of the type (an argument error for a type that is not a group).
    static GUILayoutContainer* CreateContainer(System::Type* type);
    static GUILayoutContainer* CreateContainer(Nuvra::Vorpex::ScriptingClass* klass);
    static GUILayoutContainer* BeginContainer(GUIStyle* style, GUILayoutHints* options,
                                              Nuvra::Vorpex::ScriptingClass* klass);
    static void EndContainer();
    static GUILayoutContainer* BeginAreaContainer(GUIStyle* style, Nuvra::Vorpex::ScriptingClass* klass);

    static Rect ReserveRect(GUIContent* content, GUIStyle* style, GUILayoutHints* options)
    {
        return DoReserveRect(content, style, options);
    }
    static Rect ReserveRect(float width, float height, GUIStyle* style, GUILayoutHints* options)
    {
        return DoReserveRect(width, width, height, height, style, options);
    }
    static Rect DoReserveRect(GUIContent* content, GUIStyle* style, GUILayoutHints* options);
    static Rect DoReserveRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                              GUILayoutHints* options);

    // One shared style, horizontal stretch off: entries made with it are spacers.
    static GUIStyle* get_spacerStyle();
    // The same object without touching it: what the passes compare entries' styles with.
    static GUIStyle* SpacerStyleIdentity();

    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect rect) { INTERNAL_CALL_Internal_MoveWindow(windowID, rect); }
    static void INTERNAL_CALL_Internal_GetWindowRect(int32_t windowID, Rect& rect);
    static void INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, Rect& rect);

    // The working layout: shares the selected layout's groups and stack.
    static GUILayoutState* get_current();

    static const Rect kDummyRect;
};
VORPEX_MANAGED_NAME(GUILayoutUtility, "NuvraEngine.GUILayoutUtility")
VORPEX_MANAGED_NAME(GUILayoutUtility::GUILayoutState, "NuvraEngine.GUILayoutUtility/GUILayoutState")

// Puts automatic layout behind the GUI pass's layout seam.
void InstallGUILayout();
void RegisterGUILayoutApiClasses();
} // namespace NuvraEngine
