#pragma once
// Registration of the managed immediate-mode GUI classes: events, the GUI
// utility and clip stack, contents, styles, skins and the layout seam.
//
//   RegisterGUIApiClasses();   // with the rest of the engine API's classes

namespace NuvraEngine
{
void RegisterGUIApiClasses();
} // namespace NuvraEngine
