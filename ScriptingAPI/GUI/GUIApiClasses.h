#pragma once
// Registration of the managed immediate-mode GUI classes: events, the GUI
// utility and clip stack, contents, styles, skins and the layout seam.
//
//   RegisterGUIApiClasses();   // where the GUI module's classes are registered
//
// Apart from the other API classes: the scripting layer's own tests keep
// stand-ins of GUIStyle and RectOffset under the same names.

namespace NuvraEngine
{
void RegisterGUIApiClasses();
} // namespace NuvraEngine
