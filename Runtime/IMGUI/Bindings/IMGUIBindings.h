#pragma once
// The immediate-mode GUI's script side: the native bodies of the internal
// calls of NuvraEngine.Event, GUIUtility, GUIClip, GUIStyle, GUIStyleState,
// GUISettings, RectOffset and GUILayoutUtility, one file per class.
//
//   InstallIMGUIBindings();      // before the scripting runtime starts
//
// The bodies work on the GUI state of the display on top of the display
// stack; without the GUI module's states they answer neutral values.
// Main thread only.

namespace Nuvra
{
// Adds the module's registrars to the bridge's list (once per process).
void InstallIMGUIBindings();
void RegisterEventBindings();
void RegisterGUIUtilityBindings();
void RegisterGUIClipBindings();
void RegisterGUIStyleBindings();
void RegisterGUIStyleStateBindings();
void RegisterGUISettingsBindings();
void RegisterRectOffsetBindings();
void RegisterGUIBindings();
void RegisterGUILayoutUtilityBindings();
} // namespace Nuvra
