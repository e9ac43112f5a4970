#pragma once
// The managed methods and classes of the engine API that the GUI calls, in
// namespace NuvraEngine of the open script assemblies: looked up on first
// use, silently (an absent entry is null and its call is skipped), and
// dropped at module shut-down or when the script classes go away.
//
//   if (ScriptingMethodPtr begin = GetGUIScriptingClasses().m_BeginGUI)
//       ...
//
// Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>
#include <initializer_list>

namespace Nuvra
{
struct GUIScriptingClasses
{
    ScriptingMethodPtr m_MakeMasterEventCurrent = nullptr; // Event.Internal_MakeMasterEventCurrent(int display)
    ScriptingMethodPtr m_CallWindowDelegate = nullptr;     // GUI.CallWindowDelegate
    ScriptingClassPtr m_GUISkin = nullptr;
    ScriptingClassPtr m_GUIStyle = nullptr;
    ScriptingMethodPtr m_GetGUITargetAttrValue = nullptr; // GUITargetAttribute.GetGUITargetAttrValue(Type, string)
    ScriptingMethodPtr m_EndGUIFromException = nullptr;   // GUIUtility.EndGUIFromException(Exception) -> bool
    ScriptingMethodPtr m_BeginGUI = nullptr;              // GUIUtility.BeginGUI(skinMode, instanceID, layoutType)
    ScriptingMethodPtr m_EndGUI = nullptr;                // GUIUtility.EndGUI(layoutType)
    ScriptingClassPtr m_SliderState = nullptr;
};

const GUIScriptingClasses& GetGUIScriptingClasses();
void ReleaseGUIScriptingClasses();

// Calls a static helper with int arguments; nothing when the method is
// absent. An exception it raises is logged by the invocation.
void InvokeGUIHelper(ScriptingMethodPtr method, std::initializer_list<int32_t> arguments);
// Whether the managed GUI takes an exception thrown by GUI code as its own
// way out (false when the method is absent or raised itself).
bool InvokeEndGUIFromException(ScriptingObjectPtr thrown);
} // namespace Nuvra
