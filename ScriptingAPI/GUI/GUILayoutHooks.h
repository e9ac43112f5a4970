#pragma once
// The seam between the GUI pass and automatic layout. GUIUtility's pass
// protocol and the window calls select control-ID lists, begin layout and
// run the layout passes through it; the automatic layout installs its own
// implementation, and until then the null one lays nothing out. The
// per-control state objects (a text field's editor, a scroll view's state)
// live in the one real cache below whatever is installed.
//
//   GUILayoutHooks& hooks = GetGUILayoutHooks();
//   hooks.SelectIDList(instanceID, false);
//   hooks.Begin(instanceID);
//   GUILayoutHooks* previous = SetGUILayoutHooks(&recording);   // tests
//
// Main thread only.

#include "Platform/Vorpex/ManagedObject.h"

#include <cstdint>

namespace System
{
class Type;
}

namespace NuvraEngine
{
class GUIStyle;

class GUILayoutHooks
{
public:
    virtual ~GUILayoutHooks() = default;
    // Makes the stored layout of the instance (or of window `instanceID`) current.
    virtual void SelectIDList(int32_t instanceID, bool isWindow) { (void)instanceID, (void)isWindow; }
    // Starts automatic layout for the instance's GUI code.
    virtual void Begin(int32_t instanceID) { (void)instanceID; }
    // The layout pass over the script's layout groups (layout type 1).
    virtual void Layout() {}
    // The layout pass against the whole host view (layout type 2).
    virtual void LayoutFromEditorWindow() {}
    // Begins a window's layout; width and height are used only when forced.
    virtual void BeginWindow(int32_t windowID, GUIStyle* style, bool forceRect, float width, float height)
    {
        (void)windowID, (void)style, (void)forceRect, (void)width, (void)height;
    }
    // A pass or a window's content ended by an error: the groups it left
    // open are dropped, so the next pass does not run on them.
    virtual void EndFromError() {}
};

// The installed hooks; the null hooks when nothing is installed.
GUILayoutHooks& GetGUILayoutHooks();
// Installs hooks (null: the null hooks again); answers the previous ones.
GUILayoutHooks* SetGUILayoutHooks(GUILayoutHooks* hooks);

// The state-object cache: the object kept under the control ID when its
// class is exactly the type's, else a new one made with its parameterless
// constructor and kept in place of the old one.
System::Object* GetGUIStateObject(System::Type* type, int32_t controlID);
// The object kept under the control ID, or null.
System::Object* QueryGUIStateObject(System::Type* type, int32_t controlID);

void RegisterGUILayoutHooksApiClasses();
} // namespace NuvraEngine
