#pragma once
// The immediate-mode GUI module as the rest of the engine sees it: one
// interface behind a service slot, absent until the GUI module installs
// itself. Callers ask whether it is there before they use it.
//
//   if (IMGUIModule* gui = GetIMGUIModule())
//       gui->ClearDevelopmentConsole();
//
// Main thread only; installed at start-up or in a test's set-up.

#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <cstdint>

namespace Nuvra::Vorpex
{
class ScriptingClass;
}

namespace Nuvra
{
class BehaviourListNode;

class IMGUIModule
{
public:
    // Empties the on-screen developer console (nothing in this player).
    virtual void ClearDevelopmentConsole() = 0;
    // The module's managed GUIStyle class; script data stores fields of it
    // as styles (null: no field is a style).
    virtual Vorpex::ScriptingClass* GetGUIStyleClass() { return nullptr; }

    // Script components with OnGUI. The state is the module's, made on a
    // component's first GUI call and handed back to be freed with it; the
    // layout word and the two values pass through the component unchanged.
    virtual void* CreateGUIState() { return nullptr; }
    virtual void DestroyGUIState(void*) {}
    virtual bool CallOnGUI(int32_t layout, void* guiState, int32_t first, int32_t second, void* onGUIMethod,
                           int32_t instanceID)
    {
        return false;
    }
    // Links the component's GUI node into the module's list.
    virtual void AddGUIBehaviour(BehaviourListNode&) {}
    // The display mask for OnGUI of a script class (1 when unknown).
    virtual int32_t GetGUITargetDisplays(ScriptingObjectPtr scriptClassType) { return 1; }

protected:
    ~IMGUIModule() = default;
};

// The installed module, or null.
IMGUIModule* GetIMGUIModule();
// Installs a module (null: none); answers the one it replaces.
IMGUIModule* SetIMGUIModule(IMGUIModule* module);
} // namespace Nuvra
