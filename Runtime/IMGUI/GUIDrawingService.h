#pragma once
// Puts the GUI's own drawing behind the GUIDrawing slot the GUI pass and the
// native controls draw through: the repaint's render state on the graphics
// device, the GUI clip rectangle and styles drawn for managed content.
//
//   InstallGUIDrawing();     // module start-up
//   UninstallGUIDrawing();   // module shut-down
//
// The GUI's materials and textures stay (ReleaseGUIRenderResources lets them go).
//
// Main thread only.

namespace Nuvra
{
void InstallGUIDrawing();
void UninstallGUIDrawing();
} // namespace Nuvra
