#pragma once
// LinkedPanel: the least of a menu panel that a toggle link opens and
// closes: its object, shown on opening, and a second object that closing
// hides with it. The menus grow it into their panels.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class LinkedPanel : public System::Object
{
    VORPEX_CLASS(LinkedPanel, System::Object)
public:
    // Shows the panel's object and marks it shown.
    void Open();
    // Hides both objects and clears the shown state.
    void Close();
    bool get_IsShown() { return shown; }

    NuvraEngine::GameObject* panelObject;
    NuvraEngine::GameObject* extraObject;
    bool shown;
};
} // namespace Game
