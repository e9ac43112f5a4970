#pragma once
// The immediate-mode GUI module as the rest of the engine sees it: one
// interface behind a service slot, absent until the GUI module installs
// itself. Callers ask whether it is there before they use it.
//
//   if (IMGUIModule* gui = GetIMGUIModule())
//       gui->ClearDevelopmentConsole();
//
// Main thread only; installed at start-up or in a test's set-up.

namespace Nuvra::Vorpex
{
class ScriptingClass;
}

namespace Nuvra
{
class IMGUIModule
{
public:
    // Empties the on-screen developer console (nothing in this player).
    virtual void ClearDevelopmentConsole() = 0;
    // The module's managed GUIStyle class; script data stores fields of it
    // as styles (null: no field is a style).
    virtual Vorpex::ScriptingClass* GetGUIStyleClass() { return nullptr; }

protected:
    ~IMGUIModule() = default;
};

// The installed module, or null.
IMGUIModule* GetIMGUIModule();
// Installs a module (null: none); answers the one it replaces.
IMGUIModule* SetIMGUIModule(IMGUIModule* module);
} // namespace Nuvra
