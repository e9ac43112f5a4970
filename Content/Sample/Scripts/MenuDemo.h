#pragma once
// The sample's menu witness: its object carries a toolkit button, whose
// click list (scene data) names this script's "OnMenuClicked", and a
// ping-pong scale tween on unscaled time. Every `logEvery`-th frame it logs
// the tween's scale, and at frame `clickAtFrame` it sends the button the
// click the event camera would, so the bound method logs that it ran. Its
// OnGUI draws a box and a label with the skin of the GUI pass in every
// repaint (the box gets a background of its own when the skin's has none)
// and logs the first repaint it drew in; then it edits the menu's title with
// a text editor through its key bindings and the system copy buffer, and
// logs the result. It also declares a GUI window with a "Start" button in
// every event; the window logs when it is first drawn, and a click on the
// button (a replayed touch) logs the frame.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class MenuDemo : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MenuDemo, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void OnMenuClicked();
    void OnGUI();
    void EditMenuTitle();
    void DeclareMenuWindow();
    void MenuWindow(int32_t id);

    int32_t logEvery;     // frames between two log lines; 0 logs nothing
    int32_t clickAtFrame; // the frame the button is clicked; 0 never
    bool guiDrawn;        // the first repaint was logged (not stored)
    bool windowDrawn;     // the window's first repaint was logged (not stored)
    System::Object* windowFunction; // the window's content function, made once (not stored)
};
} // namespace Game
