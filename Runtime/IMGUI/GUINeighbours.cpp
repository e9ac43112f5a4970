/*
 * Holds the drawing, window and authorization services of the GUI in three slots, each starting on
 * a fallback object that inherits the base class's defaults. A getter reads its slot at the moment
 * of the call, so code that keeps the returned reference does not follow a later install.
 */
#include "Runtime/IMGUI/GUINeighbours.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Player/ScreenManager.h"

namespace Nuvra
{
namespace
{
class NullGUIDrawing final : public GUIDrawing
{
};
class NullGUIWindows final : public GUIWindows
{
};

class NullGUIAuthorizationDialog final : public GUIAuthorizationDialog
{
};

NullGUIDrawing s_NullDrawing;
NullGUIAuthorizationDialog s_NullDialog;
// constinit makes the compiler reject a slot that would need run-time initialization, so no slot
// depends on the initialization order of other files.
constinit ServiceSlot<GUIAuthorizationDialog> s_Dialog(s_NullDialog);
NullGUIWindows s_NullWindows;
constinit ServiceSlot<GUIDrawing> s_Drawing(s_NullDrawing);
constinit ServiceSlot<GUIWindows> s_Windows(s_NullWindows);
} // namespace

Vector2f GUIDrawing::GetRenderTargetSize()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return Vector2f();
    return Vector2f(static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()));
}

GUIDrawing& GetGUIDrawing() { return s_Drawing.Get(); }
GUIDrawing* SetGUIDrawing(GUIDrawing* drawing) { return s_Drawing.Install(drawing); }
GUIWindows& GetGUIWindows() { return s_Windows.Get(); }
GUIWindows* SetGUIWindows(GUIWindows* windows) { return s_Windows.Install(windows); }
GUIAuthorizationDialog& GetGUIAuthorizationDialog() { return s_Dialog.Get(); }
GUIAuthorizationDialog* SetGUIAuthorizationDialog(GUIAuthorizationDialog* dialog) { return s_Dialog.Install(dialog); }
} // namespace Nuvra
